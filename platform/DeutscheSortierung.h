// DeutscheSortierung: the ICU collator behind the German comparison of names (case ignored, Windows
// word sort: apostrophe and dashes count only after accents, punctuation in Windows order, no
// numeric ordering), with the normalisation and case fold the rewriting rules need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/Text.h"

namespace ordalis::plattform {

// Canonical composition (NFC) in place: U"A\u0308" -> U"Ä". Low surrogates (escaped bytes) stay;
// a high surrogate or a value above U+10FFFF becomes U+FFFD when the text needs composing.
void NfcAnwenden(Text& text);

// The fold under which the rewriting rules find their letters: ICU simple upper(lower(c)).
// 's', 'S', 'ſ' -> 'S'; 'ß', 'ẞ' -> 'ß'; 'ä', 'Ä' -> 'Ä'; '-' -> '-'.
Zeichen Faltung(Zeichen c);

// Compares two texts lower-cased by ICU's root rules: -1, 0 or +1.
// "Apfel" == "apfel", "coop" < "co-op", "name.x" < "name_x", "10" < "2".
int KollationVergleichen(std::u32string_view t1, std::u32string_view t2);

// True when the primary collation weights of c (lower-cased) begin with those of 's', 'a', 'o',
// 'u' or '+': true for 'a', 'á', 'å', 'š', 'ø', '＋'; false for 'b', 'é', '1', '-'.
bool GrundgewichtWieSAOUPlus(Zeichen c);

// Makes the collation keys of many texts, reusing its buffers (one object per thread).
class Schluesselbauer {
 public:
  // Appends the key of the lower-cased text, ended by a 0 byte, to ziel and returns its length.
  // Two keys compare bytewise (memcmp) as KollationVergleichen compares their texts.
  std::size_t Anhaengen(std::u32string_view text, std::vector<std::uint8_t>& ziel);

 private:
  std::u16string utf16_;
  std::u16string klein_;
  std::vector<std::uint8_t> puffer_;
};

}  // namespace ordalis::plattform
