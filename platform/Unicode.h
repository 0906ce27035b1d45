// Unicode: the character services of ICU the text units need (case mapping and character kinds),
// behind plain C++ types. The German collator lives in DeutscheSortierung.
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

}  // namespace ordalis::plattform
