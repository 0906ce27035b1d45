/*
 * Checks the character functions of platform/Unicode.h in two ways. Small tables give a code point
 * and the answers expected for it, and loops over whole ranges compare the functions' own
 * shortcuts with ICU, or with the rule that a value passes unchanged. A loop names the character
 * at fault by a trace or a message built with Hex, and the two largest loops stop early once many
 * characters have failed. The later tests work on whole texts: normalization, replacement by ASCII
 * and the folding that decides whether two names count as one.
 */
#include "platform/Unicode.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ordalis::plattform {
namespace {

// The longest result is "U+FFFFFFFF", 10 characters and the final zero, so 16 bytes hold every
// 32-bit value. Shorter values are padded to four digits: U'a' gives "U+0061".
std::string Hex(char32_t c) {
  char puffer[16];
  std::snprintf(puffer, sizeof puffer, "U+%04X", static_cast<unsigned>(c));
  return puffer;
}

// One character in gives exactly one out, so ß stays ß in upper case where full Unicode mapping
// would give SS. The mappings do not undo each other: ς goes up to Σ, but Σ comes down as σ, and ẞ
// goes down to ß, which does not go up again.
TEST(Unicode, CaseMappingIsOneToOne) {
  struct Fall { char32_t c, gross, klein; };
  for (const Fall& f : {Fall{U'a', U'A', U'a'}, Fall{U'Z', U'Z', U'z'}, Fall{U'1', U'1', U'1'},
                        Fall{U'ä', U'Ä', U'ä'}, Fall{U'Ä', U'Ä', U'ä'}, Fall{U'ß', U'ß', U'ß'},
                        Fall{U'ẞ', U'ẞ', U'ß'}, Fall{U'ÿ', U'Ÿ', U'ÿ'}, Fall{U'Σ', U'Σ', U'σ'},
                        Fall{U'σ', U'Σ', U'σ'}, Fall{U'ς', U'Σ', U'ς'},
                        Fall{U'\u212A', U'\u212A', U'k'},  // Kelvin sign
                        Fall{U'İ', U'İ', U'i'}, Fall{U'ǅ', U'Ǆ', U'ǆ'}, Fall{U'Ж', U'Ж', U'ж'},
                        Fall{U'中', U'中', U'中'}, Fall{U'\U0001F600', U'\U0001F600', U'\U0001F600'},
                        Fall{U'\U00010400', U'\U00010400', U'\U00010428'}}) {  // Deseret
    // Adds the row's character to each failure inside the loop body; the expectations alone would
    // only name f.c.
    SCOPED_TRACE(Hex(f.c));
    EXPECT_EQ(Gross(f.c), f.gross);
    EXPECT_EQ(Klein(f.c), f.klein);
  }
}

// ª counts as lower case although its general category is not lower-case letter, so the binary
// property decides, not the category. Digits of other scripts count (U+0660, U+FF11), but ² does
// not: it has a numeric value without being a decimal digit.
TEST(Unicode, Properties) {
  struct Fall { char32_t c; bool gross, klein, ziffer; };
  for (const Fall& f : {Fall{U'A', true, false, false}, Fall{U'a', false, true, false},
                        Fall{U'7', false, false, true}, Fall{U' ', false, false, false},
                        Fall{U'ß', false, true, false}, Fall{U'Ä', true, false, false},
                        Fall{U'ª', false, true, false}, Fall{U'\u212A', true, false, false},
                        Fall{U'ǅ', false, false, false},  // title case is neither
                        Fall{U'中', false, false, false}, Fall{U'\u0660', false, false, true},
                        Fall{U'²', false, false, false}, Fall{U'\u00A0', false, false, false},
                        Fall{U'\t', false, false, false}, Fall{U'\uFF11', false, false, true}}) {
    SCOPED_TRACE(Hex(f.c));
    EXPECT_EQ(IstGross(f.c), f.gross);
    EXPECT_EQ(IstKlein(f.c), f.klein);
    EXPECT_EQ(IstDezimalziffer(f.c), f.ziffer);
  }
}

TEST(Unicode, EscapedBytesAndValuesBeyondUnicodePassUnchanged) {
  // These 128 low surrogates stand for single bytes that are not valid UTF-8. If a mapping changed
  // one, the byte could not be restored from the text.
  for (char32_t c = 0xDC80; c <= 0xDCFF; ++c) {
    SCOPED_TRACE(Hex(c));
    EXPECT_EQ(Gross(c), c);
    EXPECT_EQ(Klein(c), c);
    EXPECT_FALSE(IstGross(c) || IstKlein(c) || IstDezimalziffer(c));
  }
  // UChar32 is signed, so 0xFFFFFFFF would reach ICU as -1. The three values are the first one
  // past Unicode, the largest positive 32-bit integer and the largest char32_t.
  for (char32_t c : {char32_t{0x110000}, char32_t{0x7FFFFFFF}, char32_t{0xFFFFFFFF}}) {
    SCOPED_TRACE(Hex(c));
    EXPECT_EQ(Gross(c), c);
    EXPECT_EQ(Klein(c), c);
    EXPECT_FALSE(IstGross(c) || IstKlein(c) || IstDezimalziffer(c));
  }
}

// The ASCII shortcut must agree with ICU itself.
TEST(Unicode, AsciiAgreesWithIcu) {
  for (char32_t c = 0; c < 0x80; ++c) {
    SCOPED_TRACE(Hex(c));
    const auto u = static_cast<UChar32>(c);
    EXPECT_EQ(Gross(c), static_cast<char32_t>(u_toupper(u)));
    EXPECT_EQ(Klein(c), static_cast<char32_t>(u_tolower(u)));
    // ICU's UBool can be a plain integer type, so the casts make both sides bool before they are
    // compared.
    EXPECT_EQ(IstGross(c), static_cast<bool>(u_isUUppercase(u)));
    EXPECT_EQ(IstKlein(c), static_cast<bool>(u_isULowercase(u)));
    EXPECT_EQ(IstDezimalziffer(c), u_charType(u) == U_DECIMAL_DIGIT_NUMBER);
  }
}

// A letter need not be Latin: µ and Ж are letters only, while the click letter ǀ is both. The
// three marks cover the three categories of marks: nonspacing (U+0308), enclosing (U+20DD) and
// spacing (U+0903).
TEST(Unicode, LettersScriptsAndMarks) {
  struct Fall { char32_t c; bool buchstabe, lateinisch, kombinierend; };
  for (const Fall& f : {Fall{U'a', true, true, false}, Fall{U'é', true, true, false}, Fall{U'ǀ', true, true, false},
                        Fall{U'µ', true, false, false}, Fall{U'Ж', true, false, false}, Fall{U'中', true, false, false},
                        Fall{U'1', false, false, false}, Fall{U'-', false, false, false},
                        Fall{U'\u0308', false, false, true}, Fall{U'\u20DD', false, false, true},
                        Fall{U'\u0903', false, false, true}, Fall{0x110000, false, false, false}}) {
    SCOPED_TRACE(Hex(f.c));
    EXPECT_EQ(IstBuchstabe(f.c), f.buchstabe);
    EXPECT_EQ(IstLateinisch(f.c), f.lateinisch);
    EXPECT_EQ(IstKombinierend(f.c), f.kombinierend);
  }
}

// The shortcuts below U+0080 and U+0300 agree with ICU for every character.
TEST(Unicode, BlanksAndIgnorablesAsIcuSaysForEveryCodePoint) {
  int falsch = 0;
  // Runs through all 1,114,112 code points, surrogates included, so the comparison has no gaps.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const auto u = static_cast<UChar32>(c);
    if (IstLeerraum(c) != static_cast<bool>(u_hasBinaryProperty(u, UCHAR_WHITE_SPACE)) ||
        IstIgnorierbar(c) != static_cast<bool>(u_hasBinaryProperty(u, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))) {
      ADD_FAILURE() << Hex(c);
      // ADD_FAILURE lets the test go on, so a broken shortcut could print a line for a million
      // characters. The 21st failure ends the test.
      if (++falsch > 20) return;
    }
  }
  EXPECT_FALSE(IstLeerraum(0x110000) || IstIgnorierbar(0x110000));
}

// A text with nothing from U+0300 on is in NFC as it is: every such character alone and every
// pair of them, as ICU normalizes them.
TEST(Unicode, NfcShortcutBelowCombiningMarks) {
  // ICU functions do nothing when the code passed in already holds an error, so it must start as
  // U_ZERO_ERROR.
  UErrorCode fehler = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(fehler);
  // Ends the test here on an error, before nfc is used. The instance belongs to ICU and must not
  // be deleted.
  ASSERT_TRUE(U_SUCCESS(fehler));
  int falsch = 0;
  for (UChar32 a = 0; a < 0x300; ++a) {
    // The value -1 means that a stands alone. With it each a gives 769 texts, 768 * 769 = 590,592
    // in all. A failure for a single character shows U+FFFFFFFF as its second part.
    for (UChar32 b = -1; b < 0x300; ++b) {
      icu::UnicodeString text(a);
      if (b >= 0) text.append(b);
      if (!nfc->isNormalized(text, fehler)) {
        ADD_FAILURE() << Hex(static_cast<char32_t>(a)) << " " << Hex(static_cast<char32_t>(b));
        if (++falsch > 20) return;
      }
    }
  }
}

TEST(Unicode, NfcAndLatinToAscii) {
  EXPECT_EQ(Nfc(U"A\u0308rger e\u0301"), U"Ärger é");
  // There is no composed q with acute, so the two characters stay two.
  EXPECT_EQ(Nfc(U"q\u0301"), U"q\u0301");
  EXPECT_EQ(Nfc(U""), U"");
  EXPECT_EQ(Nfc(U"\u212B \u2126"), U"\u00C5 \u03A9");      // singletons, from U+0300 on
  EXPECT_EQ(Nfc(U"a\u0308\xDCE4o\u0308"), U"ä\xDCE4ö");  // a stand-in for a byte stays
  EXPECT_EQ(Nfc(U"\xDC80\u0308"), U"\xDC80\u0308");
  struct Fall { char32_t c; std::u32string_view ascii; };
  // The result can be longer than the one character given (Æ, ß). ä becomes plain a, not ae, and a
  // character with no ASCII counterpart in the function, Latin or not, comes back as it is.
  for (const Fall& f : {Fall{U'é', U"e"}, Fall{U'Æ', U"AE"}, Fall{U'ä', U"a"}, Fall{U'ø', U"o"}, Fall{U'ß', U"ss"},
                        Fall{U'Ə', U"Ə"}, Fall{U'Ж', U"Ж"}, Fall{U'x', U"x"}}) {
    SCOPED_TRACE(Hex(f.c));
    EXPECT_EQ(LateinischNachAscii(f.c), f.ascii);
  }
}

// Names that a file system without case, or one that ignores the Unicode form, takes for one fold
// to one text; names that differ in more stay apart.
TEST(Unicode, FaltungJoinsWhatDiffersOnlyInCaseOrForm) {
  // Each row needs something different from Faltung: ß must become ss, the final ς must meet σ,
  // and full-width letters need compatibility mapping, since canonical normalization keeps them.
  // Default Unicode case folding leaves ı apart from i, so that row asks for more than it.
  const std::vector<std::vector<std::u32string_view>> gleich = {
      {U"Briefe", U"BRIEFE", U"briefe"},
      {U"Ärger", U"A\u0308rger", U"ÄRGER", U"a\u0308rger"},
      {U"Straße", U"STRASSE", U"Straẞe", U"strasse"},
      {U"ı", U"I", U"i"},
      {U"\u03A3\u039F\u03A6\u039F\u03A3", U"\u03C3\u03BF\u03C6\u03BF\u03C2", U"\u03C3\u03BF\u03C6\u03BF\u03C3"},
      {U"Ｒｅｃｈｎｕｎｇ", U"Rechnung"},
      {U"K", U"\u212A"},  // Kelvin sign
  };
  // Comparing each name with the first of its group is enough, as equality carries over to the
  // other pairs. The message uses front(), so a group must not contain an empty name; the empty
  // text is checked separately below.
  for (const auto& gruppe : gleich)
    for (std::u32string_view name : gruppe) EXPECT_EQ(Faltung(name), Faltung(gruppe.front())) << Hex(name.front());
  EXPECT_NE(Faltung(U"Briefe"), Faltung(U"Brief"));
  // Faltung keeps diacritics, unlike LateinischNachAscii, which turns ä into a.
  EXPECT_NE(Faltung(U"Ärger"), Faltung(U"Arger"));
  EXPECT_EQ(Faltung(U""), U"");
}

}  // namespace
}  // namespace ordalis::plattform
