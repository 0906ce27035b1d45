// The rules of FAT, exFAT and NTFS drives as the planner uses them: which names each refuses and
// why, which names each takes for the same, and which rules a drive's description gives. The
// exFAT up-case table is checked character by character against the table mkfs.exfat writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "lib/Laufwerksregeln.h"
#include "tests/Laufwerksabbild.h"

namespace ordalis {
namespace {

namespace fs = std::filesystem;

// Only the fields a test varies are parameters. Source and mount point are the same for every
// description, and the mount point comes back in the expected verborgeneNamenIn. vonDerWurzel
// keeps its default here; a test that needs it false sets it afterwards.
plattform::Laufwerk Beschrieben(std::string typ, std::string programm = "", std::string optionen = "rw",
                                std::string inhalt = "") {
  plattform::Laufwerk l;
  l.typ = std::move(typ);
  l.quelle = "/dev/sdb1";
  l.einhaengepunkt = "/media/anna/STICK";
  l.programm = std::move(programm);
  l.optionen = std::move(optionen);
  l.inhalt = std::move(inhalt);
  return l;
}

// The rules each kind of drive gets from its description: what mountinfo, the driver's command
// line and the device say.
TEST(RegelnFuer, EachDriverAndItsOptions) {
  // Rows are filled by position, so the order of the members is the order of the values in the
  // table. An empty dateisystem stands for a drive without rules of its own, such as ext4.
  struct Fall {
    const char* wie;
    plattform::Laufwerk laufwerk;
    const char* dateisystem;
    Faltart faltart;
    // Six values in a row per line of the table. punktAmEnde and leerAmEnde refuse a name with
    // such an end, while punkteFallenWeg concerns comparing: the dots at the end do not count. The
    // two differ for ntfs3 with windows_names, which refuses "trail." but does not drop the dot.
    bool windowsZeichen, nurAscii, punktAmEnde, punkteFallenWeg, leerAmEnde, geraetenamen;
  };
  // The type fuseblk is shared by several drivers, so these rows show what decides instead: the
  // program, else the subtype, else the content of the device. The less is known, the stricter the
  // result: ntfs-3g without options refuses no Windows characters and folds no case, but NTFS
  // under an unknown program gets both. Options count only for the driver that has them, so
  // ignore_case changes lowntfs-3g and leaves ntfs-3g as it was.
  const Fall faelle[] = {
      {"ext4", Beschrieben("ext4"), "", Faltart::Keine, false, false, false, false, false, false},
      {"tmpfs", Beschrieben("tmpfs"), "", Faltart::Keine, false, false, false, false, false, false},
      {"sshfs", Beschrieben("fuse.sshfs"), "", Faltart::Keine, false, false, false, false, false, false},
      {"vfat", Beschrieben("vfat", "", "rw,shortname=mixed,utf8"), "FAT", Faltart::Unicode, true, false, true, true,
       true, false},
      {"msdos", Beschrieben("msdos"), "FAT", Faltart::Unicode, true, false, true, true, true, false},
      {"exfat", Beschrieben("exfat"), "exFAT", Faltart::Exfat, true, false, true, true, false, false},
      {"exfat keep_last_dots", Beschrieben("exfat", "", "rw,keep_last_dots"), "exFAT", Faltart::Exfat, true, false,
       false, false, false, false},
      {"ntfs3", Beschrieben("ntfs3"), "NTFS", Faltart::Keine, false, false, false, false, false, false},
      {"ntfs3 windows_names,nocase", Beschrieben("ntfs3", "", "rw,windows_names,nocase"), "NTFS", Faltart::Unicode,
       true, false, true, false, true, true},
      {"exfat-fuse", Beschrieben("fuseblk", "mount.exfat-fuse", "rw", "exfat"), "exFAT", Faltart::Exfat, true, false,
       false, false, false, false},
      {"fusefat", Beschrieben("fuse.fusefat"), "FAT", Faltart::Unicode, true, true, false, false, false, false},
      {"ntfs-3g", Beschrieben("fuseblk", "ntfs-3g", "rw,allow_other", "ntfs"), "NTFS", Faltart::Keine, false, false,
       false, false, false, false},
      {"ntfs-3g windows_names", Beschrieben("fuseblk", "mount.ntfs", "rw,windows_names,uhelper=udisks2"), "NTFS",
       Faltart::Keine, true, false, true, false, true, true},
      {"lowntfs-3g ignore_case", Beschrieben("fuseblk", "lowntfs-3g", "rw,ignore_case"), "NTFS", Faltart::Unicode,
       false, false, false, false, false, false},
      {"ntfs-3g ignore_case (not its option)", Beschrieben("fuseblk", "ntfs-3g", "rw,ignore_case"), "NTFS",
       Faltart::Keine, false, false, false, false, false, false},
      {"subtype ntfs-3g, program not found", Beschrieben("fuseblk.ntfs-3g"), "NTFS", Faltart::Unicode, true, false,
       true, false, true, true},
      {"fuseblk holding NTFS", Beschrieben("fuseblk", "", "rw", "ntfs"), "NTFS", Faltart::Unicode, true, false, true,
       false, true, true},
      {"fuseblk holding exFAT", Beschrieben("fuseblk", "", "rw", "exfat"), "exFAT", Faltart::Exfat, true, false,
       false, false, false, false},
      {"fuseblk holding FAT", Beschrieben("fuseblk", "", "rw", "vfat"), "FAT", Faltart::Unicode, true, false, true,
       true, true, false},
      {"fuseblk, nothing known", Beschrieben("fuseblk"), "exFAT, FAT oder NTFS", Faltart::Unicode, true, false, true,
       false, true, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wie);
    const Laufwerksregeln r = RegelnFuer(f.laufwerk);
    EXPECT_EQ(r.dateisystem, f.dateisystem);
    EXPECT_EQ(r.faltart, f.faltart);
    EXPECT_EQ(r.windowsZeichen, f.windowsZeichen);
    EXPECT_EQ(r.nurAscii, f.nurAscii);
    EXPECT_EQ(r.punktAmEnde, f.punktAmEnde);
    EXPECT_EQ(r.punkteFallenWeg, f.punkteFallenWeg);
    EXPECT_EQ(r.leerAmEnde, f.leerAmEnde);
    EXPECT_EQ(r.geraetenamen, f.geraetenamen);
    // Not a column of the table because it follows from the file system: wherever one is named,
    // the length of a name is counted in UTF-16 units.
    EXPECT_EQ(r.utf16, !r.dateisystem.empty());
    // lowntfs-3g counts the bytes too; a driver not known might be it.
    const std::set<std::string> auchBytes = {"lowntfs-3g ignore_case", "subtype ntfs-3g, program not found",
                                             "fuseblk holding NTFS", "fuseblk, nothing known"};
    // Looked up by the row's label, so a row renamed in the table must be renamed in auchBytes as
    // well; otherwise its count is 0 and the test expects false for it.
    EXPECT_EQ(r.bytes255, auchBytes.count(f.wie) == 1);
    // Only the root of an NTFS volume has names that no listing shows. A drive that might be NTFS
    // is treated as one, so the mount point is expected for "exFAT, FAT oder NTFS" too.
    EXPECT_EQ(r.verborgeneNamenIn, r.dateisystem == "NTFS" || r.dateisystem == "exFAT, FAT oder NTFS"
                                       ? "/media/anna/STICK"
                                       : "");
  }
  // A mount that shows only a folder of the volume has no volume root at its mount point, so even
  // ntfs-3g gives no place for hidden names.
  plattform::Laufwerk ordnerDarin = Beschrieben("fuseblk", "ntfs-3g");
  ordnerDarin.vonDerWurzel = false;
  EXPECT_EQ(RegelnFuer(ordnerDarin).verborgeneNamenIn, "");
}

// Passes no content, so a fuseblk drive is told by its program alone, and Regeln("fuseblk") gives
// the rules for a driver that is not known.
Laufwerksregeln Regeln(const char* typ, const char* programm = "", const char* optionen = "rw") {
  return RegelnFuer(Beschrieben(typ, programm, optionen));
}

// One name against each drive's rules: the fault found and its German reason.
TEST(NamePruefen, NamesEachDriveRefuses) {
  // Named variables, not temporaries in the table: each row holds a reference to its rules, which
  // must live as long as the rows do.
  const Laufwerksregeln exfat = Regeln("fuseblk", "exfat-fuse");
  const Laufwerksregeln exfatKern = Regeln("exfat");
  const Laufwerksregeln fat = Regeln("vfat");
  const Laufwerksregeln fusefat = Regeln("fuse.fusefat");
  const Laufwerksregeln ntfs = Regeln("fuseblk", "ntfs-3g");
  const Laufwerksregeln ntfsWindows = Regeln("fuseblk", "ntfs-3g", "rw,windows_names");
  const Laufwerksregeln lowntfs = Regeln("fuseblk", "lowntfs-3g");
  const Laufwerksregeln ext4 = Regeln("ext4");
  // The longest name allowed and the first one too long, 255 and 256 units; with ASCII the bytes
  // are as many as the units.
  const std::string lang255(255, 'x'), lang256(256, 'x');
  // These tell units from bytes and characters. "ä" is one UTF-16 unit but two bytes, so ae255 has
  // 255 units in 510 bytes. The emoji is two units in four bytes, so 128 of them make 256 units,
  // one too many, and substr(4) leaves 127 with 254 units. For lowntfs-3g the cuts at 254 and 256
  // bytes fall between two characters, so the names stay valid UTF-8.
  std::string ae255, emoji128;
  for (int i = 0; i < 255; ++i) ae255 += "ä";
  for (int i = 0; i < 128; ++i) emoji128 += "😀";
  // laufwerk is only the label for the trace; the rules alone decide the outcome.
  struct Fall {
    const Laufwerksregeln& regeln;
    const char* laufwerk;
    std::string name;
    const char32_t* grund;  // empty: allowed
  };
  // Some rows fix which fault is named when a name has several: "con." is refused for its dot, not
  // as a device, and "ab. " for its blank. A device name is the whole part before the first dot in
  // either case, so "CON.tar.gz" is refused while "CONSOLE" and "CON .txt" pass. Characters that
  // cannot be seen alone are shown by code point or on a dotted circle. The literal "a\x7f" "b" is
  // split because \x would otherwise take the b as a further hex digit.
  const Fall faelle[] = {
      {exfat, "exfat-fuse", "co:lon", U"Zeichen : ist auf diesem Laufwerk nicht erlaubt"},
      {exfat, "exfat-fuse", "Rechnung 2024?", U"Zeichen ? ist auf diesem Laufwerk nicht erlaubt"},
      {exfat, "exfat-fuse", "A\\B", U"Zeichen \\ ist auf diesem Laufwerk nicht erlaubt"},
      {exfat, "exfat-fuse", "a\tb", U"Steuerzeichen ist auf diesem Laufwerk nicht erlaubt"},
      {exfat, "exfat-fuse", "a\x7f" "b", U""},
      {exfat, "exfat-fuse", "trail ", U""},
      {exfat, "exfat-fuse", "trail.", U""},
      {exfat, "exfat-fuse", "CON", U""},
      {exfat, "exfat-fuse", "Ärger", U""},
      {exfat, "exfat-fuse", "caf\xE9", U"Ungültiges UTF-8 ist auf diesem Laufwerk nicht erlaubt"},
      {exfat, "exfat-fuse", lang255, U""},
      {exfat, "exfat-fuse", lang256, U"Name länger als 255 Zeichen ist auf diesem Laufwerk nicht erlaubt"},
      {exfat, "exfat-fuse", ae255, U""},
      {exfat, "exfat-fuse", ae255 + "ä", U"Name länger als 255 Zeichen ist auf diesem Laufwerk nicht erlaubt"},
      {exfat, "exfat-fuse", emoji128.substr(4), U""},
      {exfat, "exfat-fuse", emoji128, U"Name länger als 255 Zeichen ist auf diesem Laufwerk nicht erlaubt"},
      {exfatKern, "exfat", "trail.", U"Punkt am Ende ist auf diesem Laufwerk nicht erlaubt"},
      {exfatKern, "exfat", "trail ", U""},
      {fat, "vfat", "trail ", U"Leerzeichen am Ende ist auf diesem Laufwerk nicht erlaubt"},
      {fat, "vfat", "trail.", U"Punkt am Ende ist auf diesem Laufwerk nicht erlaubt"},
      {fat, "vfat", "a|b", U"Zeichen | ist auf diesem Laufwerk nicht erlaubt"},
      {fat, "vfat", "NUL", U""},
      {fusefat, "fusefat", "Ärger", U"Zeichen Ä ist auf diesem Laufwerk nicht erlaubt"},
      {fusefat, "fusefat", "a\u200Bb", U"Zeichen ⟨U+200B⟩ ist auf diesem Laufwerk nicht erlaubt"},
      {fusefat, "fusefat", "a\u0308", U"Zeichen \u25CC\u0308 ist auf diesem Laufwerk nicht erlaubt"},
      {fusefat, "fusefat", "a\u0085b", U"Steuerzeichen ist auf diesem Laufwerk nicht erlaubt"},
      {fusefat, "fusefat", "a\x7f" "b", U"Steuerzeichen ist auf diesem Laufwerk nicht erlaubt"},
      {fusefat, "fusefat", "a*b", U"Zeichen * ist auf diesem Laufwerk nicht erlaubt"},
      {fusefat, "fusefat", "Rechnung 2024 [neu], Kopie; x=1+2 ~ $", U""},
      {ntfs, "ntfs-3g", "co:lon", U""},
      {ntfs, "ntfs-3g", "CON", U""},
      {ntfs, "ntfs-3g", "trail ", U""},
      {ntfs, "ntfs-3g", "caf\xE9", U"Ungültiges UTF-8 ist auf diesem Laufwerk nicht erlaubt"},
      {ntfs, "ntfs-3g", ae255 + "ä", U"Name länger als 255 Zeichen ist auf diesem Laufwerk nicht erlaubt"},
      {lowntfs, "lowntfs-3g", ae255.substr(0, 254), U""},
      {lowntfs, "lowntfs-3g", ae255.substr(0, 256), U"Name länger als 255 Bytes ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "co:lon", U"Zeichen : ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "trail.", U"Punkt am Ende ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "ab. ", U"Leerzeichen am Ende ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", " lead", U""},
      {ntfsWindows, "windows_names", "CON", U"Name CON ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "con", U"Name CON ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "Con.txt", U"Name CON ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "CON.tar.gz", U"Name CON ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "prn", U"Name PRN ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "Aux.c", U"Name AUX ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "nul.x", U"Name NUL ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "COM1", U"Name COM1 ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "com5.txt", U"Name COM5 ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "LPT9", U"Name LPT9 ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "con.", U"Punkt am Ende ist auf diesem Laufwerk nicht erlaubt"},
      {ntfsWindows, "windows_names", "COM0", U""},
      {ntfsWindows, "windows_names", "LPT0", U""},
      {ntfsWindows, "windows_names", "COM¹", U""},
      {ntfsWindows, "windows_names", "CON .txt", U""},
      {ntfsWindows, "windows_names", "CONIN$", U""},
      {ntfsWindows, "windows_names", "CONSOLE", U""},
      {ntfsWindows, "windows_names", "Kon.txt", U""},
      {ext4, "ext4", "co:lon", U""},
      {ext4, "ext4", "caf\xE9", U""},
      {ext4, "ext4", lang256, U""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.laufwerk) + ": " + ::testing::PrintToString(f.name));
    // An allowed name must give an empty text, so one comparison covers both outcomes, and a wrong
    // reason fails as well as a missing one.
    EXPECT_EQ(NachUtf8(FehlerText(NamePruefen(f.regeln, f.name))), NachUtf8(f.grund));
  }
}

// Every ASCII character inside a name, on each drive: refused exactly where the drive refuses it.
TEST(NamePruefen, EveryAsciiCharacter) {
  // Each of these drives refuses the Windows characters, so one expectation serves them all;
  // ntfs-3g without windows_names takes them and would need another.
  const Laufwerksregeln regeln[] = {Regeln("fuseblk", "exfat-fuse"), Regeln("vfat"), Regeln("fuse.fusefat"),
                                    Regeln("fuseblk", "ntfs-3g", "rw,windows_names")};
  for (const Laufwerksregeln& r : regeln) {
    for (int c = 1; c < 128; ++c) {
      // The slash separates folders and cannot be part of a single name.
      if (c == '/') continue;
      SCOPED_TRACE(r.dateisystem + ", Zeichen " + std::to_string(c));
      // The character stands between two letters so that only the rules on characters apply: a dot
      // or a blank at the end would be refused on some of these drives for its place.
      const Namensfehler f = NamePruefen(r, std::string("x") + static_cast<char>(c) + "y");
      const bool verboten = std::string_view("\"*:<>?\\|").find(static_cast<char>(c)) != std::string_view::npos;
      // DEL counts as a control character only where the drive takes nothing but ASCII. With c =
      // 127, fusefat refuses the name and the other three allow it.
      const bool steuer = c < 32 || (r.nurAscii && c == 127);
      EXPECT_EQ(f.art, steuer     ? Namensfehlerart::Steuerzeichen
                       : verboten ? Namensfehlerart::Zeichen
                                  : Namensfehlerart::Keiner);
    }
  }
}

// Names in the form each drive compares them.
TEST(Vergleichsform, AsEachDriveCompares) {
  // One drive for each way of folding: exFAT's own table, Unicode folding, and none.
  const Laufwerksregeln exfat = Regeln("fuseblk", "exfat-fuse");
  const Laufwerksregeln fat = Regeln("vfat");
  const Laufwerksregeln ntfs = Regeln("fuseblk", "ntfs-3g");
  struct Fall {
    const Laufwerksregeln& regeln;
    const char* a;
    const char* b;
    bool gleich;
  };
  // exFAT's table maps one UTF-16 unit to one other. So "straße" does not become "STRASSE", and
  // "𐐨", which takes two units, keeps its case, while the Unicode folding used for FAT joins it
  // with "𐐀". "trail." equals "TRAIL" only on vfat, where the dot at the end drops away. A byte
  // that is not valid UTF-8 stays as it is and the letters around it still fold.
  const Fall faelle[] = {
      {exfat, "Briefe", "BRIEFE", true},   {exfat, "Ärger", "ÄRGER", true},  {exfat, "ärger", "ÄRGER", true},
      {exfat, "µ", "Μ", false},            {exfat, "ǅ", "Ǆ", false},        {exfat, "ⱥ", "Ⱥ", true},
      {exfat, "straße", "STRASSE", false}, {exfat, "trail.", "trail", false}, {exfat, "𐐨", "𐐀", false},
      {exfat, "caf\xE9", "CAF\xE9", true}, {fat, "Briefe", "briefe", true},   {fat, "trail.", "TRAIL", true},
      {fat, "µ", "Μ", true},               {fat, "𐐨", "𐐀", true},          {ntfs, "Briefe", "BRIEFE", false},
      {ntfs, "co:lon", "co:lon", true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.regeln.dateisystem + ": " + f.a + " / " + f.b);
    // One buffer for each call: both results are needed at the same time, and the first may still
    // point into its buffer when the second is written.
    std::string pa, pb;
    EXPECT_EQ(Vergleichsform(f.regeln, f.a, pa) == Vergleichsform(f.regeln, f.b, pb), f.gleich);
  }
}

// Where a drive's own table is not known, names are compared more coarsely than any: every pair
// of characters exFAT's table takes for one is one there too, so nothing taken on the drive is
// ever planned as new.
TEST(Vergleichsform, WithoutATableJoinsWhatExfatJoins) {
  // Neither program nor content is given, so these are the rules for an unknown driver, which fold
  // by Unicode.
  const Laufwerksregeln ohneTabelle = Regeln("fuseblk");
  int getrennt = 0;
  // The counter is wider than 16 bits on purpose: a char16_t would wrap to 0 after 0xFFFF and the
  // loop would not end.
  for (char32_t c = 1; c < 0x10000; ++c) {
    const char32_t gross = ExfatGross(static_cast<char16_t>(c));
    // A character the table maps to itself has no pair to test, and a lone surrogate is not a
    // character and has no valid UTF-8 form.
    if (gross == c || (c >= 0xD800 && c <= 0xDFFF)) continue;
    std::string a, b;
    // The comparison stays within one expression because the temporary names live until its end,
    // and a result may point into them. Only the first ten pairs are printed, but getrennt counts
    // on, so the check after the loop sees the full number.
    if (Vergleichsform(ohneTabelle, NachUtf8(Text(1, c)), a) != Vergleichsform(ohneTabelle, NachUtf8(Text(1, gross)), b) &&
        ++getrennt <= 10)
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c);
  }
  EXPECT_EQ(getrennt, 0);
}

// The up-case table on a volume that mkfs.exfat makes, decompressed: a run of identical
// characters is 0xFFFF followed by its length.
std::vector<char16_t> ExfatTabelleLesen(const std::string& abbild) {
  std::ifstream ein(abbild, std::ios::binary);
  // The extra parentheses around the first argument keep this from being read as the declaration
  // of a function.
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  // Reads four bytes, the lowest first, as exFAT stores its numbers. Each byte is widened to an
  // unsigned 32-bit value before the shift, so a high top byte does not run into a sign bit.
  auto u32 = [&](std::size_t i) {
    return std::uint32_t{b[i]} | std::uint32_t{b[i + 1]} << 8 | std::uint32_t{b[i + 2]} << 16 |
           std::uint32_t{b[i + 3]} << 24;
  };
  // The boot sector holds both sizes as powers of two: with 9 and 3, a sector has 1 << 9 = 512
  // bytes and a cluster 512 << 3 = 4096.
  const std::size_t sektor = std::size_t{1} << b[108];
  const std::size_t cluster = sektor << b[109];
  // Byte 88 holds the start of the cluster area in sectors, and exFAT numbers its clusters from 2.
  // With clusters of 4096 bytes, cluster 5 begins 3 * 4096 = 12288 bytes into that area.
  auto clusterAnfang = [&](std::uint32_t n) { return u32(88) * sektor + (n - 2) * cluster; };
  const std::size_t wurzel = clusterAnfang(u32(96));
  std::vector<char16_t> tabelle;
  // Directory entries are 32 bytes long, and type 0x82 is the one for the up-case table. Only the
  // first cluster of the root is searched, which is enough on a volume just formatted, where this
  // entry is among the first.
  for (std::size_t e = wurzel; e < wurzel + cluster; e += 32) {
    if (b[e] != 0x82) continue;
    // The entry gives the table's first cluster at byte 20 and its length in bytes at byte 24. The
    // data is read as one piece from there, without following a cluster chain.
    const std::size_t anfang = clusterAnfang(u32(e + 20));
    const std::size_t laenge = u32(e + 24);
    for (std::size_t i = anfang; i + 1 < anfang + laenge; i += 2) {
      const char16_t wert = static_cast<char16_t>(b[i] | b[i + 1] << 8);
      // 0xFFFF starts a run only if a length follows it. As the last value of the data it is taken
      // literally, as the mapping of U+FFFF to itself.
      if (wert == 0xFFFF && i + 3 < anfang + laenge) {
        const std::size_t lauf = b[i + 2] | b[i + 3] << 8;
        // The size before the push is the number of the next character, so each one in the run
        // maps to itself: a run of 3 after 5 values adds 5, 6 and 7.
        for (std::size_t k = 0; k < lauf; ++k) tabelle.push_back(static_cast<char16_t>(tabelle.size()));
        // Steps over the length; the loop's own step then passes the 0xFFFF.
        i += 2;
      } else {
        tabelle.push_back(wert);
      }
    }
  }
  return tabelle;
}

// ExfatGross is the table mkfs.exfat writes, for every one of the 65536 UTF-16 units.
TEST(ExfatGross, TheTableOfAFreshVolume) {
  std::string muster = (fs::temp_directory_path() / "ordalis-exfat-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so from here on muster is the path of the
  // new directory.
  ASSERT_NE(::mkdtemp(muster.data()), nullptr);
  const std::string abbild = muster + "/abbild.img";
  // mkfs.exfat formats a plain file as it would a device, so this test needs no mount.
  const test::Befehlsergebnis gemacht = test::BefehlLaufen({"truncate", "-s", "8M", abbild});
  const test::Befehlsergebnis formatiert = test::BefehlLaufen({"mkfs.exfat", abbild});
  const std::vector<char16_t> tabelle = ExfatTabelleLesen(abbild);
  // Removed before the assertions, since a failing ASSERT leaves the test at once and the
  // directory would stay behind.
  fs::remove_all(muster);
  ASSERT_EQ(gemacht.status, 0) << gemacht.ausgabe;
  ASSERT_EQ(formatiert.status, 0) << "mkfs.exfat (exfatprogs, scripts/install-deps.sh): " << formatiert.ausgabe;
  // Must come before the loop, which indexes the table with every value up to 65535. It also shows
  // that the runs were expanded to their full length.
  ASSERT_EQ(tabelle.size(), 65536u);
  int abweichend = 0;
  for (std::uint32_t c = 0; c < 65536; ++c)
    if (ExfatGross(static_cast<char16_t>(c)) != tabelle[c] && ++abweichend <= 10)
      ADD_FAILURE() << "U+" << std::hex << c << ": " << std::uint32_t{ExfatGross(static_cast<char16_t>(c))}
                    << " statt " << std::uint32_t{tabelle[c]};
  EXPECT_EQ(abweichend, 0);
}

}  // namespace
}  // namespace ordalis
