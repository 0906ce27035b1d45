// Dialogfenster: the base of all dialogs of the program. A dialog has no default button: Enter
// presses a button only while that button has the focus (the button takes the key itself); in
// any other control Enter does what that control does with it (a line break in an editor) or
// nothing, so it never closes the dialog by a button the user did not choose.
#pragma once

#include <QDialog>

class QEvent;

namespace ordalis {

// True for a key press of Return or of Enter on the keypad, whatever modifiers are held.
bool IstEingabetaste(const QEvent& ereignis);

class Dialogfenster : public QDialog {
  Q_OBJECT

 public:
  Dialogfenster(QWidget* parent, Qt::WindowFlags fensterArt);

 protected:
  // Enter that a control has left to the dialog ends here; every other key as in QDialog
  // (Escape closes the dialog).
  void keyPressEvent(QKeyEvent* ereignis) override;
};

}  // namespace ordalis
