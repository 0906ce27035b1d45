// The run record's reader on any bytes: undo trusts what it reads to stay inside the target, so
// every record it accepts has paths that are relative, without empty, "." or ".." components and
// without a NUL, a template only in a file run with an absolute path and a check sum of 64 hex
// digits, and writing an accepted record and reading it again gives the same entries and template.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzEingabe.h"
#include "lib/Protokollformat.h"

namespace ordalis {
namespace {

bool Sicher(const std::string& pfad) {
  if (pfad.empty() || pfad.front() == '/' || pfad.find('\0') != std::string::npos) return false;
  for (std::size_t a = 0; a <= pfad.size();) {
    std::size_t b = pfad.find('/', a);
    if (b == std::string::npos) b = pfad.size();
    const std::string_view teil = std::string_view(pfad).substr(a, b - a);
    if (teil.empty() || teil == "." || teil == "..") return false;
    a = b + 1;
  }
  return true;
}

}  // namespace
}  // namespace ordalis

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ordalis;
  if (groesse == 0) return 0;
  const bool journal = (daten[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(daten) + 1, groesse - 1);
  const std::optional<Laufprotokoll> p = ProtokollLesen(text, journal);
  if (!p) return 0;
  ORDALIS_PRUEFEN(!p->ziel.empty() && p->ziel.front() == '/');
  for (const ProtokollEintrag& e : p->eintraege) ORDALIS_PRUEFEN(Sicher(e.pfad));
  for (const std::string& o : p->offen) ORDALIS_PRUEFEN(Sicher(o));
  if (p->vorlage) {
    ORDALIS_PRUEFEN(p->dateien && !p->vorlage->pfad.empty() && p->vorlage->pfad.front() == '/');
    ORDALIS_PRUEFEN(p->vorlage->pruefsumme.size() == 64);
  }
  if (Vollstaendig(*p) || p->stand == Protokollstand::Unterbrochen) {
    Laufprotokoll fertig = *p;
    if (fertig.stand == Protokollstand::Unterbrochen) fertig.stand = Protokollstand::Fertig;
    const std::optional<Laufprotokoll> wieder = ProtokollLesen(ProtokollText(fertig), false);
    ORDALIS_PRUEFEN(wieder.has_value());
    ORDALIS_PRUEFEN(wieder->eintraege.size() == p->eintraege.size());
    ORDALIS_PRUEFEN(wieder->vorlage.has_value() == p->vorlage.has_value());
    if (p->vorlage)
      ORDALIS_PRUEFEN(wieder->vorlage->pfad == p->vorlage->pfad && wieder->vorlage->pruefsumme == p->vorlage->pruefsumme &&
                      wieder->vorlage->groesse == p->vorlage->groesse);
    for (std::size_t i = 0; i < p->eintraege.size(); ++i) {
      ORDALIS_PRUEFEN(wieder->eintraege[i].pfad == p->eintraege[i].pfad);
      ORDALIS_PRUEFEN(wieder->eintraege[i].identitaet.inode == p->eintraege[i].identitaet.inode);
    }
  }
  return 0;
}
