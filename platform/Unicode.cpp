#include "platform/Unicode.h"

#include <unicode/uchar.h>

namespace ordalis::plattform {

namespace {

// Values ICU does not know (beyond U+10FFFF) pass through unchanged and have no properties.
constexpr bool AusserhalbUnicode(Zeichen c) { return c > 0x10FFFF; }

}  // namespace

Zeichen Gross(Zeichen c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
  if (AusserhalbUnicode(c)) return c;
  return static_cast<Zeichen>(u_toupper(static_cast<UChar32>(c)));
}

Zeichen Klein(Zeichen c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
  if (AusserhalbUnicode(c)) return c;
  return static_cast<Zeichen>(u_tolower(static_cast<UChar32>(c)));
}

bool IstGross(Zeichen c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z';
  return !AusserhalbUnicode(c) && u_isUUppercase(static_cast<UChar32>(c));
}

bool IstKlein(Zeichen c) {
  if (c < 0x80) return c >= U'a' && c <= U'z';
  return !AusserhalbUnicode(c) && u_isULowercase(static_cast<UChar32>(c));
}

bool IstDezimalziffer(Zeichen c) {
  if (c < 0x80) return c >= U'0' && c <= U'9';
  return !AusserhalbUnicode(c) && u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

}  // namespace ordalis::plattform
