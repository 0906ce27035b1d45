#include "app/Rueckgaengig.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "app/Kommandozeile.h"

namespace ordalis {

namespace {

void Schreiben(std::FILE* datei, std::string_view text) { std::fwrite(text.data(), 1, text.size(), datei); }

// The path without a trailing '/' (the root stays "/"), absolute, without "." and "..".
std::string OrdnerPfad(const std::string& ordner) {
  std::error_code fehler;
  std::string pfad = std::filesystem::absolute(ordner, fehler).lexically_normal().native();
  if (fehler) pfad = ordner;
  while (pfad.size() > 1 && pfad.back() == '/') pfad.pop_back();
  return pfad;
}

// One line of the answer, without its line end; false at the end of the input.
bool ZeileLesen(std::FILE* eingabe, std::string& zeile) {
  zeile.clear();
  for (int c = std::fgetc(eingabe); c != EOF; c = std::fgetc(eingabe)) {
    if (c == '\n') return true;
    zeile += static_cast<char>(c);
  }
  return !zeile.empty();
}

bool IstJa(std::string antwort) {
  antwort.erase(0, antwort.find_first_not_of(" \t\r"));
  antwort.erase(antwort.find_last_not_of(" \t\r") + 1);
  std::transform(antwort.begin(), antwort.end(), antwort.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return antwort == "j" || antwort == "ja";
}

// The folder asked about, told among the runs' target folders by its path or by its identity (also
// when named through a link or relatively); a file stands for its folder. Without one, every run fits.
class GesuchterOrdner {
 public:
  explicit GesuchterOrdner(const std::optional<std::string>& ordner) : alle_(!ordner) {
    if (alle_) return;
    pfad_ = OrdnerPfad(*ordner);
    da_ = ::stat(pfad_.c_str(), &st_) == 0;
    if (da_ && !S_ISDIR(st_.st_mode)) {  // as on the window's command line
      pfad_ = OrdnerPfad(std::filesystem::path(pfad_).parent_path().native());
      da_ = ::stat(pfad_.c_str(), &st_) == 0 && S_ISDIR(st_.st_mode);
    }
  }
  bool Passt(const Laufprotokoll& p) const {
    return alle_ || OrdnerPfad(p.ziel) == pfad_ ||
           (da_ && p.zielGeraet == static_cast<std::uint64_t>(st_.st_dev) &&
            p.zielInode == static_cast<std::uint64_t>(st_.st_ino));
  }

 private:
  bool alle_;
  std::string pfad_;
  bool da_ = false;
  struct stat st_ {};
};

std::string Anzahl(std::size_t n, const char* einer, const char* mehrere) {
  return std::to_string(n) + ' ' + (n == 1 ? einer : mehrere);
}

}  // namespace

bool RueckgaengigGewuenscht(const std::vector<std::string>& argumente) {
  return std::any_of(argumente.begin(), argumente.end(), [](const std::string& a) {
    return a == "--rueckgaengig" || a == "--verlauf" || a == "--ja" || a == "--rueckgaengig-fenster";
  });
}

bool RueckgaengigFensterGewuenscht(const std::vector<std::string>& argumente) {
  if (std::find(argumente.begin(), argumente.end(), "--rueckgaengig-fenster") == argumente.end()) return false;
  const RueckgaengigAuftrag auftrag = RueckgaengigAuftragLesen(argumente);
  return auftrag.fehler.empty() && !auftrag.hilfe;
}

RueckgaengigAuftrag RueckgaengigAuftragLesen(const std::vector<std::string>& argumente) {
  RueckgaengigAuftrag auftrag;
  bool nurNamen = false;
  for (const std::string& argument : argumente) {
    if (nurNamen || argument.empty() || argument == "-" || argument.front() != '-') {
      if (argument == "/?" && !nurNamen) {
        auftrag.hilfe = true;
      } else if (auftrag.ordner) {
        auftrag.fehler = "Mehr als ein Ordner: " + argument;
        return auftrag;
      } else {
        auftrag.ordner = argument;
      }
    } else if (argument == "--") {
      nurNamen = true;
    } else if (argument == "--rueckgaengig") {
      auftrag.rueckgaengig = true;
    } else if (argument == "--rueckgaengig-fenster") {
      auftrag.fenster = true;
    } else if (argument == "--verlauf") {
      auftrag.verlauf = true;
    } else if (argument == "--ja") {
      auftrag.ja = true;
    } else if (argument == "--help" || argument == "-h" || argument == "-?") {
      auftrag.hilfe = true;
    } else {
      auftrag.fehler = "Unbekannte Angabe: " + argument;
      return auftrag;
    }
  }
  if (auftrag.hilfe) return auftrag;
  const int arten = auftrag.rueckgaengig + auftrag.fenster + auftrag.verlauf;
  if (arten == 0)
    auftrag.fehler = "--rueckgaengig oder --verlauf fehlt";
  else if (arten > 1)
    auftrag.fehler = "--rueckgaengig, --rueckgaengig-fenster und --verlauf schließen sich aus";
  else if (auftrag.ja && !auftrag.rueckgaengig)
    auftrag.fehler = "--ja nur mit --rueckgaengig";
  return auftrag;
}

Rueckgaengigvorhaben RueckgaengigVorbereiten(const std::optional<std::string>& ordner) {
  Rueckgaengigvorhaben vorhaben;
  const std::string protokolle = ProtokollOrdner();
  if (protokolle.empty()) return vorhaben;
  const GesuchterOrdner gesucht(ordner);
  // A damaged record may be of a later run, of this folder too: then no older run is undone.
  const std::vector<std::string> beschaedigt = BeschaedigteProtokolle(protokolle);
  const auto spaeterBeschaedigt = [&](const std::string& datei) {
    const std::string name = datei.substr(datei.rfind('/') + 1);
    for (auto it = beschaedigt.rbegin(); it != beschaedigt.rend(); ++it)
      if (it->substr(it->rfind('/') + 1) > name) return *it;
    return std::string();
  };
  for (Laufprotokoll& p : ProtokolleLesen(protokolle)) {
    if (!gesucht.Passt(p)) continue;
    vorhaben.beschaedigt = spaeterBeschaedigt(p.datei);
    if (!vorhaben.beschaedigt.empty()) return vorhaben;
    vorhaben.vorschau = RueckgaengigPruefen(p);
    if (vorhaben.vorschau.entfernt.empty() && vorhaben.vorschau.behalten.empty()) {
      RueckgaengigMachen(p);  // nothing of it is left: only the record goes
      return vorhaben;
    }
    vorhaben.protokoll = std::move(p);
    return vorhaben;
  }
  if (!beschaedigt.empty()) vorhaben.beschaedigt = beschaedigt.back();
  return vorhaben;
}

Namensauszug Auszug(const std::vector<std::string>& tiefsteZuerst, std::size_t hoechstens) {
  Namensauszug auszug;
  const std::size_t n = std::min(tiefsteZuerst.size(), hoechstens);
  auszug.namen.assign(tiefsteZuerst.rbegin(), tiefsteZuerst.rbegin() + static_cast<std::ptrdiff_t>(n));
  auszug.weitere = tiefsteZuerst.size() - n;
  return auszug;
}

int RueckgaengigAusfuehren(const std::vector<std::string>& argumente, const std::string& programmName,
                           std::FILE* eingabe, std::FILE* ausgabe, std::FILE* fehler) {
  const std::string vorsatz = programmName + ": ";
  const RueckgaengigAuftrag auftrag = RueckgaengigAuftragLesen(argumente);
  if (auftrag.hilfe) return OhneFensterAusfuehren({"--help"}, programmName, eingabe, ausgabe, fehler);
  // The window's own call comes here only from a caller that has no window for it.
  if (!auftrag.fehler.empty() || auftrag.fenster) {
    const std::string was = auftrag.fehler.empty() ? "--rueckgaengig-fenster braucht ein Fenster" : auftrag.fehler;
    Schreiben(fehler, vorsatz + was + "\nHilfe: " + programmName + " --help\n");
    return 1;
  }

  if (auftrag.verlauf) {
    const std::string protokolle = ProtokollOrdner();
    const GesuchterOrdner gesucht(auftrag.ordner);
    bool einer = false;
    for (const Laufprotokoll& p : protokolle.empty() ? std::vector<Laufprotokoll>() : ProtokolleLesen(protokolle)) {
      if (!gesucht.Passt(p)) continue;
      Schreiben(ausgabe, ProtokollZeile(p) + '\n');
      einer = true;
    }
    if (!einer) Schreiben(fehler, vorsatz + "Keine Herstellung aufgezeichnet\n");
    return 0;
  }

  const Rueckgaengigvorhaben vorhaben = RueckgaengigVorbereiten(auftrag.ordner);
  if (!vorhaben.beschaedigt.empty()) {
    Schreiben(fehler, vorsatz + vorhaben.beschaedigt + ": Aufzeichnung beschädigt; nichts entfernt\n");
    return 1;
  }
  if (!vorhaben.protokoll) {
    Schreiben(fehler, vorsatz + "Keine Herstellung" + (auftrag.ordner ? " in " + *auftrag.ordner : std::string()) +
                          ", die rückgängig gemacht werden kann\n");
    return 1;
  }
  const Laufprotokoll& protokoll = *vorhaben.protokoll;
  auto behaltenMelden = [&](const std::vector<std::string>& behalten) {
    for (const std::string& pfad : Auszug(behalten, behalten.size()).namen)
      Schreiben(fehler, pfad + "\tgeändert, bleibt erhalten\n");
    Schreiben(fehler, vorsatz + Anzahl(behalten.size(), "Eintrag bleibt", "Einträge bleiben") + " erhalten\n");
    return 2;
  };

  Schreiben(ausgabe, ProtokollZeile(protokoll) + '\n');
  if (vorhaben.vorschau.entfernt.empty()) return behaltenMelden(vorhaben.vorschau.behalten);
  for (const std::string& pfad : Auszug(vorhaben.vorschau.entfernt, vorhaben.vorschau.entfernt.size()).namen)
    Schreiben(ausgabe, pfad + '\n');
  std::fflush(ausgabe);

  if (!auftrag.ja) {
    if (::isatty(::fileno(eingabe)) == 0) {
      Schreiben(fehler, vorsatz + "Ohne Terminal nur mit --ja; nichts entfernt\n");
      return 1;
    }
    Schreiben(fehler, "Entfernen? [j/N] ");
    std::fflush(fehler);
    std::string antwort;
    if (!ZeileLesen(eingabe, antwort) || !IstJa(antwort)) {
      Schreiben(fehler, vorsatz + "Nichts entfernt\n");
      return 1;
    }
  }

  const RueckgaengigErgebnis ergebnis = RueckgaengigMachen(protokoll);
  if (!ergebnis.behalten.empty()) return behaltenMelden(ergebnis.behalten);
  return 0;
}

}  // namespace ordalis
