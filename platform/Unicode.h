// Unicode: the character services of ICU the text units need (case mapping and character kinds),
// behind plain C++ types. The German collator lives in DeutscheSortierung.
#pragma once

#include <string>
#include <string_view>

#include "lib/Text.h"

namespace ordalis::plattform {

// ICU simple (one-to-one) case mapping.
Zeichen Gross(Zeichen c);
Zeichen Klein(Zeichen c);

// ICU character properties: Uppercase, Lowercase, decimal digit (general category Nd).
bool IstGross(Zeichen c);
bool IstKlein(Zeichen c);
bool IstDezimalziffer(Zeichen c);

// A letter (general category L), and for IstLateinisch also of the Latin script: U'é' yes, U'µ' (Greek) no.
bool IstBuchstabe(Zeichen c);
bool IstLateinisch(Zeichen c);
// A combining mark (general category Mn, Mc or Me): U+0308 yes.
bool IstKombinierend(Zeichen c);

// The text in Unicode normalization form C: U"a\u0308" -> U"ä".
Text Nfc(std::u32string_view text);

// The text as names are compared where neither case nor Unicode form counts: each character's
// simple upper case, then ICU's NFKC_Casefold (full case folding, compatibility forms and default
// ignorables gone). U"STRASSE", U"straße", U"Straẞe" -> U"strasse"; U"A\u0308" -> U"ä"; U"ı" -> U"i".
Text Faltung(std::u32string_view text);

// ICU's transform "Latin-ASCII" of one character: U'é' -> U"e", U'Æ' -> U"AE", U'ä' -> U"a"; what it
// cannot reach stays: U'Ə' -> U"Ə". Slow (a transform per call): meant for building tables.
Text LateinischNachAscii(Zeichen c);

}  // namespace ordalis::plattform
