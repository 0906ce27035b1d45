// Laufanzeige: the window's creation run, carried out beside the window so that it repaints and
// answers throughout. A run that takes longer than half a second shows how far it is in a small
// dialog over the window ("Herstellen: 1.234 von 20.000", a progress bar a screen reader reads)
// and can be cancelled there with "Abbrechen" (Alt+A) or Escape: the run then stops after the
// lines in flight and keeps what it made.
#pragma once

#include <vector>

#include "lib/Herstellungsplan.h"

class QWidget;

namespace ordalis {

struct Laufausgang {
  std::vector<NichtHergestellt> fehler;  // as PlanAusfuehren gives them
  bool abgebrochen = false;              // cancelled before its end
};

// Carries out the plan with `begleitung` (its `anhalten` is the dialog's; `beginnt` is called
// before the one given) on `faeden` threads, the window `fenster` blocked for input meanwhile.
Laufausgang PlanMitAnzeigeAusfuehren(const Herstellungsplan& plan, Laufbegleitung begleitung, unsigned faeden,
                                     QWidget* fenster);

}  // namespace ordalis
