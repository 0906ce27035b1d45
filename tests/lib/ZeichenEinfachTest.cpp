/*
 * Checks the basic text helpers: cutting pieces by position, converting between numbers and
 * digits, changing letter case and searching for patterns. Most cases sit in local tables whose
 * rows run through one call, with a trace naming the failing row. Positions count from 1, and a
 * search result of 0 means not found. Pattern lists carry an empty placeholder at index 0. The
 * last tests put single characters through the pattern search and compare the answers with a
 * hand-written Latin-1 classification and with one another.
 */
#include "lib/_lx_ZeichenEinfach_1.h"

#include <gtest/gtest.h>

#include "tests/lib/TextZeigen.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace ordalis {
namespace {

using namespace std::literals;

// Extreme arguments for positions and counts: adding to or negating them in 32 bits can overflow,
// yet the tables expect the same clamped results as for small values out of range.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using test::Zeigen;

Text Umgedreht(Text text) {
  std::reverse(text.begin(), text.end());
  return text;
}

TEST(ZeichenEinfach, Ausschnitte) {
  using Ausschnitt = Text (*)(const Text&, std::int32_t, std::int32_t);
  // These wrappers ignore the third argument so that the one-count functions fit the signature of
  // the middle ones; without captures they convert to function pointers.
  const Ausschnitt links = [](const Text& t, std::int32_t a, std::int32_t) { return TextLinks(t, a); };
  const Ausschnitt rechts = [](const Text& t, std::int32_t a, std::int32_t) { return TextRechts(t, a); };
  struct Fall { const char* name; Ausschnitt f; Text text; std::int32_t a, b; std::u32string_view erwartet; };
  // From counts from 1, and smaller values act as 1. A negative count takes everything to the end,
  // 0 takes nothing, and too large a count is cut off. VonHinten counts from the last character
  // towards the start but keeps reading order: abcd with 3 and 10 begins at b and yields ab. With
  // 100 characters, From 91 is position 100 - 91 + 1 = 10, so count -1 gives the first ten.
  const Fall faelle[] = {
      {"Links", links, U"abc", 2, 0, U"ab"},
      {"Links alles", links, U"abc", 3, 0, U"abc"},
      {"Links zu viel", links, U"abc", kMax, 0, U"abc"},
      {"Links 0", links, U"abc", 0, 0, U""},
      {"Links negativ", links, U"abc", kMin, 0, U""},
      {"Links leer", links, U"", 2, 0, U""},
      {"Rechts", rechts, U"abc", 2, 0, U"bc"},
      {"Rechts zu viel", rechts, U"abc", 5, 0, U"abc"},
      {"Rechts maximal", rechts, U"abc", kMax, 0, U"abc"},
      {"Rechts 0", rechts, U"abc", 0, 0, U""},
      {"Rechts negativ", rechts, U"abc", -1, 0, U""},
      {"Rechts leer", rechts, U"", 3, 0, U""},
      {"Mitte", TextMitte, U"abcd", 2, 2, U"bc"},
      {"Mitte ab 0", TextMitte, U"abcd", 0, 2, U"ab"},
      {"Mitte ab Minimum", TextMitte, U"abcd", kMin, 2, U"ab"},
      {"Mitte bis Ende", TextMitte, U"abcd", 2, -1, U"bcd"},
      {"Mitte Anzahl Minimum", TextMitte, U"abcd", 2, kMin, U"bcd"},
      {"Mitte ueber das Ende", TextMitte, U"abcd", 3, kMax, U"cd"},
      {"Mitte letztes", TextMitte, U"abcd", 4, 10, U"d"},
      {"Mitte hinter dem Ende", TextMitte, U"abcd", 5, 1, U""},
      {"Mitte ab Maximum", TextMitte, U"abcd", kMax, -1, U""},
      {"Mitte Anzahl 0", TextMitte, U"abcd", 2, 0, U""},
      {"VonHinten letzte drei", TextMitteVonHinten, U"abcd", 1, 3, U"bcd"},
      {"VonHinten bis Anfang", TextMitteVonHinten, U"abcd", 2, -1, U"abc"},
      {"VonHinten alles", TextMitteVonHinten, U"abcd", 1, -1, U"abcd"},
      {"VonHinten ab 0", TextMitteVonHinten, U"abcd", 0, 2, U"cd"},
      {"VonHinten erstes", TextMitteVonHinten, U"abcd", 4, 1, U"a"},
      {"VonHinten ueber den Anfang", TextMitteVonHinten, U"abcd", 3, 10, U"ab"},
      {"VonHinten hinter dem Anfang", TextMitteVonHinten, U"abcd", 5, 1, U""},
      {"VonHinten Extremwerte", TextMitteVonHinten, U"abcd", kMin, kMax, U"abcd"},
      {"VonHinten ab Maximum", TextMitteVonHinten, U"abcd", kMax, kMin, U""},
      {"VonHinten Anzahl 0", TextMitteVonHinten, U"abcd", 1, 0, U""},
      {"VonHinten ohne die letzten 90", TextMitteVonHinten, Text(100, U'x').replace(0, 10, U"0123456789"),
       91, -1, U"0123456789"},
      {"VonHinten ohne die letzten 90 von 90", TextMitteVonHinten, Text(90, U'x'), 91, -1, U""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.f(f.text, f.a, f.b), f.erwartet);
  }
}

// TextMitteVonHinten is TextMitte of the reversed text, reversed back, for every From and Count.
TEST(ZeichenEinfach, MitteVonHintenIstUmgedrehteMitte) {
  for (const Text text : {U""s, U"a"s, U"abcdefg"s}) {
    const std::int32_t n = static_cast<std::int32_t>(text.size());
    for (std::int32_t von = -2; von <= n + 2; ++von) {
      for (std::int32_t anzahl = -2; anzahl <= n + 2; ++anzahl) {
        SCOPED_TRACE(Zeigen(text) + " " + std::to_string(von) + " " + std::to_string(anzahl));
        // Example with abcdefg, 2 and 3: the reversed text gfedcba gives fed, reversed back def,
        // which is also the three characters ending at the second from the end.
        EXPECT_EQ(TextMitteVonHinten(text, von, anzahl), Umgedreht(TextMitte(Umgedreht(text), von, anzahl)));
      }
    }
  }
}

TEST(ZeichenEinfach, ZahlAlsText) {
  struct Fall { std::int64_t wert; std::u32string_view erwartet; };
  // The smallest 64-bit value has no positive counterpart in the type, so a conversion that
  // negates first would overflow on the last row.
  for (const Fall& f : {Fall{0, U"0"}, Fall{-42, U"-42"}, Fall{1000000, U"1000000"},
                        Fall{std::numeric_limits<std::int64_t>::max(), U"9223372036854775807"},
                        Fall{std::numeric_limits<std::int64_t>::min(), U"-9223372036854775808"}}) {
    SCOPED_TRACE(f.wert);
    EXPECT_EQ(ZahlAlsText(f.wert), f.erwartet);
  }
}

TEST(ZeichenEinfach, ZiffernAlsZahl) {
  struct Fall { Text text; std::int64_t erwartet; };
  // ASCII digits anywhere in the text are joined, so a1-2 b3 gives 123, and a minus sign has no
  // effect. Leading zeros must not count towards the size limit: thirty zeros and a 1 are still 1.
  const Fall faelle[] = {
      {U"", 0},
      {U"abc", 0},
      {U"Version 9", 9},
      {U"a1-2 b3", 123},
      {U"-5", 5},
      {Text(30, U'0') + U"1", 1},
      {U"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {U"00 9.223.372.036.854.775.807", std::numeric_limits<std::int64_t>::max()},
      {U"\u0663\uFF14", 0},  // other decimal digits do not count
      {U"x\U0001F600" U"7\xDC80", 7},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeigen(f.text));
    EXPECT_EQ(ZiffernAlsZahl(f.text), f.erwartet);
  }
  // The first text is one above the largest value. The last is that largest value with a 0
  // appended, so there the multiplication by ten already overflows and a check after it would come
  // too late.
  for (const Text& zuGross : {U"9223372036854775808"s, Text(20, U'9'), U"1" + Text(19, U'0'),
                              U"92233720368547758070"s}) {
    SCOPED_TRACE(Zeigen(zuGross));
    EXPECT_THROW(ZiffernAlsZahl(zuGross), UmwandlungsFehler);
  }
  std::mt19937_64 zufall(7);
  for (int i = 0; i < 1000; ++i) {
    // Shifting by 1 to 63 bits keeps the value non-negative, so negating it cannot overflow, and
    // mixes short and long numbers. The fixed seed repeats the same values on each run.
    const auto wert = static_cast<std::int64_t>(zufall() >> (1 + zufall() % 63));
    ASSERT_EQ(ZiffernAlsZahl(ZahlAlsText(wert)), wert);
    ASSERT_EQ(ZiffernAlsZahl(ZahlAlsText(-wert)), wert);  // the sign is dropped
  }
}

TEST(ZeichenEinfach, GrossKlein) {
  struct Fall { std::u32string_view text, gross, klein; };
  // One character maps to one character regardless of its neighbours: ß stays in upper case, and a
  // final Σ becomes σ, not ς. The mappings are not inverses of each other: ς goes up to Σ and back
  // down to σ.
  for (const Fall& f : {Fall{U"", U"", U""},
                        Fall{U"Straße 12", U"STRAßE 12", U"straße 12"},
                        Fall{U"ÄÖÜäöüẞ", U"ÄÖÜÄÖÜẞ", U"äöüäöüß"},
                        Fall{U"ΣΑΣ σας", U"ΣΑΣ ΣΑΣ", U"σασ σας"},
                        Fall{U"Жук İ\u212A", U"ЖУК İ\u212A", U"жук ik"},
                        Fall{U"中\r\n\t\xDC80\xDCFF", U"中\r\n\t\xDC80\xDCFF", U"中\r\n\t\xDC80\xDCFF"}}) {
    SCOPED_TRACE(Zeigen(f.text));
    EXPECT_EQ(TextGross(Text(f.text)), f.gross);
    EXPECT_EQ(TextKlein(Text(f.text)), f.klein);
  }
}

TEST(ZeichenEinfach, LetztePosition) {
  struct Fall { std::u32string_view text, muster; bool grossKlein; std::int32_t erwartet; };
  // Overlapping matches count, so aa in aaa is last found at 2. Pattern code 2 stands for a whole
  // run of digits and reports its start, so a1b22 gives 4. An empty pattern gives 0.
  for (const Fall& f : {Fall{U"a.b.c", U".", false, 4}, Fall{U"/a/b\\c", U"\\", false, 5},
                        Fall{U"/a/b", U"\\", false, 0}, Fall{U"aaa", U"aa", false, 2},
                        Fall{U"", U".", false, 0}, Fall{U"abc", U"", false, 0},
                        Fall{U"xAbab", U"AB", false, 4}, Fall{U"xAbab", U"Ab", true, 2},
                        Fall{U"a1b22", U"\x02", false, 4}, Fall{U"abc", U"abcd", false, 0}}) {
    SCOPED_TRACE(Zeigen(f.text) + " / " + Zeigen(f.muster));
    EXPECT_EQ(LetztePosition(Text(f.text), Text(f.muster), f.grossKlein), f.erwartet);
  }
}

TEST(ZeichenEinfach, MusterPosition) {
  struct Fall {
    const char* name;
    std::u32string_view text;
    // Refers to an array of texts without owning it. Brace initialisation of the local table keeps
    // those arrays alive as long as the table; a copied row must not outlive it.
    std::initializer_list<Text> muster;
    bool vorwaerts;
    std::int32_t start, vorkommen;
    bool grossKlein;
    std::int32_t erwartet;
  };
  // Going backwards, start counts from the end but the result is still a position from the front:
  // in abcabc, start 4 is position 3 and finds the a at 1. Vorkommen counts matching positions, so
  // two patterns fitting one place count once, while overlapping matches count separately. A digit
  // run counts once under code 2, digit by digit under code 1. Adding 20 inverts a class code.
  // With grossKlein false, codes 4 and 6 accept both cases, so \x18 skips a and B in aB1.
  const Fall faelle[] = {
      {"Zahl nur am Anfang", U"ab12", {U"", U"\x02"}, true, 1, 1, true, 3},
      {"Zahl kein zweites Mal", U"ab12", {U"\x02"}, true, 1, 2, true, 0},
      {"Ziffer zweites Mal", U"ab12", {U"\x01"}, true, 1, 2, true, 4},
      {"Zahl rueckwaerts", U"1a23", {U"\x02"}, false, 1, 1, true, 3},
      {"Zahl zweimal im Muster", U"x12", {U"\x02\x02"}, true, 1, 1, true, 0},
      {"ueberlappend 1", U"aaa", {U"aa"}, true, 1, 1, true, 1},
      {"ueberlappend 2", U"aaa", {U"aa"}, true, 1, 2, true, 2},
      {"ueberlappend 3", U"aaa", {U"aa"}, true, 1, 3, true, 0},
      {"rueckwaerts passt nicht ans Ende", U"aaa", {U"aa"}, false, 1, 1, true, 2},
      {"rueckwaerts zweites", U"aaa", {U"aa"}, false, 1, 2, true, 1},
      {"Start hinter dem Ende", U"abc", {U"\x08", U""}, true, 4, 1, true, 0},
      {"Start weit hinter dem Ende", U"abc", {U"a"}, true, kMax, 1, true, 0},
      {"Start hinter dem Ende rueckwaerts", U"abc", {U"a"}, false, 4, 1, true, 0},
      {"leeres Muster", U"abc", {U""}, true, 1, 1, true, 0},
      {"leere Liste", U"abc", {}, true, 1, 1, true, 0},
      {"zu langes Muster uebersprungen", U"xab", {U"abc", U"ab"}, true, 1, 1, true, 2},
      {"Vorkommen 0", U"aaa", {U"a"}, true, 1, 0, true, 0},
      {"Vorkommen negativ", U"aaa", {U"a"}, true, 1, kMin, true, 0},
      {"Start 3", U"abcabc", {U"a"}, true, 3, 1, true, 4},
      {"Start 0", U"abc", {U"a"}, true, 0, 1, true, 1},
      {"Start Minimum", U"abc", {U"a"}, true, kMin, 1, true, 1},
      {"rueckwaerts Start 1", U"abcabc", {U"a"}, false, 1, 1, true, 4},
      {"rueckwaerts Start 3", U"abcabc", {U"a"}, false, 3, 1, true, 4},
      {"rueckwaerts Start 4", U"abcabc", {U"a"}, false, 4, 1, true, 1},
      {"rueckwaerts Start Minimum", U"abc", {U"c"}, false, kMin, 1, true, 3},
      {"eine Zaehlung je Stelle", U"ab", {U"a", U"\x08"}, true, 1, 2, true, 2},
      {"Gross ohne Gross/Klein", U"abc", {U"\x06"}, true, 1, 1, false, 1},
      {"Gross mit Gross/Klein", U"abcD", {U"\x06"}, true, 1, 1, true, 4},
      {"Klein mit Gross/Klein", U"ABCd", {U"\x04"}, true, 1, 1, true, 4},
      {"nicht Klein ohne Gross/Klein", U"aB1", {U"\x18"}, true, 1, 1, false, 3},
      {"AB findet ab", U"xab", {U"AB"}, true, 1, 1, false, 2},
      {"AB findet ab nicht", U"xab", {U"AB"}, true, 1, 1, true, 0},
      {"Umlaute", U"Der ÄRGER", {U"ärger"}, true, 1, 1, false, 5},
      {"Umlaute mit Gross/Klein", U"Der ÄRGER", {U"ärger"}, true, 1, 1, true, 0},
      {"ß ist klein", U"Aß", {U"\x04"}, true, 1, 1, true, 2},
      {"ß ist nicht gross", U"ß", {U"\x06"}, true, 1, 1, true, 0},
      {"ß ist ein Buchstabe", U".ß", {U"\x08"}, true, 1, 1, true, 2},
      {"ß ist kein Sonderzeichen", U"ß.", {U"\x05"}, true, 1, 1, true, 2},
      {"ẞ ist gross", U"ßẞ", {U"\x06"}, true, 1, 1, true, 2},
      {"Griechisch gross", U"αΒ", {U"\x06"}, true, 1, 1, true, 2},
      {"Kyrillisch klein rueckwaerts", U"жЖ", {U"\x04"}, false, 1, 1, true, 1},
      {"Chinesisch ist kein Buchstabe", U"中a", {U"\x08"}, true, 1, 1, true, 2},
      {"Chinesisch ist Sonderzeichen", U"a中", {U"\x05"}, true, 1, 1, true, 2},
      {"Leer nur 32", U"a\u00A0\t b", {U"\x07"}, true, 1, 1, true, 4},
      {"NBSP ist Sonderzeichen", U"a\u00A0 b", {U"\x05"}, true, 1, 1, true, 2},
      {"Tab ist Sonderzeichen", U"a\tb", {U"\x05"}, true, 1, 1, true, 2},
      {"nicht Leer", U"  x", {U"\x1B"}, true, 1, 1, true, 3},
      {"23 nicht das Zeichen 23", U"\x17" U"a", {U"\x17"}, true, 1, 1, true, 2},
      {"3 ist das Zeichen 3", U"a\x03", {U"\x03"}, true, 1, 1, true, 2},
      {"0 ist das Zeichen 0", U"a\0b"sv, {Text(1, U'\0')}, true, 1, 1, true, 2},
      {"Tab als Muster", U"a\tb", {U"\t"}, true, 1, 1, false, 2},
      {"Klassen im langen Muster", U"ab12c", {U"\x08\x01"}, true, 1, 1, true, 2},
      {"Klasse und Text gemischt", U"a-1 b-22", {U"-\x02\x07"}, true, 1, 1, true, 2},
      {"Kelvin ohne Gross/Klein", U"x\u212A", {U"k"}, true, 1, 1, false, 2},
      {"Maskierte Bytes", U"a\xDC80", {U"\x05"}, true, 1, 1, true, 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TextListe muster{Text()};
    muster.insert(muster.end(), f.muster.begin(), f.muster.end());
    EXPECT_EQ(MusterPosition(Text(f.text), muster, f.vorwaerts, f.start, f.vorkommen, f.grossKlein),
              f.erwartet);
  }
}

// The classes of the position search for one character, known by hand for Latin-1.
struct Erwartung { bool buchstabe, gross, klein; };
Erwartung Latin1(Zeichen c) {
  // 0xD7 and 0xF7 are the multiplication and division signs, the only characters from 0xC0 to 0xFF
  // that are not letters. ª, µ and º lie below that range and count as lower case.
  const bool gross = (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
  const bool klein = (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) || c == U'ª' ||
                     c == U'µ' || c == U'º';
  return {gross || klein, gross, klein};
}

// The text is just c and the pattern just code, so a match can only be at 1 and a miss gives 0.
// Codes that name no class, such as 3, would be compared as literal characters.
bool PasstAllein(Zeichen c, Zeichen code, bool grossKlein = true) {
  return MusterPosition(Text(1, c), TextListe{Text(), Text(1, code)}, true, 1, 1, grossKlein) == 1;
}

TEST(ZeichenEinfach, KlassenFuerLatin1) {
  for (Zeichen c = 0; c <= 0xFF; ++c) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const Erwartung e = Latin1(c);
    const bool ziffer = c >= U'0' && c <= U'9';
    EXPECT_EQ(PasstAllein(c, zkZiffer), ziffer);
    EXPECT_EQ(PasstAllein(c, zkZahl), ziffer);
    EXPECT_EQ(PasstAllein(c, zkBuchstabe), e.buchstabe);
    EXPECT_EQ(PasstAllein(c, zkGross), e.gross);
    EXPECT_EQ(PasstAllein(c, zkKlein), e.klein);
    EXPECT_EQ(PasstAllein(c, zkLeer), c == U' ');
    EXPECT_EQ(PasstAllein(c, zkSonder), !e.buchstabe && !ziffer && c != U' ');
  }
}

// For many characters: every code and its inverse disagree, a letter is upper or lower case at
// most once, and without letter case the codes 4 and 6 find every letter.
TEST(ZeichenEinfach, KlassenSindFolgerichtig) {
  std::vector<Zeichen> zeichen;
  for (Zeichen c = 0; c <= 0x2FF; ++c) zeichen.push_back(c);
  // Adds characters beyond the first Latin blocks, among them symbols with case mappings such as
  // U+2160 and U+24B6, and the pair U+10400 and U+10428, which does not fit 16 bits.
  for (Zeichen c : U"ΑαΣσςΩωАаЖжЯя中文\u00A0\u2028\u212A\u2160\u24B6\u1E9E\u0149\uFF21\uFF41\U00010400\U00010428\xDC80\xDCFF"sv) {
    zeichen.push_back(c);
  }
  for (const Zeichen c : zeichen) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    for (const Zeichen code : {zkZiffer, zkZahl, zkKlein, zkSonder, zkGross, zkLeer, zkBuchstabe}) {
      for (const bool grossKlein : {true, false}) {
        EXPECT_NE(PasstAllein(c, code, grossKlein), PasstAllein(c, code + zkNicht, grossKlein)) << static_cast<unsigned>(code);
      }
    }
    EXPECT_FALSE(PasstAllein(c, zkKlein) && PasstAllein(c, zkGross));
    // A title-case letter such as U+01C5 is neither upper nor lower case but changes under both
    // mappings, which is how it is recognised as a letter here. 中 changes under neither and is no
    // letter.
    EXPECT_EQ(PasstAllein(c, zkBuchstabe), PasstAllein(c, zkKlein) || PasstAllein(c, zkGross) ||
                                               (TextKlein(Text(1, c)) != Text(1, c) &&
                                                TextGross(Text(1, c)) != Text(1, c)));  // title case
    // The bools add up as 0 or 1: a sum of 1 means the four classes neither overlap nor leave a
    // gap.
    EXPECT_EQ(PasstAllein(c, zkBuchstabe) + PasstAllein(c, zkSonder) + PasstAllein(c, zkZiffer) +
                  PasstAllein(c, zkLeer),
              1);
    EXPECT_EQ(PasstAllein(c, zkBuchstabe, false), PasstAllein(c, zkBuchstabe, true));
    EXPECT_EQ(PasstAllein(c, zkGross, false), PasstAllein(c, zkBuchstabe, true));
    EXPECT_EQ(PasstAllein(c, zkKlein, false), PasstAllein(c, zkBuchstabe, true));
  }
  // The relations above compare results only with one another, so a few known letters and, below,
  // known non-letters tie them to fixed answers.
  for (const Zeichen c : U"ÄäÖöÜüßẞΣσςЖж\u212A"sv) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_TRUE(PasstAllein(c, zkBuchstabe));
  }
  for (const Zeichen c : U"中\u00A0\t\r\n\xDC80"sv) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_TRUE(PasstAllein(c, zkSonder));
  }
}

}  // namespace
}  // namespace ordalis
