// RueckgaengigFenster: the small window of "ordalis --rueckgaengig-fenster [ORDNER]", which the
// desktop entry and the file managers start. It names the last creation run (into ORDNER), lists
// what undo will remove and removes it on "Entfernen"; a box then tells what was kept. It never
// touches the settings file.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/Dialogfenster.h"
#include "lib/Protokollformat.h"
#include "lib/Rueckbau.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace ordalis {

// The caption of the window and of its boxes.
extern const QString kRueckgaengigTitel;

// How many names the window and its boxes list; the rest is counted ("und 5 weitere").
inline constexpr std::size_t kRueckgaengigHoechstens = 20;

// The question: the run's time and target, the entries to remove (vorschau.entfernt, parents first,
// at most kRueckgaengigHoechstens and then "und N weitere"), how many changed ones stay. Enter
// presses only the button that has the focus; at first that is "Abbrechen", and Escape cancels.
// Accepted by "Entfernen", rejected by "Abbrechen".
class RueckgaengigFenster : public Dialogfenster {
  Q_OBJECT

 public:
  // fremd: the files of the records' folder that are not the user's records, whole paths.
  RueckgaengigFenster(const Laufprotokoll& protokoll, const RueckgaengigErgebnis& vorschau,
                      const std::vector<std::string>& fremd = {}, QWidget* parent = nullptr);

  QLabel* LaLauf;           // "Herstellung vom 17.12.2026, 09:30 in" and the target folder;
                            // "Abgebrochene Herstellung vom …" for a cancelled run
  QLabel* LaEntfernen;      // "Entfernt werden 12 Einträge:"
  QListWidget* LiEntfernen; // the names
  QLabel* LaBehalten;       // "3 Einträge sind geändert und bleiben erhalten." (hidden when none)
  QLabel* LaFremd;          // "Keine Aufzeichnung dieses Benutzers, übergangen:", the files (hidden when none)
  QPushButton* BuEntfernen;
  QPushButton* BuAbbrechen;
};

// The whole undo with windows: finds the run (RueckgaengigVorbereiten), shows a box when there is
// none to undo, a damaged record is in the way or nothing is left to remove (what is kept then
// becomes a rest, as after "Entfernen"), else the window; after "Entfernen" it removes
// (RueckgaengigDurchfuehren) and a box tells the result, listing what was kept. Files of the
// records' folder that are not the user's records are named in the window, or in the box shown
// instead of it. Exit status as on the command line: 0 all removed, 2 something kept, 1 nothing to
// undo, a damaged record or cancelled.
int RueckgaengigMitFenster(const std::optional<std::string>& ordner);

}  // namespace ordalis
