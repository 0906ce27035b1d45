// UmlauteUmschreiben: the German rules, capitals in words of capitals, decomposed input, and every
// Latin letter of the Latin blocks of Unicode.
#include <gtest/gtest.h>

#include <string>

#include "lib/Umschrift.h"
#include "platform/Unicode.h"
#include "tests/lib/TextZeigen.h"

namespace ordalis {
namespace {

std::string Umschreiben(const char* utf8) { return NachUtf8(UmlauteUmschreiben(AusUtf8(utf8))); }

TEST(UmlauteUmschreibenTest, Cases) {
  struct Fall {
    const char *ein, *aus;
  };
  for (const Fall& f : {
           Fall{"äöü ÄÖÜ Ä Ö Ü ß ẞ ª", "aeoeue AEOEUE AE OE UE ss SS a"},
           Fall{"Ärger Öl Übermut", "Aerger Oel Uebermut"},
           Fall{"ÄRGER ÖL ÜBERMUT", "AERGER OEL UEBERMUT"},
           Fall{"MÜLLER Müller mÜller", "MUELLER Mueller mUeller"},
           Fall{"Ä Ä-Klasse Ü-Wagen", "AE AE-Klasse UE-Wagen"},
           Fall{"Größe GRÖßE STRAßE Straße", "Groesse GROESSE STRASSE Strasse"},
           Fall{"Œuvre ŒUVRE œuvre Æble ÆBLE æble", "Oeuvre OEUVRE oeuvre Aeble AEBLE aeble"},
           Fall{"Łódź Øresund Đorđe Ħamrun ıi Ŧ", "Lodz Oresund Dorde Hamrun ii T"},
           Fall{"Þór ÞÓR Ðóra ðe", "Thor THOR Dora de"},
           Fall{"élève Crème brûlée façade naïve Señor", "eleve Creme brulee facade naive Senor"},
           Fall{"ĲSSEL Ĳssel ǄEM ǅem ǆem", "IJSSEL Ijssel DZEM Dzem dzem"},
           Fall{"Ə Ʒ ǀ ƿ Ƕa Ƕ", "E Z c w Hva HV"},
           Fall{"2027 Q1 / Rechnung_Nr.5 (alt) €", "2027 Q1 / Rechnung_Nr.5 (alt) €"},
           Fall{"Ελλάδα Москва 東京 µ", "Ελλάδα Москва 東京 µ"},
           Fall{"Straße/Größe/Äpfel", "Strasse/Groesse/Aepfel"},
           Fall{"", ""},
       }) {
    SCOPED_TRACE(f.ein);
    EXPECT_EQ(Umschreiben(f.ein), f.aus);
  }
}

// Decomposed input as some file systems store it: base letter and combining marks.
TEST(UmlauteUmschreibenTest, DecomposedLetters) {
  EXPECT_EQ(NachUtf8(UmlauteUmschreiben(U"A\u0308rger a\u0308 O\u0308L e\u0301te\u0301 q\u0301 \u0391\u0301")),
            "Aerger ae OEL ete q \u0391\u0301");
  EXPECT_EQ(NachUtf8(UmlauteUmschreiben(U"\u0308x")), "\u0308x");
}

// Every Latin letter of Latin-1 Supplement, Latin Extended-A, Latin Extended-B and Latin Extended
// Additional becomes one or more ASCII letters, alone, before a lower-case letter and in a word
// of capitals; the other characters of these blocks stay as they are.
TEST(UmlauteUmschreibenTest, EveryLatinLetterOfTheLatinBlocksBecomesAsciiLetters) {
  int buchstaben = 0;
  for (const auto& [von, bis] : {std::pair<Zeichen, Zeichen>{0x00A0, 0x00FF}, {0x0100, 0x017F}, {0x0180, 0x024F},
                                 {0x1E00, 0x1EFF}}) {
    for (Zeichen c = von; c <= bis; ++c) {
      const Text allein(1, c);
      SCOPED_TRACE(test::Zeigen(allein) + " U+" + std::to_string(c));
      if (!plattform::IstLateinisch(c)) {
        EXPECT_EQ(UmlauteUmschreiben(allein), allein);
        continue;
      }
      ++buchstaben;
      for (const Text& ein : {allein, allein + U"x", U"X" + allein + U"X", U"a" + allein}) {
        const Text aus = UmlauteUmschreiben(ein);
        EXPECT_FALSE(aus.empty());
        for (const Zeichen r : aus) {
          EXPECT_TRUE((r >= U'a' && r <= U'z') || (r >= U'A' && r <= U'Z')) << test::Zeigen(aus);
        }
      }
    }
  }
  EXPECT_GT(buchstaben, 600);
}

}  // namespace
}  // namespace ordalis
