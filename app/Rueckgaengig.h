// Rueckgaengig: undo of the last creation run from the command line. "--rueckgaengig [ORDNER]"
// shows what the newest run (into ORDNER) made and is still as it made it, asks, and removes it;
// "--verlauf" lists the recorded runs. No Qt, like the run without a window; the window of
// "--rueckgaengig-fenster" (RueckgaengigFenster.h) finds its run and reads its arguments here too.
#pragma once

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "lib/Protokollablage.h"
#include "lib/Rueckbau.h"

namespace ordalis {

// Whether the arguments (argv without the program) ask for undo: "--rueckgaengig", "--verlauf",
// "--ja", "--reste", "--beiseitelegen" or "--rueckgaengig-fenster" is among them. Unless RueckgaengigFensterGewuenscht, they are
// for RueckgaengigAusfuehren (which also answers a wrong call of the window and its "--help").
bool RueckgaengigGewuenscht(const std::vector<std::string>& argumente);

// Whether the arguments ask for the confirmation window, rightly: "--rueckgaengig-fenster" and at
// most a folder. {"--rueckgaengig-fenster", "/a"} -> true; {"--rueckgaengig-fenster", "--ja"} -> false.
bool RueckgaengigFensterGewuenscht(const std::vector<std::string>& argumente);

struct RueckgaengigAuftrag {
  bool rueckgaengig = false;  // --rueckgaengig
  bool fenster = false;       // --rueckgaengig-fenster
  bool verlauf = false;       // --verlauf
  bool ja = false;            // --ja: no question
  bool reste = false;         // --reste: only what earlier undos had to keep
  bool beiseite = false;      // --beiseitelegen DATEI: a damaged record set aside (DATEI in ordner)
  bool hilfe = false;         // --help, -h, -?, /?
  std::optional<std::string> ordner;
  std::string fehler;  // the German message of a wrong call; empty when the call is right
};

// Reads the arguments of undo: exactly one of --rueckgaengig, --rueckgaengig-fenster, --verlauf
// and --beiseitelegen, at most one folder (after "--" every argument is a folder; the file for
// --beiseitelegen, which needs one), --ja and --reste only with --rueckgaengig. {"--rueckgaengig", "/a", "--ja"} -> rueckgaengig, ja, ordner "/a";
// {"--verlauf", "--ja"} -> fehler "--ja nur mit --rueckgaengig".
RueckgaengigAuftrag RueckgaengigAuftragLesen(const std::vector<std::string>& argumente);

// What undo of the last run would do now. The records it takes are locked while it exists.
struct Rueckgaengigvorhaben {
  std::optional<Laufprotokoll> protokoll;  // the run (or the newest rest); nothing when there is none
  std::vector<GesperrtesProtokoll> gesperrt;  // the run first, then what earlier undos kept there
  std::string ziel;                        // where the target folder is now, as the user named it
  RueckgaengigErgebnis vorschau;           // RueckgaengigPruefen of them all
  std::string beschaedigt;                 // a damaged record that may be of a later run: no run then
  std::string laeuft;                      // the target of a run still running: no run then
  std::vector<std::string> fremd;          // files of the records' folder that are not the user's records
  bool abgebrochen = false;                // cancelled while looking: nothing offered, nothing changed

  std::vector<const Laufprotokoll*> Protokolle() const;
};

// The newest recorded run, or with ordner the newest into that folder: the same folder by its
// identity (also when named through a link or relatively, or moved since) or by its path; a file
// stands for its folder. With it come what earlier undos of that folder had to keep (rests); such
// a rest never blocks an older run. With nurReste only the rests. A run of which nothing is left
// at all (the user removed it all) has its record dropped and the next older one is taken. When a
// damaged record is newer than the run (or there is no run but a damaged record), nothing is
// offered: the damaged file is named instead; so is the target of a run that is still running.
// First removes what cut-short rewrites left in the records' folder (UeberbleibselEntfernen).
// `abbrechen`, set from another thread, stops the looking (abgebrochen).
Rueckgaengigvorhaben RueckgaengigVorbereiten(const std::optional<std::string>& ordner, bool nurReste = false,
                                             const std::atomic<bool>* abbrechen = nullptr);

// Takes back what the vorhaben showed and replaces each record by what it had to keep, also when
// nothing could be removed: then the run becomes a rest and stands in no older run's way. Cancelled
// through the begleitung, each record keeps also what was not reached.
RueckgaengigErgebnis RueckgaengigDurchfuehren(Rueckgaengigvorhaben& vorhaben,
                                              const Rueckbaubegleitung& begleitung = {});

// One line per record for a listing: "2026-12-17 09:30  /home/a/Projekte/  12 Ordner"; the target
// as AlsZeilenfeld writes it (lib/Zeilenfeld.h), so a folder named with a line break stays one line.
// A run from a template names its file: "... 3 Dateien aus Vorlage Brief.odt".
std::string ProtokollZeile(const Laufprotokoll& protokoll);

// The entries of the run's undo in the order the run made them (parents first), at most
// hoechstens of them, and how many more there are.
struct Namensauszug {
  std::vector<std::string> namen;
  std::size_t weitere = 0;
};
Namensauszug Auszug(const std::vector<std::string>& tiefsteZuerst, std::size_t hoechstens);

// Runs undo or the listing and returns the exit status. Every path in these lines is written as
// AlsZeilenfeld gives it. --rueckgaengig writes the run's line (ProtokollZeile) and each entry it
// will remove, one relative path a line, to ausgabe; asks
// "Entfernen? [j/N]" on fehler when eingabe is a terminal and --ja is not given, and refuses
// without a terminal and without --ja (when there is nothing to remove, it neither asks nor refuses:
// what is kept becomes a rest); then writes each entry kept as "Pfad<TAB>geändert, bleibt
// erhalten" (or "bei Abbruch in Arbeit, bleibt erhalten") and a count to fehler. --verlauf writes
// ProtokollZeile of each recorded run, newest first (with ORDNER those into it, told as for undo),
// marked when it is running, incomplete, a rest or damaged. Status 0: all removed, or the listing;
// 1: a wrong call, nothing to undo, a damaged record or a running run in the way, the answer was
// not "j"; 2: something was kept or may be left; 4: the output could not be written (when that
// happens before the question, nothing is removed).
int RueckgaengigAusfuehren(const std::vector<std::string>& argumente, const std::string& programmName,
                           std::FILE* eingabe, std::FILE* ausgabe, std::FILE* fehler);

}  // namespace ordalis
