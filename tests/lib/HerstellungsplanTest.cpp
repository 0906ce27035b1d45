// The plan of a creation run on real temporary folders: every outcome with its reason, the
// cleaning of the lines, repeats, and the property that carrying out the plan does exactly what
// it says, checked against the plain run (test, then create, name by name) on random lists. The
// plan of a list text (ListePlanen) is checked against the plan of its lines as Text.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "lib/Grund.h"
#include "lib/Herstellungsplan.h"
#include "lib/Namensregeln.h"
#include "lib/Planausfuehrung.h"
#include "lib/_lx_Adresse_2.h"
#include "platform/Dateisystem.h"
#include "tests/lib/Vorhabenwort.h"

namespace ordalis {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

std::string Zeige(const Text& text) { return ::testing::PrintToString(NachUtf8(text)); }

class Ordner {
 public:
  Ordner() {
    std::string muster = (fs::temp_directory_path() / "ordalis-plan-XXXXXX").string();
    if (::mkdtemp(muster.data()) != nullptr) wurzel_ = muster;
  }
  ~Ordner() {
    std::error_code egal;
    fs::remove_all(wurzel_, egal);
  }
  Ordner(const Ordner&) = delete;
  Ordner& operator=(const Ordner&) = delete;

  const std::string& Pfad() const { return wurzel_; }
  Text Basis() const { return AusUtf8(wurzel_ + "/"); }
  void Datei(const std::string& relativ) const { std::ofstream(wurzel_ + "/" + relativ, std::ios::binary) << ""; }
  void Verzeichnis(const std::string& relativ) const { fs::create_directories(wurzel_ + "/" + relativ); }
  void Link(const std::string& relativ, const std::string& ziel) const {
    fs::create_symlink(ziel, wurzel_ + "/" + relativ);
  }

  // Every entry below the folder, relative, folders with a trailing '/'.
  std::set<std::string> Eintraege() const {
    std::set<std::string> eintraege;
    for (auto it = fs::recursive_directory_iterator(wurzel_); it != fs::recursive_directory_iterator(); ++it) {
      const std::string relativ = fs::relative(it->path(), wurzel_).string();
      eintraege.insert(it->is_directory() && !it->is_symlink() ? relativ + "/" : relativ);
    }
    return eintraege;
  }

 private:
  std::string wurzel_;
};

std::vector<Text> Zeilen(std::initializer_list<std::u32string_view> zeilen) {
  std::vector<Text> ergebnis;
  for (std::u32string_view z : zeilen) ergebnis.emplace_back(z);
  return ergebnis;
}

struct Erwartet {
  std::u32string_view zeile;
  Vorhaben vorhaben;
  std::u32string_view name = U"";
  std::size_t wieZeile = 0;  // Doppelt
  bool ordner = false;       // Vorhanden
  std::u32string_view grund = U"";
};

using test::Wort;

void PlanPruefen(const Ordner& ordner, bool dateien, bool txt, const std::vector<Erwartet>& erwartet) {
  std::vector<Text> zeilen;
  for (const Erwartet& e : erwartet) zeilen.emplace_back(e.zeile);
  const std::optional<Herstellungsplan> plan = HerstellungPlanen(ordner.Basis(), zeilen, dateien, txt);
  ASSERT_TRUE(plan.has_value());
  ASSERT_EQ(plan->zeilen.size(), erwartet.size());
  for (std::size_t i = 0; i < erwartet.size(); ++i) {
    const Erwartet& e = erwartet[i];
    const Planzeile& z = plan->zeilen[i];
    SCOPED_TRACE("Zeile " + std::to_string(i + 1) + " " + Zeige(Text(e.zeile)));
    EXPECT_STREQ(Wort(z.vorhaben), Wort(e.vorhaben));
    if (e.vorhaben == Vorhaben::Leer) continue;
    EXPECT_EQ(Zeige(z.name), Zeige(Text(e.name)));
    if (e.vorhaben == Vorhaben::Doppelt) EXPECT_EQ(z.wieZeile, e.wieZeile);
    if (e.vorhaben == Vorhaben::Vorhanden) EXPECT_EQ(z.ordner, e.ordner);
    if (e.vorhaben == Vorhaben::Ungueltig) EXPECT_EQ(Zeige(z.grund), Zeige(Text(e.grund)));
  }
}

const std::u32string_view kDatei = U"Ein Teil des Pfades ist eine Datei";
const std::u32string_view kPunkt = U"Name enthält . oder ..";
const std::u32string_view kZuLang = U"Name zu lang";
const std::u32string_view kKeinName = U"Nach dem Bereinigen bleibt kein Name";
const std::u32string_view kSteuerzeichen = U"Steuerzeichen im Namen";
const std::u32string_view kSchleife = U"Zu viele symbolische Verknüpfungen";
const std::u32string_view kKeinRecht = U"Keine Berechtigung";

// A folder "Briefe", a file "notiz.txt", a file "datei" and a link "kaputt" to nothing.
void Bestand(const Ordner& o) {
  o.Verzeichnis("Briefe");
  o.Datei("notiz.txt");
  o.Datei("datei");
  o.Link("kaputt", "nirgends");
}

TEST(HerstellungPlanen, EveryOutcomeOfAFolderRun) {
  Ordner o;
  Bestand(o);
  const Text lang(256, U'l');
  PlanPruefen(o, false, true,
              {
                  {U"", Vorhaben::Leer},
                  {U"  \tNeu  ", Vorhaben::Neu, U"Neu"},
                  {U"Rech?nung*", Vorhaben::Bereinigt, U"Rechnung"},
                  {U"Briefe", Vorhaben::Vorhanden, U"Briefe", 0, true},
                  {U"notiz.txt", Vorhaben::Vorhanden, U"notiz.txt", 0, false},
                  {U"Neu", Vorhaben::Doppelt, U"Neu", 2},
                  {U"Rechnung", Vorhaben::Doppelt, U"Rechnung", 3},  // the same only after cleaning
                  {U"Briefe/", Vorhaben::Doppelt, U"Briefe/", 4},
                  {U"Jahr\\Monat", Vorhaben::Bereinigt, U"Jahr/Monat"},
                  {U"Jahr", Vorhaben::Doppelt, U"Jahr", 9},  // made on the way by line 9
                  {U"Jahr/Monat/Tag", Vorhaben::Neu, U"Jahr/Monat/Tag"},  // below a folder this run makes
                  {U"datei/x", Vorhaben::Ungueltig, U"datei/x", 0, false, kDatei},
                  {U"kaputt/x", Vorhaben::Ungueltig, U"kaputt/x", 0, false, kDatei},
                  {U"kaputt", Vorhaben::Vorhanden, U"kaputt", 0, false},
                  {U"notiz.txt/", Vorhaben::Ungueltig, U"notiz.txt/", 0, false, kDatei},
                  {U"a/../b", Vorhaben::Ungueltig, U"a/../b", 0, false, kPunkt},
                  {U"./c", Vorhaben::Ungueltig, U"./c", 0, false, kPunkt},
                  {lang, Vorhaben::Ungueltig, lang, 0, false, kZuLang},
                  {U"neu/" + lang + U"/x", Vorhaben::Ungueltig, U"neu/" + lang + U"/x", 0, false, kZuLang},
                  {U"???", Vorhaben::Ungueltig, U"", 0, false, kKeinName},
                  {U"datei/x", Vorhaben::Ungueltig, U"datei/x", 0, false, kDatei},  // a failing line fails again
                  {U"   ", Vorhaben::Leer},
              });
}

TEST(HerstellungPlanen, EveryOutcomeOfAFileRun) {
  Ordner o;
  Bestand(o);
  PlanPruefen(o, true, true,
              {
                  {U"Rechnung", Vorhaben::Neu, U"Rechnung.txt"},
                  {U"Liste.TXT", Vorhaben::Neu, U"Liste.TXT"},
                  {U"notiz", Vorhaben::Vorhanden, U"notiz.txt", 0, false},
                  {U"Rechnung.txt", Vorhaben::Doppelt, U"Rechnung.txt", 1},
                  {U"???", Vorhaben::Ungueltig, U"", 0, false, kKeinName},
                  {U"Akten\\2024", Vorhaben::Bereinigt, U"Akten/2024.txt"},
                  {U"Akten/2025", Vorhaben::Neu, U"Akten/2025.txt"},
                  {U"Rechnung.txt/x", Vorhaben::Ungueltig, U"Rechnung.txt/x.txt", 0, false, kDatei},
              });
  PlanPruefen(o, true, false,
              {
                  {U"a", Vorhaben::Neu, U"a"},
                  {U"a/b", Vorhaben::Ungueltig, U"a/b", 0, false, kDatei},  // a file this run makes
                  {U"Briefe", Vorhaben::Vorhanden, U"Briefe", 0, true},
                  {U"Briefe/", Vorhaben::Doppelt, U"Briefe/", 3},
                  {U"neu/", Vorhaben::Ungueltig, U"neu/", 0, false, U"Ungültiger Name"},
                  {U"kaputt", Vorhaben::Vorhanden, U"kaputt", 0, false},
                  {U"?*", Vorhaben::Ungueltig, U"", 0, false, kKeinName},
              });
}

// The path field without its trailing '/' glues the name to the folder's own name.
TEST(HerstellungPlanen, BaseWithoutTrailingSeparator) {
  Ordner o;
  o.Verzeichnis("daten");
  o.Verzeichnis("datenalt");
  const std::optional<Herstellungsplan> plan =
      HerstellungPlanen(AusUtf8(o.Pfad() + "/daten"), Zeilen({U"neu", U"alt", U""}), false, false);
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(plan->zeilen[0].vorhaben, Vorhaben::Neu);
  EXPECT_EQ(plan->zeilen[0].pfad, o.Pfad() + "/datenneu");
  EXPECT_EQ(plan->zeilen[1].vorhaben, Vorhaben::Vorhanden);
  EXPECT_TRUE(plan->zeilen[1].ordner);
  EXPECT_EQ(plan->zeilen[2].vorhaben, Vorhaben::Leer);
}

// Unicode's blanks go at the ends of a line; a name is planned in NFC, so the two spellings of
// "Ärger" are one name, and an entry stored decomposed (as macOS writes names) counts as there:
// a line below it goes into it, and nothing that looks the same is made beside it.
TEST(HerstellungPlanen, UnicodeBlanksAndSpellings) {
  Ordner o;
  o.Verzeichnis("A\xCC\x88rger");  // "Ärger", decomposed
  o.Datei("Cafe\xCC\x81");         // "Café", decomposed
  const Text aergerGespeichert = U"A\u0308rger";
  for (const bool dateien : {false, true}) {
    SCOPED_TRACE(dateien ? "Dateien" : "Ordner");
    PlanPruefen(o, dateien, false,
                {
                    {U"\u00A0\u2003\u3000", Vorhaben::Leer},
                    {U"\u00A0Angebot\u3000", Vorhaben::Neu, U"Angebot"},
                    {U"Angebot\u202F", Vorhaben::Doppelt, U"Angebot", 2},
                    {U"Angebot\u00A02024", Vorhaben::Neu, U"Angebot\u00A02024"},  // inside it stays
                    {U"Ärger", Vorhaben::Vorhanden, aergerGespeichert, 0, true},
                    {U"A\u0308rger", Vorhaben::Doppelt, aergerGespeichert, 5},
                    {U"\u2003Ärger\\Mai ", Vorhaben::Bereinigt, aergerGespeichert + U"/Mai"},
                    {U"A\u0308rger/Mai", Vorhaben::Doppelt, aergerGespeichert + U"/Mai", 7},
                    {U"U\u0308bersicht", Vorhaben::Neu, U"Übersicht"},  // NFC is no cleaning
                    {U"Übersicht", Vorhaben::Doppelt, U"Übersicht", 9},
                    {U"Café", Vorhaben::Vorhanden, U"Cafe\u0301", 0, false},
                    {U"Café/x", Vorhaben::Ungueltig, U"Cafe\u0301/x", 0, false, kDatei},
                    {U"Ärgernis", Vorhaben::Neu, U"Ärgernis"},
                    {U"Zeit\u200B", Vorhaben::Neu, U"Zeit\u200B"},  // shows nothing, but is no blank
                });
    // Carried out, planned from the lines as text and from a list as the command line reads it:
    // "Mai" goes into the decomposed folder; no second "Ärger" appears.
    for (const bool ausListe : {false, true}) {
      SCOPED_TRACE(ausListe ? "Liste" : "Zeilen");
      Ordner ziel;
      ziel.Verzeichnis("A\xCC\x88rger");
      const std::vector<Text> zeilen = Zeilen({U"Ärger/Mai", U"\u00A0U\u0308ber\u00A0", U"Ärger"});
      std::string liste;
      for (const Text& z : zeilen) liste += NachUtf8(z) + "\n";
      const std::optional<Herstellungsplan> plan = ausListe ? ListePlanen(ziel.Basis(), liste, dateien, false)
                                                            : HerstellungPlanen(ziel.Basis(), zeilen, dateien, false);
      ASSERT_TRUE(plan.has_value());
      EXPECT_EQ(Zeige(PlanZeile(*plan, 0).name), Zeige(aergerGespeichert + U"/Mai"));
      EXPECT_EQ(Zeige(PlanZeile(*plan, 1).name), Zeige(U"Über"));
      EXPECT_EQ(Zeige(PlanZeile(*plan, 2).name), Zeige(aergerGespeichert));
      EXPECT_TRUE(PlanAusfuehren(*plan).empty());
      const std::string art = dateien ? "" : "/";
      EXPECT_EQ(ziel.Eintraege(),
                (std::set<std::string>{"A\xCC\x88rger/", "A\xCC\x88rger/Mai" + art, "\xC3\x9C" "ber" + art}));
    }
  }
}

TEST(HerstellungPlanen, RelativeBaseIsRefused) {
  const std::optional<Herstellungsplan> plan =
      HerstellungPlanen(U"gibt-es-nicht-ordalis/", Zeilen({U"a"}), false, false);
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(plan->zeilen[0].vorhaben, Vorhaben::Ungueltig);
  EXPECT_EQ(Zeige(plan->zeilen[0].grund), Zeige(U"Kein absoluter Pfad"));
  EXPECT_TRUE(plan->zeilen[0].gemeldet);
}

// Only blanks go at the ends of a line: the characters of code 32 or below and Unicode's blanks
// (U+0085, U+00A0 ...); a control character left in the name (a TAB or U+0085 inside, DEL or
// another C1 character anywhere) refuses the line, before anything on disk is asked. So does a line that cleaning leaves without a name. The run reports each of them
// with the plan's reason and makes nothing for them.
TEST(HerstellungPlanen, ControlCharactersAndLinesWithoutNameAreRefusedAndReported) {
  Ordner o;
  o.Verzeichnis("Briefe");
  const std::vector<Erwartet> erwartet{
      {U"Rechnung\t2024", Vorhaben::Ungueltig, U"Rechnung\t2024", 0, false, kSteuerzeichen},
      {U" \tRand\r ", Vorhaben::Neu, U"Rand"},
      {U"Zeile\nUmbruch", Vorhaben::Ungueltig, U"Zeile\nUmbruch", 0, false, kSteuerzeichen},
      {U"Ende\x7f", Vorhaben::Ungueltig, U"Ende\x7f", 0, false, kSteuerzeichen},
      {U"\x7f", Vorhaben::Ungueltig, U"\x7f", 0, false, kSteuerzeichen},
      {U"\u0085Anfang", Vorhaben::Neu, U"Anfang"},  // NEL is a blank as well
      {U"An\u0085fang", Vorhaben::Ungueltig, U"An\u0085fang", 0, false, kSteuerzeichen},
      {U"C1\u009f", Vorhaben::Ungueltig, U"C1\u009f", 0, false, kSteuerzeichen},
      {U"Briefe/Brie\001fe", Vorhaben::Ungueltig, U"Briefe/Brie\001fe", 0, false, kSteuerzeichen},
      {U"Null\0Byte"sv, Vorhaben::Ungueltig, U"Null\0Byte"sv, 0, false, kSteuerzeichen},
      {U"Tab?\t?", Vorhaben::Ungueltig, U"Tab\t", 0, false, kSteuerzeichen},  // cleaned, not trimmed again
      {U"\u00a0Ohne\u00a0", Vorhaben::Neu, U"Ohne"},  // a no-break space is a blank, no control character
      {U"Mit\u00a0innen", Vorhaben::Neu, U"Mit\u00a0innen"},
      {U"\u00a0", Vorhaben::Leer},
      {U"\u0100", Vorhaben::Neu, U"\u0100"},
      {U"???", Vorhaben::Ungueltig, U"", 0, false, kKeinName},
      {U"?/\\?", Vorhaben::Ungueltig, U"//", 0, false, kKeinName},
      {U"/", Vorhaben::Ungueltig, U"/", 0, false, kKeinName},
      {U"Briefe", Vorhaben::Vorhanden, U"Briefe", 0, true},
  };
  for (const bool dateien : {false, true}) {
    SCOPED_TRACE(dateien ? "Dateien" : "Ordner");
    Ordner ziel;
    ziel.Verzeichnis("Briefe");
    PlanPruefen(ziel, dateien, false, erwartet);
    std::vector<Text> zeilen;
    for (const Erwartet& e : erwartet) zeilen.emplace_back(e.zeile);
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(ziel.Basis(), zeilen, dateien, false);
    ASSERT_TRUE(plan.has_value());
    std::vector<std::string> soll;
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
      if (erwartet[i].vorhaben != Vorhaben::Ungueltig) continue;
      EXPECT_TRUE(plan->zeilen[i].gemeldet) << i;
      soll.push_back(std::to_string(i) + " " + NachUtf8(erwartet[i].name) + "\t" + NachUtf8(erwartet[i].grund));
    }
    std::vector<std::string> bericht;
    for (const NichtHergestellt& f : PlanAusfuehren(*plan))
      bericht.push_back(std::to_string(f.zeile) + " " + NachUtf8(f.name) + "\t" + NachUtf8(f.grund));
    EXPECT_EQ(bericht, soll);
    std::set<std::string> gemacht{"Briefe/"};
    for (const char* neu : {"Rand", "Anfang", "Ohne", "Mit\u00a0innen", "\u0100"})
      gemacht.insert(std::string(neu) + (dateien ? "" : "/"));
    EXPECT_EQ(ziel.Eintraege(), gemacht);
  }
}

// A typed line whose bytes are not UTF-8 (U+DC80.. stand-ins) is refused and reported without
// being tried, in the plan of lines and of a list text alike; a structure's folder of the same
// name is copied byte for byte.
TEST(HerstellungPlanen, LinesThatAreNotUtf8AreRefusedStructuresCopied) {
  const std::u32string_view kKeinUtf8 = U"Kein gültiges UTF-8 im Namen";
  const Text latin1 = AusUtf8("caf\xE9");
  const Text tief = AusUtf8("Akte/Gr\xF6\xDF" "e");
  Ordner o;
  PlanPruefen(o, false, false,
              {{latin1, Vorhaben::Ungueltig, latin1, 0, false, kKeinUtf8},
               {U"caf\u00E9", Vorhaben::Neu, U"caf\u00E9"},
               {tief, Vorhaben::Ungueltig, tief, 0, false, kKeinUtf8},
               {U"\xDCFF?", Vorhaben::Ungueltig, U"\xDCFF", 0, false, kKeinUtf8},
               {U"Akte", Vorhaben::Neu, U"Akte"}});
  for (const bool dateien : {false, true}) {
    SCOPED_TRACE(dateien ? "Dateien" : "Ordner");
    Ordner ziel;
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(ziel.Basis(), {latin1, U"gut"}, dateien, false);
    ASSERT_TRUE(plan.has_value());
    EXPECT_TRUE(plan->zeilen[0].gemeldet);
    EXPECT_TRUE(plan->zeilen[0].nachRegeln);
    const std::vector<NichtHergestellt> bericht = PlanAusfuehren(*plan);
    ASSERT_EQ(bericht.size(), 1u);
    EXPECT_EQ(bericht[0].zeile, 0u);
    EXPECT_EQ(NachUtf8(bericht[0].grund), NachUtf8(kKeinUtf8));
    EXPECT_EQ(ziel.Eintraege(), (std::set<std::string>{dateien ? "gut" : "gut/"}));

    Ordner liste;
    const Herstellungsplan listenplan = ListePlanen(liste.Basis(), "caf\xE9\ngut\n", dateien, false).value();
    EXPECT_EQ(NachUtf8(PlanZeile(listenplan, 0).grund), NachUtf8(kKeinUtf8));
    EXPECT_EQ(PlanAusfuehren(listenplan).size(), 1u);
    EXPECT_EQ(liste.Eintraege(), (std::set<std::string>{dateien ? "gut" : "gut/"}));

    Ordner kopie;
    const std::optional<Herstellungsplan> struktur = StrukturPlanen(kopie.Basis(), {latin1}, dateien, false);
    ASSERT_TRUE(struktur.has_value());
    EXPECT_STREQ(Wort(struktur->zeilen[0].vorhaben), Wort(Vorhaben::Neu));
    EXPECT_TRUE(PlanAusfuehren(*struktur).empty());
    EXPECT_EQ(kopie.Eintraege(), (std::set<std::string>{dateien ? "caf\xE9" : "caf\xE9/"}));
  }
}

// Runs `tun` in a child process without the privileges of root (as "nobody" when the test runs as
// root, since root may search and write every folder) and returns what it gave back; nothing, with
// the reason in `warum`, when the child could not give them up.
std::optional<std::string> OhneVorrechte(const std::function<std::string()>& tun, std::string& warum) {
  int rohr[2];
  if (::pipe(rohr) != 0) return std::nullopt;
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::close(rohr[0]);
    std::string ergebnis;
    constexpr uid_t kNiemand = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNiemand, kNiemand, kNiemand) != 0 ||
         ::setresuid(kNiemand, kNiemand, kNiemand) != 0)) {
      ergebnis = std::string("!") + std::strerror(errno);
    } else {
      ergebnis = tun();
    }
    for (std::size_t weg = 0; weg < ergebnis.size();) {
      const ssize_t n = ::write(rohr[1], ergebnis.data() + weg, ergebnis.size() - weg);
      if (n <= 0) ::_exit(1);
      weg += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(rohr[1]);
  std::string gelesen;
  char puffer[4096];
  for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0;) gelesen.append(puffer, static_cast<std::size_t>(n));
  ::close(rohr[0]);
  int status = 0;
  if (kind < 0 || ::waitpid(kind, &status, 0) != kind || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    warum = "child process failed";
    return std::nullopt;
  }
  if (!gelesen.empty() && gelesen.front() == '!') {
    warum = "cannot give up root: " + gelesen.substr(1);
    return std::nullopt;
  }
  return gelesen;
}

// A link that loops on the way, and a name too long below a folder that may not be searched: the
// plan gives the reason the run meets, the system's own, in a folder run and in a file run.
TEST(HerstellungPlanen, SameReasonAsTheRunForLoopsAndFoldersWithoutSearch) {
  Ordner o;
  fs::permissions(o.Pfad(), fs::perms::all);
  o.Link("schleife", "schleife");
  o.Verzeichnis("ok");
  o.Link("ok/hin", o.Pfad() + "/ok/her");
  o.Link("ok/her", o.Pfad() + "/ok/hin");
  o.Verzeichnis("zu");
  o.Verzeichnis("lesen");
  using fs::perms;
  fs::permissions(o.Pfad() + "/zu", perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                                        perms::others_read | perms::others_write);
  fs::permissions(o.Pfad() + "/lesen", perms::owner_read | perms::owner_exec | perms::group_read |
                                           perms::group_exec | perms::others_read | perms::others_exec);
  const Text lang(300, U'x');
  struct Fall {
    Text zeile;
    bool dateien;
    std::u32string_view grund;
  };
  const std::vector<Fall> faelle{
      {U"schleife/x", false, kSchleife},    {U"schleife/x", true, kSchleife},
      {U"schleife/x/y", false, kSchleife},  {U"schleife/x/y", true, kSchleife},
      {U"schleife/", false, kSchleife},     {U"ok/hin/neu", false, kSchleife},
      {U"ok/hin/neu", true, kSchleife},     {U"zu/" + lang, false, kKeinRecht},
      {U"zu/" + lang, true, kKeinRecht},    {U"zu/" + lang + U"/x", false, kKeinRecht},
      {U"zu/kurz", false, kKeinRecht},      {U"lesen/" + lang, false, kZuLang},
      {U"lesen/" + lang, true, kZuLang},    {U"lesen/kurz", true, kKeinRecht},
  };
  // Per case "plan|run": the planned reason (or the outcome) and the reported one (or "gemacht").
  std::string warum;
  const std::optional<std::string> ergebnis = OhneVorrechte(
      [&] {
        std::string zeilen;
        for (const Fall& f : faelle) {
          const std::optional<Herstellungsplan> plan = HerstellungPlanen(o.Basis(), {f.zeile}, f.dateien, false);
          const Planzeile& z = plan->zeilen.front();
          const std::vector<NichtHergestellt> fehler = PlanAusfuehren(*plan);
          zeilen += (z.vorhaben == Vorhaben::Ungueltig ? NachUtf8(z.grund) : Wort(z.vorhaben)) + std::string("|") +
                    (fehler.empty() ? std::string("gemacht") : NachUtf8(fehler.front().grund)) + "\n";
        }
        return zeilen;
      },
      warum);
  fs::permissions(o.Pfad() + "/zu", perms::all);
  if (!ergebnis) GTEST_SKIP() << warum;
  std::vector<std::string> zeilen;
  for (std::size_t a = 0, e; (e = ergebnis->find('\n', a)) != std::string::npos; a = e + 1)
    zeilen.push_back(ergebnis->substr(a, e - a));
  ASSERT_EQ(zeilen.size(), faelle.size());
  for (std::size_t i = 0; i < faelle.size(); ++i) {
    const Fall& f = faelle[i];
    SCOPED_TRACE(NachUtf8(f.zeile.substr(0, 20)) + (f.dateien ? ", Datei" : ", Ordner"));
    const std::string grund = NachUtf8(Text(f.grund));
    EXPECT_EQ(zeilen[i], grund + "|" + grund);
  }
  // Nothing was made: the folders hold what they held (read without following the links, which loop).
  for (const auto& [ordner, inhalt] : std::map<std::string, std::set<std::string>>{
           {"", {"schleife", "ok", "zu", "lesen"}}, {"/ok", {"hin", "her"}}, {"/zu", {}}, {"/lesen", {}}}) {
    std::set<std::string> namen;
    for (const fs::directory_entry& e : fs::directory_iterator(o.Pfad() + ordner)) namen.insert(e.path().filename());
    EXPECT_EQ(namen, inhalt) << ordner;
  }
}

TEST(HerstellungPlanen, StopsWhenAsked) {
  Ordner o;
  std::atomic<bool> abbrechen{true};
  EXPECT_FALSE(HerstellungPlanen(o.Basis(), Zeilen({U"a", U"b"}), false, false, &abbrechen).has_value());
  EXPECT_TRUE(o.Eintraege().empty());
}

// Asked to stop while it works, the planner stops and calls the caller's hold once, on its own
// thread, before it returns: while the hold lasts it has not given anything back. Asked before it
// starts, it holds as well; never asked, it never holds.
TEST(HerstellungPlanen, HoldsOnceWhereItStops) {
  Ordner o;
  std::vector<Text> zeilen;
  for (int i = 0; i < 20'000; ++i) zeilen.push_back(U"Ordner " + AusUtf8(std::to_string(i)) + U"/a");
  for (const bool schonVorher : {true, false}) {
    SCOPED_TRACE(schonVorher ? "asked before" : "asked meanwhile");
    std::atomic<bool> abbrechen{schonVorher};
    std::atomic<int> gehalten{0};
    std::atomic<bool> frei{false};
    std::atomic<bool> zurueck{false};
    std::thread::id haltFaden;
    const std::function<void()> anhalten = [&] {
      haltFaden = std::this_thread::get_id();
      ++gehalten;
      while (!frei) std::this_thread::yield();
    };
    std::optional<Herstellungsplan> plan;
    std::thread::id planFaden;
    std::thread planer([&] {
      planFaden = std::this_thread::get_id();
      plan = HerstellungPlanen(o.Basis(), zeilen, false, false, &abbrechen, anhalten);
      zurueck = true;
    });
    abbrechen = true;
    while (gehalten == 0 && !zurueck) std::this_thread::yield();
    EXPECT_FALSE(zurueck) << "returned without holding";
    frei = true;
    planer.join();
    EXPECT_FALSE(plan.has_value());
    EXPECT_EQ(gehalten, 1);
    EXPECT_EQ(haltFaden, planFaden);
  }
  std::atomic<bool> nie{false};
  int gehalten = 0;
  EXPECT_TRUE(HerstellungPlanen(o.Basis(), zeilen, false, false, &nie, [&] { ++gehalten; }).has_value());
  EXPECT_EQ(gehalten, 0);
  EXPECT_TRUE(o.Eintraege().empty());
}

TEST(HerstellungPlanen, MakesNothingAndCounts) {
  Ordner o;
  Bestand(o);
  const std::set<std::string> vorher = o.Eintraege();
  const std::optional<Herstellungsplan> plan = HerstellungPlanen(
      o.Basis(), Zeilen({U"x", U"y?", U"Briefe", U"x", U"datei/z", U"", U"a/b/c"}), false, false);
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(o.Eintraege(), vorher);
  const Planzahlen zahlen = PlanZaehlen(*plan);
  EXPECT_EQ(zahlen.neu, 3u);
  EXPECT_EQ(zahlen.vorhanden, 1u);
  EXPECT_EQ(zahlen.doppelt, 1u);
  EXPECT_EQ(zahlen.ungueltig, 1u);
}

// A folder read as a whole (many lines look into it) gives the same plan as one looked up name
// by name.
TEST(HerstellungPlanen, LargeFolderReadOnce) {
  Ordner o;
  std::vector<Text> zeilen;
  for (int i = 0; i < 300; ++i) {
    if (i % 3 == 0) o.Verzeichnis("v" + std::to_string(i));
    if (i % 3 == 1) o.Datei("v" + std::to_string(i));
    zeilen.push_back(AusUtf8("v" + std::to_string(i)));
  }
  const std::optional<Herstellungsplan> plan = HerstellungPlanen(o.Basis(), zeilen, false, false);
  ASSERT_TRUE(plan.has_value());
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    const Planzeile& z = plan->zeilen[static_cast<std::size_t>(i)];
    EXPECT_EQ(z.vorhaben, i % 3 == 2 ? Vorhaben::Neu : Vorhaben::Vorhanden);
    if (i % 3 != 2) EXPECT_EQ(z.ordner, i % 3 == 0);
  }
}

// --- Carrying out the plan against the plain run ---

// The run as it is without a plan: for each name the rules (no control character, something left
// after cleaning), the existence test, then the folder chain or the file with its folders, a
// failure with the reason the report gives.
std::vector<NichtHergestellt> EinfacherLauf(const Text& basis, const std::vector<Text>& zeilen, bool dateien,
                                            bool txt) {
  std::vector<NichtHergestellt> fehler;
  for (const Text& zeile : zeilen) {
    const std::optional<Text> name = NameAusZeile(zeile, dateien, txt);
    if (!name) continue;
    if (std::any_of(name->begin(), name->end(), [](char32_t c) { return c < 32 || (c >= 127 && c < 160); })) {
      fehler.push_back({*name, U"Steuerzeichen im Namen"});
      continue;
    }
    if (name->find_first_not_of(U'/') == Text::npos) {
      fehler.push_back({*name, U"Nach dem Bereinigen bleibt kein Name"});
      continue;
    }
    const Text voll = basis + *name;
    bool punkt = false;
    for (std::size_t a = 0; a <= voll.size();) {
      std::size_t e = voll.find(U'/', a);
      if (e == Text::npos) e = voll.size();
      const Text teil = voll.substr(a, e - a);
      punkt = punkt || teil == U"." || teil == U"..";
      a = e + 1;
    }
    if (punkt) {
      fehler.push_back({*name, U"Name enthält . oder .."});
      continue;
    }
    if (IstVorhanden(voll)) continue;
    const Ergebnis e = dateien ? DateiHerstellen(voll) : VerzeichnisHerstellen(voll);
    if (e) continue;
    const bool imWeg = e.grund == std::errc::file_exists && !IstVorhanden(voll);
    fehler.push_back({*name, GrundAlsText(imWeg ? std::make_error_code(std::errc::not_a_directory) : e.grund)});
  }
  return fehler;
}

// A small random tree of folders, files and links, the same for the same seed.
void ZufallsBaum(const Ordner& o, unsigned saat) {
  std::mt19937 zufall(saat);
  const char* namen[] = {"a", "b", "ab", "a.txt", "b.txt"};
  std::vector<std::string> ordner{""};
  const int anzahl = static_cast<int>(zufall() % 8);
  for (int i = 0; i < anzahl; ++i) {
    const std::string& oben = ordner[zufall() % ordner.size()];
    const std::string pfad = oben + namen[zufall() % 5];
    if (fs::exists(fs::symlink_status(o.Pfad() + "/" + pfad))) continue;
    switch (zufall() % 4) {
      case 0: o.Datei(pfad); break;
      case 3: o.Link(pfad, zufall() % 2 ? "nirgends" : o.Pfad() + "/" + ordner.back()); break;
      default:
        o.Verzeichnis(pfad);
        ordner.push_back(pfad + "/");
    }
  }
}

// Fewer than `zeilen` lines of fewer than `laenge` characters drawn from `zeichen`.
std::vector<Text> ZufallsZeilen(std::mt19937& zufall, std::u32string_view zeichen = U"ab/\\.? abtx\t",
                                unsigned zeilen = 12, unsigned laenge = 7) {
  std::vector<Text> ergebnis(zufall() % zeilen);
  for (Text& z : ergebnis) {
    const std::size_t n = zufall() % laenge;
    for (std::size_t i = 0; i < n; ++i) z.push_back(zeichen[zufall() % zeichen.size()]);
  }
  return ergebnis;
}

TEST(PlanAusfuehren, DoesWhatThePlanSaysAndWhatThePlainRunDoes) {
  std::mt19937 zufall(20261217);
  for (int fall = 0; fall < 600; ++fall) {
    const unsigned saat = zufall();
    const bool dateien = fall % 2 == 1;
    const bool txt = fall % 4 == 1;
    const std::vector<Text> zeilen = ZufallsZeilen(zufall);
    Ordner mitPlan;
    Ordner einfach;
    ZufallsBaum(mitPlan, saat);
    ZufallsBaum(einfach, saat);
    std::string liste;
    for (const Text& z : zeilen) liste += NachUtf8(z) + "|";
    SCOPED_TRACE("Fall " + std::to_string(fall) + (dateien ? " Dateien" : " Ordner") + (txt ? " .txt" : "") +
                 " Zeilen " + liste);
    const std::set<std::string> vorher = mitPlan.Eintraege();
    ASSERT_EQ(vorher, einfach.Eintraege());

    const std::optional<Herstellungsplan> plan = HerstellungPlanen(mitPlan.Basis(), zeilen, dateien, txt);
    ASSERT_TRUE(plan.has_value());
    ASSERT_EQ(mitPlan.Eintraege(), vorher);  // planning makes nothing
    const std::vector<NichtHergestellt> fehler = PlanAusfuehren(*plan);
    const std::vector<NichtHergestellt> fehlerEinfach = EinfacherLauf(einfach.Basis(), zeilen, dateien, txt);

    // The same entries and the same report as the plain run.
    const std::set<std::string> nachher = mitPlan.Eintraege();
    ASSERT_EQ(nachher, einfach.Eintraege());
    ASSERT_EQ(fehler.size(), fehlerEinfach.size());
    for (std::size_t i = 0; i < fehler.size(); ++i) {
      EXPECT_EQ(Zeige(fehler[i].name), Zeige(fehlerEinfach[i].name));
      EXPECT_EQ(Zeige(fehler[i].grund), Zeige(fehlerEinfach[i].grund));
    }

    // Reported: exactly the lines planned as refused and reported, with the planned reason.
    std::vector<const Planzeile*> abgelehnt;
    for (const Planzeile& z : plan->zeilen)
      if (z.vorhaben == Vorhaben::Ungueltig && z.gemeldet) abgelehnt.push_back(&z);
    ASSERT_EQ(abgelehnt.size(), fehler.size());
    for (std::size_t i = 0; i < fehler.size(); ++i) {
      EXPECT_EQ(Zeige(abgelehnt[i]->name), Zeige(fehler[i].name));
      EXPECT_EQ(Zeige(abgelehnt[i]->grund), Zeige(fehler[i].grund));
    }

    // Made: exactly the lines planned as new, with the folders on their way (read now that they
    // exist, so that links to folders are followed).
    std::set<std::string> geplant;
    for (const Planzeile& z : plan->zeilen) {
      if (z.vorhaben != Vorhaben::Neu && z.vorhaben != Vorhaben::Bereinigt) continue;
      std::string relativ = z.pfad.substr(mitPlan.Pfad().size() + 1);
      std::string weg;
      for (std::size_t a = 0; a < relativ.size();) {
        std::size_t e = relativ.find('/', a);
        if (e == std::string::npos) e = relativ.size();
        if (e > a) {
          weg += relativ.substr(a, e - a);
          // Where the entry lies after links on the way are followed.
          const std::string echt =
              fs::relative(fs::weakly_canonical(mitPlan.Pfad() + "/" + weg), fs::canonical(mitPlan.Pfad())).string();
          const bool letzter = relativ.find_first_not_of('/', e) == std::string::npos;
          const std::string eintrag = letzter && dateien ? echt : echt + "/";
          if (vorher.count(echt) == 0 && vorher.count(echt + "/") == 0) geplant.insert(eintrag);
          weg += "/";
        }
        a = e + 1;
      }
    }
    std::set<std::string> gemacht;
    for (const std::string& e : nachher)
      if (vorher.count(e) == 0) gemacht.insert(e);
    EXPECT_EQ(gemacht, geplant);
  }
}

// --- Side by side below an empty target ---

struct Aufgezeichnet {
  std::vector<std::string> pfade;  // relative, in the order told
  std::set<std::thread::id> faeden;
  bool gleichzeitig = false;  // told from two threads at once
};

// Carries the plan out on `faeden` threads and notes what `hergestellt` was told.
std::vector<NichtHergestellt> Aufzeichnen(const Herstellungsplan& plan, const Ordner& o, unsigned faeden,
                                          Aufgezeichnet& a) {
  std::atomic<int> drin{0};
  Laufbegleitung begleitung;
  begleitung.hergestellt = [&](const GemachterEintrag& e) {
        const std::string& pfad = e.pfad;
        const bool ordner = e.ordner;
        if (drin.fetch_add(1) != 0) a.gleichzeitig = true;
        // Relative, separators as the system reads them: "x//y/" -> "x/y".
        std::string relativ;
        for (char c : pfad.substr(o.Pfad().size()))
          if (c != '/' || (!relativ.empty() && relativ.back() != '/')) relativ += c;
        if (!relativ.empty() && relativ.back() == '/') relativ.pop_back();
        a.pfade.push_back(relativ + (ordner ? "/" : ""));
        a.faeden.insert(std::this_thread::get_id());
        drin.fetch_sub(1);
      };
  return PlanAusfuehren(plan, begleitung, faeden);
}

// The case for a failure message: its number, the kind of run and the lines.
std::string Fall(int fall, bool dateien, const std::vector<Text>& zeilen) {
  std::string liste;
  for (const Text& z : zeilen) liste += NachUtf8(z) + "|";
  return "Fall " + std::to_string(fall) + (dateien ? " Dateien" : " Ordner") + " Zeilen " + liste;
}

// The failure report as its lines, "name<TAB>reason".
std::vector<std::string> Bericht(const std::vector<NichtHergestellt>& fehler) {
  std::vector<std::string> zeilen;
  for (const NichtHergestellt& f : fehler) zeilen.push_back(NachUtf8(f.name) + "\t" + NachUtf8(f.grund));
  return zeilen;
}

// Made side by side, on random lists below random targets (links among them), as line by line:
// the same entries, the same report, the same entries told as made, each folder told before what
// is in it.
TEST(PlanAusfuehren, SideBySideAsLineByLine) {
  std::mt19937 zufall(17122026);
  int nebeneinanderFaelle = 0;  // cases made by more than one thread
  for (int fall = 0; fall < 300; ++fall) {
    const bool dateien = fall % 2 == 1;
    const bool txt = fall % 4 == 1;
    const bool mitBaum = fall % 3 == 2;
    const unsigned saat = zufall();
    // Lines with several folders at the top, some told apart only by case, some below each
    // other, repeats, refused names.
    const std::vector<Text> zeilen = ZufallsZeilen(zufall, U"abAäÄ//\\.? x", 60, 8);
    SCOPED_TRACE(Fall(fall, dateien, zeilen) + (mitBaum ? " mit Baum" : ""));
    Ordner nebeneinander;
    Ordner einzeln;
    if (mitBaum) {
      ZufallsBaum(nebeneinander, saat);
      ZufallsBaum(einzeln, saat);
    }
    // Every entry there before, by its own name (a link as it is, a folder with a trailing '/').
    std::set<std::string> vorher;
    for (auto it = fs::recursive_directory_iterator(nebeneinander.Pfad()); it != fs::recursive_directory_iterator();
         ++it) {
      const std::string relativ = it->path().lexically_relative(nebeneinander.Pfad()).string();
      vorher.insert(it->is_directory() && !it->is_symlink() ? relativ + "/" : relativ);
    }
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(nebeneinander.Basis(), zeilen, dateien, txt);
    const std::optional<Herstellungsplan> planEinzeln = HerstellungPlanen(einzeln.Basis(), zeilen, dateien, txt);
    ASSERT_TRUE(plan && planEinzeln);
    Aufgezeichnet a;
    Aufgezeichnet b;
    const std::vector<NichtHergestellt> fehler = Aufzeichnen(*plan, nebeneinander, 4, a);
    const std::vector<NichtHergestellt> fehlerEinzeln = Aufzeichnen(*planEinzeln, einzeln, 1, b);

    // The same entries and the same report, in the order of the lines.
    const std::set<std::string> nachher = nebeneinander.Eintraege();
    ASSERT_EQ(nachher, einzeln.Eintraege());
    EXPECT_EQ(Bericht(fehler), Bericht(fehlerEinzeln));
    nebeneinanderFaelle += a.faeden.size() > 1;
    // Told: every entry made, once, one call at a time, each folder before what is in it.
    EXPECT_FALSE(a.gleichzeitig);
    EXPECT_EQ(std::multiset<std::string>(a.pfade.begin(), a.pfade.end()),
              std::multiset<std::string>(b.pfade.begin(), b.pfade.end()));
    if (!mitBaum) {
      EXPECT_EQ(std::set<std::string>(a.pfade.begin(), a.pfade.end()), nachher);
    }
    EXPECT_EQ(std::set<std::string>(a.pfade.begin(), a.pfade.end()).size(), a.pfade.size());
    std::set<std::string> schon;
    for (const std::string& pfad : a.pfade) {
      const std::size_t schnitt = pfad.find_last_of('/', pfad.size() - 2);
      if (schnitt != std::string::npos) {
        const std::string eltern = pfad.substr(0, schnitt + 1);
        // A folder before the run, or a link to one there.
        const bool da = vorher.count(eltern) || vorher.count(eltern.substr(0, schnitt));
        EXPECT_TRUE(schon.count(eltern) || da) << pfad;
      }
      schon.insert(pfad);
    }
  }
  // Whether a helper thread starts before the first has done the small list is up to the machine:
  // some case at least must have been made by several.
  EXPECT_GT(nebeneinanderFaelle, 0);
}

// b is planned as a: the same outcome, name and reason; b has no path of its own.
void OhnePfadWie(const Planzeile& a, const Planzeile& b) {
  EXPECT_EQ(a.vorhaben, b.vorhaben);
  EXPECT_EQ(Zeige(a.name), Zeige(b.name));
  EXPECT_EQ(a.ordner, b.ordner);
  EXPECT_EQ(a.wieZeile, b.wieZeile);
  EXPECT_EQ(Zeige(a.grund), Zeige(b.grund));
  EXPECT_EQ(a.gemeldet, b.gemeldet);
  EXPECT_EQ(a.einSchritt, b.einSchritt);
  EXPECT_EQ(a.ueberVerknuepfung, b.ueberVerknuepfung);
  EXPECT_TRUE(b.pfad.empty());
}

// Lines handed over one at a time, through one reused buffer, and planned without paths: the
// same plan as from the list, and carrying it out makes the same entries with the same report.
TEST(HerstellungPlanen, LinesOneAtATimeWithoutPaths) {
  std::mt19937 zufall(1712);
  for (int fall = 0; fall < 200; ++fall) {
    const unsigned saat = zufall();
    const bool dateien = fall % 2 == 1;
    const bool txt = fall % 4 == 1;
    const std::vector<Text> zeilen = ZufallsZeilen(zufall, U"abA/\\.? x", 30, 8);
    SCOPED_TRACE(Fall(fall, dateien, zeilen));
    Ordner ausListe;
    Ordner einzeln;
    ZufallsBaum(ausListe, saat);
    ZufallsBaum(einzeln, saat);
    std::vector<std::size_t> gefragt;
    Text puffer;
    const Zeilenquelle quelle = [&](std::size_t i) -> const Text& {
      gefragt.push_back(i);
      puffer = zeilen[i];
      return puffer;
    };
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(ausListe.Basis(), zeilen, dateien, txt);
    const std::optional<Herstellungsplan> ohnePfade =
        HerstellungPlanen(einzeln.Basis(), zeilen.size(), quelle, dateien, txt, false);
    ASSERT_TRUE(plan && ohnePfade);
    ASSERT_EQ(gefragt.size(), zeilen.size());
    for (std::size_t i = 0; i < gefragt.size(); ++i) EXPECT_EQ(gefragt[i], i);
    ASSERT_EQ(ohnePfade->zeilen.size(), plan->zeilen.size());
    for (std::size_t i = 0; i < plan->zeilen.size(); ++i) {
      SCOPED_TRACE("Zeile " + std::to_string(i + 1));
      OhnePfadWie(plan->zeilen[i], ohnePfade->zeilen[i]);
    }
    EXPECT_EQ(Bericht(PlanAusfuehren(*ohnePfade)), Bericht(PlanAusfuehren(*plan)));
    EXPECT_EQ(einzeln.Eintraege(), ausListe.Eintraege());
  }
}

// Side by side below any target, empty or not, as long as what two groups make cannot meet: a
// line that passes a symbolic link (which may lead into another group), or a first folder that may
// be a short name of another, makes the run go line by line.
TEST(PlanAusfuehren, SideBySideUnlessGroupsMayMeet) {
  // 40 folders with 25 each: worth several threads.
  std::vector<Text> zeilen;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 25; ++j)
      zeilen.push_back(AusUtf8("Projekt " + std::to_string(i) + "/Teil " + std::to_string(j)));
  struct Fall {
    std::string name;
    std::function<void(const Ordner&)> vorher;
    std::vector<Text> dazu;
    bool nebeneinander;
  };
  const Fall faelle[] = {
      {"leer", [](const Ordner&) {}, {}, true},
      {"belegt", [](const Ordner& o) {
         o.Datei("schon da");
         o.Verzeichnis("Projekt 3/Teil 4/drin");
         o.Datei("Projekt 5/Teil 1");
       }, {}, true},
      {"Verknüpfung oben", [](const Ordner& o) { o.Link("Projekt 7", o.Pfad() + "/Projekt 8"); }, {}, false},
      {"Verknüpfung tiefer", [](const Ordner& o) {
         o.Verzeichnis("Projekt 9");
         o.Link("Projekt 9/Teil 2", o.Pfad() + "/Projekt 10");
       }, {U"Projekt 9/Teil 2/innen"}, false},
      {"Verknüpfung ohne Zeile dorthin", [](const Ordner& o) { o.Link("anderswo", o.Pfad() + "/Projekt 1"); }, {},
       true},
      {"Kurzname", [](const Ordner&) {}, {U"PROJEK~1/Teil 1"}, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Ordner o;
    f.vorher(o);
    std::vector<Text> liste = zeilen;
    liste.insert(liste.end(), f.dazu.begin(), f.dazu.end());
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(o.Basis(), liste, false, false);
    ASSERT_TRUE(plan);
    Aufgezeichnet a;
    Aufzeichnen(*plan, o, 2, a);
    EXPECT_GT(a.pfade.size(), 900u);
    if (f.nebeneinander) {
      EXPECT_EQ(a.faeden.size(), 2u);
    } else {
      EXPECT_EQ(a.faeden, std::set<std::thread::id>{std::this_thread::get_id()});
    }
  }
}

// Many names, most of them more than once, some there before (read with their folder as a whole),
// some long: each line's outcome as a plain model of the run gives it. Every line refers back to
// the right line, however many entries the plan holds.
TEST(HerstellungPlanen, ManyNamesKeepTheirOutcome) {
  Ordner o;
  std::map<std::string, bool> vorher;  // relative path -> folder
  for (int k = 0; k < 20; ++k) {
    o.Verzeichnis("Ordner " + std::to_string(k));
    vorher["Ordner " + std::to_string(k)] = true;
  }
  for (int j = 0; j < 3'000; j += 7) {
    const std::string name = "Name " + std::to_string(j);
    if (j % 2 == 0) o.Verzeichnis(name); else o.Datei(name);
    vorher[name] = j % 2 == 0;
  }
  std::mt19937 zufall(4711);
  std::vector<std::string> namen;
  for (int i = 0; i < 30'000; ++i) {
    const int j = static_cast<int>(zufall() % 3'000);
    std::string name = "Name " + std::to_string(j);
    if (j % 11 == 0) name += std::string(100 + j % 100, 'L');  // long names, blocks fill unevenly
    switch (zufall() % 4) {
      case 0: name = "Ordner " + std::to_string(j % 20) + "/" + name; break;
      case 1: name = "Neu " + std::to_string(j % 50) + "/" + name; break;
      case 2: if (j % 5 == 0) name = "Neu " + std::to_string(j % 50); break;
      default: break;
    }
    namen.push_back(name);
  }
  std::vector<Text> zeilen;
  for (const std::string& n : namen) zeilen.push_back(AusUtf8(n));
  const std::optional<Herstellungsplan> plan = HerstellungPlanen(o.Basis(), zeilen, false, false);
  ASSERT_TRUE(plan);

  // The model: an entry there (before, or made on the way) belongs to the first line that made or
  // named it; a line names its whole path.
  std::map<std::string, std::size_t> zeileVon;
  std::set<std::string> gemacht;
  for (std::size_t i = 0; i < namen.size(); ++i) {
    SCOPED_TRACE("Zeile " + std::to_string(i + 1) + " " + namen[i]);
    const Planzeile& z = plan->zeilen[i];
    const std::string& name = namen[i];
    const auto alt = vorher.find(name);
    if (alt != vorher.end() || gemacht.count(name)) {
      const std::size_t erste = zeileVon[name];
      if (erste != 0) {
        EXPECT_STREQ(Wort(z.vorhaben), Wort(Vorhaben::Doppelt));
        EXPECT_EQ(z.wieZeile, erste);
      } else {
        EXPECT_STREQ(Wort(z.vorhaben), Wort(Vorhaben::Vorhanden));
        EXPECT_EQ(z.ordner, alt->second);
        zeileVon[name] = i + 1;
      }
      continue;
    }
    EXPECT_STREQ(Wort(z.vorhaben), Wort(Vorhaben::Neu));
    const std::size_t schnitt = name.find('/');
    EXPECT_EQ(z.einSchritt, schnitt == std::string::npos || vorher.count(name.substr(0, schnitt)) > 0 ||
                                gemacht.count(name.substr(0, schnitt)) > 0);
    for (const std::string& weg : {name.substr(0, schnitt), name}) {
      if (vorher.count(weg) || !gemacht.insert(weg).second) continue;
      zeileVon[weg] = i + 1;
    }
  }
}

// --- The plan of a list text ---

TEST(ListePlanen, LinesAsTheCommandLineReadsThem) {
  using namespace std::string_view_literals;
  struct Fall {
    std::string_view text;
    std::vector<std::string_view> zeilen;
    bool nulGetrennt = false;
  };
  for (const Fall& f : {Fall{"", {}}, Fall{"a", {"a"}}, Fall{"a\n", {"a"}}, Fall{"a\r\nb\n", {"a", "b"}},
                        Fall{"a\n\n", {"a", ""}}, Fall{"\r\n", {""}}, Fall{"\n\nx", {"", "", "x"}},
                        Fall{"a\rb\r\r\nc\r", {"a\rb\r", "c"}}, Fall{" \xff\xc3\xa4 \n", {" \xff\xc3\xa4 "}},
                        Fall{"a\r\0b"sv, {"a\r", "b"}, true}, Fall{"a\nb\0\0"sv, {"a\nb", ""}, true},
                        Fall{"x"sv, {"x"}, true}}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(f.text)));
    Ordner o;
    const std::optional<Herstellungsplan> geplant =
        ListePlanen(o.Basis(), std::string(f.text), false, false, f.nulGetrennt);
    ASSERT_TRUE(geplant.has_value());
    const Herstellungsplan& plan = *geplant;
    EXPECT_TRUE(plan.zeilen.empty());
    ASSERT_EQ(Zeilenzahl(plan), f.zeilen.size());
    for (std::size_t i = 0; i < f.zeilen.size(); ++i) {
      EXPECT_EQ(ListenZeile(plan, i), f.zeilen[i]);
      const Planzeile z = PlanZeile(plan, i);
      const std::optional<Text> name = NameAusZeile(AusUtf8(f.zeilen[i]), false, false);
      EXPECT_EQ(z.vorhaben == Vorhaben::Leer, !name.has_value());
      if (name) EXPECT_EQ(Zeige(z.name), Zeige(*name));
    }
  }
}

TEST(ListePlanen, StopsWhenAsked) {
  Ordner o;
  const std::atomic<bool> abbrechen{true};
  EXPECT_FALSE(ListePlanen(o.Basis(), "a\nb\n", false, false, false, &abbrechen).has_value());
  const std::atomic<bool> weiter{false};
  EXPECT_EQ(Zeilenzahl(ListePlanen(o.Basis(), "a\nb\n", false, false, false, &weiter).value()), 2u);
}

// The plan of a list text against the plan of its lines as Text, on random lists of bytes (some
// not UTF-8) in random trees: the same outcome line by line, the same counts, and carried out (also
// side by side) the same entries, the same report and the same entries told as made.
TEST(ListePlanen, SameAsTheLinesAsText) {
  std::mt19937 zufall(3112);
  const std::string_view teile[] = {"a", "b", "A", "/", "\\", "?", ".", " ", "\t", "x", "\xc3\xa4", "\xff", "txt"};
  for (int fall = 0; fall < 300; ++fall) {
    const unsigned saat = zufall();
    const bool dateien = fall % 2 == 1;
    const bool txt = fall % 4 == 1;
    const bool leer = fall % 3 == 0;  // below an empty target the run may go side by side
    std::vector<std::string> roh(zufall() % 40);
    std::string text;
    for (std::size_t i = 0; i < roh.size(); ++i) {
      for (std::size_t n = zufall() % 9; n > 0; --n) roh[i] += teile[zufall() % std::size(teile)];
      const bool letzte = i + 1 == roh.size();
      text += roh[i] + (letzte && !roh[i].empty() && zufall() % 2 ? "" : zufall() % 2 ? "\r\n" : "\n");
    }
    std::vector<Text> zeilen;
    for (const std::string& z : roh) zeilen.push_back(AusUtf8(z));
    SCOPED_TRACE(Fall(fall, dateien, zeilen) + (txt ? " .txt" : "") + (leer ? " leer" : ""));
    Ordner ausText;
    Ordner ausListe;
    if (!leer) {
      ZufallsBaum(ausText, saat);
      ZufallsBaum(ausListe, saat);
    }
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(ausText.Basis(), zeilen, dateien, txt);
    const Herstellungsplan liste = ListePlanen(ausListe.Basis(), text, dateien, txt).value();
    ASSERT_TRUE(plan);
    ASSERT_EQ(Zeilenzahl(liste), zeilen.size());
    const Herstellungsplan ausgeschrieben = Ausgeschrieben(liste);
    ASSERT_EQ(ausgeschrieben.zeilen.size(), zeilen.size());
    EXPECT_FALSE(ausgeschrieben.liste);
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
      SCOPED_TRACE("Zeile " + std::to_string(i + 1));
      EXPECT_EQ(ListenZeile(liste, i), roh[i]);
      OhnePfadWie(plan->zeilen[i], PlanZeile(liste, i));
      OhnePfadWie(plan->zeilen[i], ausgeschrieben.zeilen[i]);
    }
    const Planzahlen x = PlanZaehlen(*plan);
    const Planzahlen y = PlanZaehlen(liste);
    EXPECT_EQ(std::vector<std::size_t>({x.neu, x.vorhanden, x.doppelt, x.ungueltig}),
              std::vector<std::size_t>({y.neu, y.vorhanden, y.doppelt, y.ungueltig}));

    Aufgezeichnet a;
    Aufgezeichnet b;
    EXPECT_EQ(Bericht(Aufzeichnen(liste, ausListe, 4, b)), Bericht(Aufzeichnen(*plan, ausText, 1, a)));
    EXPECT_EQ(ausListe.Eintraege(), ausText.Eintraege());
    std::sort(a.pfade.begin(), a.pfade.end());
    std::sort(b.pfade.begin(), b.pfade.end());
    EXPECT_EQ(b.pfade, a.pfade);
  }
}

}  // namespace
}  // namespace ordalis
