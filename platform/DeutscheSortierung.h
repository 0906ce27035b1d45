// DeutscheSortierung: the ICU collator behind the German comparison of names (case ignored, Windows
// word sort: apostrophe and dashes count only after accents, every printable Windows-1252 character
// in the order of the Windows comparison, no numeric ordering), with the normalisation and case
// fold the rewriting rules need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>


namespace ordalis::plattform {

// Canonical composition (NFC) in place: U"A\u0308" -> U"Ä". Low surrogates (escaped bytes) stay;
// a high surrogate or a value above U+10FFFF becomes U+FFFD when the text needs composing.
void NfcAnwenden(std::u32string& text);

// The fold under which the rewriting rules find their letters: ICU simple upper(lower(c)).
// 's', 'S', 'ſ' -> 'S'; 'ß', 'ẞ' -> 'ß'; 'ä', 'Ä' -> 'Ä'; '-' -> '-'.
char32_t Faltung(char32_t c);

// Compares two texts lower-cased by ICU's root rules: -1, 0 or +1.
// "Apfel" == "apfel", "coop" < "co-op", "name.x" < "name_x", "10" < "2", "€" < "+", "½" < "1",
// "Æsop" == "aesop", "þorn" == "thorn".
int KollationVergleichen(std::u32string_view t1, std::u32string_view t2);

// True when one of the primary collation weights of c (lower-cased) is that of 's', 'a', 'o', 'u'
// or '+', wherever it stands in an expansion: true for 'a', 'á', 'å', 'š', 'ø', 'æ' ("ae"),
// '№' ("no"), '㍱' ("hpa"), 'ﬆ' ("st"); false for 'b', 'é', '1', '-', 'þ' ("th") and '＋'
// (which keeps its place when '+' is moved).
bool GrundgewichtWieSAOUPlus(char32_t c);

namespace icu_intern {
class Kollator;
}

// Makes the collation keys of many texts, reusing its buffers; each object has its own copy of the
// collator, so objects in different threads work independently.
class Schluesselbauer {
 public:
  Schluesselbauer();
  ~Schluesselbauer();
  Schluesselbauer(const Schluesselbauer&) = delete;
  Schluesselbauer& operator=(const Schluesselbauer&) = delete;

  // Appends the key of the lower-cased text, ended by a 0 byte, to ziel and returns its length.
  // Two keys compare bytewise (memcmp) as KollationVergleichen compares their texts.
  std::size_t Anhaengen(std::u32string_view text, std::vector<std::uint8_t>& ziel);

  // True when every character of text is printable ASCII (U+0020..U+007E) and such texts can have
  // keys from a table (each of these characters has one collation element and no contraction).
  static bool AsciiTauglich(std::u32string_view text);

  // For a text that is AsciiTauglich: appends a key, ended by a 0 byte, made from a table of the
  // weights of single characters, and returns its length. Such keys compare bytewise exactly as
  // KollationVergleichen compares their texts, but only with keys made the same way, never with
  // those of Anhaengen. Much cheaper than Anhaengen.
  static std::size_t AnhaengenAscii(std::u32string_view text, std::vector<std::uint8_t>& ziel);

 private:
  std::u16string utf16_;
  std::u16string klein_;
  std::vector<std::uint8_t> puffer_;
  std::unique_ptr<icu_intern::Kollator> kollator_;
};

}  // namespace ordalis::plattform
