// The pure path functions: AdresseZerlegen gives four pieces that join to the input, cut at the
// last '/' and the last dot after it; trailing separators, drive root and name cleaning.
// Nothing here touches the file system.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzEingabe.h"
#include "lib/_lx_Adresse_2.h"

namespace ordalis {
namespace {

bool Enthaelt(const Text& t, Zeichen c) { return t.find(c) != Text::npos; }

Text OhneZeichen(const Text& t, const Text& verboten) {
  Text r;
  for (Zeichen c : t) {
    if (!Enthaelt(verboten, c)) r.push_back(c);
  }
  return r;
}

// The mask test as a table over (characters of name used, characters of mask used).
bool MaskeModell(const Text& name, const Text& maske) {
  std::vector<std::vector<bool>> passt(name.size() + 1, std::vector<bool>(maske.size() + 1, false));
  passt[0][0] = true;
  for (std::size_t j = 1; j <= maske.size(); ++j) {
    for (std::size_t i = 0; i <= name.size(); ++i) {
      if (maske[j - 1] == U'*') {
        passt[i][j] = passt[i][j - 1] || (i > 0 && passt[i - 1][j]);
      } else if (i > 0) {
        passt[i][j] = passt[i - 1][j - 1] && (maske[j - 1] == U'?' || maske[j - 1] == name[i - 1]);
      }
    }
  }
  return passt[name.size()][maske.size()];
}

}  // namespace
}  // namespace ordalis

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ordalis;
  FuzzedDataProvider d(daten, groesse);
  const Text pfad = fuzz::TextLesen(d, 200);

  const Adressteile t = AdresseZerlegen(pfad);
  ORDALIS_PRUEFEN(t.ordner + t.name + t.punkt + t.endung == pfad);
  ORDALIS_PRUEFEN(t.ordner.empty() || t.ordner.back() == U'/');
  const Text rest = t.name + t.punkt + t.endung;
  ORDALIS_PRUEFEN(!Enthaelt(rest, U'/'));
  ORDALIS_PRUEFEN(t.punkt.empty() || t.punkt == U".");
  ORDALIS_PRUEFEN(!Enthaelt(t.endung, U'.'));
  ORDALIS_PRUEFEN(!t.punkt.empty() || (!Enthaelt(t.name, U'.') && t.endung.empty()));
  ORDALIS_PRUEFEN(AdresseVerzeichnis(pfad) == t.ordner);
  ORDALIS_PRUEFEN(AdresseDateiname(pfad) == rest);
  ORDALIS_PRUEFEN(AdresseName(pfad) == t.name);
  ORDALIS_PRUEFEN(AdresseLaufwerk(pfad) == (!pfad.empty() && pfad[0] == U'/' ? Text(U"/") : Text()));

  const Text ohne = OhneBackslashAmEnde(pfad);
  ORDALIS_PRUEFEN(ohne.empty() || ohne.back() != U'/');
  ORDALIS_PRUEFEN(pfad.compare(0, ohne.size(), ohne) == 0);
  ORDALIS_PRUEFEN(std::all_of(pfad.begin() + static_cast<std::ptrdiff_t>(std::min(ohne.size(), pfad.size())),
                              pfad.end(), [](Zeichen c) { return c == U'/'; }));
  ORDALIS_PRUEFEN(MitBackslashAmEnde(pfad) == ohne + U"/");
  ORDALIS_PRUEFEN(OhneBackslashAmEnde(ohne) == ohne);

  ORDALIS_PRUEFEN(OhneVerboteneZeichen(pfad, false) == OhneZeichen(pfad, U":\"<>|?*"));
  ORDALIS_PRUEFEN(OhneVerboteneZeichen(pfad, true) == OhneZeichen(pfad, U":\"<>|?*/\\"));

  // The mask test (pure as well); masks are mostly made of the name's own characters.
  const Text name = fuzz::TextLesen(d, 30);
  Text maske = fuzz::TextLesen(d, 12);
  if (!name.empty()) {
    for (Zeichen& c : maske) {
      if (d.ConsumeBool()) c = d.ConsumeBool() ? name[c % name.size()] : (c % 2 ? U'*' : U'?');
    }
  }
  ORDALIS_PRUEFEN(PasstZuMaske(name, maske) == MaskeModell(name, maske));
  return 0;
}
