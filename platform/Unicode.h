// Unicode: the character services of ICU the text units need (case mapping and character kinds),
// behind plain C++ types. The German collator lives in DeutscheSortierung.
#pragma once

#include <string>
#include <string_view>


namespace ordalis::plattform {

// ICU simple (one-to-one) case mapping.
char32_t Gross(char32_t c);
char32_t Klein(char32_t c);

// ICU character properties: Uppercase, Lowercase, decimal digit (general category Nd).
bool IstGross(char32_t c);
bool IstKlein(char32_t c);
bool IstDezimalziffer(char32_t c);

// A letter (general category L), and for IstLateinisch also of the Latin script: U'é' yes, U'µ' (Greek) no.
bool IstBuchstabe(char32_t c);
bool IstLateinisch(char32_t c);
// A combining mark (general category Mn, Mc or Me): U+0308 yes.
bool IstKombinierend(char32_t c);

// Unicode's White_Space property: U' ', U'\t', U'\n', U'\u0085', U'\u00A0', U'\u2003', U'\u3000' yes;
// U'\u200B' (zero width space) and U'\uFEFF' no.
bool IstLeerraum(char32_t c);

// Unicode's Default_Ignorable_Code_Point property: a character that shows nothing where it is not
// understood: U'\u00AD', U'\u200B', U'\u202E', U'\uFEFF', U'\uFE0F' yes; U' ', U'\u00A0' no.
bool IstIgnorierbar(char32_t c);

// The text in Unicode normalization form C: U"a\u0308" -> U"ä". The stand-ins for bytes that are
// not UTF-8 (U+DC80..U+DCFF, see AusUtf8) and values beyond U+10FFFF stay as they are, and nothing
// joins across them. A text with nothing from U+0300 on is in NFC already and comes back at once.
std::u32string Nfc(std::u32string_view text);

// The text as names are compared where neither case nor Unicode form counts: each character's
// simple upper case, then ICU's NFKC_Casefold (full case folding, compatibility forms and default
// ignorables gone). U"STRASSE", U"straße", U"Straẞe" -> U"strasse"; U"A\u0308" -> U"ä"; U"ı" -> U"i".
std::u32string Faltung(std::u32string_view text);

// ICU's transform "Latin-ASCII" of one character: U'é' -> U"e", U'Æ' -> U"AE", U'ä' -> U"a"; what it
// cannot reach stays: U'Ə' -> U"Ə". Slow (a transform per call): meant for building tables.
std::u32string LateinischNachAscii(char32_t c);

}  // namespace ordalis::plattform
