// The bytes of a list as text with lines: each encoding with and without its byte order mark, the
// NUL bytes of UTF-16, the line ends of every system, forced encodings; and the code page shared
// with the settings file.
#include "lib/Listentext.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lib/_lx_IniControls_2.h"

namespace ordalis {
namespace {

using namespace std::literals;

// UTF-16 bytes of a text, low byte first (LE) or high byte first (BE).
std::string Utf16(std::u16string_view text, bool le) {
  std::string bytes;
  // The loop runs over UTF-16 code units, not characters, so U+1F600 arrives as D83D DE00 and
  // yields 3D D8 00 DE in LE.
  for (char16_t e : text) {
    const char lo = static_cast<char>(e & 0xFF), hi = static_cast<char>(e >> 8);
    // The braces build a string of exactly two chars, which keeps a zero byte: u"a" gives 61 00 in
    // LE and 00 61 in BE.
    bytes += le ? std::string{lo, hi} : std::string{hi, lo};
  }
  return bytes;
}
std::string Le(std::u16string_view text) { return Utf16(text, true); }
std::string Be(std::u16string_view text) { return Utf16(text, false); }

// A plain literal will do because neither mark holds a NUL; literals with a NUL byte need the s
// suffix, or the string would end at that byte.
const std::string kBomLe = "\xFF\xFE";
const std::string kBomBe = "\xFE\xFF";

struct Fall {
  const char* name;
  std::string bytes;
  Kodierungswahl wahl;
  std::string text;  // UTF-8, LF line ends
  Kodierung kodierung;
  // Expected true where Erkennen settles on Windows-1252 or finds UTF-16 without a mark. It is
  // false for UTF-8, after a byte order mark and for a forced encoding, even a forced UTF-16 whose
  // byte order comes from the NUL pattern.
  bool geraten;
};

const Kodierungswahl E = Kodierungswahl::Erkennen;

// Literals are split after a hex escape where the next letter is itself a hex digit, as in
// "Br\xC3\xBC" "cke": an escape takes all hex digits that follow, and \xBCc would no longer fit a
// char.
std::vector<Fall> Faelle() {
  // Mixed inputs pin down the choice between UTF-8 and Windows-1252. Three valid sequences beside
  // one stray E9 stay UTF-8 and the stray byte is kept, while one sequence beside a stray E9 and
  // EF is read as Windows-1252, so C3 A4 turns into two characters. Detecting UTF-16 without a
  // mark takes more than NUL bytes: "a\0b\0c\0" has no line end and stays UTF-8. After a mark an
  // odd last byte becomes U+FFFD, except an LF in LE, which counts as a line end.
  return {
      // UTF-8
      {"leer", "", E, "", Kodierung::Utf8, false},
      {"ASCII", "Rechnung\nBriefe\n", E, "Rechnung\nBriefe\n", Kodierung::Utf8, false},
      {"UTF-8 mit Umlauten bleibt UTF-8", "Br\xC3\xBC" "cke\r\nGr\xC3\xB6\xC3\x9F" "e\r\n", E,
       "Br\xC3\xBC" "cke\nGr\xC3\xB6\xC3\x9F" "e\n", Kodierung::Utf8, false},
      {"UTF-8 mit Bytes wie Windows-1252 (Ã¤)", "\xC3\xA4\n", E, "\xC3\xA4\n", Kodierung::Utf8, false},
      {"UTF-8 mit BOM", "\xEF\xBB\xBF" "a\r\nb", E, "a\nb", Kodierung::Utf8, false},
      {"UTF-8-BOM allein", "\xEF\xBB\xBF", E, "", Kodierung::Utf8, false},
      {"nur das erste BOM fällt weg", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", E, "\xEF\xBB\xBF" "a", Kodierung::Utf8, false},
      {"UTF-8 mit einem fremden Byte bleibt UTF-8", "Gr\xC3\xB6\xC3\x9F" "e\ncaf\xE9\n\xC3\xA4rger\n", E,
       "Gr\xC3\xB6\xC3\x9F" "e\ncaf\xE9\n\xC3\xA4rger\n", Kodierung::Utf8, false},
      {"NUL in UTF-8 ohne Muster", "a\0b\nc\n"s, E, "a\0b\nc\n"s, Kodierung::Utf8, false},
      {"mit NUL getrennte Namen sind kein UTF-16", "ab\0cd\0"s, E, "ab\0cd\0"s, Kodierung::Utf8, false},
      {"einzelne Buchstaben mit NUL: ohne Zeilenende kein UTF-16", "a\0b\0c\0"s, E, "a\0b\0c\0"s, Kodierung::Utf8,
       false},
      // Windows-1252
      {"Windows-1252", "Br\xFC" "cke\r\nStra\xDF" "e\r\nGr\xF6\xDF" "e\r\n", E,
       "Br\xC3\xBC" "cke\nStra\xC3\x9F" "e\nGr\xC3\xB6\xC3\x9F" "e\n", Kodierung::Windows1252, true},
      {"Windows-1252 mit Euro und den fünf freien Bytes", "\x80 \x81\x8D\x8F\x90\x9D \x84\x93\x9F", E,
       "\xE2\x82\xAC \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D \xE2\x80\x9E\xE2\x80\x9C\xC5\xB8",
       Kodierung::Windows1252, true},
      {"Windows-1252 mit einer UTF-8-Folge", "\xC3\xA4 caf\xE9 na\xEFve", E,
       "\xC3\x83\xC2\xA4 caf\xC3\xA9 na\xC3\xAFve", Kodierung::Windows1252, true},
      {"Windows-1252 mit 0xFF 0xFE mitten drin", "caf\xE9\n\xFF\xFE/x\n", E,
       "caf\xC3\xA9\n\xC3\xBF\xC3\xBE/x\n", Kodierung::Windows1252, true},
      // UTF-16 with a byte order mark
      {"UTF-16 LE mit BOM", kBomLe + Le(u"Br\u00FCcke\r\n\u65E5\u672C\r\n\u8BD5\u8FC7\r\n"), E,
       "Br\xC3\xBC" "cke\n\xE6\x97\xA5\xE6\x9C\xAC\n\xE8\xAF\x95\xE8\xBF\x87\n", Kodierung::Utf16LE, false},
      {"UTF-16 BE mit BOM", kBomBe + Be(u"Br\u00FCcke\r\n\u65E5\u672C\n"), E,
       "Br\xC3\xBC" "cke\n\xE6\x97\xA5\xE6\x9C\xAC\n", Kodierung::Utf16BE, false},
      {"UTF-16 LE, nur Chinesisch, ohne Zeilenende", kBomLe + Le(u"\u8BD5\u8FC7"), E, "\xE8\xAF\x95\xE8\xBF\x87",
       Kodierung::Utf16LE, false},
      {"UTF-16 LE mit Emoji (Surrogatpaar)", kBomLe + Le(u"a\U0001F600\n"), E, "a\xF0\x9F\x98\x80\n",
       Kodierung::Utf16LE, false},
      {"UTF-16 BOM allein", kBomLe, E, "", Kodierung::Utf16LE, false},
      {"UTF-16 LE, einzelnes Surrogat", kBomLe + Le(u"a") + "\x00\xD8"s + Le(u"b"), E, "a\xEF\xBF\xBD" "b",
       Kodierung::Utf16LE, false},
      {"UTF-16 LE, ungerade Bytezahl", kBomLe + Le(u"ab\r\nc") + "d", E, "ab\nc\xEF\xBF\xBD",
       Kodierung::Utf16LE, false},
      {"UTF-16 LE, ein LF als letztes Byte", kBomLe + Le(u"ab\r\nc") + "\n", E, "ab\nc\n", Kodierung::Utf16LE, false},
      {"UTF-16 BE, ungerade Bytezahl", kBomBe + Be(u"ab\n") + "\0"s, E, "ab\n\xEF\xBF\xBD", Kodierung::Utf16BE,
       false},
      // UTF-16 by its NUL bytes
      {"UTF-16 LE ohne BOM", Le(u"Rechnung\r\nGr\u00F6\u00DFe\r\n"), E, "Rechnung\nGr\xC3\xB6\xC3\x9F" "e\n",
       Kodierung::Utf16LE, true},
      {"UTF-16 BE ohne BOM", Be(u"Rechnung\nBriefe\n"), E, "Rechnung\nBriefe\n", Kodierung::Utf16BE, true},
      {"UTF-16 LE ohne BOM mit etwas Chinesisch", Le(u"Akte \u4E00\u65E5\u672C\n2024\n"), E,
       "Akte \xE4\xB8\x80\xE6\x97\xA5\xE6\x9C\xAC\n2024\n", Kodierung::Utf16LE, true},
      {"UTF-16 ohne BOM, ungerade Bytezahl: kein UTF-16", Le(u"ab\n") + "c", E, "a\0b\0\n\0c"s, Kodierung::Utf8,
       false},
      {"UTF-16 ohne BOM, nur Chinesisch: kein Muster", Le(u"\u65E5\u672C"), E, "\xC3\xA5" "e,g",
       Kodierung::Windows1252, true},
      // Line ends
      {"nur CR", "Rechnung\rBriefe\rAlt\r", E, "Rechnung\nBriefe\nAlt\n", Kodierung::Utf8, false},
      {"gemischt", "a\r\nb\rc\n\nd", E, "a\nb\nc\n\nd", Kodierung::Utf8, false},
      {"CR vor CR LF", "a\r\r\n", E, "a\n\n", Kodierung::Utf8, false},
      {"LF CR", "a\n\rb", E, "a\n\nb", Kodierung::Utf8, false},
      {"nur CR in Windows-1252", "Br\xFC" "cke\rAlt\r", E, "Br\xC3\xBC" "cke\nAlt\n", Kodierung::Windows1252, true},
      {"nur CR in UTF-16", kBomLe + Le(u"a\rb\r"), E, "a\nb\n", Kodierung::Utf16LE, false},
      // Forced
      {"utf-8 erzwungen: Latin-1 bleibt Bytes", "caf\xE9\r\n", Kodierungswahl::Utf8, "caf\xE9\n", Kodierung::Utf8,
       false},
      {"utf-8 erzwungen: BOM fällt weg", "\xEF\xBB\xBF" "a\rb", Kodierungswahl::Utf8, "a\nb", Kodierung::Utf8, false},
      {"utf-8 erzwungen: UTF-16-Muster bleibt", Le(u"ab\n"), Kodierungswahl::Utf8, "a\0b\0\n\0"s, Kodierung::Utf8,
       false},
      {"windows-1252 erzwungen: gültiges UTF-8", "\xC3\xA4\n", Kodierungswahl::Windows1252, "\xC3\x83\xC2\xA4\n",
       Kodierung::Windows1252, false},
      {"windows-1252 erzwungen: BOM wird gelesen", "\xEF\xBB\xBF" "a", Kodierungswahl::Windows1252,
       "\xC3\xAF\xC2\xBB\xC2\xBF" "a", Kodierung::Windows1252, false},
      {"utf-16 erzwungen: BOM LE", kBomLe + Le(u"\u8BD5\r\n"), Kodierungswahl::Utf16, "\xE8\xAF\x95\n",
       Kodierung::Utf16LE, false},
      {"utf-16 erzwungen: BOM BE", kBomBe + Be(u"\u8BD5\n"), Kodierungswahl::Utf16, "\xE8\xAF\x95\n",
       Kodierung::Utf16BE, false},
      {"utf-16 erzwungen, ohne BOM und Muster: LE", Le(u"\u65E5\u672C"), Kodierungswahl::Utf16,
       "\xE6\x97\xA5\xE6\x9C\xAC", Kodierung::Utf16LE, false},
      {"utf-16 erzwungen, ohne BOM, Muster BE", Be(u"ab"), Kodierungswahl::Utf16, "ab", Kodierung::Utf16BE, false},
      {"utf-16 erzwungen, ein Byte", "x", Kodierungswahl::Utf16, "\xEF\xBF\xBD", Kodierung::Utf16LE, false},
      {"utf-16 erzwungen, leer", "", Kodierungswahl::Utf16, "", Kodierung::Utf16LE, false},
  };
}

TEST(Listentext, Table) {
  for (const Fall& f : Faelle()) {
    SCOPED_TRACE(f.name);
    const Listentext gelesen = ListentextLesen(f.bytes, f.wahl);
    // Both sides go through PrintToString so that a failure shows NUL and non-UTF-8 bytes as
    // escapes instead of raw output.
    EXPECT_EQ(::testing::PrintToString(gelesen.text), ::testing::PrintToString(f.text));
    EXPECT_EQ(KodierungsName(gelesen.kodierung), KodierungsName(f.kodierung));
    EXPECT_EQ(gelesen.geraten, f.geraten);
  }
}

// Whatever the bytes, read in any encoding but UTF-8 the text is valid UTF-8, and no text holds a CR.
TEST(Listentext, AlwaysLinesOfLf) {
  std::string bytes;
  // 7919 is odd, so i * 7919 takes all 256 byte values once in each run of 256 steps, and i / 256
  // shifts each run by one. The 16 runs thus start with 00, 01, 02 and so on, and CR occurs in
  // each. The largest product is about 32 million, well within int.
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + i / 256) & 0xFF);
  for (const Kodierungswahl wahl :
       {Kodierungswahl::Erkennen, Kodierungswahl::Utf8, Kodierungswahl::Utf16, Kodierungswahl::Windows1252}) {
    // Odd lengths leave UTF-16 with half a unit at the end, and the empty view and the single byte
    // give detection next to nothing to go on.
    for (std::size_t laenge : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{511},
                               bytes.size()}) {
      const Listentext gelesen = ListentextLesen(std::string_view(bytes).substr(0, laenge), wahl);
      EXPECT_EQ(gelesen.text.find('\r'), std::string::npos);
      // UTF-8 is exempt because its stray bytes are kept as they are, as in the table row where a
      // forced utf-8 leaves E9 in place.
      if (gelesen.kodierung != Kodierung::Utf8) {
        EXPECT_TRUE(IstGueltigesUtf8(gelesen.text));
      }
    }
  }
}

// No accepted name carries a byte order. Utf16 is a single choice, and the result becomes Utf16LE
// or Utf16BE from the mark or the NUL pattern, or LE when there is neither.
TEST(Listentext, NamesOfTheEncodings) {
  EXPECT_EQ(KodierungswahlAus("utf-8"), Kodierungswahl::Utf8);
  EXPECT_EQ(KodierungswahlAus("UTF-8"), Kodierungswahl::Utf8);
  EXPECT_EQ(KodierungswahlAus("utf8"), Kodierungswahl::Utf8);
  EXPECT_EQ(KodierungswahlAus("utf-16"), Kodierungswahl::Utf16);
  EXPECT_EQ(KodierungswahlAus("UTF16"), Kodierungswahl::Utf16);
  EXPECT_EQ(KodierungswahlAus("windows-1252"), Kodierungswahl::Windows1252);
  EXPECT_EQ(KodierungswahlAus("CP1252"), Kodierungswahl::Windows1252);
  for (const char* falsch : {"", "latin1", "iso-8859-1", "utf-16le", "utf-32", "windows"})
    EXPECT_FALSE(KodierungswahlAus(falsch).has_value()) << falsch;
  EXPECT_EQ(KodierungsName(Kodierung::Utf8), "UTF-8");
  EXPECT_EQ(KodierungsName(Kodierung::Utf16LE), "UTF-16 LE");
  EXPECT_EQ(KodierungsName(Kodierung::Utf16BE), "UTF-16 BE");
  EXPECT_EQ(KodierungsName(Kodierung::Windows1252), "Windows-1252");
}

// The code page both ways, as the settings file uses it: every byte has its character and back.
TEST(Listentext, CodePage1252) {
  for (int b = 0; b < 256; ++b) {
    const Text t = AusCp1252(std::string(1, static_cast<char>(b)));
    ASSERT_EQ(t.size(), 1u);
    // The result is an int from 0 to 255, which leaves -1 free for a character outside the code
    // page.
    EXPECT_EQ(Cp1252Byte(t[0]), b);
  }
  EXPECT_EQ(AusCp1252("\x80\x9F\xFF"), U"€Ÿÿ");
  EXPECT_EQ(Cp1252Byte(U'ż'), -1);
  // The low byte of U+0100 is 00, so a mere cast to a byte would give 0 here instead of -1.
  EXPECT_EQ(Cp1252Byte(U'\u0100'), -1);
  // The settings file reads with the same table.
  EXPECT_EQ(IniTextAusBytes("\x80\xE4"), U"€ä");
  EXPECT_EQ(IniTextNachBytes(U"€ä"), "\x80\xE4");
}

TEST(Listentext, ValidUtf8AndItsStandIns) {
  for (std::string_view gut : {""sv, "abc"sv, "\xC3\xA4"sv, "\xE2\x82\xAC"sv, "\xF0\x9F\x98\x80"sv, "a\0b"sv})
    EXPECT_TRUE(IstGueltigesUtf8(gut)) << ::testing::PrintToString(std::string(gut));
  // Among the rejected are the overlong C0 80 for NUL, ED A0 80 for the surrogate U+D800, F4 90 80
  // 80 for U+110000 just past the last code point U+10FFFF, and E2 82, a euro sign without its
  // last byte.
  for (std::string_view schlecht : {"caf\xE9"sv, "\xC3"sv, "\xC0\x80"sv, "\xED\xA0\x80"sv, "\xF4\x90\x80\x80"sv,
                                    "\xFF\xFE"sv, "\xE2\x82"sv})
    EXPECT_FALSE(IstGueltigesUtf8(schlecht)) << ::testing::PrintToString(std::string(schlecht));
  // AusUtf8 does not drop a byte it cannot decode but keeps it as one low surrogate, here E9 as
  // U+DCE9, and HatUngueltigesUtf8 looks for such characters.
  EXPECT_TRUE(HatUngueltigesUtf8(AusUtf8("caf\xE9")));
  EXPECT_FALSE(HatUngueltigesUtf8(AusUtf8("caf\xC3\xA9")));
  // DC7F and DD00 lie just outside the range DC80 to DCFF that marks undecoded bytes. Other
  // surrogates and U+FFFD do not count either, so a replacement character already in the text is
  // not taken for a bad byte.
  EXPECT_FALSE(HatUngueltigesUtf8(Text{0xD800, 0xDC7F, 0xDD00, 0xFFFD}));
  EXPECT_TRUE(HatUngueltigesUtf8(Text{U'a', 0xDCFF}));
}

}  // namespace
}  // namespace ordalis
