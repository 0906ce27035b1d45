// Unicode: the character services of ICU the text units need (case mapping, character kinds,
// normalisation and the German collator), behind plain C++ types.
#pragma once

#include <string>

#include "lib/Text.h"

namespace ordalis::plattform {

// ICU simple (one-to-one) case mapping.
Zeichen Gross(Zeichen c);
Zeichen Klein(Zeichen c);

// ICU character properties: Uppercase, Lowercase, decimal digit (general category Nd).
bool IstGross(Zeichen c);
bool IstKlein(Zeichen c);
bool IstDezimalziffer(Zeichen c);

// Canonical composition (NFC): "a" + U+0308 -> "ä".
Text Nfc(const Text& text);

}  // namespace ordalis::plattform
