// Ordnerstruktur: the folder skeleton of a folder, as names for a creation run or the picker.
#pragma once

#include <cstddef>
#include <string>
#include <system_error>
#include <vector>

#include "lib/Text.h"

namespace ordalis {

// More folders than this are not collected (StrukturLesen stops with zuViele).
inline constexpr std::size_t kStrukturHoechstens = 1'000'000;

struct Ordnerstruktur {
  // Every sub-folder at any depth, relative to the source, '/' between the levels: parents
  // before their children, the folders of one parent in German order (DeutschVergleichen), each
  // followed at once by what lies below it.
  std::vector<Text> pfade;
  bool zuViele = false;          // more than `hoechstens` folders: pfade holds the first ones only
  std::error_code fehler;        // the source itself could not be read (pfade is empty)
  std::vector<Text> unlesbar;    // sub-folders whose content could not be read (listed in pfade)
};

// Reads the folders below quelle (a path in UTF-8 bytes; names that are not valid UTF-8 keep their
// bytes, see AusUtf8). Files are left out; so are hidden folders (names starting with '.') and
// everything below them unless versteckte. A symbolic link to a folder is listed but not entered,
// so a link loop ends. "q" holding A/x, b, .git/, ä/ and the file f -> "A", "A/x", "ä", "b".
Ordnerstruktur StrukturLesen(const std::string& quelle, bool versteckte,
                             std::size_t hoechstens = kStrukturHoechstens);

}  // namespace ordalis
