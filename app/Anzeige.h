// Anzeige: what the program does when no display can be reached for its window (no X server,
// no Wayland, or one that does not answer): one German line that names the way without a window,
// instead of Qt's English messages and an abort.
#pragma once

#include <string>

namespace ordalis {

// Watches the making of the application object that follows. When Qt finds no display there, the
// program ends at once: with `hilfe` the usage of the command line on standard output (status 0,
// 4 when it cannot be written), else on standard error
//   "ordalis: Kein Fenster möglich: keine grafische Anzeige erreichbar"
//   "Ohne Fenster: ordalis <ohneFenster>; alles Weitere: ordalis --help"
// and status 1. Qt's messages about the display are held back meanwhile; AnzeigeGefunden passes
// them on once the application object exists.
void OhneAnzeigeBeenden(const std::string& programmName, const std::string& ohneFenster, bool hilfe);
void AnzeigeGefunden();

}  // namespace ordalis
