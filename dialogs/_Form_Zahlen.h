// _Form_Zahlen: the dialog "Zahlen oder Buchstaben" (Tzz). Each of its 30 series buttons hands
// a numbered or lettered series of names to the name editor, every name framed by the texts of
// EdDavor and EdDahinter.
#pragma once

#include <QString>
#include <array>

#include "dialogs/NamenDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ordalis {

// The series of a series button's tag, one name per line, each followed by CR LF:
// tag n >= 1: the numbers 1 to n, zero-padded to the digits of n (n = 10 -> "01" to "10");
// tag -1: the letters A to Z; tag -2: a to z; any other tag: nothing.
// ZahlenFolge(3, "davor", "dahinter") -> "davor1dahinter\r\ndavor2dahinter\r\ndavor3dahinter\r\n".
QString ZahlenFolge(int tag, const QString& davor, const QString& dahinter);

class Tzz : public NamenDialog {
  Q_OBJECT

 public:
  // namenEditor (may be null) gets the keyboard focus whenever the dialog closes. A series
  // button hands its series out (ZahlenFolge with the fields' texts as they stand, namenGewaehlt)
  // and closes the dialog.
  explicit Tzz(QWidget* namenEditor = nullptr, QWidget* parent = nullptr);

  // The series buttons by index 1 to 30 (element 0 unused): row r, column c (from 1) is
  // (r - 1) * 10 + c. Captions "1" to "20", "30" to "100", "AZ", "az"; each button's "Tag"
  // property holds its tag: 1 to 20, 30 to 100, -1 for "AZ", -2 for "az".
  std::array<QPushButton*, 31> FolgeKnoepfe{};

  QLabel* LaDavor;
  QLineEdit* EdDavor;        // "davor" until the settings load gives it the stored text
  QLabel* LaDahinter;
  QLineEdit* EdDahinter;     // "dahinter" likewise
  QPushButton* BuAbbrechen;  // first in the tab order; Escape presses it

 private:
  void FormCreate();
  void BuFolgeClick(QPushButton* sender);
  void BuAbbrechenClick();
};

}  // namespace ordalis
