// _Form_Funktionen: the dialog "Spezial-Funktionen" (Tff), which rewrites the whole name list at
// once: letter case, capitalised words, reversed lines, a text before or after every line, removal
// or replacement of a typed text, removal of letters, numbers, blanks or special characters; in a
// column of its own an outline turned into paths and umlauts written out.
// Every function first has an undo snapshot taken, then sets the list and closes the dialog.
// "Gliederung → Pfade" (Alt+G): the list as an outline (GliederungLesen, lib/Gliederung.h), one
// full path per line afterwards; a malformed outline is named with its line in a message box, and
// the list stays as it was, without a snapshot. "Umlaute umschreiben" (Alt+U): UmlauteUmschreiben
// (lib/Umschrift.h) on every line.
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
struct RueckgaengigAnschluss {
  std::function<void()> merken;        // RueckgaengigMerken: push the list's trimmed text
  std::function<void()> rueckgaengig;  // LetzteFunktionRueckgaengig: the last snapshot back into the list
  std::function<bool()> moeglich;      // the stack holds at least one snapshot
};

// The lines of the name list as the functions see them: one per paragraph of the editor, the
// empty paragraph after a final line break not counted, so "a\nb\n" -> {"a", "b"} and an empty
// editor has no line at all.
std::vector<Text> ListenZeilen(const QPlainTextEdit& editor);

// Puts a text made of lines into the editor in one step: CR LF, lone CR and lone LF each end a
// line, and a final line break makes no extra empty line: "a\r\nb\r\n" -> "a", "b".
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
  // The snapshot, then the text (when there is one) into the list, and the dialog closed.
  void Uebernehmen(const std::optional<Text>& text);
  void BuZurueckClick();
  void BuAbbrechenClick();
  Text Ergebnis(const QPushButton* sender) const;
  void ZurueckAbfragen();

  QPlainTextEdit* namenEditor_ = nullptr;
  RueckgaengigAnschluss anschluss_;
};

}  // namespace ordalis
