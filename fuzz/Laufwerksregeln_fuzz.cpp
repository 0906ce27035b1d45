// The rules of FAT, exFAT and NTFS drives on any bytes: a name the strictest rules allow is
// allowed everywhere; a refusal always has its German reason; a name's Vergleichsform is its own
// Vergleichsform and ignores ASCII case; and where the drive's table is not known, names count as
// one at least wherever exFAT's table takes them for one (never the reverse).
#include <cstdint>
#include <string>

#include "fuzz/FuzzEingabe.h"
#include "lib/Laufwerksregeln.h"
#include "platform/Unicode.h"

namespace ordalis {
namespace {

plattform::Laufwerk Laufwerk(const char* typ, const char* programm = "", const char* optionen = "rw") {
  plattform::Laufwerk l;
  l.typ = typ;
  l.programm = programm;
  l.optionen = optionen;
  l.einhaengepunkt = "/media/stick";
  return l;
}

// The same name with each ASCII letter in the other case.
std::string AsciiGetauscht(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace
}  // namespace ordalis

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ordalis;
  static const Laufwerksregeln strengste = RegelnFuer(Laufwerk("fuseblk"));
  static const Laufwerksregeln alle[] = {
      RegelnFuer(Laufwerk("exfat")),         RegelnFuer(Laufwerk("exfat", "", "rw,keep_last_dots")),
      RegelnFuer(Laufwerk("vfat")),          RegelnFuer(Laufwerk("fuseblk", "exfat-fuse")),
      RegelnFuer(Laufwerk("fuseblk", "ntfs-3g")), RegelnFuer(Laufwerk("fuseblk", "ntfs-3g", "rw,windows_names")),
      RegelnFuer(Laufwerk("fuseblk", "lowntfs-3g", "rw,ignore_case")), RegelnFuer(Laufwerk("ntfs3", "", "rw,nocase")),
      RegelnFuer(Laufwerk("fuse.fusefat")),  strengste,
  };
  static const Laufwerksregeln exfat = RegelnFuer(Laufwerk("fuseblk", "exfat-fuse"));
  FuzzedDataProvider d(daten, groesse);
  const std::string name = d.ConsumeRandomLengthString(600);
  // A second name: the first with some characters through exFAT's table or to lower case.
  Text anders = AusUtf8(name);
  for (Zeichen& c : anders)
    if (c <= 0xFFFF && d.ConsumeBool()) c = d.ConsumeBool() ? ExfatGross(static_cast<char16_t>(c)) : plattform::Klein(c);
  const std::string zweiter = NachUtf8(anders);
  fuzz::gEingabeZeigen = [&] {
    std::fprintf(stderr, "Name %s, zweiter %s\n", fuzz::Darstellung(AusUtf8(name)).c_str(),
                 fuzz::Darstellung(anders).c_str());
  };

  const bool strengErlaubt = !NamePruefen(strengste, name);
  for (const Laufwerksregeln& r : alle) {
    const Namensfehler f = NamePruefen(r, name);
    const Text grund = FehlerText(f);
    ORDALIS_PRUEFEN(grund.empty() == !f);
    ORDALIS_PRUEFEN(!f || grund.ends_with(U" ist auf diesem Laufwerk nicht erlaubt"));
    ORDALIS_PRUEFEN(!strengErlaubt || !f || r.nurAscii);
    std::string a, b, c;
    const std::string form(Vergleichsform(r, name, a));
    ORDALIS_PRUEFEN(Vergleichsform(r, form, b) == form);
    if (r.faltart != Faltart::Keine) ORDALIS_PRUEFEN(Vergleichsform(r, AsciiGetauscht(name), c) == form);
  }
  std::string a, b, c, e;
  if (Vergleichsform(exfat, name, a) == Vergleichsform(exfat, zweiter, b))
    ORDALIS_PRUEFEN(Vergleichsform(strengste, name, c) == Vergleichsform(strengste, zweiter, e));
  return 0;
}
