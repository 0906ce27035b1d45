// Namensatz: the common body of the twin dialogs "meine Namen" (Tss) and "bisherige Namen" (Tll):
// four side-by-side editors, each with an "OK" button under it that hands the editor's lines out
// and closes the dialog, and "Abbrechen".
#pragma once

#include <QString>
#include <array>

#include "dialogs/NamenDialog.h"

class QPlainTextEdit;
class QPushButton;

namespace ordalis {

class NamensatzDialog : public NamenDialog {
  Q_OBJECT

 public:
  // Client layout: editors 180 wide at the left edges 10, 200, 390, 580, top 10, editorHoehe
  // high; the "OK" buttons 10 below them, 30 high; "Abbrechen" at left 295, 10 below the "OK"
  // buttons; the client area ends 10 beyond "OK" 4 and "Abbrechen" (770 wide).
  // namenEditor (may be null) gets the keyboard focus whenever the dialog closes.
  // "OK" k hands the not-empty lines of editor k out (namenGewaehlt) and closes the dialog.
  NamensatzDialog(const QString& titel, const QString& listenName, int editorHoehe, QWidget* namenEditor,
                  QWidget* parent);

  QPushButton* AButton;  // "Abbrechen", first in the tab order; Escape presses it
  QPlainTextEdit* Ri1;
  QPlainTextEdit* Ri2;
  QPlainTextEdit* Ri3;
  QPlainTextEdit* Ri4;
  QPushButton* Bu1;
  QPushButton* Bu2;
  QPushButton* Bu3;
  QPushButton* Bu4;

  // The editor's lines that are not empty, each followed by CR LF ("x", "", " " -> "x\r\n \r\n");
  // empty when every line is empty.
  static QString NichtLeereZeilen(const QPlainTextEdit& editor);

 private:
  void Bu1Click(QPushButton* sender);
  void AButtonClick();

  std::array<QPlainTextEdit*, 4> editoren_{};
  std::array<QPushButton*, 4> knoepfe_{};
};

}  // namespace ordalis
