// Vorlagenwahl: how the main window's user chooses the template of a file run: the desktop's
// templates folder, and the file chooser that offers it first.
#pragma once

#include <QString>

class QWidget;

namespace ordalis {

// The desktop's templates folder (XDG_TEMPLATES_DIR of xdg-user-dirs: "~/Vorlagen" on a German
// system, "~/Templates" without one) when it exists, else the home folder.
QString VorlagenOrdner();

// The chooser "Vorlage für die neuen Dateien", modal over eltern: files only, opening in the
// folder of bisher (the template chosen before, which is selected) while that still exists, else
// in VorlagenOrdner; the templates folder heads the side bar, the home folder follows. Returns
// the chosen file, empty when cancelled.
QString VorlageAuswaehlen(QWidget* eltern, const QString& bisher);

}  // namespace ordalis
