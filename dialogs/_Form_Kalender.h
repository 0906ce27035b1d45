// _Form_Kalender: the dialog "Kalenderreihe" (Tkk). It hands a calendar series to the name editor
// as a series button of "Zahlen oder Buchstaben" does: the twelve months or the four quarters of a
// year in a chosen form, the ISO weeks of a year, or the days of a month (lib/Kalender.h), every
// line framed by the texts of EdDavor and EdDahinter. What was chosen last (the kind, the year, the
// month, each kind's form and both texts) is kept in the group "Kalender" of Zusatzeinstellungen
// (ui/Zusatzeinstellungen.h) whenever a series is inserted, and comes back each time the dialog is
// made; the first time: months of the current year in the form "01 Januar", no texts.
// Every control has a key of its own, its letter underlined: M, Q, W, T for the kind; J, N, F for
// year, month and form; D, H for the texts; E inserts; Escape or "Abbrechen" closes.
#pragma once

#include <QString>

#include "dialogs/NamenDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ordalis {

enum class Kalenderart { Monate, Quartale, Wochen, Tage };

// The series, one line each followed by CR LF; form counts the kind's forms from 0 in the order
// of Monatsform and Quartalsform (lib/Kalender.h), and is ignored for weeks and days; monat only
// counts for days. Empty for a year outside 1-9999.
// KalenderFolge(Kalenderart::Quartale, 2027, 1, 1, "", "/") -> "2027 Q1/\r\n2027 Q2/\r\n2027 Q3/\r\n2027 Q4/\r\n".
QString KalenderFolge(Kalenderart art, int jahr, int monat, int form, const QString& davor, const QString& dahinter);

class Tkk : public NamenDialog {
  Q_OBJECT

 public:
  // namenEditor (may be null) gets the keyboard focus whenever the dialog closes. "Einfügen" hands
  // the series out (namenGewaehlt), stores the choice and closes the dialog.
  explicit Tkk(QWidget* namenEditor = nullptr, QWidget* parent = nullptr);

  QRadioButton* RbMonate;    // "&Monate"; the four are one Tab stop, the arrow keys move among them
  QRadioButton* RbQuartale;  // "&Quartale"
  QRadioButton* RbWochen;    // "Kalender&wochen"
  QRadioButton* RbTage;      // "&Tage eines Monats"
  QLabel* LaJahr;
  QSpinBox* SeJahr;  // "&Jahr", 1 to 9999
  QLabel* LaMonat;
  QComboBox* CbMonat;  // "Mo&nat", Januar to Dezember; enabled for the days only
  QLabel* LaForm;
  QComboBox* CbForm;  // "&Form": the kind's forms, each shown as its January (or Q1, week 1, day 1) of the year
  QLabel* LaDavor;
  QLineEdit* EdDavor;  // "&davor"
  QLabel* LaDahinter;
  QLineEdit* EdDahinter;  // "da&hinter"
  QLabel* LaVorschau;     // "12 Zeilen: „2027-01“ bis „2027-12“"
  QPushButton* BuEinfuegen;  // "&Einfügen"
  QPushButton* BuAbbrechen;  // "Abbrechen" (Escape)

  Kalenderart Art() const;

 private:
  void FormCreate();
  void EinstellungenLaden();
  void EinstellungenSpeichern() const;
  // The kind, year or form changed: the form list, the month's state and the preview follow.
  void ArtGeaendert();
  void FormenZeigen();
  void VorschauZeigen();
  QString Folge() const;
  void BuEinfuegenClick();

  int monatsform_ = 0;    // the form kept for the months while another kind is shown
  int quartalsform_ = 0;  // the same for the quarters
  bool formenFuellen_ = false;
};

}  // namespace ordalis
