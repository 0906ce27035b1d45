// Laufanzeige: the window's creation run, planned and carried out beside the window so that it
// repaints and answers throughout, also on a share where every look-up waits for the network. A
// run that takes longer than half a second shows how far it is in a small dialog over the window,
// titled "Herstellen (Ordalis)": "Prüfen …" while the lines are looked up on the disk, then
// "Herstellen: 1.234 von 20.000", with a progress bar a screen reader reads. It can be cancelled
// there with "Abbrechen" (Alt+A) or Escape, and closing the window cancels it too: while the lines
// are looked up nothing has been made and nothing is; once making has begun, the run stops after
// the lines in flight and keeps what it made, recorded for undo. The window takes no other input
// meanwhile, and stays open with its list after a cancel.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lib/Herstellungsplan.h"
#include "lib/Planausfuehrung.h"
#include "lib/Protokollschreiber.h"

class QWidget;

namespace ordalis {

// What the create button hands over.
struct Fensterlauf {
  Text basis;               // the target and the names' prefix, as the path field holds it
  std::vector<Text> zeilen;  // the editor's lines; in a run from a template with its extension
  bool dateien = false;
  bool txtEndung = false;  // the ".TXT" option (left out with a template)
  std::string vorlage;     // a file run from a template: its path (UTF-8), opened and read anew
};

struct Laufausgang {
  bool nichts = false;  // nothing was made or tried: every line blank, cancelled before, no template
  Text vorlagenFehler;  // why the template cannot be read (VorlageOeffnen); nothing was made
  std::vector<NichtHergestellt> fehler;  // as PlanAusfuehren gives them
  bool abgebrochen = false;              // cancelled before its end
  Aufzeichnung aufzeichnung = Aufzeichnung::Keine;
  std::size_t aufgezeichnet = 0;  // entries the record holds
  std::size_t gemacht = 0;        // entries made
  std::size_t zeilen = 0;         // lines to make (new in the plan): the "20.000" of the dialog
  std::size_t zeilenGemacht = 0;  // of them, lines that made what they name
};

// The run (Herstellen, lib/Herstellungslauf.h: the template opened, the run planned, recorded into
// the records' folder of lib/Protokollablage.h and carried out on as many threads as suit the
// target), all of it off the window's thread; the window `fenster` takes no input meanwhile.
Laufausgang FensterlaufAusfuehren(const Fensterlauf& lauf, QWidget* fenster);

}  // namespace ordalis
