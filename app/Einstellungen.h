// Einstellungen: what the settings file keeps (the name editor and its font size, the name history,
// the name sets, the texts of two dialogs and the four options) and the name history's shift on
// saving. The controls are found in their windows by object name.
#pragma once

#include "lib/Text.h"
#include "ui/_lx_IniControls_2.h"

class QWidget;

namespace ordalis {

// The windows whose controls the settings file keeps: the main window (RiHaupt), the history
// lists (Ri1-Ri4), the name sets (Ri1-Ri4), the numbers dialog (EdDavor, EdDahinter), the
// special functions (EdZeichenVor, EdZeichenHint, EdZeichenEnt, EdZeichenErs, EdZeichenMit) and
// the settings dialog (CheSchalterKopieSichtbar, CheAutoSelect, CheReturnTaste, CheTxt).
struct EinstellungsFenster {
  QWidget* aa = nullptr;
  QWidget* ll = nullptr;
  QWidget* ss = nullptr;
  QWidget* zz = nullptr;
  QWidget* ff = nullptr;
  QWidget* ee = nullptr;
};

// The name history before a save: when the name editor's text, trimmed, is not empty and differs
// (case-sensitive) from the list at start-up, trimmed, history list 4 takes list 3, 3 takes 2,
// 2 takes 1, and 1 takes the list at start-up as it was. Trimmed: leading and trailing CR LF and
// every character of code 32 or below removed at both ends. ("A", "B") moves; ("A", "A\r\n\r\n") not.
bool HistorieVerschieben(const Text& listeBeimStart, const Text& aktuelleListe);

// laden true: every control gets its stored value or its default (a missing file is created);
// the four option boxes leave their grayed third state for checked or unchecked, so their
// stateChanged handlers run once, and the third state is switched off; listeBeimStart becomes
// the name editor's text (lines joined with CR LF); the editor's font size becomes the stored one.
// laden false: the history shift above, then the whole file is written (the old file stays whole
// when that fails).
// A control that cannot be found fails the call before the file is touched.
IniErgebnis EinstellungenLadenSpeichern(const EinstellungsFenster& fenster, const Text& pfad, bool laden,
                                        Text& listeBeimStart);

}  // namespace ordalis
