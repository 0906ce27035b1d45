#include "app/Kommandozeile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "lib/Herstellungsplan.h"
#include "lib/Laufprotokoll.h"
#include "lib/Ordnerstruktur.h"
#include "lib/Text.h"
#include "platform/Dateisystem.h"

namespace ordalis {

const char* const kKommandozeilenHilfe =
    "Ohne Fenster:\n"
    "  --herstellen ORDNER [V|D]  die Namen herstellen: V Ordner (Vorgabe), D leere Dateien\n"
    "  --vorschau ORDNER [V|D]    nur zeigen, was mit jeder Zeile geschähe\n"
    "  --liste DATEI              Namen aus DATEI, einer je Zeile (sonst oder mit - die Standardeingabe)\n"
    "  --struktur QUELLE          alle Unterordner von QUELLE als Namen (Ordnerstruktur)\n"
    "  --versteckte               mit --struktur auch versteckte Ordner\n"
    "  --txt                      mit D: \".txt\" anhängen\n"
    "  --ausfuehrlich             jeden hergestellten Namen ausgeben\n"
    "Rückgabe: 0 fertig, 1 falscher Aufruf oder Ordner, 2 nicht alles hergestellt\n"
    "Rückgängig:\n"
    "  --rueckgaengig [ORDNER]    letzte Herstellung (in ORDNER) rückgängig machen\n"
    "  --ja                       ohne Rückfrage (nötig ohne Terminal)\n"
    "  --rueckgaengig-fenster [ORDNER]  dasselbe in einem kleinen Fenster\n"
    "  --verlauf [ORDNER]         die aufgezeichneten Herstellungen\n"
    "Rückgabe: 0 alles entfernt, 1 falscher Aufruf oder nichts zu tun, 2 Geändertes blieb\n";

namespace {

constexpr std::string_view kOptionen[] = {"--herstellen", "--vorschau", "--struktur", "--liste",
                                          "--txt",        "--ausfuehrlich", "--versteckte"};

struct Auftrag {
  bool herstellen = false;
  bool vorschau = false;
  bool dateien = false;
  bool ordner = false;
  bool txt = false;
  bool ausfuehrlich = false;
  bool versteckte = false;
  bool hilfe = false;
  std::vector<std::string> ziele;
  std::optional<std::string> liste;
  std::optional<std::string> struktur;
};

class Ausgabe {
 public:
  explicit Ausgabe(std::FILE* datei) : datei_(datei) {}
  Ausgabe& operator<<(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), datei_);
    return *this;
  }
  Ausgabe& operator<<(const Text& text) { return *this << std::string_view(NachUtf8(text)); }
  Ausgabe& operator<<(std::size_t zahl) { return *this << std::string_view(std::to_string(zahl)); }

 private:
  std::FILE* datei_;
};

// Reads every byte of the descriptor; false with errno set when reading fails.
bool AllesLesen(int fd, std::string& inhalt) {
  // A file's text is read into room of its size: grown step by step it would be copied on the way.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    inhalt.reserve(static_cast<std::size_t>(st.st_size));
  char puffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    inhalt.append(puffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

bool OhneFensterGewuenscht(const std::vector<std::string>& argumente) {
  for (const std::string& argument : argumente) {
    const std::string_view name = std::string_view(argument).substr(0, argument.find('='));
    for (std::string_view option : kOptionen)
      if (name == option) return true;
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
    if (option == "--liste" || option == "--struktur") {
      std::optional<std::string>& ziel = option == "--liste" ? auftrag.liste : auftrag.struktur;
      if (ziel) return falsch(option + " ist mehrfach angegeben");
      if (!wert(ziel)) return falsch(option + " ohne " + (option == "--liste" ? "DATEI" : "QUELLE"));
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
    } else if (argument == "--help" || argument == "-h" || argument == "-?") {
      auftrag.hilfe = true;
    } else {
      return falsch("Unbekannte Angabe: " + argument);
    }
  }

  if (auftrag.hilfe) {
    aus << "Aufruf: " << programmName << " [ORDNER] [V|D]   mit Fenster\n"
        << "        " << programmName << " --herstellen ORDNER [V|D] [--txt] [--liste DATEI | --struktur QUELLE]\n"
        << kKommandozeilenHilfe;
    return 0;
  }
  if (auftrag.herstellen == auftrag.vorschau)
    return falsch(auftrag.herstellen ? "--herstellen und --vorschau schließen sich aus"
                                     : "--herstellen oder --vorschau fehlt");
  if (auftrag.ordner && auftrag.dateien) return falsch("V und D schließen sich aus");
  if (auftrag.liste && auftrag.struktur) return falsch("--liste und --struktur schließen sich aus");
  if (auftrag.versteckte && !auftrag.struktur) return falsch("--versteckte nur mit --struktur");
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
    for (const Text& pfad : struktur.unlesbar)
      err << pfad << "\t" << "Inhalt nicht lesbar" << "\n";
  } else {
    const bool standard = !auftrag.liste || *auftrag.liste == "-";
    const int fd = standard ? ::fileno(eingabe) : ::open(auftrag.liste->c_str(), O_RDONLY | O_CLOEXEC);
    const bool gelesen = fd >= 0 && AllesLesen(fd, inhalt);
    const std::error_code grund(errno, std::generic_category());
    if (fd >= 0 && !standard) ::close(fd);
    if (!gelesen) {
      err << vorsatz << (standard ? std::string("Standardeingabe") : *auftrag.liste) << ": "
          << GrundAlsText(grund) << "\n";
      return 1;
    }
  }

  // A list is planned from its text as read: the plan keeps the text and a few bytes a line instead
  // of each line's name and path, and takes a name from its line again where it needs one. Listing
  // each name made wants every name at hand.
  const bool txtEndung = auftrag.dateien && auftrag.txt;
  std::optional<Herstellungsplan> plan;
  if (auftrag.struktur) {
    plan = HerstellungPlanen(AusUtf8(basis), struktur.pfade, auftrag.dateien, txtEndung);
  } else {
    plan = ListePlanen(AusUtf8(basis), std::move(inhalt), auftrag.dateien, txtEndung);
    if (auftrag.herstellen && auftrag.ausfuehrlich) plan = Ausgeschrieben(std::move(*plan));
  }
  const int unvollstaendig = struktur.unlesbar.empty() ? 0 : 2;

  if (auftrag.vorschau) {
    for (std::size_t i = 0; i < Zeilenzahl(*plan); ++i) {
      const Planzeile z = PlanZeile(*plan, i);
      switch (z.vorhaben) {
        case Vorhaben::Leer: aus << "leer\t\n"; break;
        case Vorhaben::Neu: aus << "neu\t" << z.name << "\n"; break;
        case Vorhaben::Bereinigt:
          aus << "bereinigt\t" << z.name << "\t";
          if (auftrag.struktur)
            aus << struktur.pfade[i];
          else
            aus << ListenZeile(*plan, i);
          aus << "\n";
          break;
        case Vorhaben::Vorhanden:
          aus << "vorhanden\t" << z.name << "\t" << (z.ordner ? "Ordner" : "Datei") << "\n";
          break;
        case Vorhaben::Doppelt: aus << "doppelt\t" << z.name << "\t" << z.wieZeile << "\n"; break;
        case Vorhaben::Ungueltig: aus << "ungueltig\t" << z.name << "\t" << z.grund << "\n"; break;
      }
    }
    return unvollstaendig;
  }

  // What the run makes is recorded as it is made, so that it can be undone (--rueckgaengig); the
  // record is written beside the run, on a thread of its own. Below an empty target, folders of
  // their own are made side by side, as many as the machine has cores (at most four).
  Protokollschreiber protokoll(ProtokollOrdner(), basis, auftrag.dateien, true);
  const std::vector<NichtHergestellt> nicht =
      PlanAusfuehren(*plan, [&protokoll](const std::string& pfad, bool ordner) { protokoll.Eintragen(pfad, ordner); },
                     plattform::OrdnerFaeden());
  if (!protokoll.Abschliessen())
    err << vorsatz << "Nicht aufgezeichnet: diese Herstellung kann nicht rückgängig gemacht werden\n";
  if (auftrag.ausfuehrlich) {
    // The names not made come in the order of the lines tried: each line tried that is not the
    // next of them was made.
    std::size_t n = 0;
    for (const Planzeile& z : plan->zeilen) {
      const bool machen = z.vorhaben == Vorhaben::Neu || z.vorhaben == Vorhaben::Bereinigt;
      if (!machen && !(z.vorhaben == Vorhaben::Ungueltig && z.gemeldet)) continue;
      if (n < nicht.size() && nicht[n].name == z.name)
        ++n;
      else if (machen)
        aus << z.name << "\n";
    }
  }
  for (const NichtHergestellt& f : nicht) err << f.name << "\t" << f.grund << "\n";
  if (!nicht.empty()) {
    err << vorsatz << nicht.size() << (nicht.size() == 1 ? " Name" : " Namen") << " nicht hergestellt\n";
    return 2;
  }
  return unvollstaendig;
}

}  // namespace ordalis
