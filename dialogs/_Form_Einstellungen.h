// _Form_Einstellungen: the dialog "Einstellungen" (Tee) with the program's four options. Its check
// boxes are the options' only copy while the program runs; two of them act on the main window at
// once through their click handlers, which announce the new state as signals.
#pragma once

#include "dialogs/Dialogfenster.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace ordalis {

class Tee : public Dialogfenster {
  Q_OBJECT

 public:
  // dateienGewuenscht false (started with "V" alone) hides the ".TXT" row; the option stays.
  explicit Tee(bool dateienGewuenscht, QWidget* parent = nullptr);

  // Each box starts in the grayed third state, which the settings load always leaves.
  QCheckBox* CheSchalterKopieSichtbar;  // the main window's copy button is shown
  QCheckBox* CheReturnTaste;            // Ctrl+Enter in the name editor presses the create button
  QCheckBox* CheAutoSelect;             // the name editor's text is selected at start-up
  QCheckBox* CheTxt;                    // new file names end in ".txt"
  QLabel* Label2;
  QLabel* Label4;
  QLabel* Label1;
  QLabel* LaTxt;
  QPushButton* BuOK;

  // What two options say, for the main window: Ctrl+Enter in the name editor presses the create
  // button; new file names end in ".txt".
  bool MitEingabetaste() const;
  bool MitTxtEndung() const;
  // Its fixed size before it is shown: 420 wide, down to below "OK".
  void GroesseFestlegen();

 signals:
  // From CheSchalterKopieSichtbarClick at every change of its box: the copy button's visibility.
  void kopierSchalterSichtbar(bool sichtbar);
  // From CheTxtClick at every change of its box: whether file names get ".txt".
  void txtEndung(bool an);

 private:
  void FormCreate(bool dateienGewuenscht);
  void CheSchalterKopieSichtbarClick();
  void CheTxtClick();
};

}  // namespace ordalis
