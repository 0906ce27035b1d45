/*
 * Decides which names a drive with FAT, exFAT or NTFS refuses, and which names it takes for the
 * same entry. RegelnFuer picks a builder function by mount type, options, FUSE program and
 * content, and the builder fills a Laufwerksregeln value; LaufwerksregelnVon starts from a folder
 * instead. The checks share no changing state: they read that value, so it has to be made first
 * and handed along. NamePruefen and NtfsSystemname report a Namensfehler whose number may be an
 * index into the constant tables here, and FehlerText reads it back through the same tables.
 */
#include "lib/Laufwerksregeln.h"

#include <algorithm>
#include <array>
#include <string>

#include "lib/Namenszeichen.h"
#include "platform/Dateisystem.h"
#include "platform/Unicode.h"

namespace ordalis {

namespace {

// exFAT's up-case table, read from a volume that mkfs.exfat made (the table of Microsoft's exFAT
// description): each character from `anfang` to `ende`, every `schritt`-th, maps to itself plus
// `abstand`; every other character to itself.
struct Spanne {
  char16_t anfang, ende;
  std::int32_t abstand;
  // 1 for an unbroken run, 2 where upper and lower case alternate; never 0, as ExfatGross takes a
  // remainder by it.
  std::uint8_t schritt;
};
// Must stay sorted by `anfang` and free of overlaps: ExfatGross searches it by halves and then
// looks at a single entry.
constexpr Spanne kExfatGross[] = {
    {0x0061, 0x007A, -32, 1}, {0x00E0, 0x00F6, -32, 1}, {0x00F8, 0x00FE, -32, 1}, {0x00FF, 0x00FF, 121, 1},
    {0x0101, 0x012F, -1, 2}, {0x0133, 0x0137, -1, 2}, {0x013A, 0x0148, -1, 2}, {0x014B, 0x0177, -1, 2},
    {0x017A, 0x017E, -1, 2}, {0x0180, 0x0180, 195, 1}, {0x0183, 0x0185, -1, 2}, {0x0188, 0x0188, -1, 1},
    {0x018C, 0x018C, -1, 1}, {0x0192, 0x0192, -1, 1}, {0x0195, 0x0195, 97, 1}, {0x0199, 0x0199, -1, 1},
    {0x019A, 0x019A, 163, 1}, {0x019E, 0x019E, 130, 1}, {0x01A1, 0x01A5, -1, 2}, {0x01A8, 0x01A8, -1, 1},
    {0x01AD, 0x01AD, -1, 1}, {0x01B0, 0x01B0, -1, 1}, {0x01B4, 0x01B6, -1, 2}, {0x01B9, 0x01B9, -1, 1},
    {0x01BD, 0x01BD, -1, 1}, {0x01BF, 0x01BF, 56, 1}, {0x01C6, 0x01C6, -2, 1}, {0x01C9, 0x01C9, -2, 1},
    {0x01CC, 0x01CC, -2, 1}, {0x01CE, 0x01DC, -1, 2}, {0x01DD, 0x01DD, -79, 1}, {0x01DF, 0x01EF, -1, 2},
    {0x01F3, 0x01F3, -2, 1}, {0x01F5, 0x01F5, -1, 1}, {0x01F9, 0x021F, -1, 2}, {0x0223, 0x0233, -1, 2},
    {0x023A, 0x023A, 10795, 1}, {0x023C, 0x023C, -1, 1}, {0x023E, 0x023E, 10792, 1}, {0x0242, 0x0242, -1, 1},
    {0x0247, 0x024F, -1, 2}, {0x0253, 0x0253, -210, 1}, {0x0254, 0x0254, -206, 1}, {0x0256, 0x0257, -205, 1},
    {0x0259, 0x0259, -202, 1}, {0x025B, 0x025B, -203, 1}, {0x0260, 0x0260, -205, 1},
    {0x0263, 0x0263, -207, 1}, {0x0268, 0x0268, -209, 1}, {0x0269, 0x0269, -211, 1},
    {0x026B, 0x026B, 10743, 1}, {0x026F, 0x026F, -211, 1}, {0x0272, 0x0272, -213, 1},
    {0x0275, 0x0275, -214, 1}, {0x027D, 0x027D, 10727, 1}, {0x0280, 0x0280, -218, 1},
    {0x0283, 0x0283, -218, 1}, {0x0288, 0x0288, -218, 1}, {0x0289, 0x0289, -69, 1}, {0x028A, 0x028B, -217, 1},
    {0x028C, 0x028C, -71, 1}, {0x0292, 0x0292, -219, 1}, {0x037B, 0x037D, 130, 1}, {0x03AC, 0x03AC, -38, 1},
    {0x03AD, 0x03AF, -37, 1}, {0x03B1, 0x03C1, -32, 1}, {0x03C2, 0x03C2, -31, 1}, {0x03C3, 0x03CB, -32, 1},
    {0x03CC, 0x03CC, -64, 1}, {0x03CD, 0x03CE, -63, 1}, {0x03D9, 0x03EF, -1, 2}, {0x03F2, 0x03F2, 7, 1},
    {0x03F8, 0x03F8, -1, 1}, {0x03FB, 0x03FB, -1, 1}, {0x0430, 0x044F, -32, 1}, {0x0450, 0x045F, -80, 1},
    {0x0461, 0x0481, -1, 2}, {0x048B, 0x04BF, -1, 2}, {0x04C2, 0x04CE, -1, 2}, {0x04CF, 0x04CF, -15, 1},
    {0x04D1, 0x0513, -1, 2}, {0x0561, 0x0586, -48, 1}, {0x1D7D, 0x1D7D, 3814, 1}, {0x1E01, 0x1E95, -1, 2},
    {0x1EA1, 0x1EF9, -1, 2}, {0x1F00, 0x1F07, 8, 1}, {0x1F10, 0x1F15, 8, 1}, {0x1F20, 0x1F27, 8, 1},
    {0x1F30, 0x1F37, 8, 1}, {0x1F40, 0x1F45, 8, 1}, {0x1F51, 0x1F57, 8, 2}, {0x1F60, 0x1F67, 8, 1},
    {0x1F70, 0x1F71, 74, 1}, {0x1F72, 0x1F75, 86, 1}, {0x1F76, 0x1F77, 100, 1}, {0x1F78, 0x1F79, 128, 1},
    {0x1F7A, 0x1F7B, 112, 1}, {0x1F7C, 0x1F7D, 126, 1}, {0x1F80, 0x1F87, 8, 1}, {0x1F90, 0x1F97, 8, 1},
    {0x1FA0, 0x1FA7, 8, 1}, {0x1FB0, 0x1FB1, 8, 1}, {0x1FB3, 0x1FB3, 9, 1}, {0x1FCC, 0x1FCC, -9, 1},
    {0x1FD0, 0x1FD1, 8, 1}, {0x1FE0, 0x1FE1, 8, 1}, {0x1FE5, 0x1FE5, 7, 1}, {0x1FFC, 0x1FFC, -9, 1},
    {0x214E, 0x214E, -28, 1}, {0x2170, 0x217F, -16, 1}, {0x2184, 0x2184, -1, 1}, {0x24D0, 0x24E9, -26, 1},
    {0x2C30, 0x2C5E, -48, 1}, {0x2C61, 0x2C61, -1, 1}, {0x2C68, 0x2C6C, -1, 2}, {0x2C76, 0x2C76, -1, 1},
    {0x2C81, 0x2CE3, -1, 2}, {0x2D00, 0x2D25, -7264, 1}, {0xFF41, 0xFF5A, -32, 1},
};

// The position is the number that Geraetename reports (0 to 3) and FehlerText looks up, so a new
// order has to suit both.
constexpr std::array<std::string_view, 4> kGeraete3 = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> kGeraete4 = {"COM", "LPT"};

// Touches a to z only and ignores the locale, so the bytes of a longer UTF-8 sequence pass
// unchanged.
char GrossAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The sizes are compared first because std::equal gets no end for b and would read past a shorter
// one.
bool GleichOhneFall(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return GrossAscii(x) == GrossAscii(y); });
}

// The device name the name stands for, CON or COM1 alone or before a dot, in any case.
Namensfehler Geraetename(std::string_view name) {
  for (std::size_t i = 0; i < kGeraete3.size(); ++i)
    if ((name.size() == 3 || (name.size() > 3 && name[3] == '.')) && GleichOhneFall(name.substr(0, 3), kGeraete3[i]))
      return {Namensfehlerart::Geraetename, static_cast<char32_t>(i)};
  // The size is tested before name[3] is read. The number is ten times the table position plus
  // one, plus the digit: "com1.txt" gives 10 * 1 + 1 = 11, "LPT9" gives 10 * 2 + 9 = 29. Both stay
  // clear of 0 to 3, so FehlerText can tell the groups apart.
  if ((name.size() == 4 || (name.size() > 4 && name[4] == '.')) && name[3] >= '1' && name[3] <= '9')
    for (std::size_t i = 0; i < kGeraete4.size(); ++i)
      if (GleichOhneFall(name.substr(0, 3), kGeraete4[i]))
        return {Namensfehlerart::Geraetename, static_cast<char32_t>(10 * (i + 1) + (name[3] - '0'))};
  return {};
}

// NtfsSystemname reports the position in this table and FehlerText prints the entry from it, so
// the order matters to both.
constexpr std::array<std::string_view, 11> kNtfsSystem = {"$MFT",  "$MFTMirr", "$LogFile", "$Volume",
                                                          "$AttrDef", "$Bitmap", "$Boot", "$BadClus",
                                                          "$Secure", "$UpCase", "$Extend"};

// Looks for a whole entry in the comma-separated mount options: in "rw,nocase" it passes "rw" and
// finds "nocase", while "nocase2" would not count. Without a further comma, substr takes the rest
// and remove_prefix then empties the view, which ends the loop.
bool HatOption(std::string_view optionen, std::string_view option) {
  while (!optionen.empty()) {
    const std::size_t ende = optionen.find(',');
    if (optionen.substr(0, ende) == option) return true;
    optionen.remove_prefix(ende == std::string_view::npos ? optionen.size() : ende + 1);
  }
  return false;
}

// What all three do: valid UTF-8 only, at most 255 UTF-16 units a name.
Laufwerksregeln Windowslaufwerk(const char* dateisystem, Faltart faltart) {
  Laufwerksregeln r;
  r.dateisystem = dateisystem;
  r.faltart = faltart;
  r.utf16 = true;
  return r;
}

Laufwerksregeln Exfat(bool punkteFallenWeg) {
  Laufwerksregeln r = Windowslaufwerk("exFAT", Faltart::Exfat);
  r.windowsZeichen = true;
  // The two go together: NamePruefen refuses the dot at the end, and Vergleichsform cuts it off so
  // that "a." and "a" compare equal.
  r.punktAmEnde = r.punkteFallenWeg = punkteFallenWeg;
  return r;
}

// FAT through the kernel: compared through the code page too, so without a table of its own.
Laufwerksregeln Fat() {
  Laufwerksregeln r = Windowslaufwerk("FAT", Faltart::Unicode);
  r.windowsZeichen = r.leerAmEnde = r.punktAmEnde = r.punkteFallenWeg = true;
  return r;
}

Laufwerksregeln Fusefat() {
  Laufwerksregeln r = Windowslaufwerk("FAT", Faltart::Unicode);
  r.windowsZeichen = r.nurAscii = true;
  r.immerLangname = true;
  return r;
}

// The drive's FAT12 or FAT16 root folder and its size, where the boot sector told them.
Laufwerksregeln MitFatWurzel(Laufwerksregeln r, const plattform::Laufwerk& l) {
  r.kurznamen = true;
  r.clusterBytes = l.fatClusterBytes;
  // The limit on entries belongs to the root folder alone, so it is set only where the mount point
  // is that folder. Elsewhere wurzelPlaetze stays 0, which means no limit.
  if (l.fatWurzelPlaetze > 0 && l.vonDerWurzel) {
    r.wurzelPlaetze = l.fatWurzelPlaetze;
    r.wurzel = l.einhaengepunkt;
    r.wurzelBezeichnung = l.fatBezeichnung;
  }
  return r;
}

Laufwerksregeln Ntfs(bool windowsNamen, bool ohneFall, const plattform::Laufwerk& l) {
  Laufwerksregeln r = Windowslaufwerk("NTFS", ohneFall ? Faltart::Unicode : Faltart::Keine);
  // One option switches all four refusals; without it only the UTF-8 and length rules of
  // Windowslaufwerk remain.
  r.windowsZeichen = r.punktAmEnde = r.leerAmEnde = r.geraetenamen = windowsNamen;
  // Left empty for a mount that does not start at the volume's root, and NtfsSystemname then finds
  // nothing.
  if (l.vonDerWurzel) r.verborgeneNamenIn = l.einhaengepunkt;
  r.kurznamen = true;
  return r;
}

// NTFS through a driver or with options not known: what any of them may refuse.
Laufwerksregeln NtfsStrengste(const plattform::Laufwerk& l) {
  Laufwerksregeln r = Ntfs(true, true, l);
  r.bytes255 = true;
  return r;
}

// A drive whose file system is not known either: what any of the three may refuse.
Laufwerksregeln Strengste(const plattform::Laufwerk& l) {
  Laufwerksregeln r = NtfsStrengste(l);
  r.dateisystem = "exFAT, FAT oder NTFS";
  return r;
}

}  // namespace

// upper_bound gives the first span that begins after c, so the one before it is the only one that
// can hold c. U+0103 falls in the span from U+0101 in steps of 2 and becomes U+0102; U+0102 is off
// the step and stays.
char16_t ExfatGross(char16_t c) {
  const Spanne* s = std::upper_bound(std::begin(kExfatGross), std::end(kExfatGross), c,
                                     [](char16_t z, const Spanne& sp) { return z < sp.anfang; });
  // No span begins at or before c; stepping back from here would leave the table.
  if (s == std::begin(kExfatGross)) return c;
  --s;
  if (c > s->ende || (c - s->anfang) % s->schritt != 0) return c;
  return static_cast<char16_t>(c + s->abstand);
}

// Goes from the surest knowledge to the least: the kernel's type, then the FUSE driver, then the
// content found on the device, and last the strictest rules. The result is a value of its own; the
// string views used here point into l and end with the call.
Laufwerksregeln RegelnFuer(const plattform::Laufwerk& l) {
  const std::string& typ = l.typ;
  const std::string& o = l.optionen;
  if (typ == "vfat" || typ == "msdos") return MitFatWurzel(Fat(), l);
  if (typ == "exfat") return Exfat(!HatOption(o, "keep_last_dots"));
  if (typ == "ntfs3" || typ == "ntfs") return Ntfs(HatOption(o, "windows_names"), HatOption(o, "nocase"), l);
  // A FUSE driver of a block device, or of an image file (the type "fuse" with a driver or a file
  // system found for it).
  const bool block = typ == "fuseblk" || typ.rfind("fuseblk.", 0) == 0 ||
                     (typ == "fuse" && (!l.programm.empty() || !l.inhalt.empty()));
  // Also ends here: a plain "fuse" mount for which neither a program nor a content was found.
  if (!block && typ.rfind("fuse.", 0) != 0) return {};
  // A FUSE driver: by its program, else by the subtype of the mount.
  std::string_view treiber = l.programm;
  // "fuseblk.exfat" gives "exfat"; "fuseblk" has no dot and gives an empty name, which matches no
  // driver below, so the content decides.
  if (treiber.empty()) treiber = std::string_view(typ).substr(typ.find('.') == std::string::npos ? typ.size() : typ.find('.') + 1);
  // The program may be found under its mount helper's name: "mount.exfat-fuse" becomes
  // "exfat-fuse".
  if (treiber.substr(0, 6) == "mount.") treiber.remove_prefix(6);
  const bool gefunden = !l.programm.empty();
  if (treiber == "fusefat") return MitFatWurzel(Fusefat(), l);
  if (treiber == "exfat-fuse" || treiber == "exfat") return Exfat(false);
  if (treiber == "ntfs-3g" || treiber == "ntfs" || treiber == "lowntfs-3g") {
    // The name came only from the mount's subtype, which does not settle which NTFS driver runs,
    // so its options are not relied on.
    if (!gefunden) return NtfsStrengste(l);
    Laufwerksregeln r = Ntfs(HatOption(o, "windows_names"), treiber == "lowntfs-3g" && HatOption(o, "ignore_case"), l);
    r.bytes255 = treiber == "lowntfs-3g";
    return r;
  }
  // A named FUSE file system without a block device or image, "fuse.sshfs" for one, has none of
  // these rules.
  if (!block) return {};
  if (l.inhalt == "exfat") return Exfat(false);
  if (l.inhalt == "vfat") return MitFatWurzel(Fat(), l);
  if (l.inhalt == "ntfs") return NtfsStrengste(l);
  return Strengste(l);
}

std::size_t FatPlaetze(const Laufwerksregeln& regeln, std::string_view name) {
  std::size_t einheiten = 0;
  for (const Zeichen c : AusUtf8(name)) einheiten += c > 0xFFFF ? 2 : 1;
  // The sum rounds up: 13 units give 1 + 25 / 13 = 2 entries, 14 units give 1 + 26 / 13 = 3.
  const std::size_t lang = 1 + (einheiten + 12) / 13;
  if (regeln.immerLangname) return lang;
  // A short name: 1 to 8 characters, then perhaps a dot and 1 to 3, each of its part in one case.
  const std::size_t punkt = name.find('.');
  const std::string_view stamm = name.substr(0, punkt);
  const std::string_view endung = punkt == std::string_view::npos ? std::string_view() : name.substr(punkt + 1);
  const auto kurz = [](std::string_view teil, std::size_t hoechstens) {
    if (teil.empty() || teil.size() > hoechstens) return false;
    bool gross = false, klein = false;
    for (const char c : teil) {
      gross = gross || (c >= 'A' && c <= 'Z');
      klein = klein || (c >= 'a' && c <= 'z');
      const bool erlaubt = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
      if (!erlaubt) return false;
    }
    // Case is judged for each part alone: "BRIEF.txt" still takes one entry, "Brief.txt" does not.
    return !(gross && klein);
  };
  const bool ohnePunkt = punkt == std::string_view::npos;
  return kurz(stamm, 8) && (ohnePunkt || kurz(endung, 3)) ? 1 : lang;
}

std::optional<std::uint64_t> FreieCluster(const Laufwerksregeln& regeln, const std::string& ordner) {
  // Guards the division below, and lets a caller tell "not known" from a drive with 0 free
  // clusters.
  if (regeln.clusterBytes == 0) return std::nullopt;
  const std::optional<std::uint64_t> frei = plattform::FreieBytes(ordner);
  if (!frei) return std::nullopt;
  return *frei / regeln.clusterBytes;
}

// Needs rules with a root folder in them (wurzelPlaetze above 0); otherwise `wurzel` is empty.
// Each name is counted by FatPlaetze, so one file may add several entries.
std::size_t WurzelBelegt(const Laufwerksregeln& regeln) {
  std::size_t belegt = regeln.wurzelBezeichnung ? 1 : 0;
  plattform::VerzeichnisLesen(regeln.wurzel, [&](const plattform::VerzeichnisEintrag& e) {
    belegt += FatPlaetze(regeln, e.name);
    return true;
  });
  return belegt;
}

// Compares text only: "/media//stick/" equals "/media/stick", but links and ".." are not resolved.
bool IstOrdnerPfad(std::string_view pfad, std::string_view ordner) {
  const auto einfach = [](std::string_view p) {
    std::string e;
    for (const char c : p)
      if (c != '/' || e.empty() || e.back() != '/') e += c;
    // A lone "/" has size 1 and keeps its separator.
    if (e.size() > 1 && e.back() == '/') e.pop_back();
    return e.empty() ? std::string("/") : e;
  };
  return einfach(pfad) == einfach(ordner);
}

Namensfehler NtfsSystemname(const Laufwerksregeln& regeln, std::string_view elternPfad, std::string_view name) {
  // The test for an empty folder has to come first: IstOrdnerPfad takes "" for "/", so a drive
  // without hidden names would otherwise match in the system's root.
  if (regeln.verborgeneNamenIn.empty() || name.empty() || name.front() != '$') return {};
  for (std::size_t i = 0; i < kNtfsSystem.size(); ++i)
    if (GleichOhneFall(name, kNtfsSystem[i]) && IstOrdnerPfad(elternPfad, regeln.verborgeneNamenIn))
      return {Namensfehlerart::Systemname, static_cast<char32_t>(i)};
  return {};
}

bool KannKurznameSein(std::string_view name) {
  // Goes on after a '~' without a digit: "a~b~1" is found at its second one.
  for (std::size_t i = name.find('~'); i != std::string_view::npos; i = name.find('~', i + 1))
    if (i + 1 < name.size() && name[i + 1] >= '0' && name[i + 1] <= '9') return true;
  return false;
}

Laufwerksregeln LaufwerksregelnVon(const std::string& ordner) {
  const std::optional<plattform::Laufwerk> laufwerk = plattform::LaufwerkVon(ordner);
  // The default value has an empty `dateisystem`, with which NamePruefen accepts any name.
  return laufwerk ? RegelnFuer(*laufwerk) : Laufwerksregeln{};
}

Namensfehler NamePruefen(const Laufwerksregeln& r, std::string_view name) {
  if (r.dateisystem.empty()) return {};
  const Text zeichen = AusUtf8(name);
  std::size_t einheiten = 0;
  // A pass of its own over the whole name, so that invalid UTF-8 is reported even when a refused
  // character stands before it.
  for (const Zeichen c : zeichen) {
    // AusUtf8 gives each byte outside a valid sequence as U+DC80 + byte.
    if ((r.utf16 || r.nurAscii) && c >= 0xDC80 && c <= 0xDCFF) return {Namensfehlerart::KeinUtf8, 0};
    einheiten += c > 0xFFFF ? 2 : 1;
  }
  for (const Zeichen c : zeichen) {
    if ((r.windowsZeichen || r.nurAscii) && c < 32) return {Namensfehlerart::Steuerzeichen, c};
    // Must precede the test for codes above 126, which would report these as a visible character.
    if (r.nurAscii && c >= 127 && c <= 159) return {Namensfehlerart::Steuerzeichen, c};
    if (r.windowsZeichen && std::u32string_view(U"\"*/:<>?\\|").find(c) != std::u32string_view::npos)
      return {Namensfehlerart::Zeichen, c};
    if (r.nurAscii && c > 126) return {Namensfehlerart::Zeichen, c};
  }
  if (r.utf16 && einheiten > 255) return {Namensfehlerart::ZuLang, 0};
  // Counts bytes, not units: 200 times "ä" is 200 units and passes the check above, but is 400
  // bytes.
  if (r.bytes255 && name.size() > 255) return {Namensfehlerart::ZuVieleBytes, 0};
  if (!name.empty() && name.back() == '.' && r.punktAmEnde) return {Namensfehlerart::PunktAmEnde, 0};
  if (!name.empty() && name.back() == ' ' && r.leerAmEnde) return {Namensfehlerart::LeerAmEnde, 0};
  // Comes last, so "CON." is reported for its dot and "con.txt" for the device name.
  if (r.geraetenamen) return Geraetename(name);
  return {};
}

Text FehlerText(const Namensfehler& f) {
  Text was;
  switch (f.art) {
    case Namensfehlerart::Keiner: return {};
    case Namensfehlerart::Zeichen:
      // A combining mark on a dotted circle, as it is shown alone; what shows nothing as ⟨U+XXXX⟩.
      was = U"Zeichen " + (plattform::IstKombinierend(f.wert) ? Text{U'\u25CC', f.wert} : Sichtbar(Text(1, f.wert)));
      break;
    case Namensfehlerart::Steuerzeichen: was = U"Steuerzeichen"; break;
    case Namensfehlerart::KeinUtf8: was = U"Ungültiges UTF-8"; break;
    case Namensfehlerart::ZuLang: was = U"Name länger als 255 Zeichen"; break;
    case Namensfehlerart::ZuVieleBytes: was = U"Name länger als 255 Bytes"; break;
    case Namensfehlerart::PunktAmEnde: was = U"Punkt am Ende"; break;
    case Namensfehlerart::LeerAmEnde: was = U"Leerzeichen am Ende"; break;
    case Namensfehlerart::Geraetename:
      // Undoes the numbering of Geraetename: 21 gives 21 / 10 - 1 = 1, "LPT", and 21 % 10 = 1, so
      // "LPT1".
      was = U"Name " + (f.wert < 10 ? AusUtf8(kGeraete3[f.wert])
                                     : AusUtf8(kGeraete4[f.wert / 10 - 1]) + Text(1, U'0' + f.wert % 10));
      break;
    case Namensfehlerart::Systemname: was = U"Name " + AusUtf8(kNtfsSystem[f.wert]); break;
  }
  return was + U" ist auf diesem Laufwerk nicht erlaubt";
}

// The view returned points into the caller's name or into puffer, so both must outlive it, and
// using puffer for another name spoils an earlier result.
std::string_view Vergleichsform(const Laufwerksregeln& r, std::string_view name, std::string& puffer) {
  // "a.." becomes "a"; for a name of dots alone find_last_not_of gives npos, plus 1 is 0, and the
  // form is empty.
  if (r.punkteFallenWeg) name = name.substr(0, name.find_last_not_of('.') + 1);
  if (r.faltart == Faltart::Keine) return name;
  puffer.assign(name);
  // Both tables treat ASCII letters alike, so such a name needs no decoding.
  if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (char& c : puffer) c = GrossAscii(c);
    return puffer;
  }
  // Characters above U+FFFF stay as they are for exFAT, whose table has 16-bit entries and none
  // for surrogates.
  Text zeichen = AusUtf8(name);
  for (Zeichen& c : zeichen)
    c = r.faltart == Faltart::Unicode ? plattform::Gross(c) : c <= 0xFFFF ? ExfatGross(static_cast<char16_t>(c)) : c;
  // Encoded anew rather than in place, since the length can change: U+023A takes two bytes, its
  // upper case in the exFAT table, U+2C65, three.
  puffer = NachUtf8(zeichen);
  return puffer;
}

}  // namespace ordalis
