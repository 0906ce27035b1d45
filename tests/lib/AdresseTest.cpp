/*
 * Checks path helpers in two ways: as pure string functions, by tables and random input, and as
 * file-system functions, against real entries. For the second part each test gets a fresh
 * temporary folder, prepares it through std::filesystem with byte strings, and hands the function
 * under test a UTF-32 path to the same place. Where creating is tested, a listing of the folder
 * taken before the call is compared with one taken after it, so a stray or forgotten entry shows
 * as well as a wrong return value. Tests of relative paths move the working folder of the whole
 * process and put it back at the end of their scope.
 */
#include "lib/_lx_Adresse_2.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

namespace ordalis {
namespace {

namespace fs = std::filesystem;

// Gives a path in quotes and as UTF-8 for failure messages, so an empty path or a trailing blank
// can be recognised in the trace.
std::string Zeige(const Text& text) { return ::testing::PrintToString(NachUtf8(text)); }

// --- Path strings ---

TEST(AdresseZerlegen, CutsIntoFolderNameDotAndExtension) {
  struct Fall { std::u32string_view ein, ordner, name, punkt, endung; };
  const Fall faelle[] = {
      {U"/a/b.txt", U"/a/", U"b", U".", U"txt"},
      {U"a.b/c.tar.gz", U"a.b/", U"c.tar", U".", U"gz"},  // only the last dot
      {U"/a/", U"/a/", U"", U"", U""},                     // ends with the separator
      {U"/", U"/", U"", U"", U""},
      {U"", U"", U"", U"", U""},
      {U"datei", U"", U"datei", U"", U""},                 // no separator: empty folder
      {U"datei.txt", U"", U"datei", U".", U"txt"},
      {U".profile", U"", U"", U".", U"profile"},           // starts with its only dot
      {U"/x/name.", U"/x/", U"name", U".", U""},           // ends with a dot
      {U"/a.b/c", U"/a.b/", U"c", U"", U""},               // a dot in a folder makes no extension
      {U"/a.b/", U"/a.b/", U"", U"", U""},
      {U"/a/..", U"/a/", U".", U".", U""},
      {U"a\\b.c", U"", U"a\\b", U".", U"c"},               // the backslash is no separator
      {U"//a//b", U"//a//", U"b", U"", U""},
      {U"/Äpfel/Grün.ÖL", U"/Äpfel/", U"Grün", U".", U"ÖL"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeige(Text(f.ein)));
    const Text ein(f.ein);
    const Adressteile teile = AdresseZerlegen(ein);
    EXPECT_EQ(teile.ordner, f.ordner);
    EXPECT_EQ(teile.name, f.name);
    EXPECT_EQ(teile.punkt, f.punkt);
    EXPECT_EQ(teile.endung, f.endung);
    // The shorter functions must agree with the split: for "/a/b.txt" the file name is "b.txt"
    // with dot and extension, while the name alone is "b".
    EXPECT_EQ(AdresseVerzeichnis(ein), f.ordner);
    EXPECT_EQ(AdresseDateiname(ein), Text(f.name) + Text(f.punkt) + Text(f.endung));
    EXPECT_EQ(AdresseName(ein), f.name);
  }
}

TEST(AdresseZerlegen, PartsOfRandomPathsJoinToThePath) {
  // Six characters, two of them the dot and the separator, so that short paths often hit leading,
  // trailing and doubled ones. The fixed seed yields the same 5000 paths in every run, and a
  // length of 0 to 9 includes the empty path.
  const Text alphabet = U"ab./ ä";
  std::mt19937 zufall(7);
  for (int runde = 0; runde < 5000; ++runde) {
    Text pfad(zufall() % 10, U'a');
    for (Zeichen& c : pfad) c = alphabet[zufall() % alphabet.size()];
    SCOPED_TRACE(Zeige(pfad));
    const Adressteile t = AdresseZerlegen(pfad);
    // Joining the four parts must restore the path exactly, so no character is lost, doubled or
    // normalised. The checks after it fix where the cuts lie, since a split that put everything
    // into one part would pass this one too.
    ASSERT_EQ(t.ordner + t.name + t.punkt + t.endung, pfad);
    ASSERT_TRUE(t.ordner.empty() || t.ordner.back() == U'/');
    ASSERT_EQ((t.name + t.punkt + t.endung).find(U'/'), Text::npos);
    ASSERT_TRUE(t.punkt.empty() || t.punkt == U".");
    ASSERT_EQ(t.endung.find(U'.'), Text::npos);
    // Only without a dot part must the name be free of dots; "c.tar.gz" leaves "c.tar" as the
    // name, with the dot part set.
    if (t.punkt.empty()) {
      ASSERT_EQ(t.name.find(U'.'), Text::npos);
    }
    ASSERT_EQ(AdresseDateiname(pfad), t.name + t.punkt + t.endung);
  }
}

// The result is "/" for a path that starts with the separator and empty for every other one.
// "//srv/x" still gives a single "/", and "C:\x" counts as relative because a drive letter has no
// meaning here.
TEST(AdresseLaufwerk, IsTheRootOfAnAbsolutePath) {
  struct Fall { std::u32string_view ein, laufwerk; };
  for (const Fall& f : {Fall{U"/a/b", U"/"}, Fall{U"/", U"/"}, Fall{U"//srv/x", U"/"}, Fall{U"a/b", U""},
                        Fall{U"", U""}, Fall{U"C:\\x", U""}}) {
    SCOPED_TRACE(Zeige(Text(f.ein)));
    EXPECT_EQ(AdresseLaufwerk(Text(f.ein)), f.laufwerk);
  }
}

// Despite the names the separator handled is '/': "a\" keeps its backslash and becomes "a\/".
// Removing is not reversible at the root, since "/" and "" both give "" without and "/" with the
// separator.
TEST(BackslashAmEnde, RemovesAllAndAddsExactlyOne) {
  struct Fall { std::u32string_view ein, ohne, mit; };
  for (const Fall& f : {Fall{U"/a", U"/a", U"/a/"}, Fall{U"/a/", U"/a", U"/a/"}, Fall{U"/a//", U"/a", U"/a/"},
                        Fall{U"/", U"", U"/"}, Fall{U"///", U"", U"/"}, Fall{U"", U"", U"/"},
                        Fall{U"a/b", U"a/b", U"a/b/"}, Fall{U"a\\", U"a\\", U"a\\/"}, Fall{U"/a//b", U"/a//b", U"/a//b/"}}) {
    SCOPED_TRACE(Zeige(Text(f.ein)));
    EXPECT_EQ(OhneBackslashAmEnde(Text(f.ein)), f.ohne);
    EXPECT_EQ(MitBackslashAmEnde(Text(f.ein)), f.mit);
  }
}

// Characters are dropped, not replaced, so different names can become equal: "a:b\c" with
// separators removed gives "abc". Without the flag both '/' and '\' stay, which lets a whole path
// pass through with its levels intact.
TEST(OhneVerboteneZeichen, RemovesTheSevenAndOnRequestTheSeparators) {
  struct Fall { std::u32string_view ein; bool mitTrennern; std::u32string_view aus; };
  const Fall faelle[] = {
      {U"", false, U""},
      {U"", true, U""},
      {U":\"<>|?*", false, U""},
      {U"/\\:\"<>|?*", true, U""},
      {U"a:b\\c", false, U"ab\\c"},
      {U"a:b\\c", true, U"abc"},
      {U"Jahr/Monat", false, U"Jahr/Monat"},
      {U"Jahr/Monat", true, U"JahrMonat"},
      {U"Was?*ist<das>|\"", false, U"Wasistdas"},
      {U" .a b.\t\x01", false, U" .a b.\t\x01"},  // blanks, dots and control characters stay
      {U"Ä?ö€", true, U"Äö€"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeige(Text(f.ein)) + (f.mitTrennern ? " mitTrennern" : ""));
    EXPECT_EQ(OhneVerboteneZeichen(Text(f.ein), f.mitTrennern), f.aus);
  }
}

// --- File system ---

class AdresseImOrdner : public ::testing::Test {
 protected:
  // mkdtemp writes the unique name over the X characters in place, hence the writable string. A
  // fatal failure here makes GoogleTest skip the test body, so no test runs with an empty root.
  void SetUp() override {
    std::string muster = (fs::temp_directory_path() / "ordalis-adresse-XXXXXX").string();
    ASSERT_NE(::mkdtemp(muster.data()), nullptr);
    wurzel_ = muster;
  }
  // The error_code overloads keep a failed clean-up from throwing. The neighbouring name is
  // removed too, in case a failing test did create it outside the root.
  void TearDown() override {
    std::error_code egal;
    fs::remove_all(wurzel_, egal);
    fs::remove_all(fs::path(wurzel_).parent_path() / Daneben(), egal);
  }
  // A name beside the test folder, which nothing may ever create.
  std::string Daneben() const { return fs::path(wurzel_).filename().string() + "-daneben"; }
  // P and B name the same entry in two forms: P as UTF-32 for the functions under test, B as bytes
  // for preparing and checking by other means. Neither normalises, so "..", doubled and trailing
  // separators arrive as written.
  Text P(std::u32string_view relativ) const { return AusUtf8(wurzel_) + U"/" + Text(relativ); }
  std::string B(const std::string& relativ) const { return wurzel_ + "/" + relativ; }
  // The folder above must exist already, because a stream creates none. The assertion only leaves
  // this helper; the calling test is marked as failed but carries on.
  void Schreiben(const std::string& relativ, const std::string& inhalt) const {
    std::ofstream(B(relativ), std::ios::binary) << inhalt;
    ASSERT_TRUE(fs::is_regular_file(B(relativ))) << relativ;
  }
  // A missing file reads as "", the same as an empty one, so a comparison proves existence only
  // when the expected content is not empty.
  std::string Lesen(const std::string& relativ) const {
    std::ifstream ein(B(relativ), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
  }
  // Everything below the test folder, links not followed.
  std::set<std::string> Bestand() const {
    // Holds names only, no contents or entry kinds. Tests that must show a file untouched
    // therefore read it as well.
    std::set<std::string> bestand;
    for (const auto& e : fs::recursive_directory_iterator(wurzel_)) {
      bestand.insert(e.path().lexically_relative(wurzel_).string());
    }
    return bestand;
  }

  std::string wurzel_;
};

// Runs a test body in another working folder and comes back.
class ArbeitsordnerWechsel {
 public:
  // The old folder is saved in the initialiser, before the change. As a local of the test body the
  // object is destroyed before TearDown, even when an assertion leaves early, so the process is no
  // longer inside the folder being deleted.
  explicit ArbeitsordnerWechsel(const std::string& ordner) : alt_(fs::current_path()) { fs::current_path(ordner); }
  ~ArbeitsordnerWechsel() { fs::current_path(alt_); }

 private:
  fs::path alt_;
};

using Vorhanden_ = AdresseImOrdner;

TEST_F(Vorhanden_, TellsFoldersFromFiles) {
  fs::create_directories(B("ordner/unter"));
  Schreiben("ordner/Datei.TXT", "x");
  fs::create_directory_symlink(B("ordner"), B("zumOrdner"));
  fs::create_symlink(B("ordner/Datei.TXT"), B("zurDatei"));
  fs::create_symlink(B("fehlt"), B("lose"));
  fs::create_directory(B("leer"));
  fs::create_directories(B("nurOrdner/unter"));
  fs::create_directory(B("nurDatei"));
  Schreiben("nurDatei/x", "");
  fs::create_directory(B("nurVersteckt"));
  Schreiben("nurVersteckt/.profil", "");

  // The letter picks the question: 'v' asks for a folder, 'd' for an entry that is no folder, 'o'
  // for either. Links are judged by their target, and a dangling one counts as 'd'.
  struct Fall { Zeichen art; Text pfad; bool ergebnis; };
  const Fall faelle[] = {
      {U'v', P(U"ordner"), true},           {U'd', P(U"ordner"), false},          {U'o', P(U"ordner"), true},
      {U'v', P(U"ordner/"), true},          {U'v', P(U"ordner//"), true},
      {U'V', P(U"ordner"), true},           {U'D', P(U"ordner/Datei.TXT"), true},  // letter case ignored
      {U'v', P(U"ordner/Datei.TXT"), false}, {U'd', P(U"ordner/Datei.TXT"), true}, {U'o', P(U"ordner/Datei.TXT"), true},
      {U'd', P(U"ordner/Datei.TXT/"), false},
      {U'v', P(U"zumOrdner"), true},        {U'd', P(U"zumOrdner"), false},
      {U'd', P(U"zurDatei"), true},         {U'v', P(U"zurDatei"), false},
      {U'd', P(U"lose"), true},             {U'v', P(U"lose"), false},            {U'o', P(U"lose"), true},
      {U'o', P(U"fehlt"), false},           {U'o', P(U"fehlt/tiefer"), false},
      {U'v', P(U"ordner/../ordner"), false}, {U'v', P(U"./ordner"), false},       {U'o', P(U"ordner/./unter"), false},
      {U'v', U"/", true},                   {U'v', U"//", true},                  {U'd', U"/", false},
      {U'o', U"", false},
      // Masks over a folder's entries.
      {U'o', P(U"leer/*"), false},          {U'v', P(U"leer/*"), false},          {U'd', P(U"leer/*"), false},
      {U'v', P(U"nurDatei/*"), false},      {U'd', P(U"nurDatei/*"), true},       {U'o', P(U"nurDatei/*"), true},
      {U'v', P(U"nurOrdner/*"), true},      {U'd', P(U"nurOrdner/*"), false},     {U'o', P(U"nurOrdner/*"), true},
      {U'o', P(U"nurVersteckt/*"), true},   {U'd', P(U"ordner/datei.t*"), true},  {U'd', P(U"ordner/*.doc*"), false},
      {U'd', P(U"ordner/*.TXT"), false},    // only a final '*' makes a mask
      {U'v', P(U"ordner/UNT*"), true},      {U'v', P(U"ordner/x*"), false},       {U'v', P(U"zumOrdner/*"), true},
      {U'o', P(U"fehlt/*"), false},         {U'o', P(U"ordner/Datei.TXT/*"), false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(1, static_cast<char>(f.art)) + " " + Zeige(f.pfad));
    EXPECT_EQ(Vorhanden(f.art, f.pfad), f.ergebnis);
    // Setting bit 0x20 turns an ASCII capital into its small letter, 'V' (0x56) into 'v' (0x76),
    // so rows with capitals are also checked against the function for their kind.
    const Zeichen art = f.art | 0x20;
    if (art == U'o') {
      EXPECT_EQ(IstVorhanden(f.pfad), f.ergebnis);
    } else if (art == U'v') {
      EXPECT_EQ(VerzeichnisVorhanden(f.pfad), f.ergebnis);
    } else {
      EXPECT_EQ(DateiVorhanden(f.pfad), f.ergebnis);
    }
  }
}

TEST_F(Vorhanden_, RelativePathNamesNoFolder) {
  fs::create_directory(B("ordner"));
  // From here "ordner" would resolve for the system, so the false answers below come from the path
  // being relative and not from a missing folder.
  ArbeitsordnerWechsel wechsel(wurzel_);
  EXPECT_FALSE(VerzeichnisVorhanden(U"ordner"));
  EXPECT_FALSE(IstVorhanden(U"ordner/"));
  EXPECT_TRUE(VerzeichnisVorhanden(P(U"ordner")));
}

TEST_F(Vorhanden_, NamesThatAreNotUtf8) {
  // The byte 0xE9 followed by a dot is no valid UTF-8. The conversion to UTF-32 and back must keep
  // it, or the file could not be found again under its own name.
  Schreiben("caf\xE9.txt", "");
  EXPECT_TRUE(DateiVorhanden(P(AusUtf8("caf\xE9.txt"))));
  EXPECT_FALSE(DateiVorhanden(P(U"café.txt")));  // the UTF-8 spelling is another name
  EXPECT_TRUE(Vorhanden(U'd', P(U"caf?.TXT*")));
}

using VerzeichnisHerstellen_ = AdresseImOrdner;

TEST_F(VerzeichnisHerstellen_, ExistingFolderIsSuccessAndCreatesNothing) {
  fs::create_directories(B("da/drin"));
  fs::create_directory_symlink(B("da"), B("zuDa"));
  const auto vorher = Bestand();
  for (const Text& pfad : {P(U"da"), P(U"da/"), P(U"da/drin"), P(U"zuDa"), Text(U"/"), AusUtf8(wurzel_)}) {
    SCOPED_TRACE(Zeige(pfad));
    const Ergebnis e = VerzeichnisHerstellen(pfad);
    EXPECT_TRUE(e.ok);
    // An empty error code belongs to success, so ok and grund never contradict each other, even
    // though nothing had to be made.
    EXPECT_FALSE(e.grund);
  }
  EXPECT_EQ(Bestand(), vorher);
}

TEST_F(VerzeichnisHerstellen_, MakesEveryMissingLevel) {
  fs::create_directory(B("da"));
  struct Fall { std::u32string_view pfad; std::set<std::string> neu; };
  // In the last row a code point of 0xDC00 plus the byte stands for each byte that cannot be
  // decoded: 0xDCFF becomes 0xFF in the name on disk.
  const Fall faelle[] = {
      {U"da/a", {"da/a"}},
      {U"da/b/c/d/e", {"da/b", "da/b/c", "da/b/c/d", "da/b/c/d/e"}},
      {U"x//y/", {"x", "x/y"}},
      {U"Jahr 2024/Mär z", {"Jahr 2024", "Jahr 2024/Mär z"}},
      {U"\xDCFF\xDCFEroh/unter", {"\xFF\xFEroh", "\xFF\xFEroh/unter"}},  // bytes that are not UTF-8
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeige(Text(f.pfad)));
    // Taken anew for each case, since the folders of earlier cases remain. Comparing the whole set
    // shows that the named levels were made and nothing else.
    auto erwartet = Bestand();
    erwartet.insert(f.neu.begin(), f.neu.end());
    const Ergebnis e = VerzeichnisHerstellen(P(f.pfad));
    EXPECT_TRUE(e.ok) << e.grund.message();
    EXPECT_EQ(Bestand(), erwartet);
    for (const std::string& neu : f.neu) EXPECT_TRUE(fs::is_directory(B(neu))) << neu;
  }
}

TEST_F(VerzeichnisHerstellen_, RefusesRelativePathsAndDotComponentsWithoutCreating) {
  fs::create_directory(B("da"));
  // Should a relative path be accepted by mistake, its folder would appear inside the root, where
  // the listing catches it.
  ArbeitsordnerWechsel wechsel(wurzel_);
  const auto vorher = Bestand();
  for (const Text& pfad : {Text(U"neu"), Text(U"neu/tiefer"), Text(U"da/neu"), Text(U""), Text(U"./neu"),
                           P(U"neu/../x"), P(U"da/../neu"), P(U"neu/./x"), P(U"neu/.."), P(U"neu/."), P(U".."),
                           P(U"../") + AusUtf8(Daneben())}) {
    SCOPED_TRACE(Zeige(pfad));
    const Ergebnis e = VerzeichnisHerstellen(pfad);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.grund, std::errc::invalid_argument);
    EXPECT_EQ(Bestand(), vorher);
  }
  // The last path of the loop leads out of the root, where the listing cannot see, so the
  // neighbour is checked separately.
  EXPECT_FALSE(fs::exists(fs::path(wurzel_).parent_path() / Daneben()));
}

TEST_F(VerzeichnisHerstellen_, EntryInTheWayFailsAndLeavesEverythingAsItWas) {
  fs::create_directory(B("da"));
  Schreiben("da/datei", "Inhalt");
  fs::create_symlink(B("fehlt"), B("da/lose"));
  const auto vorher = Bestand();
  // The reason depends on where the obstacle stands: a file as the last component gives
  // file_exists, a file with further levels below it not_a_directory. A dangling link gives
  // file_exists in both places.
  struct Fall { std::u32string_view pfad; std::errc grund; };
  for (const Fall& f : {Fall{U"da/datei", std::errc::file_exists}, Fall{U"da/datei/neu", std::errc::not_a_directory},
                        Fall{U"da/datei/neu/tiefer", std::errc::not_a_directory},
                        Fall{U"da/lose", std::errc::file_exists}, Fall{U"da/lose/neu", std::errc::file_exists}}) {
    SCOPED_TRACE(Zeige(Text(f.pfad)));
    const Ergebnis e = VerzeichnisHerstellen(P(f.pfad));
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.grund, f.grund);
    EXPECT_EQ(Bestand(), vorher);
  }
  EXPECT_EQ(Lesen("da/datei"), "Inhalt");
  EXPECT_FALSE(fs::exists(B("fehlt")));  // nothing was made through the dangling link
}

TEST_F(VerzeichnisHerstellen_, FailingLevelRemovesOnlyTheLevelsThisCallMade) {
  fs::create_directories(B("da/alt"));
  Schreiben("da/alt/inhalt.txt", "bleibt");
  const auto vorher = Bestand();
  // One more than the 255 bytes a name may have on the usual Linux file systems; each 'x' is one
  // byte in UTF-8.
  const Text zuLang(256, U'x');
  // The long name stands last, in the middle and first, so there are two, one and no new levels
  // above it to take back. The folders da and da/alt were there before and must stay, with their
  // content.
  for (const Text& pfad : {P(U"da/alt/neu1/neu2/") + zuLang, P(U"da/neu1/") + zuLang + U"/neu3", P(U"") + zuLang}) {
    SCOPED_TRACE(Zeige(pfad));
    const Ergebnis e = VerzeichnisHerstellen(pfad);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.grund, std::errc::filename_too_long);
    EXPECT_EQ(Bestand(), vorher);
  }
  EXPECT_EQ(Lesen("da/alt/inhalt.txt"), "bleibt");
}

using DateiHerstellen_ = AdresseImOrdner;

TEST_F(DateiHerstellen_, MakesAnEmptyFileAndTheFoldersAboveIt) {
  const Ergebnis e = DateiHerstellen(P(U"neu/tiefer/Notiz.txt"));
  EXPECT_TRUE(e.ok) << e.grund.message();
  EXPECT_TRUE(fs::is_regular_file(B("neu/tiefer/Notiz.txt")));
  EXPECT_EQ(fs::file_size(B("neu/tiefer/Notiz.txt")), 0u);
  EXPECT_EQ(Bestand(), (std::set<std::string>{"neu", "neu/tiefer", "neu/tiefer/Notiz.txt"}));
  EXPECT_TRUE(DateiHerstellen(P(U"ohne Endung")).ok);
  EXPECT_TRUE(fs::is_regular_file(B("ohne Endung")));
}

TEST_F(DateiHerstellen_, NeverEmptiesOrFollowsWhatExists) {
  Schreiben("voll.txt", "Inhalt");
  fs::create_directory(B("ordner"));
  // The target is absent, so a plain create would follow the link and make ziel.txt; the listing
  // after the loop would then show a new name.
  fs::create_symlink(B("ziel.txt"), B("lose"));
  const auto vorher = Bestand();
  for (const std::u32string_view name : {U"voll.txt", U"ordner", U"lose"}) {
    SCOPED_TRACE(Zeige(Text(name)));
    const Ergebnis e = DateiHerstellen(P(name));
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.grund, std::errc::file_exists);
  }
  EXPECT_EQ(Bestand(), vorher);
  EXPECT_EQ(Lesen("voll.txt"), "Inhalt");
}

TEST_F(DateiHerstellen_, RefusedOrFailedFileLeavesNoNewFolder) {
  fs::create_directory(B("da"));
  ArbeitsordnerWechsel wechsel(wurzel_);
  const auto vorher = Bestand();
  struct Fall { Text pfad; std::errc grund; };
  // A trailing separator names no file and is refused before "neu" is made. In the last row only
  // the file name is too long, so folders already made for it, da/neu and da/neu/tiefer, must be
  // gone again while da stays.
  const Fall faelle[] = {
      {U"neu.txt", std::errc::invalid_argument},
      {U"da/neu.txt", std::errc::invalid_argument},
      {P(U"neu/"), std::errc::invalid_argument},
      {P(U"neu/../x.txt"), std::errc::invalid_argument},
      {P(U"neu/.."), std::errc::invalid_argument},
      {P(U"da/neu/tiefer/") + Text(256, U'x'), std::errc::filename_too_long},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeige(f.pfad));
    const Ergebnis e = DateiHerstellen(f.pfad);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.grund, f.grund);
    EXPECT_EQ(Bestand(), vorher);
  }
}

using AdresseSchreibweise_ = AdresseImOrdner;

TEST_F(AdresseSchreibweise_, TakesTheStoredSpellingWhereItIsUnique) {
  fs::create_directories(B("Ordner/Äpfel"));
  Schreiben("Ordner/Datei.TXT", "");
  fs::create_directory(B("Zwei"));
  fs::create_directory(B("Zwei/Foo"));
  // Needs a file system that tells letter case apart; otherwise this is the folder made just
  // above, and "foo" would have one candidate instead of two.
  fs::create_directory(B("Zwei/FOO"));
  struct Fall { std::u32string_view ein, aus; };
  // Each component is looked up on its own, so "zwei/Foo" has its first part corrected and its
  // second kept. Doubled separators shrink to one at the end of the path but stay inside it.
  const Fall faelle[] = {
      {U"Ordner/Datei.TXT", U"Ordner/Datei.TXT"},       // exact
      {U"ordner/datei.txt", U"Ordner/Datei.TXT"},       // differing letter case
      {U"ORDNER/äPFEL", U"Ordner/Äpfel"},               // umlauts too
      {U"ordner/", U"Ordner/"},                         // a trailing separator stays
      {U"ordner//", U"Ordner/"},
      {U"ordner//datei.txt", U"Ordner//Datei.TXT"},     // a doubled separator stays
      {U"Zwei/foo", U"Zwei/foo"},                       // two candidates: the argument's spelling
      {U"zwei/Foo", U"Zwei/Foo"},                       // exact beats the other candidate
      {U"ORDNER/fehlt/DATEI.txt", U"Ordner/fehlt/DATEI.txt"},  // searched below the missing one
      {U"fehlt/ordner", U"fehlt/ordner"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Zeige(Text(f.ein)));
    // Both sides carry the root's path in front, so its components too must come back in their
    // stored spelling.
    EXPECT_EQ(AdresseSchreibweise(P(f.ein)), P(f.aus));
  }
  EXPECT_EQ(AdresseSchreibweise(U"/"), U"/");
  EXPECT_EQ(AdresseSchreibweise(U""), U"");
}

}  // namespace
}  // namespace ordalis
