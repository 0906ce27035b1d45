// Rueckgaengig: undo of the last creation run from the command line. "--rueckgaengig [ORDNER]"
// shows what the newest run (into ORDNER) made and is still as it made it, asks, and removes it;
// "--verlauf" lists the recorded runs. No Qt, like the run without a window; the window of
// "--rueckgaengig-fenster" (RueckgaengigFenster.h) finds its run and reads its arguments here too.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "lib/Laufprotokoll.h"

namespace ordalis {

// Whether the arguments (argv without the program) ask for undo: "--rueckgaengig", "--verlauf",
// "--ja" or "--rueckgaengig-fenster" is among them. Unless RueckgaengigFensterGewuenscht, they are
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
  bool hilfe = false;         // --help, -h, -?, /?
  std::optional<std::string> ordner;
  std::string fehler;  // the German message of a wrong call; empty when the call is right
};

// Reads the arguments of undo: exactly one of --rueckgaengig, --rueckgaengig-fenster and
// --verlauf, at most one folder (after "--" every argument is a folder), --ja only with
// --rueckgaengig. {"--rueckgaengig", "/a", "--ja"} -> rueckgaengig, ja, ordner "/a";
// {"--verlauf", "--ja"} -> fehler "--ja nur mit --rueckgaengig".
RueckgaengigAuftrag RueckgaengigAuftragLesen(const std::vector<std::string>& argumente);

// What undo of the last run would do now.
struct Rueckgaengigvorhaben {
  std::optional<Laufprotokoll> protokoll;  // the run; nothing when there is none to undo
  RueckgaengigErgebnis vorschau;           // RueckgaengigPruefen of it
  std::string beschaedigt;                 // a damaged record that may be of a later run: no run then
};

// The newest recorded run, or with ordner the newest into that folder: the same folder by its
// identity (also when named through a link or relatively) or by its path; a file stands for its
// folder. A run of which nothing is left at all (the user removed it all) has its record dropped
// and counts as none. When a damaged record is newer than the run (or there is no run but a
// damaged record), nothing is offered: the damaged file is named instead.
Rueckgaengigvorhaben RueckgaengigVorbereiten(const std::optional<std::string>& ordner);

// The entries of the run's undo in the order the run made them (parents first), at most
// hoechstens of them, and how many more there are.
struct Namensauszug {
  std::vector<std::string> namen;
  std::size_t weitere = 0;
};
Namensauszug Auszug(const std::vector<std::string>& tiefsteZuerst, std::size_t hoechstens);

// Runs undo or the listing and returns the exit status. --rueckgaengig writes the run's line
// (ProtokollZeile) and each entry it will remove, one relative path a line, to ausgabe; asks
// "Entfernen? [j/N]" on fehler when eingabe is a terminal and --ja is not given, and refuses
// without a terminal and without --ja; then writes each entry kept as "Pfad<TAB>geändert, bleibt
// erhalten" and a count to fehler. --verlauf writes ProtokollZeile of each recorded run, newest
// first (with ORDNER those into it, told as for undo). Status 0: all removed, or the listing;
// 1: a wrong call, nothing to undo, a damaged record in the way, the answer was not "j";
// 2: something was kept.
int RueckgaengigAusfuehren(const std::vector<std::string>& argumente, const std::string& programmName,
                           std::FILE* eingabe, std::FILE* ausgabe, std::FILE* fehler);

}  // namespace ordalis
