// _lx_Adresse_2: path strings, name cleaning, existence tests, folder chains and empty files,
// and the folder scan that collects the names of sub-folders and files.
// Paths are absolute Linux paths; '/' is the only separator and the root "/" stands for a drive root.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <system_error>

#include "lib/Text.h"
#include "platform/Dateisystem.h"

namespace ordalis {

// The four consecutive pieces of a path; joined they give the path back.
struct Adressteile {
  Text ordner;   // up to and including the last '/'; empty without '/'
  Text name;     // after the folder, before the extension dot
  Text punkt;    // the extension dot or empty
  Text endung;   // after the dot
};

// The extension dot is the last dot after the last separator:
// "a.b/c.tar.gz" -> "a.b/", "c.tar", ".", "gz"; "/a/" -> "/a/", "", "", ""; ".profile" -> "", "", ".", "profile".
Adressteile AdresseZerlegen(const Text& pfad);
Text AdresseVerzeichnis(const Text& pfad);  // "/a/b.txt" -> "/a/"
Text AdresseDateiname(const Text& pfad);    // "/a/b.txt" -> "b.txt"
Text AdresseName(const Text& pfad);         // "/a/b.txt" -> "b"

// Drive root: "/" for an absolute path, empty for a relative one (there are no drives or shares).
Text AdresseLaufwerk(const Text& pfad);

// Removes every trailing '/': "/a//" -> "/a", "/" -> "", "" -> "".
Text OhneBackslashAmEnde(const Text& pfad);
// Exactly one trailing '/': "/a" -> "/a/", "/a//" -> "/a/", "" -> "/".
Text MitBackslashAmEnde(const Text& pfad);

// The absolute path with the stored spelling of each existing component: a component that exists
// exactly stays; else, when its folder holds exactly one entry that differs only in letter case,
// that entry's spelling is taken; else the argument's spelling stays. A trailing '/' is kept.
Text AdresseSchreibweise(const Text& pfad);

// The seven characters forbidden in names (: " < > | ? *) removed; with mitTrennern also '/' and '\'.
// Nothing else changes: "a:b\\c" -> "ab\\c" (mitTrennern false), "abc" (true).
Text OhneVerboteneZeichen(const Text& name, bool mitTrennern);

// Existence test. art 'v': a folder, 'd': a file, any other letter: either (letter case ignored).
// A folder follows symbolic links, is named by an absolute path and the path holds no "/./" or "/../".
// A file is any other existing entry, a symbolic link with a missing target included.
// A path whose last character is '*' is a mask for the entries of its folder:
// Vorhanden('v', "/a/*") is true when /a holds any sub-folder.
bool Vorhanden(Zeichen art, const Text& pfad);
bool IstVorhanden(const Text& pfad);          // Vorhanden('o', pfad)
bool VerzeichnisVorhanden(const Text& pfad);  // Vorhanden('v', pfad)
bool DateiVorhanden(const Text& pfad);        // Vorhanden('d', pfad)

// True when a component between separators of the UTF-8 path is "." or "..": "/a/../b", "./a", "a/." -> true;
// "/a/..b" -> false.
bool HatPunktKomponente(std::string_view pfad);

// The outcome of a creation: ok, or the reason the system gave.
struct Ergebnis {
  bool ok = false;
  std::error_code grund;
  explicit operator bool() const { return ok; }
};

// Creates the folder and every missing folder above it. True when the folder exists afterwards
// (also when it existed before); false with the system's reason otherwise, e.g. a file in the way.
// Refused without creating anything (std::errc::invalid_argument): a relative path, a path with a
// "." or ".." component. When a level cannot be made, the folders this call created are removed
// again, innermost first, each only while it is empty; nothing that existed before is ever touched.
// "/a/b/c" with only "/a" present makes "/a/b" and "/a/b/c".
// With `angelegt`, the folders this call made are appended, outermost first: each path (UTF-8)
// with the identity the folder had right after it was made.
struct Angelegt {
  std::string pfad;
  plattform::Identitaet identitaet;
};
Ergebnis VerzeichnisHerstellen(const Text& ordner, std::vector<Angelegt>* angelegt = nullptr);

// Why nothing can be made through the entry at pfad (UTF-8), which stands where a folder should
// and is none: too_many_symbolic_link_levels for a link that loops (or a chain of links too long),
// not_a_directory for anything else (a file, a dangling link, nothing at all).
std::error_code ImWegGrund(const std::string& pfad);

// Creates an empty file, and the missing folders above it first. Only when nothing of that name
// exists: an existing file is never emptied (the result is then false with std::errc::file_exists)
// and a link of that name is never followed. A file or link where a folder of the path should
// be gives ImWegGrund ("/a/datei/neu.txt": not_a_directory). Refused like VerzeichnisHerstellen,
// and without a name ("/a/"). When the file cannot be made, the folders this call created are
// removed again.
// With `angelegt`, the folders made and then the file are appended, outermost first.
// With `vorlage` (an open regular file), the file is a copy of it instead of empty
// (plattform::DateiExklusivAnlegen); a failed copy counts as the file not made.
Ergebnis DateiHerstellen(const Text& datei, std::vector<Angelegt>* angelegt = nullptr, int vorlage = -1);

// --- Folder scan ---

// The mask test: '*' any run of characters (also none), '?' exactly one, everything else itself;
// the whole name must be covered. Exact comparison: callers that ignore case lower-case both sides.
// PasstZuMaske(U"bericht.txt", U"*.txt") -> true; (U"ab", U"a*?b") -> false.
bool PasstZuMaske(const Text& name, const Text& maske);

struct SammelAuftrag {
  Zeichen art = U'o';             // 'v' folders only, 'd' files only (exact letter), anything else both
  Text ordner;                    // the folder to scan; a trailing '/' is optional
  TextListe einschliessen{Text()};  // one-based; no entries means the single mask "*"
  TextListe ausschliessen{Text()};  // one-based; an entry matching one of them is dropped
  bool unterordner = false;       // descend into every sub-folder, depth first (not through links)
  TextListe* vollePfade = nullptr;   // out, one-based: folder + name of each entry
  TextListe* ordnerPfade = nullptr;  // out, one-based: the folder, with trailing '/', of each entry
  TextListe* namen = nullptr;        // out, one-based: the stored name of each entry
  const bool* stopp = nullptr;    // the scan ends as soon as it is true; may be set by reagieren
  std::function<void()> reagieren;  // when set: called after every entry and after every folder
  std::int32_t maximum = std::numeric_limits<std::int32_t>::max();
};

// Collects the entries of the folder in the order the file system delivers them (unsorted, no
// duplicates removed); masks compare lower-cased names. The three outputs run in parallel and are
// replaced. Order: all entries of a folder, then for each of its sub-folders in that order
// everything collected below it. A symbolic link to a folder is collected as a folder but never
// descended into, so a link loop cannot make the scan endless. A folder that does not exist or
// cannot be listed yields nothing; each output gets at least element 0.
void NamenSammeln(const SammelAuftrag& auftrag);

// The names of the sub-folders (resp. of the other entries) lying directly in the folder; one-based.
void VerzeichnisNamen(const Text& ordner, TextListe& namen);
void DateiNamen(const Text& ordner, TextListe& namen);

// Both at once, from a single reading of the folder: the same lists as VerzeichnisNamen and
// DateiNamen, each in the order the file system delivers the entries.
void VerzeichnisUndDateiNamen(const Text& ordner, TextListe& ordnerNamen, TextListe& dateiNamen);

}  // namespace ordalis
