// The record of a creation run and its undo, on real temporary folders: what a run records, that
// undo removes exactly what is still as the run left it and nothing else (changed files, filled
// folders, entries replaced or reached through a link stay), the journal of a run that broke off,
// and how many records are kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "lib/Herstellungsplan.h"
#include "lib/Laufprotokoll.h"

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
    const auto fehler = PlanAusfuehren(*plan, [&](const std::string& p, bool o) { schreiber.Eintragen(p, o); });
    EXPECT_TRUE(schreiber.Abschliessen());
    return fehler.size();
  }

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
  const std::optional<Laufprotokoll> p = NeuestesProtokoll(zustand_);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->ziel, ziel_ + "/");
  EXPECT_FALSE(p->dateien);
  std::vector<std::string> pfade;
  for (const ProtokollEintrag& e : p->eintraege) {
    pfade.push_back(e.pfad);
    EXPECT_TRUE(e.ordner);
    struct stat st;
    ASSERT_EQ(::stat((ziel_ + "/" + e.pfad).c_str(), &st), 0);
    EXPECT_EQ(e.inode, static_cast<std::uint64_t>(st.st_ino));
  }
  EXPECT_EQ(pfade, (std::vector<std::string>{"Alt/Innen/Neu", "Jahr", "Jahr/Monat", "Jahr/Monat/Tag"}));
  EXPECT_EQ(Dateien().size(), 1u);
  EXPECT_TRUE(Dateien()[0].ends_with(".lauf"));

  // A file run: the folders of its chains and the files; a run that made nothing leaves no record.
  ASSERT_EQ(Lauf({U"Akten/Brief.txt", U"Akten/Notiz.txt"}, true), 0u);
  const std::optional<Laufprotokoll> d = NeuestesProtokoll(zustand_);
  ASSERT_TRUE(d.has_value());
  ASSERT_EQ(d->eintraege.size(), 3u);
  EXPECT_TRUE(d->eintraege[0].ordner);
  EXPECT_EQ(d->eintraege[2].pfad, "Akten/Notiz.txt");
  EXPECT_FALSE(d->eintraege[2].ordner);
  ASSERT_EQ(Lauf({U"Akten/Brief.txt", U""}, true), 0u);
  EXPECT_EQ(ProtokolleLesen(zustand_).size(), 2u);
}

TEST_F(Protokoll, UndoRemovesTheRunAndLeavesWhatWasThere) {
  fs::create_directories(ziel_ + "/Alt");
  Schreiben("Alt/behalten.txt", "x");
  const std::set<std::string> vorher = Eintraege();
  ASSERT_EQ(Lauf({U"Alt/Neu", U"a/b/c", U"a/d"}, false), 0u);
  ASSERT_EQ(Lauf({U"a/b/c/datei", U"leer"}, true), 0u);

  // The newest run first: its file, its folder chain is the older run's.
  std::optional<Laufprotokoll> p = NeuestesProtokoll(zustand_, &ziel_);
  ASSERT_TRUE(p.has_value());
  const RueckgaengigErgebnis vorschau = RueckgaengigPruefen(*p);
  EXPECT_EQ(vorschau.entfernt, (std::vector<std::string>{"leer", "a/b/c/datei"}));
  EXPECT_TRUE(vorschau.behalten.empty());
  EXPECT_EQ(RueckgaengigMachen(*p).entfernt, vorschau.entfernt);

  p = NeuestesProtokoll(zustand_, &ziel_);
  ASSERT_TRUE(p.has_value());
  const RueckgaengigErgebnis r = RueckgaengigMachen(*p);
  EXPECT_EQ(r.entfernt, (std::vector<std::string>{"a/d", "a/b/c", "a/b", "a", "Alt/Neu"}));
  EXPECT_TRUE(r.behalten.empty());
  EXPECT_EQ(Eintraege(), vorher);
  EXPECT_TRUE(Dateien().empty());
  EXPECT_FALSE(NeuestesProtokoll(zustand_).has_value());
}

// Whatever changed since the run stays: a file written to, a file put into a made folder, a file
// replaced by another of the same name, a folder replaced by a link to a folder elsewhere (nothing
// is removed through it). Once the change is undone by hand, undo removes the rest.
TEST_F(Protokoll, UndoKeepsWhatChanged) {
  fs::create_directories(wurzel_ + "/anderswo/innen");
  ASSERT_EQ(Lauf({U"beschrieben", U"ersetzt", U"unberuehrt"}, true), 0u);
  ASSERT_EQ(Lauf({U"gefuellt", U"verlinkt/innen", U"frei"}, false), 0u);
  std::vector<Laufprotokoll> alle = ProtokolleLesen(zustand_);
  ASSERT_EQ(alle.size(), 2u);

  Schreiben("gefuellt/fremd.txt", "");
  fs::rename(ziel_ + "/verlinkt", wurzel_ + "/verlinkt-weg");
  fs::create_directory_symlink(wurzel_ + "/anderswo", ziel_ + "/verlinkt");
  RueckgaengigErgebnis r = RueckgaengigMachen(alle[0]);
  EXPECT_EQ(r.entfernt, std::vector<std::string>{"frei"});
  EXPECT_EQ(r.behalten, (std::vector<std::string>{"verlinkt/innen", "verlinkt", "gefuellt"}));
  EXPECT_TRUE(fs::is_directory(wurzel_ + "/anderswo/innen"));
  EXPECT_TRUE(fs::is_directory(wurzel_ + "/verlinkt-weg/innen"));

  Schreiben("beschrieben", "Text");
  fs::remove(ziel_ + "/ersetzt");
  Schreiben("ersetzt", "");
  r = RueckgaengigMachen(alle[1]);
  EXPECT_EQ(r.entfernt, std::vector<std::string>{"unberuehrt"});
  EXPECT_EQ(r.behalten, (std::vector<std::string>{"ersetzt", "beschrieben"}));
  EXPECT_EQ(Eintraege(), (std::set<std::string>{"beschrieben", "ersetzt", "gefuellt/", "gefuellt/fremd.txt",
                                                "verlinkt"}));

  // The records keep only what was kept; after the stranger's file is gone, undo takes the folder.
  alle = ProtokolleLesen(zustand_);
  ASSERT_EQ(alle.size(), 2u);
  EXPECT_EQ(alle[0].eintraege.size(), 3u);
  fs::remove(ziel_ + "/gefuellt/fremd.txt");
  fs::remove(ziel_ + "/verlinkt");
  r = RueckgaengigMachen(alle[0]);
  EXPECT_EQ(r.entfernt, std::vector<std::string>{"gefuellt"});
  EXPECT_TRUE(r.behalten.empty());
  EXPECT_EQ(ProtokolleLesen(zustand_).size(), 1u);
}

// A writer whose thread records beside the run writes what one recording by itself writes: every
// entry in the order made, each with the identity it has on the disk, and undo removes them all.
TEST_F(Protokoll, RecordWrittenBesideTheRunIsTheSame) {
  std::vector<Text> liste{U"Alt", U"Alt/Neu", U"Jahr\\Monat\\Tag", U"Jahr/Monat/Tag", U"x/../y", U"a\tb%c"};
  for (int i = 0; i < 400; ++i) liste.push_back(U"Viele/n" + AusUtf8(std::to_string(i)));
  for (const bool dateien : {false, true}) {
    std::vector<std::string> gemacht[2];  // "V pfad" or "D pfad", per way of recording
    for (const bool nebenher : {false, true}) {
      SCOPED_TRACE(std::string(dateien ? "Dateien" : "Ordner") + (nebenher ? ", nebenher" : ""));
      fs::remove_all(ziel_);
      fs::create_directories(ziel_ + "/Alt");
      const Text basis = AusUtf8(ziel_ + "/");
      const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, liste, dateien, false);
      Protokollschreiber schreiber(zustand_, NachUtf8(basis), dateien, nebenher);
      EXPECT_EQ(PlanAusfuehren(*plan, [&](const std::string& p, bool o) { schreiber.Eintragen(p, o); }).size(), 1u);
      ASSERT_TRUE(schreiber.Abschliessen());
      const std::optional<Laufprotokoll> p = NeuestesProtokoll(zustand_);
      ASSERT_TRUE(p.has_value());
      for (const ProtokollEintrag& e : p->eintraege) {
        gemacht[nebenher].push_back((e.ordner ? "V " : "D ") + e.pfad);
        struct stat st;
        ASSERT_EQ(::lstat((ziel_ + "/" + e.pfad).c_str(), &st), 0) << e.pfad;
        EXPECT_EQ(e.geraet, static_cast<std::uint64_t>(st.st_dev)) << e.pfad;
        EXPECT_EQ(e.inode, static_cast<std::uint64_t>(st.st_ino)) << e.pfad;
        EXPECT_EQ(e.groesse, e.ordner ? 0 : static_cast<std::int64_t>(st.st_size)) << e.pfad;
        EXPECT_EQ(e.geaendertNs, e.ordner ? 0 : st.st_mtim.tv_sec * 1'000'000'000 + st.st_mtim.tv_nsec) << e.pfad;
      }
      EXPECT_EQ(RueckgaengigMachen(*p).entfernt.size(), p->eintraege.size());
      EXPECT_EQ(Eintraege(), std::set<std::string>{"Alt/"});
    }
    EXPECT_EQ(gemacht[0], gemacht[1]);
    ASSERT_EQ(gemacht[1].size(), 406u);
    EXPECT_EQ(gemacht[1][0], std::string(dateien ? "D " : "V ") + "Alt/Neu");
    EXPECT_EQ(gemacht[1].back(), std::string(dateien ? "D " : "V ") + "Viele/n399");
  }
}

// A target folder that is not the one of the run any more (moved away, a new one in its place)
// keeps everything.
TEST_F(Protokoll, OtherTargetFolderKeepsEverything) {
  ASSERT_EQ(Lauf({U"a", U"b"}, false), 0u);
  const std::optional<Laufprotokoll> p = NeuestesProtokoll(zustand_);
  ASSERT_TRUE(p.has_value());
  fs::rename(ziel_, wurzel_ + "/alt");
  fs::create_directories(ziel_ + "/a");
  const RueckgaengigErgebnis r = RueckgaengigMachen(*p);
  EXPECT_TRUE(r.entfernt.empty());
  EXPECT_EQ(r.behalten.size(), 2u);
  EXPECT_TRUE(fs::is_directory(ziel_ + "/a"));
}

// A run that ends without finishing its record (the process dies) leaves its journal, which undo
// takes as the record as far as it got.
TEST_F(Protokoll, JournalOfARunThatDied) {
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    auto* schreiber = new Protokollschreiber(zustand_, ziel_ + "/", false);
    fs::create_directory(ziel_ + "/eins");
    schreiber->Eintragen(ziel_ + "/eins", true);
    fs::create_directory(ziel_ + "/zwei");
    schreiber->Eintragen(ziel_ + "/zwei/", true);
    ::_exit(0);  // no destructor, no end of the record
  }
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_EQ(Dateien().size(), 1u);
  EXPECT_TRUE(Dateien()[0].ends_with(".teil"));
  const std::optional<Laufprotokoll> p = NeuestesProtokoll(zustand_);
  ASSERT_TRUE(p.has_value());
  ASSERT_EQ(p->eintraege.size(), 2u);
  EXPECT_EQ(p->eintraege[1].pfad, "zwei");
  EXPECT_EQ(RueckgaengigMachen(*p).entfernt, (std::vector<std::string>{"zwei", "eins"}));
  EXPECT_TRUE(Eintraege().empty());
  EXPECT_TRUE(Dateien().empty());
}

TEST_F(Protokoll, KeepsTheLastTwentyRuns) {
  for (int i = 0; i < 23; ++i) {
    const std::u32string name = U"n" + AusUtf8(std::to_string(i));
    ASSERT_EQ(Lauf({name}, false), 0u);
  }
  const std::vector<Laufprotokoll> alle = ProtokolleLesen(zustand_);
  ASSERT_EQ(alle.size(), 20u);
  EXPECT_EQ(alle.front().eintraege[0].pfad, "n22");
  EXPECT_EQ(alle.back().eintraege[0].pfad, "n3");
}

// Damaged records are passed over; a record naming a way out of its target is refused whole.
TEST_F(Protokoll, DamagedRecordsArePassedOver) {
  ASSERT_EQ(Lauf({U"gut"}, false), 0u);
  const std::string kopf = "Ordalis-Lauf 1\nziel\t" + ziel_ + "/\t1\t1\nzeit\t1\nart\tV\n";
  std::ofstream(zustand_ + "/99999999999999999998-1.lauf") << kopf << "e\tV\t1\t1\t0\t0\t../draussen\n";
  std::ofstream(zustand_ + "/99999999999999999999-1.lauf") << "Unsinn\n";
  std::ofstream(zustand_ + "/99999999999999999997-1.lauf") << kopf << "e\tV\t1\t1\t0\t0\ta%2";
  const std::vector<Laufprotokoll> alle = ProtokolleLesen(zustand_);
  ASSERT_EQ(alle.size(), 1u);
  EXPECT_EQ(alle[0].eintraege[0].pfad, "gut");
}

// The damaged files are named, oldest first: refused or unreadable ones, not a record whose last
// line a crash cut off.
TEST_F(Protokoll, DamagedRecordsAreNamed) {
  ASSERT_EQ(Lauf({U"gut"}, false), 0u);
  EXPECT_TRUE(BeschaedigteProtokolle(zustand_).empty());
  const std::string kopf = "Ordalis-Lauf 1\nziel\t" + ziel_ + "/\t1\t1\nzeit\t1\nart\tV\n";
  std::ofstream(zustand_ + "/99999999999999999999-1.lauf") << "Unsinn\n";
  std::ofstream(zustand_ + "/99999999999999999998-1.teil") << kopf << "e\tV\t1\t1\t0\t0\t../draussen\n";
  std::ofstream(zustand_ + "/99999999999999999997-1.lauf") << kopf << "e\tV\t1\t1\t0\t0\ta%2";
  EXPECT_EQ(BeschaedigteProtokolle(zustand_), (std::vector<std::string>{zustand_ + "/99999999999999999998-1.teil",
                                                                        zustand_ + "/99999999999999999999-1.lauf"}));
  EXPECT_TRUE(BeschaedigteProtokolle(wurzel_ + "/fehlt").empty());
}

TEST_F(Protokoll, NamesWithTabsAndBytesThatAreNotUtf8) {
  fs::create_directories(ziel_);
  const std::string name = std::string("a\tb%20c\xFF") + " ";
  ASSERT_EQ(Lauf({U"x", AusUtf8(name + "d")}, false), 0u);
  const std::optional<Laufprotokoll> p = NeuestesProtokoll(zustand_);
  ASSERT_TRUE(p.has_value());
  ASSERT_EQ(p->eintraege.size(), 2u);
  EXPECT_EQ(p->eintraege[1].pfad, name + "d");
  EXPECT_EQ(RueckgaengigMachen(*p).entfernt.size(), 2u);
  EXPECT_TRUE(Eintraege().empty());
}

}  // namespace
}  // namespace ordalis
