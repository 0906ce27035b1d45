/*
 * Checks the text format that stores the values of controls, first its parts (numbers, lines,
 * encoding), then whole files written and read, then the helpers that turn control state into
 * values and back. A file holds a header line, the number of blocks, for each block a line count
 * and that many lines, one switch line with TAB-separated numbers, and the header line again.
 * Expected bytes come from data files or are built with Zeilen. Tables of cases run in loops under
 * SCOPED_TRACE, so a failure names its case. The tests share only constants, so their order does
 * not matter.
 */
#include "lib/_lx_IniControls_2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace ordalis {
namespace {

namespace fs = std::filesystem;

// The limits that numbers in a file are clamped to. The tests also use them as extreme line counts
// and list indexes.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Makes UTF-32 text readable in a trace. PrintToString escapes control characters, so CR, LF and
// TAB stay visible in the failure message.
std::string Zeige(std::u32string_view text) { return ::testing::PrintToString(NachUtf8(text)); }

// Finds the data directory from the path of this source file: tests/lib/IniControlsTest.cpp goes
// up to tests, then down to data/IniControls. Moving this source or the data breaks that. A file
// that cannot be opened fails the test but still returns an empty string, because the ASSERT
// macros cannot be used in a function that returns a value.
std::string Datei(const char* name) {
  const fs::path pfad = fs::path(__FILE__).parent_path().parent_path() / "data" / "IniControls" / name;
  // Binary mode keeps CR LF as two bytes on Windows. In text mode the byte comparisons would see a
  // bare LF.
  std::ifstream ein(pfad, std::ios::binary);
  EXPECT_TRUE(ein.good()) << pfad;
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

// The lines of a file as the writer would put them, each ending in CR LF, header bytes in Windows-1252.
std::string Zeilen(std::initializer_list<std::u32string_view> zeilen, const char* ende = "\r\n") {
  std::string bytes;
  for (std::u32string_view z : zeilen) {
    // Each line is encoded on its own, so a character outside Windows-1252 would put a byte-order
    // mark in the middle of the result. Use this helper only for lines that fit Windows-1252;
    // texts in other scripts are compared with a data file.
    const std::string b = IniTextNachBytes(z);
    bytes += b + ende;
  }
  return bytes;
}

// The same line opens and closes a written file, so it appears twice in most expected outputs
// below.
const std::u32string_view K = kIniKopf;

// --- Numbers ---

TEST(ZahlAusText, TakesTheDigitsAndALeadingMinusClampedTo32Bits) {
  // Digits are collected from the whole text and other characters are skipped, so "1a2" gives 12.
  // Clamping matters for 4294967296, which is 2 to the power of 32 and would wrap to 0 if it were
  // simply cut to 32 bits.
  struct Fall { std::u32string_view ein; std::int32_t zahl; };
  const Fall faelle[] = {
      {U"-12", -12},
      {U" -12", 12},  // the minus counts only as the very first character
      {U"1a2", 12},
      {U"1-2", 12},
      {U"", 0},
      {U"abc", 0},
      {U"-", 0},
      {U"-0", 0},
      {U"0000000000000000000000000000000000042", 42},
      {U"2147483647", kMax},
      {U"2147483648", kMax},
      {U"-2147483648", kMin},
      {U"-2147483649", kMin},
      {U"4294967296", kMax},
      {U"99999999999999999999999999999999999999", kMax},  // beyond 64 bits too
      {U"-99999999999999999999999999999999999999", kMin},
      {U"\u0663\uFF11", 0},  // only the digits 0-9 count
      {U"1\t2", 12},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeige(f.ein));
    EXPECT_EQ(ZahlAusText(f.ein), f.zahl);
  }
}

// --- Lines ---

TEST(ZeilenLesen, CrLfAndLoneLfEndALineALoneCrDoesNot) {
  // Five lines: the CR between c and d stays inside the third, the two CR LF in a row give an
  // empty fourth, and e counts although nothing ends it.
  IniZeilen datei(U"a\r\nb\nc\rd\r\n\r\ne");
  const IniZeilen::Gelesen g = datei.ZeilenLesen(5);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.zeilen, (std::vector<Text>{U"a", U"b", U"c\rd", U"", U"e"}));
  // The joined text has CR LF between lines whatever the input used, so the lone LF after b has
  // become CR LF. Nothing follows the last line.
  EXPECT_EQ(g.text, U"a\r\nb\r\nc\rd\r\n\r\ne");
  EXPECT_TRUE(datei.AmEnde());
  EXPECT_FALSE(datei.ZeilenLesen(1).ok);
}

TEST(ZeilenLesen, SucceedsOnlyWithExactlyKLines) {
  // All calls in this test move the same read position, so their order is part of the test.
  IniZeilen datei(U"1\r\n2\r\n3\r\n");
  const IniZeilen::Gelesen null = datei.ZeilenLesen(0);
  EXPECT_TRUE(null.ok);
  EXPECT_TRUE(null.zeilen.empty());
  EXPECT_EQ(null.text, U"");

  const IniZeilen::Gelesen negativ = datei.ZeilenLesen(-1);  // reads nothing
  EXPECT_FALSE(negativ.ok);
  // Gets "1", which shows that neither the call for 0 lines nor the failed call for -1 moved the
  // position.
  const IniZeilen::Gelesen eins = datei.ZeilenLesen(1);
  ASSERT_TRUE(eins.ok);
  EXPECT_EQ(eins.text, U"1");

  const IniZeilen::Gelesen zuViele = datei.ZeilenLesen(3);  // two left: fails, both consumed
  EXPECT_FALSE(zuViele.ok);
  EXPECT_TRUE(zuViele.zeilen.empty());
  EXPECT_EQ(zuViele.text, U"");
  EXPECT_TRUE(datei.AmEnde());
  // Asking for no lines succeeds even at the end, which is what a block with the count 0 needs.
  EXPECT_TRUE(datei.ZeilenLesen(0).ok);
}

TEST(ZeilenLesen, AHugeCountOnASmallFileFailsQuickly) {
  IniZeilen datei(U"a\r\nb");
  // ZahlAusText can return this very number for a damaged count, so the reader has to stop at the
  // end of the text and not rely on the count being sensible.
  EXPECT_FALSE(datei.ZeilenLesen(kMax).ok);
  EXPECT_TRUE(datei.AmEnde());
}

TEST(ZeilenLesen, AnEmptyTextHasNoLine) {
  // Empty text is at its end at once; it does not count as one empty line.
  IniZeilen datei(U"");
  EXPECT_TRUE(datei.AmEnde());
  EXPECT_FALSE(datei.ZeilenLesen(1).ok);
}

// --- Encoding ---

TEST(IniTextAusBytes, ReadsWindows1252AndUtf8) {
  // A byte-order mark selects UTF-8 and is dropped. Without one, the bytes are UTF-8 only if all
  // of them are valid; a single bad sequence makes the whole text Windows-1252, so C3 A4 FC reads
  // as three characters and not as ä plus something else.
  struct Fall { const char* name; std::string bytes; std::u32string_view text; };
  // Some literals are split, as in "\xBF" "abc", because a hex escape takes in every hex digit
  // that follows and would otherwise swallow a, b and c.
  const Fall faelle[] = {
      {"Windows-1252 umlauts", "\xC4\xD6\xDC\xE4\xF6\xFC\xDF", U"ÄÖÜäöüß"},
      {"Windows-1252 euro and quotes", "\x80 \x84x\x93 \x96", U"€ „x“ –"},
      {"free bytes of 1252", "\x81\x8D\x8F\x90\x9D", U"\u0081\u008D\u008F\u0090\u009D"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF\xC3\xA4\xE2\x82\xAC", U"ä€"},
      {"byte-order mark only", "\xEF\xBB\xBF", U""},
      {"ASCII after a byte-order mark", "\xEF\xBB\xBF" "abc", U"abc"},
      {"valid UTF-8 without a mark", "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80", U"Grüße 😀"},
      {"invalid UTF-8 is 1252", "\xC3\xA4\xFC", U"Ã¤ü"},
      {"overlong UTF-8 is 1252", "\xC0\xAF", U"À¯"},
      {"cut UTF-8 at the end is 1252", "a\xE2\x82", U"aâ‚"},
      {"plain ASCII", "abc\r\n", U"abc\r\n"},
      {"empty", "", U""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(IniTextAusBytes(f.bytes), f.text);
  }
}

TEST(IniTextNachBytes, EveryWindows1252ByteComesBackUnchanged) {
  // Starts at 0 on purpose: the string is built from a count and a character, so the zero byte is
  // a real one-byte text and not an empty string.
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    // A lone byte above 127 is never valid UTF-8, so it reads as Windows-1252.
    const std::string ein(1, static_cast<char>(b));
    const Text text = IniTextAusBytes(ein);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(IniTextNachBytes(text), ein);
  }
}

// The choice holds for the whole text. In "Äpfel ż" only the last letter is outside Windows-1252,
// yet Ä also changes from the one byte C4 to C3 84. Empty text gets no mark.
TEST(IniTextNachBytes, WritesWindows1252WhenEverythingFitsElseUtf8WithAMark) {
  EXPECT_EQ(IniTextNachBytes(U"Äpfel €"), "\xC4pfel \x80");
  EXPECT_EQ(IniTextNachBytes(U""), "");
  EXPECT_EQ(IniTextNachBytes(U"Äpfel ż"), "\xEF\xBB\xBF\xC3\x84pfel \xC5\xBC");
  EXPECT_EQ(IniTextNachBytes(U"😀"), "\xEF\xBB\xBF\xF0\x9F\x98\x80");
}

TEST(IniTextNachBytes, NoCharacterIsLost) {
  // Written as Windows-1252, "Ã¤" would be C3 A4 and read back as ä, and "ï»¿Ä" would be EF BB BF
  // C4, whose first three bytes would pass for a mark. The a followed by U+0308 must return as two
  // characters, not composed into ä.
  const std::u32string_view texte[] = {
      U"Zażółć gęślą jaźń", U"Ελληνικά", U"中文", U"😀 und 👍🏽", U"Äpfel", U"\u00A0\u00FF\u0152", U"a\u0308",
      // 1252 by bytes but valid UTF-8 by chance: written as UTF-8 with a mark so it reads back.
      U"Ã¤",
      U"ï»¿Ä",  // the bytes of a byte-order mark
  };
  for (std::u32string_view t : texte) {
    SCOPED_TRACE(Zeige(t));
    EXPECT_EQ(IniTextAusBytes(IniTextNachBytes(t)), t);
  }
}

// --- Writing ---

TEST(IniSchreiben, TheTenLineExampleByteForByte) {
  // Ten lines: header, 3 blocks, count 2 and two names, count 1 and "8", count 0 for the empty
  // block, the switch line "1 TAB 0", header.
  const std::string bytes = IniSchreiben({{U"mein Name 1", U"mein Name 2"}, {U"8"}, {}}, {1, 0});
  EXPECT_EQ(bytes, Datei("beispiel.cfg"));
  // 29 bytes reach exactly to the end of "dieser" only while Ä takes one byte; in UTF-8 the text
  // would be one byte longer and begin with a mark.
  EXPECT_EQ(bytes.substr(0, 29), "Warnung: \xC4nderungen in dieser");
  EXPECT_NE(bytes.find("k\xF6nnen"), std::string::npos);
  EXPECT_NE(bytes.find("f\xFChren!\r\n"), std::string::npos);
}

TEST(IniSchreiben, TheNewFileHasFourLines) {
  EXPECT_EQ(IniLeereDatei(), Datei("neu.cfg"));
  // With no blocks and no switch fields, the block count 0 is followed directly by an empty switch
  // line.
  EXPECT_EQ(IniLeereDatei(), Zeilen({K, U"0", U"", K}));
}

TEST(IniSchreiben, SwitchLineAndValueLines) {
  struct Fall {
    const char* name;
    std::vector<std::vector<Text>> bloecke;
    std::vector<std::optional<std::int32_t>> schalter;
    std::string bytes;
  };
  const Fall faelle[] = {
      {"no switch fields: an empty line", {{U"a"}}, {}, Zeilen({K, U"1", U"1", U"a", U"", K})},
      {"empty fields keep their TABs", {}, {std::nullopt, 1, std::nullopt}, Zeilen({K, U"0", U"\t1\t", K})},
      {"negative and large numbers", {}, {-1, kMax, kMin}, Zeilen({K, U"0", U"-1\t2147483647\t-2147483648", K})},
      {"a line break inside a value line becomes a blank", {{U"a\r\nb", U"c\rd\ne"}}, {},
       Zeilen({K, U"1", U"2", U"a  b", U"c d e", U"", K})},
      {"empty value lines stay", {{U"", U""}, {}}, {0}, Zeilen({K, U"2", U"2", U"", U"", U"0", U"0", K})},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(IniSchreiben(f.bloecke, f.schalter), f.bytes);
  }
}

TEST(IniSchreiben, ManyScriptsSurviveWriteAndRead) {
  const std::vector<Text> zeilen = {U"Zażółć gęślą jaźń", U"Ελληνικά", U"中文 😀"};
  // The Polish, Greek and Chinese lines do not fit Windows-1252, so the entire file, header and ß
  // included, is UTF-8 with a mark.
  const std::string bytes = IniSchreiben({zeilen, {U"ß"}}, {0});
  EXPECT_EQ(bytes, Datei("vielsprachig.cfg"));
  const IniLadeWerte w = IniLesen(bytes, {IniArt::Editor, IniArt::Zeile}, {U"", U""}, {1});
  EXPECT_EQ(w.zeilen[0], zeilen);
  EXPECT_EQ(w.zeilen[1], std::vector<Text>{U"ß"});
  EXPECT_EQ(w.zahlen, std::vector<std::int32_t>{0});
}

// --- Reading ---

TEST(IniLesen, TheTenLineExample) {
  // The switch defaults 0 and 1 are the reverse of what the file holds, so the expected 1 and 0
  // can only come from the file.
  const IniLadeWerte w = IniLesen(Datei("beispiel.cfg"), {IniArt::Editor, IniArt::Beschriftung, IniArt::Zeile},
                                  {U"", U"", U"x"}, {0, 1});
  EXPECT_EQ(w.zeilen[0], (std::vector<Text>{U"mein Name 1", U"mein Name 2"}));
  EXPECT_EQ(w.zeilen[1], std::vector<Text>{U"8"});
  EXPECT_TRUE(w.zeilen[2].empty());  // an empty edit stays empty, its default does not come back
  EXPECT_EQ(w.ausDatei, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(w.zahlen, (std::vector<std::int32_t>{1, 0}));
}

TEST(IniLesen, Windows1252UmlautsOfAnOlderFile) {
  const IniLadeWerte w = IniLesen(Datei("umlaute.cfg"), {IniArt::Liste, IniArt::Zeile, IniArt::Rahmen},
                                  {U"", U"", U"1\t1\t\t"}, {0, 0, 0, 0});
  EXPECT_EQ(w.zeilen[0], (std::vector<Text>{U"Äpfel", U"Grüße"}));
  EXPECT_EQ(w.zeilen[1], std::vector<Text>{U"Öl und Maß € „x“"});
  // A value read from a file is not split at TABs; its lines are those the block counts. Only
  // defaults are split, and only for some kinds.
  EXPECT_EQ(w.zeilen[2], std::vector<Text>{U"10\t20\t\t"});
  EXPECT_EQ(w.zahlen, (std::vector<std::int32_t>{1, 1, 255, 0}));
}

TEST(IniLesen, DefaultsByKind) {
  // Entry i of arten, standard and erwartet describes the same control, so the three lists must be
  // changed together.
  const std::vector<IniArt> arten = {IniArt::Liste, IniArt::Liste, IniArt::Liste, IniArt::Editor,
                                     IniArt::Zeile, IniArt::Beschriftung, IniArt::Rahmen, IniArt::Andere};
  const std::vector<Text> standard = {U"", U"a\t", U"a\tb", U"mein Name 1\tmein Name 2",
                                      U"x\ty", U"a\tb", U"1\t2\t\t", U"n"};
  // Empty bytes hold no block and no switch line, so each control falls back to its default.
  // Lists, editors and single-line edits split it at TABs; a label, a frame and other kinds keep
  // it whole, and a frame needs its TABs to mark the four fields.
  const IniLadeWerte w = IniLesen("", arten, standard, {1, 0, -5});
  const std::vector<std::vector<Text>> erwartet = {
      {U""},                 // an empty default is one empty item
      {U"a", U""},           // a TAB at the end gives an empty last item
      {U"a", U"b"},
      {U"mein Name 1", U"mein Name 2"},  // each TAB a line break
      {U"x", U"y"},
      {U"a\tb"},             // every other kind takes the default whole
      {U"1\t2\t\t"},
      {U"n"},
  };
  EXPECT_EQ(w.zeilen, erwartet);
  EXPECT_EQ(w.ausDatei, std::vector<bool>(8, false));
  EXPECT_EQ(w.zahlen, (std::vector<std::int32_t>{1, 0, -5}));
}

// Damaged files, read with three string-value controls (an editor with the default "d1 TAB d2",
// a label with "8", a single-line edit with "x") and three boolean-value controls (defaults 1, 0, 7).
TEST(IniLesen, DamagedFilesGiveDefaultsWhereNothingCanBeRead) {
  using Z = std::vector<Text>;
  // The defaults as they look after reading: the editor's is split at its TAB into two lines.
  const Z d1 = {U"d1", U"d2"}, d2 = {U"8"}, d3 = {U"x"};
  // ausDatei tells a default apart from a value that was read, which matters when a block has the
  // count 0: its value is empty, yet it came from the file.
  struct Fall {
    const char* name;
    std::string bytes;
    std::vector<Z> zeilen;
    std::vector<bool> ausDatei;
    std::vector<std::int32_t> zahlen;
  };
  // The reader skips the first line unchecked, takes N, reads at most one block per control, and
  // treats the next line as the switch line. With N 4 and three controls, the fourth block's count
  // "1" therefore becomes the switch line and gives 1, 0, 7. A count of 99 uses up everything
  // left, switch line included, while -2 uses up only its own line. Missing switch fields and an
  // empty switch line keep the defaults; surplus fields are ignored.
  const Fall faelle[] = {
      {"empty file", "", {d1, d2, d3}, {false, false, false}, {1, 0, 7}},
      {"header only", Zeilen({K}), {d1, d2, d3}, {false, false, false}, {1, 0, 7}},
      {"no line end at all", "kein Kopf", {d1, d2, d3}, {false, false, false}, {1, 0, 7}},
      {"new file", IniLeereDatei(), {d1, d2, d3}, {false, false, false}, {1, 0, 7}},
      {"whole file", Zeilen({K, U"3", U"1", U"a", U"1", U"b", U"1", U"c", U"0\t1\t2", K}),
       {{U"a"}, {U"b"}, {U"c"}}, {true, true, true}, {0, 1, 2}},
      {"the header is not checked", Zeilen({U"irgendwas", U"1", U"1", U"a", U"0"}),
       {{U"a"}, d2, d3}, {true, false, false}, {0, 0, 7}},
      {"short: ends inside the first block", Zeilen({K, U"3", U"3", U"a"}),
       {d1, d2, d3}, {false, false, false}, {1, 0, 7}},
      {"short: ends after the first block", Zeilen({K, U"3", U"1", U"a"}),
       {{U"a"}, d2, d3}, {true, false, false}, {1, 0, 7}},
      {"N too small: switch line right after the N-th block", Zeilen({K, U"1", U"1", U"a", U"1\t0", K}),
       {{U"a"}, d2, d3}, {true, false, false}, {1, 0, 7}},
      {"N is 0", Zeilen({K, U"0", U"0\t0\t0", K}), {d1, d2, d3}, {false, false, false}, {0, 0, 0}},
      {"too many blocks: the first surplus count line is the switch line",
       Zeilen({K, U"4", U"1", U"a", U"1", U"b", U"0", U"1", U"z", U"1\t1\t1", K}),
       {{U"a"}, {U"b"}, {}}, {true, true, true}, {1, 0, 7}},
      {"negative count: that block fails, the next starts on the next line",
       Zeilen({K, U"3", U"-2", U"1", U"b", U"0", U"1\t0\t5", K}),
       {d1, {U"b"}, {}}, {false, true, true}, {1, 0, 5}},
      {"count without digits: an empty value from the file",
       Zeilen({K, U"3", U"abc", U"1", U"q", U"0", U"", K}),
       {{}, {U"q"}, {}}, {true, true, true}, {1, 0, 7}},
      {"count beyond the end consumes the rest", Zeilen({K, U"3", U"1", U"a", U"99", U"x", U"0\t0\t0"}),
       {{U"a"}, d2, d3}, {true, false, false}, {1, 0, 7}},
      {"count beyond 32 bits", Zeilen({K, U"3", U"99999999999", U"x", U"0\t0\t0"}),
       {d1, d2, d3}, {false, false, false}, {1, 0, 7}},
      {"negative N reads no block", Zeilen({K, U"-3", U"1\t0", K}), {d1, d2, d3}, {false, false, false}, {1, 0, 7}},
      {"N without digits", Zeilen({K, U"x", U"0\t0\t0", K}), {d1, d2, d3}, {false, false, false}, {0, 0, 0}},
      {"N beyond 32 bits", Zeilen({K, U"4294967296", U"0", U"0", U"0", U"3\t3\t3", K}),
       {{}, {}, {}}, {true, true, true}, {3, 3, 3}},
      {"switch fields 1, empty, 0", Zeilen({K, U"0", U"1\t\t0", K}), {d1, d2, d3}, {false, false, false}, {1, 0, 0}},
      {"switch fields 2 and empty rest", Zeilen({K, U"0", U"2\t", K}), {d1, d2, d3}, {false, false, false}, {2, 0, 7}},
      {"switch fields beyond 32 bits", Zeilen({K, U"0", U"99999999999\t-99999999999\t1a2", K}),
       {d1, d2, d3}, {false, false, false}, {kMax, kMin, 12}},
      {"more switch fields than controls", Zeilen({K, U"0", U"0\t0\t0\t0\t0", K}),
       {d1, d2, d3}, {false, false, false}, {0, 0, 0}},
      {"lone LF line ends", Zeilen({K, U"2", U"2", U"a", U"b", U"1", U"c", U"0\t1"}, "\n"),
       {{U"a", U"b"}, {U"c"}, d3}, {true, true, false}, {0, 1, 7}},
      {"a lone CR stays in its line", Zeilen({K, U"1", U"1", U"a\rb", U"1\r"}),
       {{U"a\rb"}, d2, d3}, {true, false, false}, {1, 0, 7}},
      {"last line without CR LF", Zeilen({K, U"1", U"1", U"a"}) + "0\t1",
       {{U"a"}, d2, d3}, {true, false, false}, {0, 1, 7}},
  };
  // The order has to match d1, d2 and d3 above, since blocks are matched to controls by position
  // alone.
  const std::vector<IniArt> arten = {IniArt::Editor, IniArt::Beschriftung, IniArt::Zeile};
  const std::vector<Text> standard = {U"d1\td2", U"8", U"x"};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const IniLadeWerte w = IniLesen(f.bytes, arten, standard, {1, 0, 7});
    EXPECT_EQ(w.zeilen, f.zeilen);
    EXPECT_EQ(w.ausDatei, f.ausDatei);
    EXPECT_EQ(w.zahlen, f.zahlen);
  }
}

TEST(IniLesen, WriteThenReadGivesTheSameBlocks) {
  // Covers what a round trip could lose: an empty line between others, a block without lines, and
  // TABs inside a value.
  const std::vector<std::vector<Text>> bloecke = {{U"Äpfel", U"", U"Birnen"}, {}, {U"40"}, {U"1\t2\t\t"}};
  const std::string bytes = IniSchreiben(bloecke, {1, std::nullopt, -1});
  // The switch defaults are 9 so that any fallback would show. The field written without a number
  // comes back as 0, not 9: an empty field between TABs reads as 0, unlike a field that is
  // missing.
  const IniLadeWerte w = IniLesen(bytes, {IniArt::Liste, IniArt::Editor, IniArt::Beschriftung, IniArt::Rahmen},
                                  {U"", U"", U"", U""}, {9, 9, 9});
  EXPECT_EQ(w.zeilen, bloecke);
  EXPECT_EQ(w.zahlen, (std::vector<std::int32_t>{1, 0, -1}));
}

// --- Helpers of the binding ---

TEST(IniEditorZeilen, TrailingLineEndsGoEveryLineEndSplits) {
  // kurz is the text without its trailing line ends, and zeilen is that shortened text split up. A
  // lone CR separates lines here, whereas IniZeilen keeps it inside a line. Text made only of line
  // ends gives no lines at all, not one empty line; blanks are kept.
  struct Fall { std::u32string_view text, kurz; std::vector<Text> zeilen; };
  const Fall faelle[] = {
      {U"a\r\nb\r\n\r\n", U"a\r\nb", {U"a", U"b"}},
      {U"", U"", {}},
      {U"\r\n\n\r", U"", {}},
      {U"a", U"a", {U"a"}},
      {U"a\nb", U"a\nb", {U"a", U"b"}},
      {U"a\rb", U"a\rb", {U"a", U"b"}},
      {U"a\r\n\r\nb", U"a\r\n\r\nb", {U"a", U"", U"b"}},
      {U"\r\na", U"\r\na", {U"", U"a"}},
      {U" a \r\n ", U" a \r\n ", {U" a ", U" "}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeige(f.text));
    EXPECT_EQ(OhneZeilenendenAmSchluss(f.text), f.kurz);
    EXPECT_EQ(IniEditorZeilen(f.text), f.zeilen);
  }
  // Joining puts CR LF between the lines and none after the last, so splitting the result gives
  // the same three lines again.
  EXPECT_EQ(IniZeilenVerbinden({U"a", U"", U"b"}), U"a\r\n\r\nb");
  EXPECT_EQ(IniZeilenVerbinden({}), U"");
}

TEST(IniRahmen, TheMaskDecidesWhichNumbersAreKept) {
  // A mask field counts as set when it is not empty, whatever it contains: the "x" in the fourth
  // field keeps 400. The written line has three TABs in every case, so each number stays in its
  // place.
  struct Fall { std::u32string_view maske, zeile; };
  const IniRahmenWerte werte = {10, -20, 300, 400};
  const Fall faelle[] = {
      {U"1\t1\t1\t1", U"10\t-20\t300\t400"},
      {U"1\t1\t\t", U"10\t-20\t\t"},
      {U"", U"\t\t\t"},
      {U"\t\t\tx", U"\t\t\t400"},
      {U"1", U"10\t\t\t"},  // missing fields are empty
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeige(f.maske));
    EXPECT_EQ(IniRahmenZeile(werte, f.maske), f.zeile);
  }

  const IniRahmenWerte aktuell = {1, 2, 3, 4};
  // The way back: where the mask field is set the number comes from the value, otherwise the
  // current one stays. Here 30 and 40 are ignored and 3 and 4 remain.
  EXPECT_EQ(IniRahmenAusWert(U"10\t20\t30\t40", U"1\t1\t\t", aktuell), (IniRahmenWerte{10, 20, 3, 4}));
  EXPECT_EQ(IniRahmenAusWert(U"10\t20\t30\t40", U"1\t1\t1\t1", aktuell), (IniRahmenWerte{10, 20, 30, 40}));
  // A field that the mask asks for but the value lacks becomes 0; it does not keep the current
  // number. The same goes for a field without digits, like the "x" in the next check.
  EXPECT_EQ(IniRahmenAusWert(U"10", U"1\t1\t1\t1", aktuell), (IniRahmenWerte{10, 0, 0, 0}));
  EXPECT_EQ(IniRahmenAusWert(U"-5\tx", U"a\tb\t\t", aktuell), (IniRahmenWerte{-5, 0, 3, 4}));
  // No block read: the mask is also the value.
  EXPECT_EQ(IniRahmenAusWert(U"100\t50\t\t", U"100\t50\t\t", aktuell), (IniRahmenWerte{100, 50, 3, 4}));
}

TEST(IniListenIndex, BeyondTheLastItemSelectsTheFirst) {
  // Indexes count from 0, so 3 of 3 is already one past the last item and falls back to 0. Any
  // negative number gives -1, and so does an empty list, where not even the first item exists.
  struct Fall { std::int32_t zahl, anzahl, index; };
  const Fall faelle[] = {
      {1, 3, 1}, {2, 3, 2}, {0, 3, 0}, {3, 3, 0}, {5, 3, 0}, {kMax, 3, 0},
      {-1, 3, -1}, {-7, 3, -1}, {kMin, 3, -1},
      {0, 0, -1}, {2, 0, -1}, {-1, 0, -1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.zahl << " of " << f.anzahl);
    EXPECT_EQ(IniListenIndex(f.zahl, f.anzahl), f.index);
  }
}

TEST(IniAnzahlFehler, StringListsAreCheckedFirst) {
  // The first two numbers are compared for the string values, the last two for the boolean values;
  // no message means both pairs match. Too few and too many give the same text.
  EXPECT_EQ(IniAnzahlFehler(2, 2, 1, 1), std::nullopt);
  EXPECT_EQ(IniAnzahlFehler(0, 0, 0, 0), std::nullopt);
  EXPECT_EQ(IniAnzahlFehler(2, 1, 1, 1), Text(U"das Array für die String-Werte hat eine falsche Anzahl"));
  // Both pairs differ here, and only the message for the string values is returned.
  EXPECT_EQ(IniAnzahlFehler(2, 3, 1, 0), Text(U"das Array für die String-Werte hat eine falsche Anzahl"));
  EXPECT_EQ(IniAnzahlFehler(2, 2, 1, 0), Text(U"das Array für die Boolean-Werte hat eine falsche Anzahl"));
}

}  // namespace
}  // namespace ordalis
