// _Form_Funktionen: the dialog "Spezial-Funktionen" (Tff), which rewrites the whole name list at
// once: letter case, capitalised words, reversed lines, a text before or after every line, removal
// or replacement of a typed text, removal of letters, numbers, blanks or special characters; in a
// column of its own an outline turned into paths, umlauts written out, spreadsheet columns turned
// into levels and a name set put beneath every line.
// Every function first has an undo snapshot taken, then sets the list as one step of the editor's
// own undo (Ctrl+Z takes it back, Ctrl+Shift+Z brings it again) and closes the dialog.
// "Gliederung → Pfade" (Alt+G): the list as an outline (GliederungLesen, lib/Gliederung.h), one
// full path per line afterwards; a malformed outline is named with its line in a message box, and
// the list stays as it was, without a snapshot. "Umlaute umschreiben" (Alt+U): UmlauteUmschreiben
// (lib/Umschrift.h) on every line. "Spalten → Ebenen" (Alt+S): each line's TAB-separated cells
// joined as levels (SpaltenAlsEbenen, lib/Spalten.h); an empty cell before a filled one is named
// with its line, the list kept, as for the outline. "Gerüst darunter …" (Alt+D): a menu of the four
// sets of "meine Namen" (Liste 1 to 4, each showing its first lines; an empty one cannot be
// chosen; the digit chooses, Esc goes back to the dialog); the chosen set's lines go beneath every
// line of the list (SkelettDarunter, lib/Skelett.h). "letzte Funktion rückgängig" (Alt+R) takes
// the last function back. "Abbrechen" has the focus each time the dialog opens.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "dialogs/Dialogfenster.h"
#include "lib/Text.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ordalis {

// How the dialog reaches the undo stack of the name list, which belongs to the list's owner
// (the main window, which shares the stack with "Liste leeren"). Each may be empty.
// The lines of "meine Namen", Liste nummer (1 to 4), as their owner holds them now.
using Namensatzquelle = std::function<std::vector<Text>(int nummer)>;

struct RueckgaengigAnschluss {
  std::function<void()> merken;        // RueckgaengigMerken: push the list's trimmed text
  std::function<void()> rueckgaengig;  // LetzteFunktionRueckgaengig: the last snapshot back into the list
  std::function<bool()> moeglich;      // the stack holds at least one snapshot
  std::function<void()> gesetzt = {};  // NachFunktionMerken: the function's result is in the list now
};

// The lines of the name list as the functions see them: one per paragraph of the editor, the
// empty paragraph after a final line break not counted, so "a\nb\n" -> {"a", "b"} and an empty
// editor has no line at all.
std::vector<Text> ListenZeilen(const QPlainTextEdit& editor);

// Puts a text made of lines into the editor in place of all it holds, as one step of the editor's
// own undo, the caret at the start: CR LF, lone CR and lone LF each end a line, and a final line
// break makes no extra empty line: "a\r\nb\r\n" -> "a", "b".
void ListeSetzen(QPlainTextEdit& editor, const Text& text);

// "Jeder Erste Buchstabe Groß": a letter (IstBuchstabe) that stands first or follows a character
// that is not a letter becomes upper case, a letter after a letter lower case; everything else
// stays. "mÜLLER-lüdenscheidt 2te" -> "Müller-Lüdenscheidt 2Te".
Text JederErsteGross(const Text& text);

class Tff : public Dialogfenster {
  Q_OBJECT

 public:
  explicit Tff(QWidget* parent = nullptr);

  // The name list the functions rewrite, and the undo stack that goes with it. Until they are
  // known the function buttons only close the dialog.
  void NamenlisteKennen(QPlainTextEdit* namenEditor, RueckgaengigAnschluss anschluss);
  // Where "Gerüst darunter …" finds the name sets; until it is known every set counts as empty.
  void NamensaetzeKennen(Namensatzquelle quelle) { namensaetze_ = std::move(quelle); }

  // "Gliederung → Pfade" and "Spalten → Ebenen" as their buttons do them, without the dialog
  // shown: for the main window's hint that the list looks like one (lib/Strukturvermutung.h).
  void GliederungAnwenden() { BuGliederungClick(); }
  void SpaltenAnwenden() { BuSpaltenClick(); }

  QFrame* PaBuch;
  QPushButton* BuAlleKlein;
  QPushButton* BuAlleGross;
  QPushButton* BuJeder1;
  QPushButton* BuUmdrehen;
  QFrame* PaEdit;
  QLineEdit* EdZeichenVor;
  QPushButton* BuDavor;
  QLineEdit* EdZeichenHint;
  QPushButton* BuDahinter;
  QLineEdit* EdZeichenEnt;
  QPushButton* BuEntfernen;
  QLineEdit* EdZeichenErs;
  QLineEdit* EdZeichenMit;
  QPushButton* BuErsetzen;
  QFrame* PaEntf;
  QPushButton* BuAlleB;
  QPushButton* BuAlleZ;
  QPushButton* BuAlleLeer;
  QPushButton* BuAlleS;
  QFrame* PaStruktur;  // the column right of PaEntf
  QPushButton* BuGliederung;
  QPushButton* BuUmschreiben;
  QPushButton* BuSpalten;
  QPushButton* BuGeruest;
  QPushButton* BuZurueck;
  QPushButton* BuAbbrechen;
  QLabel* LaDummiFuerTextWidth;  // never visible: measures the button captions

 public slots:
  // BuZurueck is enabled exactly while the undo stack holds a snapshot; for the owner's signal
  // after every change of the stack ("Liste leeren" included).
  void ZurueckFreigeben(bool moeglich);

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  void FormCreate();
  void BuAlleKleinClick(QPushButton* sender);
  void BuGliederungClick();
  void BuSpaltenClick();
  void BuGeruestClick();
  // The paths of a function that may refuse the list: taken (Uebernehmen), or the reason shown
  // in a warning titled like the button, the list kept and the dialog closed without a snapshot.
  void PfadeUebernehmen(bool ok, const std::vector<Text>& pfade, const QString& titel, const QString& fehler);
  // The snapshot, then the text (when there is one) into the list, and the dialog closed.
  void Uebernehmen(const std::optional<Text>& text);
  void BuZurueckClick();
  void BuAbbrechenClick();
  Text Ergebnis(const QPushButton* sender) const;
  void ZurueckAbfragen();

  QPlainTextEdit* namenEditor_ = nullptr;
  RueckgaengigAnschluss anschluss_;
  Namensatzquelle namensaetze_;
};

}  // namespace ordalis
