// StrukturVermuten: which pasted lists the window points to "Gliederung → Pfade" or
// "Spalten → Ebenen", and the plain lists it leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lib/Strukturvermutung.h"

namespace ordalis {
namespace {

std::vector<Text> Zeilen(std::string_view utf8) {
  std::vector<Text> zeilen;
  for (std::size_t anfang = 0; anfang <= utf8.size();) {
    const std::size_t ende = std::min(utf8.find('\n', anfang), utf8.size());
    zeilen.push_back(AusUtf8(utf8.substr(anfang, ende - anfang)));
    anfang = ende + 1;
  }
  return zeilen;
}

const char* Wort(Vermutung v) {
  switch (v) {
    case Vermutung::Keine: return "keine";
    case Vermutung::Gliederung: return "Gliederung";
    case Vermutung::Tabelle: return "Tabelle";
  }
  return "?";
}

TEST(StrukturVermuten, PastedStructuresAndPlainLists) {
  const struct {
    const char* liste;
    Vermutung erwartet;
  } faelle[] = {
      // tree output, as pasted from a terminal, with its root and summary lines
      {".\n├── Archiv\n│   └── 2024\n└── Briefe\n\n3 directories, 0 files", Vermutung::Gliederung},
      {"├── Archiv\n└── Briefe", Vermutung::Gliederung},
      {"Kunde\n\tRechnungen\n\tVerträge", Vermutung::Gliederung},
      {"Kunde\n    Rechnungen\n        2027", Vermutung::Gliederung},
      {"- Einkauf\n- Verkauf", Vermutung::Gliederung},
      {"1. Einleitung\n2. Hauptteil", Vermutung::Gliederung},
      {"Müller\tHaus\n\tGarten", Vermutung::Tabelle},
      {"Kunde A\tProjekt 1\nKunde B\tProjekt 2", Vermutung::Tabelle},
      // plain lists: names, blanks at the ends, a trailing separator, paths, one marked line
      {"Briefe\nRechnungen\nVerträge", Vermutung::Keine},
      {"  Briefe  \n\tRechnungen\t", Vermutung::Keine},
      {"Briefe/\nRechnungen/", Vermutung::Keine},
      {"Jahr/Monat\nJahr/Tag", Vermutung::Keine},
      {"- Entwurf", Vermutung::Keine},
      {"", Vermutung::Keine},
      // a TAB at the end of a line only, and cells a table refuses (an empty cell between two)
      {"Briefe\t\nRechnungen", Vermutung::Keine},
      {"Kunde\t\tProjekt\nA\tB", Vermutung::Keine},
      // an outline that GliederungLesen refuses (two levels down at once)
      {"Kunde\n\t\tRechnungen", Vermutung::Keine},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.liste);
    EXPECT_STREQ(Wort(StrukturVermuten(Zeilen(f.liste))), Wort(f.erwartet));
  }
}

// Only the first lines are judged: a long plain list with an outline below them is no outline,
// an outline with plain lines far below it is one.
TEST(StrukturVermuten, JudgesTheFirstLines) {
  std::vector<Text> zeilen(kVermutungZeilen, U"Name");
  zeilen.push_back(U"Kunde");
  zeilen.push_back(U"\tRechnungen");
  EXPECT_STREQ(Wort(StrukturVermuten(zeilen)), "keine");
  std::vector<Text> gliederung{U"Kunde", U"\tRechnungen"};
  gliederung.insert(gliederung.end(), kVermutungZeilen, U"\tName");
  gliederung.push_back(U"\t\t\tzu tief");
  EXPECT_STREQ(Wort(StrukturVermuten(gliederung)), "Gliederung");
}

}  // namespace
}  // namespace ordalis
