/*
 * Builds small folder trees on the real file system and checks how their entries are matched
 * against masks, listed and collected. The fixture creates a temporary root, each test fills it
 * before it scans, and the results come back in lists whose element 0 is empty and whose entries
 * start at 1. For collecting, a SammelAuftrag carries the folder, filters, limit, callback and
 * stop flag in, and pointers to the lists that NamenSammeln fills. Results are mostly sorted
 * before they are compared, because the file system does not promise an order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "lib/_lx_Adresse_2.h"

namespace ordalis {
namespace {

namespace fs = std::filesystem;

std::string Zeige(const Text& text) { return ::testing::PrintToString(NachUtf8(text)); }

TEST(PasstZuMaske, StarQuestionMarkAndExactCharacters) {
  struct Fall { std::u32string_view name, maske; bool passt; };
  // A mask must cover the whole name: U"axbc" fails against U"a*?b" because the c is left over. A
  // * may match nothing but ? takes exactly one character, so U"ab" fails there too, while U"abb"
  // passes with its first b for the ?.
  const Fall faelle[] = {
      {U"bericht.txt", U"*.txt", true},   {U"bericht.txt.bak", U"*.txt", false}, {U"txt", U"*.txt", false},
      {U".txt", U"*.txt", true},          {U"", U"*", true},                     {U"", U"", true},
      {U"a", U"", false},                 {U"", U"?", false},                    {U"", U"**", true},
      {U"abc", U"a?c", true},             {U"abc", U"a?", false},                {U"ab", U"a??", false},
      {U"abc", U"*c", true},              {U"abc", U"*b", false},                {U"abc", U"a*", true},
      {U"ab", U"a*?b", false},            {U"axb", U"a*?b", true},               {U"axyzb", U"a*?b", true},
      {U"xab", U"a*?b", false},           {U"axbc", U"a*?b", false},             {U"abb", U"a*?b", true},
      {U"aXb", U"axb", false},            // exact: callers lower-case both sides
      {U"a*b", U"a*b", true},             {U"a?b", U"a?b", true},                {U"ab", U"a**b", true},
      {U"mississippi", U"*sip*", true},   {U"mississippi", U"m*iss*ppi", true},  {U"mississippi", U"m*iss*ppx", false},
      {U"aaab", U"*a*b", true},           {U"aaaa", U"*a*b", false},             {U"ä.txt", U"?.txt", true},
      {U"\xDCE9.txt", U"?.txt", true},    // a byte that is not UTF-8 is one character
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeige(Text(f.name)) + " ~ " + Zeige(Text(f.maske)));
    EXPECT_EQ(PasstZuMaske(Text(f.name), Text(f.maske)), f.passt);
  }
}

// Gives each test its own empty folder under the system's temporary directory and removes it
// afterwards. P builds a path as Text for the functions under test, B a path as bytes for
// std::filesystem.
class NamenImOrdner : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the six X in place, so it needs a writable buffer,
    // and wurzel_ is taken from it only after the call.
    std::string muster = (fs::temp_directory_path() / "ordalis-namen-XXXXXX").string();
    ASSERT_NE(::mkdtemp(muster.data()), nullptr);
    wurzel_ = muster;
  }
  void TearDown() override {
    std::error_code egal;
    // With an error_code a failed clean-up is ignored rather than thrown. remove_all deletes
    // symbolic links themselves and does not follow them, so links that lead back up the tree do
    // not trap it.
    fs::remove_all(wurzel_, egal);
  }
  Text P(std::u32string_view relativ) const { return AusUtf8(wurzel_) + U"/" + Text(relativ); }
  std::string B(const std::string& relativ) const { return wurzel_ + "/" + relativ; }
  void Datei(const std::string& relativ) const {
    fs::create_directories(fs::path(B(relativ)).parent_path());
    std::ofstream(B(relativ), std::ios::binary) << "";
    ASSERT_TRUE(fs::is_regular_file(B(relativ))) << relativ;
  }
  void Ordner(const std::string& relativ) const { fs::create_directories(B(relativ)); }

  std::string wurzel_;
};

// Elements 1.. sorted, element 0 checked to be empty.
TextListe Sortiert(TextListe liste) {
  // EXPECT with an early return is used because ASSERT cannot appear in a function that returns a
  // value; without the return, liste[0] would read from an empty list.
  EXPECT_FALSE(liste.empty());
  if (liste.empty()) return liste;
  EXPECT_EQ(liste[0], Text());
  // The order is by code point: capitals come before small letters and Ü after z, and the expected
  // lists have to be written that way.
  std::sort(liste.begin() + 1, liste.end());
  return liste;
}

TEST_F(NamenImOrdner, VerzeichnisNamenAndDateiNamenSplitTheEntries) {
  Ordner("o/Unter");
  Ordner("o/.versteckterOrdner");
  Datei("o/a.txt");
  Datei("o/.profil");
  Datei("o/Groß.Doc");
  Datei("o/ohne");
  // A link to a folder is expected among the folders, and the link below, whose target does not
  // exist, among the files.
  fs::create_directory_symlink(B("o/Unter"), B("o/zumOrdner"));
  fs::create_symlink(B("o/fehlt"), B("o/lose"));
  Datei("o/Unter/tiefer.txt");  // never part of the direct entries

  const TextListe ordner = EinsBasiert({U".versteckterOrdner", U"Unter", U"zumOrdner"});
  const TextListe dateien = EinsBasiert({U".profil", U"Groß.Doc", U"a.txt", U"lose", U"ohne"});
  for (const Text& pfad : {P(U"o"), P(U"o/"), P(U"o//"), P(U"O")}) {  // letter case of the folder restored
    SCOPED_TRACE(Zeige(pfad));
    // Old contents have to vanish: the calls replace the list instead of appending to it.
    TextListe namen{U"alt", U"alt"};
    VerzeichnisNamen(pfad, namen);
    EXPECT_EQ(Sortiert(namen), ordner);
    DateiNamen(pfad, namen);
    EXPECT_EQ(Sortiert(namen), dateien);
    // One reading of the folder gives the same two lists, and in the same order as the two calls.
    TextListe beideOrdner{U"alt"}, beideDateien{U"alt"}, einzeln;
    VerzeichnisUndDateiNamen(pfad, beideOrdner, beideDateien);
    VerzeichnisNamen(pfad, einzeln);
    EXPECT_EQ(beideOrdner, einzeln);
    DateiNamen(pfad, einzeln);
    EXPECT_EQ(beideDateien, einzeln);
  }
}

TEST_F(NamenImOrdner, NothingToListGivesOnlyElementZero) {
  Ordner("leer");
  Ordner("nurOrdner/x");
  Datei("nurDateien");
  Ordner("nurDatei");
  Datei("nurDatei/x");
  struct Fall { std::u32string_view pfad; bool ordner; };
  // nurDateien is a regular file given as a folder and fehlt does not exist; for either kind both
  // yield the same result as an empty folder.
  for (const Fall& f : {Fall{U"leer", true}, Fall{U"leer", false}, Fall{U"nurOrdner", false},
                        Fall{U"nurDatei", true}, Fall{U"nurDateien", true}, Fall{U"nurDateien", false},
                        Fall{U"fehlt", true}, Fall{U"fehlt", false}}) {
    SCOPED_TRACE(Zeige(Text(f.pfad)) + (f.ordner ? " VerzeichnisNamen" : " DateiNamen"));
    TextListe namen{U"alt", U"alt"};
    f.ordner ? VerzeichnisNamen(P(f.pfad), namen) : DateiNamen(P(f.pfad), namen);
    EXPECT_EQ(namen, TextListe{Text()});
    TextListe ordnerNamen{U"alt"}, dateiNamen{U"alt"};
    VerzeichnisUndDateiNamen(P(f.pfad), ordnerNamen, dateiNamen);
    // Just the list of the tested kind is checked, since the other may hold names: for nurOrdner
    // the folder list contains x.
    EXPECT_EQ(f.ordner ? ordnerNamen : dateiNamen, TextListe{Text()});
  }
}

// A file name on Linux is a string of bytes, so a lone E9 may occur in it. Reading the name into
// Text and writing it back must give the same bytes, or the file could not be found again.
TEST_F(NamenImOrdner, NamesThatAreNotUtf8KeepTheirBytes) {
  Ordner("caf\xE9");
  Datei("caf\xE9/\xFF\xFE.txt");
  Datei("caf\xE9/gr\xC3\xBCn.TXT");
  TextListe namen;
  DateiNamen(P(AusUtf8("caf\xE9")), namen);
  ASSERT_EQ(namen.size(), 3u);
  std::set<std::string> bytes;
  for (std::size_t i = 1; i < namen.size(); ++i) {
    bytes.insert(NachUtf8(namen[i]));
    EXPECT_TRUE(DateiVorhanden(P(AusUtf8("caf\xE9/")) + namen[i]));
  }
  EXPECT_EQ(bytes, (std::set<std::string>{"\xFF\xFE.txt", "gr\xC3\xBCn.TXT"}));
}

// Collects with the given masks, kind and sub-folder flag; returns the names sorted.
class Sammeln : public NamenImOrdner {
 protected:
  TextListe Namen(Zeichen art, TextListe ein, TextListe aus, bool unterordner = false) {
    SammelAuftrag auftrag;
    auftrag.art = art;
    auftrag.ordner = P(U"o");
    auftrag.einschliessen = std::move(ein);
    auftrag.ausschliessen = std::move(aus);
    auftrag.unterordner = unterordner;
    TextListe namen;
    auftrag.namen = &namen;
    NamenSammeln(auftrag);
    return Sortiert(namen);
  }
};

TEST_F(Sammeln, MasksIgnoreLetterCaseAndKindLetterIsExact) {
  Ordner("o/Bilder.TXT");
  Datei("o/A.TXT");
  Datei("o/b.txt");
  Datei("o/c.doc");
  Datei("o/ab");
  Datei("o/axb");
  Datei("o/AXYB");
  Datei("o/xab");
  Datei("o/Übung.tmp");
  const TextListe alle = EinsBasiert({U"A.TXT", U"AXYB", U"Bilder.TXT", U"ab", U"axb", U"b.txt", U"c.doc", U"xab", U"Übung.tmp"});
  struct Fall { const char* wozu; Zeichen art; TextListe ein, aus, erwartet; };
  // The letter o takes folders and files, v folders, d files, and the capitals V and D behave like
  // o. Masks start at element 1, so the lists {U"*.doc"} and {U"*"} hold none and filter nothing.
  // In the exclude row *.txt removes A.TXT, Bilder.TXT and b.txt, and a* removes A.TXT, AXYB, ab
  // and axb, which leaves three names.
  const Fall faelle[] = {
      {"no masks", U'o', EinsBasiert({}), EinsBasiert({}), alle},
      {"element 0 is no mask", U'o', {U"*.doc"}, {U"*"}, alle},
      {"extension in capitals", U'd', EinsBasiert({U"*.txt"}), EinsBasiert({}), EinsBasiert({U"A.TXT", U"b.txt"})},
      {"mask in capitals", U'o', EinsBasiert({U"*.TXT"}), EinsBasiert({}), EinsBasiert({U"A.TXT", U"Bilder.TXT", U"b.txt"})},
      {"at least one between", U'o', EinsBasiert({U"a*?b"}), EinsBasiert({}), EinsBasiert({U"AXYB", U"axb"})},
      {"two include masks", U'o', EinsBasiert({U"*.doc", U"?.txt"}), EinsBasiert({}), EinsBasiert({U"A.TXT", U"b.txt", U"c.doc"})},
      {"exclude", U'o', EinsBasiert({U"*"}), EinsBasiert({U"*.txt", U"a*"}),
       EinsBasiert({U"c.doc", U"xab", U"Übung.tmp"})},
      {"umlaut lower-cased", U'o', EinsBasiert({U"ü*"}), EinsBasiert({}), EinsBasiert({U"Übung.tmp"})},
      {"folders only", U'v', EinsBasiert({}), EinsBasiert({}), EinsBasiert({U"Bilder.TXT"})},
      {"files only", U'd', EinsBasiert({U"*.txt"}), EinsBasiert({}), EinsBasiert({U"A.TXT", U"b.txt"})},
      {"capital V is both kinds", U'V', EinsBasiert({U"*.txt"}), EinsBasiert({}),
       EinsBasiert({U"A.TXT", U"Bilder.TXT", U"b.txt"})},
      {"capital D is both kinds", U'D', EinsBasiert({U"*.txt"}), EinsBasiert({}),
       EinsBasiert({U"A.TXT", U"Bilder.TXT", U"b.txt"})},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wozu);
    EXPECT_EQ(Namen(f.art, f.ein, f.aus), f.erwartet);
  }
}

// One folder block after the other: every folder's entries together, then the blocks of its
// sub-folders in the order in which those appear among its entries, each with everything below it.
void PruefeTiefeZuerst(const TextListe& volle, const TextListe& ordner, const Text& start, std::size_t& i) {
  std::vector<Text> unterordner;
  const std::size_t anfang = i;
  // A block is the unbroken run of entries whose folder path equals start. Since i is shared by
  // reference with the recursive calls, it moves through the lists once from front to back.
  while (i < volle.size() && ordner[i] == start) {
    if (fs::is_directory(NachUtf8(volle[i]))) unterordner.push_back(volle[i] + U"/");
    ++i;
  }
  // A block that is missing or in the wrong place leaves i where it was and is reported here.
  EXPECT_GT(i, anfang) << "no block for " << Zeige(start);
  for (const Text& unter : unterordner) PruefeTiefeZuerst(volle, ordner, unter, i);
}

TEST_F(Sammeln, SubFoldersComeDepthFirstWithParallelPaths) {
  for (const char* ordner : {"o/A", "o/A/A1", "o/A/A2", "o/A/A2/tief", "o/B", "o/C", "o/C/C1"}) {
    Ordner(ordner);
    Datei(std::string(ordner) + "/f.txt");
    Datei(std::string(ordner) + "/g");
  }
  Datei("o/f.txt");
  SammelAuftrag auftrag;
  auftrag.ordner = P(U"o/");
  auftrag.unterordner = true;
  TextListe volle, ordner, namen;
  auftrag.vollePfade = &volle;
  auftrag.ordnerPfade = &ordner;
  auftrag.namen = &namen;
  NamenSammeln(auftrag);
  // Element 0, o/f.txt, and for each of the 7 folders the folder itself with its f.txt and g: 1 +
  // 1 + 21 = 23.
  ASSERT_EQ(volle.size(), 1u + 1 + 7 * 3);  // every folder and file once
  ASSERT_EQ(ordner.size(), volle.size());
  ASSERT_EQ(namen.size(), volle.size());
  EXPECT_EQ(volle[0], Text());
  for (std::size_t i = 1; i < volle.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(volle[i], ordner[i] + namen[i]);
    EXPECT_EQ(ordner[i].back(), U'/');
    EXPECT_TRUE(IstVorhanden(volle[i])) << Zeige(volle[i]);
  }
  std::size_t i = 1;
  PruefeTiefeZuerst(volle, ordner, P(U"o/"), i);
  // Reaching the end shows that no entry lies outside the expected blocks.
  EXPECT_EQ(i, volle.size());

  // Only files, and only *.txt: the folders still lead the way down.
  auftrag.art = U'd';
  // The same lists are used again, so entries of the first run would show up below if they were
  // not replaced.
  auftrag.einschliessen = EinsBasiert({U"*.TXT"});
  NamenSammeln(auftrag);
  EXPECT_EQ(Sortiert(volle), EinsBasiert({P(U"o/A/A1/f.txt"), P(U"o/A/A2/f.txt"), P(U"o/A/A2/tief/f.txt"),
                                          P(U"o/A/f.txt"), P(U"o/B/f.txt"), P(U"o/C/C1/f.txt"), P(U"o/C/f.txt"),
                                          P(U"o/f.txt")}));
  EXPECT_EQ(namen, TextListe({U"", U"f.txt", U"f.txt", U"f.txt", U"f.txt", U"f.txt", U"f.txt", U"f.txt", U"f.txt"}));
}

TEST_F(Sammeln, MaximumHoldsAlsoAcrossSubFolders) {
  for (int i = 0; i < 5; ++i) Datei("o/d" + std::to_string(i));
  for (const char* unter : {"o/u1", "o/u2", "o/u1/v"}) {
    Ordner(unter);
    for (int i = 0; i < 4; ++i) Datei(std::string(unter) + "/d" + std::to_string(i));
  }
  // 5 files + 2 folders directly, 4 files + 1 folder in u1, 4 in u1/v, 4 in u2: 20 in all.
  struct Fall { bool unterordner; std::int32_t maximum; std::size_t anzahl; };
  // Zero and a negative maximum collect nothing. With sub-folders, o itself uses up 7, so 9 and 13
  // end within the deeper folders, 19 stops one short of the total and 21 lies above it.
  for (const Fall& f : {Fall{false, 3, 3}, Fall{false, 7, 7}, Fall{false, 100, 7}, Fall{false, 0, 0},
                        Fall{false, -1, 0}, Fall{true, 3, 3}, Fall{true, 9, 9}, Fall{true, 13, 13},
                        Fall{true, 19, 19}, Fall{true, 20, 20}, Fall{true, 21, 20}}) {
    SCOPED_TRACE(std::to_string(f.maximum) + (f.unterordner ? " with sub-folders" : ""));
    SammelAuftrag auftrag;
    auftrag.ordner = P(U"o");
    auftrag.unterordner = f.unterordner;
    auftrag.maximum = f.maximum;
    TextListe volle, namen;
    auftrag.vollePfade = &volle;
    auftrag.namen = &namen;
    NamenSammeln(auftrag);
    EXPECT_EQ(volle.size(), f.anzahl + 1);
    EXPECT_EQ(namen.size(), f.anzahl + 1);
    const std::set<Text> verschieden(volle.begin() + 1, volle.end());
    EXPECT_EQ(verschieden.size(), f.anzahl);
    for (std::size_t i = 1; i < volle.size(); ++i) EXPECT_TRUE(IstVorhanden(volle[i])) << Zeige(volle[i]);
  }
}

TEST_F(Sammeln, ReagierenRunsAfterEveryEntryAndEveryFolder) {
  for (int i = 0; i < 4; ++i) Datei("o/d" + std::to_string(i));
  Ordner("o/u");
  Datei("o/u/a");
  Datei("o/u/b");
  // The extra 1 is the call after a folder's last entry: o gives 5 + 1 and o/u 2 + 1, so the third
  // row expects 9 calls.
  struct Fall { Zeichen art; bool unterordner; int aufrufe; };
  // "o" has 5 entries, "o/u" 2; entries of the wrong kind count too.
  for (const Fall& f : {Fall{U'o', false, 5 + 1}, Fall{U'v', false, 5 + 1}, Fall{U'd', true, 5 + 1 + 2 + 1}}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(f.art)) + (f.unterordner ? " with sub-folders" : ""));
    int aufrufe = 0;
    SammelAuftrag auftrag;
    auftrag.art = f.art;
    auftrag.ordner = P(U"o");
    auftrag.unterordner = f.unterordner;
    auftrag.reagieren = [&aufrufe] { ++aufrufe; };
    NamenSammeln(auftrag);
    EXPECT_EQ(aufrufe, f.aufrufe);
  }
}

TEST_F(Sammeln, StopFlagSetDuringTheScanEndsIt) {
  for (int i = 0; i < 6; ++i) Datei("o/d" + std::to_string(i));
  Ordner("o/u");
  Datei("o/u/a");
  bool stopp = false;
  int aufrufe = 0;
  SammelAuftrag auftrag;
  auftrag.art = U'd';
  auftrag.ordner = P(U"o");
  auftrag.unterordner = true;
  auftrag.stopp = &stopp;
  auftrag.reagieren = [&] {
    // The flag changes from inside the scan, at the second entry, so NamenSammeln has to look at
    // it again between entries.
    if (++aufrufe == 2) stopp = true;
  };
  TextListe namen;
  auftrag.namen = &namen;
  NamenSammeln(auftrag);
  EXPECT_EQ(aufrufe, 3);  // two entries, then the end of the folder; "o/u" is never opened
  // Element 0 and at most two names; there are fewer when u is one of the two entries read,
  // because art d leaves out folders.
  EXPECT_LE(namen.size(), 3u);
  EXPECT_EQ(std::count(namen.begin(), namen.end(), U"a"), 0);

  aufrufe = 0;
  NamenSammeln(auftrag);  // the flag is still set: nothing at all
  // The list may still hold names from the first run, so even a scan that is stopped from the
  // start has to reset it.
  EXPECT_EQ(namen, TextListe{Text()});
  EXPECT_EQ(aufrufe, 0);
}

TEST_F(Sammeln, LinksToFoldersAreCollectedButNotEntered) {
  Ordner("o/u");
  Datei("o/u/a");
  // Both links point to o, the folder above them, so entering them would lead round in a circle.
  fs::create_directory_symlink(B("o"), B("o/u/zurueck"));
  fs::create_directory_symlink(B("o"), B("o/u/nochmal"));
  SammelAuftrag auftrag;
  auftrag.ordner = P(U"o");
  auftrag.unterordner = true;
  TextListe volle;
  auftrag.vollePfade = &volle;
  NamenSammeln(auftrag);
  EXPECT_EQ(Sortiert(volle), EinsBasiert({P(U"o/u"), P(U"o/u/a"), P(U"o/u/nochmal"), P(U"o/u/zurueck")}));
}

}  // namespace
}  // namespace ordalis
