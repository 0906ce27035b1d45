// StrukturLesen on real folders in a fresh temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/Ordnerstruktur.h"
#include "lib/_lx_Feld_3.h"

namespace ordalis {
namespace {

namespace fs = std::filesystem;

class StrukturLesenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string muster = (fs::temp_directory_path() / "struktur-XXXXXX").string();
    ASSERT_NE(::mkdtemp(muster.data()), nullptr);
    wurzel_ = muster;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(wurzel_ + "/gesperrt", fs::perms::owner_all, ec);
    fs::remove_all(wurzel_, ec);
  }
  void Ordner(const std::string& relativ) { ASSERT_TRUE(fs::create_directories(wurzel_ + '/' + relativ)); }
  std::vector<std::string> Pfade(const Ordnerstruktur& s) {
    std::vector<std::string> pfade;
    for (const Text& p : s.pfade) pfade.push_back(NachUtf8(p));
    return pfade;
  }
  std::string wurzel_;
};

// Parents first, each followed by what lies below it; siblings in German order (letter case
// ignored, umlauts after their base letter, numbers as text); files and hidden folders left out
// unless versteckte; a link to a folder listed, never entered, even when it leads back up.
TEST_F(StrukturLesenTest, OrderHiddenFoldersFilesAndLinks) {
  for (const char* o : {"b/2027", "b/10", "B2", "Ärger", "apfel/Kern", "ab", ".git/objects", "b/.cache"}) Ordner(o);
  std::ofstream(wurzel_ + "/b/datei.txt");
  std::ofstream(wurzel_ + "/datei");
  fs::create_directory_symlink(wurzel_, wurzel_ + "/b/zurueck");
  fs::create_symlink(wurzel_ + "/datei", wurzel_ + "/zur-datei");
  fs::create_directory_symlink(wurzel_ + "/fehlt", wurzel_ + "/ins-leere");

  const Ordnerstruktur ohne = StrukturLesen(wurzel_, false);
  EXPECT_FALSE(ohne.fehler);
  EXPECT_FALSE(ohne.zuViele);
  EXPECT_EQ(Pfade(ohne), (std::vector<std::string>{"ab", "apfel", "apfel/Kern", "Ärger", "b", "b/10", "b/2027",
                                                   "b/zurueck", "B2"}));
  const Ordnerstruktur mit = StrukturLesen(wurzel_ + '/', true);
  EXPECT_EQ(Pfade(mit), (std::vector<std::string>{".git", ".git/objects", "ab", "apfel", "apfel/Kern", "Ärger", "b",
                                                  "b/.cache", "b/10", "b/2027", "b/zurueck", "B2"}));
}

// Names that are not valid UTF-8 keep their bytes.
TEST_F(StrukturLesenTest, NamesKeepTheirBytes) {
  Ordner("caf\xE9/innen");
  EXPECT_EQ(Pfade(StrukturLesen(wurzel_, false)), (std::vector<std::string>{"caf\xE9", "caf\xE9/innen"}));
}

// The limit: the first ones and zuViele; exactly at the limit everything.
TEST_F(StrukturLesenTest, Limit) {
  for (const char* o : {"a/x", "b", "c"}) Ordner(o);
  EXPECT_FALSE(StrukturLesen(wurzel_, false, 4).zuViele);
  const Ordnerstruktur s = StrukturLesen(wurzel_, false, 3);
  EXPECT_TRUE(s.zuViele);
  EXPECT_EQ(Pfade(s), (std::vector<std::string>{"a", "a/x", "b"}));
}

// A tree of many folders at several depths, read by several threads, comes out as a plain walk
// of it lists it: every folder followed by what lies below it, siblings in German order; below
// the limit the same first ones, with zuViele.
TEST_F(StrukturLesenTest, LargeTreeInOrderAtEveryLimit) {
  const std::vector<std::string> namen{"Ärger", "apfel", "Bär", "Barsch", "co-op", "coop", "Zebra", "10", "2",
                                       "Übersicht", "Öl", "straße", "Strasse1", "ab", "B"};
  for (std::size_t i = 0; i < namen.size(); ++i) {
    const std::string oben = namen[i] + " " + std::to_string(i);
    Ordner(oben);
    for (std::size_t j = 0; j < (i * 7) % namen.size(); ++j) {
      const std::string mitte = oben + "/" + namen[(i + j) % namen.size()];
      Ordner(mitte);
      for (std::size_t k = 0; k < (i + j) % 4; ++k) Ordner(mitte + "/" + namen[(j * 3 + k) % namen.size()] + " x");
    }
    if (i % 4 == 0) std::ofstream(wurzel_ + "/" + oben + "/datei");
    if (i % 5 == 0) Ordner(oben + "/.versteckt/innen");
  }
  fs::create_directory_symlink(wurzel_, wurzel_ + "/Bär 2/zurück");

  // The plain walk: sub-folders (links to folders too, not entered), no hidden ones, in German order.
  std::vector<std::string> erwartet;
  const auto gehen = [&](const auto& selbst, const std::string& relativ) -> void {
    std::vector<std::string> kinder;
    for (const fs::directory_entry& e : fs::directory_iterator(wurzel_ + "/" + relativ)) {
      const std::string name = e.path().filename().string();
      if (e.is_directory() && name.front() != '.') kinder.push_back(name);
    }
    std::sort(kinder.begin(), kinder.end(), [](const std::string& a, const std::string& b) {
      return DeutschVergleichen(AusUtf8(a), AusUtf8(b)) < 0;
    });
    for (const std::string& kind : kinder) {
      const std::string pfad = relativ.empty() ? kind : relativ + "/" + kind;
      erwartet.push_back(pfad);
      if (!fs::is_symlink(wurzel_ + "/" + pfad)) selbst(selbst, pfad);
    }
  };
  gehen(gehen, "");
  ASSERT_GT(erwartet.size(), 150u);

  const Ordnerstruktur alle = StrukturLesen(wurzel_, false);
  EXPECT_FALSE(alle.fehler);
  EXPECT_FALSE(alle.zuViele);
  EXPECT_TRUE(alle.unlesbar.empty());
  EXPECT_EQ(Pfade(alle), erwartet);
  for (const std::size_t grenze : {erwartet.size(), erwartet.size() - 1, erwartet.size() / 2, std::size_t{5}}) {
    SCOPED_TRACE(grenze);
    const Ordnerstruktur s = StrukturLesen(wurzel_, false, grenze);
    EXPECT_EQ(s.zuViele, grenze < erwartet.size());
    EXPECT_EQ(Pfade(s), std::vector<std::string>(erwartet.begin(), erwartet.begin() + grenze));
  }
}

// A source that is missing or a file: the error and nothing else; an unreadable folder below is
// listed and named in unlesbar.
TEST_F(StrukturLesenTest, UnreadableSourceAndFolders) {
  EXPECT_EQ(StrukturLesen(wurzel_ + "/fehlt", false).fehler, std::errc::no_such_file_or_directory);
  std::ofstream(wurzel_ + "/datei");
  EXPECT_EQ(StrukturLesen(wurzel_ + "/datei", false).fehler, std::errc::not_a_directory);
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  Ordner("gesperrt/innen");
  Ordner("offen");
  fs::permissions(wurzel_ + "/gesperrt", fs::perms::none);
  const Ordnerstruktur s = StrukturLesen(wurzel_, false);
  EXPECT_FALSE(s.fehler);
  EXPECT_EQ(Pfade(s), (std::vector<std::string>{"gesperrt", "offen"}));
  ASSERT_EQ(s.unlesbar.size(), 1u);
  EXPECT_EQ(NachUtf8(s.unlesbar.front()), "gesperrt");
}

}  // namespace
}  // namespace ordalis
