// Text: the library's text type and its one conversion to and from UTF-8 bytes.
// One character is one Unicode code point; positions count from 1, 0 means "not found".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ordalis {

using Text = std::u32string;
using Zeichen = char32_t;

// One-based list: element 0 exists and carries nothing, the entries are elements 1 to size()-1.
// An empty list has exactly one element.
using TextListe = std::vector<Text>;

// A list of one empty element 0 followed by the given entries: EinsBasiert({U"a"}) -> {U"", U"a"}.
TextListe EinsBasiert(std::initializer_list<Text> eintraege);

// Decodes UTF-8. A byte that is not part of a valid sequence becomes U+DC80 + byte (a lone
// low surrogate), so every byte string survives AusUtf8 -> NachUtf8 unchanged:
// file names that are not valid UTF-8 keep their exact bytes and never turn into other names.
Text AusUtf8(std::string_view bytes);

// Encodes UTF-8; U+DC80..U+DCFF become the single byte they stand for (see AusUtf8).
// Other surrogates and values above U+10FFFF become U+FFFD.
std::string NachUtf8(std::u32string_view text);

}  // namespace ordalis
