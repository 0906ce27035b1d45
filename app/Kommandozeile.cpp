#include "app/Kommandozeile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <iterator>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

#include "lib/Gliederung.h"
#include "lib/Herstellungslauf.h"
#include "lib/Grund.h"
#include "lib/Herstellungsplan.h"
#include "lib/Listentext.h"
#include "lib/Planausfuehrung.h"
#include "lib/Protokollablage.h"
#include "lib/Ordnerstruktur.h"
#include "lib/Skelett.h"
#include "lib/Spalten.h"
#include "lib/Text.h"
#include "lib/Vorlage.h"
#include "lib/Zeilenfeld.h"
#include "platform/Dateisystem.h"

namespace ordalis {

const char* const kKommandozeilenHilfe =
    "Ohne Fenster:\n"
    "  --herstellen ORDNER [V|D]  die Namen herstellen: V Ordner (Vorgabe), D leere Dateien\n"
    "  --vorschau ORDNER [V|D]    nur zeigen, was mit jeder Zeile geschähe\n"
    "  --liste DATEI              Namen aus DATEI, einer je Zeile (sonst oder mit - die Standardeingabe)\n"
    "  --struktur QUELLE          alle Unterordner von QUELLE als Namen (Ordnerstruktur)\n"
    "  --versteckte               mit --struktur auch versteckte Ordner\n"
    "  --gliederung               die Namen sind eine Gliederung (eingerückt, Markdown-Liste oder tree)\n"
    "  --unter DATEI              unter jeden Namen jede Zeile aus DATEI (mit --gliederung: eine Gliederung)\n"
    "  --spalten                  die Liste ist eine Tabelle (CSV, TSV): jede Spalte eine Ebene\n"
    "  --trenner ZEICHEN          mit --spalten: Trenner, etwa ';' oder '\\t' (Vorgabe ',', *.tsv: '\\t')\n"
    "  --spalte 2,3               mit --spalten: nur diese Spalten, in dieser Reihenfolge\n"
    "  --kodierung NAME           Listen lesen als utf-8, utf-16 oder windows-1252 (sonst erkannt)\n"
    "  --txt                      mit D: \".txt\" anhängen\n"
    "  --vorlage DATEI            jede neue Datei eine Kopie von DATEI, mit deren Endung (schließt D ein)\n"
    "  --ausfuehrlich             jeden hergestellten Namen ausgeben\n"
    "  -0, --null                 Namen enden mit NUL statt Zeilenende (Eingabe und Ausgabe)\n"
    "Rückgabe: 0 fertig, 1 falscher Aufruf oder Ordner, 2 nicht alles hergestellt,\n"
    "  3 nicht (vollständig) aufgezeichnet, 4 Ausgabe nicht schreibbar, 130/143 abgebrochen\n"
    "Rückgängig:\n"
    "  --rueckgaengig [ORDNER]    letzte Herstellung (in ORDNER) rückgängig machen\n"
    "  --ja                       ohne Rückfrage (nötig ohne Terminal)\n"
    "  --reste                    nur erneut versuchen, was frühere Rückgängig behalten mussten\n"
    "  --beiseitelegen DATEI      eine beschädigte Aufzeichnung zur Seite legen\n"
    "  --rueckgaengig-fenster [ORDNER]  dasselbe in einem kleinen Fenster\n"
    "  --verlauf [ORDNER]         die aufgezeichneten Herstellungen\n"
    "Rückgabe: 0 alles entfernt, 1 falscher Aufruf oder nichts zu tun, 2 Geändertes blieb,\n"
    "  4 Ausgabe nicht schreibbar\n";

namespace {

constexpr std::string_view kOptionen[] = {"--herstellen",  "--vorschau",   "--struktur", "--liste",
                                          "--txt",         "--ausfuehrlich", "--versteckte", "--null",
                                          "-0",            "--gliederung", "--unter",    "--spalten",
                                          "--trenner",     "--spalte",     "--vorlage",  "--kodierung"};

struct Auftrag {
  bool herstellen = false;
  bool vorschau = false;
  bool dateien = false;
  bool ordner = false;
  bool txt = false;
  bool ausfuehrlich = false;
  bool versteckte = false;
  bool null = false;  // -0: names end with NUL, in and out
  bool gliederung = false;  // the list (and the skeleton) is an outline
  bool spalten = false;     // the list is a table, each column a level
  bool hilfe = false;
  std::vector<std::string> ziele;
  std::optional<std::string> liste;
  std::optional<std::string> struktur;
  std::optional<std::string> unter;  // the skeleton beneath every name
  std::optional<std::string> trenner;  // the table's separator as given
  std::optional<std::string> spalte;   // the table's columns as given: "2,3"
  std::optional<std::string> vorlage;  // every file a copy of this one
  std::optional<std::string> kodierung;  // the lists' encoding as given: "utf-16"
};

class Ausgabe {
 public:
  explicit Ausgabe(std::FILE* datei) : datei_(datei) {}
  Ausgabe& operator<<(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), datei_) != text.size()) Merken();
    return *this;
  }
  // Whether everything reached the file (or its pipe or terminal).
  bool Geschrieben() {
    if (std::fflush(datei_) != 0) Merken();
    return std::ferror(datei_) == 0 && fehler_ == 0;
  }
  // Why the first write failed.
  std::error_code Grund() const { return std::error_code(fehler_ != 0 ? fehler_ : EIO, std::generic_category()); }
  Ausgabe& operator<<(const Text& text) { return *this << std::string_view(NachUtf8(text)); }
  Ausgabe& operator<<(std::size_t zahl) { return *this << std::string_view(std::to_string(zahl)); }

 private:
  void Merken() {
    if (fehler_ == 0) fehler_ = errno != 0 ? errno : EIO;
  }

  std::FILE* datei_;
  int fehler_ = 0;  // errno of the first failed write
};

// SIGINT and SIGTERM, while they are caught: the first sets `gAnhalten` (the run ends after the
// lines in flight); a second one ends the program as usual.
std::atomic<bool> gAnhalten{false};
volatile sig_atomic_t gSignal = 0;

void SignalFangen(int signal) {
  gSignal = signal;
  gAnhalten.store(true);
}

class SignaleFangen {
 public:
  SignaleFangen() {
    gAnhalten = false;
    gSignal = 0;
    struct sigaction fangen {};
    fangen.sa_handler = SignalFangen;
    fangen.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&fangen.sa_mask);
    ::sigaction(SIGINT, &fangen, &vorher_[0]);
    ::sigaction(SIGTERM, &fangen, &vorher_[1]);
  }
  ~SignaleFangen() {
    ::sigaction(SIGINT, &vorher_[0], nullptr);
    ::sigaction(SIGTERM, &vorher_[1], nullptr);
  }
  SignaleFangen(const SignaleFangen&) = delete;
  SignaleFangen& operator=(const SignaleFangen&) = delete;
  int Signal() const { return gSignal; }

 private:
  struct sigaction vorher_[2];
};

// The lines of the text: LF ends a line, a CR before it belongs to the line end; a last line
// without LF counts, an empty text has no line. "a\r\nb\n" -> "a", "b"; "a\n\n" -> "a", "".
// With null, NUL ends a line instead and a CR is part of it: "a\r\0b" -> "a\r", "b". (A list
// read by ListeLesen has LF line ends only.)
std::vector<std::string_view> Zeilen(std::string_view inhalt, bool null) {
  std::vector<std::string_view> zeilen;
  const char ende = null ? '\0' : '\n';
  while (!inhalt.empty()) {
    const std::size_t bis = inhalt.find(ende);
    std::string_view zeile = inhalt.substr(0, bis);
    inhalt.remove_prefix(bis == std::string_view::npos ? inhalt.size() : bis + 1);
    if (!null && !zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    zeilen.push_back(zeile);
  }
  return zeilen;
}

// How a list is named in a message: its file, or "Standardeingabe".
std::string QuellName(const std::optional<std::string>& datei) {
  return !datei || *datei == "-" ? std::string("Standardeingabe") : *datei;
}

// The text of a list file, or of standard input for "-" or no file, as UTF-8 with LF line ends
// (ListentextLesen, lib/Listentext.h: UTF-16, Windows-1252 and CR line ends read right, or as
// `wahl` forces); an encoding guessed from the bytes is said once on err ("ordalis: namen.txt:
// Liste als Windows-1252 gelesen"). With null (-0) the bytes stay as they are, only a UTF-8 byte
// order mark at the start dropped: names ended by NUL come from other programs byte for byte.
// False with errno set when it cannot be read.
bool ListeLesen(const std::optional<std::string>& datei, std::FILE* eingabe, bool null, Kodierungswahl wahl,
                Ausgabe& err, const std::string& vorsatz, std::string& inhalt) {
  const bool standard = !datei || *datei == "-";
  const int fd = standard ? ::fileno(eingabe) : ::open(datei->c_str(), O_RDONLY | O_CLOEXEC);
  const bool gelesen = fd >= 0 && plattform::AllesLesen(fd, inhalt);
  const int grund = errno;
  if (fd >= 0 && !standard) ::close(fd);
  errno = grund;
  if (!gelesen) return false;
  if (null) {
    // A byte order mark before the first line (Windows editors, spreadsheet exports) is no part of a name.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (std::string_view(inhalt).substr(0, kBom.size()) == kBom) inhalt.erase(0, kBom.size());
    return true;
  }
  Listentext text = ListentextLesen(inhalt, wahl);
  if (text.geraten) err << vorsatz << QuellName(datei) << ": Liste als " << KodierungsName(text.kodierung) << " gelesen\n";
  inhalt = std::move(text.text);
  return true;
}

std::vector<Text> AlsTexte(const std::vector<std::string_view>& zeilen) {
  std::vector<Text> texte;
  texte.reserve(zeilen.size());
  for (std::string_view zeile : zeilen) texte.push_back(AusUtf8(zeile));
  return texte;
}

// The separator after --trenner: one ASCII character but '"', CR, LF and NUL; "\t" and "tab" for
// TAB. Nothing when it is none.
std::optional<char> TrennerLesen(std::string_view wert) {
  if (wert == "\\t" || wert == "tab" || wert == "TAB") return '\t';
  if (wert.size() != 1) return std::nullopt;
  const char c = wert.front();
  if (c == '"' || c == '\r' || c == '\n' || c == '\0' || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  return c;
}

// The separator of a table without --trenner: TAB for a file named *.tsv or *.tab, else ','.
char TrennerVorgabe(const std::optional<std::string>& datei) {
  if (!datei || datei->size() < 4) return ',';
  std::string endung = datei->substr(datei->size() - 4);
  for (char& c : endung) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return endung == ".tsv" || endung == ".tab" ? '\t' : ',';
}

// The columns after --spalte: numbers from 1 separated by commas, "2,3" -> {2, 3}. Nothing when
// one is no such number.
std::optional<Spaltenwahl> SpaltenwahlLesen(std::string_view wert) {
  Spaltenwahl wahl;
  for (;;) {
    const std::size_t komma = std::min(wert.find(','), wert.size());
    const std::string_view zahl = wert.substr(0, komma);
    std::size_t n = 0;
    const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), n);
    if (zahl.empty() || fehler != std::errc() || ende != zahl.data() + zahl.size() || n == 0) return std::nullopt;
    wahl.push_back(n);
    if (komma == wert.size()) return wahl;
    wert.remove_prefix(komma + 1);
  }
}

// "1234567" -> "1.234.567".
std::string MitPunkten(std::size_t zahl) {
  std::string ziffern = std::to_string(zahl);
  for (std::size_t i = ziffern.size(); i > 3; i -= 3) ziffern.insert(i - 3, 1, '.');
  return ziffern;
}

// How far a run is, on a terminal: one line on standard error, redrawn five times a second once
// the run has taken half a second, and cleared at its end. Nothing when standard error is no
// terminal.
class Fortschritt {
 public:
  Fortschritt(std::FILE* fehler, std::size_t gesamt) : fehler_(fehler), gesamt_(gesamt) {
    if (::isatty(::fileno(fehler)) == 0 || gesamt == 0) return;
    try {
      faden_ = std::thread(&Fortschritt::Zeigen, this);
    } catch (const std::system_error&) {
      // Without it the run goes on without showing how far it is.
    }
  }
  ~Fortschritt() {
    if (!faden_.joinable()) return;
    {
      const std::lock_guard<std::mutex> sperre(sperre_);
      ende_ = true;
    }
    wecken_.notify_one();
    faden_.join();
  }
  Fortschritt(const Fortschritt&) = delete;
  Fortschritt& operator=(const Fortschritt&) = delete;

  void Weiter() { begonnen_.fetch_add(1, std::memory_order_relaxed); }

 private:
  void Zeigen() {
    std::unique_lock<std::mutex> sperre(sperre_);
    bool gezeigt = false;
    if (!wecken_.wait_for(sperre, std::chrono::milliseconds(500), [this] { return ende_; })) {
      do {
        const std::string zeile = "\rHerstellen: " + MitPunkten(std::min(begonnen_.load(), gesamt_)) + " von " +
                                  MitPunkten(gesamt_) + " \033[K";
        std::fwrite(zeile.data(), 1, zeile.size(), fehler_);
        std::fflush(fehler_);
        gezeigt = true;
      } while (!wecken_.wait_for(sperre, std::chrono::milliseconds(200), [this] { return ende_; }));
    }
    if (gezeigt) {
      std::fputs("\r\033[K", fehler_);
      std::fflush(fehler_);
    }
  }

  std::FILE* fehler_;
  std::size_t gesamt_;
  std::atomic<std::size_t> begonnen_{0};
  std::thread faden_;
  std::mutex sperre_;
  std::condition_variable wecken_;
  bool ende_ = false;
};

}  // namespace

bool OhneFensterGewuenscht(const std::vector<std::string>& argumente) {
  for (const std::string& argument : argumente) {
    const std::string_view name = std::string_view(argument).substr(0, argument.find('='));
    for (std::string_view option : kOptionen)
      if (name == option) return true;
    // An option the window does not know is answered here, as unknown.
    if (name.substr(0, 2) == "--" && argument != "--" && argument != "--help") return true;
  }
  return false;
}

int OhneFensterAusfuehren(const std::vector<std::string>& argumente, const std::string& programmName,
                          std::FILE* eingabe, std::FILE* ausgabe, std::FILE* fehler) {
  Ausgabe aus(ausgabe);
  Ausgabe err(fehler);
  const std::string vorsatz = programmName + ": ";
  auto falsch = [&](std::string_view was) {
    err << vorsatz << was << "\n" << "Hilfe: " << programmName << " --help\n";
    return 1;
  };
  // The end of every way that writes to ausgabe: 4 when an output could not be written (said with
  // the reason on fehler, if that can still be written), unless a larger status applies.
  const auto ende = [&](int status) {
    const bool ausOk = aus.Geschrieben();
    if (!ausOk) err << vorsatz << "Ausgabe nicht schreibbar: " << GrundAlsText(aus.Grund()) << "\n";
    return ausOk && err.Geschrieben() ? status : std::max(status, 4);
  };

  Auftrag auftrag;
  bool nurNamen = false;  // after "--" every argument is a folder
  for (std::size_t i = 0; i < argumente.size(); ++i) {
    const std::string& argument = argumente[i];
    if (!nurNamen && argument == "/?") {
      auftrag.hilfe = true;
      continue;
    }
    if (nurNamen || argument == "-" || argument.size() == 1 || argument.front() != '-') {
      if (!nurNamen && argument.size() == 1 && (argument == "V" || argument == "v")) {
        auftrag.ordner = true;
      } else if (!nurNamen && argument.size() == 1 && (argument == "D" || argument == "d")) {
        auftrag.dateien = true;
      } else {
        auftrag.ziele.push_back(argument);
      }
      continue;
    }
    const std::size_t gleich = argument.find('=');
    const std::string option = argument.substr(0, gleich);
    // The value of an option that takes one: "--liste=a" or "--liste a".
    auto wert = [&](std::optional<std::string>& ziel) {
      if (gleich != std::string::npos) {
        ziel = argument.substr(gleich + 1);
      } else if (i + 1 < argumente.size()) {
        ziel = argumente[++i];
      } else {
        return false;
      }
      return true;
    };
    // The options that take a value, where it goes and how the usage names it.
    const struct {
      const char* name;
      std::optional<std::string>* ziel;
      const char* wertName;
    } mitWert[] = {{"--liste", &auftrag.liste, "DATEI"},        {"--struktur", &auftrag.struktur, "QUELLE"},
                   {"--unter", &auftrag.unter, "DATEI"},        {"--trenner", &auftrag.trenner, "ZEICHEN"},
                   {"--spalte", &auftrag.spalte, "SPALTEN"},    {"--vorlage", &auftrag.vorlage, "DATEI"},
                   {"--kodierung", &auftrag.kodierung, "NAME"}};
    const auto mit = std::find_if(std::begin(mitWert), std::end(mitWert), [&](const auto& m) { return option == m.name; });
    if (mit != std::end(mitWert)) {
      if (*mit->ziel) return falsch(option + " ist mehrfach angegeben");
      if (!wert(*mit->ziel)) return falsch(option + " ohne " + mit->wertName);
      continue;
    }
    if (gleich != std::string::npos) return falsch("Unbekannte Angabe: " + argument);
    if (argument == "--") {
      nurNamen = true;
    } else if (argument == "--herstellen") {
      auftrag.herstellen = true;
    } else if (argument == "--vorschau") {
      auftrag.vorschau = true;
    } else if (argument == "--txt") {
      auftrag.txt = true;
    } else if (argument == "--ausfuehrlich") {
      auftrag.ausfuehrlich = true;
    } else if (argument == "--versteckte") {
      auftrag.versteckte = true;
    } else if (argument == "--gliederung") {
      auftrag.gliederung = true;
    } else if (argument == "--spalten") {
      auftrag.spalten = true;
    } else if (argument == "--null" || argument == "-0") {
      auftrag.null = true;
    } else if (argument == "--help" || argument == "-h" || argument == "-?") {
      auftrag.hilfe = true;
    } else {
      return falsch("Unbekannte Angabe: " + argument);
    }
  }

  if (auftrag.hilfe) {
    aus << "Aufruf: " << programmName << " [ORDNER] [V|D]   mit Fenster\n"
        << "        " << programmName
        << " --herstellen ORDNER [V|D] [--txt | --vorlage DATEI] [--liste DATEI [--gliederung | --spalten] [--unter DATEI] "
           "[--kodierung NAME] | --struktur QUELLE]\n"
        << kKommandozeilenHilfe;
    return ende(0);
  }
  if (auftrag.herstellen == auftrag.vorschau)
    return falsch(auftrag.herstellen ? "--herstellen und --vorschau schließen sich aus"
                                     : "--herstellen oder --vorschau fehlt");
  if (auftrag.ordner && auftrag.dateien) return falsch("V und D schließen sich aus");
  if (auftrag.vorlage && auftrag.ordner) return falsch("--vorlage und V schließen sich aus");
  if (auftrag.vorlage && auftrag.txt) return falsch("--vorlage und --txt schließen sich aus");
  // Copies of a template are files.
  if (auftrag.vorlage) auftrag.dateien = true;
  if (auftrag.liste && auftrag.struktur) return falsch("--liste und --struktur schließen sich aus");
  if (auftrag.versteckte && !auftrag.struktur) return falsch("--versteckte nur mit --struktur");
  if (auftrag.gliederung && auftrag.struktur) return falsch("--gliederung und --struktur schließen sich aus");
  if (auftrag.unter && auftrag.struktur) return falsch("--unter und --struktur schließen sich aus");
  if (auftrag.spalten && auftrag.struktur) return falsch("--spalten und --struktur schließen sich aus");
  if (auftrag.spalten && auftrag.gliederung) return falsch("--spalten und --gliederung schließen sich aus");
  if (auftrag.spalten && auftrag.null) return falsch("--spalten und -0 schließen sich aus");
  if (auftrag.trenner && !auftrag.spalten) return falsch("--trenner nur mit --spalten");
  if (auftrag.spalte && !auftrag.spalten) return falsch("--spalte nur mit --spalten");
  if (auftrag.kodierung && auftrag.struktur) return falsch("--kodierung und --struktur schließen sich aus");
  // -0 reads names byte for byte, as find -print0 gives them.
  if (auftrag.kodierung && auftrag.null) return falsch("--kodierung und -0 schließen sich aus");
  const std::optional<Kodierungswahl> kodierung =
      auftrag.kodierung ? KodierungswahlAus(*auftrag.kodierung) : Kodierungswahl::Erkennen;
  if (!kodierung) return falsch("Ungültige Kodierung: " + *auftrag.kodierung + " (utf-8, utf-16 oder windows-1252)");
  const std::optional<char> trenner =
      auftrag.trenner ? TrennerLesen(*auftrag.trenner) : std::optional<char>(TrennerVorgabe(auftrag.liste));
  if (!trenner) return falsch("Ungültiger Trenner: " + *auftrag.trenner + " (ein Zeichen wie ; oder \\t)");
  const std::optional<Spaltenwahl> wahl = auftrag.spalte ? SpaltenwahlLesen(*auftrag.spalte) : Spaltenwahl();
  if (!wahl) return falsch("Ungültige Spalten: " + *auftrag.spalte + " (Nummern ab 1, etwa 2,3)");
  if (auftrag.unter && *auftrag.unter == "-" && (!auftrag.liste || *auftrag.liste == "-"))
    return falsch("--unter und die Liste lesen beide die Standardeingabe");
  if (auftrag.ziele.empty()) return falsch("Zielordner fehlt");
  if (auftrag.ziele.size() > 1) return falsch("Mehr als ein Zielordner: " + auftrag.ziele[1]);

  // The target as the plan wants it: absolute, without "." or ".." components, with one '/' at the end.
  const std::string& ziel = auftrag.ziele.front();
  char echt[PATH_MAX];
  if (plattform::ArtVon(ziel) != plattform::EintragArt::Verzeichnis || ::realpath(ziel.c_str(), echt) == nullptr) {
    err << vorsatz << ziel << ": Kein vorhandener Ordner\n";
    return 1;
  }
  std::string basis = echt;
  if (basis.back() != '/') basis += '/';

  // The template is opened and read once, before anything is planned or made.
  std::optional<OffeneVorlage> vorlage;
  if (auftrag.vorlage) {
    Vorlagenergebnis offen = VorlageOeffnen(*auftrag.vorlage);
    if (!offen.vorlage) {
      err << vorsatz << *auftrag.vorlage << ": Vorlage nicht lesbar: " << offen.fehler << "; nichts hergestellt\n";
      return 1;
    }
    vorlage = std::move(offen.vorlage);
  }

  // The lines: from the list or standard input as bytes, or the folders of the source.
  std::string inhalt;
  Ordnerstruktur struktur;
  if (auftrag.struktur) {
    struktur = StrukturLesen(*auftrag.struktur, auftrag.versteckte);
    if (struktur.fehler) {
      err << vorsatz << *auftrag.struktur << ": " << GrundAlsText(struktur.fehler) << "\n";
      return 1;
    }
    if (struktur.zuViele) {
      err << vorsatz << *auftrag.struktur << ": Mehr als " << kStrukturHoechstens
          << " Ordner; nichts hergestellt\n";
      return 1;
    }
    for (const Text& pfad : struktur.unlesbar) err << AlsZeilenfeld(NachUtf8(pfad)) << "\tInhalt nicht lesbar\n";
  } else if (!ListeLesen(auftrag.liste, eingabe, auftrag.null, *kodierung, err, vorsatz, inhalt)) {
    err << vorsatz << QuellName(auftrag.liste) << ": " << GrundAlsText(std::error_code(errno, std::generic_category()))
        << "\n";
    return 1;
  }
  // The skeleton, read before anything is planned, so that a wrong one stops the run at once.
  std::string skelettInhalt;
  if (auftrag.unter && !ListeLesen(auftrag.unter, eingabe, auftrag.null, *kodierung, err, vorsatz, skelettInhalt)) {
    err << vorsatz << QuellName(auftrag.unter) << ": "
        << GrundAlsText(std::error_code(errno, std::generic_category())) << "\n";
    return 1;
  }

  // From here on SIGINT and SIGTERM stop the work in order: planning at once, the run after the
  // lines in flight, with its record complete.
  const SignaleFangen signale;
  const auto abgebrochen = [&](std::string_view was) {
    err << vorsatz << "Abgebrochen; " << was << "\n";
    return 128 + signale.Signal();
  };

  // A plain list is planned from its text as read (UTF-8, LF line ends; with -0 its bytes as they
  // are): the plan keeps the text and a few bytes a line instead of each line's name and path, and
  // takes a name from its line again where it needs one.
  // A structure, an outline, a table, a skeleton and a run from a template give their lines as Text.
  Laufeingabe laufdaten;
  laufdaten.basis = AusUtf8(basis);
  laufdaten.dateien = auftrag.dateien;
  laufdaten.txtEndung = auftrag.dateien && auftrag.txt;
  laufdaten.struktur = auftrag.struktur.has_value();
  laufdaten.nulGetrennt = auftrag.null;
  laufdaten.offeneVorlage = vorlage ? &*vorlage : nullptr;
  const bool alsText = auftrag.struktur || auftrag.gliederung || auftrag.unter || auftrag.spalten || vorlage;
  std::vector<Text>& texte = laufdaten.zeilen;
  if (auftrag.struktur) {
    texte = std::move(struktur.pfade);
  } else if (auftrag.spalten) {
    // The table's columns become levels; a refused table stops the run before anything is planned.
    Spaltenergebnis tabelle = TabelleAlsEbenen(inhalt, *trenner, *wahl);
    if (!tabelle.ok) {
      err << vorsatz << QuellName(auftrag.liste) << ": " << tabelle.fehler << "\n";
      return ende(1);
    }
    texte = std::move(tabelle.pfade);
  } else if (alsText) {
    texte = AlsTexte(Zeilen(inhalt, auftrag.null));
  } else {
    laufdaten.liste = std::move(inhalt);
  }
  // An outline becomes its paths; a malformed one stops the run before anything is planned.
  const auto gegliedert = [&](std::vector<Text>& pfade, const std::optional<std::string>& quelle) {
    if (!auftrag.gliederung) return true;
    Gliederungsergebnis gliederung = GliederungLesen(pfade);
    if (!gliederung.ok) {
      err << vorsatz << QuellName(quelle) << ": " << gliederung.fehler << "\n";
      return false;
    }
    pfade = std::move(gliederung.pfade);
    return true;
  };
  if (!auftrag.struktur && !gegliedert(texte, auftrag.liste)) return ende(1);
  if (auftrag.unter) {
    std::vector<Text> skelett = AlsTexte(Zeilen(skelettInhalt, auftrag.null));
    if (!gegliedert(skelett, auftrag.unter)) return ende(1);
    texte = SkelettDarunter(texte, skelett);
  }
  const int unvollstaendig = struktur.unlesbar.empty() ? 0 : 2;

  // A name on standard output: as it is after -0, else as a field that cannot break its line.
  const auto name = [&](const Text& text) {
    const std::string bytes = NachUtf8(text);
    return auftrag.null ? bytes : AlsZeilenfeld(bytes);
  };
  const char zeilenende = auftrag.null ? '\0' : '\n';

  if (auftrag.vorschau) {
    const std::optional<Herstellungsplan> plan = LaufPlanen(laufdaten, &gAnhalten);
    if (!plan) return ende(abgebrochen("nichts hergestellt"));
    // "Zustand<TAB>Name[<TAB>Angabe]<LF>"; after -0 always three fields, each ended by NUL.
    const auto zeile = [&](std::string_view zustand, const Text& wer, const std::optional<std::string>& angabe) {
      aus << zustand << (auftrag.null ? std::string_view("\0", 1) : "\t") << name(wer);
      if (auftrag.null)
        aus << std::string_view("\0", 1) << angabe.value_or("") << std::string_view("\0", 1);
      else
        aus << (angabe ? "\t" + *angabe : std::string()) << "\n";
    };
    for (std::size_t i = 0; i < Zeilenzahl(*plan); ++i) {
      if (gAnhalten.load(std::memory_order_relaxed)) return ende(abgebrochen("Vorschau unvollständig"));
      const Planzeile z = PlanZeile(*plan, i);
      switch (z.vorhaben) {
        case Vorhaben::Leer: zeile("leer", z.name, std::nullopt); break;
        case Vorhaben::Neu: zeile("neu", z.name, std::nullopt); break;
        case Vorhaben::Bereinigt:
          zeile("bereinigt", z.name, name(alsText ? texte[i] : AusUtf8(ListenZeile(*plan, i))));
          break;
        case Vorhaben::Vorhanden: zeile("vorhanden", z.name, z.ordner ? "Ordner" : "Datei"); break;
        case Vorhaben::Doppelt: zeile("doppelt", z.name, std::to_string(z.wieZeile)); break;
        case Vorhaben::Ungueltig: zeile("ungueltig", z.name, NachUtf8(z.grund)); break;      }
    }
    return ende(unvollstaendig);
  }

  // What the run makes is recorded as it is made, so that it can be undone (--rueckgaengig); the
  // record exists before the first entry. Below an empty target, folders of their own are made
  // side by side, as many as the machine has cores (at most four).
  Laufoptionen optionen;
  optionen.protokollOrdner = ProtokollOrdner();
  optionen.anhalten = &gAnhalten;
  std::optional<Fortschritt> fortschritt;
  optionen.geplant = [&](std::size_t neu) { fortschritt.emplace(fehler, neu); };
  optionen.beginnt = [&](std::size_t, const std::string&, unsigned) { fortschritt->Weiter(); };
  const Laufergebnis lauf = Herstellen(std::move(laufdaten), optionen);
  fortschritt.reset();
  if (!lauf.plan) return ende(abgebrochen("nichts hergestellt"));
  const bool angehalten = signale.Signal() != 0;
  int status = 0;
  switch (lauf.aufzeichnung) {
    case Aufzeichnung::Fehlgeschlagen:
      err << vorsatz << "Nicht aufgezeichnet: diese Herstellung kann nicht rückgängig gemacht werden\n";
      status = 3;
      break;
    case Aufzeichnung::Unvollstaendig:
      err << vorsatz << "Nicht vollständig aufgezeichnet: nur die ersten " << lauf.aufgezeichnet << " von "
          << lauf.eintraege << " Einträgen lassen sich rückgängig machen\n";
      status = 3;
      break;
    case Aufzeichnung::Keine:
    case Aufzeichnung::Vollstaendig: break;
  }
  // Each line that made what it names, in the order of the lines.
  if (auftrag.ausfuehrlich)
    for (std::size_t i = 0; i < lauf.gemacht.size(); ++i)
      if (lauf.gemacht[i]) aus << name(PlanZeile(*lauf.plan, i).name) << std::string_view(&zeilenende, 1);
  const std::vector<NichtHergestellt>& nicht = lauf.fehler;
  for (const NichtHergestellt& f : nicht) err << AlsZeilenfeld(NachUtf8(f.name)) << "\t" << f.grund << "\n";
  if (!nicht.empty()) {
    err << vorsatz << nicht.size() << (nicht.size() == 1 ? " Name" : " Namen") << " nicht hergestellt\n";
    status = std::max(status, 2);
  }
  if (angehalten)
    return ende(abgebrochen(status == 3 ? "das Hergestellte ist nicht vollständig aufgezeichnet"
                                        : "das Hergestellte ist aufgezeichnet"));
  return ende(std::max(status, unvollstaendig));
}

}  // namespace ordalis
