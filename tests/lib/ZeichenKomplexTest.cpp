/*
 * Checks the cutting of a text into segments and the functions that remove, replace or trim what
 * was matched. Zerlegen is the core: it covers the text with consecutive pieces, flags those that
 * match a pattern and returns how many are flagged. Fixed tables pin down the rules, then random
 * texts, patterns and options test the invariants and compare the direct functions with results
 * built from the segment list. Class codes differ from the position search here: 0 matches any
 * character, 3 none and 23 every one.
 */
#include "lib/_lx_ZeichenKomplex_1.h"

#include <gtest/gtest.h>

#include "tests/lib/TextZeigen.h"

#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "lib/_lx_ZeichenEinfach_1.h"

namespace ordalis {
namespace {

using namespace std::literals;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

using test::Zeigen;

// Shows the entries from index 1, since index 0 is a placeholder; a list with no elements at all
// gives {}.
std::string Zeigen(const TextListe& liste) {
  std::string aus = "{";
  for (std::size_t i = 1; i < liste.size(); ++i) aus += (i > 1 ? ", \"" : "\"") + Zeigen(liste[i]) + "\"";
  return aus + "}";
}

// Puts the entries at index 1 and up. A TextListe written with plain braces has its first entry at
// index 0, where it is not used as a pattern.
TextListe Liste(std::initializer_list<Text> eintraege) { return EinsBasiert(eintraege); }

// The segments as their pieces of the text, flagged ones marked with '*': "*a|*b|12".
Text Darstellung(const Text& text, const Segmente& s) {
  Text aus;
  for (std::int32_t i = 1; i <= s.Anzahl(); ++i) {
    if (i > 1) aus += U'|';
    if (s.markiert[i]) aus += U'*';
    // Positions count from 1 and substr from 0, hence the - 1. The text a1 cut by digits has
    // positions 1 and 2 and is shown as a|*1.
    aus += text.substr(s.positionen[i] - 1, s.laengen[i]);
  }
  return aus;
}

TEST(ZeichenKomplex, ZeichenArtFuerLatin1) {
  for (Zeichen c = 0; c <= 0xFF; ++c) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    // S is the rest once space (L), digits (Z), capitals (G) and small letters (K) are taken out.
    // The small-letter test needs no upper bound because c ends at 0xFF.
    char erwartet = 'S';
    if (c == U' ') erwartet = 'L';
    else if (c >= U'0' && c <= U'9') erwartet = 'Z';
    else if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) erwartet = 'G';
    else if ((c >= U'a' && c <= U'z') || (c >= 0xDF && c != 0xF7) || c == U'ª' || c == U'µ' || c == U'º')
      erwartet = 'K';
    EXPECT_EQ(ZeichenArt(c), erwartet);
    EXPECT_EQ(IstBuchstabe(c), erwartet == 'G' || erwartet == 'K');
    EXPECT_EQ(IstGrossbuchstabe(c), erwartet == 'G');
    EXPECT_EQ(IstKleinbuchstabe(c), erwartet == 'K');
    EXPECT_EQ(IstSonderzeichen(c), erwartet == 'S');
  }
}

TEST(ZeichenKomplex, ZeichenArtAusgewaehlt) {
  struct Fall { Zeichen c; char art; };
  // Kind Z covers more than ASCII: U+0663 and U+FF19 are digits, though the superscript ² is not.
  // The title-case ǅ counts as S. 0x110000 lies past the last Unicode code point and must still
  // get an answer, S.
  for (const Fall& f : {Fall{U'ä', 'K'}, Fall{U'Ä', 'G'}, Fall{U'ß', 'K'}, Fall{U'ẞ', 'G'}, Fall{U'Σ', 'G'},
                        Fall{U'σ', 'K'}, Fall{U'ς', 'K'}, Fall{U'Ж', 'G'}, Fall{U'ж', 'K'},
                        Fall{U'\u212A', 'G'}, Fall{U'ǅ', 'S'}, Fall{U'ŉ', 'K'}, Fall{U'中', 'S'},
                        Fall{U'\u00A0', 'S'}, Fall{U'\t', 'S'}, Fall{U'\r', 'S'}, Fall{U'\n', 'S'},
                        Fall{U'\u3000', 'S'}, Fall{U'\u0663', 'Z'}, Fall{U'\uFF19', 'Z'}, Fall{U'²', 'S'},
                        Fall{U'\xDC80', 'S'}, Fall{U'\xDCFF', 'S'}, Fall{Zeichen{0x110000}, 'S'},
                        Fall{U'\U00010400', 'G'}, Fall{U'\U00010428', 'K'}}) {
    SCOPED_TRACE(static_cast<unsigned>(f.c));
    EXPECT_EQ(ZeichenArt(f.c), f.art);
  }
}

// A text of one character gives one segment, so the number of flagged segments is 1 on a match and
// 0 otherwise.
bool KlasseTrifftAllein(Zeichen c, Zeichen code) {
  Segmente s;
  return Zerlegen(Text(1, c), Liste({Text(1, code)}), {}, s) == 1;
}

// Every class code against every character of a range: its test as listed, its inverse the opposite.
TEST(ZeichenKomplex, KlassenUndIhreUmkehrung) {
  Text zeichen;
  for (Zeichen c = 0; c <= 0x2FF; ++c) zeichen += c;
  zeichen += U"ΑαΣσςАаЖж中文\u00A0\u3000\u212A\u2160\u1E9E\u0663\U00010400\U00010428\xDC80\xDCFF"sv;
  for (const Zeichen c : zeichen) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const char art = ZeichenArt(c);
    // Tested by range, not through art: U+0663 has kind Z, yet codes 1 and 2 accept ASCII digits
    // only.
    const bool ziffer = c >= U'0' && c <= U'9';
    struct Fall { Zeichen code; bool erwartet; };
    // Code 3 names no class and matches nothing, not even the character 3, so its inverse matches
    // everything.
    for (const Fall& f : {Fall{zkBeliebig, true}, Fall{zkZiffer, ziffer}, Fall{zkZahl, ziffer}, Fall{3, false},
                          Fall{zkKlein, art == 'K'}, Fall{zkSonder, art == 'S'}, Fall{zkGross, art == 'G'},
                          Fall{zkLeer, c == U' '}, Fall{zkBuchstabe, art == 'G' || art == 'K'}}) {
      EXPECT_EQ(KlasseTrifftAllein(c, f.code), f.erwartet) << "Code " << static_cast<unsigned>(f.code);
      if (f.code != zkBeliebig) {
        EXPECT_EQ(KlasseTrifftAllein(c, f.code + zkNicht), !f.erwartet) << "Code " << static_cast<unsigned>(f.code + zkNicht);
      }
    }
  }
}

TEST(ZeichenKomplex, Zerlegen) {
  struct Fall {
    const char* name;
    Text text;
    TextListe muster;
    // Auswahl picks among the matches: 1 keeps the one at nummer, 2 all but that one, 3 the one at
    // nummer in each run of adjacent matches, 4 the first nummer of them, other values all. For
    // 1a22b333, 3 and 2 flag the second 2 and the middle 3. Counting follows the cutting
    // direction, and zaehlVorwaerts false turns it round. Nummer -1 works as 1 under auswahl 1,
    // while kMin, which cannot be negated in 32 bits, reaches no match.
    ZerlegenOptionen optionen;
    std::u32string_view erwartet;
    std::int32_t markierte;
  };
  // The longest pattern that fits wins, whatever its place in the list. Unmatched text falls into
  // single characters, but a digit run stays whole when the list holds \x16: ab12 gives *a|*b|12.
  // An empty pattern matches the piece that would be cut there anyway. Cutting backwards moves
  // overlapping matches, aaa with aa giving a|*aa, yet segments stay in text order. markWert false
  // swaps the flags. grossKlein false loosens literal text but not class codes.
  const Fall faelle[] = {
      {"leerer Text", U"", Liste({U"a"}), {}, U"", 0},
      {"leere Liste", U"ab", Liste({}), {}, U"a|b", 0},
      {"Liste ohne Element 0", U"ab", {}, {}, U"a|b", 0},
      {"nicht Zahl", U"ab12", TextListe{U"", U"\x16"}, {}, U"*a|*b|12", 2},
      {"nicht Zahl und leeres Muster", U"ab12", Liste({U"", U"\x16"}), {}, U"*a|*b|*12", 3},
      {"Zahl", U"a1b22c", Liste({U"\x02"}), {}, U"a|*1|b|*22|c", 2},
      {"Zahl rueckwaerts", U"a1b22c", Liste({U"\x02"}), {.vorwaerts = false}, U"a|*1|b|*22|c", 2},
      {"nicht Zahl rueckwaerts", U"12ab34", Liste({U"\x16"}), {.vorwaerts = false}, U"12|*a|*b|34", 2},
      {"Zahl am Anfang rueckwaerts", U"123a", Liste({U"\x02"}), {.vorwaerts = false}, U"*123|a", 1},
      {"Ziffer", U"a12", Liste({U"\x01"}), {}, U"a|*1|*2", 2},
      {"ueberlappend vorwaerts", U"aaa", Liste({U"aa"}), {}, U"*aa|a", 1},
      {"ueberlappend rueckwaerts", U"aaa", Liste({U"aa"}), {.vorwaerts = false}, U"a|*aa", 1},
      {"CR LF", U"\r\na\r\n", Liste({U"\r\n"}), {}, U"*\r\n|a|*\r\n", 2},
      {"CR allein ist ein Text", U"a\rb\x0D", Liste({U"\r"}), {}, U"a|*\r|b|*\r", 2},
      {"Tab ist ein Text", U"a\t b", Liste({U"\t"}), {}, U"a|*\t| |b", 1},
      {"laengstes Muster zuletzt", U"abc", Liste({U"a", U"abc"}), {}, U"*abc", 1},
      {"laengstes Muster zuerst", U"abc", Liste({U"abc", U"a"}), {}, U"*abc", 1},
      {"Text und Klasse", U"abc", Liste({U"ab", U"\x08"}), {}, U"*ab|*c", 2},
      {"Zahl verlaengert auch ohne Treffer", U"x12", Liste({U"x1", U"\x16"}), {}, U"*x1|2", 1},
      {"markWert false", U"ab12", Liste({U"\x02"}), {.markWert = false}, U"*a|*b|12", 2},
      {"ohne Gross/Klein", U"xaBy", Liste({U"AB"}), {.grossKlein = false}, U"x|*aB|y", 1},
      {"mit Gross/Klein", U"xaBy", Liste({U"AB"}), {}, U"x|a|B|y", 0},
      {"Umlaute ohne Gross/Klein", U"ÄRGER", Liste({U"är"}), {.grossKlein = false}, U"*ÄR|G|E|R", 1},
      {"Klassen ohne Gross/Klein", U"aB", Liste({U"\x06"}), {.grossKlein = false}, U"a|*B", 1},
      {"Beliebig", U"ab", Liste({Text(1, U'\0')}), {}, U"*a|*b", 2},
      {"3 nie", U"a\x03", Liste({U"\x03"}), {}, U"a|\x03", 0},
      {"23 immer", U"a\x17", Liste({U"\x17"}), {}, U"*a|*\x17", 2},
      {"leeres Muster", U"a\r\n", Liste({U""}), {}, U"*a|*\r|*\n", 3},
      {"leeres Muster laesst andere verlaengern", U"abc", Liste({U"", U"bc"}), {}, U"*a|*bc", 2},
      {"rueckwaerts am Anfang zu kurz", U"ab", Liste({U"abc"}), {.vorwaerts = false}, U"a|b", 0},
      {"Leer und Sonderzeichen", U"a \t\u00A0", Liste({U"\x07"}), {}, U"a|* |\t|\u00A0", 1},
      {"Sonderzeichen", U"a \t\u00A0", Liste({U"\x05"}), {}, U"a| |*\t|*\u00A0", 2},
      {"Auswahl 1", U"a1b2c3d4", Liste({U"\x01"}), {.auswahl = 1, .nummer = 1}, U"a|*1|b|2|c|3|d|4", 1},
      {"Auswahl 1 von hinten", U"a1b2c3d4", Liste({U"\x01"}), {.zaehlVorwaerts = false, .auswahl = 1, .nummer = 1},
       U"a|1|b|2|c|3|d|*4", 1},
      {"Auswahl 1 Nummer -1", U"a1b2c3d4", Liste({U"\x01"}), {.auswahl = 1, .nummer = -1}, U"a|*1|b|2|c|3|d|4", 1},
      {"Auswahl 1 Nummer Minimum", U"a1b2", Liste({U"\x01"}), {.auswahl = 1, .nummer = kMin}, U"a|1|b|2", 0},
      {"Auswahl 1 Nummer 0", U"a1b2", Liste({U"\x01"}), {.auswahl = 1, .nummer = 0}, U"a|1|b|2", 0},
      {"Auswahl 1 rueckwaerts", U"a1b2c3d4", Liste({U"\x01"}), {.vorwaerts = false, .auswahl = 1, .nummer = 1},
       U"a|1|b|2|c|3|d|*4", 1},
      {"Auswahl 1 rueckwaerts von hinten", U"a1b2c3d4", Liste({U"\x01"}),
       {.vorwaerts = false, .zaehlVorwaerts = false, .auswahl = 1, .nummer = 1}, U"a|*1|b|2|c|3|d|4", 1},
      {"Auswahl 2", U"a1b2c3", Liste({U"\x01"}), {.auswahl = 2, .nummer = 2}, U"a|*1|b|2|c|*3", 2},
      {"Auswahl 2 Nummer Minimum", U"a1b2", Liste({U"\x01"}), {.auswahl = 2, .nummer = kMin}, U"a|*1|b|*2", 2},
      {"Auswahl 3", U"1a22b333", Liste({U"\x01"}), {.auswahl = 3, .nummer = 2}, U"1|a|2|*2|b|3|*3|3", 2},
      {"Auswahl 3 von hinten", U"1a22b333", Liste({U"\x01"}), {.zaehlVorwaerts = false, .auswahl = 3, .nummer = 2},
       U"1|a|*2|2|b|3|*3|3", 2},
      {"Auswahl 3 Nummer 1", U"1a22b333", Liste({U"\x01"}), {.auswahl = 3, .nummer = 1}, U"*1|a|*2|2|b|*3|3|3", 3},
      {"Auswahl 4", U"a1b2c3", Liste({U"\x01"}), {.auswahl = 4, .nummer = 2}, U"a|*1|b|*2|c|3", 2},
      {"Auswahl 4 Nummer 0", U"a1b2c3", Liste({U"\x01"}), {.auswahl = 4, .nummer = 0}, U"a|1|b|2|c|3", 0},
      {"Auswahl 4 von hinten", U"a1b2c3", Liste({U"\x01"}), {.zaehlVorwaerts = false, .auswahl = 4, .nummer = 2},
       U"a|1|b|*2|c|*3", 2},
      {"Auswahl 0 ist alles", U"a1b2", Liste({U"\x01"}), {.auswahl = 0, .nummer = 1}, U"a|*1|b|*2", 2},
      {"Auswahl 5 ist alles", U"a1b2", Liste({U"\x01"}), {.auswahl = 5, .nummer = 1}, U"a|*1|b|*2", 2},
      {"Auswahl Minimum ist alles", U"a1b2", Liste({U"\x01"}), {.auswahl = kMin, .nummer = 1}, U"a|*1|b|*2", 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Segmente s;
    s.positionen = {7, 8};  // leftovers of an earlier call must go
    EXPECT_EQ(Zerlegen(f.text, f.muster, f.optionen, s), f.markierte);
    EXPECT_EQ(Zeigen(Darstellung(f.text, s)), Zeigen(f.erwartet));
    // The three lists share one index, so they must be equally long; the leftovers above had
    // filled just one of them.
    EXPECT_EQ(s.laengen.size(), s.positionen.size());
    EXPECT_EQ(s.markiert.size(), s.positionen.size());
  }
}

TEST(ZeichenKomplex, EntfernenUndErsetzen) {
  struct Fall { const char* name; Text text, muster, ersatz; bool grossKlein; std::u32string_view entfernt, ersetzt; };
  // The replacement is not scanned again, so replacing a by aa in aXa gives aaXaa. A digit run
  // under code 2 is one match and gives one #. An empty pattern matches character by character, so
  // removing leaves nothing.
  const Fall faelle[] = {
      {"leerer Text", U"", U"a", U"x", true, U"", U""},
      {"leeres Muster", U"a\r\nb", U"", U"-", true, U"", U"----"},
      {"ueberlappend", U"aaa", U"aa", U"x", true, U"a", U"xa"},
      {"Zahl", U"a1b22c", U"\x02", U"#", true, U"abc", U"a#b#c"},
      {"nicht Zahl", U"12ab3", U"\x16", U"-", true, U"123", U"12--3"},
      {"ohne Gross/Klein", U"xaBy", U"AB", U"-", false, U"xy", U"x-y"},
      {"mit Gross/Klein", U"xaBy", U"AB", U"-", true, U"xaBy", U"xaBy"},
      {"Umlaute", U"ÄRGER ärger Ärger", U"ärger", U"Zorn", false, U"  ", U"Zorn Zorn Zorn"},
      {"Leer nur 32", U"a b\tc\u00A0d", U"\x07", U"_", true, U"ab\tc\u00A0d", U"a_b\tc\u00A0d"},
      {"Sonderzeichen", U"a b\tc\u00A0d", U"\x05", U"_", true, U"a bcd", U"a b_c_d"},
      {"Buchstaben", U"Straße 中文 Ωmega", U"\x08", U"", false, U" 中文 ", U" 中文 "},
      {"Gross", U"ÄaßẞB", U"\x06", U"+", true, U"aß", U"+aß++"},
      {"CR LF", U"a\r\n\r\nb\r\n", U"\r\n", U"|", true, U"ab", U"a||b|"},
      {"Ersatz enthaelt Muster", U"aXa", U"a", U"aa", true, U"X", U"aaXaa"},
      {"maskierte Bytes", U"\xDC80" U"a\xDCFF", U"\x05", U"?", true, U"a", U"?a?"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Zeigen(AlleEntfernen(f.text, f.muster, f.grossKlein)), Zeigen(f.entfernt));
    EXPECT_EQ(Zeigen(AlleErsetzen(f.text, f.muster, f.ersatz, f.grossKlein)), Zeigen(f.ersetzt));
  }
}

TEST(ZeichenKomplex, SegmenteErsetzenModi) {
  struct Fall { const char* name; Text text; std::int32_t modus; std::u32string_view erwartet; };
  // Modus 0 writes the replacement for each flagged segment, 1 once per run of adjacent ones, and
  // the other values tried drop them: the same text gives a__b___c with 0 and a_b_c with 1.
  for (const Fall& f : {Fall{"jedes", U"a  b   c", 0, U"a__b___c"}, Fall{"je Lauf", U"a  b   c", 1, U"a_b_c"},
                        Fall{"je Lauf am Anfang", U"  a ", 1, U"_a_"}, Fall{"weg", U" a  b ", 2, U"ab"},
                        Fall{"weg negativ", U" a  b ", -1, U"ab"}}) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(SegmenteErsetzen(f.text, Liste({U"\x07"}), U"_", {}, f.modus), f.erwartet);
  }
  EXPECT_EQ(SegmenteEntfernen(U"a1b2c3", Liste({U"\x01"}), {.auswahl = 1, .nummer = 2}), U"a1bc3");
  // With markWert false the parts that do not match are the flagged ones, so the number is what
  // remains.
  EXPECT_EQ(SegmenteEntfernen(U"ab12", Liste({U"\x02"}), {.markWert = false}), U"12");
  EXPECT_EQ(SegmenteEntfernen(U"aaa", Liste({U"aa"}), {.vorwaerts = false}), U"a");
  EXPECT_EQ(SegmenteErsetzen(U"Aa1", Liste({U"\x08"}), U"x", {.grossKlein = false}, 1), U"x1");
}

TEST(ZeichenKomplex, Abschneiden) {
  struct Fall { const char* name; Text text; TextListe muster; bool grossKlein, markWert, vorwaerts; std::u32string_view erwartet; };
  // Segments are dropped from one end as long as they are flagged; the first unflagged one stops
  // it. vorwaerts true trims the front, false the back. Text is also cut from that side, so the
  // back of a1b234 loses 234 as one number and keeps the 1 behind b.
  const Fall faelle[] = {
      {"hinten alles", U"abab", Liste({U"ab"}), true, true, false, U""},
      {"hinten", U"xabab", Liste({U"ab"}), true, true, false, U"x"},
      {"hinten nichts", U"abx", Liste({U"ab"}), true, true, false, U"abx"},
      {"vorne", U"ababx", Liste({U"ab"}), true, true, true, U"x"},
      {"vorne nichts", U"xab", Liste({U"ab"}), true, true, true, U"xab"},
      {"vorne ueberlappend", U"aaa", Liste({U"aa"}), true, true, true, U"a"},
      {"hinten ueberlappend", U"aaa", Liste({U"aa"}), true, true, false, U"a"},
      {"leerer Text", U"", Liste({U"a"}), true, true, true, U""},
      {"ohne Muster", U"abc", Liste({}), true, true, true, U"abc"},
      {"markWert false", U"xy12", Liste({U"\x01"}), true, false, true, U"12"},
      {"ohne Gross/Klein", U"ABabx", Liste({U"ab"}), false, true, true, U"x"},
      {"hinten Zahl", U"a1b234", Liste({U"\x02"}), true, true, false, U"a1b"},
      {"mehrere Muster", U" .a. ", Liste({U"\x07", U"."}), true, true, true, U"a. "},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(EndeAbschneiden(f.text, f.muster, f.grossKlein, f.markWert, f.vorwaerts), f.erwartet);
  }
}

TEST(ZeichenKomplex, BeidseitsAbschneiden) {
  struct Fall { Text text, muster; std::u32string_view erwartet; };
  // The front goes first, then the back of what is left: aaaaa with aa loses two pairs in front
  // and one a remains. Letter case counts, so x does not trim XaX. With \r\n as the pattern a lone
  // \r or \n stays.
  for (const Fall& f : {Fall{U"\r\na\r\nb\r\n\r\n", U"\r\n", U"a\r\nb"}, Fall{U"\r\n\r\n", U"\r\n", U""},
                        Fall{U"XaX", U"x", U"XaX"}, Fall{U"xax", U"x", U"a"}, Fall{U"", U"x", U""},
                        Fall{U"xxx", U"x", U""}, Fall{U"--a--", U"", U""}, Fall{U"..a.b..", U"\x05", U"a.b"},
                        Fall{U"  Name  ", U"\x07", U"Name"}, Fall{U"aaaa", U"aa", U""},
                        Fall{U"aaaaa", U"aa", U"a"}, Fall{U"baaa", U"aa", U"ba"},
                        Fall{U"\r\n\ra\n\r\n", U"\r\n", U"\ra\n"}, Fall{U"12ab3", U"\x02", U"ab"}}) {
    SCOPED_TRACE(Zeigen(f.text) + " / " + Zeigen(f.muster));
    EXPECT_EQ(Zeigen(BeidseitsAbschneiden(f.text, f.muster)), Zeigen(f.erwartet));
  }
}

// Random texts, pattern lists and options, drawn from characters that make matches likely.
class Zufall {
 public:
  explicit Zufall(unsigned saat) : gen_(saat) {}
  // The upper bound is included, which is why callers that pick an index pass the size minus one.
  std::size_t Bis(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(gen_); }
  bool Ja() { return Bis(1) == 1; }

  Text TextAus(std::size_t maxLaenge) {
    // A repeated character is drawn more often. The Kelvin sign and İ bring in letters whose lower
    // case is an ASCII letter.
    static constexpr std::u32string_view kZeichen = U"aAbB1122  \r\n.-ßäÄ中\tİ\u212Ak\xDC80";
    Text t(Bis(maxLaenge), U' ');
    for (Zeichen& c : t) c = kZeichen[Bis(kZeichen.size() - 1)];
    return t;
  }
  Text Muster() {
    // One draw in three is a class code; the rest are literal texts of 0 to 3 characters, so empty
    // patterns occur too.
    if (Bis(2) == 0) {  // a class code
      static constexpr Zeichen kCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23, 24, 25, 26, 27, 28};
      return Text(1, kCodes[Bis(std::size(kCodes) - 1)]);
    }
    return TextAus(3);
  }
  TextListe MusterListe() {
    TextListe liste{Text()};
    for (std::size_t n = Bis(3); n > 0; --n) liste.push_back(Muster());
    return liste;
  }
  ZerlegenOptionen Optionen() {
    // Braces evaluate from left to right, so the draws always reach the same options. auswahl runs
    // from 0 to 5, one past each end of the selecting values 1 to 4, and nummer from -3 to 3.
    return {Ja(), Ja(), Ja(), Ja(), static_cast<std::int32_t>(Bis(5)), static_cast<std::int32_t>(Bis(6)) - 3};
  }

 private:
  std::mt19937 gen_;
};

TEST(ZeichenKomplex, SegmenteDeckenDenTextOhneLueckeUndUeberlappung) {
  Zufall zufall(1);
  for (int runde = 0; runde < 20000; ++runde) {
    const Text text = zufall.TextAus(12);
    const TextListe muster = zufall.MusterListe();
    const ZerlegenOptionen o = zufall.Optionen();
    SCOPED_TRACE(Zeigen(text) + " " + Zeigen(muster) + " gk " + std::to_string(o.grossKlein) + " mw " +
                 std::to_string(o.markWert) + " vw " + std::to_string(o.vorwaerts) + " zv " +
                 std::to_string(o.zaehlVorwaerts) + " aw " + std::to_string(o.auswahl) + " nr " +
                 std::to_string(o.nummer));
    Segmente s;
    const std::int32_t markierte = Zerlegen(text, muster, o, s);
    ASSERT_EQ(s.laengen.size(), s.positionen.size());
    ASSERT_EQ(s.markiert.size(), s.positionen.size());
    // naechste is the position where the next segment must begin. For ab12 cut into a, b and 12 it
    // goes 1, 2, 3, 5 and ends one past the four characters.
    std::int32_t naechste = 1, gezaehlt = 0;
    for (std::int32_t i = 1; i <= s.Anzahl(); ++i) {
      ASSERT_EQ(s.positionen[i], naechste);
      // An empty segment would pass the position check, so the length is tested on its own.
      ASSERT_GE(s.laengen[i], 1);
      naechste += s.laengen[i];
      gezaehlt += s.markiert[i];
    }
    ASSERT_EQ(naechste, static_cast<std::int32_t>(text.size()) + 1);
    ASSERT_EQ(markierte, gezaehlt);
    // The selection only clears flags: the same cut with every match kept has a superset of them.
    Segmente alle;
    ZerlegenOptionen ohneAuswahl = o;
    // Values outside 1 to 4 select every match; 9 is one that Optionen never draws.
    ohneAuswahl.auswahl = 9;
    Zerlegen(text, muster, ohneAuswahl, alle);
    ASSERT_EQ(alle.positionen, s.positionen);
    for (std::int32_t i = 1; i <= s.Anzahl(); ++i) ASSERT_TRUE(alle.markiert[i] || !s.markiert[i]);
  }
}

// What EndeAbschneiden does, read straight off the segment list.
Text EndeAbschneidenUeberListe(const Text& text, const TextListe& muster, bool grossKlein, bool markWert,
                               bool vorwaerts) {
  Segmente s;
  // Auswahl 9 keeps all matches, so nummer has no influence. With nothing flagged there is nothing
  // to trim.
  if (Zerlegen(text, muster, {grossKlein, markWert, vorwaerts, true, 9, 4711}, s) == 0) return text;
  if (vorwaerts) {
    std::int32_t i = 1;
    while (i <= s.Anzahl() && s.markiert[i]) ++i;
    return i > s.Anzahl() ? Text() : text.substr(s.positionen[i] - 1);
  }
  std::int32_t i = s.Anzahl();
  while (i >= 1 && s.markiert[i]) --i;
  // The last unflagged segment ends at position plus length minus 1, which is also the number of
  // characters to keep: for a1b234 trimmed of its last number, b at 3 with length 1 leaves 3.
  return i < 1 ? Text() : text.substr(0, s.positionen[i] + s.laengen[i] - 1);
}

// AlleEntfernen, AlleErsetzen, EndeAbschneiden and BeidseitsAbschneiden walk the segments without
// recording them; they must give what the segment lists give.
TEST(ZeichenKomplex, SchnelleWegeGleichenDenSegmentlisten) {
  Zufall zufall(2);
  for (int runde = 0; runde < 20000; ++runde) {
    const Text text = zufall.TextAus(runde % 10 == 0 ? 60 : 12);
    const Text muster = runde % 3 == 0 ? zufall.Muster() : zufall.TextAus(3);
    const Text ersatz = zufall.TextAus(2);
    const bool grossKlein = zufall.Ja();
    const TextListe liste{Text(), muster};
    SCOPED_TRACE(Zeigen(text) + " / " + Zeigen(muster) + " / " + Zeigen(ersatz) + " gk " +
                 std::to_string(grossKlein));
    ZerlegenOptionen o;
    o.grossKlein = grossKlein;
    ASSERT_EQ(AlleEntfernen(text, muster, grossKlein), SegmenteEntfernen(text, liste, o));
    ASSERT_EQ(AlleErsetzen(text, muster, ersatz, grossKlein), SegmenteErsetzen(text, liste, ersatz, o, 0));
    const TextListe mehrere = zufall.MusterListe();
    for (const bool markWert : {true, false}) {
      for (const bool vorwaerts : {true, false}) {
        ASSERT_EQ(EndeAbschneiden(text, mehrere, grossKlein, markWert, vorwaerts),
                  EndeAbschneidenUeberListe(text, mehrere, grossKlein, markWert, vorwaerts))
            << Zeigen(mehrere) << " mw " << markWert << " vw " << vorwaerts;
      }
    }
    // The inner call trims the front and the outer one the back, both respecting letter case.
    // Swapping them could change which characters of an overlapping pattern remain.
    ASSERT_EQ(BeidseitsAbschneiden(text, muster),
              EndeAbschneidenUeberListe(EndeAbschneidenUeberListe(text, liste, true, true, true), liste, true,
                                        true, false));
  }
}

TEST(ZeichenKomplex, GrosseTexte) {
  // A large text exercises the paths that search instead of stepping.
  Text zeile = U"Kapitel 01\r\n";
  Text text;
  for (int i = 0; i < 5000; ++i) text += zeile;
  const Text ohne = AlleEntfernen(text, U"\r\n", true);
  // Each line of 12 characters loses its two line-end characters: 60000 become 50000.
  EXPECT_EQ(ohne.size(), text.size() - 2 * 5000);
  EXPECT_EQ(ohne.find(U'\n'), Text::npos);
  // A replaced line has 9 characters, so 24 cover two lines and the first 6 of the third.
  EXPECT_EQ(AlleErsetzen(text, U"KAPITEL", U"Teil", false).substr(0, 24), U"Teil 01\r\nTeil 01\r\nTeil 0");
  // One line end goes in front and one at the back; those between the lines must stay.
  EXPECT_EQ(BeidseitsAbschneiden(U"\r\n" + text, U"\r\n"), text.substr(0, text.size() - 2));
}

}  // namespace
}  // namespace ordalis
