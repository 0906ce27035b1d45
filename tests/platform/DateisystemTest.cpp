/*
 * Runs the file-system functions of ordalis::plattform against real entries on disk and checks
 * both what they return and what they leave behind. Before each test the fixture makes a fresh
 * temporary folder, from which P builds the paths, and it deletes the folder afterwards. Tests lay
 * out files, folders and links with std::filesystem, call the function under test, then look at
 * the disk again by independent means. Error results are read as std::error_code, where false
 * means success. Paths with an embedded NUL recur, because a C call would see only the part before
 * it.
 */
#include "platform/Dateisystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace ordalis::plattform {
namespace {

namespace fs = std::filesystem;

class Dateisystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place with a unique suffix, so the string has to be writable
    // and is taken over as the root only after success. If the call fails, GoogleTest skips the
    // test body but still runs TearDown, then with an empty wurzel_.
    std::string muster = (fs::temp_directory_path() / "ordalis-dateisystem-XXXXXX").string();
    ASSERT_NE(::mkdtemp(muster.data()), nullptr);
    wurzel_ = muster;
  }
  void TearDown() override {
    std::error_code egal;
    // The error_code overload does not throw, so leftovers cannot turn a passed test into a failed
    // one. Links are removed as links; their targets are not followed.
    fs::remove_all(wurzel_, egal);
  }
  // Joined as plain text, so a trailing slash as in "ordner/" or bytes that are not UTF-8 reach
  // the tested function unchanged.
  std::string P(const std::string& relativ) const { return wurzel_ + "/" + relativ; }
  void Schreiben(const std::string& relativ, const std::string& inhalt) const {
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the next line looks for the file. A failed ASSERT there leaves only this helper; the
    // calling test goes on.
    std::ofstream(P(relativ), std::ios::binary) << inhalt;
    ASSERT_TRUE(fs::is_regular_file(P(relativ))) << relativ;
  }
  // A file that cannot be opened reads as "", just like an empty one. Compare against non-empty
  // content when the result is meant to prove that the file still exists.
  std::string Lesen(const std::string& relativ) const {
    std::ifstream ein(P(relativ), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
  }

  std::string wurzel_;
};

TEST_F(Dateisystem, ArtVonFollowsLinksAndCountsDanglingLinksAsFiles) {
  fs::create_directory(P("ordner"));
  Schreiben("datei", "x");
  fs::create_directory_symlink(P("ordner"), P("zumOrdner"));
  fs::create_symlink(P("datei"), P("zurDatei"));
  fs::create_symlink(P("fehlt"), P("lose"));
  // A link to itself: following it ends in ELOOP, not in ENOENT as for the dangling link.
  fs::create_symlink(P("schleife"), P("schleife"));
  // A FIFO without a writer blocks whoever opens it for reading in the ordinary way, so a look-up
  // that opened the entry would hang here.
  ASSERT_EQ(::mkfifo(P("rohr").c_str(), 0600), 0);

  struct Fall { std::string pfad; EintragArt art; };
  // A trailing slash demands a folder, so "datei/" counts as missing although "datei" exists. In
  // the last case a path cut at the NUL would be "ordner" and give Verzeichnis; Fehlt shows that
  // the whole path is judged.
  for (const Fall& f : {Fall{P("ordner"), EintragArt::Verzeichnis}, Fall{P("ordner/"), EintragArt::Verzeichnis},
                        Fall{P("datei"), EintragArt::Datei}, Fall{P("datei/"), EintragArt::Fehlt},
                        Fall{P("zumOrdner"), EintragArt::Verzeichnis}, Fall{P("zurDatei"), EintragArt::Datei},
                        Fall{P("lose"), EintragArt::Datei}, Fall{P("schleife"), EintragArt::Datei},
                        Fall{P("rohr"), EintragArt::Datei}, Fall{P("fehlt"), EintragArt::Fehlt},
                        Fall{P("fehlt/tiefer"), EintragArt::Fehlt}, Fall{"/", EintragArt::Verzeichnis},
                        Fall{P("ordner") + std::string(1, '\0') + "x", EintragArt::Fehlt}}) {
    SCOPED_TRACE(f.pfad);
    EXPECT_EQ(ArtVon(f.pfad), f.art);
  }
}

// The planner's look-up: the kind after a link, whether the name itself is a link, and why nothing
// was found; a dangling link or a loop occupies the name as a file does.
TEST_F(Dateisystem, EintragNachsehenTellsLinksAndWhyNothingIsThere) {
  fs::create_directory(P("ordner"));
  Schreiben("datei", "x");
  fs::create_directory_symlink(P("ordner"), P("zumOrdner"));
  fs::create_symlink(P("datei"), P("zurDatei"));
  fs::create_symlink(P("fehlt"), P("lose"));
  fs::create_symlink(P("schleife"), P("schleife"));

  struct Fall { std::string pfad; EintragArt art; bool verknuepfung; int fehler; };
  // art describes the target and verknuepfung the name itself, so "zumOrdner" is a folder and a
  // link at once. For "lose" and "schleife" following fails, yet fehler stays 0 because the name
  // is taken; an errno value comes only with Fehlt.
  for (const Fall& f : {Fall{P("ordner"), EintragArt::Verzeichnis, false, 0},
                        Fall{P("datei"), EintragArt::Datei, false, 0},
                        Fall{P("zumOrdner"), EintragArt::Verzeichnis, true, 0},
                        Fall{P("zurDatei"), EintragArt::Datei, true, 0},
                        Fall{P("lose"), EintragArt::Datei, true, 0},
                        Fall{P("schleife"), EintragArt::Datei, true, 0},
                        Fall{P("fehlt"), EintragArt::Fehlt, false, ENOENT},
                        Fall{P("datei/tiefer"), EintragArt::Fehlt, false, ENOTDIR},
                        Fall{P("ordner") + std::string(1, '\0') + "x", EintragArt::Fehlt, false, EINVAL}}) {
    SCOPED_TRACE(f.pfad);
    const EintragBefund befund = EintragNachsehen(f.pfad);
    EXPECT_EQ(befund.art, f.art);
    EXPECT_EQ(befund.verknuepfung, f.verknuepfung);
    EXPECT_EQ(befund.fehler, f.fehler);
  }
}

TEST_F(Dateisystem, ZugriffsFehlerAndNamenslaenge) {
  fs::create_directory(P("ordner"));
  Schreiben("datei", "x");
  for (const bool schreiben : {false, true}) {
    EXPECT_EQ(ZugriffsFehler(P("ordner"), schreiben), 0);
    EXPECT_EQ(ZugriffsFehler(P("fehlt"), schreiben), ENOENT);
    EXPECT_EQ(ZugriffsFehler(P("datei/tiefer"), schreiben), ENOTDIR);
    EXPECT_EQ(ZugriffsFehler(P("ordner") + std::string(1, '\0'), schreiben), EINVAL);
  }
  // Root passes permission checks regardless of the mode bits, so EACCES can be expected only from
  // an ordinary user.
  if (::geteuid() != 0) {
    fs::create_directory(P("gesperrt"));
    // Read and search without write: the same folder must pass the reading check and fail the
    // writing one.
    fs::permissions(P("gesperrt"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ZugriffsFehler(P("gesperrt"), false), 0);
    EXPECT_EQ(ZugriffsFehler(P("gesperrt"), true), EACCES);
    fs::permissions(P("gesperrt"), fs::perms::owner_all);
  }
  EXPECT_EQ(NamenslaengeHoechstens(P("ordner")), ::pathconf(P("ordner").c_str(), _PC_NAME_MAX));
  // With no folder to ask, pathconf has no answer, and the expected fallback is the constant
  // NAME_MAX.
  EXPECT_EQ(NamenslaengeHoechstens(P("fehlt/tiefer")), NAME_MAX);
}

TEST_F(Dateisystem, VerzeichnisAnlegenMakesOneLevelAndReportsTheReason) {
  Schreiben("datei", "x");
  fs::create_symlink(P("fehlt"), P("lose"));
  EXPECT_FALSE(VerzeichnisAnlegen(P("neu")));
  EXPECT_TRUE(fs::is_directory(P("neu")));
  // An existing folder is an error here, unlike with fs::create_directory, which reports none. A
  // caller can thus tell a folder it made from one it found.
  EXPECT_EQ(VerzeichnisAnlegen(P("neu")), std::errc::file_exists);
  EXPECT_EQ(VerzeichnisAnlegen(P("datei")), std::errc::file_exists);
  EXPECT_EQ(VerzeichnisAnlegen(P("lose")), std::errc::file_exists);
  EXPECT_FALSE(fs::exists(P("fehlt")));  // the link was not followed
  EXPECT_EQ(VerzeichnisAnlegen(P("a/b")), std::errc::no_such_file_or_directory);
  EXPECT_EQ(VerzeichnisAnlegen(P("datei/b")), std::errc::not_a_directory);
  // 256 bytes is one more than the 255 that common Linux file systems allow for a single name.
  EXPECT_EQ(VerzeichnisAnlegen(P(std::string(256, 'x'))), std::errc::filename_too_long);
  // A NUL byte would cut the path at "neu2"; nothing of either name may appear.
  EXPECT_EQ(VerzeichnisAnlegen(P("neu2") + std::string(1, '\0') + "rest"), std::errc::invalid_argument);
  EXPECT_FALSE(fs::exists(P("neu2")));
}

TEST_F(Dateisystem, LeeresVerzeichnisEntfernenLeavesFilledFolders) {
  fs::create_directories(P("voll/innen"));
  fs::create_directory(P("leer"));
  EXPECT_EQ(LeeresVerzeichnisEntfernen(P("voll")), std::errc::directory_not_empty);
  EXPECT_TRUE(fs::is_directory(P("voll/innen")));
  EXPECT_FALSE(LeeresVerzeichnisEntfernen(P("leer")));
  EXPECT_FALSE(fs::exists(P("leer")));
  Schreiben("datei", "x");
  // Any error will do for a file; what matters is the next line, that its content survives.
  EXPECT_TRUE(LeeresVerzeichnisEntfernen(P("datei")));
  EXPECT_EQ(Lesen("datei"), "x");
}

TEST_F(Dateisystem, DateiExklusivAnlegenNeverTouchesWhatExists) {
  EXPECT_FALSE(DateiExklusivAnlegen(P("neu.txt")));
  EXPECT_TRUE(fs::is_regular_file(P("neu.txt")));
  EXPECT_EQ(fs::file_size(P("neu.txt")), 0u);

  Schreiben("voll.txt", "Inhalt");
  EXPECT_EQ(DateiExklusivAnlegen(P("voll.txt")), std::errc::file_exists);
  EXPECT_EQ(Lesen("voll.txt"), "Inhalt");

  // Creating through a dangling link would make its target appear. The call must report the name
  // as taken, and ziel.txt must stay absent.
  fs::create_symlink(P("ziel.txt"), P("lose"));
  EXPECT_EQ(DateiExklusivAnlegen(P("lose")), std::errc::file_exists);
  EXPECT_FALSE(fs::exists(P("ziel.txt")));

  fs::create_directory(P("ordner"));
  EXPECT_EQ(DateiExklusivAnlegen(P("ordner")), std::errc::file_exists);
  EXPECT_EQ(DateiExklusivAnlegen(P("fehlt/neu.txt")), std::errc::no_such_file_or_directory);
  EXPECT_EQ(DateiExklusivAnlegen(P("neu2") + std::string(1, '\0')), std::errc::invalid_argument);
  EXPECT_FALSE(fs::exists(P("neu2")));
}

// A rename never replaces anything: not a file, a folder, or a dangling link under the new name;
// a free name takes the entry, in one step on the disk as on a drive without RENAME_NOREPLACE.
TEST_F(Dateisystem, UmbenennenOhneErsetzenNeverReplaces) {
  // An O_PATH descriptor cannot be read from; it only serves as the starting point for names
  // resolved relative to it.
  const int ordner = ::open(wurzel_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(ordner, 0);
  Schreiben("meins", "meine Bytes");
  Schreiben("fremd", "fremde Bytes");
  fs::create_directory(P("ordner"));
  fs::create_symlink(P("nirgends"), P("lose"));
  for (const char* belegt : {"fremd", "ordner", "lose"}) {
    SCOPED_TRACE(belegt);
    // A plain rename would replace "fremd" and "lose" and refuse "ordner" with a different error,
    // so file_exists for each shows the non-replacing behaviour. "meins" must survive every
    // refusal, as the next round uses it again.
    EXPECT_EQ(UmbenennenOhneErsetzen(ordner, "meins", belegt), std::errc::file_exists);
    EXPECT_EQ(Lesen("meins"), "meine Bytes");
  }
  EXPECT_EQ(Lesen("fremd"), "fremde Bytes");
  // fs::exists would follow the dangling link and answer false even if the link were still there.
  EXPECT_TRUE(fs::is_symlink(P("lose")));
  EXPECT_FALSE(UmbenennenOhneErsetzen(ordner, "meins", ".beiseite"));
  EXPECT_FALSE(fs::exists(P("meins")));
  EXPECT_EQ(Lesen(".beiseite"), "meine Bytes");
  EXPECT_EQ(UmbenennenOhneErsetzen(ordner, "weg", "neu"), std::errc::no_such_file_or_directory);
  // The explicit length 3 keeps the NUL and the "b"; built from the literal alone, the string
  // would end after "a".
  EXPECT_EQ(UmbenennenOhneErsetzen(ordner, ".beiseite", std::string("a\0b", 3)), std::errc::invalid_argument);
  ::close(ordner);
}

// Made by name in an open folder (opened only as a path), a folder or a file answers as by the
// whole path, and only in that folder.
TEST_F(Dateisystem, AnlegenInAnOpenFolder) {
  fs::create_directories(P("in/schon"));
  Schreiben("in/voll.txt", "Inhalt");
  fs::create_symlink(P("in/ziel"), P("in/lose"));
  const int ordner = ::open(P("in").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(ordner, 0);
  struct Fall {
    std::string name;
    bool datei;
    std::error_code erwartet;
  };
  // A default error_code has value 0 in the system category. Since erwartet is an error_code and
  // not an errc, the comparison below checks category as well as value, more strictly than the
  // errc comparisons in the other tests.
  const std::error_code gut;
  for (const Fall& f : {Fall{"neu", false, gut}, Fall{"neu.txt", true, gut},
                        Fall{"schon", false, std::make_error_code(std::errc::file_exists)},
                        Fall{"voll.txt", true, std::make_error_code(std::errc::file_exists)},
                        Fall{"lose", false, std::make_error_code(std::errc::file_exists)},
                        Fall{"lose", true, std::make_error_code(std::errc::file_exists)},
                        Fall{"fehlt/x", false, std::make_error_code(std::errc::no_such_file_or_directory)},
                        Fall{"voll.txt/x", true, std::make_error_code(std::errc::not_a_directory)},
                        Fall{std::string("nul") + '\0' + "x", false, std::make_error_code(std::errc::invalid_argument)},
                        Fall{std::string("nul") + '\0', true, std::make_error_code(std::errc::invalid_argument)}}) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.datei ? DateiExklusivAnlegen(ordner, f.name) : VerzeichnisAnlegen(ordner, f.name), f.erwartet);
  }
  ::close(ordner);
  EXPECT_TRUE(fs::is_directory(P("in/neu")));
  EXPECT_TRUE(fs::is_regular_file(P("in/neu.txt")));
  EXPECT_EQ(fs::file_size(P("in/neu.txt")), 0u);
  EXPECT_EQ(Lesen("in/voll.txt"), "Inhalt");
  EXPECT_FALSE(fs::exists(P("in/ziel")));
  // "nul" is what a name cut at its NUL byte would have created.
  EXPECT_FALSE(fs::exists(P("in/nul")));
  EXPECT_FALSE(fs::exists(P("neu")));
}

// A local disk gets a thread per core; a FUSE file system (here a FAT image through fusefat, in
// its own process as a share would be) gets as many calls at once as a round trip is worth.
TEST_F(Dateisystem, FaedenFuerFitTheFileSystem) {
  EXPECT_EQ(FaedenFuer(wurzel_), OrdnerFaeden());
  // A path that cannot be looked up gets the same number as a local disk.
  EXPECT_EQ(FaedenFuer(P("fehlt")), OrdnerFaeden());
  const std::string bild = P("fat.img");
  const std::string ort = P("eingehaengt");
  fs::create_directory(ort);
  // -C creates the image file itself, with 1024 blocks of 1 KiB, so 1 MiB.
  if (std::system(("mkfs.vfat -C '" + bild + "' 1024 >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "mkfs.vfat fehlt";
  if (std::system(("fusefat -o rw+ '" + bild + "' '" + ort + "' >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "FUSE lässt sich hier nicht einhängen (kein /dev/fuse oder keine Berechtigung)";
  // Asked while the image is mounted, since afterwards ort is an ordinary folder again. The checks
  // wait until after the unmount, so TearDown does not meet a live mount.
  const unsigned faeden = FaedenFuer(ort);
  // The second command runs only if the first fails, for systems that have just fusermount3.
  const int aus = std::system(("fusermount -u '" + ort + "' || fusermount3 -u '" + ort + "'").c_str());
  EXPECT_EQ(faeden, kNetzFaeden);
  EXPECT_EQ(aus, 0);
}

TEST_F(Dateisystem, VerzeichnisLesenDeliversEveryEntryWithItsKind) {
  fs::create_directory(P("ordner"));
  fs::create_directory(P("ordner/unter"));
  fs::create_directory(P("ordner/.versteckt"));
  Schreiben("ordner/a.txt", "");
  Schreiben("ordner/.profil", "");
  Schreiben("ordner/\xFF\xFEroh", "");
  fs::create_directory_symlink(P("ordner/unter"), P("ordner/zumOrdner"));
  fs::create_symlink(P("ordner/a.txt"), P("ordner/zurDatei"));
  fs::create_symlink(P("fehlt"), P("ordner/lose"));

  struct Art { bool verzeichnis, verknuepfung; bool operator==(const Art&) const = default; };
  std::map<std::string, Art> gelesen;
  const std::error_code fehler = VerzeichnisLesen(P("ordner"), [&](const VerzeichnisEintrag& e) {
    // emplace reports false for a name already present, so an entry delivered twice fails here.
    // The key is a copy of the name and does not depend on e after the callback returns.
    EXPECT_TRUE(gelesen.emplace(std::string(e.name), Art{e.istVerzeichnis, e.istVerknuepfung}).second) << e.name;
    return true;
  });
  EXPECT_FALSE(fehler);
  const std::map<std::string, Art> erwartet{
      {"unter", {true, false}},     {".versteckt", {true, false}}, {"a.txt", {false, false}},
      {".profil", {false, false}},  {"\xFF\xFEroh", {false, false}}, {"zumOrdner", {true, true}},
      {"zurDatei", {false, true}},  {"lose", {false, true}}};
  // Comparing whole maps also catches surplus entries: "." and ".." must not be delivered, while
  // other names starting with a dot and names that are not UTF-8 must.
  EXPECT_EQ(gelesen, erwartet);
}

TEST_F(Dateisystem, VerzeichnisLesenStopsWhenAskedAndReportsUnreadableFolders) {
  for (int i = 0; i < 10; ++i) Schreiben("d" + std::to_string(i), "");
  int aufrufe = 0;
  // The callback returns true at calls 1 and 2 and false at call 3, which ends the reading with
  // seven files left. Stopping on request is no error.
  EXPECT_FALSE(VerzeichnisLesen(wurzel_, [&](const VerzeichnisEintrag&) { return ++aufrufe < 3; }));
  EXPECT_EQ(aufrufe, 3);

  Schreiben("datei", "");
  for (const std::string& pfad : {P("fehlt"), P("datei"), P("d0/")}) {
    SCOPED_TRACE(pfad);
    bool gerufen = false;
    // Returning the assignment notes the call and would let reading go on; for a folder that
    // cannot be opened, the callback must not run at all.
    EXPECT_TRUE(VerzeichnisLesen(pfad, [&](const VerzeichnisEintrag&) { return gerufen = true; }));
    EXPECT_FALSE(gerufen);
  }
}

}  // namespace
}  // namespace ordalis::plattform
