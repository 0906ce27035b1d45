// The plan against the run on real Windows file systems: an image of exFAT, FAT and NTFS mounted
// through its FUSE driver (tests/Laufwerksabbild.h). Each name of a table gets the outcome the
// drive gives it, and the run makes exactly the lines planned as new, reports exactly the lines
// planned as refused, with the same reason, and makes nothing else; the drive itself confirms
// each "vorhanden" and "doppelt". Case folding is checked against the exFAT driver for every
// character that has a case.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "lib/Herstellungsplan.h"
#include "lib/Laufwerksregeln.h"
#include "lib/Planausfuehrung.h"
#include "platform/Unicode.h"
#include "tests/Laufwerksabbild.h"
#include "tests/lib/Vorhabenwort.h"

namespace ordalis {
namespace {

namespace fs = std::filesystem;
using test::Abbildart;
using test::Laufwerksabbild;

bool Da(const std::string& pfad) {
  struct stat st;
  return ::lstat(pfad.c_str(), &st) == 0;
}

std::size_t Anzahl(const std::string& ordner) {
  std::size_t n = 0;
  for (auto it = fs::recursive_directory_iterator(ordner); it != fs::recursive_directory_iterator(); ++it) ++n;
  return n;
}

using test::Wort;

std::string Wiederholt(const std::string& teil, int mal) {
  std::string s;
  for (int i = 0; i < mal; ++i) s += teil;
  return s;
}

// One name, and what each drive gives it, in the order of kAlleAbbildarten: "neu", "vorhanden",
// "doppelt:NAME" (like the earlier line NAME), "ungueltig:WAS" (WAS ist auf diesem Laufwerk nicht
// erlaubt). Before the list the drive holds the folder "Briefe" and the file "notiz.txt".
struct Fall {
  std::string name;
  const char* erwartet[5];
};

const std::vector<Fall>& Tabelle() {
  static const std::vector<Fall> tabelle = {
      //  name            exfat-fuse  fusefat  ntfs-3g  windows_names  lowntfs-3g ignore_case
      {"BRIEFE", {"vorhanden", "vorhanden", "neu", "neu", "vorhanden"}},
      {"Rechnung", {"neu", "neu", "neu", "neu", "neu"}},
      {"RECHNUNG", {"doppelt:Rechnung", "doppelt:Rechnung", "neu", "neu", "doppelt:Rechnung"}},
      {"Ärger", {"neu", "ungueltig:Zeichen Ä", "neu", "neu", "neu"}},
      {"ÄRGER", {"doppelt:Ärger", "ungueltig:Zeichen Ä", "neu", "neu", "doppelt:Ärger"}},
      {"ärger", {"doppelt:Ärger", "ungueltig:Zeichen ä", "neu", "neu", "doppelt:Ärger"}},
      {"co:lon", {"ungueltig:Zeichen :", "ungueltig:Zeichen :", "neu", "ungueltig:Zeichen :", "neu"}},
      {"A\\B", {"ungueltig:Zeichen \\", "ungueltig:Zeichen \\", "neu", "ungueltig:Zeichen \\", "neu"}},
      {"Rechnung 2024?", {"ungueltig:Zeichen ?", "ungueltig:Zeichen ?", "neu", "ungueltig:Zeichen ?", "neu"}},
      {"trail.", {"neu", "neu", "neu", "ungueltig:Punkt am Ende", "neu"}},
      {"trail ", {"neu", "neu", "neu", "ungueltig:Leerzeichen am Ende", "neu"}},
      {"trail", {"neu", "neu", "neu", "neu", "neu"}},
      {"CON.txt", {"neu", "neu", "neu", "ungueltig:Name CON", "neu"}},
      {"nul", {"neu", "neu", "neu", "ungueltig:Name NUL", "neu"}},
      {"Lpt3", {"neu", "neu", "neu", "ungueltig:Name LPT3", "neu"}},
      {"COM0", {"neu", "neu", "neu", "neu", "neu"}},
      {Wiederholt("x", 256),
       {"ungueltig:Name länger als 255 Zeichen", "ungueltig:Name länger als 255 Zeichen",
        "ungueltig:Name länger als 255 Zeichen", "ungueltig:Name länger als 255 Zeichen",
        "ungueltig:Name länger als 255 Zeichen"}},
      {Wiederholt("ä", 200), {"neu", "ungueltig:Zeichen ä", "neu", "neu", "ungueltig:Name länger als 255 Bytes"}},
      {"caf\xE9",
       {"ungueltig:Ungültiges UTF-8", "ungueltig:Ungültiges UTF-8", "ungueltig:Ungültiges UTF-8",
        "ungueltig:Ungültiges UTF-8", "ungueltig:Ungültiges UTF-8"}},
      {"Neu/innen", {"neu", "neu", "neu", "neu", "neu"}},
      {"NEU/INNEN2", {"neu", "neu", "neu", "neu", "neu"}},
      {"neu/INNEN", {"doppelt:Neu/innen", "doppelt:Neu/innen", "neu", "neu", "doppelt:Neu/innen"}},
      {"NOTIZ.TXT", {"vorhanden", "vorhanden", "neu", "neu", "vorhanden"}},
      {"µ", {"neu", "ungueltig:Zeichen µ", "neu", "neu", "neu"}},
      {"Μ", {"neu", "ungueltig:Zeichen Μ", "neu", "neu", "doppelt:µ"}},
  };
  return tabelle;
}

// The table on each drive, once as it is (the first names looked up one by one) and once after
// ten other names (the folder read as a whole and compared by the planner): the plan's outcomes,
// and the run against them.
TEST(LaufwerkPlan, TableOfNamesOnEachDrive) {
  for (std::size_t spalte = 0; spalte < std::size(test::kAlleAbbildarten); ++spalte) {
    const Abbildart art = test::kAlleAbbildarten[spalte];
    for (const int vorweg : {0, 10}) {
      SCOPED_TRACE(std::string(test::Name(art)) + (vorweg ? ", Ordner gelesen" : ", einzeln nachgesehen"));
      Laufwerksabbild abbild(art, 16);
      LAUFWERK_BEREIT(abbild);
      const std::string basis = abbild.Pfad() + "/";
      fs::create_directory(basis + "Briefe");
      { std::ofstream(basis + "notiz.txt") << ""; }
      std::vector<Text> zeilen;
      std::vector<std::string> erwartet;
      for (int i = 0; i < vorweg; ++i) {
        zeilen.push_back(AusUtf8("vorweg" + std::to_string(i)));
        erwartet.push_back("neu");
      }
      for (const Fall& f : Tabelle()) {
        zeilen.push_back(AusUtf8(f.name));
        erwartet.push_back(f.erwartet[spalte]);
      }
      // A planner without the drive's table may take two names for one that the drive tells apart.
      const bool genau = LaufwerksregelnVon(basis).faltart != Faltart::Unicode;
      // The names as they are: typed lines would lose : ? \ and the blank at the end.
      const std::optional<Herstellungsplan> plan = StrukturPlanen(AusUtf8(basis), zeilen, false, false);
      ASSERT_TRUE(plan.has_value());
      std::map<std::string, std::size_t> zeileVon;  // name -> line number
      std::set<std::string> neu;
      std::vector<std::string> doppelt;  // to be found after the run
      std::vector<std::pair<std::string, std::string>> ungueltig;  // name, reason
      for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const Planzeile z = PlanZeile(*plan, i);
        const std::string name = NachUtf8(zeilen[i]);
        zeileVon.emplace(name, i + 1);
        SCOPED_TRACE("Zeile " + std::to_string(i + 1) + " " + ::testing::PrintToString(name));
        const std::string& e = erwartet[i];
        const std::string wort = e.substr(0, e.find(':'));
        const std::string angabe = e.find(':') == std::string::npos ? "" : e.substr(e.find(':') + 1);
        EXPECT_STREQ(Wort(z.vorhaben), wort.c_str());
        if (z.vorhaben == Vorhaben::Doppelt) {
          EXPECT_EQ(z.wieZeile, zeileVon[angabe]);
          const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
          if (genau || ascii) doppelt.push_back(basis + name);
        }
        if (z.vorhaben == Vorhaben::Vorhanden) EXPECT_TRUE(Da(basis + name)) << "das Laufwerk kennt es nicht";
        if (z.vorhaben == Vorhaben::Ungueltig) {
          EXPECT_EQ(NachUtf8(z.grund), angabe + " ist auf diesem Laufwerk nicht erlaubt");
          EXPECT_TRUE(z.nachRegeln);
          ungueltig.emplace_back(name, NachUtf8(z.grund));
        }
        if (z.vorhaben == Vorhaben::Neu) {
          EXPECT_FALSE(Da(basis + name)) << "das Laufwerk hat es schon";
          neu.insert(basis + name);
        }
      }
      const std::size_t vorher = Anzahl(abbild.Pfad());
      std::set<std::string> gemacht;
      std::size_t eintraege = 0;
      Laufbegleitung begleitung;
      begleitung.hergestellt = [&](const GemachterEintrag& e) {
        ++eintraege;
        gemacht.insert(e.pfad);
      };
      const std::vector<NichtHergestellt> fehler = PlanAusfuehren(*plan, begleitung);
      std::vector<std::pair<std::string, std::string>> gemeldet;
      for (const NichtHergestellt& f : fehler) gemeldet.emplace_back(NachUtf8(f.name), NachUtf8(f.grund));
      EXPECT_EQ(gemeldet, ungueltig);
      // Every line planned as new made its entry, and nothing else was made but the folders above them.
      for (const std::string& pfad : neu) {
        EXPECT_TRUE(gemacht.count(pfad)) << pfad << " nicht gemacht";
        EXPECT_TRUE(Da(pfad)) << pfad;
      }
      for (const std::string& pfad : gemacht)
        EXPECT_TRUE(neu.count(pfad) || std::any_of(neu.begin(), neu.end(), [&](const std::string& n) {
                      return n.rfind(pfad + "/", 0) == 0;
                    }))
            << pfad << " gemacht";
      EXPECT_EQ(gemacht.size(), eintraege);
      EXPECT_EQ(Anzahl(abbild.Pfad()), vorher + eintraege);
      // A line planned as a repeat names what the earlier line made, as the drive sees it.
      for (const std::string& pfad : doppelt) EXPECT_TRUE(Da(pfad)) << pfad << ": das Laufwerk kennt es nicht";
    }
  }
}

// The root of an NTFS volume holds $MFT, $Extend and the like, which no listing shows: also
// after more names than are looked up one by one, they are there, and the run makes nothing of
// them; in a folder below, the same names are new.
TEST(LaufwerkPlan, NtfsRootHoldsNamesNoListingShows) {
  Laufwerksabbild abbild(Abbildart::Ntfs, 16);
  LAUFWERK_BEREIT(abbild);
  const std::string basis = abbild.Pfad() + "/";
  std::vector<Text> zeilen;
  for (int i = 0; i < 12; ++i) zeilen.push_back(AusUtf8("Ordner " + std::to_string(i)));
  for (const char32_t* name : {U"$MFT", U"$Extend", U"$Secure", U"Ordner 0/$MFT"}) zeilen.emplace_back(name);
  const std::optional<Herstellungsplan> plan = HerstellungPlanen(AusUtf8(basis), zeilen, false, false);
  ASSERT_TRUE(plan.has_value());
  std::string folge;
  for (const Planzeile& z : plan->zeilen) folge += Wort(z.vorhaben)[0];
  EXPECT_EQ(folge, "nnnnnnnnnnnnvvvn");
  EXPECT_FALSE(plan->zeilen[12].ordner);  // $MFT is a file
  EXPECT_TRUE(plan->zeilen[13].ordner);   // $Extend a folder
  EXPECT_TRUE(PlanAusfuehren(*plan).empty());
  EXPECT_TRUE(Da(basis + "Ordner 0/$MFT"));
  EXPECT_EQ(Anzahl(abbild.Pfad()), 13u);
}

// Every character with a case, on a real exFAT drive: a name the drive finds is planned as there,
// one it does not find as new. On NTFS without case (its own table, unknown to the planner) a name
// the drive finds is never planned as new.
TEST(LaufwerkPlan, CaseAsTheDriverFoldsIt) {
  for (const Abbildart art : {Abbildart::Exfat, Abbildart::NtfsOhneFall}) {
    SCOPED_TRACE(test::Name(art));
    Laufwerksabbild abbild(art, 32);
    LAUFWERK_BEREIT(abbild);
    const std::string basis = abbild.Pfad() + "/";
    std::vector<Text> zeilen;
    std::set<Text> schon;
    for (char32_t c = 0x20; c < 0x10000; ++c) {
      if ((c >= 0xD800 && c <= 0xDFFF) || c == 0x7F || std::u32string_view(U"\"*/:<>?\\|").find(c) != Text::npos)
        continue;
      const char32_t gross = plattform::Gross(c);
      const char32_t exfat = ExfatGross(static_cast<char16_t>(c));
      if (gross == c && exfat == c) continue;
      std::error_code egal;  // taken already when it folds with an earlier one
      fs::create_directory(basis + NachUtf8(Text(U"x") + c), egal);
      for (const char32_t andere : {gross, exfat})
        if (andere != c && schon.insert(Text(U"x") + andere).second) zeilen.push_back(Text(U"x") + andere);
    }
    ASSERT_GT(zeilen.size(), 900u);
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(AusUtf8(basis), zeilen, false, false);
    ASSERT_TRUE(plan.has_value());
    int falsch = 0;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
      const Planzeile& z = plan->zeilen[i];
      const bool da = Da(basis + NachUtf8(zeilen[i]));
      const bool alsDa = z.vorhaben == Vorhaben::Vorhanden ||
                         (z.vorhaben == Vorhaben::Doppelt && plan->zeilen[z.wieZeile - 1].vorhaben == Vorhaben::Vorhanden);
      const bool passt = art == Abbildart::Exfat ? da == alsDa : !da || alsDa;
      if (!passt && ++falsch <= 10)
        ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(zeilen[i][1]) << ": " << Wort(z.vorhaben)
                      << (da ? ", das Laufwerk hat es" : ", das Laufwerk hat es nicht");
    }
    EXPECT_EQ(falsch, 0);
  }
}

// Made side by side on exFAT, lines whose first folders the drive takes for one ("a" and "A",
// "ä" and "Ä", "ⱥ" and "Ⱥ") are carried out by one thread, and the drive holds what the plan says.
TEST(LaufwerkPlan, NamesTheDriveTakesForOneStayOnOneThread) {
  Laufwerksabbild abbild(Abbildart::Exfat, 16);
  LAUFWERK_BEREIT(abbild);
  const std::string basis = abbild.Pfad() + "/";
  std::vector<Text> zeilen;
  const char32_t* const oben[] = {U"a", U"A", U"b", U"B", U"ä", U"Ä", U"ⱥ", U"Ⱥ", U"c", U"d"};
  for (int runde = 0; runde < 3; ++runde)
    for (const char32_t* erster : oben)
      zeilen.push_back(Text(erster) + U"/" + AusUtf8("Teil " + std::to_string(zeilen.size())));
  const std::optional<Herstellungsplan> plan = HerstellungPlanen(AusUtf8(basis), zeilen, false, false);
  ASSERT_TRUE(plan.has_value());
  std::map<std::string, std::set<unsigned>> faedenJeOrdner;  // by the first folder as the drive compares it
  const Laufwerksregeln regeln = LaufwerksregelnVon(basis);
  Laufbegleitung begleitung;
  begleitung.beginnt = [&](std::size_t zeile, const std::string&, unsigned faden) {
    std::string puffer;
    const std::string erster = NachUtf8(zeilen[zeile].substr(0, zeilen[zeile].find(U'/')));
    faedenJeOrdner[std::string(Vergleichsform(regeln, erster, puffer))].insert(faden);
  };
  EXPECT_TRUE(PlanAusfuehren(*plan, begleitung, 4).empty());
  EXPECT_EQ(faedenJeOrdner.size(), 6u);
  std::set<unsigned> alle;
  for (const auto& [ordner, faeden] : faedenJeOrdner) {
    EXPECT_EQ(faeden.size(), 1u) << ordner;
    alle.insert(faeden.begin(), faeden.end());
  }
  EXPECT_GT(alle.size(), 1u);  // side by side indeed
  for (const Text& z : zeilen) EXPECT_TRUE(Da(basis + NachUtf8(z))) << NachUtf8(z);
  EXPECT_EQ(Anzahl(abbild.Pfad()), 6u + zeilen.size());
}

// Every pair of characters exFAT's table takes for one falls into one group of the run side by side.
TEST(LaufwerkPlan, GroupsOfTheRunJoinWhatExfatJoins) {
  int getrennt = 0;
  for (char32_t c = 1; c < 0x10000; ++c) {
    const char32_t gross = ExfatGross(static_cast<char16_t>(c));
    if (gross == c || (c >= 0xD800 && c <= 0xDFFF)) continue;
    if (plattform::Faltung(Text(1, c)) != plattform::Faltung(Text(1, gross)) && ++getrennt <= 10)
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c) << " und U+" << static_cast<std::uint32_t>(gross);
  }
  EXPECT_EQ(getrennt, 0);
}

}  // namespace
}  // namespace ordalis
