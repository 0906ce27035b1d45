// Vorschau: the live preview of the name editor: what the creation run will do with each line,
// as a mark in a narrow margin inside the editor, in words as the mark's tooltip, and as totals in
// a short grey line beside the label "neue Namen". The plan is worked out off the user-interface
// thread, restarted at every change of the text, the path field, the kind of run or the ".TXT"
// option, when the window becomes active, and 100 ms after a change on disk that can alter it.
//
// Changes made behind the program's back (a terminal, a file manager) are seen by watching every
// folder whose change can alter an outcome: the target, every existing folder on the way of every
// line, and, where a line's way reaches a missing folder, the deepest one that exists, in which
// the missing part would appear ("neu/unter/ganz" with only the target there: the target; after
// `mkdir neu`: the target and neu). Each new plan watches its own folders. At most 1024 folders
// are watched; a plan that needs more, or a folder the system does not let watch (its limit of
// inotify watches reached), makes the preview plan again every 2 s instead, or every ten times
// as long as the plan took, whichever is longer. A folder that changed between the plan's look
// and the start of its watch is told by its change time, and planned again. Neither the plan nor
// the watch touches the disk on the window's thread (app/Ordnerwache.h): on a slow share typing
// never waits for the network.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QThreadPool>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/Ordnerwache.h"
#include "lib/Herstellungsplan.h"

class QLabel;
class QPushButton;

namespace ordalis {

// The name editor RiHaupt: a plain text editor with room at its left edge for a margin widget;
// the editor's outer geometry stays, its text area starts after the margin.
class Namenseditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

  // The margin (a child of the editor) placed beside the text area, breite pixels wide.
  void RandSetzen(QWidget* rand, int breite);
  // The block's rectangle in the coordinates of the text area (and so of the margin).
  QRectF AbsatzRechteck(const QTextBlock& absatz) const {
    return blockBoundingGeometry(absatz).translated(contentOffset());
  }
  // Calls tun(absatz, rechteck) for each block from the first visible one down to the height bis,
  // rechteck as AbsatzRechteck gives it, until tun returns false. Each block's place is taken from
  // the one above it: AbsatzRechteck alone walks down from the top for every block.
  template <class Tun>
  void AbsaetzeBis(qreal bis, Tun&& tun) const {
    QTextBlock absatz = firstVisibleBlock();
    if (!absatz.isValid()) return;
    const QRectF erstes = AbsatzRechteck(absatz);
    for (qreal oben = erstes.top(); absatz.isValid() && oben <= bis; absatz = absatz.next()) {
      const QRectF groesse = blockBoundingRect(absatz);
      if (!tun(absatz, QRectF(erstes.left(), oben, groesse.width(), groesse.height()))) return;
      oben += groesse.height();
    }
  }

 protected:
  void resizeEvent(QResizeEvent* ereignis) override;
  // Shift+F10 opens the context menu, as the menu key does, at the caret: below its line.
  void keyPressEvent(QKeyEvent* ereignis) override;
  // Text pasted or dropped in: its plain text, asked of the source once (the clipboard's owner may
  // be gone at a second request), put in at the caret over the selection as one undo step; a byte
  // order mark at its start (U+FEFF, which Windows editors and spreadsheet exports put before the
  // first line) is left out, it would be part of the first name, and every line end (CR LF, LF, a
  // lone CR as old Mac programs write) is one line break. Where Qt's text is garbled (U+FFFD or
  // NUL: "text/plain" bytes that are not UTF-8), the bytes are asked for and read as a list file is
  // (ListentextLesen, lib/Listentext.h: Windows-1252, UTF-16); an encoding guessed so is said in a
  // message after the insert ("Eingefügter Text als Windows-1252 gelesen."). Data without text
  // changes nothing.
  void insertFromMimeData(const QMimeData* quelle) override;

 private:
  void RandAnordnen();

  QPointer<QWidget> rand_;
  int randBreite_ = 0;
};

// The outcome of one line in words (zeile: the line as typed): Neu "„Briefe“ wird neu angelegt";
// Bereinigt "„Rechnung“ wird neu angelegt (bereinigt aus „Rech?nung*“)"; Vorhanden "„Briefe“ ist
// schon vorhanden (Ordner)" or "(Datei)"; Doppelt "„Briefe“: wie Zeile 3"; Ungueltig "„a/./b“
// wird nicht angelegt: <grund>" (a name that cleaning emptied is quoted as typed, without the
// blanks at its ends); Leer "". Characters that show nothing, and blanks other than the space,
// are written out in the quotes (Sichtbar, lib/Namenszeichen.h): "„f⟨U+0001⟩g“ wird nicht
// angelegt: Steuerzeichen im Namen".
QString VorhabenText(const Planzeile& planzeile, const QString& zeile);

// How the totals are written, from the longest form to the shortest.
enum class Zahlenform {
  Lang,        // "18.176 neu · 194 vorhanden · 911 doppelt · 295 ungültig"
  Kurz,        // "18.176 neu · 194 vorh. · 911 dopp. · 295 ungült."
  Eng,         // "18.176 neu·194 vorh.·911 dopp.·295 ungült."
  Buchstaben,  // "18.176 n · 194 v · 911 d · 295 u"
  Gerundet,    // "18 Tsd. n · 194 v · 911 d · 295 u": from 10.000 whole thousands, from a million "1,2 Mio."
  GerundetEng, // "18 Tsd. n·194 v·911 d·295 u"
};

// The totals in one line in the given form, counts of zero left out, "" when all are zero.
// Numbers with German grouping: 100000 -> "100.000" (Gerundet: "100 Tsd.").
QString ZahlenText(const Planzahlen& zahlen, Zahlenform form = Zahlenform::Lang);

// The longest form that is at most breite pixels wide in the font. Should even the shortest be
// wider, whole counts are left out from the end and "…" stands for them; a count or its word is
// never cut.
QString ZahlenPassend(const Planzahlen& zahlen, const QFontMetrics& schrift, int breite);

class Vorschaurand;

// The totals beside "neue Namen": in the form that fits the label (ZahlenPassend); the whole text
// (Zahlenform::Lang) is the label's tooltip and, after "Vorschau: ", its accessible name, so a
// screen reader reads all of it. The description stays the caret line's outcome.
class Vorschau : public QObject {
  Q_OBJECT

 public:
  // Joins the preview to the main window: the margin goes into editor, the totals into zahlen
  // (placed by the window). ordnerlauf and dateilauf say which create buttons are offered; with
  // both, the folder run is shown, the file run while the mouse is over dateiKnopf or it has the
  // keyboard focus. Nothing is planned while fenster is hidden.
  Vorschau(QWidget& fenster, Namenseditor& editor, QPlainTextEdit& pfad, QLabel& zahlen, QPushButton& dateiKnopf,
           bool ordnerlauf, bool dateilauf);
  // Ends the plan under way; the editor gets its whole width back.
  ~Vorschau() override;

  // The ".TXT" option as the settings dialog announces it.
  void TxtEndungSetzen(bool an);
  // The file run from a template (lib/Vorlage.h): each line gets the template's extension
  // (MitVorlagenEndung) in place of ".TXT"; an empty endung with a template still takes the ".TXT"
  // option out. an false: empty files again.
  void VorlageSetzen(bool an, const Text& endung);

  // Whether the preview shows the file run.
  bool Dateilauf() const;
  // The totals fitted again into their label, after the window gave it another width.
  void ZahlenEinpassen();

  // What the preview knows of a block of the editor: its lines' plan, from the plan shown or, for
  // a block unchanged since, the plan it last showed; null for a block edited since. Valid until
  // the next change of the text or the next plan.
  const std::vector<Planzeile>* AbsatzPlan(const QTextBlock& absatz);
  // The block's outcome in words (VorhabenText of its lines, one a line); "" when none is known.
  QString AbsatzText(const QTextBlock& absatz);
  // The block's mark: that of its first non-blank line.
  std::optional<Vorhaben> AbsatzVorhaben(const QTextBlock& absatz);

 signals:
  // A plan for the current text has been shown.
  void geplant();

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  struct Ergebnis;
  struct Auftrag;

  // The text changed: the running plan is dropped; a new one is started after the pause.
  void TextGeaendert();
  // A new plan after verzoegerung milliseconds, the running one dropped at once.
  void NeuPlanen(int verzoegerung);
  void Planen();
  void Uebernehmen(std::shared_ptr<const Ergebnis> ergebnis);
  // Frees a plan on the worker once the typing has paused: a long list's plan takes milliseconds
  // to give back, which should not run beside the keystrokes.
  void Entsorgen(std::shared_ptr<const Ergebnis> ergebnis);
  void Aufraeumen();
  void ZahlenZeigen();
  void CaretBeschreiben();
  // The folders of plan number auftrag are not all watched: plans again after a while.
  void Nachpruefen(std::uint64_t auftrag);

  QWidget& fenster_;
  Namenseditor& editor_;
  QPlainTextEdit& pfad_;
  QLabel& zahlen_;
  QPushButton& dateiKnopf_;
  QPointer<Vorschaurand> rand_;
  const bool ordnerlauf_;
  const bool dateilauf_;
  bool txtEndung_ = true;
  bool vorlage_ = false;
  Text vorlagenEndung_;
  bool ueberDateiKnopf_ = false;
  bool zuletztDateilauf_ = false;

  std::uint64_t textStand_ = 0;  // counts the edits of the editor's text
  std::uint64_t auftrag_ = 0;    // counts the plans started
  std::shared_ptr<Auftrag> laufend_;           // the plan started last
  std::shared_ptr<const Ergebnis> ergebnis_;  // the plan shown
  std::vector<std::shared_ptr<const Ergebnis>> muell_;  // plans to be freed
  QTimer verzoegerung_;
  QTimer aufraeumen_;
  Ordnerwache wache_;   // the shown plan's folders, watched beside the window
  QTimer nachpruefen_;  // the next plan where watching falls short
  QThreadPool rechner_;
};

}  // namespace ordalis
