// The text of a run record: what is read as complete, as broken off, and what is damaged. Undo
// trusts nothing of a damaged record, so every malformed field must make it damaged.
#include <gtest/gtest.h>

#include <string>

#include "lib/Protokollformat.h"

namespace ordalis {
namespace {

const std::string kKopf = "Ordalis-Lauf 2\nziel\t/z/\t1\t2\t3\t0\nzeit\t5\nart\tV\n";
const std::string kEintrag = "e\tV\t1\t7\t9\t0\t0\t0\ta\n";

TEST(ProtokollLesen, CompleteBrokenOffAndRest) {
  struct Fall {
    const char* name;
    std::string text;
    bool journal;
    Protokollstand stand;
    std::size_t eintraege;
  };
  const Fall faelle[] = {
      {"fertig", kKopf + kEintrag + "ende\t1\tfertig\n", false, Protokollstand::Fertig, 1},
      {"abgebrochen", kKopf + kEintrag + "ende\t1\tabgebrochen\n", false, Protokollstand::Abgebrochen, 1},
      {"Rest", kKopf + "rest\t6\n" + kEintrag + "ende\t1\trest\n", false, Protokollstand::Rest, 1},
      {"Luecke", kKopf + kEintrag + "luecke\t1\n", false, Protokollstand::Luecke, 1},
      {"Journal mit Platz", kKopf + "a\t0\ta\n" + kEintrag + std::string(100, '\0'), true,
       Protokollstand::Unterbrochen, 1},
      {"Journal, Zeile abgeschnitten", kKopf + kEintrag + "e\tV\t1\t8" + std::string(10, '\0'), true,
       Protokollstand::Unterbrochen, 1},
      {"Journal mit Ende", kKopf + kEintrag + "ende\t1\tfertig\n" + std::string(50, '\0'), true,
       Protokollstand::Fertig, 1},
      {"erstes Format", "Ordalis-Lauf 1\nziel\t/z/\t1\t2\nzeit\t5\nart\tV\ne\tV\t1\t7\t0\t0\ta\n", false,
       Protokollstand::Fertig, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::optional<Laufprotokoll> p = ProtokollLesen(f.text, f.journal);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->stand, f.stand);
    EXPECT_EQ(p->eintraege.size(), f.eintraege);
    EXPECT_EQ(p->ziel, "/z/");
  }
}

TEST(ProtokollLesen, DamagedRecordsAreRefusedWhole) {
  struct Fall {
    const char* name;
    std::string text;
  };
  const std::string ende = "ende\t1\tfertig\n";
  const Fall faelle[] = {
      {"Unsinn", "Unsinn\n"},
      {"ohne Ende", kKopf + kEintrag},
      {"in der letzten Zeile abgeschnitten", kKopf + kEintrag + "ende\t1\tfer"},
      {"in einer Zeile abgeschnitten", kKopf + "e\tV\t1\t7\t9"},
      {"Ende zählt falsch", kKopf + kEintrag + "ende\t2\tfertig\n"},
      {"nach dem Ende", kKopf + kEintrag + ende + kEintrag},
      {"unbekannte Zeile", kKopf + "x\t1\n" + kEintrag + ende},
      {"maskiertes NUL", kKopf + "e\tV\t1\t7\t9\t0\t0\t0\t..%00/opfer.txt\n" + ende},
      {"Zahl mit NUL", kKopf + "e\tV\t1\t12%00x\t9\t0\t0\t0\ta\n" + ende},
      {"Zahl mit Rest", kKopf + "e\tV\t1\t12x\t9\t0\t0\t0\ta\n" + ende},
      {"Zahl mit Vorzeichen", kKopf + "e\tV\t-1\t7\t9\t0\t0\t0\ta\n" + ende},
      {"leere Zahl", kKopf + "e\tV\t1\t\t9\t0\t0\t0\ta\n" + ende},
      {"NUL im Text", kKopf + "e\tV\t1\t7\t9\t0\t0\t0\ta" + std::string(1, '\0') + "b\n" + ende},
      {"halbe Maske", kKopf + "e\tV\t1\t7\t9\t0\t0\t0\ta%2\n" + ende},
      {"falsche Maske", kKopf + "e\tV\t1\t7\t9\t0\t0\t0\ta%zz\n" + ende},
      {"Weg hinaus", kKopf + "e\tV\t1\t7\t9\t0\t0\t0\t../draussen\n" + ende},
      {"absoluter Pfad", kKopf + "e\tV\t1\t7\t9\t0\t0\t0\t/etc\n" + ende},
      {"leerer Teil", kKopf + "e\tV\t1\t7\t9\t0\t0\t0\ta//b\n" + ende},
      {"Punkt", kKopf + "e\tV\t1\t7\t9\t0\t0\t0\ta/./b\n" + ende},
      {"Art fehlt", "Ordalis-Lauf 2\nziel\t/z/\t1\t2\t3\t0\nzeit\t5\n" + kEintrag + ende},
      {"Ziel relativ", "Ordalis-Lauf 2\nziel\tz/\t1\t2\t3\t0\nzeit\t5\nart\tV\n" + kEintrag + ende},
      {"zu wenige Felder", kKopf + "e\tV\t1\t7\t9\t0\t0\ta\n" + ende},
      {"Art unbekannt", kKopf + "e\tX\t1\t7\t9\t0\t0\t0\ta\n" + ende},
      {"Rest endet als fertig", kKopf + "rest\t6\n" + kEintrag + ende},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_FALSE(ProtokollLesen(f.text, false).has_value());
  }
  // A journal may end anywhere, but not hold what no run writes.
  EXPECT_FALSE(ProtokollLesen(kKopf + "e\tV\t1\t7\t9\t0\t0\t0\t..%00/opfer.txt\n", true).has_value());
}

// What is written is read back the same, with every byte of a path.
TEST(ProtokollLesen, WrittenTextIsReadBack) {
  Laufprotokoll p;
  p.ziel = "/mit\tTab/und %/";
  p.zielIdentitaet = {1, 2, 3, 4, 0, 0, true, false};
  p.zeit = 1766000000;
  p.dateien = true;
  std::string pfad;
  for (int c = 1; c < 256; ++c)
    if (c != '/') pfad += static_cast<char>(c);
  p.eintraege.push_back({"Ordner", true, {5, 6, 7, 0, 0, 0, true, false}});
  p.eintraege.push_back({"Ordner/" + pfad, false, {5, 8, 9, 10, 0, 123456789, false, false}});
  const std::optional<Laufprotokoll> gelesen = ProtokollLesen(ProtokollText(p), false);
  ASSERT_TRUE(gelesen.has_value());
  EXPECT_EQ(gelesen->ziel, p.ziel);
  EXPECT_EQ(gelesen->zielIdentitaet.inode, 2u);
  EXPECT_EQ(gelesen->zielIdentitaet.geburtNs, 3);
  EXPECT_TRUE(gelesen->dateien);
  ASSERT_EQ(gelesen->eintraege.size(), 2u);
  EXPECT_EQ(gelesen->eintraege[1].pfad, p.eintraege[1].pfad);
  EXPECT_EQ(gelesen->eintraege[1].identitaet.generation, 10u);
  EXPECT_EQ(gelesen->eintraege[1].identitaet.geaendertNs, 123456789);
  EXPECT_FALSE(gelesen->eintraege[1].ordner);
}

}  // namespace
}  // namespace ordalis
