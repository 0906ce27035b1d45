// Ordnerwahl: the folder chooser of "anderswo vorhandene Namen ..." with its check box
// "mit allen Unterordnern (Ordnerstruktur)", and the names of a whole folder structure for the
// found-names picker.
#pragma once

#include <QString>

#include "app/_subs.h"
#include "lib/Text.h"

class QWidget;

namespace ordalis {

// The chooser "Wo soll gesucht werden?": folders only, starting in the home folder, modal over
// eltern; below the file view the check box CheStruktur, off at each opening (Alt+U). Returns the
// chosen folder, empty when cancelled; struktur tells whether the check box was on.
Text SuchOrdnerWaehlen(QWidget* eltern, bool& struktur);

// The picker's names for the structure of the folder: every sub-folder at any depth as a path
// relative to it ("Projekt/Briefe/2027"), parents first, German order per level; no files and,
// as on the command line without --versteckte, no hidden folders (".git" and all below it);
// links to folders listed but not entered. With more than kStrukturHoechstens folders: nothing, and zuViele is set.
GefundeneNamen StrukturNamen(const Text& ordner, bool& zuViele);

// The message for a structure of more than kStrukturHoechstens folders.
QString StrukturZuGrossText();

}  // namespace ordalis
