/*
 * Checks that AusUtf8 and NachUtf8 undo each other for valid and invalid bytes alike, and that
 * EinsBasiert puts an empty text before a list.
 */
#include "lib/Text.h"

#include <gtest/gtest.h>

#include <random>

namespace ordalis {
namespace {

TEST(Text, Utf8RoundTripOfValidText) {
  struct Fall { std::string_view utf8; std::u32string_view text; };
  // The e is an escape too, because a hex escape takes every hex digit that follows: "\x6Ce" would
  // be read as one.
  for (const Fall& f : {Fall{"", U""}, Fall{"abc", U"abc"}, Fall{"M\xC3\xBC\x6C\x6C\x65r", U"Müller"},
                        Fall{"\xC3\x9F\xE2\x82\xAC", U"ß€"}, Fall{"\xF0\x9F\x98\x80", U"\U0001F600"},
                        Fall{"\xE4\xB8\xAD", U"中"}}) {
    SCOPED_TRACE(std::string(f.utf8));
    EXPECT_EQ(AusUtf8(f.utf8), Text(f.text));
    EXPECT_EQ(NachUtf8(f.text), std::string(f.utf8));
  }
}

TEST(Text, InvalidBytesSurviveTheRoundTripAsDistinctCharacters) {
  // Latin-1 "ä", a stray continuation byte, an overlong '/', a truncated sequence, an encoded surrogate.
  for (std::string_view roh : {"\xE4", "a\x80z", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xFF\xFE"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(roh)));
    const Text text = AusUtf8(roh);
    EXPECT_EQ(NachUtf8(text), std::string(roh));
    // Taken by its payload bits alone, C0 AF would decode to 0x2F, the slash.
    EXPECT_EQ(text.find(U'/'), Text::npos);  // never turns into a separator
  }
  // Were both the same text, NachUtf8 could restore only one of the two inputs.
  EXPECT_NE(AusUtf8("\xE4"), AusUtf8("\xC3\xA4"));  // Latin-1 ä is not the UTF-8 ä
}

TEST(Text, RandomBytesRoundTrip) {
  // The fixed seed repeats the same strings, 0 to 11 bytes long, on each run.
  std::mt19937 zufall(42);
  for (int runde = 0; runde < 2000; ++runde) {
    std::string roh(zufall() % 12, '\0');
    for (char& b : roh) b = static_cast<char>(zufall());
    ASSERT_EQ(NachUtf8(AusUtf8(roh)), roh);
  }
}

TEST(Text, EinsBasiertHasAnEmptyElementZero) {
  EXPECT_EQ(EinsBasiert({}), TextListe{Text()});
  EXPECT_EQ(EinsBasiert({U"a", U"b"}), (TextListe{U"", U"a", U"b"}));
}

}  // namespace
}  // namespace ordalis
