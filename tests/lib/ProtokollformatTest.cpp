// The text of a run record: what is read as complete, as broken off, and what is damaged. Undo
// trusts nothing of a damaged record, so every malformed field must make it damaged.
#include <gtest/gtest.h>

#include <string>

#include "lib/Protokollformat.h"

namespace ordalis {
namespace {

// Head of a format 2 record up to its first entry: version, target with four identity numbers,
// time and kind. It has no end line, so each case chooses how its record stops.
const std::string kKopf = "Ordalis-Lauf 2\nziel\t/z/\t1\t2\t3\t0\nzeit\t5\nart\tV\n";
// Six identity numbers stand between the kind and the path. The version in the first line decides
// how many are expected: four in format 1, six in format 2, seven in format 4.
const std::string kEintrag = "e\tV\t1\t7\t9\t0\t0\t0\ta\n";

TEST(ProtokollLesen, CompleteBrokenOffAndRest) {
  struct Fall {
    const char* name;
    std::string text;
    bool journal;
    Protokollstand stand;
    std::size_t eintraege;
  };
  // The word in the end line gives the state, a luecke line can stand in its place, and a journal
  // without either counts as Unterbrochen. The journal cut inside its second entry still reports
  // one entry, because the half line and the NUL bytes after it are dropped. The NULs are built
  // with std::string(n, '\0'), since a literal appended as a C string would stop at the first one.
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
    // ASSERT ends the test here, because the lines below dereference p.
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
  // Where ende is appended, its count of 1 matches the one entry before it, so the refusal has to
  // come from the fault the case names. The masked path "..%00/opfer.txt" unmasks to one with a
  // NUL byte, which a C function would read as just "..".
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
    // With the journal flag false, a text without an end line is refused; the same head and entry
    // read as a journal would be Unterbrochen.
    EXPECT_FALSE(ProtokollLesen(f.text, false).has_value());
  }
  // A journal may end anywhere, but not hold what no run writes.
  EXPECT_FALSE(ProtokollLesen(kKopf + "e\tV\t1\t7\t9\t0\t0\t0\t..%00/opfer.txt\n", true).has_value());
}

// What is written is read back the same, with every byte of a path.
TEST(ProtokollLesen, WrittenTextIsReadBack) {
  Laufprotokoll p;
  // TAB separates the fields and % starts a mask, so both have to be masked in the text for this
  // path to come back unchanged.
  p.ziel = "/mit\tTab/und %/";
  p.zielIdentitaet = {1, 2, 3, 4, 0, 0, true, false};
  p.zeit = 1766000000;
  p.dateien = true;
  std::string pfad;
  // NUL is left out because no path can hold it, and '/' because it separates parts. That leaves
  // 254 bytes in one name, among them TAB, line feed, % and bytes that are not UTF-8.
  for (int c = 1; c < 256; ++c)
    if (c != '/') pfad += static_cast<char>(c);
  p.eintraege.push_back({"Ordner", true, {5, 6, 7, 0, 0, 0, true, false}});
  p.eintraege.push_back({"Ordner/" + pfad, false, {5, 8, 9, 10, 0, 123456789, false, false}});
  // Reading with the journal flag false also requires that ProtokollText has closed the record
  // with an end line.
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

// A record holds each file's change time and the drive it went onto, so that undo keeps a file
// changed in any way and finds a stick again after a replug; older formats are still read.
TEST(ProtokollLesen, ChangeTimeAndDrive) {
  Laufprotokoll p;
  p.ziel = "/media/anna/STICK/Projekte/";
  p.zielIdentitaet = {1, 2, 3, 0, 0, 0, true, false};
  p.laufwerk = "exfat:1234ABCD";
  p.laufwerkPfad = "/Projekte mit\tTab/";
  p.zeit = 5;
  p.dateien = true;
  // The last value is statusNs. With 4242 here and 42 in geaendertNs, a mix-up of the two times
  // would show.
  p.eintraege.push_back({"Brief", false, {1, 7, 9, 0, 0, 42, false, false, 4242}});
  const std::string text = ProtokollText(p);
  // The version line has to say 4, because the reader refuses a laufwerk line and a seventh entry
  // number under format 2.
  EXPECT_EQ(text.substr(0, text.find('\n')), "Ordalis-Lauf 4");
  const std::optional<Laufprotokoll> gelesen = ProtokollLesen(text, false);
  ASSERT_TRUE(gelesen.has_value());
  EXPECT_EQ(gelesen->laufwerk, p.laufwerk);
  EXPECT_EQ(gelesen->laufwerkPfad, p.laufwerkPfad);
  ASSERT_EQ(gelesen->eintraege.size(), 1u);
  EXPECT_EQ(gelesen->eintraege[0].identitaet.statusNs, 4242);
  EXPECT_EQ(gelesen->eintraege[0].identitaet.geaendertNs, 42);

  // Format 2 has no change time: unknown, not a change.
  const std::optional<Laufprotokoll> alt = ProtokollLesen(kKopf + kEintrag + "ende\t1\tfertig\n", false);
  ASSERT_TRUE(alt.has_value());
  EXPECT_EQ(alt->eintraege[0].identitaet.statusNs, 0);
  EXPECT_TRUE(alt->laufwerk.empty());

  // Stops after the target, because a laufwerk line is accepted between ziel and zeit but not
  // after zeit.
  const std::string kopf4 = "Ordalis-Lauf 4\nziel\t/z/\t1\t2\t3\t0\n";
  const std::string eintrag4 = "e\tD\t1\t7\t9\t0\t0\t42\t4242\ta\n";
  const std::string rest = "zeit\t5\nart\tD\n" + eintrag4 + "ende\t1\tfertig\n";
  // The drive line is optional in format 4. Both texts have to be accepted, so that the refusals
  // below come from what each case changes and not from the shared pieces.
  EXPECT_TRUE(ProtokollLesen(kopf4 + "laufwerk\tvfat:ABCD1234\t/\n" + rest, false).has_value());
  EXPECT_TRUE(ProtokollLesen(kopf4 + rest, false).has_value());
  struct Fall {
    const char* name;
    std::string text;
  };
  // Two cases tie the field count to the version: six numbers in format 4 and seven in format 2
  // are both refused, so no field can slip into its neighbour's place.
  const Fall faelle[] = {
      {"Laufwerk in Format 2", "Ordalis-Lauf 2\nziel\t/z/\t1\t2\t3\t0\nlaufwerk\tvfat:A\t/\nzeit\t5\nart\tV\n" +
                                   kEintrag + "ende\t1\tfertig\n"},
      {"Laufwerk nach der Zeit", kopf4 + "zeit\t5\nlaufwerk\tvfat:A\t/\nart\tD\n" + eintrag4 + "ende\t1\tfertig\n"},
      {"Laufwerk zweimal", kopf4 + "laufwerk\tvfat:A\t/\nlaufwerk\tvfat:A\t/\n" + rest},
      {"Laufwerk leer", kopf4 + "laufwerk\t\t/\n" + rest},
      {"Pfad relativ", kopf4 + "laufwerk\tvfat:A\tProjekte/\n" + rest},
      {"Eintrag ohne Änderungszeit", kopf4 + "zeit\t5\nart\tD\ne\tD\t1\t7\t9\t0\t0\t42\ta\nende\t1\tfertig\n"},
      {"Änderungszeit mit Rest", kopf4 + "zeit\t5\nart\tD\ne\tD\t1\t7\t9\t0\t0\t42\t4x\ta\nende\t1\tfertig\n"},
      {"Änderungszeit in Format 2", kKopf + "e\tV\t1\t7\t9\t0\t0\t0\t0\ta\nende\t1\tfertig\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_FALSE(ProtokollLesen(f.text, false).has_value());
  }
}

}  // namespace
}  // namespace ordalis
