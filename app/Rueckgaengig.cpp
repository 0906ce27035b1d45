/*
 * Undoes recorded runs: it reads the command line, picks the records that fit a folder, previews
 * what would go, removes it and reports what stays. RueckgaengigVorbereiten must come first: it
 * locks the records and fills a Rueckgaengigvorhaben with them and the preview.
 * RueckgaengigDurchfuehren then works from that same object and replaces each locked record by
 * what is left of it. RueckgaengigAusfuehren takes the terminal's way through both, with the list
 * and the question in between, and also serves the listing and the setting aside of a record.
 */
#include "app/Rueckgaengig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "app/Kommandozeile.h"
#include "lib/Zeilenfeld.h"
#include "platform/Laufwerk.h"

namespace ordalis {

namespace {

// Writes the text; false (and from then on always false for that stream) when it could not be
// written.
bool Schreiben(std::FILE* datei, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), datei) == text.size() && std::ferror(datei) == 0;
}

// Flushing pushes the buffered text out, so that a full disk shows here and not only when the
// stream is closed; ferror adds any earlier failure of the stream.
bool Geschrieben(std::FILE* datei) { return std::fflush(datei) == 0 && std::ferror(datei) == 0; }

// The path without a trailing '/' (the root stays "/"), absolute, without "." and "..".
std::string OrdnerPfad(const std::string& ordner) {
  std::error_code fehler;
  // Works on the text alone and follows no links: "/a/b/../c/" becomes "/a/c/" and then "/a/c".
  // Two names of one folder can therefore still differ, which is why the callers compare
  // identities as well.
  std::string pfad = std::filesystem::absolute(ordner, fehler).lexically_normal().native();
  // Without a usable working directory the given text stands, only its trailing slashes are cut.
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
  // A last line without a line end still counts when it has characters; an empty line ended by
  // '\n' has already returned true above.
  return !zeile.empty();
}

// Blanks, tabs and a carriage return around the answer are dropped and case is ignored: " Ja\r"
// becomes "ja". Anything else, the empty answer included, means no. The detour over unsigned char
// is needed because tolower is undefined for negative values.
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
  // Without a folder the other members stay unset, as alle_ answers for them in Passt. A folder
  // that does not exist keeps its path, so a record can still fit by its text, while da_ stays
  // false and rules out a match by identity.
  explicit GesuchterOrdner(const std::optional<std::string>& ordner) : alle_(!ordner) {
    if (alle_) return;
    pfad_ = OrdnerPfad(*ordner);
    struct stat st;
    da_ = ::stat(pfad_.c_str(), &st) == 0;
    if (da_ && !S_ISDIR(st.st_mode)) {  // as on the window's command line
      pfad_ = OrdnerPfad(std::filesystem::path(pfad_).parent_path().native());
      da_ = ::stat(pfad_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    // O_PATH needs no right to read the folder. From here on da_ means more than existence: the
    // identity was read too, and only then may Selbst compare id_.
    const int fd = da_ ? ::open(pfad_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
    da_ = fd >= 0 && plattform::IdentitaetVon(fd, id_);
    if (fd >= 0) ::close(fd);
    if (da_) ort_ = plattform::LaufwerksortVon(pfad_);
  }
  // The path is compared first; the identity also finds a target that was moved or is named
  // through a link.
  bool Passt(const Laufprotokoll& p) const {
    return alle_ || OrdnerPfad(p.ziel) == pfad_ || Selbst(p);
  }
  // The folder's path when it is the record's target by its identity (it may have moved since), or
  // the same folder of the same drive (unplugged and plugged in again, maybe somewhere else).
  std::string Jetzt(const Laufprotokoll& p) const { return Selbst(p) ? pfad_ : std::string(); }

 private:
  // The drive counts only when the record names one. Its identifier and the path on it must both
  // agree, so another folder of the same drive does not match.
  bool Selbst(const Laufprotokoll& p) const {
    return da_ && (plattform::DasselbeObjekt(p.zielIdentitaet, id_) ||
                   (ort_ && !p.laufwerk.empty() && ort_->kennung == p.laufwerk && ort_->pfad == p.laufwerkPfad));
  }

  bool alle_;
  std::string pfad_;
  bool da_ = false;
  plattform::Identitaet id_;
  std::optional<plattform::Laufwerksort> ort_;
};

// Whether two records went into the same folder.
bool GleichesZiel(const Laufprotokoll& a, const Laufprotokoll& b) {
  // Any one of the three signs is enough. The test for an empty drive keeps two records without a
  // drive from matching each other through their empty fields.
  return OrdnerPfad(a.ziel) == OrdnerPfad(b.ziel) || plattform::DasselbeObjekt(a.zielIdentitaet, b.zielIdentitaet) ||
         (!a.laufwerk.empty() && a.laufwerk == b.laufwerk && a.laufwerkPfad == b.laufwerkPfad);
}

// Only exactly one takes the singular: 1 gives "1 Zeile", 0 gives "0 Zeilen".
std::string Anzahl(std::size_t n, const char* einer, const char* mehrere) {
  return std::to_string(n) + ' ' + (n == 1 ? einer : mehrere);
}

}  // namespace

// One of these options anywhere is enough, even one that cannot stand alone: a lone "--ja" comes
// this way too and gets its error text from RueckgaengigAuftragLesen.
bool RueckgaengigGewuenscht(const std::vector<std::string>& argumente) {
  return std::any_of(argumente.begin(), argumente.end(), [](const std::string& a) {
    return a == "--rueckgaengig" || a == "--verlauf" || a == "--ja" || a == "--rueckgaengig-fenster" ||
           a == "--reste" || a == "--beiseitelegen";
  });
}

// True only for a command line without a fault or a call for help, so that no window opens for one
// that has to be answered with text.
bool RueckgaengigFensterGewuenscht(const std::vector<std::string>& argumente) {
  if (std::find(argumente.begin(), argumente.end(), "--rueckgaengig-fenster") == argumente.end()) return false;
  const RueckgaengigAuftrag auftrag = RueckgaengigAuftragLesen(argumente);
  return auftrag.fehler.empty() && !auftrag.hilfe;
}

RueckgaengigAuftrag RueckgaengigAuftragLesen(const std::vector<std::string>& argumente) {
  RueckgaengigAuftrag auftrag;
  bool nurNamen = false;
  for (const std::string& argument : argumente) {
    // An empty argument and a lone "-" count as folder names, and after "--" so does everything,
    // even "--ja" or "/?". This is the way to name a folder that begins with a dash.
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
    } else if (argument == "--beiseitelegen") {
      auftrag.beiseite = true;
    } else if (argument == "--ja") {
      auftrag.ja = true;
    } else if (argument == "--reste") {
      auftrag.reste = true;
    } else if (argument == "--help" || argument == "-h" || argument == "-?") {
      auftrag.hilfe = true;
    } else {
      // Reading ends at the first fault, so fehler names that one; what was read before it stays
      // set in the result.
      auftrag.fehler = "Unbekannte Angabe: " + argument;
      return auftrag;
    }
  }
  // Help needs no valid combination, so it leaves before the checks below.
  if (auftrag.hilfe) return auftrag;
  // Each bool adds 0 or 1, so the sum is the number of kinds of work asked for: --rueckgaengig
  // with --verlauf gives 2 and is refused.
  const int arten = auftrag.rueckgaengig + auftrag.fenster + auftrag.verlauf + auftrag.beiseite;
  if (arten == 0)
    auftrag.fehler = "--rueckgaengig oder --verlauf fehlt";
  else if (arten > 1)
    auftrag.fehler = "--rueckgaengig, --rueckgaengig-fenster, --verlauf und --beiseitelegen schließen sich aus";
  else if (auftrag.ja && !auftrag.rueckgaengig)
    auftrag.fehler = "--ja nur mit --rueckgaengig";
  else if (auftrag.reste && !auftrag.rueckgaengig)
    auftrag.fehler = "--reste nur mit --rueckgaengig";
  else if (auftrag.beiseite && !auftrag.ordner)
    auftrag.fehler = "--beiseitelegen ohne DATEI";
  return auftrag;
}

// The pointers lead into the elements of gesperrt and hold only while that vector is left
// unchanged. Their order is that of gesperrt, on which RueckgaengigDurchfuehren relies.
std::vector<const Laufprotokoll*> Rueckgaengigvorhaben::Protokolle() const {
  std::vector<const Laufprotokoll*> protokolle;
  for (const GesperrtesProtokoll& g : gesperrt) protokolle.push_back(&g.Protokoll());
  return protokolle;
}

// Ends in one of five ways: abgebrochen, beschaedigt or laeuft is set, protokoll holds the record
// to undo, or none of these, when there is nothing to undo. Callers have to test the obstacles as
// well as protokoll. Records are not merely read here: a run of which nothing is left loses its
// record on the way.
Rueckgaengigvorhaben RueckgaengigVorbereiten(const std::optional<std::string>& ordner, bool nurReste,
                                             const std::atomic<bool>* abbrechen) {
  Rueckbaubegleitung begleitung;
  begleitung.abbrechen = abbrechen;
  Rueckgaengigvorhaben vorhaben;
  const std::string ablage = ProtokollOrdner();
  if (ablage.empty()) return vorhaben;
  const GesuchterOrdner gesucht(ordner);
  UeberbleibselEntfernen(ablage);
  Protokollbestand bestand = ProtokolleLesen(ablage);
  vorhaben.fremd = std::move(bestand.fremd);

  // The run: the newest record that fits and is no rest. Anything newer that is damaged, or that
  // fits and is running, stands in its way.
  std::vector<const Protokollfund*> reste;
  std::optional<RueckgaengigErgebnis> nurLauf;  // what undo of the run alone would do
  // The loop relies on funde coming newest first. It goes on after the run has been found, because
  // older rests of the same folder are to be undone with it.
  for (const Protokollfund& fund : bestand.funde) {
    if (!fund.protokoll) {
      // Older than the run, or a run just begun whose head could not be read yet: not in the way.
      if (fund.laeuft || vorhaben.protokoll) continue;
      // An unreadable record does not tell its folder, so it stops the search whichever folder was
      // asked for.
      vorhaben.beschaedigt = fund.datei;
      return vorhaben;
    }
    const Laufprotokoll& p = *fund.protokoll;
    if (!gesucht.Passt(p)) continue;
    // Without a folder asked for every record passes the test above; once a run is chosen, this
    // one keeps the rests of other folders out.
    if (vorhaben.protokoll && !GleichesZiel(p, *vorhaben.protokoll)) continue;
    if (fund.laeuft) {
      if (vorhaben.protokoll) continue;  // older than the run: its entries are its own
      vorhaben.laeuft = p.ziel;
      return vorhaben;
    }
    if (p.stand == Protokollstand::Rest) {
      // Only noted for now, by a pointer into bestand, which must not change until the second loop
      // has locked them. Which folder's rests are wanted is known only after this loop.
      reste.push_back(&fund);
      continue;
    }
    if (nurReste || vorhaben.protokoll) continue;
    GesperrtesProtokoll::Grund g{};
    // The record was read without a lock and may have changed since. If it is now in use or
    // damaged, it stands in the way as above; on any other failure the next older run gets its
    // turn.
    std::optional<GesperrtesProtokoll> lauf = GesperrtesProtokoll::Sperren(fund.datei, &g);
    if (!lauf) {
      if (g == GesperrtesProtokoll::Grund::Laeuft) {
        vorhaben.laeuft = p.ziel;
        return vorhaben;
      }
      if (g == GesperrtesProtokoll::Grund::Beschaedigt) {
        vorhaben.beschaedigt = fund.datei;
        return vorhaben;
      }
      continue;
    }
    // Nothing of it is left at all: only the record goes, and the run before it is the one.
    RueckgaengigErgebnis pruefung = RueckgaengigPruefen({&lauf->Protokoll()}, gesucht.Jetzt(p), begleitung);
    if (pruefung.abgebrochen) {
      // A fresh object, so that a cancelled search hands out no half-filled plan; the list of
      // foreign records goes with it.
      vorhaben = Rueckgaengigvorhaben();
      vorhaben.abgebrochen = true;
      return vorhaben;
    }
    if (pruefung.Leer()) {
      lauf->Ersetzen({});
      continue;
    }
    nurLauf = std::move(pruefung);
    // Taken from the locked record, not from the earlier reading, and before the next line moves
    // lauf away.
    vorhaben.protokoll = lauf->Protokoll();
    vorhaben.gesperrt.push_back(std::move(*lauf));
  }
  // Without a run, the rests of the newest rest's folder.
  for (const Protokollfund* rest : reste) {
    // With no run, the first rest that can be locked sets the folder. For rests in /a, /b and /a,
    // newest first, both of /a are taken and /b waits for another call. A rest that cannot be
    // locked is left out without a message.
    if (vorhaben.protokoll && !GleichesZiel(*rest->protokoll, *vorhaben.protokoll)) continue;
    std::optional<GesperrtesProtokoll> g = GesperrtesProtokoll::Sperren(rest->datei);
    if (!g) continue;
    if (!vorhaben.protokoll) vorhaben.protokoll = g->Protokoll();
    vorhaben.gesperrt.push_back(std::move(*g));
  }
  if (!vorhaben.protokoll) return vorhaben;
  // Stays empty unless a folder was asked for and is the target by identity or drive; the recorded
  // path is then the only one known.
  vorhaben.ziel = gesucht.Jetzt(*vorhaben.protokoll);
  // The run alone was looked at already (on a share every look takes its time).
  vorhaben.vorschau = nurLauf && vorhaben.gesperrt.size() == 1
                          ? std::move(*nurLauf)
                          : RueckgaengigPruefen(vorhaben.Protokolle(), vorhaben.ziel, begleitung);
  if (vorhaben.vorschau.abgebrochen) {
    vorhaben = Rueckgaengigvorhaben();
    vorhaben.abgebrochen = true;
  }
  return vorhaben;
}

RueckgaengigErgebnis RueckgaengigDurchfuehren(Rueckgaengigvorhaben& vorhaben, const Rueckbaubegleitung& begleitung) {
  std::vector<std::vector<ProtokollEintrag>> uebrig;
  RueckgaengigErgebnis ergebnis =
      RueckgaengigMachen(vorhaben.Protokolle(), vorhaben.vorschau, uebrig, vorhaben.ziel, begleitung);
  // uebrig[i] belongs to gesperrt[i], as Protokolle passed the records in that order. This must
  // run after a cancelled removal too, or the records would still list what is already gone.
  for (std::size_t i = 0; i < vorhaben.gesperrt.size(); ++i) vorhaben.gesperrt[i].Ersetzen(std::move(uebrig[i]));
  return ergebnis;
}

std::string ProtokollZeile(const Laufprotokoll& p) {
  const std::time_t zeit = static_cast<std::time_t>(p.zeit);
  std::tm ortszeit{};
  ::localtime_r(&zeit, &ortszeit);
  char wann[32];
  std::strftime(wann, sizeof wann, "%Y-%m-%d %H:%M", &ortszeit);
  std::size_t ordner = 0;
  // Each folder entry adds 1 and the other entries are files: of four entries with three folders
  // the line says "3 Ordner, 1 Datei". "Ordner" is the same in singular and plural, so only the
  // files need two forms.
  for (const ProtokollEintrag& e : p.eintraege) ordner += e.ordner;
  const std::size_t dateien = p.eintraege.size() - ordner;
  std::string zeile = std::string(wann) + "  " + AlsZeilenfeld(p.ziel) + "  ";
  if (ordner > 0) zeile += std::to_string(ordner) + " Ordner";
  if (ordner > 0 && dateien > 0) zeile += ", ";
  if (dateien > 0) zeile += std::to_string(dateien) + (dateien == 1 ? " Datei" : " Dateien");
  // Only the template's file name is shown; without a '/' rfind gives npos, npos + 1 is 0, and the
  // whole text stays.
  if (p.vorlage) zeile += " aus Vorlage " + AlsZeilenfeld(p.vorlage->pfad.substr(p.vorlage->pfad.rfind('/') + 1));
  return zeile;
}

Namensauszug Auszug(const std::vector<std::string>& tiefsteZuerst, std::size_t hoechstens) {
  Namensauszug auszug;
  const std::size_t n = std::min(tiefsteZuerst.size(), hoechstens);
  // Reads the list from its end, so that parents come before what lies in them: {"a/b/c", "a/b",
  // "a"} with at most 2 gives "a", "a/b" and weitere 1. With the list's full size as the limit it
  // merely turns the order round.
  auszug.namen.assign(tiefsteZuerst.rbegin(), tiefsteZuerst.rbegin() + static_cast<std::ptrdiff_t>(n));
  auszug.weitere = tiefsteZuerst.size() - n;
  return auszug;
}

namespace {

// The mark of a record in the listing.
std::string Vermerk(const Protokollfund& fund) {
  // Must come first: a running record may have no readable head, and the switch below needs one.
  if (fund.laeuft) return "  (läuft)";
  switch (fund.protokoll->stand) {
    case Protokollstand::Unterbrochen:
    case Protokollstand::Luecke: return "  (unvollständig)";
    case Protokollstand::Rest: return "  (Rest; erneut: --rueckgaengig --reste)";
    case Protokollstand::Abgebrochen: return "  (abgebrochen)";
    case Protokollstand::Fertig: break;
  }
  return {};
}

}  // namespace

// Results go to ausgabe, messages and the question to fehler, so redirected output holds only the
// lists. The status is 0 when done, 1 when refused or nothing was found to undo, 2 when something
// stayed and 4 when an output failed; help returns the status of OhneFensterAusfuehren.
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
  // The end of every way: 4 when an output could not be written.
  const auto ende = [&](int status) {
    const bool aus = Geschrieben(ausgabe);
    if (!aus) Schreiben(fehler, vorsatz + "Ausgabe nicht schreibbar\n");
    return aus && Geschrieben(fehler) ? status : 4;
  };
  const auto fremdNennen = [&](const std::vector<std::string>& fremd) {
    for (const std::string& datei : fremd)
      Schreiben(fehler, vorsatz + datei + ": keine Aufzeichnung dieses Benutzers, übergangen\n");
  };

  if (auftrag.beiseite) {
    // The file name is certain to be there, as RueckgaengigAuftragLesen refuses --beiseitelegen
    // without one. errno below is the one this call left, so nothing that may change it belongs in
    // between.
    if (!Beiseitelegen(*auftrag.ordner)) {
      Schreiben(fehler, vorsatz + *auftrag.ordner + ": nicht zur Seite gelegt (" +
                            (errno == EBUSY ? std::string("in Gebrauch") : std::string(std::strerror(errno))) + ")\n");
      return ende(1);
    }
    Schreiben(ausgabe, AlsZeilenfeld(*auftrag.ordner + ".beiseite") + '\n');
    return ende(0);
  }

  if (auftrag.verlauf) {
    const std::string ablage = ProtokollOrdner();
    const GesuchterOrdner gesucht(auftrag.ordner);
    const Protokollbestand bestand = ablage.empty() ? Protokollbestand() : ProtokolleLesen(ablage);
    fremdNennen(bestand.fremd);
    bool einer = false;
    for (const Protokollfund& fund : bestand.funde) {
      if (!fund.protokoll) {
        // A damaged record is listed whatever folder was asked for, since its target is unknown. A
        // run just begun without a readable head is passed over and does not count as an entry.
        if (!fund.laeuft) Schreiben(ausgabe, AlsZeilenfeld(fund.datei) + "  beschädigt\n");
        einer = einer || !fund.laeuft;
        continue;
      }
      if (!gesucht.Passt(*fund.protokoll)) continue;
      Schreiben(ausgabe, ProtokollZeile(*fund.protokoll) + Vermerk(fund) + '\n');
      einer = true;
    }
    if (!einer) Schreiben(fehler, vorsatz + "Keine Herstellung aufgezeichnet\n");
    return ende(0);
  }

  Rueckgaengigvorhaben vorhaben = RueckgaengigVorbereiten(auftrag.ordner, auftrag.reste);
  fremdNennen(vorhaben.fremd);
  // This and the running case come before the test of protokoll, which is unset in both; otherwise
  // they would be reported as no run found.
  if (!vorhaben.beschaedigt.empty()) {
    Schreiben(fehler, vorsatz + vorhaben.beschaedigt + ": Aufzeichnung beschädigt; nichts entfernt\n" + vorsatz +
                          "zur Seite legen: " + programmName + " --beiseitelegen " + vorhaben.beschaedigt + "\n");
    return ende(1);
  }
  if (!vorhaben.laeuft.empty()) {
    Schreiben(fehler, vorsatz + vorhaben.laeuft + ": Herstellung läuft noch; nichts entfernt\n");
    return ende(1);
  }
  if (!vorhaben.protokoll) {
    Schreiben(fehler, vorsatz + (auftrag.reste ? "Keine Reste" : "Keine Herstellung") +
                          (auftrag.ordner ? " in " + *auftrag.ordner : std::string()) +
                          ", die rückgängig gemacht werden kann\n");
    return ende(1);
  }
  const std::string ziel = vorhaben.ziel.empty() ? vorhaben.protokoll->ziel : vorhaben.ziel;
  auto uebrigMelden = [&](const RueckgaengigErgebnis& e) {
    for (const std::string& pfad : Auszug(e.behalten, e.behalten.size()).namen)
      Schreiben(fehler, AlsZeilenfeld(pfad) + "\tgeändert, bleibt erhalten\n");
    for (const std::string& pfad : Auszug(e.verdeckt, e.verdeckt.size()).namen)
      Schreiben(fehler, AlsZeilenfeld(pfad) + "\tnicht erreichbar, ein anderes Laufwerk ist darüber eingehängt; "
                                              "bleibt erhalten\n");
    for (const std::string& pfad : Auszug(e.unsicher, e.unsicher.size()).namen)
      Schreiben(fehler, AlsZeilenfeld(pfad) + "\tnach dem erneuten Einstecken nicht sicher erkennbar, bleibt erhalten\n");
    if (!e.unsicher.empty())
      Schreiben(fehler, vorsatz + "Das Laufwerk wurde wohl abgezogen und wieder eingesteckt; was die Herstellung "
                                  "machte, ist nicht sicher zu erkennen. Leere Ordner und Dateien lassen sich von "
                                  "Hand entfernen, etwa im Dateimanager\n");
    for (const GerettetesObjekt& g : e.gerettet)
      Schreiben(fehler, AlsZeilenfeld(g.pfad) + "\tvon einem anderen Programm ersetzt; dessen Datei liegt jetzt als " +
                            AlsZeilenfeld(g.jetztAls) + '\n');
    for (const std::string& pfad : e.offen)
      Schreiben(fehler, AlsZeilenfeld(pfad) + "\tbei Abbruch in Arbeit, bleibt erhalten\n");
    // Uncertain entries are not counted, as the hint above sends the user to remove them by hand;
    // a new try is offered only for what was changed or is covered by another drive.
    if (const std::size_t bleibt = e.behalten.size() + e.verdeckt.size(); bleibt > 0)
      Schreiben(fehler, vorsatz + Anzahl(bleibt, "Eintrag bleibt", "Einträge bleiben") + " erhalten\n" +
                            vorsatz + "erneut versuchen: " + programmName + " --rueckgaengig --reste " + ziel + "\n");
    if (!e.offen.empty())
      Schreiben(fehler, vorsatz + "Aufzeichnung unvollständig: die Herstellung brach ab; " +
                            Anzahl(e.offen.size(), "Zeile", "Zeilen") + " in Arbeit\n");
    if (e.abgebrochen)
      Schreiben(fehler, vorsatz + "Abgebrochen: der Rest ist aufgezeichnet und kann rückgängig gemacht werden\n");
    if (e.luecke)
      Schreiben(fehler, vorsatz + "Aufzeichnung unvollständig: was die Herstellung danach noch herstellte, "
                                  "ist nicht aufgezeichnet und bleibt erhalten\n");
    return ende(e.AllesEntfernt() ? 0 : 2);
  };

  for (const GesperrtesProtokoll& g : vorhaben.gesperrt)
    Schreiben(ausgabe, ProtokollZeile(g.Protokoll()) + (g.Protokoll().stand == Protokollstand::Rest ? "  (Rest)" : "") +
                           '\n');
  // Nothing to ask: what is kept becomes a rest all the same, so that it is no run in the way.
  if (vorhaben.vorschau.entfernt.empty()) return uebrigMelden(RueckgaengigDurchfuehren(vorhaben));
  for (const std::string& pfad : Auszug(vorhaben.vorschau.entfernt, vorhaben.vorschau.entfernt.size()).namen)
    Schreiben(ausgabe, AlsZeilenfeld(pfad) + '\n');
  // Nothing is removed that the user could not be shown.
  if (!Geschrieben(ausgabe)) {
    // Returns directly: ende would report the same failed output a second time.
    Schreiben(fehler, vorsatz + "Ausgabe nicht schreibbar; nichts entfernt\n");
    return 4;
  }

  if (!auftrag.ja) {
    // An answer piped in is not accepted: without a terminal only --ja gives consent.
    if (::isatty(::fileno(eingabe)) == 0) {
      Schreiben(fehler, vorsatz + "Ohne Terminal nur mit --ja; nichts entfernt\n");
      return ende(1);
    }
    Schreiben(fehler, "Entfernen? [j/N] ");
    // The question has no line end, so a buffered stream might hold it back while the program
    // already waits for the answer.
    std::fflush(fehler);
    std::string antwort;
    // End of input without an answer counts as no. The plan keeps its locked records while the
    // question waits.
    if (!ZeileLesen(eingabe, antwort) || !IstJa(antwort)) {
      Schreiben(fehler, vorsatz + "Nichts entfernt\n");
      return ende(1);
    }
  }

  return uebrigMelden(RueckgaengigDurchfuehren(vorhaben));
}

}  // namespace ordalis
