// _Form_Anfang: the main window Taa with the name editor RiHaupt, the path field MePfad and the
// create buttons; its handlers run the creation run, the editor aids and the help box.
#pragma once

#include <QWidget>

#include "app/_subs.h"
#include "lib/Text.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ordalis {

// The program-wide values, fixed at start-up before any window exists.
struct Programmwerte {
  Text titel = U"Ordalis (Version 9)";
  Text programmOrdner;         // folder of the program file, with its trailing '/'
  Text einstellungsDateiName;  // "ordalis_CHS1.CFG": no folder
  Text zielpfad;               // as passed on the command line, or the program folder
  bool verzeichnisseGewuenscht = true;
  bool dateienGewuenscht = true;
};

// HilfeStueckAuspacken: one piece of the help text, stored scrambled: the characters at the odd
// positions (1st, 3rd, ...) of the stored form, each lowered by one fixed offset, in reverse order.
// The codes 'a', 'b' and 'c' select three pieces; every other code the fourth.
Text HilfeStueckAuspacken(Zeichen code);

class Taa : public QWidget {
  Q_OBJECT

 public:
  explicit Taa(const Programmwerte& werte);

  // The other windows, once they all exist; the handlers read the options through Tee.
  void FensterKennen(const Fenster& fenster);

  // Puts the text at the caret, replacing the selection; the caret ends after it. CR LF and
  // lone CR count as line breaks. An empty text changes nothing.
  void NamenEinfuegen(const QString& text);

  // RueckgaengigMerken / LetzteFunktionRueckgaengig of _subs on the name editor and this
  // window's RueckgaengigStapel; both announce whether a snapshot is left.
  void RueckgaengigMerken();
  void LetzteFunktionRueckgaengig();

  const Programmwerte& Werte() const { return werte_; }

  QPlainTextEdit* MePfad;
  QPushButton* BiZA;
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton1;
  QLabel* Label1;
  QPlainTextEdit* RiHaupt;
  QLabel* Label2;
  QPushButton* BuListeLoeschen;
  QPushButton* BuAlteNamen;
  QPushButton* BuMeineStandardNamen;
  QPushButton* BuSucheHier;
  QPushButton* BuSucheAnders;
  QPushButton* BuZahlen;
  QPushButton* BuSpezial;
  QPushButton* BuOKD;
  QPushButton* BuHilfe;
  QPushButton* Button1;
  QPushButton* BuOKV;
  QPushButton* BuProgEnde;

  TextListe RueckgaengigStapel;

 signals:
  // The program is to end: after the save of "Abbrechen", Escape, the copy button or a creation run.
  void beendenAngefordert();
  // After every change of the undo stack: whether it holds a snapshot.
  void rueckgaengigMoeglich(bool moeglich);

 public slots:
  // For the settings dialog's click handlers.
  void KopierSchalterZeigen(bool sichtbar);
  void DateiSchalterBeschriften(bool txtEndung);

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
  void showEvent(QShowEvent* ereignis) override;

 private:
  void FormCreate();
  void FormShow();
  // The outer window centred in the primary screen's work area (integer division toward zero).
  void InArbeitsflaecheZentrieren();
  void FormKeyDown(int taste);
  bool RiHauptKeyPress(int taste, Qt::KeyboardModifiers umschalter);
  void BuOKVClick(QPushButton* sender);
  void BuProgEndeClick();
  void BiZAClick();
  void SpeedButton2Click();
  void SpeedButton1Click();
  void BuListeLoeschenClick();
  void BuHilfeClick(QPushButton* sender);
  void Button1Click();

  Programmwerte werte_;
  Fenster fenster_;
  bool gezeigt_ = false;
  QPoint zentriertBei_;
};

}  // namespace ordalis
