// The record of a creation run and its undo, on real temporary folders: what a run records, that
// undo removes exactly what is still as the run left it and nothing else (changed files, filled
// folders, entries replaced, made again or reached through a link leading out stay), the journal
// of a run that broke off or is still running, runs into one folder at the same time, and how many
// records are kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <set>
#include <string>

#include "lib/Herstellungsplan.h"
#include "lib/Planausfuehrung.h"
#include "lib/Protokollablage.h"
#include "lib/Protokollschreiber.h"
#include "lib/Rueckbau.h"
#include "tests/HalberRest.h"

namespace ordalis {
namespace {

namespace fs = std::filesystem;

class Protokoll : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string muster = (fs::temp_directory_path() / "ordalis-protokoll-XXXXXX").string();
    ASSERT_NE(::mkdtemp(muster.data()), nullptr);
    wurzel_ = muster;
    ziel_ = wurzel_ + "/ziel";
    zustand_ = wurzel_ + "/zustand/ordalis";
    fs::create_directories(ziel_);
  }
  void TearDown() override {
    std::error_code egal;
    fs::remove_all(wurzel_, egal);
  }

  // A run of the lines into the target, recorded; the names not made.
  std::size_t Lauf(std::initializer_list<std::u32string_view> zeilen, bool dateien) {
    std::vector<Text> liste(zeilen.begin(), zeilen.end());
    const Text basis = AusUtf8(ziel_ + "/");
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, liste, dateien, false);
    Protokollschreiber schreiber(zustand_, NachUtf8(basis), dateien);
    const auto fehler = PlanAusfuehren(*plan, schreiber.Begleitung());
    const Aufzeichnung a = schreiber.Abschliessen();
    EXPECT_TRUE(a == Aufzeichnung::Vollstaendig || a == Aufzeichnung::Keine);
    return fehler.size();
  }

  // The records that can be read, newest first.
  std::vector<Laufprotokoll> Alle() const {
    std::vector<Laufprotokoll> alle;
    for (Protokollfund& f : ProtokolleLesen(zustand_).funde)
      if (f.protokoll && !f.laeuft) alle.push_back(std::move(*f.protokoll));
    return alle;
  }

  std::optional<Laufprotokoll> Neuestes() const {
    std::vector<Laufprotokoll> alle = Alle();
    if (alle.empty()) return std::nullopt;
    return std::move(alle.front());
  }

  // Undo of the records as a user's undo does it: locked, what is shown removed, each record
  // replaced by what it had to keep.
  RueckgaengigErgebnis Machen(std::initializer_list<const Laufprotokoll*> protokolle) const {
    std::vector<GesperrtesProtokoll> gesperrt;
    std::vector<const Laufprotokoll*> zeiger;
    for (const Laufprotokoll* p : protokolle) {
      std::optional<GesperrtesProtokoll> g = GesperrtesProtokoll::Sperren(p->datei);
      EXPECT_TRUE(g.has_value()) << p->datei;
      if (!g) return {};
      gesperrt.push_back(std::move(*g));
    }
    for (const GesperrtesProtokoll& g : gesperrt) zeiger.push_back(&g.Protokoll());
    const RueckgaengigErgebnis gezeigt = RueckgaengigPruefen(zeiger);
    std::vector<std::vector<ProtokollEintrag>> uebrig;
    RueckgaengigErgebnis r = RueckgaengigMachen(zeiger, gezeigt, uebrig);
    for (std::size_t i = 0; i < gesperrt.size(); ++i) EXPECT_TRUE(gesperrt[i].Ersetzen(uebrig[i]));
    return r;
  }
  RueckgaengigErgebnis Machen(const Laufprotokoll& p) const { return Machen({&p}); }

  std::set<std::string> Eintraege() const {
    std::set<std::string> e;
    for (auto it = fs::recursive_directory_iterator(ziel_); it != fs::recursive_directory_iterator(); ++it) {
      const std::string r = it->path().lexically_relative(ziel_).string();
      e.insert(it->is_directory() && !it->is_symlink() ? r + "/" : r);
    }
    return e;
  }

  std::vector<std::string> Dateien() const {
    std::vector<std::string> namen;
    if (!fs::exists(zustand_)) return namen;
    for (const auto& e : fs::directory_iterator(zustand_)) namen.push_back(e.path().filename().string());
    return namen;
  }

  void Schreiben(const std::string& relativ, const std::string& inhalt) const {
    std::ofstream(ziel_ + "/" + relativ, std::ios::binary | std::ios::app) << inhalt;
  }

  std::string wurzel_, ziel_, zustand_;
};

TEST_F(Protokoll, RecordsWhatTheRunMadeItselfAndNothingElse) {
  fs::create_directories(ziel_ + "/Alt/Innen");
  ASSERT_EQ(Lauf({U"Alt", U"Alt/Innen/Neu", U"Jahr\\Monat\\Tag", U"Jahr", U"x/../y"}, false), 1u);
  const std::optional<Laufprotokoll> p = Neuestes();
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->ziel, ziel_ + "/");
  EXPECT_EQ(p->stand, Protokollstand::Fertig);
  EXPECT_FALSE(p->dateien);
  std::vector<std::string> pfade;
  for (const ProtokollEintrag& e : p->eintraege) {
    pfade.push_back(e.pfad);
    EXPECT_TRUE(e.ordner);
    struct stat st;
    ASSERT_EQ(::stat((ziel_ + "/" + e.pfad).c_str(), &st), 0);
    EXPECT_EQ(e.identitaet.inode, static_cast<std::uint64_t>(st.st_ino));
  }
  EXPECT_EQ(pfade, (std::vector<std::string>{"Alt/Innen/Neu", "Jahr", "Jahr/Monat", "Jahr/Monat/Tag"}));
  EXPECT_EQ(Dateien().size(), 1u);
  EXPECT_TRUE(Dateien()[0].ends_with(".lauf"));

  // A file run: the folders of its chains and the files; a run that made nothing leaves no record.
  ASSERT_EQ(Lauf({U"Akten/Brief.txt", U"Akten/Notiz.txt"}, true), 0u);
  const std::optional<Laufprotokoll> d = Neuestes();
  ASSERT_TRUE(d.has_value());
  ASSERT_EQ(d->eintraege.size(), 3u);
  EXPECT_TRUE(d->eintraege[0].ordner);
  EXPECT_EQ(d->eintraege[2].pfad, "Akten/Notiz.txt");
  EXPECT_FALSE(d->eintraege[2].ordner);
  ASSERT_EQ(Lauf({U"Akten/Brief.txt", U""}, true), 0u);
  EXPECT_EQ(Alle().size(), 2u);
}

TEST_F(Protokoll, UndoRemovesTheRunAndLeavesWhatWasThere) {
  fs::create_directories(ziel_ + "/Alt");
  Schreiben("Alt/behalten.txt", "x");
  const std::set<std::string> vorher = Eintraege();
  ASSERT_EQ(Lauf({U"Alt/Neu", U"a/b/c", U"a/d"}, false), 0u);
  ASSERT_EQ(Lauf({U"a/b/c/datei", U"leer"}, true), 0u);

  // The newest run first: its file, its folder chain is the older run's.
  std::optional<Laufprotokoll> p = Neuestes();
  ASSERT_TRUE(p.has_value());
  const RueckgaengigErgebnis vorschau = RueckgaengigPruefen({&*p});
  EXPECT_EQ(vorschau.entfernt, (std::vector<std::string>{"leer", "a/b/c/datei"}));
  EXPECT_TRUE(vorschau.behalten.empty());
  EXPECT_EQ(Machen(*p).entfernt, vorschau.entfernt);

  p = Neuestes();
  ASSERT_TRUE(p.has_value());
  const RueckgaengigErgebnis r = Machen(*p);
  EXPECT_EQ(r.entfernt, (std::vector<std::string>{"a/d", "a/b/c", "a/b", "a", "Alt/Neu"}));
  EXPECT_TRUE(r.behalten.empty());
  EXPECT_EQ(Eintraege(), vorher);
  EXPECT_TRUE(Dateien().empty());
  EXPECT_FALSE(Neuestes().has_value());
}

// Whatever changed since the run stays: a file written to, a file put into a made folder, a file
// replaced by another of the same name, a folder replaced by a link to a folder elsewhere (nothing
// is removed through it). Once the change is undone by hand, undo removes the rest.
TEST_F(Protokoll, UndoKeepsWhatChanged) {
  fs::create_directories(wurzel_ + "/anderswo/innen");
  ASSERT_EQ(Lauf({U"beschrieben", U"ersetzt", U"unberuehrt"}, true), 0u);
  ASSERT_EQ(Lauf({U"gefuellt", U"verlinkt/innen", U"frei"}, false), 0u);
  std::vector<Laufprotokoll> alle = Alle();
  ASSERT_EQ(alle.size(), 2u);

  Schreiben("gefuellt/fremd.txt", "");
  fs::rename(ziel_ + "/verlinkt", wurzel_ + "/verlinkt-weg");
  fs::create_directory_symlink(wurzel_ + "/anderswo", ziel_ + "/verlinkt");
  RueckgaengigErgebnis r = Machen(alle[0]);
  EXPECT_EQ(r.entfernt, std::vector<std::string>{"frei"});
  EXPECT_EQ(r.behalten, (std::vector<std::string>{"verlinkt/innen", "verlinkt", "gefuellt"}));
  EXPECT_TRUE(fs::is_directory(wurzel_ + "/anderswo/innen"));
  EXPECT_TRUE(fs::is_directory(wurzel_ + "/verlinkt-weg/innen"));

  Schreiben("beschrieben", "Text");
  fs::remove(ziel_ + "/ersetzt");
  Schreiben("ersetzt", "");
  r = Machen(alle[1]);
  EXPECT_EQ(r.entfernt, std::vector<std::string>{"unberuehrt"});
  EXPECT_EQ(r.behalten, (std::vector<std::string>{"ersetzt", "beschrieben"}));
  EXPECT_EQ(Eintraege(), (std::set<std::string>{"beschrieben", "ersetzt", "gefuellt/", "gefuellt/fremd.txt",
                                                "verlinkt"}));

  // The records keep only what was kept; after the stranger's file is gone, undo takes the folder.
  alle = Alle();
  ASSERT_EQ(alle.size(), 2u);
  EXPECT_EQ(alle[0].eintraege.size(), 3u);
  EXPECT_EQ(alle[0].stand, Protokollstand::Rest);
  fs::remove(ziel_ + "/gefuellt/fremd.txt");
  fs::remove(ziel_ + "/verlinkt");
  r = Machen(alle[0]);
  EXPECT_EQ(r.entfernt, std::vector<std::string>{"gefuellt"});
  EXPECT_TRUE(r.behalten.empty());
  EXPECT_EQ(Alle().size(), 1u);
}

// A run made side by side tells its entries as the threads make them; its finished record is
// still the one the same run leaves line by line: the same lines begun and entries made, in the
// same order, and no file of the reordering left behind.
TEST_F(Protokoll, SideBySideLeavesTheRecordOfTheRunLineByLine) {
  std::mt19937 zufall(20261218);
  int umgeordnet = 0;
  for (int fall = 0; fall < 30; ++fall) {
    // Nested lines over six top folders, interleaved, with repeats and a name to clean.
    std::vector<Text> liste;
    const unsigned zeilen = 20 + zufall() % 60;
    for (unsigned i = 0; i < zeilen; ++i) {
      Text zeile = U"K" + AusUtf8(std::to_string(zufall() % 6));
      for (unsigned tiefe = zufall() % 3; tiefe > 0; --tiefe) zeile += U"/" + AusUtf8(std::to_string(zufall() % 4));
      if (zufall() % 10 == 0) zeile += U"/a?b";
      liste.push_back(zeile);
    }
    const bool dateien = fall % 2 == 1;
    SCOPED_TRACE("Fall " + std::to_string(fall));
    std::string aufgezeichnet[2];
    for (const unsigned faeden : {1u, 4u}) {
      fs::remove_all(ziel_);
      fs::remove_all(zustand_);
      fs::create_directories(ziel_);
      const Text basis = AusUtf8(ziel_ + "/");
      const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, liste, dateien, false);
      Protokollschreiber schreiber(zustand_, NachUtf8(basis), dateien);
      Laufbegleitung begleitung = schreiber.Begleitung();
      std::vector<std::size_t> gemacht;  // the line of each entry, as made
      begleitung.hergestellt = [&gemacht, eintragen = begleitung.hergestellt](const GemachterEintrag& e) {
        gemacht.push_back(e.zeile);
        eintragen(e);
      };
      PlanAusfuehren(*plan, begleitung, faeden);
      ASSERT_EQ(schreiber.Abschliessen(), Aufzeichnung::Vollstaendig);
      if (!std::is_sorted(gemacht.begin(), gemacht.end())) ++umgeordnet;
      // The record's lines without identities and thread numbers.
      std::vector<std::string> dateienDa;
      for (const auto& e : fs::directory_iterator(zustand_)) dateienDa.push_back(e.path().filename().string());
      ASSERT_EQ(dateienDa.size(), 1u);
      ASSERT_TRUE(dateienDa[0].ends_with(".lauf")) << dateienDa[0];
      std::ifstream datei(zustand_ + "/" + dateienDa[0]);
      std::string& text = aufgezeichnet[faeden == 1 ? 0 : 1];
      for (std::string zeile; std::getline(datei, zeile);) {
        if (zeile.starts_with("a\t")) text += "a " + zeile.substr(zeile.rfind('\t') + 1) + "\n";
        if (zeile.starts_with("e\t")) text += "e " + zeile.substr(2, 1) + " " + zeile.substr(zeile.rfind('\t') + 1) + "\n";
        if (zeile.starts_with("ende\t")) text += zeile + "\n";
      }
    }
    EXPECT_EQ(aufgezeichnet[1], aufgezeichnet[0]);
    EXPECT_NE(aufgezeichnet[0].find("\ne "), std::string::npos);
  }
  // Side by side really made entries out of the order of their lines, often enough to mean something.
  EXPECT_GE(umgeordnet, 5);
}

// When the record cannot be written anew (its rewrite's file cannot be made), it stays complete in
// the order the entries were made, which keeps every folder before what is in it; what was in the
// way is removed with the run's end like any rest of a rewrite.
TEST_F(Protokoll, WhenTheRewriteFailsTheRecordKeepsTheOrderMade) {
  std::vector<Text> liste;
  for (int i = 0; i < 200; ++i) liste.push_back(U"K" + AusUtf8(std::to_string(i % 8) + "/N" + std::to_string(i)));
  bool umgeordnet = false;
  for (int versuch = 0; versuch < 20 && !umgeordnet; ++versuch) {
    fs::remove_all(ziel_);
    fs::remove_all(zustand_);
    fs::create_directories(ziel_);
    const Text basis = AusUtf8(ziel_ + "/");
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, liste, false, false);
    Protokollschreiber schreiber(zustand_, NachUtf8(basis), false);
    std::string journal;
    for (const auto& e : fs::directory_iterator(zustand_)) journal = e.path().filename().string();
    ASSERT_TRUE(journal.ends_with(".teil")) << journal;
    const std::string imWeg = zustand_ + "/." + journal + ".neu";
    std::ofstream(imWeg) << "im Weg\n";
    Laufbegleitung begleitung = schreiber.Begleitung();
    std::vector<std::size_t> zeilen;
    std::vector<std::string> gemacht;  // below the target, as made
    begleitung.hergestellt = [&, eintragen = begleitung.hergestellt](const GemachterEintrag& e) {
      zeilen.push_back(e.zeile);
      gemacht.push_back(e.pfad.substr(ziel_.size() + 1));
      eintragen(e);
    };
    ASSERT_TRUE(PlanAusfuehren(*plan, begleitung, 4).empty());
    ASSERT_EQ(schreiber.Abschliessen(), Aufzeichnung::Vollstaendig);
    umgeordnet = !std::is_sorted(zeilen.begin(), zeilen.end());
    const std::optional<Laufprotokoll> p = Neuestes();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->stand, Protokollstand::Fertig);
    std::vector<std::string> aufgezeichnet;
    for (const ProtokollEintrag& e : p->eintraege) aufgezeichnet.push_back(e.pfad);
    EXPECT_EQ(aufgezeichnet, gemacht);
    EXPECT_FALSE(fs::exists(imWeg));
  }
  EXPECT_TRUE(umgeordnet) << "nie nebeneinander außer der Reihe hergestellt";
}

// What a rewrite cut short left (a hidden ".NAME.teil.neu" beside a journal nobody locks, or
// none) is removed when the next run finishes; the file of a rewrite under way, whose journal is
// locked, and other hidden files stay.
TEST_F(Protokoll, WhatARewriteCutShortLeftIsRemoved) {
  fs::create_directories(zustand_);
  const std::string verwaist = zustand_ + "/.00000000000000000001-1.teil.neu";
  const std::string tot = zustand_ + "/.00000000000000000002-2.teil.neu";
  const std::string laufend = zustand_ + "/.00000000000000000003-3.teil.neu";
  const std::string fremd = zustand_ + "/.notizen.neu";
  for (const std::string& datei : {verwaist, tot, laufend, fremd}) std::ofstream(datei) << "halb\n";
  std::ofstream(zustand_ + "/00000000000000000002-2.teil") << "Ordalis-Lauf 2\n";  // its run died
  const std::string journal = zustand_ + "/00000000000000000003-3.teil";
  std::ofstream(journal) << "Ordalis-Lauf 2\n";
  const int gesperrt = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(gesperrt, 0);
  ASSERT_EQ(::flock(gesperrt, LOCK_EX), 0);

  fs::create_directories(ziel_);
  const Text basis = AusUtf8(ziel_ + "/");
  const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, {U"neu"}, false, false);
  Protokollschreiber schreiber(zustand_, NachUtf8(basis), false);
  EXPECT_TRUE(PlanAusfuehren(*plan, schreiber.Begleitung()).empty());
  ASSERT_EQ(schreiber.Abschliessen(), Aufzeichnung::Vollstaendig);
  ::close(gesperrt);

  EXPECT_FALSE(fs::exists(verwaist));
  EXPECT_FALSE(fs::exists(tot));
  EXPECT_TRUE(fs::exists(laufend));
  EXPECT_TRUE(fs::exists(fremd));
  EXPECT_TRUE(fs::exists(journal));
}

// What an undo's rewrite of its record (with what it had to keep) left when the undo was killed in
// the middle of it stays while that undo lives and is removed by the next run once it is dead with
// SIGKILL; the record stays as it was. An older version's rest, which names no record, goes once
// it has not changed for an hour.
TEST_F(Protokoll, WhatAnUndoKilledWhileRewritingLeftIsRemoved) {
  std::vector<Text> liste;
  for (int i = 0; i < 100; ++i) liste.push_back(U"Ordner " + AusUtf8(std::to_string(i)));
  const Text basis = AusUtf8(ziel_ + "/");
  const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, liste, false, false);
  {
    Protokollschreiber schreiber(zustand_, NachUtf8(basis), false);
    ASSERT_TRUE(PlanAusfuehren(*plan, schreiber.Begleitung()).empty());
    ASSERT_EQ(schreiber.Abschliessen(), Aufzeichnung::Vollstaendig);
  }
  const std::optional<Laufprotokoll> vorher = Neuestes();
  ASSERT_TRUE(vorher.has_value());
  const auto versteckte = [this] {
    std::set<std::string> namen;
    for (const std::string& name : Dateien())
      if (name.front() == '.') namen.insert(name);
    return namen;
  };
  const std::string alt = zustand_ + "/.rest-Ab12Cd";
  const std::string frisch = zustand_ + "/.rest-Ef34Gh";
  std::ofstream(alt) << "Ordalis-Lauf 2\n";
  std::ofstream(frisch) << "Ordalis-Lauf 2\n";
  const timespec vorZweiStunden[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, alt.c_str(), vorZweiStunden, 0), 0);

  test::HalberRest undo(vorher->datei);
  ASSERT_TRUE(undo.Wartet());
  std::set<std::string> halb = versteckte();
  halb.erase(".rest-Ab12Cd");
  halb.erase(".rest-Ef34Gh");
  ASSERT_EQ(halb.size(), 1u);
  ASSERT_EQ(Lauf({U"neu"}, false), 0u);
  EXPECT_EQ(versteckte(), (std::set<std::string>{*halb.begin(), ".rest-Ef34Gh"})) << "the live undo's stays";

  ASSERT_TRUE(undo.Toeten());
  ASSERT_EQ(Lauf({U"noch"}, false), 0u);
  EXPECT_EQ(versteckte(), std::set<std::string>{".rest-Ef34Gh"});
  bool gefunden = false;
  for (const Laufprotokoll& p : Alle()) {
    if (p.datei != vorher->datei) continue;
    gefunden = true;
    EXPECT_EQ(p.stand, Protokollstand::Fertig);
    EXPECT_EQ(p.eintraege.size(), 100u);
  }
  EXPECT_TRUE(gefunden);
}

// Every entry is recorded in the order made with the identity the made object has on the disk,
// on one thread and side by side, and undo removes them all.
TEST_F(Protokoll, RecordsTheIdentityOfWhatWasMade) {
  std::vector<Text> liste{U"Alt", U"Alt/Neu", U"Jahr\\Monat\\Tag", U"Jahr/Monat/Tag", U"x/../y", U"a b%c"};
  for (int i = 0; i < 400; ++i) liste.push_back(U"Viele" + AusUtf8(std::to_string(i % 4)) + U"/n" + AusUtf8(std::to_string(i)));
  for (const bool dateien : {false, true}) {
    for (const unsigned faeden : {1u, 4u}) {
      SCOPED_TRACE(std::string(dateien ? "Dateien" : "Ordner") + ", " + std::to_string(faeden) + " Fäden");
      fs::remove_all(ziel_);
      fs::create_directories(ziel_ + "/Alt");
      const Text basis = AusUtf8(ziel_ + "/");
      const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, liste, dateien, false);
      Protokollschreiber schreiber(zustand_, NachUtf8(basis), dateien);
      EXPECT_EQ(PlanAusfuehren(*plan, schreiber.Begleitung(), faeden).size(), 1u);
      ASSERT_EQ(schreiber.Abschliessen(), Aufzeichnung::Vollstaendig);
      const std::optional<Laufprotokoll> p = Neuestes();
      ASSERT_TRUE(p.has_value());
      std::set<std::string> gemacht;
      for (const ProtokollEintrag& e : p->eintraege) {
        gemacht.insert((e.ordner ? "V " : "D ") + e.pfad);
        const std::size_t schnitt = e.pfad.rfind('/');
        if (schnitt != std::string::npos && !e.pfad.starts_with("Alt/")) {
          EXPECT_EQ(gemacht.count("V " + e.pfad.substr(0, schnitt)), 1u) << e.pfad;
        }
        const int ordner = ::open(ziel_.c_str(), O_PATH | O_DIRECTORY);
        plattform::Identitaet jetzt;
        ASSERT_TRUE(plattform::IdentitaetVon(ordner, e.pfad, jetzt)) << e.pfad;
        ::close(ordner);
        EXPECT_EQ(e.identitaet.geraet, jetzt.geraet) << e.pfad;
        EXPECT_EQ(e.identitaet.inode, jetzt.inode) << e.pfad;
        EXPECT_NE(e.identitaet.geburtNs + static_cast<std::int64_t>(e.identitaet.generation), 0) << e.pfad;
        EXPECT_EQ(e.identitaet.geburtNs, jetzt.geburtNs) << e.pfad;
        EXPECT_EQ(e.identitaet.groesse, 0) << e.pfad;
        EXPECT_EQ(e.identitaet.geaendertNs, e.ordner ? 0 : jetzt.geaendertNs) << e.pfad;
      }
      EXPECT_EQ(gemacht.size(), 409u);
      EXPECT_EQ(gemacht.count(std::string(dateien ? "D " : "V ") + "Viele3/n399"), 1u);
      EXPECT_EQ(Machen(*p).entfernt.size(), p->eintraege.size());
      EXPECT_EQ(Eintraege(), std::set<std::string>{"Alt/"});
    }
  }
}

// What the user or another program puts where the run made something is never removed: a file
// renamed over a made one (as editors and sync clients save), a file written to, a folder removed
// and made again at the same place (the system may give it the same inode number).
TEST_F(Protokoll, UndoKeepsWhatIsNotTheRunsAnyMore) {
  ASSERT_EQ(Lauf({U"ueberschrieben", U"beschrieben", U"unberuehrt"}, true), 0u);
  ASSERT_EQ(Lauf({U"neu gemacht", U"frei"}, false), 0u);
  Schreiben("fremd.tmp", "Inhalt");
  fs::rename(ziel_ + "/fremd.tmp", ziel_ + "/ueberschrieben");
  Schreiben("beschrieben", "x");
  fs::remove(ziel_ + "/neu gemacht");
  fs::create_directory(ziel_ + "/neu gemacht");
  const std::vector<Laufprotokoll> alle = Alle();
  ASSERT_EQ(alle.size(), 2u);
  RueckgaengigErgebnis r = Machen({&alle[0], &alle[1]});
  EXPECT_EQ(std::set<std::string>(r.entfernt.begin(), r.entfernt.end()), (std::set<std::string>{"frei", "unberuehrt"}));
  EXPECT_EQ(std::set<std::string>(r.behalten.begin(), r.behalten.end()),
            (std::set<std::string>{"neu gemacht", "ueberschrieben", "beschrieben"}));
  EXPECT_EQ(Eintraege(), (std::set<std::string>{"neu gemacht/", "ueberschrieben", "beschrieben"}));
}

// Two runs into one folder at the same time fill each other's folders; taken back together,
// deepest first over both, they leave the folder as it was, whichever record comes first.
TEST_F(Protokoll, RunsIntoOneFolderAtTheSameTimeAreTakenBackTogether) {
  for (const bool neuererZuerst : {true, false}) {
    SCOPED_TRACE(neuererZuerst);
    const Text basis = AusUtf8(ziel_ + "/");
    Protokollschreiber a(zustand_, NachUtf8(basis), false);
    Protokollschreiber b(zustand_, NachUtf8(basis), false);
    // a makes K, b makes K/N, a makes K/N/T.
    for (auto [schreiber, zeile] : {std::pair{&a, U"K"}, std::pair{&b, U"K/N"}, std::pair{&a, U"K/N/T"}}) {
      const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, {Text(zeile)}, false, false);
      EXPECT_TRUE(PlanAusfuehren(*plan, schreiber->Begleitung()).empty());
    }
    ASSERT_EQ(a.Abschliessen(), Aufzeichnung::Vollstaendig);
    ASSERT_EQ(b.Abschliessen(), Aufzeichnung::Vollstaendig);
    std::vector<Laufprotokoll> alle = Alle();
    ASSERT_EQ(alle.size(), 2u);
    if (!neuererZuerst) std::swap(alle[0], alle[1]);
    // One alone keeps what holds the other's entries ...
    const RueckgaengigErgebnis allein = RueckgaengigPruefen({&alle[0]});
    EXPECT_FALSE(allein.behalten.empty());
    // ... both together take everything.
    const RueckgaengigErgebnis r = Machen({&alle[0], &alle[1]});
    EXPECT_EQ(r.entfernt, (std::vector<std::string>{"K/N/T", "K/N", "K"}));
    EXPECT_TRUE(r.behalten.empty());
    EXPECT_TRUE(Eintraege().empty());
    EXPECT_TRUE(Dateien().empty());
  }
}

// A target folder that is not the one of the run any more (moved away, a new one in its place)
// keeps everything.
TEST_F(Protokoll, OtherTargetFolderKeepsEverything) {
  ASSERT_EQ(Lauf({U"a", U"b"}, false), 0u);
  const std::optional<Laufprotokoll> p = Neuestes();
  ASSERT_TRUE(p.has_value());
  fs::rename(ziel_, wurzel_ + "/alt");
  fs::create_directories(ziel_ + "/a");
  const RueckgaengigErgebnis r = Machen(*p);
  EXPECT_TRUE(r.entfernt.empty());
  EXPECT_EQ(r.behalten.size(), 2u);
  EXPECT_TRUE(fs::is_directory(ziel_ + "/a"));

  // Where the folder is now, told by its identity, it is the run's target again.
  std::optional<Laufprotokoll> rest = Neuestes();
  ASSERT_TRUE(rest.has_value());
  const RueckgaengigErgebnis verschoben = RueckgaengigPruefen({&*rest}, wurzel_ + "/alt");
  EXPECT_EQ(verschoben.entfernt, (std::vector<std::string>{"b", "a"}));
}

// An entry made through a link inside the target is taken back through it; a link leading out of
// the target is never followed.
TEST_F(Protokoll, LinksInsideTheTarget) {
  fs::create_directories(ziel_ + "/A");
  fs::create_directories(wurzel_ + "/draussen");
  fs::create_directory_symlink("A", ziel_ + "/L");
  fs::create_directory_symlink(wurzel_ + "/draussen", ziel_ + "/R");
  ASSERT_EQ(Lauf({U"L/neu", U"R/weg"}, false), 0u);
  const std::optional<Laufprotokoll> p = Neuestes();
  ASSERT_TRUE(p.has_value());
  const RueckgaengigErgebnis r = Machen(*p);
  EXPECT_EQ(r.entfernt, std::vector<std::string>{"L/neu"});
  EXPECT_EQ(r.behalten, std::vector<std::string>{"R/weg"});
  EXPECT_FALSE(fs::exists(ziel_ + "/A/neu"));
  EXPECT_TRUE(fs::is_directory(wurzel_ + "/draussen/weg"));
}

// A run that ends without finishing its record (the process dies) leaves its journal, which undo
// takes as the record as far as it got; the line it was making then is named when something of
// it is there unrecorded.
TEST_F(Protokoll, JournalOfARunThatDied) {
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    auto* schreiber = new Protokollschreiber(zustand_, ziel_ + "/", false);
    for (const char* name : {"eins", "zwei/", "drei"}) {
      const std::string pfad = ziel_ + "/" + name;
      schreiber->Beginnt(pfad, 0);
      plattform::Identitaet id;
      plattform::VerzeichnisAnlegen(AT_FDCWD, pfad, &id);
      if (name[0] != 'd') schreiber->Eintragen(GemachterEintrag{pfad, true, id});
    }
    ::_exit(0);  // no destructor, no end of the record
  }
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_EQ(Dateien().size(), 1u);
  EXPECT_TRUE(Dateien()[0].ends_with(".teil"));
  const std::optional<Laufprotokoll> p = Neuestes();
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->stand, Protokollstand::Unterbrochen);
  ASSERT_EQ(p->eintraege.size(), 2u);
  EXPECT_EQ(p->eintraege[1].pfad, "zwei");
  EXPECT_EQ(p->offen, std::vector<std::string>{"drei"});
  const RueckgaengigErgebnis r = Machen(*p);
  EXPECT_EQ(r.entfernt, (std::vector<std::string>{"zwei", "eins"}));
  EXPECT_EQ(r.offen, std::vector<std::string>{"drei"});
  EXPECT_EQ(Eintraege(), std::set<std::string>{"drei/"});
  EXPECT_TRUE(Dateien().empty());
}

// While a run goes, its record is its own: read as running, never counted, removed or taken.
TEST_F(Protokoll, ARunningRunsRecordIsLeftAlone) {
  Protokollschreiber laufend(zustand_, ziel_ + "/", false);
  ASSERT_EQ(Dateien().size(), 1u);  // the record is there before anything is made
  plattform::Identitaet id;
  ASSERT_FALSE(plattform::VerzeichnisAnlegen(AT_FDCWD, ziel_ + "/gross", &id));
  laufend.Beginnt(ziel_ + "/gross", 0);
  laufend.Eintragen(GemachterEintrag{ziel_ + "/gross", true, id});
  for (int i = 0; i < 21; ++i) ASSERT_EQ(Lauf({U"n" + AusUtf8(std::to_string(i))}, false), 0u);
  const Protokollbestand bestand = ProtokolleLesen(zustand_);
  ASSERT_EQ(bestand.funde.size(), 21u);
  EXPECT_TRUE(bestand.funde.back().laeuft);
  ASSERT_TRUE(bestand.funde.back().protokoll.has_value());
  EXPECT_EQ(bestand.funde.back().protokoll->ziel, ziel_ + "/");
  GesperrtesProtokoll::Grund grund{};
  EXPECT_FALSE(GesperrtesProtokoll::Sperren(bestand.funde.back().datei, &grund).has_value());
  EXPECT_EQ(grund, GesperrtesProtokoll::Grund::Laeuft);
  ASSERT_EQ(laufend.Abschliessen(), Aufzeichnung::Vollstaendig);
  // Finished, it is the newest's oldest neighbour: the limit now counts it.
  EXPECT_EQ(Alle().size(), 20u);
}

// A record replaced by what undo kept only while it is still the file that undo read.
TEST_F(Protokoll, ARestReplacesOnlyTheRecordItRead) {
  ASSERT_EQ(Lauf({U"a"}, false), 0u);
  const std::optional<Laufprotokoll> p = Neuestes();
  ASSERT_TRUE(p.has_value());
  std::optional<GesperrtesProtokoll> g = GesperrtesProtokoll::Sperren(p->datei);
  ASSERT_TRUE(g.has_value());
  EXPECT_FALSE(GesperrtesProtokoll::Sperren(p->datei).has_value());  // one undo at a time
  const std::string anderer = p->datei + ".neu";
  std::ofstream(anderer) << "fremd\n";
  fs::rename(anderer, p->datei);
  EXPECT_FALSE(g->Ersetzen(p->eintraege));
  std::ifstream ein(p->datei);
  std::string text((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "fremd\n");
}

// A record that runs out of room says so and where; what it holds can still be undone. The room
// is a real limit: the file size limit of a child process.
TEST_F(Protokoll, ARecordWithoutRoomSaysWhatItLacks) {
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit grenze{100 * 1024, 100 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &grenze);
    std::vector<Text> liste;
    for (int i = 0; i < 5000; ++i) liste.push_back(U"Ordner mit einem recht langen Namen " + AusUtf8(std::to_string(i)));
    const Text basis = AusUtf8(ziel_ + "/");
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, liste, false, false);
    Protokollschreiber schreiber(zustand_, NachUtf8(basis), false);
    PlanAusfuehren(*plan, schreiber.Begleitung());
    const bool ok = schreiber.Abschliessen() == Aufzeichnung::Unvollstaendig && schreiber.Gemacht() == 5000 &&
                    schreiber.Eintraege() > 0 && schreiber.Eintraege() < 5000;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::optional<Laufprotokoll> p = Neuestes();
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->stand, Protokollstand::Luecke);
  const RueckgaengigErgebnis r = Machen(*p);
  EXPECT_TRUE(r.luecke);
  EXPECT_EQ(r.entfernt.size(), p->eintraege.size());
  EXPECT_EQ(Eintraege().size(), 5000 - p->eintraege.size());
}

// Only the user's records count toward the 20: a foreign file is named and never removed.
TEST_F(Protokoll, KeepsTheLastTwentyRuns) {
  fs::create_directories(zustand_);
  std::ofstream(zustand_ + "/notizen.txt") << "meins\n";
  for (int i = 0; i < 23; ++i) {
    const std::u32string name = U"n" + AusUtf8(std::to_string(i));
    ASSERT_EQ(Lauf({name}, false), 0u);
  }
  const std::vector<Laufprotokoll> alle = Alle();
  ASSERT_EQ(alle.size(), 20u);
  EXPECT_EQ(alle.front().eintraege[0].pfad, "n22");
  EXPECT_EQ(alle.back().eintraege[0].pfad, "n3");
  EXPECT_EQ(ProtokolleLesen(zustand_).fremd, std::vector<std::string>{zustand_ + "/notizen.txt"});
}

// A record of the first format is still read and undone.
TEST_F(Protokoll, RecordsOfTheFirstFormat) {
  fs::create_directory(ziel_ + "/alt");
  struct stat z, a;
  ASSERT_EQ(::stat(ziel_.c_str(), &z), 0);
  ASSERT_EQ(::stat((ziel_ + "/alt").c_str(), &a), 0);
  fs::create_directories(zustand_);
  std::ofstream(zustand_ + "/00000000000000000001-1.lauf")
      << "Ordalis-Lauf 1\nziel\t" << ziel_ << "/\t" << z.st_dev << '\t' << z.st_ino << "\nzeit\t1\nart\tV\ne\tV\t"
      << a.st_dev << '\t' << a.st_ino << "\t0\t0\talt\n";
  const std::optional<Laufprotokoll> p = Neuestes();
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(Machen(*p).entfernt, std::vector<std::string>{"alt"});
  EXPECT_TRUE(Eintraege().empty());
}

// A damaged record can be set aside; then it is no record any more.
TEST_F(Protokoll, SetADamagedRecordAside) {
  ASSERT_EQ(Lauf({U"gut"}, false), 0u);
  const std::string kaputt = zustand_ + "/99999999999999999999-1.lauf";
  std::ofstream(kaputt) << "Unsinn\n";
  Protokollbestand bestand = ProtokolleLesen(zustand_);
  ASSERT_EQ(bestand.funde.size(), 2u);
  EXPECT_EQ(bestand.funde[0].datei, kaputt);
  EXPECT_FALSE(bestand.funde[0].protokoll.has_value());
  EXPECT_FALSE(Beiseitelegen(zustand_ + "/notizen.txt"));
  ASSERT_TRUE(Beiseitelegen(kaputt));
  EXPECT_TRUE(fs::exists(kaputt + ".beiseite"));
  bestand = ProtokolleLesen(zustand_);
  ASSERT_EQ(bestand.funde.size(), 1u);
  EXPECT_TRUE(bestand.fremd.empty());
}

// A run refuses a name with a control character, but a record holds any name an entry can have:
// the entries are told to the writer as a run tells them.
TEST_F(Protokoll, NamesWithTabsAndBytesThatAreNotUtf8) {
  fs::create_directories(ziel_);
  const std::string name = std::string("a\tb%20c\xFF") + " ";
  {
    Protokollschreiber schreiber(zustand_, ziel_ + "/", false);
    const int ordner = ::open(ziel_.c_str(), O_PATH | O_DIRECTORY);
    for (const std::string& relativ : {std::string("x"), name + "d"}) {
      const std::string pfad = ziel_ + "/" + relativ;
      ASSERT_EQ(::mkdir(pfad.c_str(), 0777), 0);
      plattform::Identitaet identitaet;
      ASSERT_TRUE(plattform::IdentitaetVon(ordner, relativ, identitaet));
      schreiber.Beginnt(pfad, 0);
      schreiber.Eintragen(GemachterEintrag{pfad, true, identitaet});
    }
    ::close(ordner);
    ASSERT_EQ(schreiber.Abschliessen(), Aufzeichnung::Vollstaendig);
  }
  const std::optional<Laufprotokoll> p = Neuestes();
  ASSERT_TRUE(p.has_value());
  ASSERT_EQ(p->eintraege.size(), 2u);
  EXPECT_EQ(p->eintraege[1].pfad, name + "d");
  EXPECT_EQ(Machen(*p).entfernt.size(), 2u);
  EXPECT_TRUE(Eintraege().empty());
}

}  // namespace
}  // namespace ordalis
