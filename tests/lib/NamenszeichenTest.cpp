// The rules for the characters of a typed name: blanks at the ends, the normal form, what shows
// nothing and how it is written out; each class checked against every code point.
#include "lib/Namenszeichen.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TextZeigen.h"

namespace ordalis {
namespace {

using namespace std::literals;
using test::Zeigen;

std::string Hex(Zeichen c) {
  char puffer[16];
  std::snprintf(puffer, sizeof puffer, "U+%04X", static_cast<unsigned>(c));
  return puffer;
}

bool IcuEigenschaft(Zeichen c, UProperty eigenschaft) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), eigenschaft) != 0;
}

// Every code point, the stand-ins for bytes that are not UTF-8 among them, and a few beyond Unicode.
template <class Pruefen>
void JedesZeichen(Pruefen&& pruefen) {
  for (Zeichen c = 0; c <= 0x10FFFF; ++c) pruefen(c);
  for (Zeichen c : {Zeichen{0x110000}, Zeichen{0x7FFFFFFF}, Zeichen{0xFFFFFFFF}}) pruefen(c);
}

// One case of a rule from text to text: what goes in, what must come out.
struct Fall {
  std::u32string_view ein, aus;
};

template <class Regel>
void TabellePruefen(Regel&& regel, std::initializer_list<Fall> faelle) {
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeigen(f.ein));
    EXPECT_EQ(Zeigen(regel(f.ein)), Zeigen(f.aus));
  }
}

// A character class against its definition on every code point, and the characters named in
// and out of it.
template <class Klasse, class Definition>
void KlassePruefen(Klasse&& klasse, Definition&& definition, std::initializer_list<Zeichen> darin,
                   std::initializer_list<Zeichen> draussen) {
  std::vector<std::string> falsch;
  JedesZeichen([&](Zeichen c) {
    if (klasse(c) != definition(c)) falsch.push_back(Hex(c));
  });
  EXPECT_TRUE(falsch.empty()) << ::testing::PrintToString(falsch);
  for (Zeichen c : darin) EXPECT_TRUE(klasse(c)) << Hex(c);
  for (Zeichen c : draussen) EXPECT_FALSE(klasse(c)) << Hex(c);
}

TEST(Namenszeichen, BlanksAtTheEndsAreTheLowCharactersAndUnicodesWhiteSpace) {
  KlassePruefen(
      IstRandleerzeichen,
      [](Zeichen c) { return c <= 32 || (c <= 0x10FFFF && IcuEigenschaft(c, UCHAR_WHITE_SPACE)); },
      {U'\u00A0', U'\u2003', U'\u3000', U'\u202F', U'\u205F', U'\u1680', U'\u2028', U'\u0085', U'\x01'},
      {U'\u200B', U'\uFEFF', U'\u00AD', U'\x7F', U'\u009F', U'a', U'\u2800'});
}

TEST(Namenszeichen, OhneLeerzeichenAmRand) {
  TabellePruefen(OhneLeerzeichenAmRand, {
      Fall{U"", U""},
      Fall{U"Briefe", U"Briefe"},
      Fall{U"  \t\r Briefe \n", U"Briefe"},
      Fall{U"\u00A0Briefe\u00A0", U"Briefe"},
      Fall{U"\u2003\u3000Rechnung 2024\u202F\u205F", U"Rechnung 2024"},
      Fall{U"\u0085\x01 a\u1680", U"a"},
      Fall{U"a\u00A0b", U"a\u00A0b"},               // inside, nothing changes
      Fall{U"\u00A0 \u3000", U""},
      Fall{U"\u200BBriefe\u200B", U"\u200BBriefe\u200B"},  // shows nothing, but is no blank
      Fall{U"\uFEFFa", U"\uFEFFa"},
      Fall{U"Ende\x7f", U"Ende\x7f"},               // DEL stays, and refuses the name
      Fall{U"\u009FC1", U"\u009FC1"},
      Fall{U"\xDCA0x\xDCA0", U"\xDCA0x\xDCA0"},     // the byte A0 is no no-break space
  });
}

TEST(Namenszeichen, NameNormiert) {
  TabellePruefen([](std::u32string_view name) { return NameNormiert(Text(name)); }, {
      Fall{U"", U""},
      Fall{U"Briefe 2024", U"Briefe 2024"},
      Fall{U"A\u0308rger", U"Ärger"},
      Fall{U"Ärger", U"Ärger"},
      Fall{U"Mu\u0308ller/U\u0308bersicht", U"Müller/Übersicht"},
      Fall{U"e\u0301te\u0301", U"été"},
      Fall{U"\u1100\u1161\u11A8", U"\uAC01"},             // Hangul jamo
      Fall{U"\u212B", U"\u00C5"},                         // Ångström sign
      Fall{U"q\u0301", U"q\u0301"},                       // nothing to compose
      Fall{U"a\u0323\u0302", U"\u1EAD"},                  // marks in canonical order
      Fall{U"\xDCC3\xDCA4", U"\xDCC3\xDCA4"},             // bytes that are not UTF-8 stay
      Fall{U"A\xDC80\u0308", U"A\xDC80\u0308"},           // nothing joins across them
      Fall{U"A\u0308\xDCFFo\u0308", U"Ä\xDCFFö"},
      Fall{U"\U0001F600\uFE0F", U"\U0001F600\uFE0F"},
  });
}

// The soft hyphen, the zero-width characters, the direction controls, the byte order mark and
// the control characters show nothing; the emoji's variation selectors and tags are part of it.
TEST(Namenszeichen, IstUnsichtbarForEveryCodePoint) {
  KlassePruefen(
      IstUnsichtbar,
      [](Zeichen c) {
        const bool auswahl = (c >= 0x180B && c <= 0x180D) || c == 0x180F || (c >= 0xFE00 && c <= 0xFE0F) ||
                             (c >= 0xE0000 && c <= 0xE0FFF);
        return IstSteuerzeichen(c) ||
               (c <= 0x10FFFF && IcuEigenschaft(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) && !auswahl);
      },
      {U'\x01', U'\t', U'\x7F', U'\u0085', U'\u00AD', U'\u200B', U'\u200C', U'\u200D', U'\u200E', U'\u2060',
       U'\uFEFF', U'\u202A', U'\u202E', U'\u2066', U'\u2069', U'\u061C', U'\u3164'},
      {U' ', U'\u00A0', U'\u3000', U'a', U'Ä', U'\u0308', U'\uFE0F', U'\U000E0067', U'\u2028', U'\xDC80',
       Zeichen{0x110000}});
}

TEST(Namenszeichen, Sichtbar) {
  TabellePruefen(Sichtbar, {
      Fall{U"", U""},
      Fall{U"Ärger 2024/Mai", U"Ärger 2024/Mai"},
      Fall{U"f\x01g", U"f⟨U+0001⟩g"},
      Fall{U"Rechnung\t2024", U"Rechnung⟨U+0009⟩2024"},
      Fall{U"Null\0Byte"sv, U"Null⟨U+0000⟩Byte"},
      Fall{U"Ende\x7f", U"Ende⟨U+007F⟩"},
      Fall{U"C1\u0085innen", U"C1⟨U+0085⟩innen"},
      Fall{U"a\u200Bb", U"a⟨U+200B⟩b"},
      Fall{U"\uFEFFListe", U"⟨U+FEFF⟩Liste"},
      Fall{U"Trenn\u00ADstrich", U"Trenn⟨U+00AD⟩strich"},
      Fall{U"\u202Etxt.exe", U"⟨U+202E⟩txt.exe"},
      Fall{U"\u2066a\u2069", U"⟨U+2066⟩a⟨U+2069⟩"},
      Fall{U"Rechnung\u00A02024", U"Rechnung⟨U+00A0⟩2024"},   // looks like a space
      Fall{U"東京\u3000駅", U"東京⟨U+3000⟩駅"},
      Fall{U"\U0001D173", U"⟨U+1D173⟩"},                       // more than four digits
      Fall{U"❤\uFE0F", U"❤\uFE0F"},                           // the emoji's look, shown with it
      Fall{U"A\u0308rger", U"A\u0308rger"},                   // a mark shows on its letter
      Fall{U"\xDCE4", U"\xDCE4"},
  });
}

// Written out, a name holds nothing that shows nothing and no blank but the space, whatever it
// held: every code point between two letters.
TEST(Namenszeichen, SichtbarLeavesNothingHidden) {
  std::vector<std::string> versteckt;
  JedesZeichen([&](Zeichen c) {
    const Text aus = Sichtbar(U"f"s + c + U"g");
    for (const Zeichen z : aus) {
      if (IstUnsichtbar(z) || (z != U' ' && IstRandleerzeichen(z))) {
        versteckt.push_back(Hex(c));
        break;
      }
    }
  });
  EXPECT_TRUE(versteckt.empty()) << ::testing::PrintToString(versteckt);
}

}  // namespace
}  // namespace ordalis
