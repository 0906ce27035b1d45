// Zeigen: a text as readable UTF-8 for test messages; control characters and the escapes of
// bytes that are not UTF-8 as \xHEX: U"a\r\n" -> "a\xD\xA".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "lib/Text.h"

namespace ordalis::test {

inline std::string Zeigen(std::u32string_view text) {
  std::string aus;
  for (const Zeichen c : text) {
    if (c < 0x20 || (c >= 0xDC80 && c <= 0xDCFF)) {
      char puffer[16];
      std::snprintf(puffer, sizeof puffer, "\\x%X", static_cast<unsigned>(c));
      aus += puffer;
    } else {
      aus += NachUtf8(std::u32string_view(&c, 1));
    }
  }
  return aus;
}

}  // namespace ordalis::test
