// _Form_Anfang: the main window Taa with the name editor RiHaupt, the path field MePfad and the
// create buttons; its handlers run the creation run, the editor aids and the help box.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "app/_subs.h"
#include "lib/Text.h"

class QDialog;
class QLabel;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ordalis {

class TLXEditPop;
class Vorschau;

// The program-wide values, fixed at start-up before any window exists.
struct Programmwerte {
  Text titel = U"Ordalis (Version 9)";
  Text programmOrdner;         // folder of the program file, with its trailing '/'
  Text einstellungsDateiName;  // "ordalis_CHS1.CFG": no folder
  Text zielpfad;               // as passed on the command line, or the program folder
  bool verzeichnisseGewuenscht = true;
  bool dateienGewuenscht = true;
};

// The local paths of the file URLs in dragged data, in their order, with the exact bytes of the
// file names (also those that are not valid UTF-8); other URLs and empty paths are left out.
// "file:///a/b%20c" -> "/a/b c"; "https://x/y" -> nothing.
std::vector<Text> AbgelegtePfade(const QMimeData& daten);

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
  // window's RueckgaengigStapel; both announce whether a snapshot is left. The snapshot goes back
  // into the editor as one step of its own undo (ListeSetzen), so Ctrl+Z brings back what it
  // replaced. When the list is no longer as the function left it (NachFunktionMerken; typed
  // since, say), a question comes first: "Die Liste wurde nach der Funktion geändert. Änderungen
  // verwerfen?"; "Nein" (the default) keeps the list and the snapshot.
  void RueckgaengigMerken();
  void LetzteFunktionRueckgaengig();
  // After the function of the last RueckgaengigMerken (or "Liste leeren") has set the list: notes
  // the list as it left it. Nothing when that RueckgaengigMerken pushed nothing.
  void NachFunktionMerken();

  // The paths dropped onto the window (AbgelegteNamen) into the found-names picker; nothing
  // happens without a path.
  void FormDropFiles(const std::vector<Text>& pfade);

  const Programmwerte& Werte() const { return werte_; }

  // The name editor's own items in the window's context menu, after its ten: "Kalenderrei&he ..."
  // (KalenderZeigen) and, where files are offered, "Dateien aus &Vorlage ..." (VorlageWaehlen) and
  // "&ohne Vorlage (leere Dateien)" (VorlageAblegen, enabled while a template is chosen).
  void EditorMenueErgaenzen(TLXEditPop& menue);

  // The dialog "Kalenderreihe" (Tkk), made for each opening with the edit context menu, centred
  // over the window and shown modally; its series goes to NamenEinfuegen, at the caret, where the
  // editor's own undo takes it back as one step, as it does with "Zahlen / Buchstaben".
  void KalenderZeigen();

  // Shows the hint that fits the first lines of the list (or none), and fits the totals beside it.
  void StrukturHinweisen();

  // The template of the file run, for this session: chosen in VorlageAuswaehlen (app/Vorlagenwahl.h),
  // which opens at the last one chosen; a file that cannot be opened and read as a template
  // (VorlageOeffnen) is named with the reason in a message box and changes nothing. Chosen, it is
  // kept in the group "Vorlage" of Zusatzeinstellungen, and the file button makes copies of it:
  // its caption says so, its hint names the file, and the preview adds the template's extension
  // in place of ".TXT". VorlageAblegen goes back to empty files. Vorlage() is empty without one.
  void VorlageWaehlen();
  void VorlageAblegen();
  const QString& Vorlage() const { return vorlage_; }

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
  // Beside the totals, while the list looks like an outline or table cells (lib/Strukturvermutung.h):
  // "Gliederung? Alt+G", "Tabelle? Alt+T"; a click or the key turns it, as "Spezial-Funktionen" does.
  QPushButton* BuGliederungHinweis;
  QPushButton* BuTabelleHinweis;

  TextListe RueckgaengigStapel;

 signals:
  // The program is to end: after the save of "Abbrechen", Escape, the copy button or a creation run.
  void beendenAngefordert();
  // After every change of the undo stack: whether it holds a snapshot.
  void rueckgaengigMoeglich(bool moeglich);

 public slots:
  // For the settings dialog's click handlers; the ".TXT" option also switches the preview.
  void KopierSchalterZeigen(bool sichtbar);
  void DateiSchalterBeschriften(bool txtEndung);

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
  void showEvent(QShowEvent* ereignis) override;
  // Files and folders dragged from a file manager: taken anywhere on the window, on the two
  // editors too, always as a copy, so the file manager never removes what was dropped.
  void dragEnterEvent(QDragEnterEvent* ereignis) override;
  void dragMoveEvent(QDragMoveEvent* ereignis) override;
  void dropEvent(QDropEvent* ereignis) override;

 private:
  void TastaturZugangEinrichten();
  void FormCreate();
  // Each time the program shows the window, never when the window system shows it again (restored
  // from minimised): brought forward, the editor's caret at the start of the text.
  void FormShow();
  // The outer window centred in the primary screen's work area (integer division toward zero).
  void InArbeitsflaecheZentrieren();
  void FormKeyDown(int taste);
  bool RiHauptKeyPress(int taste, Qt::KeyboardModifiers umschalter);
  // A file run with a template opens it again first: when that fails, a message box names the
  // reason and nothing is made (the program stays open).
  void BuOKVClick(QPushButton* sender);
  // The file button's caption and hint: ".TXT", a template or neither; its key kept.
  void BuOKDBeschriften();
  void BuProgEndeClick();
  void BiZAClick();
  void SpeedButton2Click();
  void SpeedButton1Click();
  void BuListeLoeschenClick();
  // Centred over this window (kept inside the work area), shown modally; returns when it closed.
  void DialogZeigen(QDialog* dialog);
  void BuAlteNamenClick();
  void BuMeineStandardNamenClick();
  void BuZahlenClick();
  void BuSpezialClick();
  // BuSucheHier searches the folder in the path field, any other sender a folder the user chooses.
  void BuSucheHierClick(QPushButton* sender);
  void GefundeneNamenZeigen(const GefundeneNamen& namen);
  void NamenEditorFokussieren();
  // True when the event was a drag of local files and has been dealt with.
  bool DateienZiehen(QEvent* ereignis);
  void BuHilfeClick(QPushButton* sender);
  void Button1Click();

  Programmwerte werte_;
  Fenster fenster_;
  Vorschau* vorschau_;  // the preview of the name list, a child of the window
  QString vorlage_;     // the file run's template; empty: empty files
  bool txtEndung_ = false;
  bool gezeigt_ = false;
  QPoint zentriertBei_;
  // Beside RueckgaengigStapel, one per snapshot: the editor's raw text as the snapshot's function
  // left it; nothing where that is not known.
  std::vector<std::optional<QString>> nachFunktion_;
};

// The settings file EinstellungsDatei for the program's windows (EinstellungenLadenSpeichern of
// Einstellungen with ListeBeimStart). laden true: every stored control gets its value or its
// default, the four options of Tee included (their click handlers run once, their third state is
// switched off); ListeBeimStart becomes the restored list. laden false: the name history is
// brought up to date and the whole file written; a failed save leaves the old file and the
// history as they were. ok false with the reason, naming the file, when the file cannot be read
// or written.
IniErgebnis EinstellungenLadenSpeichern(const Fenster& fenster, bool laden);

}  // namespace ordalis
