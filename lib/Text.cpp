/*
 * Converts between UTF-8 bytes and code points so that decoding and encoding again gives back the
 * same bytes. The decoder takes one valid sequence at a time and turns a byte that starts none
 * into a lone low surrogate, which the encoder maps back to that byte. Both directions share one
 * base constant and must change together.
 */
#include "lib/Text.h"

namespace ordalis {

TextListe EinsBasiert(std::initializer_list<Text> eintraege) {
  TextListe liste;
  liste.reserve(eintraege.size() + 1);
  liste.emplace_back();
  liste.insert(liste.end(), eintraege.begin(), eintraege.end());
  return liste;
}

namespace {

constexpr char32_t kEscapeBasis = 0xDC00;  // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

// Length of the valid UTF-8 sequence at s[i], or 0 when the byte there does not start one.
std::size_t GueltigeFolge(std::string_view s, std::size_t i, char32_t& wert) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t laenge;
  char32_t min;
  // C0 and C1 could only begin overlong forms, F5 and above lie beyond U+10FFFF, and 80 to BF are
  // continuation bytes, so none of them starts a sequence.
  if (b0 >= 0xC2 && b0 <= 0xDF) { laenge = 2; wert = b0 & 0x1F; min = 0x80; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { laenge = 3; wert = b0 & 0x0F; min = 0x800; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { laenge = 4; wert = b0 & 0x07; min = 0x10000; }
  else return 0;
  if (i + laenge > s.size()) return 0;
  for (std::size_t k = 1; k < laenge; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    wert = (wert << 6) | (b & 0x3F);
  }
  // E0 80 AF gives 0x2F, below 0x800, and is refused as overlong. Encoded surrogates must fail
  // too: ED B2 80 would decode to U+DC80, which NachUtf8 writes as the single byte 80.
  if (wert < min || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) return 0;
  return laenge;
}

}  // namespace

Text AusUtf8(std::string_view bytes) {
  Text text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      text.push_back(b);
      ++i;
      continue;
    }
    char32_t wert = 0;
    if (const std::size_t laenge = GueltigeFolge(bytes, i, wert)) {
      text.push_back(wert);
      i += laenge;
    } else {
      // Gives up one byte and tries again at the next: C3 41 becomes U+DCC3 and then "A".
      text.push_back(kEscapeBasis + b);
      ++i;
    }
  }
  return text;
}

std::string NachUtf8(std::u32string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      bytes.push_back(static_cast<char>(c));
    } else if (c >= kEscapeBasis + 0x80 && c <= kEscapeBasis + 0xFF) {
      bytes.push_back(static_cast<char>(c - kEscapeBasis));
    } else {
      // Must follow the escape test above, since the escapes are surrogates themselves.
      if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
      if (c < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
      } else if (c < 0x10000) {
        bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      } else {
        bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      }
      bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return bytes;
}

}  // namespace ordalis
