// GliederungLesen: indentation, Markdown lists and tree output, real tree output of a real folder
// included, and the outlines it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/Gliederung.h"
#include "tests/lib/TextZeigen.h"

namespace ordalis {
namespace {

namespace fs = std::filesystem;

// Cuts the text at each '\n' and keeps blank lines, so a line's index plus one is the number the
// error texts name. The loop runs while anfang <= size, so the part after the last '\n' counts
// even when empty: "a\n" gives "a" and "", and "" gives one empty line. A '\r' stays at the end of
// its line, which leaves it to GliederungLesen.
std::vector<Text> Zeilen(std::string_view utf8) {
  std::vector<Text> zeilen;
  std::size_t anfang = 0;
  while (anfang <= utf8.size()) {
    const std::size_t ende = std::min(utf8.find('\n', anfang), utf8.size());
    zeilen.push_back(AusUtf8(utf8.substr(anfang, ende - anfang)));
    anfang = ende + 1;
  }
  return zeilen;
}

std::vector<std::string> Pfade(const Gliederungsergebnis& e) {
  std::vector<std::string> aus;
  for (const Text& p : e.pfade) aus.push_back(NachUtf8(p));
  return aus;
}

// Each folder stands before the folders inside it, in the order of the outline. EXPECT_EQ compares
// the sequence too, so a reordered result fails.
const std::vector<std::string> kKunden{"Kunde A", "Kunde A/Rechnungen", "Kunde A/Verträge", "Kunde A/Verträge/2027",
                                       "Kunde B"};

TEST(GliederungLesenTest, EveryFormGivesTheSamePaths) {
  struct Fall {
    const char* name;
    std::string_view gliederung;
  };
  for (const Fall& f : {
           // The cases differ only in notation. With the whole outline indented, the first entry's
           // four blanks are level zero; in the mixed case a tab and two blanks each make one
           // level, so "\t  2027" sits at level two. The tree cases expect neither the root line
           // nor the closing count among the paths.
           Fall{"tabs", "Kunde A\n\tRechnungen\n\tVerträge\n\t\t2027\nKunde B"},
           Fall{"two blanks", "Kunde A\n  Rechnungen\n  Verträge\n    2027\nKunde B"},
           Fall{"four blanks, blank lines, CR", "Kunde A\r\n    Rechnungen\r\n\r\n    Verträge\r\n        2027\r\nKunde B\r\n"},
           Fall{"whole outline indented", "    Kunde A\n        Rechnungen\n        Verträge\n            2027\n    Kunde B"},
           Fall{"tabs and blanks as levels", "Kunde A\n  Rechnungen\n\tVerträge\n\t  2027\nKunde B"},
           Fall{"markdown dashes", "- Kunde A\n  - Rechnungen\n  - Verträge\n    - 2027\n- Kunde B"},
           Fall{"markdown stars and plus", "* Kunde A\n  + Rechnungen\n  * Verträge\n    * 2027\n* Kunde B"},
           Fall{"markdown numbers", "1. Kunde A\n   1. Rechnungen\n   2. Verträge\n      - 2027\n2. Kunde B"},
           Fall{"trailing slashes and blanks", "Kunde A/\n\tRechnungen/  \n\tVerträge\n\t\t2027/\nKunde B  "},
           Fall{"tree with root and summary",
                "kunden\n├── Kunde A\n│\u00a0\u00a0 ├── Rechnungen\n│\u00a0\u00a0 └── Verträge\n│\u00a0\u00a0     └── 2027\n"
                "└── Kunde B\n\n5 directories, 0 files\n"},
           Fall{"tree with plain blanks", "├── Kunde A\n│   ├── Rechnungen\n│   └── Verträge\n│       └── 2027\n└── Kunde B"},
           Fall{"tree in ASCII", ".\n|-- Kunde A\n|   |-- Rechnungen\n|   `-- Verträge\n|       `-- 2027\n`-- Kunde B\n\n"
                                 "5 directories"},
       }) {
    SCOPED_TRACE(f.name);
    const Gliederungsergebnis e = GliederungLesen(Zeilen(f.gliederung));
    EXPECT_TRUE(e.ok) << NachUtf8(e.fehler);
    EXPECT_EQ(Pfade(e), kKunden);
    EXPECT_TRUE(e.fehler.empty());
  }
}

// Levels close by any amount; a name that only looks like a list marker keeps it.
TEST(GliederungLesenTest, ClosingLevelsAndNamesThatLookLikeMarkers) {
  // From d at level three straight back to e at level zero: three levels close at once, and f then
  // belongs to e.
  EXPECT_EQ(Pfade(GliederungLesen(Zeilen("a\n\tb\n\t\tc\n\t\t\td\ne\n\tf"))),
            (std::vector<std::string>{"a", "a/b", "a/b/c", "a/b/c/d", "e", "e/f"}));
  // A marker counts only with a blank after it, so "-x" and "2027.Q1" stay whole. Only one marker
  // is taken off a line: "- - y" becomes "- y".
  EXPECT_EQ(Pfade(GliederungLesen(Zeilen("-x\n2027.Q1\n- - y\n10) z"))),
            (std::vector<std::string>{"-x", "2027.Q1", "- y", "z"}));
  // Blank lines close no level, so c is still a child of a.
  EXPECT_EQ(Pfade(GliederungLesen(Zeilen("a\n\tb\n\n\n\tc"))), (std::vector<std::string>{"a", "a/b", "a/c"}));
  // Nothing but blank lines is a valid, empty outline. Refused outlines have no paths either, so
  // only ok tells the two apart.
  const Gliederungsergebnis leer = GliederungLesen(Zeilen("\n  \n"));
  EXPECT_TRUE(leer.ok);
  EXPECT_TRUE(leer.pfade.empty());
}

// The counts in the summaries need not match the two folders drawn: "12 directories, 0 files" is
// accepted as well, so the line is known by its form.
TEST(GliederungLesenTest, TreeSummaryForms) {
  for (const char* summe : {"1 directory", "3 directories", "1 directory, 1 file", "12 directories, 0 files",
                            "2 directories, 7 files"}) {
    SCOPED_TRACE(summe);
    const Gliederungsergebnis e = GliederungLesen(Zeilen(std::string("wurzel\n└── a\n    └── b\n\n") + summe));
    EXPECT_TRUE(e.ok) << NachUtf8(e.fehler);
    EXPECT_EQ(Pfade(e), (std::vector<std::string>{"a", "a/b"}));
  }
}

TEST(GliederungLesenTest, MalformedOutlinesAreRefusedNamingTheLine) {
  struct Fall {
    const char* name;
    std::string_view gliederung;
    const char* fehler;
  };
  for (const Fall& f : {
           // Line numbers start at one and include blank lines, hence "Zeile 4" in the second
           // case. There b sets a level at two blanks, so c with six would be level three right
           // after level one. Three blanks after a step of two fit no level and get the other
           // message.
           Fall{"jump of two by tabs", "a\n\tb\n\t\t\tc", "Zeile 3 ist mehr als eine Ebene tiefer eingerückt als die Zeile davor."},
           Fall{"jump of two by blanks", "a\n\n  b\n      c", "Zeile 4 ist mehr als eine Ebene tiefer eingerückt als die Zeile davor."},
           Fall{"first entry, then a jump", "a\n\t\tb", "Zeile 2 ist mehr als eine Ebene tiefer eingerückt als die Zeile davor."},
           Fall{"uneven blanks", "a\n  b\n   c", "Zeile 3 ist anders eingerückt als die Zeilen davor."},
           Fall{"left of the first entry", "  a\n  b\nc", "Zeile 3 ist weniger eingerückt als die erste Zeile."},
           Fall{"jump in a tree", "r\n├── a\n│       └── b", "Zeile 3 ist mehr als eine Ebene tiefer eingerückt als die Zeile davor."},
           Fall{"plain line inside a tree", "r\n├── a\nb\n└── c", "Zeile 3 gehört nicht zur Baumansicht darüber."},
           Fall{"two roots", "r\ns\n└── c", "Zeile 2 gehört nicht zur Baumansicht darüber."},
       }) {
    SCOPED_TRACE(f.name);
    const Gliederungsergebnis e = GliederungLesen(Zeilen(f.gliederung));
    EXPECT_FALSE(e.ok);
    // The paths read before the faulty line are dropped too, so a caller never gets half an
    // outline.
    EXPECT_TRUE(e.pfade.empty());
    EXPECT_EQ(NachUtf8(e.fehler), f.fehler);
  }
}

// The output of the real tree program over a real folder gives back exactly the folder's content,
// in its UTF-8 and its ASCII drawing, with and without files and hidden entries.
class GliederungAusTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string muster = (fs::temp_directory_path() / "gliederung-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own writable
    // buffer.
    ASSERT_NE(::mkdtemp(muster.data()), nullptr);
    wurzel_ = muster;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(wurzel_, ec);
  }
  // Changing into the folder first makes the root line "." whatever the temporary name is. The
  // UTF-8 locale lets umlauts through unescaped, and error output is merged in so that a failing
  // call shows its reason.
  std::string Tree(const std::string& optionen) {
    const std::string befehl = "cd '" + wurzel_ + "' && LC_ALL=C.UTF-8 tree " + optionen + " . 2>&1";
    std::string aus;
    FILE* p = ::popen(befehl.c_str(), "r");
    if (p == nullptr) return aus;
    char puffer[4096];
    for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, p)) > 0;) aus.append(puffer, n);
    // pclose gives the exit status of the command; EXPECT is used because ASSERT cannot return
    // from a function with a result.
    EXPECT_EQ(::pclose(p), 0) << aus;
    return aus;
  }
  std::string wurzel_;
};

TEST_F(GliederungAusTreeTest, RealTreeOutput) {
  if (std::system("command -v tree >/dev/null 2>&1") != 0) GTEST_SKIP() << "tree fehlt (scripts/install-deps.sh)";
  for (const char* o : {"Kunde A/Rechnungen", "Kunde A/Verträge/2027", "Kunde B", "Ärger/x/y/z", "z letzter"}) {
    ASSERT_TRUE(fs::create_directories(wurzel_ + '/' + o));
  }
  std::ofstream(wurzel_ + "/Kunde B/angebot.txt");
  // Sorted by code point as in the C.UTF-8 locale, so "z letzter" (z is U+007A) comes before
  // "Ärger" (Ä is U+00C4).
  const std::vector<std::string> ordner{"Kunde A", "Kunde A/Rechnungen", "Kunde A/Verträge", "Kunde A/Verträge/2027",
                                        "Kunde B", "z letzter", "Ärger", "Ärger/x", "Ärger/x/y", "Ärger/x/y/z"};
  std::vector<std::string> mitDatei = ordner;
  // Index 5 is right behind "Kunde B", the file's folder.
  mitDatei.insert(mitDatei.begin() + 5, "Kunde B/angebot.txt");
  struct Fall {
    const char* optionen;
    const std::vector<std::string>& erwartet;
  };
  // Without -d the file is listed like a folder and comes back as an ordinary path. -F adds a '/'
  // to folder names, which must not appear in the result.
  for (const Fall& f : {Fall{"-d --noreport", ordner}, Fall{"-d", ordner}, Fall{"-d --charset=ascii", ordner},
                        Fall{"", mitDatei}, Fall{"--charset=ascii -F", mitDatei}}) {
    SCOPED_TRACE(f.optionen);
    const std::string ausgabe = Tree(std::string(f.optionen) + " --sort=name");
    const Gliederungsergebnis e = GliederungLesen(Zeilen(ausgabe));
    EXPECT_TRUE(e.ok) << NachUtf8(e.fehler) << '\n' << ausgabe;
    EXPECT_EQ(Pfade(e), f.erwartet) << ausgabe;
  }
}

}  // namespace
}  // namespace ordalis
