// The whole creation run (lib/Herstellungslauf.h) on real temporary folders: what it makes from
// typed lines, a structure, a list text and a template, what it records for undo, its failures
// with their lines, a cancel midway and a records' folder that cannot be written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "lib/Herstellungslauf.h"
#include "lib/Protokollablage.h"

namespace ordalis {
namespace {

namespace fs = std::filesystem;

class Herstellungslauf : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string muster = (fs::temp_directory_path() / "ordalis-herstellen-XXXXXX").string();
    ASSERT_NE(::mkdtemp(muster.data()), nullptr);
    wurzel_ = muster;
    ziel_ = wurzel_ + "/ziel/";
    protokolle_ = wurzel_ + "/zustand/ordalis";
    fs::create_directories(ziel_);
  }
  void TearDown() override {
    std::error_code egal;
    fs::remove_all(wurzel_, egal);
  }

  Laufeingabe Eingabe(std::vector<Text> zeilen, bool dateien = false) const {
    Laufeingabe eingabe;
    eingabe.basis = AusUtf8(ziel_);
    eingabe.zeilen = std::move(zeilen);
    eingabe.dateien = dateien;
    return eingabe;
  }
  Laufoptionen Optionen() const {
    Laufoptionen optionen;
    optionen.protokollOrdner = protokolle_;
    return optionen;
  }

  // Every entry below the folder, relative, folders with a trailing '/'.
  static std::set<std::string> Inhalt(const std::string& ordner) {
    std::set<std::string> inhalt;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(ordner)) {
      std::string name = fs::relative(e.path(), ordner).string();
      inhalt.insert(e.is_directory() ? name + "/" : name);
    }
    return inhalt;
  }
  static std::string Lesen(const std::string& datei) {
    std::ifstream ein(datei, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
  }
  static void Schreiben(const std::string& datei, const std::string& inhalt) {
    std::ofstream(datei, std::ios::binary) << inhalt;
  }

  // The finished records, newest first.
  std::vector<Laufprotokoll> Protokolle() const {
    std::vector<Laufprotokoll> alle;
    for (Protokollfund& f : ProtokolleLesen(protokolle_).funde)
      if (f.protokoll && !f.laeuft) alle.push_back(std::move(*f.protokoll));
    return alle;
  }
  static std::set<std::string> Pfade(const Laufprotokoll& protokoll) {
    std::set<std::string> pfade;
    for (const ProtokollEintrag& e : protokoll.eintraege) pfade.insert(e.ordner ? e.pfad + "/" : e.pfad);
    return pfade;
  }

  std::string wurzel_;
  std::string ziel_;
  std::string protokolle_;
};

// The ways a run gets its lines, each made, counted and recorded as made.
TEST_F(Herstellungslauf, MakesAndRecordsEachKindOfLines) {
  enum class Quelle { Zeilen, Struktur, Liste, Vorlage };
  const struct Fall {
    const char* name;
    Quelle quelle;
    bool dateien;
    bool txt;
    std::vector<std::string> zeilen;
    std::set<std::string> nachher;
    std::vector<bool> gemacht;
  } faelle[] = {
      {"Ordner, getippt", Quelle::Zeilen, false, false, {" Briefe ", "Jahr\\Monat", "", "Briefe", "Rech?nung"},
       {"Briefe/", "Jahr/", "Jahr/Monat/", "Rechnung/"}, {true, true, false, false, true}},
      {"Dateien mit .txt", Quelle::Zeilen, true, true, {"Liste", "Notiz.TXT", "Akten/Plan"},
       {"Liste.txt", "Notiz.TXT", "Akten/", "Akten/Plan.txt"}, {true, true, true}},
      {"Struktur wie sie ist", Quelle::Struktur, false, false, {"A\\B", "A\\B/trail ", "co:lon"},
       {"A\\B/", "A\\B/trail /", "co:lon/"}, {true, true, true}},
      {"Listentext", Quelle::Liste, false, false, {"eins", "zwei/drei", "eins"},
       {"eins/", "zwei/", "zwei/drei/"}, {true, true, false}},
      {"Vorlage", Quelle::Vorlage, true, true, {"Kunde A", "Bericht.ODT", "Akten/Plan"},
       {"Kunde A.odt", "Bericht.ODT", "Akten/", "Akten/Plan.odt"}, {true, true, true}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    TearDown();
    SetUp();
    Laufeingabe eingabe = Eingabe({}, fall.dateien);
    eingabe.txtEndung = fall.txt;
    std::string liste;
    for (const std::string& zeile : fall.zeilen) {
      eingabe.zeilen.push_back(AusUtf8(zeile));
      liste += zeile + "\n";
    }
    eingabe.struktur = fall.quelle == Quelle::Struktur;
    if (fall.quelle == Quelle::Liste) {
      eingabe.zeilen.clear();
      eingabe.liste = liste;
    }
    const std::string vorlage = wurzel_ + "/Brief.odt";
    if (fall.quelle == Quelle::Vorlage) {
      Schreiben(vorlage, "Sehr geehrte Damen und Herren");
      eingabe.vorlage = vorlage;
    }
    std::size_t geplant = 0;
    std::vector<std::size_t> begonnen;
    Laufoptionen optionen = Optionen();
    optionen.geplant = [&](std::size_t neu) { geplant = neu; };
    optionen.beginnt = [&](std::size_t zeile, const std::string&, unsigned) { begonnen.push_back(zeile); };

    const Laufergebnis ergebnis = Herstellen(std::move(eingabe), optionen);

    EXPECT_TRUE(ergebnis.vorlagenFehler.empty());
    ASSERT_TRUE(ergebnis.plan.has_value());
    EXPECT_FALSE(ergebnis.abgebrochen);
    EXPECT_TRUE(ergebnis.fehler.empty());
    EXPECT_EQ(Inhalt(ziel_), fall.nachher);
    EXPECT_EQ(ergebnis.gemacht, fall.gemacht);
    const std::size_t zeilen = static_cast<std::size_t>(std::count(fall.gemacht.begin(), fall.gemacht.end(), true));
    EXPECT_EQ(ergebnis.zeilenGemacht, zeilen);
    EXPECT_EQ(ergebnis.zeilen, zeilen);
    EXPECT_EQ(geplant, zeilen);
    EXPECT_EQ(begonnen.size(), zeilen);
    EXPECT_EQ(ergebnis.begonnen, zeilen);
    EXPECT_EQ(ergebnis.eintraege, fall.nachher.size());
    EXPECT_EQ(ergebnis.aufgezeichnet, fall.nachher.size());
    EXPECT_EQ(ergebnis.aufzeichnung, Aufzeichnung::Vollstaendig);
    const std::vector<Laufprotokoll> protokolle = Protokolle();
    ASSERT_EQ(protokolle.size(), 1u);
    EXPECT_EQ(protokolle[0].stand, Protokollstand::Fertig);
    EXPECT_EQ(protokolle[0].dateien, fall.dateien);
    EXPECT_EQ(Pfade(protokolle[0]), fall.nachher);
    EXPECT_EQ(protokolle[0].vorlage.has_value(), fall.quelle == Quelle::Vorlage);
    if (fall.quelle == Quelle::Vorlage) {
      EXPECT_EQ(Lesen(ziel_ + "Kunde A.odt"), "Sehr geehrte Damen und Herren");
      EXPECT_EQ(Lesen(ziel_ + "Akten/Plan.odt"), "Sehr geehrte Damen und Herren");
    }
  }
}

// Each name not made comes with its line: one refused by the plan, one whose folder turned into a
// file after planning. The lines around them are made.
TEST_F(Herstellungslauf, FailuresCarryTheirLines) {
  Laufoptionen optionen = Optionen();
  optionen.geplant = [&](std::size_t) { Schreiben(ziel_ + "Weg", "im Weg"); };
  const Laufergebnis ergebnis =
      Herstellen(Eingabe({U"Erste", U"Steuer\tzeichen", U"Mitte", U"Weg/Innen", U"Letzte"}), optionen);
  ASSERT_EQ(ergebnis.fehler.size(), 2u);
  EXPECT_EQ(ergebnis.fehler[0].zeile, 1u);
  EXPECT_EQ(ergebnis.fehler[0].name, Text(U"Steuer\tzeichen"));
  EXPECT_EQ(ergebnis.fehler[0].grund, Text(U"Steuerzeichen im Namen"));
  EXPECT_EQ(ergebnis.fehler[1].zeile, 3u);
  EXPECT_EQ(ergebnis.fehler[1].name, Text(U"Weg/Innen"));
  EXPECT_FALSE(ergebnis.fehler[1].grund.empty());
  EXPECT_EQ(ergebnis.gemacht, (std::vector<bool>{true, false, true, false, true}));
  EXPECT_EQ(ergebnis.zeilenGemacht, 3u);
  EXPECT_EQ(Inhalt(ziel_), (std::set<std::string>{"Erste/", "Mitte/", "Letzte/", "Weg"}));
  EXPECT_EQ(ergebnis.aufzeichnung, Aufzeichnung::Vollstaendig);
}

// Cancelled while making: the lines in flight are finished, no other is begun, and the record
// holds exactly what was made and says the run was stopped.
TEST_F(Herstellungslauf, CancelMidwayKeepsARecordOfWhatWasMade) {
  std::vector<Text> zeilen;
  for (int i = 0; i < 50; ++i) zeilen.push_back(AusUtf8("Ordner " + std::to_string(100 + i) + "/Innen"));
  std::atomic<bool> anhalten{false};
  Laufoptionen optionen = Optionen();
  optionen.anhalten = &anhalten;
  optionen.faeden = 1;
  // Set once the third line has made its last entry.
  optionen.hergestellt = [&](const GemachterEintrag& eintrag) {
    if (eintrag.zeile == 2 && eintrag.pfad.ends_with("/Innen")) anhalten = true;
  };
  const Laufergebnis ergebnis = Herstellen(Eingabe(std::move(zeilen)), optionen);
  EXPECT_TRUE(ergebnis.abgebrochen);
  EXPECT_TRUE(ergebnis.fehler.empty());
  EXPECT_EQ(ergebnis.zeilen, 50u);
  EXPECT_EQ(ergebnis.begonnen, 3u);
  EXPECT_EQ(ergebnis.zeilenGemacht, 3u);
  const std::set<std::string> gemacht{"Ordner 100/", "Ordner 100/Innen/", "Ordner 101/", "Ordner 101/Innen/",
                                      "Ordner 102/", "Ordner 102/Innen/"};
  EXPECT_EQ(Inhalt(ziel_), gemacht);
  EXPECT_EQ(ergebnis.aufzeichnung, Aufzeichnung::Vollstaendig);
  EXPECT_EQ(ergebnis.aufgezeichnet, gemacht.size());
  const std::vector<Laufprotokoll> protokolle = Protokolle();
  ASSERT_EQ(protokolle.size(), 1u);
  EXPECT_EQ(protokolle[0].stand, Protokollstand::Abgebrochen);
  EXPECT_EQ(Pfade(protokolle[0]), gemacht);
}

// Runs that do nothing leave no record: a template that cannot be read, a cancel before the
// lines are planned, blank lines only, names that are all there already; and a run not recorded
// makes its names all the same.
TEST_F(Herstellungslauf, NothingToDoLeavesNoRecord) {
  const struct Fall {
    const char* name;
    std::vector<Text> zeilen;
    const char* vorlage;  // below the temporary folder
    bool vorherAngehalten;
    bool aufzeichnen;
    bool geplant, leer, abgebrochen;
    std::set<std::string> nachher;
  } faelle[] = {
      {"Vorlage fehlt", {U"Brief"}, "fehlt.odt", false, true, false, false, false, {"Da/"}},
      {"vor dem Planen abgebrochen", {U"Neu"}, nullptr, true, true, false, false, true, {"Da/"}},
      {"nur Leerzeilen", {U"", U" \t"}, nullptr, false, true, true, true, false, {"Da/"}},
      {"alles schon da", {U"Da"}, nullptr, false, true, true, false, false, {"Da/"}},
      {"ohne Aufzeichnung", {U"Neu", U"Da"}, nullptr, false, false, true, false, false, {"Da/", "Neu/"}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    TearDown();
    SetUp();
    fs::create_directory(ziel_ + "Da");
    Laufeingabe eingabe = Eingabe(fall.zeilen, fall.vorlage != nullptr);
    if (fall.vorlage != nullptr) eingabe.vorlage = wurzel_ + "/" + fall.vorlage;
    std::atomic<bool> anhalten{fall.vorherAngehalten};
    Laufoptionen optionen = Optionen();
    if (!fall.aufzeichnen) optionen.protokollOrdner.reset();
    optionen.anhalten = &anhalten;
    const Laufergebnis ergebnis = Herstellen(std::move(eingabe), optionen);
    EXPECT_EQ(ergebnis.vorlagenFehler, Text(fall.vorlage != nullptr ? U"Nicht vorhanden" : U""));
    EXPECT_EQ(ergebnis.plan.has_value(), fall.geplant);
    EXPECT_EQ(ergebnis.leer, fall.leer);
    EXPECT_EQ(ergebnis.abgebrochen, fall.abgebrochen);
    EXPECT_TRUE(ergebnis.fehler.empty());
    EXPECT_EQ(Inhalt(ziel_), fall.nachher);
    EXPECT_EQ(ergebnis.eintraege, fall.nachher.size() - 1);
    EXPECT_EQ(ergebnis.aufzeichnung, Aufzeichnung::Keine);
    EXPECT_TRUE(Protokolle().empty());
  }
}

// A records' folder that cannot be made: the run makes its names all the same and says that
// nothing of it is recorded; the same lines again make nothing and need no record.
TEST_F(Herstellungslauf, RecordsFolderThatCannotBeWritten) {
  Schreiben(wurzel_ + "/zustand", "eine Datei, kein Ordner");
  for (const bool erstesMal : {true, false}) {
    SCOPED_TRACE(erstesMal ? "hergestellt" : "alles schon da");
    const Laufergebnis ergebnis = Herstellen(Eingabe({U"Neu", U"Zwei"}), Optionen());
    EXPECT_TRUE(ergebnis.fehler.empty());
    EXPECT_EQ(ergebnis.zeilenGemacht, erstesMal ? 2u : 0u);
    EXPECT_EQ(ergebnis.eintraege, erstesMal ? 2u : 0u);
    EXPECT_EQ(ergebnis.aufgezeichnet, 0u);
    EXPECT_EQ(ergebnis.aufzeichnung, erstesMal ? Aufzeichnung::Fehlgeschlagen : Aufzeichnung::Keine);
    EXPECT_EQ(Inhalt(ziel_), (std::set<std::string>{"Neu/", "Zwei/"}));
  }
}

}  // namespace
}  // namespace ordalis
