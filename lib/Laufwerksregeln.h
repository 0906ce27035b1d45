// Laufwerksregeln: the names a target's file system refuses although a Linux folder could hold
// them, and the names it takes for the same one: the rules of USB sticks and Windows disks (FAT,
// exFAT, NTFS). The planner (lib/Herstellungsplan.h) refuses a name by them before anything is
// tried and compares names in their Vergleichsform. platform/Laufwerk.h finds out which file
// system and driver hold a folder; RegelnFuer turns that into rules.
//
// What each driver does, tried on images mounted through it (K: the kernel's drivers, which the
// test machine lacks, as their source says):
//   exFAT, exfat-fuse   refuses " * / : < > ? \ | and codes 1-31, invalid UTF-8, more than 255
//                       UTF-16 units; takes a dot or blank at the end and CON, NUL ...; compares
//                       names through the volume's up-case table (Ärger = ÄRGER, µ != Μ).
//   exFAT, K exfat      the same, and drops dots at the end ("a." makes "a") unless keep_last_dots.
//   FAT, fusefat        only the codes 32-126 but " * : < > ? \ |; ASCII letters without case.
//   FAT, K vfat/msdos   refuses as exFAT, and a blank at the end; drops dots at the end; compares
//                       without case through the code page as well (short names).
//   NTFS, ntfs-3g       refuses only invalid UTF-8 and more than 255 UTF-16 units; names differ by
//                       case ("Briefe" and "BRIEFE" are two folders). With windows_names also
//                       " * : < > ? \ | and codes 1-31, a dot or blank at the end, and CON, PRN, AUX,
//                       NUL, COM1-9, LPT1-9 alone or before a dot, in any case ("con.txt"; not
//                       "COM0", "CON .txt", "COM¹"). lowntfs-3g with ignore_case compares without
//                       case, but refuses names over 255 bytes of UTF-8 as well. The root of the
//                       volume holds $MFT, $Extend ... that no listing shows.
//   NTFS, K ntfs3       the same, windows_names alike; nocase compares without case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/Text.h"
#include "platform/Laufwerk.h"

namespace ordalis {

// How a file system compares two names.
enum class Faltart : std::uint8_t {
  Keine,    // byte for byte
  Exfat,    // each UTF-16 unit through exFAT's up-case table (ExfatGross)
  // Each character to its simple upper case (ICU): where the drive's own table is not known. It
  // joins at least what any such table joins, so a name may count as taken that the drive would
  // still make, never the reverse.
  Unicode,
};

struct Laufwerksregeln {
  std::string dateisystem;         // "exFAT", "FAT", "NTFS"; empty: a file system without these rules
  Faltart faltart = Faltart::Keine;
  bool windowsZeichen = false;     // " * / : < > ? \ | and the codes 1 to 31 refused
  bool nurAscii = false;           // every character outside the codes 32 to 126 refused
  bool punktAmEnde = false;        // a name ending in '.' refused (made without it, or not at all)
  bool punkteFallenWeg = false;    // ... because the driver drops dots at the end: "a." names "a"
  bool leerAmEnde = false;         // a name ending in ' ' refused
  bool geraetenamen = false;       // CON, PRN, AUX, NUL, COM1-9, LPT1-9, alone or before a dot, refused
  bool utf16 = false;              // valid UTF-8 only, at most 255 UTF-16 units a name
  bool bytes255 = false;           // ... and at most 255 bytes of UTF-8 (lowntfs-3g)
  // NTFS seen from its root: the folder that holds $MFT, $Extend ... which no listing shows; empty
  // when there is none. Names there are looked up one by one.
  std::string verborgeneNamenIn;
  // FAT and NTFS: a long name has a short one as well ("PROJEK~1"), which the drive finds but no
  // listing shows.
  bool kurznamen = false;
  // FAT12 and FAT16: the root folder `wurzel` (the mount point) holds at most wurzelPlaetze
  // entries of 32 bytes, a long name taking several (FatPlaetze); 0 without such a limit.
  unsigned wurzelPlaetze = 0;
  std::string wurzel;
  bool wurzelBezeichnung = false;  // the volume label takes one of them
  bool immerLangname = false;      // the driver writes a long name for every name (fusefat)
  // FAT: the bytes of a cluster (0: unknown). Every new folder takes one for its "." and "..",
  // so a drive with fewer free clusters than new folders cannot take them all.
  unsigned clusterBytes = 0;
};

// What is wrong with a name on a drive: its kind, and the character or the device name meant.
enum class Namensfehlerart : std::uint8_t { Keiner, Zeichen, Steuerzeichen, KeinUtf8, ZuLang, ZuVieleBytes,
                                            PunktAmEnde, LeerAmEnde, Geraetename, Systemname };
struct Namensfehler {
  Namensfehlerart art = Namensfehlerart::Keiner;
  // Zeichen: the character; Geraetename: which of CON, PRN, AUX, NUL (0-3), COM1-9 (11-19), LPT1-9 (21-29);
  // Systemname: which of NTFS' own files at its root ($MFT 0, ... $Extend 10).
  char32_t wert = 0;
  explicit operator bool() const { return art != Namensfehlerart::Keiner; }
};

// The rules of the drive `laufwerk` describes. Names of file systems and drivers it does not know
// get none; a FUSE mount of a block device whose driver or options cannot be told gets the
// strictest rules of the file system it holds (of all three when that is unknown too), so that
// the plan never promises what the drive may refuse.
Laufwerksregeln RegelnFuer(const plattform::Laufwerk& laufwerk);

// The rules of the drive that holds the folder (or the nearest one above it that exists); none
// when that cannot be found out.
Laufwerksregeln LaufwerksregelnVon(const std::string& ordner);

// Whether the drive refuses one name (a single component, UTF-8 bytes, no '/'); the first fault
// found, in this order: invalid UTF-8, a character, the length, the end, a device name.
// exFAT: "co:lon" -> Zeichen ':'; NTFS with windows_names: "Con.txt" -> Geraetename 0, "a." -> PunktAmEnde.
Namensfehler NamePruefen(const Laufwerksregeln& regeln, std::string_view name);

// Whether the name, inside the folder at elternPfad, is one of the files NTFS keeps at the root of
// its volume ($MFT, $MFTMirr, $LogFile, $Volume, $AttrDef, $Bitmap, $Boot, $BadClus, $Secure,
// $UpCase, $Extend, in any case): no listing shows them, and nothing can be made in or beside them.
Namensfehler NtfsSystemname(const Laufwerksregeln& regeln, std::string_view elternPfad, std::string_view name);

// The reason in German, as the preview and the failure report give it:
// "Zeichen : ist auf diesem Laufwerk nicht erlaubt", "Name CON ist auf diesem Laufwerk nicht erlaubt".
Text FehlerText(const Namensfehler& fehler);

// A name's form for comparing: two names are the same entry on the drive when these are equal.
// Keine gives the name itself; otherwise the result lies in puffer. Dots at the end are dropped
// where the driver drops them. exFAT: "Ärger" and "ÄRGER" -> "ÄRGER".
std::string_view Vergleichsform(const Laufwerksregeln& regeln, std::string_view name, std::string& puffer);

// The 32-byte entries of a FAT folder a name takes: one for its short name, and one for each 13
// UTF-16 units of its long name where it needs one (a name that is no short name as it is, or
// any name on a driver that always writes one): "BRIEF.TXT" -> 1, "Brief.txt" -> 2 (but 1 where
// only the case of all the name or all the extension differs: "brief.txt"), "Ordner mit langem
// Namen 1" -> 3.
std::size_t FatPlaetze(const Laufwerksregeln& regeln, std::string_view name);

// The free clusters of the FAT drive that holds the folder (clusterBytes known), else nothing.
std::optional<std::uint64_t> FreieCluster(const Laufwerksregeln& regeln, const std::string& ordner);

// The entries of the FAT root folder already taken: by the names in it and the volume label.
std::size_t WurzelBelegt(const Laufwerksregeln& regeln);

// Whether the path (doubled and trailing separators aside) is the folder ordner; "" names "/".
bool IstOrdnerPfad(std::string_view pfad, std::string_view ordner);

// Whether a name may be a short name that FAT and NTFS give a long one ("PROJEK~1"): a '~' and a digit.
bool KannKurznameSein(std::string_view name);

// exFAT's up-case table, as mkfs.exfat and Windows write it onto a volume: U'ä' -> U'Ä', U'µ' -> U'µ'.
char16_t ExfatGross(char16_t c);

}  // namespace ordalis
