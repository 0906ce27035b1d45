// Herstellungslauf: the work of the creation run below the window: a line of the name list turned
// into a name of the run, the names created below the base path, and the reasons for what failed.
#pragma once

#include <optional>
#include <system_error>
#include <vector>

#include "lib/Text.h"

namespace ordalis {

// The name of the run for one line of the name list, or nothing for a blank line. The line is
// trimmed of every character of code 32 or below at both ends, the seven forbidden characters
// are removed, then each '\' becomes '/' (both separate folders); the result may be empty.
// In a file run with txtEndung, ".txt" is appended unless the last four characters, lower-cased,
// are ".txt": " Jahr\Mo?nat " -> "Jahr/Monat"; "Liste.TXT" stays; "txt" -> "txt.txt"; "???" -> ".txt".
std::optional<Text> NameAusZeile(const Text& zeile, bool dateilauf, bool txtEndung);

// A name that could not be created, with the reason in German.
struct NichtHergestellt {
  Text name;
  Text grund;
};

// Creates the names in their order, each at basis directly followed by the name (no separator is
// added: "/daten" + "neu" -> "/datenneu"). A name whose path exists already (file or folder) is
// skipped; otherwise a folder (dateien false) or an empty file is made together with its missing
// folders. Never created: a path with a "." or ".." component, a relative path. An existing file
// is never emptied; a failing chain leaves behind nothing it made. Returns the names not created.
std::vector<NichtHergestellt> NamenHerstellen(const Text& basis, const std::vector<Text>& namen,
                                              bool dateien);

// A short German reason for a failure of the file system: ENAMETOOLONG -> "Name zu lang";
// unknown codes give the system's own message.
Text GrundAlsText(std::error_code grund);

}  // namespace ordalis
