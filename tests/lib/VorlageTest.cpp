// Files from a template, on real temporary folders: the check sum against the system's sha256sum,
// the extension the names get, what can be opened as a template, copies made exclusively with the
// template's bytes, a copy that fails, and undo of the copies: removed only while each is still
// byte for byte the template as copied, whatever became of the template since.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "lib/Herstellungsplan.h"
#include "lib/Planausfuehrung.h"
#include "lib/Protokollablage.h"
#include "lib/Protokollschreiber.h"
#include "lib/Pruefsumme.h"
#include "lib/Rueckbau.h"
#include "lib/Vorlage.h"
#include "platform/Dateisystem.h"

namespace ordalis {
namespace {

namespace fs = std::filesystem;

std::string Lesen(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(datei), {});
}

void Schreiben(const std::string& pfad, const std::string& inhalt) {
  std::ofstream(pfad, std::ios::binary | std::ios::trunc) << inhalt;
}

// What the system's own sha256sum says of the file.
std::string SystemSumme(const std::string& pfad) {
  std::FILE* rohr = ::popen(("sha256sum '" + pfad + "'").c_str(), "r");
  if (rohr == nullptr) return {};
  char puffer[65] = {};
  const std::size_t n = std::fread(puffer, 1, 64, rohr);
  ::pclose(rohr);
  return std::string(puffer, n);
}

TEST(Sha256, PublishedDigests) {
  struct Fall {
    std::string ein;
    const char* summe;
  };
  const Fall faelle[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.ein.substr(0, 20));
    EXPECT_EQ(Sha256Hex(f.ein), f.summe);
    // The same bytes in pieces of 1, 7 and 1000 give the same digest.
    for (std::size_t stueck : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
      if (stueck == 1 && f.ein.size() > 10000) continue;
      Sha256 s;
      for (std::size_t i = 0; i < f.ein.size(); i += stueck) s.Dazu(std::string_view(f.ein).substr(i, stueck));
      EXPECT_EQ(AlsHex(s.Ende()), f.summe) << stueck;
    }
  }
}

// Every length up to two blocks and a bit, where the padding changes, and a few long ones, of random
// bytes, against sha256sum; the file digest reads the file without moving its offset.
TEST(Sha256, AgreesWithSha256sum) {
  std::string muster = (fs::temp_directory_path() / "ordalis-summe-XXXXXX").string();
  const int fd = ::mkstemp(muster.data());
  ASSERT_GE(fd, 0);
  std::mt19937 zufall(7);
  std::vector<std::size_t> laengen;
  for (std::size_t n = 0; n <= 130; ++n) laengen.push_back(n);
  for (std::size_t n : {1000u, 65535u, 65536u, 65537u, 300000u}) laengen.push_back(n);
  for (std::size_t n : laengen) {
    SCOPED_TRACE(n);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(zufall());
    Schreiben(muster, bytes);
    const std::string erwartet = SystemSumme(muster);
    ASSERT_EQ(erwartet.size(), 64u);
    EXPECT_EQ(Sha256Hex(bytes), erwartet);
    ASSERT_EQ(::lseek(fd, 3, SEEK_SET), 3);
    const std::optional<Dateipruefsumme> datei = DateiPruefsumme(fd);
    ASSERT_TRUE(datei.has_value());
    EXPECT_EQ(datei->hex, erwartet);
    EXPECT_EQ(datei->groesse, static_cast<std::int64_t>(n));
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 3);
  }
  ::close(fd);
  ::unlink(muster.c_str());
}

// From a file on another file system (memory), where the kernel refuses to copy between them, the
// bytes go by read and write; from one on the same, by the kernel. Neither offset moves.
TEST(InhaltKopieren, AcrossFileSystemsAndWithin) {
  std::string inhalt(200000, '\0');
  std::mt19937 zufall(3);
  for (char& c : inhalt) c = static_cast<char>(zufall());
  const int speicher = ::memfd_create("vorlage", MFD_CLOEXEC);
  ASSERT_GE(speicher, 0);
  ASSERT_EQ(::write(speicher, inhalt.data(), inhalt.size()), static_cast<ssize_t>(inhalt.size()));
  std::string muster = (fs::temp_directory_path() / "ordalis-kopie-XXXXXX").string();
  ASSERT_NE(::mkdtemp(muster.data()), nullptr);
  Schreiben(muster + "/quelle", inhalt);
  const int quelle = ::open((muster + "/quelle").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(quelle, 0);
  for (int von : {speicher, quelle}) {
    SCOPED_TRACE(von == speicher ? "aus dem Speicher" : "auf demselben Dateisystem");
    const std::string ziel = muster + (von == speicher ? "/a" : "/b");
    const int fd = ::open(ziel.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(von, 17, SEEK_SET), 17);
    EXPECT_FALSE(plattform::InhaltKopieren(von, fd));
    EXPECT_EQ(::lseek(von, 0, SEEK_CUR), 17);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0);
    ::close(fd);
    EXPECT_TRUE(Lesen(ziel) == inhalt);
  }
  ::close(speicher);
  ::close(quelle);
  fs::remove_all(muster);
}

TEST(Vorlage, Extension) {
  struct Fall {
    std::u32string_view pfad, endung;
  };
  for (const Fall& f : {Fall{U"/v/Brief.odt", U".odt"}, Fall{U"Tabelle.ODS", U".ODS"}, Fall{U"Archiv.tar.gz", U".gz"},
                        Fall{U"/v.d/Makefile", U""}, Fall{U".profile", U""}, Fall{U"/v/.vorlage.ods", U".ods"},
                        Fall{U"Notiz.", U""}, Fall{U"a.b c", U""}, Fall{U"a.b?c", U""}, Fall{U"a.b\\c", U""},
                        Fall{U"a.b\tc", U""}, Fall{U"a.b\u00A0c", U""}, Fall{U"a.odt\u3000", U""}, Fall{U"Größe.txt", U".txt"}, Fall{U"x.äöü", U".äöü"}, Fall{U"", U""}}) {
    SCOPED_TRACE(NachUtf8(f.pfad));
    EXPECT_EQ(NachUtf8(VorlagenEndung(Text(f.pfad))), NachUtf8(f.endung));
  }
}

TEST(Vorlage, LinesGetTheExtension) {
  struct Fall {
    std::u32string_view zeile, endung, ergebnis;
  };
  for (const Fall& f : {Fall{U"Kunde A", U".odt", U"Kunde A.odt"}, Fall{U" \tKunde A \r", U".odt", U"Kunde A.odt"},
                        Fall{U"\u00A0Kunde A\u3000", U".odt", U"Kunde A.odt"},
                        Fall{U"Bericht.odt", U".odt", U"Bericht.odt"}, Fall{U"Bericht.ODT", U".odt", U"Bericht.ODT"},
                        Fall{U" Bericht.odt ", U".odt", U" Bericht.odt "}, Fall{U"Bericht.odt.bak", U".odt",
                        U"Bericht.odt.bak.odt"}, Fall{U"Jahr\\Mo?nat", U".ods", U"Jahr\\Mo?nat.ods"},
                        Fall{U"Bericht.od?t", U".odt", U"Bericht.od?t"}, Fall{U"Akten/", U".odt", U"Akten/"},
                        Fall{U"???", U".odt", U"???"}, Fall{U"", U".odt", U""}, Fall{U"   ", U".odt", U"   "},
                        Fall{U"Kunde", U"", U"Kunde"}, Fall{U"Ärger", U".ÄÖ", U"Ärger.ÄÖ"},
                        Fall{U"ärger.äö", U".ÄÖ", U"ärger.äö"}}) {
    SCOPED_TRACE(NachUtf8(f.zeile));
    EXPECT_EQ(NachUtf8(MitVorlagenEndung(Text(f.zeile), Text(f.endung))), NachUtf8(f.ergebnis));
  }
}

class Vorlagenlauf : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string muster = (fs::temp_directory_path() / "ordalis-vorlage-XXXXXX").string();
    ASSERT_NE(::mkdtemp(muster.data()), nullptr);
    wurzel_ = muster;
    ziel_ = wurzel_ + "/ziel";
    zustand_ = wurzel_ + "/zustand";
    vorlage_ = wurzel_ + "/Vorlagen/Brief.odt";
    fs::create_directories(ziel_);
    fs::create_directories(wurzel_ + "/Vorlagen");
    for (int i = 0; i < 5000; ++i) inhalt_ += static_cast<char>(i * 31 + i / 7);
    Schreiben(vorlage_, inhalt_);
  }
  void TearDown() override {
    std::error_code egal;
    fs::remove_all(wurzel_, egal);
  }

  // A recorded run of the lines from the template; the names not made.
  std::vector<NichtHergestellt> Lauf(std::initializer_list<std::u32string_view> zeilen, unsigned faeden = 1) {
    Vorlagenergebnis offen = VorlageOeffnen(vorlage_);
    EXPECT_TRUE(offen.vorlage.has_value()) << NachUtf8(offen.fehler);
    if (!offen.vorlage) return {};
    std::vector<Text> liste;
    for (std::u32string_view z : zeilen) liste.push_back(MitVorlagenEndung(Text(z), offen.vorlage->Endung()));
    const Text basis = AusUtf8(ziel_ + "/");
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, liste, true, false);
    Protokollschreiber schreiber(zustand_, NachUtf8(basis), true, &offen.vorlage->Angaben());
    Laufbegleitung begleitung = schreiber.Begleitung();
    begleitung.vorlage = offen.vorlage->Fd();
    std::vector<NichtHergestellt> fehler = PlanAusfuehren(*plan, begleitung, faeden);
    EXPECT_EQ(schreiber.Abschliessen(), Aufzeichnung::Vollstaendig);
    return fehler;
  }

  // Undo of the newest record as a user's undo does it; the record replaced by what it kept.
  RueckgaengigErgebnis Rueckgaengig() const {
    Protokollbestand bestand = ProtokolleLesen(zustand_);
    EXPECT_FALSE(bestand.funde.empty());
    if (bestand.funde.empty()) return {};
    std::optional<GesperrtesProtokoll> g = GesperrtesProtokoll::Sperren(bestand.funde.front().datei);
    EXPECT_TRUE(g.has_value());
    if (!g) return {};
    const RueckgaengigErgebnis gezeigt = RueckgaengigPruefen({&g->Protokoll()});
    std::vector<std::vector<ProtokollEintrag>> uebrig;
    RueckgaengigErgebnis r = RueckgaengigMachen({&g->Protokoll()}, gezeigt, uebrig);
    EXPECT_TRUE(g->Ersetzen(uebrig.front()));
    return r;
  }

  std::optional<Laufprotokoll> Neuestes() const {
    Protokollbestand bestand = ProtokolleLesen(zustand_);
    if (bestand.funde.empty() || !bestand.funde.front().protokoll) return std::nullopt;
    return bestand.funde.front().protokoll;
  }

  std::set<std::string> Eintraege() const {
    std::set<std::string> e;
    for (auto it = fs::recursive_directory_iterator(ziel_); it != fs::recursive_directory_iterator(); ++it) {
      const std::string r = it->path().lexically_relative(ziel_).string();
      e.insert(it->is_directory() ? r + "/" : r);
    }
    return e;
  }

  std::string wurzel_, ziel_, zustand_, vorlage_, inhalt_;
};

TEST_F(Vorlagenlauf, OpensOnlyAReadableFile) {
  const Vorlagenergebnis gut = VorlageOeffnen(vorlage_);
  ASSERT_TRUE(gut.vorlage.has_value());
  EXPECT_EQ(gut.vorlage->Angaben().pfad, vorlage_);
  EXPECT_EQ(gut.vorlage->Angaben().groesse, 5000);
  EXPECT_EQ(gut.vorlage->Angaben().pruefsumme, Sha256Hex(inhalt_));
  struct stat st {};
  ASSERT_EQ(::stat(vorlage_.c_str(), &st), 0);
  EXPECT_EQ(gut.vorlage->Angaben().geaendertNs, std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec);
  EXPECT_EQ(NachUtf8(gut.vorlage->Endung()), ".odt");
  // A relative path is made absolute; a link is followed.
  fs::create_symlink(vorlage_, wurzel_ + "/verweis.ods");
  const fs::path vorher = fs::current_path();
  fs::current_path(wurzel_);
  const Vorlagenergebnis relativ = VorlageOeffnen("Vorlagen/../verweis.ods");
  fs::current_path(vorher);
  ASSERT_TRUE(relativ.vorlage.has_value());
  EXPECT_EQ(relativ.vorlage->Angaben().pfad, wurzel_ + "/verweis.ods");
  EXPECT_EQ(relativ.vorlage->Angaben().pruefsumme, Sha256Hex(inhalt_));
  EXPECT_EQ(NachUtf8(relativ.vorlage->Endung()), ".ods");

  ASSERT_EQ(::mkfifo((wurzel_ + "/rohr").c_str(), 0600), 0);
  struct Fall {
    std::string pfad;
    std::u32string_view fehler;
  };
  for (const Fall& f : {Fall{wurzel_ + "/fehlt.odt", U"Nicht vorhanden"}, Fall{wurzel_ + "/fehlt/a.odt", U"Nicht vorhanden"},
                        Fall{wurzel_ + "/Vorlagen", U"Ist ein Ordner"}, Fall{wurzel_ + "/rohr", U"Keine gewöhnliche Datei"},
                        Fall{vorlage_ + "/x", U"Ein Teil des Pfades ist eine Datei"}, Fall{"", U"Nicht vorhanden"}}) {
    SCOPED_TRACE(f.pfad);
    const Vorlagenergebnis e = VorlageOeffnen(f.pfad);
    EXPECT_FALSE(e.vorlage.has_value());
    EXPECT_EQ(NachUtf8(e.fehler), NachUtf8(f.fehler));
  }
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(vorlage_.c_str(), 0), 0);
    EXPECT_EQ(NachUtf8(VorlageOeffnen(vorlage_).fehler), "Keine Berechtigung");
  }
}

TEST_F(Vorlagenlauf, CopiesHoldTheTemplateAndNothingIsOverwritten) {
  Schreiben(ziel_ + "/Alt.odt", "mein Text");
  const auto fehler = Lauf({U"Kunde A", U"Alt", U"Bericht.ODT", U"Jahr/Monat", U"Akten/", U"Kunde A.odt"});
  ASSERT_EQ(fehler.size(), 1u);  // "Akten/" names no file
  EXPECT_EQ(NachUtf8(fehler[0].name), "Akten/");
  EXPECT_EQ(Eintraege(), (std::set<std::string>{"Alt.odt", "Bericht.ODT", "Jahr/", "Jahr/Monat.odt", "Kunde A.odt"}));
  for (const char* kopie : {"Kunde A.odt", "Bericht.ODT", "Jahr/Monat.odt"}) EXPECT_EQ(Lesen(ziel_ + "/" + kopie), inhalt_) << kopie;
  EXPECT_EQ(Lesen(ziel_ + "/Alt.odt"), "mein Text");

  const std::optional<Laufprotokoll> p = Neuestes();
  ASSERT_TRUE(p.has_value());
  ASSERT_TRUE(p->vorlage.has_value());
  EXPECT_EQ(p->vorlage->pfad, vorlage_);
  EXPECT_EQ(p->vorlage->pruefsumme, Sha256Hex(inhalt_));
  EXPECT_EQ(Lesen(p->datei).substr(0, 15), "Ordalis-Lauf 4\n");
  ASSERT_EQ(p->eintraege.size(), 4u);  // Kunde A.odt, Bericht.ODT, Jahr/, Jahr/Monat.odt
  for (const ProtokollEintrag& e : p->eintraege) EXPECT_EQ(e.identitaet.groesse, e.ordner ? 0 : 5000) << e.pfad;
}

// Below an empty target the lines go side by side on several threads, all from one descriptor.
TEST_F(Vorlagenlauf, CopiesOnSeveralThreads) {
  std::vector<std::u32string> zeilen;
  for (int gruppe = 0; gruppe < 8; ++gruppe)
    for (int i = 0; i < 10; ++i) zeilen.push_back(U"G" + AusUtf8(std::to_string(gruppe)) + U"/n" + AusUtf8(std::to_string(i)));
  Vorlagenergebnis offen = VorlageOeffnen(vorlage_);
  ASSERT_TRUE(offen.vorlage.has_value());
  std::vector<Text> liste;
  for (const auto& z : zeilen) liste.push_back(MitVorlagenEndung(z, offen.vorlage->Endung()));
  const std::optional<Herstellungsplan> plan = HerstellungPlanen(AusUtf8(ziel_ + "/"), liste, true, false);
  Laufbegleitung begleitung;
  begleitung.vorlage = offen.vorlage->Fd();
  EXPECT_TRUE(PlanAusfuehren(*plan, begleitung, 4).empty());
  for (int gruppe = 0; gruppe < 8; ++gruppe)
    for (int i = 0; i < 10; ++i)
      ASSERT_EQ(Lesen(ziel_ + "/G" + std::to_string(gruppe) + "/n" + std::to_string(i) + ".odt"), inhalt_);
}

// A copy that cannot be written whole (here: beyond the process's file size limit, as on a full
// disk) is not made: the name is reported, and neither the file nor the folders made for it stay.
TEST_F(Vorlagenlauf, AFailedCopyLeavesNothing) {
  Vorlagenergebnis offen = VorlageOeffnen(vorlage_);
  ASSERT_TRUE(offen.vorlage.has_value());
  const std::optional<Herstellungsplan> plan =
      HerstellungPlanen(AusUtf8(ziel_ + "/"), {U"neu/tief/a.odt", U"b.odt"}, true, false);
  struct rlimit vorher {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vorher), 0);
  const auto signalVorher = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit eng = vorher;
  eng.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &eng), 0);
  Laufbegleitung begleitung;
  begleitung.vorlage = offen.vorlage->Fd();
  const std::vector<NichtHergestellt> fehler = PlanAusfuehren(*plan, begleitung);
  ::setrlimit(RLIMIT_FSIZE, &vorher);
  std::signal(SIGXFSZ, signalVorher);
  ASSERT_EQ(fehler.size(), 2u);
  for (const NichtHergestellt& f : fehler) EXPECT_EQ(NachUtf8(f.grund), "Datei zu groß") << NachUtf8(f.name);
  EXPECT_TRUE(Eintraege().empty());
}

// Undo removes a copy only while it is still the template as copied: size, modification time and
// every byte; how the template itself fares afterwards does not matter.
TEST_F(Vorlagenlauf, UndoRemovesOnlyUnchangedCopies) {
  ASSERT_TRUE(Lauf({U"gleich", U"angehaengt", U"ueberschrieben", U"ersetzt", U"Ordner/innen", U"leer"}).empty());
  const auto zeit = fs::last_write_time(ziel_ + "/ueberschrieben.odt");
  // Every byte but one the same, the size the same, the modification time put back as it was.
  std::string anders = inhalt_;
  anders[4321] = static_cast<char>(anders[4321] ^ 1);
  Schreiben(ziel_ + "/ueberschrieben.odt", anders);
  fs::last_write_time(ziel_ + "/ueberschrieben.odt", zeit);
  std::ofstream(ziel_ + "/angehaengt.odt", std::ios::binary | std::ios::app) << "x";
  // The same bytes in another file under the name.
  fs::remove(ziel_ + "/ersetzt.odt");
  Schreiben(ziel_ + "/ersetzt.odt", inhalt_);
  // Emptied.
  Schreiben(ziel_ + "/leer.odt", "");
  // The template itself changed and then gone: the record's check sum decides.
  Schreiben(vorlage_, "neu");
  fs::remove(vorlage_);

  const RueckgaengigErgebnis r = Rueckgaengig();
  EXPECT_EQ(std::set<std::string>(r.entfernt.begin(), r.entfernt.end()),
            (std::set<std::string>{"gleich.odt", "Ordner/innen.odt", "Ordner"}));
  EXPECT_EQ(std::set<std::string>(r.behalten.begin(), r.behalten.end()),
            (std::set<std::string>{"angehaengt.odt", "ueberschrieben.odt", "ersetzt.odt", "leer.odt"}));
  EXPECT_EQ(Eintraege(), (std::set<std::string>{"angehaengt.odt", "ersetzt.odt", "leer.odt", "ueberschrieben.odt"}));

  // The rest keeps the template. A copy written to stays changed even once it holds its bytes
  // again with its old modification time: its change time tells that it was written.
  const std::optional<Laufprotokoll> rest = Neuestes();
  ASSERT_TRUE(rest.has_value());
  EXPECT_EQ(rest->stand, Protokollstand::Rest);
  ASSERT_TRUE(rest->vorlage.has_value());
  EXPECT_EQ(rest->vorlage->pruefsumme, Sha256Hex(inhalt_));
  Schreiben(ziel_ + "/ueberschrieben.odt", inhalt_);
  fs::last_write_time(ziel_ + "/ueberschrieben.odt", zeit);
  const RueckgaengigErgebnis nochmal = Rueckgaengig();
  EXPECT_EQ(nochmal.entfernt, std::vector<std::string>{});
  EXPECT_EQ(Eintraege(), (std::set<std::string>{"angehaengt.odt", "ersetzt.odt", "leer.odt", "ueberschrieben.odt"}));
}

// A template of no bytes makes empty copies; they go like empty files.
TEST_F(Vorlagenlauf, EmptyTemplate) {
  Schreiben(vorlage_, "");
  ASSERT_TRUE(Lauf({U"a", U"b"}).empty());
  std::ofstream(ziel_ + "/b.odt", std::ios::binary | std::ios::app) << "Inhalt";
  const RueckgaengigErgebnis r = Rueckgaengig();
  EXPECT_EQ(r.entfernt, (std::vector<std::string>{"a.odt"}));
  EXPECT_EQ(r.behalten, (std::vector<std::string>{"b.odt"}));
}

// The head of a record with a template, read back; and every way its template line can be damaged.
TEST(ProtokollMitVorlage, TemplateLineReadBack) {
  Laufprotokoll p;
  p.ziel = "/z/";
  p.zeit = 5;
  p.dateien = true;
  p.vorlage = ProtokollVorlage{"/v/Brief mit\tTab.odt", 5000, 123456789, std::string(64, 'a')};
  p.eintraege.push_back({"a.odt", false, {1, 7, 9, 0, 5000, 42, false, false}});
  const std::string text = ProtokollText(p);
  EXPECT_EQ(text.substr(0, text.find('\n')), "Ordalis-Lauf 4");
  const std::optional<Laufprotokoll> gelesen = ProtokollLesen(text, false);
  ASSERT_TRUE(gelesen.has_value());
  ASSERT_TRUE(gelesen->vorlage.has_value());
  EXPECT_EQ(gelesen->vorlage->pfad, p.vorlage->pfad);
  EXPECT_EQ(gelesen->vorlage->groesse, 5000);
  EXPECT_EQ(gelesen->vorlage->geaendertNs, 123456789);
  EXPECT_EQ(gelesen->vorlage->pruefsumme, p.vorlage->pruefsumme);
  // Without a template the vorlage line is left out.
  p.vorlage.reset();
  EXPECT_EQ(ProtokollText(p).find("\nvorlage\t"), std::string::npos);
  EXPECT_FALSE(ProtokollLesen(ProtokollText(p), false)->vorlage.has_value());

  const std::string kopf = "ziel\t/z/\t1\t2\t3\t0\nzeit\t5\n";
  const std::string summe(64, 'f');
  const std::string zeile = "vorlage\t10\t20\t" + summe + "\t/v/a.odt\n";
  const std::string rest = "e\tD\t1\t7\t9\t0\t10\t0\ta.odt\nende\t1\tfertig\n";
  EXPECT_TRUE(ProtokollLesen("Ordalis-Lauf 3\n" + kopf + "art\tD\n" + zeile + rest, false).has_value());
  struct Fall {
    const char* name;
    std::string text;
  };
  const Fall faelle[] = {
      {"Format 2", "Ordalis-Lauf 2\n" + kopf + "art\tD\n" + zeile + rest},
      {"Format 3 ohne Vorlage", "Ordalis-Lauf 3\n" + kopf + "art\tD\n" + rest},
      {"Ordnerlauf", "Ordalis-Lauf 3\n" + kopf + "art\tV\n" + zeile + rest},
      {"vor der Art", "Ordalis-Lauf 3\n" + kopf + zeile + "art\tD\n" + rest},
      {"zweimal", "Ordalis-Lauf 3\n" + kopf + "art\tD\n" + zeile + zeile + rest},
      {"nach einem Eintrag", "Ordalis-Lauf 3\n" + kopf + "art\tD\ne\tD\t1\t7\t9\t0\t10\t0\ta.odt\n" + zeile +
                                 "ende\t1\tfertig\n"},
      {"Summe zu kurz", "Ordalis-Lauf 3\n" + kopf + "art\tD\nvorlage\t10\t20\t" + summe.substr(1) + "\t/v/a.odt\n" + rest},
      {"Summe groß geschrieben", "Ordalis-Lauf 3\n" + kopf + "art\tD\nvorlage\t10\t20\t" + std::string(64, 'F') +
                                     "\t/v/a.odt\n" + rest},
      {"Pfad relativ", "Ordalis-Lauf 3\n" + kopf + "art\tD\nvorlage\t10\t20\t" + summe + "\tv/a.odt\n" + rest},
      {"Größe mit Rest", "Ordalis-Lauf 3\n" + kopf + "art\tD\nvorlage\t10x\t20\t" + summe + "\t/v/a.odt\n" + rest},
      {"ein Feld zu wenig", "Ordalis-Lauf 3\n" + kopf + "art\tD\nvorlage\t10\t" + summe + "\t/v/a.odt\n" + rest},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_FALSE(ProtokollLesen(f.text, false).has_value());
  }
}

}  // namespace
}  // namespace ordalis
