// Zeilenfeld: a name as one field of the command line's line formats (the preview, the report of
// names not made, the names made, the undo listings), so that no name can ever end a field or a
// line early, nor send a terminal a control sequence, nor hide a character from the reader. The form is the shell's own $'...' quoting,
// which bash, zsh and ksh read back into the exact bytes.
#pragma once

#include <string>
#include <string_view>

namespace ordalis {

// The bytes (UTF-8, or any bytes a file name may hold) as a field. Unchanged unless they hold a
// control character (a byte 0 to 31 or 127, or a C1 character U+0080 to U+009F, bytes C2 80 to
// C2 9F) or another character that shows nothing (IstUnsichtbar, lib/Namenszeichen.h: U+200B,
// U+202E, U+FEFF ...) or begin with "$'"; then "$'" + the bytes + "'", inside which TAB, LF and CR
// are written \t, \n and \r, a backslash \\, a quote \', and every other byte of such a
// character \xHH (two upper-case hex digits). All other bytes stay as they are, also bytes that
// are not UTF-8, and blanks such as the no-break space.
//   "Briefe" -> "Briefe";  "A:b\c" -> "A:b\c";  "Rechnung<TAB>2024" -> "$'Rechnung\t2024'";
//   "zwei<LF>Zeilen" -> "$'zwei\nZeilen'";  "it's<DEL>" -> "$'it\'s\x7F'";  "$'x" -> "$'$\'x'";
//   "a<U+200B>b" -> "$'a\xE2\x80\x8Bb'".
std::string AlsZeilenfeld(std::string_view bytes);

}  // namespace ordalis
