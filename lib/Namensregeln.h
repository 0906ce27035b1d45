// Namensregeln: how a line of the name list becomes the name a run makes. The preview, the
// window's run and the command line take every line through NameAusZeile (lib/Herstellungsplan.h
// plans with it), a folder structure's paths through NameBilden as they are.
#pragma once

#include <optional>
#include <string_view>

#include "lib/Grund.h"
#include "lib/Text.h"

namespace ordalis {

// The name of the run for one line of the name list, or nothing for a blank line. The line is
// trimmed of its blanks at both ends (every character of code 32 or below, and every Unicode
// blank such as U+00A0 or U+3000: OhneLeerzeichenAmRand, lib/Namenszeichen.h; DEL and the C1
// characters but U+0085 stay, and refuse the name, see IstSteuerzeichen), the seven forbidden
// characters are removed, each '\' becomes '/' (both separate folders), and the name is put in
// Unicode normalization form C ("A\u0308rger" -> "Ärger"); the result may be empty.
// In a file run with txtEndung, ".txt" is appended unless the last four characters, lower-cased,
// are ".txt", and a name is left: " Jahr\Mo?nat " -> "Jahr/Monat"; "Liste.TXT" stays; "txt" -> "txt.txt";
// "???" -> "" (refused: "Nach dem Bereinigen bleibt kein Name").
std::optional<Text> NameAusZeile(const Text& zeile, bool dateilauf, bool txtEndung);

// NameAusZeile, and into *bereinigt (when given) whether cleaning changed more than the blanks at
// the ends and the spelling of a letter with a mark ("Mo?nat" and "a\b" are cleaned, " Monat "
// is not). A line of a structure (wieSie) is its name as it is, byte for byte, blanks, '\' and
// forbidden characters included; only ".txt" may be appended: "a\b " -> "a\b ", never cleaned.
std::optional<Text> NameBilden(const Text& zeile, bool dateilauf, bool txtEndung, bool* bereinigt,
                               bool wieSie = false);

// Whether a name is nothing but separators, or empty: what its line named was all cleaned away.
// "", "/", "//" are; "a/" is not.
bool NurTrenner(std::u32string_view name);

// The reason a name is refused by the rules alone, before anything on disk is asked (Keiner:
// none): a control character in it (IstSteuerzeichen, lib/Namenszeichen.h: "Rechnung\t2024"), or
// nothing but separators (KeinName: what the line named was all cleaned away, "//").
Grund RegelGrund(std::u32string_view name);

// Every leading and trailing character of code 32 or below removed: " \r\n a b\t" -> "a b".
Text OhneSteuerzeichenAmRand(const Text& text);

}  // namespace ordalis
