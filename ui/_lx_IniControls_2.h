// _lx_IniControls_2 (controls): keeps the state of a list of controls in the control-state file
// (lib/_lx_IniControls_2.h) and puts it back; the position in the caller's lists is the only key.
// Also where the program's settings file lies, and the save that never damages the old file.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/Text.h"
#include "lib/_lx_IniControls_2.h"

class QObject;

namespace ordalis {

// The outcome of a file operation: ok, or the failure in German words for an error box.
struct IniErgebnis {
  bool ok = true;
  QString fehler;
};

// How a control keeps its value in a block, by the first that fits: QListWidget a list; QPlainTextEdit
// and QTextEdit an editor; QLineEdit a single line; QLabel a label; a window, a QFrame or a plain
// QWidget its bounds; anything else nothing.
IniArt IniArtVon(const QObject* control);

// How a boolean-value control keeps its number: a QCheckBox 1 or 0, a QListWidget its current
// row, a plain QFrame or QWidget its background colour as 0x00BBGGRR; anything else an empty field.
enum class IniSchalterArt { Kontrollkaestchen, Liste, Tafel, Andere };
IniSchalterArt IniSchalterArtVon(const QObject* control);

// laden true: every control gets its value from the file, or its default where the file has
// none; a missing file is first created with no blocks. A check box is set to checked exactly
// when its number is 1 (its stateChanged signal fires when that changes its state).
// laden false: writes the whole file from the controls; every editor and line edit in the list
// loses the line breaks at the end of its text.
// When the default lists are not exactly as long as the control lists, a message box says so and
// the program ends at once; the file is not touched. A file that cannot be created, read or
// written ends the operation with ok false and the reason; a failed store leaves the previous
// file whole.
IniErgebnis IniControls(bool laden, const Text& pfad, const QList<QObject*>& stringControls,
                        const std::vector<Text>& standardTexte, const QList<QObject*>& boolControls,
                        const std::vector<std::int32_t>& standardZahlen);

// Writes the bytes to a temporary file in the target's folder and renames it over the target, so
// the target is either the old file or the new one, never a part. ok false with the reason when
// anything fails; the temporary file is then removed.
IniErgebnis DateiSicherSchreiben(const Text& pfad, const std::string& bytes);

// Where the settings file lies: beside the program when the file exists there or the program
// folder can be written to (portable use), else in $XDG_CONFIG_HOME/ordalis/ (when that is an
// absolute path) or ~/.config/ordalis/, which is created when missing.
// ("/opt/ordalis/", "ordalis_CHS1.CFG") -> "/home/anna/.config/ordalis/ordalis_CHS1.CFG".
Text EinstellungsDateiPfad(const Text& programmOrdner, const Text& dateiName);

}  // namespace ordalis
