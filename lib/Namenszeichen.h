// Namenszeichen: the rules for the characters of a typed name that the eye cannot check: blanks
// of every kind at the ends of a line, the two spellings of a letter with a mark (precomposed "Ä"
// or "A" + U+0308), and characters that show nothing. The preview, the window's run and the
// command line all take a line's name through these rules (NameAusZeile, lib/Namensregeln.h).
#pragma once

#include <string_view>

#include "lib/Text.h"

namespace ordalis {

// A control character: code 0 to 31, 127 (DEL) or 128 to 159 (the C1 characters). A name that
// holds one is refused ("Steuerzeichen im Namen"): "Rechnung\t2024", "a\x7f" are never made.
constexpr bool IstSteuerzeichen(Zeichen c) { return c < 32 || (c >= 127 && c <= 159); }

// A blank at an end of a line: every character of code 32 or below (the other control characters
// 0 to 31 included, as before), and every character with Unicode's White_Space property (U+0085,
// U+00A0 no-break space, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
// U+200B (zero width space) is no blank: it shows nothing, see IstUnsichtbar.
bool IstRandleerzeichen(Zeichen c);

// The line without its blanks (IstRandleerzeichen) at both ends; inside it nothing changes:
// U"\u00A0 Briefe 2024\u3000\t" -> U"Briefe 2024"; U"a\u00A0b" stays.
Text OhneLeerzeichenAmRand(std::u32string_view zeile);

// The name in Unicode normalization form C, as typed names are planned: two lines that differ
// only in how a letter with a mark is spelt name the same entry. U"A\u0308rger" -> U"Ärger".
// Stand-ins for bytes that are not UTF-8 stay (plattform::Nfc).
Text NameNormiert(Text name);

// A character that shows nothing or only moves the text around it: a control character
// (IstSteuerzeichen), or one that Unicode marks as default ignorable (U+00AD soft hyphen, U+034F,
// U+061C, U+115F, U+1160, U+17B4, U+17B5, U+180E, U+200B..U+200F zero width space, joiners and
// direction marks, U+202A..U+202E and U+2066..U+2069 direction controls, U+2060..U+2064 word
// joiner and invisible operators, U+206A..U+206F, U+3164, U+FEFF, U+FFA0, U+1BCA0..U+1BCA3,
// U+1D173..U+1D17A, unassigned ones beside them). Not so the variation selectors and tags
// (U+180B..U+180D, U+180F, U+FE00..U+FE0F, U+E0000..U+E0FFF), which only pick the look of the
// emoji or ideograph before them, and no blank: U'\u00A0' and U' ' are visible as a gap.
bool IstUnsichtbar(Zeichen c);

// The text for a message or a tooltip: each invisible character (IstUnsichtbar) and each blank
// other than U+0020 (a no-break space looks like a space) written as "⟨U+XXXX⟩", at least four
// upper-case hex digits, so that two names that look alike are told apart:
// U"f\x01g" -> U"f⟨U+0001⟩g"; U"a\u200Bb" -> U"a⟨U+200B⟩b"; U"Rechnung\u00A02024" ->
// U"Rechnung⟨U+00A0⟩2024"; U"Ärger 2024" stays.
Text Sichtbar(std::u32string_view text);

}  // namespace ordalis
