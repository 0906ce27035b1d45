#include "lib/_lx_Feld_3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace ordalis {
namespace {

using Folge = std::vector<std::int32_t>;

std::string U8(const Text& t) { return NachUtf8(t); }

// The block insertion exactly as the sorter is meant to run it, with one-based blocks whose
// element 0 holds their fill; the oracle for equal keys, block splits and intransitive comparisons.
template <class Vergleich>
Folge NachVerfahren(std::int32_t anzahl, Vergleich vergleiche) {
  Folge folge(static_cast<std::size_t>(anzahl) + 1);
  folge[0] = anzahl;
  if (anzahl == 0) return folge;
  const int kapazitaet =
      std::max(100, static_cast<int>(std::trunc(std::sqrt(static_cast<double>(anzahl)) * 1.33)) + 1);
  std::vector<std::vector<std::int32_t>> bloecke(2);  // element 0 unused
  bloecke[1].assign(kapazitaet + 1, 0);
  bloecke[1][0] = 1;
  bloecke[1][1] = 1;
  for (std::int32_t k = 2; k <= anzahl; ++k) {
    int lo = 1, hi = static_cast<int>(bloecke.size()) - 1, mitte = 0, c = 0;
    do {
      mitte = (lo + hi) / 2;
      c = vergleiche(k, bloecke[mitte][1]);
      if (c > 0) lo = mitte + 1;
      if (c < 0) hi = mitte - 1;
    } while (c != 0 && lo <= hi);
    int b = c == 0 ? mitte : lo - 1;
    if (b < 1) b = 1;
    std::vector<std::int32_t>& block = bloecke[b];
    lo = 1;
    hi = block[0];
    do {
      mitte = (lo + hi) / 2;
      c = vergleiche(k, block[mitte]);
      if (c > 0) lo = mitte + 1;
      if (c < 0) hi = mitte - 1;
    } while (c != 0 && lo <= hi);
    int pos = c == 0 ? mitte + 1 : lo;
    if (pos < 1) pos = 1;
    for (int i = block[0]; i >= pos; --i) block[i + 1] = block[i];
    block[pos] = k;
    ++block[0];
    if (block[0] == kapazitaet) {
      std::vector<std::int32_t> neu(kapazitaet + 1, 0);
      const int bleiben = kapazitaet - kapazitaet / 2;
      for (int i = bleiben + 1; i <= kapazitaet; ++i) neu[++neu[0]] = block[i];
      block[0] = bleiben;
      bloecke.insert(bloecke.begin() + b + 1, std::move(neu));
    }
  }
  std::size_t n = 1;
  for (std::size_t b = 1; b < bloecke.size(); ++b) {
    for (int i = 1; i <= bloecke[b][0]; ++i) folge[n++] = bloecke[b][i];
  }
  return folge;
}

Folge NachVerfahren(const TextListe& liste) {
  return NachVerfahren(static_cast<std::int32_t>(liste.size()) - 1,
                       [&](std::int32_t k, std::int32_t j) { return DeutschVergleichen(liste[k], liste[j]); });
}

Text Zufallstext(std::mt19937& zufall, const Text& alphabet, int maxLaenge) {
  Text t(std::uniform_int_distribution<int>(0, maxLaenge)(zufall), U' ');
  for (char32_t& c : t) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(zufall)];
  return t;
}

TextListe Zufallsliste(std::mt19937& zufall, const Text& alphabet, int anzahl, int maxLaenge) {
  TextListe liste(1);
  for (int i = 0; i < anzahl; ++i) liste.push_back(Zufallstext(zufall, alphabet, maxLaenge));
  return liste;
}

// The letters the rules rewrite, with the characters that share their weights (á, å) and others.
const Text kAlphabet = U"aAäÄoOöÖuUüÜsSßbB-+' ._,12éáå";
// Further characters that meet the rules in unusual ways: NFD marks, long s, capital sharp s,
// Greek sigmas (lower-cased by context), a mark that composes with nothing, dashes, and characters
// that expand to several letters with an s, a, o or u inside: № ("no"), ㍱ ("hpa"), ㏇ ("co."),
// ㍴ ("bar"), ﬆ ("st"), æ ("ae"), with n, h, p, c, t and r to meet them.
const Text kAlphabetSchwer = kAlphabet + U"\u0301\u0308\u0338ſẞΣσςøšÓó–—№㍱㏇㍴ﬆænhpctr";

// Every printable Windows-1252 character in the order of the Windows comparison (German locale,
// letter case ignored), smallest first; the characters of one entry compare equal. The soft
// hyphen counts for nothing; ä, ö, ü, ß and the hyphen land where the rewriting puts them.
const std::vector<Text> kWindowsFolge = {
    U"\u00AD", U"'", U"–", U"—", U" ", U"\u00A0", U"!", U"\"", U"#", U"$", U"%", U"&", U"(",
    U")", U"*", U",", U".", U"/", U":", U";", U"?", U"@", U"[", U"\\", U"]", U"^ˆ", U"_", U"`",
    U"{", U"|", U"}", U"~", U"¡", U"¦", U"¨", U"¯", U"´", U"¸", U"¿", U"˜", U"‘", U"’", U"‚",
    U"“", U"”", U"„", U"‹", U"›", U"¢", U"£", U"¤", U"¥", U"€", U"-", U"+", U"<", U"=", U">",
    U"±", U"«", U"»", U"×", U"÷", U"§", U"©", U"¬", U"®", U"°", U"µ", U"¶", U"·", U"…", U"†",
    U"‡", U"•", U"‰", U"0", U"¼", U"½", U"¾", U"1", U"¹", U"2", U"²", U"3", U"³", U"4", U"5",
    U"6", U"7", U"8", U"9", U"Aa", U"ª", U"Áá", U"Àà", U"Ââ", U"Ãã", U"Åå", U"Ää", U"Ææ", U"Bb",
    U"Cc", U"Çç", U"Dd", U"Ðð", U"Ee", U"Éé", U"Èè", U"Êê", U"Ëë", U"Ff", U"ƒ", U"Gg", U"Hh",
    U"Ii", U"Íí", U"Ìì", U"Îî", U"Ïï", U"Jj", U"Kk", U"Ll", U"Mm", U"Nn", U"Ññ", U"Oo", U"º",
    U"Óó", U"Òò", U"Ôô", U"Õõ", U"Øø", U"Öö", U"Œœ", U"Pp", U"Qq", U"Rr", U"Ss", U"Šš", U"ß",
    U"Tt", U"Þþ", U"™", U"Uu", U"Úú", U"Ùù", U"Ûû", U"Üü", U"Vv", U"Ww", U"Xx", U"Yy", U"Ýý",
    U"Ÿÿ", U"Zz", U"Žž",
};

// All of them in one alphabet, for random names.
const Text kAlphabetWindows = [] {
  Text alle;
  for (const Text& gruppe : kWindowsFolge) alle += gruppe;
  return alle;
}();

// ---------------------------------------------------------------------------------------------

TEST(DeutschVergleichen, EinzelneVergleiche) {
  struct Fall { Text a, b; int erwartet; };
  const Fall faelle[] = {
      {U"Apfel", U"apfel", 0},           // letter case counts for nothing
      {U"ÄPFEL", U"äpfel", 0},
      {U"STRAẞE", U"straße", 0},         // capital sharp s like ß
      {U"Bar", U"Barsch", -1},
      {U"Barsch", U"Bär", -1},           // ä after every a-word ...
      {U"Bär", U"Bz", -1},               // ... and before the next letter
      {U"Azzz", U"Ä", -1},
      {U"Ä", U"B", -1},
      {U"Ärger", U"Argument", 1},        // upper-case umlaut like lower-case
      {U"Ozzz", U"Ö", -1},
      {U"Öl", U"P", -1},
      {U"Ol", U"Öl", -1},
      {U"Uzzz", U"Über", -1},
      {U"Über", U"V", -1},
      {U"ÜBER", U"Uz", 1},
      {U"Szzz", U"ß", -1},               // ß after s ...
      {U"ß", U"T", -1},                  // ... and before t
      {U"Masse", U"Maße", -1},           // double s before ß
      {U"Mast", U"Maße", -1},
      {U"Strasse", U"Straße", -1},
      {U"a-b", U"a+b", -1},              // hyphen before plus at the same place
      {U"co-op", U"coop", -1},           // hyphens are not passed over
      {U"ab-c", U"abc", -1},
      {U"10", U"2", -1},                 // digits one by one
      {U"Kapitel 10", U"Kapitel 2", -1},
      {U"name.x", U"name_x", -1},        // Windows punctuation order
      {U"name x", U"name.x", -1},
      {U"A\u0308pfel", U"Äpfel", 0},     // NFD counts as the composed umlaut
      {U"A\u0308", U"Azzz", 1},
      {U"Sa", U"Sá", -1},                // accent breaks a tie
      {U"O Briain", U"Ó Briain", -1},
      {U"Æsop", U"Aesop", 0},            // ligatures as their two letters
      {U"ŒUVRE", U"oeuvre", 0},
      {U"Þorn", U"Thorn", 0},            // thorn as th
      {U"½ Liter", U"1 Liter", -1},      // fractions between 0 and 1
      {U"¾ Liter", U"1/4 Liter", -1},
      {U"Preis €", U"Preis +", -1},      // currency signs before + ...
      {U"Preis €", U"Preis-", -1},       // ... and before the hyphen the rules make "+1"
      {U"a\u00A0b", U"a c", 1},         // the no-break space is no blank
      {U"ƒ", U"fa", -1},                 // ƒ an accented f
      {U"µm", U"mm", -1},                // µ a sign, not a letter
      {U"Lãs", U"Lås", -1},              // tilde before ring
      {U"", U"a", -1},
      {U"", U"", 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(U8(f.a) + " <> " + U8(f.b));
    EXPECT_EQ(DeutschVergleichen(f.a, f.b), f.erwartet);
    EXPECT_EQ(DeutschVergleichen(f.b, f.a), -f.erwartet);
  }
}

// Every pair of single characters, both ways round.
TEST(DeutschVergleichen, WindowsFolgeDerEinzelnenZeichen) {
  for (std::size_t i = 0; i < kWindowsFolge.size(); ++i) {
    for (std::size_t j = 0; j < kWindowsFolge.size(); ++j) {
      const int erwartet = i < j ? -1 : i > j ? 1 : 0;
      for (char32_t a : kWindowsFolge[i]) {
        for (char32_t b : kWindowsFolge[j]) {
          ASSERT_EQ(DeutschVergleichen(Text(1, a), Text(1, b)), erwartet) << U8(Text(1, a)) << " <> " << U8(Text(1, b));
        }
      }
    }
  }
}

TEST(DeutschVergleichen, IstAntisymmetrisch) {
  std::mt19937 zufall(7);
  for (int i = 0; i < 20000; ++i) {
    const Text a = Zufallstext(zufall, kAlphabetSchwer, 6), b = Zufallstext(zufall, kAlphabetSchwer, 6);
    const int ab = DeutschVergleichen(a, b);
    ASSERT_TRUE(ab == -1 || ab == 0 || ab == 1) << U8(a) << " <> " << U8(b);
    ASSERT_EQ(ab, -DeutschVergleichen(b, a)) << U8(a) << " <> " << U8(b);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(SortierFolge, ListeMitBekannterFolge) {
  // Groups in ascending order; the names inside a group compare equal.
  const std::vector<std::vector<Text>> gruppen = {
      {U"10"}, {U"2"}, {U"A"}, {U"a-b"}, {U"a+b"}, {U"ab-c"}, {U"ab+c"}, {U"abc"}, {U"Affe"},
      {U"apfel", U"Apfel"}, {U"archiv.tar"}, {U"Äpfel"}, {U"b"}, {U"Bar"}, {U"Barsch"}, {U"Bär"},
      {U"co-op"}, {U"coop"}, {U"Kapitel 1"}, {U"Kapitel 10"}, {U"Kapitel 2"}, {U"Mass"},
      {U"Masse"}, {U"Mast"}, {U"Maße"}, {U"Maßstab"}, {U"name x"}, {U"name.x"}, {U"name_x"},
      {U"Ol"}, {U"Oma"}, {U"Öl"}, {U"Uber"}, {U"Ufer"}, {U"Über"}, {U"Zeug", U"zeug"}};
  TextListe liste(1);
  std::vector<std::size_t> gruppeVon(1);
  for (std::size_t g = 0; g < gruppen.size(); ++g) {
    for (const Text& t : gruppen[g]) {
      liste.push_back(t);
      gruppeVon.push_back(g);
    }
  }
  for (std::size_t g = 0; g + 1 < gruppen.size(); ++g) {
    SCOPED_TRACE(U8(gruppen[g].back()) + " < " + U8(gruppen[g + 1].front()));
    EXPECT_EQ(DeutschVergleichen(gruppen[g].back(), gruppen[g + 1].front()), -1);
    if (gruppen[g].size() == 2) {
      EXPECT_EQ(DeutschVergleichen(gruppen[g][0], gruppen[g][1]), 0);
    }
  }

  std::mt19937 zufall(11);
  std::vector<std::size_t> reihenfolge(liste.size() - 1);
  std::iota(reihenfolge.begin(), reihenfolge.end(), 1);
  for (int runde = 0; runde < 20; ++runde) {
    SCOPED_TRACE("Runde " + std::to_string(runde));
    TextListe gemischt(1);
    std::vector<std::size_t> gemischtGruppe(1);
    for (std::size_t i : reihenfolge) {
      gemischt.push_back(liste[i]);
      gemischtGruppe.push_back(gruppeVon[i]);
    }
    const Folge folge = SortierFolge(gemischt);
    ASSERT_EQ(folge.size(), liste.size());
    ASSERT_EQ(folge[0], static_cast<std::int32_t>(liste.size() - 1));
    for (std::size_t i = 1; i < folge.size(); ++i) {
      EXPECT_EQ(gemischtGruppe[folge[i]], gruppeVon[i]) << "Stelle " << i << ": " << U8(gemischt[folge[i]]);
    }
    EXPECT_EQ(folge, NachVerfahren(gemischt));
    std::shuffle(reihenfolge.begin(), reihenfolge.end(), zufall);
  }
}

TEST(SortierFolge, KleineListen) {
  struct Fall { const char* name; TextListe liste; Folge erwartet; };
  const Fall faelle[] = {
      {"leere Liste", TextListe(1), {0}},
      {"Liste ohne Element 0", TextListe(), {0}},
      {"ein Eintrag", EinsBasiert({U"x"}), {1, 1}},
      {"drei Einträge", EinsBasiert({U"b", U"A", U"ä"}), {3, 2, 3, 1}},
      {"ß zwischen s und t", EinsBasiert({U"t", U"ß", U"sz", U"s"}), {4, 4, 3, 2, 1}},
      // Equal keys: 2 compares equal to 1 and goes behind it (1, 2); 3 meets 1 at the middle of
      // (1, 2) and goes directly behind it: 1, 3, 2.
      {"gleiche Schlüssel", EinsBasiert({U"b", U"B", U"b"}), {3, 1, 3, 2}},
      // 4 meets 3 at the middle of (1, 3, 2) and goes behind it: 1, 3, 4, 2.
      {"vier gleiche Schlüssel", EinsBasiert({U"b", U"B", U"b", U"B"}), {4, 1, 3, 4, 2}},
      {"NFD wie Ä", EinsBasiert({U"B", U"A\u0308pfel", U"Azur", U"Apfel"}), {4, 4, 3, 2, 1}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const TextListe vorher = f.liste;
    EXPECT_EQ(SortierFolge(f.liste), f.erwartet);
    EXPECT_EQ(f.liste, vorher);
  }
}

// Keys the rules rewrite and keys with characters that share weights with the rewritten letters
// sort exactly as the block insertion with DeutschVergleichen itself, also where that comparison
// is intransitive ("O Briain" < "Ó Briain" < "Ó Briain Söhne" < "O Briain").
TEST(SortierFolge, GleichtDerEinfuegungMitDeutschVergleichen) {
  std::mt19937 zufall(3);
  struct Fall { const char* name; Text alphabet; int anzahl, maxLaenge; };
  const Fall faelle[] = {
      {"kurze Namen, viele gleiche", kAlphabet, 300, 2},
      {"längere Namen", kAlphabet, 400, 8},
      {"schwierige Zeichen", kAlphabetSchwer, 400, 6},
      {"Windows-1252", kAlphabetWindows, 400, 6},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (int runde = 0; runde < 3; ++runde) {
      TextListe liste = Zufallsliste(zufall, f.alphabet, f.anzahl, f.maxLaenge);
      for (const Text& t : {Text(U"O Briain"), Text(U"Ó Briain"), Text(U"Ó Briain Söhne")}) liste.push_back(t);
      EXPECT_EQ(SortierFolge(liste), NachVerfahren(liste));
    }
  }
}

// Two entries: the sorter puts 2 before 1 exactly when it finds 2 smaller. Sorting both ways
// round therefore shows its comparison, which must always be DeutschVergleichen's.
TEST(SortierFolge, VergleichtPaareWieDeutschVergleichen) {
  std::vector<std::pair<Text, Text>> paare = {
      {U"Sa", U"Sá"}, {U"O Briain", U"Ó Briain"}, {U"ſ", U"S"}, {U"Maſs", U"Mass"},
      {U"aΣ", U"aσ"}, {U"aΣ", U"aς"}, {U"ΣΑΣ", U"σας"}, {U"a̸", U"a"}, {U"a+", U"a＋"},
      {U"Maße", U"Masse"}, {U"co–op", U"co-op"}, {U"a'b", U"ab"},
      // Characters that expand to several letters, an s, a, o or u not at their start.
      {U"No", U"№"}, {U"Kapitel No", U"Kapitel №"}, {U"hpa", U"㍱"}, {U"co.", U"㏇"}, {U"bar", U"㍴"},
      {U"st", U"ﬆ"}, {U"Nr. №", U"Nr. No"},
      // Windows-1252 characters the collation is tailored for.
      {U"Æsop", U"Aesop"}, {U"Æsop", U"Äsop"}, {U"Œl", U"Öl"}, {U"Þorn", U"Thorn"}, {U"Þórr", U"Thor"},
      {U"½ Liter", U"1 Liter"}, {U"Preis €", U"Preis +"}, {U"Preis €", U"Preis-"}, {U"a\u00A0b", U"a c"},
      {U"ƒ", U"fa"}, {U"Lãs", U"Lås"}, {U"µs", U"°s"}};
  std::mt19937 zufall(5);
  for (const Text* alphabet : {&kAlphabet, &kAlphabetSchwer, &kAlphabetWindows}) {
    for (int i = 0; i < 6000; ++i) paare.emplace_back(Zufallstext(zufall, *alphabet, 6), Zufallstext(zufall, *alphabet, 6));
  }
  for (const auto& [a, b] : paare) {
    const int erwartet = DeutschVergleichen(a, b);
    const bool aVorB = SortierFolge(EinsBasiert({b, a}))[1] == 2;
    const bool bVorA = SortierFolge(EinsBasiert({a, b}))[1] == 2;
    const int gefunden = aVorB ? -1 : bVorA ? 1 : 0;
    ASSERT_EQ(gefunden, erwartet) << U8(a) << " <> " << U8(b);
    ASSERT_FALSE(aVorB && bVorA);
  }
}

// Every character of the BMP with a compatibility decomposition against that decomposition ("№"
// against "No", "ﬆ" against "st", "㍱" against "hpa"): they share their primary weights, so only
// an exact comparison tells them apart, wherever in the expansion an s, a, o or u stands.
TEST(SortierFolge, VergleichtZeichenMitIhrerZerlegungWieDeutschVergleichen) {
  UErrorCode st = U_ZERO_ERROR;
  const UNormalizer2* nfkd = unorm2_getNFKDInstance(&st);
  ASSERT_TRUE(U_SUCCESS(st));
  int geprueft = 0;
  for (char32_t c = 0xA0; c < 0x10000; ++c) {
    if ((c >= 0xD800 && c < 0xE000) || (c >= 0xAC00 && c <= 0xD7A3)) continue;  // Hangul: jamo only
    UChar zerlegt[32];
    const UChar ein = static_cast<UChar>(c);
    const std::int32_t n = unorm2_normalize(nfkd, &ein, 1, zerlegt, 32, &st);
    if (U_FAILURE(st) || n <= 0 || n > 32 || (n == 1 && zerlegt[0] == ein)) {
      st = U_ZERO_ERROR;
      continue;
    }
    Text a(zerlegt, zerlegt + n);  // BMP only: no surrogate pairs
    for (const Text& davor : {Text(), Text(U"Kapitel ")}) {
      const Text x = davor + a, y = davor + Text(1, c);
      const int erwartet = DeutschVergleichen(x, y);
      const bool xVorY = SortierFolge(EinsBasiert({y, x}))[1] == 2;
      const bool yVorX = SortierFolge(EinsBasiert({x, y}))[1] == 2;
      ASSERT_EQ(xVorY ? -1 : yVorX ? 1 : 0, erwartet) << U8(x) << " <> " << U8(y);
    }
    ++geprueft;
  }
  EXPECT_GT(geprueft, 3000);
}

// The single Windows-1252 characters sorted as one list: by the collator's keys, and the ASCII
// ones with the German letters alone by the table of ASCII weights.
TEST(SortierFolge, WindowsFolgeDerEinzelnenZeichen) {
  TextListe alle(1), ascii(1);
  std::vector<std::size_t> gruppeAlle(1), gruppeAscii(1);
  for (std::size_t g = 0; g < kWindowsFolge.size(); ++g) {
    for (char32_t c : kWindowsFolge[g]) {
      alle.push_back(Text(1, c));
      gruppeAlle.push_back(g);
      if ((c >= 0x20 && c < 0x7F) || Text(U"äöüÄÖÜß").find(c) != Text::npos) {
        ascii.push_back(Text(1, c));
        gruppeAscii.push_back(g);
      }
    }
  }
  std::mt19937 zufall(29);
  for (auto [liste, gruppe] : {std::pair{&alle, &gruppeAlle}, std::pair{&ascii, &gruppeAscii}}) {
    SCOPED_TRACE(liste->size());
    for (int runde = 0; runde < 5; ++runde) {
      std::vector<std::size_t> mischung(liste->size() - 1);
      std::iota(mischung.begin(), mischung.end(), 1);
      std::shuffle(mischung.begin(), mischung.end(), zufall);
      TextListe gemischt(1);
      std::vector<std::size_t> gemischtGruppe(1);
      for (std::size_t i : mischung) {
        gemischt.push_back((*liste)[i]);
        gemischtGruppe.push_back((*gruppe)[i]);
      }
      const Folge folge = SortierFolge(gemischt);
      for (std::size_t i = 2; i < folge.size(); ++i) {
        EXPECT_LE(gemischtGruppe[folge[i - 1]], gemischtGruppe[folge[i]])
            << U8(gemischt[folge[i - 1]]) << " vor " << U8(gemischt[folge[i]]);
      }
      EXPECT_EQ(folge, NachVerfahren(gemischt));
    }
  }
}

// Lists of printable ASCII and the German letters get their keys from a table of single-character
// weights instead of the collator; the order must not change. All of printable ASCII, so every
// punctuation mark meets letters, digits, blanks, apostrophe and hyphen.
Text AsciiUndUmlaute() {
  Text alphabet;
  for (char32_t c = 0x20; c < 0x7F; ++c) alphabet += c;
  return alphabet + U"äöüÄÖÜß";
}

TEST(SortierFolge, TabellenschluesselGleichtDerEinfuegung) {
  std::mt19937 zufall(17);
  const Text alle = AsciiUndUmlaute();
  const Text eng = U"aAäÄoOöÖuUüÜsSßbB-+' ._,12~!";
  for (const Text* alphabet : {&alle, &eng}) {
    for (int maxLaenge : {3, 8}) {
      const TextListe liste = Zufallsliste(zufall, *alphabet, 400, maxLaenge);
      EXPECT_EQ(SortierFolge(liste), NachVerfahren(liste)) << U8(*alphabet) << " " << maxLaenge;
    }
  }
  // The same names once with a character outside the table, which sends all to the collator.
  TextListe liste = Zufallsliste(zufall, eng, 300, 5);
  const Folge mitTabelle = SortierFolge(liste);
  liste.push_back(U"\u00E9");
  Folge ohne = SortierFolge(liste);
  ohne.erase(std::find(ohne.begin() + 1, ohne.end(), 301));
  ohne[0] = 300;
  EXPECT_EQ(ohne, mitTabelle);
}

// Every text of one or two printable ASCII characters: a pair the collator weighs as one unit
// would sort differently by the table.
TEST(SortierFolge, TabellenschluesselAllerZweierAusAscii) {
  TextListe liste(1);
  for (char32_t a = 0x20; a < 0x7F; ++a) {
    liste.push_back(Text(1, a));
    for (char32_t b = 0x20; b < 0x7F; ++b) liste.push_back(Text{a, b});
  }
  std::shuffle(liste.begin() + 1, liste.end(), std::mt19937(23));
  EXPECT_EQ(SortierFolge(liste), NachVerfahren(liste));
}

TEST(SortierFolge, TabellenschluesselVergleichtPaareWieDeutschVergleichen) {
  std::mt19937 zufall(19);
  const Text alle = AsciiUndUmlaute();
  std::vector<std::pair<Text, Text>> paare = {
      {U"co-op", U"coop"}, {U"a'b", U"ab"}, {U"a-b", U"a'b"}, {U"Maße", U"Masse"}, {U"a b", U"a_b"},
      {U"10", U"2"}, {U"name.x", U"name_x"}, {U"a+", U"a-"}, {U"Ab", U"ab"}, {U"", U" "}, {U"~", U"+"}};
  for (int i = 0; i < 8000; ++i) paare.emplace_back(Zufallstext(zufall, alle, 4), Zufallstext(zufall, alle, 4));
  for (const auto& [a, b] : paare) {
    const int erwartet = DeutschVergleichen(a, b);
    const bool aVorB = SortierFolge(EinsBasiert({b, a}))[1] == 2;
    const bool bVorA = SortierFolge(EinsBasiert({a, b}))[1] == 2;
    ASSERT_EQ(aVorB ? -1 : bVorA ? 1 : 0, erwartet) << U8(a) << " <> " << U8(b);
    ASSERT_FALSE(aVorB && bVorA);
  }
}

// Long lists build their keys on several threads, each on its share of the names; the order must
// be that of one thread, also where names whose keys are inexact meet across the shares.
TEST(SortierFolge, GleicheFolgeMitMehrerenFaeden) {
  std::mt19937 zufall(21);
  const Text silben[] = {U"Mül", U"ler", U"Straß", U"e", U"Bär", U"Öl", U"über", U"groß", U"Maße",
                         U"Masse", U"co", U"op", U"-", U" ", U"Ó", U"O", U"Sá", U"ſ", U"a\u0308", U"σ"};
  TextListe liste(1);
  for (int i = 0; i < 3000; ++i) {
    Text name;
    for (int k = std::uniform_int_distribution<int>(1, 4)(zufall); k > 0; --k) {
      name += silben[std::uniform_int_distribution<std::size_t>(0, std::size(silben) - 1)(zufall)];
    }
    liste.push_back(name);
  }
  for (int i = 0; i < 1000; ++i) liste.push_back(Zufallstext(zufall, kAlphabetSchwer, 6));
  const Folge einer = SortierFolge(liste, 1);
  ASSERT_EQ(einer[0], 4000);
  for (int i = 2; i <= 4000; ++i) {
    ASSERT_LE(DeutschVergleichen(liste[einer[i - 1]], liste[einer[i]]), 0)
        << U8(liste[einer[i - 1]]) << " / " << U8(liste[einer[i]]);
  }
  for (unsigned faeden : {2u, 3u, 7u}) {
    SCOPED_TRACE(faeden);
    EXPECT_EQ(SortierFolge(liste, faeden), einer);
  }
  EXPECT_EQ(SortierFolge(liste), einer);
  // Above the length from which the keys are built in parallel without being asked.
  TextListe lang = liste;
  for (int i = 1; i <= 4000; ++i) lang.push_back(liste[i] + U"x");
  EXPECT_EQ(SortierFolge(lang), SortierFolge(lang, 1));
}

TEST(SortierFolge, ErgibtGeordnetePermutation) {
  std::mt19937 zufall(9);
  const Text sicher = U"aAäÄoOöÖuUüÜsSßbBzZ-+' ._,129é";
  for (int anzahl : {2, 99, 100, 101, 1000}) {
    SCOPED_TRACE(anzahl);
    const TextListe liste = Zufallsliste(zufall, sicher, anzahl, 7);
    const Folge folge = SortierFolge(liste);
    ASSERT_EQ(folge[0], anzahl);
    Folge sortiert(folge.begin() + 1, folge.end());
    std::sort(sortiert.begin(), sortiert.end());
    Folge alle(anzahl);
    std::iota(alle.begin(), alle.end(), 1);
    ASSERT_EQ(sortiert, alle);
    for (int i = 2; i <= anzahl; ++i) {
      EXPECT_LE(DeutschVergleichen(liste[folge[i - 1]], liste[folge[i]]), 0)
          << U8(liste[folge[i - 1]]) << " / " << U8(liste[folge[i]]);
    }
  }
}

TEST(SortierFolge, VerschiedeneSchluesselAuchUeberBlockgrenzen) {
  std::mt19937 zufall(13);
  for (int anzahl : {99, 100, 101, 250, 1000}) {
    SCOPED_TRACE(anzahl);
    TextListe liste(1);
    for (int i = 0; i < anzahl; ++i) {
      std::string name = "Name " + std::to_string(10000 + i);
      liste.push_back(AusUtf8(name));
    }
    std::shuffle(liste.begin() + 1, liste.end(), zufall);
    const Folge folge = SortierFolge(liste);
    for (int i = 2; i <= anzahl; ++i) ASSERT_LT(liste[folge[i - 1]], liste[folge[i]]);
  }
}

TEST(SortierFolge, FremdeSchriftenUndUngueltigeBytes) {
  TextListe liste = EinsBasiert({U"Ελληνικά", U"ΣΟΦΙΑΣ", U"σοφίας", U"中文名字", U"文件", U"😀 Bild",
                                 U"👨‍👩‍👧", AusUtf8("\xff\xfe"), AusUtf8("caf\xe9"), AusUtf8("\x80"),
                                 AusUtf8("\x81"), Text(1, U'\xD800'), Text(1, U'\xDFFF'),
                                 Text(U"a") + char32_t(0x110000), U"\U0010FFFF", Text(3, U'\0'),
                                 U"Äpfel", U"apfel", U""});
  const Folge folge = SortierFolge(liste);
  Folge sortiert(folge.begin() + 1, folge.end());
  std::sort(sortiert.begin(), sortiert.end());
  Folge alle(liste.size() - 1);
  std::iota(alle.begin(), alle.end(), 1);
  EXPECT_EQ(sortiert, alle);
  EXPECT_EQ(folge, NachVerfahren(liste));
  for (std::size_t i = 1; i < liste.size(); ++i) {
    for (std::size_t j = 1; j < liste.size(); ++j) {
      EXPECT_EQ(DeutschVergleichen(liste[i], liste[j]), -DeutschVergleichen(liste[j], liste[i]));
    }
    EXPECT_EQ(DeutschVergleichen(liste[i], liste[i]), 0);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(SortierFolgeAllgemein, Zahlen) {
  const std::vector<std::int32_t> i32 = {99, 5, -3, 5, 0};
  const std::vector<std::int32_t> i32Gleich = {0, 7, 7, 7};
  const std::vector<std::int32_t> i32Extrem = {0, INT32_MAX, INT32_MIN, 0};
  const std::vector<std::int64_t> i64 = {0, std::int64_t{1} << 40, -(std::int64_t{1} << 40), 7};
  const std::vector<std::uint8_t> bytes = {0, 200, 3, 255, 0};
  const std::vector<std::int32_t> leer;
  struct Fall { const char* name; SortierSchluessel s; Folge erwartet; };
  auto mit = [](int art, auto feld, auto wert) {
    SortierSchluessel s;
    s.art = art;
    s.*feld = wert;
    return s;
  };
  const Fall faelle[] = {
      // 3 (5) meets the first 5 and goes behind it; 4 (0) lands between -3 and 5.
      {"32 Bit", mit(15, &SortierSchluessel::i32, &i32), {4, 2, 4, 1, 3}},
      {"32 Bit gleich", mit(15, &SortierSchluessel::i32, &i32Gleich), {3, 1, 3, 2}},
      {"32 Bit Grenzen", mit(15, &SortierSchluessel::i32, &i32Extrem), {3, 2, 3, 1}},
      {"64 Bit", mit(16, &SortierSchluessel::i64, &i64), {3, 2, 3, 1}},
      {"Bytes", mit(19, &SortierSchluessel::bytes, &bytes), {4, 4, 2, 1, 3}},
      {"leere Liste", mit(15, &SortierSchluessel::i32, &leer), {0}},
      {"keine Liste", mit(16, &SortierSchluessel::i64, nullptr), {0}},
      {"Art 14", mit(14, &SortierSchluessel::i32, &i32), {0}},
      {"Art 17", mit(17, &SortierSchluessel::i32, &i32), {0}},
      {"Art 0", mit(0, &SortierSchluessel::i32, &i32), {0}},
      {"Art 23", mit(23, &SortierSchluessel::i32, &i32), {0}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(SortierFolgeAllgemein(f.s), f.erwartet);
  }
}

// Blocks split at their capacity (100, from 5654 entries 101 and more); equal keys show where.
TEST(SortierFolgeAllgemein, BlockteilungBeiGleichenSchluesseln) {
  std::mt19937 zufall(17);
  for (int anzahl : {99, 100, 101, 150, 1000, 5653, 5654, 8000}) {
    SCOPED_TRACE(anzahl);
    for (int bereich : {1, 3, 50}) {
      std::vector<std::int32_t> werte(anzahl + 1);
      for (int i = 1; i <= anzahl; ++i) werte[i] = std::uniform_int_distribution<int>(0, bereich - 1)(zufall);
      std::vector<std::int64_t> werte64(werte.begin(), werte.end());
      SortierSchluessel s;
      s.art = 15;
      s.i32 = &werte;
      const Folge erwartet = NachVerfahren(anzahl, [&](std::int32_t k, std::int32_t j) {
        return (werte[k] > werte[j]) - (werte[k] < werte[j]);
      });
      EXPECT_EQ(SortierFolgeAllgemein(s), erwartet);
      s.art = 16;
      s.i64 = &werte64;
      EXPECT_EQ(SortierFolgeAllgemein(s), erwartet);
    }
  }
  // By hand: 1..100 ascending fill the first block, which splits into 1..50 and 51..100.
  // 101 (51) meets the first entry of the second block and goes behind it; 102 (51) meets the
  // same entry again and goes directly behind it, before 101.
  std::vector<std::int32_t> werte(103);
  std::iota(werte.begin(), werte.end(), 0);
  werte[101] = werte[102] = 51;
  SortierSchluessel s;
  s.art = 15;
  s.i32 = &werte;
  Folge erwartet = {102};
  for (int i = 1; i <= 51; ++i) erwartet.push_back(i);
  erwartet.push_back(102);
  erwartet.push_back(101);
  for (int i = 52; i <= 100; ++i) erwartet.push_back(i);
  EXPECT_EQ(SortierFolgeAllgemein(s), erwartet);
}

TEST(SortierFolgeAllgemein, VerweiseUndZusammengesetzteSchluessel) {
  const TextListe a = EinsBasiert({U"Sá", U"Sa"});
  const TextListe b = EinsBasiert({U"c", U"b"});
  const TextListe ab = EinsBasiert({U"ab", U"a"});
  const TextListe leerB = EinsBasiert({U"", U"c"});
  const TextListe kurz = EinsBasiert({U"z"});
  const Text texte[] = {U"b", U"ä", U"A"};
  const std::vector<const Text*> p = {nullptr, &texte[0], &texte[1], &texte[2]};
  const std::vector<const Text*> pa = {nullptr, &a[1], &a[2]};
  const std::vector<const Text*> pb = {nullptr, &b[1], &b[2]};
  const std::vector<const Text*> mitNull = {nullptr, &texte[0], nullptr, &texte[2]};
  struct Fall { const char* name; SortierSchluessel s; Folge erwartet; };
  auto schluessel = [](int art, const TextListe* a, const TextListe* b, Text davor, Text zwischen,
                       Text danach) {
    SortierSchluessel s;
    s.art = art;
    s.a = a;
    s.b = b;
    s.davor = std::move(davor);
    s.zwischen = std::move(zwischen);
    s.danach = std::move(danach);
    return s;
  };
  auto verweise = [](int art, const std::vector<const Text*>* p, const std::vector<const Text*>* q,
                     Text zwischen, Text danach) {
    SortierSchluessel s;
    s.art = art;
    s.p = p;
    s.q = q;
    s.zwischen = std::move(zwischen);
    s.danach = std::move(danach);
    return s;
  };
  const Fall faelle[] = {
      {"Verweise", verweise(12, &p, nullptr, U"", U""), {3, 3, 2, 1}},
      {"Verweis null als leerer Text", verweise(12, &mitNull, nullptr, U"", U""), {3, 2, 3, 1}},
      // "Sá c" > "Sa b" by the letters after the blank ...
      {"A zwischen B", schluessel(21, &a, &b, U"", U" ", U""), {2, 2, 1}},
      // ... but "ä" behind or in front makes the rules put "1" behind a: "sa1 b" > "sá c".
      {"A zwischen B danach", schluessel(21, &a, &b, U"", U" ", U"ä"), {2, 1, 2}},
      {"davor A zwischen B", schluessel(21, &a, &b, U"ä", U" ", U""), {2, 1, 2}},
      {"ohne Trenner", schluessel(21, &ab, &leerB, U"", U"", U""), {2, 1, 2}},     // "ab" < "ac"
      {"Bindestrich als Trenner", schluessel(21, &ab, &leerB, U"", U"-", U""), {2, 2, 1}},  // "a-c" < "ab-"
      {"B kürzer als A", schluessel(21, &ab, &kurz, U"", U"", U""), {2, 2, 1}},   // "abz" > "a"
      {"B fehlt", schluessel(21, &ab, nullptr, U"", U"", U""), {2, 2, 1}},
      {"Verweise zusammengesetzt", verweise(22, &pa, &pb, U" ", U""), {2, 2, 1}},
      {"Verweise zusammengesetzt danach", verweise(22, &pa, &pb, U" ", U"ä"), {2, 1, 2}},
      {"Art 21 ohne A", schluessel(21, nullptr, &b, U"", U"", U""), {0}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(SortierFolgeAllgemein(f.s), f.erwartet);
  }

  // Longer random lists: the joined key sorts as the joined texts do.
  std::mt19937 zufall(19);
  const TextListe a2 = Zufallsliste(zufall, kAlphabet, 300, 4);
  const TextListe b2 = Zufallsliste(zufall, kAlphabet, 300, 4);
  TextListe verbunden(1);
  for (std::size_t i = 1; i < a2.size(); ++i) verbunden.push_back(U"x" + a2[i] + U"-" + b2[i] + U"ö");
  EXPECT_EQ(SortierFolgeAllgemein(schluessel(21, &a2, &b2, U"x", U"-", U"ö")), NachVerfahren(verbunden));
}

class Testliste : public SortierbareListe {
 public:
  explicit Testliste(std::vector<Text> eintraege, std::int32_t anzahl = -2)
      : eintraege_(std::move(eintraege)),
        anzahl_(anzahl == -2 ? static_cast<std::int32_t>(eintraege_.size()) : anzahl) {}
  std::int32_t Anzahl() const override { return anzahl_; }
  Text Eintrag(std::int32_t i) const override {
    if (aussetzen != 1 || fortsetzen != 0) ++gelesenOhneAussetzen;
    return eintraege_.at(static_cast<std::size_t>(i));
  }
  void AktualisierungAussetzen() override { ++aussetzen; }
  void AktualisierungFortsetzen() override { ++fortsetzen; }

  int aussetzen = 0, fortsetzen = 0;
  mutable int gelesenOhneAussetzen = 0;

 private:
  std::vector<Text> eintraege_;
  std::int32_t anzahl_;
};

TEST(SortierFolgeAllgemein, Listenobjekt) {
  struct Fall { const char* name; std::vector<Text> eintraege; std::int32_t anzahl; Folge erwartet; int aufrufe; };
  const Fall faelle[] = {
      {"Einträge ab 0", {U"b", U"A", U"ä"}, -2, {3, 2, 3, 1}, 1},
      {"gleiche Einträge", {U"b", U"B", U"b"}, -2, {3, 1, 3, 2}, 1},
      {"leer", {}, -2, {0}, 0},
      {"negative Anzahl", {U"a"}, -5, {0}, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Testliste liste(f.eintraege, f.anzahl);
    SortierSchluessel s;
    s.art = 13;
    s.objekt = &liste;
    EXPECT_EQ(SortierFolgeAllgemein(s), f.erwartet);
    EXPECT_EQ(liste.aussetzen, f.aufrufe);
    EXPECT_EQ(liste.fortsetzen, f.aufrufe);
    EXPECT_EQ(liste.gelesenOhneAussetzen, 0);
  }
  SortierSchluessel ohne;
  ohne.art = 13;
  EXPECT_EQ(SortierFolgeAllgemein(ohne), Folge{0});
}

}  // namespace
}  // namespace ordalis
