/*
 * Rewrites a whole name list in one go: a button click reads the editor's lines, makes new lines
 * from them and puts these back as one text. ListenZeilen supplies the lines, Ergebnis or a
 * library call transforms them, Zeilenweise or GanzerText joins them with CR LF, and ListeSetzen
 * writes the result to the editor. Uebernehmen is the common last step of the functions and keeps
 * the order snapshot, new text, notice to the owner, close. The undo stack is not held here but
 * reached through the callbacks in anschluss_, so the dialog changes nothing until
 * NamenlisteKennen has supplied the editor.
 */
#include "dialogs/_Form_Funktionen.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "lib/Gliederung.h"
#include "lib/Skelett.h"
#include "lib/Spalten.h"
#include "lib/Umschrift.h"
#include "lib/_lx_ZeichenEinfach_1.h"
#include "lib/_lx_ZeichenKomplex_1.h"
#include "ui/Schrift.h"
#include "ui/Tasten.h"
#include "ui/TextQt.h"
#include "ui/_lx_Dialog_1.h"

namespace ordalis {

namespace {

// Row n of a panel starts at n * 45. The fourth row thus starts at 135 and its 30 high button ends
// at 165, which is kPanelHoehe. The constructor passes the buttons' tops as plain numbers (0, 45,
// 90, 135), so a new row distance has to be carried over there and into the panel height.
constexpr int kZeilenAbstand = 45;
constexpr int kKnopfHoehe = 30;
constexpr int kMarkeBreite = 35;
constexpr int kMarkeHoehe = 30;
constexpr int kPanelHoehe = 165;
// ListeSetzen folds this pair back into a single paragraph break, so it does not add empty lines
// to the editor.
const Text kZeilenende = U"\r\n";

QFrame* NeuesPanel(QWidget* eltern, const char* name) {
  auto* panel = new QFrame(eltern);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::NoFrame);
  return panel;
}

// The black marker at the left edge of a row.
QLabel* NeueMarke(QWidget* panel, int zeile) {
  auto* marke = new QLabel(panel);
  // zeile counts from 0, the object name from 1: row 0 of PaBuch gives "MarkePaBuch1".
  marke->setObjectName(QStringLiteral("Marke%1%2").arg(panel->objectName()).arg(zeile + 1));
  marke->setGeometry(0, zeile * kZeilenAbstand, kMarkeBreite, kMarkeHoehe);
  marke->setAlignment(Qt::AlignCenter);
  // A label does not paint its own background by default; without this the white sign would stand
  // on the dialog's colour instead of black.
  marke->setAutoFillBackground(true);
  QPalette farben = marke->palette();
  farben.setColor(QPalette::Window, Qt::black);
  farben.setColor(QPalette::WindowText, Qt::white);
  marke->setPalette(farben);
  marke->setFont(DialogSchrift(24, false));
  return marke;
}

void Marke(QWidget* panel, int zeile, const QString& zeichen) { NeueMarke(panel, zeile)->setText(zeichen); }

void Marke(QWidget* panel, int zeile, const QPixmap& bild) { NeueMarke(panel, zeile)->setPixmap(bild); }

// A 35 x 30 two-colour picture, white on black, without smoothing, drawn by zeichnen (which
// starts with a white brush and no pen).
template <typename Zeichnen>
QPixmap Bild(Zeichnen&& zeichnen) {
  // A new pixmap's content is undefined until it is filled, hence the fill before the painter
  // starts.
  QPixmap bild(kMarkeBreite, kMarkeHoehe);
  bild.fill(Qt::black);
  QPainter p(&bild);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  zeichnen(p);
  return bild;
}

// A double arrow pointing left and right: every line turned round.
QPixmap DoppelpfeilBild() {
  return Bild([](QPainter& p) {
    p.drawRect(11, 13, 13, 4);
    p.drawPolygon(QPolygon({QPoint(4, 15), QPoint(12, 7), QPoint(12, 23)}));
    p.drawPolygon(QPolygon({QPoint(31, 15), QPoint(23, 7), QPoint(23, 23)}));
  });
}

// An arrow pointing up: a text taken out of every line.
QPixmap PfeilHochBild() {
  return Bild([](QPainter& p) {
    p.drawRect(15, 13, 5, 13);
    p.drawPolygon(QPolygon({QPoint(17, 3), QPoint(8, 13), QPoint(27, 13)}));
  });
}

// A table of three columns: cells turned into levels.
QPixmap TabelleBild() {
  return Bild([](QPainter& p) {
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(5, 7, 25, 16);
    p.drawLine(5, 12, 30, 12);
    p.drawLine(13, 7, 13, 23);
    p.drawLine(22, 7, 22, 23);
  });
}

// A trunk with two branches: the same folders beneath every line.
QPixmap GeruestBild() {
  return Bild([](QPainter& p) {
    p.drawRect(6, 3, 9, 5);
    p.drawRect(21, 11, 9, 6);
    p.drawRect(21, 20, 9, 6);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(10, 5, 10, 23);
    p.drawLine(10, 14, 22, 14);
    p.drawLine(10, 23, 22, 23);
  });
}

// A set's entry in the menu of "Gerüst darunter …": the digit as its key, then the first lines
// as far as about 40 characters go. "Liste &2: Rechnungen, Verträge/2027, …"
QString SatzEintrag(int nummer, const std::vector<Text>& zeilen) {
  // The length is tested before a line is added and without the separator. With 30 characters
  // gathered, a line of 10 still fits (40 is not above 40), while one of 11 ends the text with the
  // ellipsis. The first line that is not blank goes in whole, however long it is.
  QString anfang;
  for (const Text& zeile : zeilen) {
    const QString z = NachQt(zeile).trimmed();
    if (z.isEmpty()) continue;
    if (!anfang.isEmpty() && anfang.size() + z.size() > 40) {
      anfang += QStringLiteral(", \u2026");
      break;
    }
    anfang += (anfang.isEmpty() ? QString() : QStringLiteral(", ")) + z;
  }
  // Reached when the set has no lines or just blank ones; the entry still needs a caption,
  // although BuGeruestClick disables it.
  if (anfang.isEmpty()) anfang = QStringLiteral("leer");
  // A single & in a menu text marks the key of the entry, so those in the names are doubled and
  // the digit stays the key. The names are put in by the last arg call, so a "%1" inside a name is
  // not taken for a place to fill.
  return QStringLiteral("Liste &%1: %2").arg(nummer).arg(anfang.replace('&', QStringLiteral("&&")));
}

// The width stays 0 until FormCreate has measured the caption, so a button made here after that
// call would not be visible. oben is in pixels, unlike the row number that NeuesFeld takes.
QPushButton* NeuerKnopf(QWidget* eltern, const char* name, int links, int oben, const QString& text) {
  auto* knopf = new QPushButton(text, eltern);
  knopf->setObjectName(name);
  knopf->setGeometry(links, oben, 0, kKnopfHoehe);
  return knopf;
}

// The field is 20 high and moved down by 5, which centres it beside the 30 high button of the same
// row.
QLineEdit* NeuesFeld(QWidget* eltern, const char* name, int links, int zeile) {
  auto* feld = new QLineEdit(eltern);
  feld->setObjectName(name);
  feld->setGeometry(links, zeile * kZeilenAbstand + 5, 65, 20);
  return feld;
}

// Each line through f, each result followed by CR LF.
template <typename Funktion>
Text Zeilenweise(const std::vector<Text>& zeilen, std::size_t zusatz, Funktion&& f) {
  // zusatz is the number of characters that f adds to a line and serves the reservation alone:
  // lines of 3 and 5 characters with zusatz 2 reserve (3+2+2) + (5+2+2) = 16. A wrong value costs
  // time but does not change the text.
  std::size_t laenge = 0;
  for (const Text& zeile : zeilen) laenge += zeile.size() + zusatz + kZeilenende.size();
  Text text;
  text.reserve(laenge);
  for (const Text& zeile : zeilen) {
    f(text, zeile);
    text += kZeilenende;
  }
  return text;
}

// The whole text: every line followed by CR LF.
Text GanzerText(const std::vector<Text>& zeilen) {
  return Zeilenweise(zeilen, 0, [](Text& r, const Text& zeile) { r += zeile; });
}

}  // namespace

std::vector<Text> ListenZeilen(const QPlainTextEdit& editor) {
  // The document's raw text in one piece (paragraphs separated by U+2029, nothing replaced) is
  // much faster on long lists than a walk over the blocks; the lines are the same.
  const Text roh = AusQt(editor.document()->toRawText());
  std::vector<Text> zeilen;
  std::size_t anfang = 0;
  // i runs up to and including roh.size(), so that the end of the text closes the last line as a
  // separator would. "a", separator, "b" gives "a" at i = 1 and "b" at i = 3.
  for (std::size_t i = 0; i <= roh.size(); ++i) {
    // U+2028 is a line break within a paragraph; it splits the text here too, so one paragraph can
    // yield several lines.
    if (i < roh.size() && roh[i] != U'\u2029' && roh[i] != U'\u2028') continue;
    zeilen.emplace_back(roh, anfang, i - anfang);
    anfang = i + 1;
  }
  // The loop adds at least one line, even for an empty text, so back() has an element to look at.
  // One empty line at most is dropped: "a" followed by two breaks gives "a" and one empty line.
  if (zeilen.back().empty()) zeilen.pop_back();
  return zeilen;
}

void ListeSetzen(QPlainTextEdit& editor, const Text& text) {
  Text zeilen;
  zeilen.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Zeichen c = text[i];
    if (c == U'\r') {
      // The LF of a CR LF pair is skipped, so the pair counts as one break. "a\r\n\r\nb" becomes
      // "a\n\nb", which keeps its one empty line.
      if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      zeilen.push_back(U'\n');
    } else {
      zeilen.push_back(c);
    }
  }
  // Takes off a single final break, the counterpart of the one that Zeilenweise writes after its
  // last line. Empty lines before it survive the round trip.
  if (!zeilen.empty() && zeilen.back() == U'\n') zeilen.pop_back();
  // Not setPlainText: that would empty the editor's undo history, and with it all typed before.
  QTextCursor cursor(editor.document());
  // The edit block binds the removal of the old text and the insertion of the new one into one
  // undo step.
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(NachQt(zeilen));
  cursor.endEditBlock();
  // The insertion leaves the editor's caret behind the new text; a fresh cursor on the document
  // stands at position 0.
  editor.setTextCursor(QTextCursor(editor.document()));
}

// Both case versions are made of the whole text and then picked from character by character at the
// same index, so TextGross and TextKlein have to keep the length. The single state is whether the
// previous character was a letter. A line break is none, so each line starts afresh and the joined
// list can be passed in one piece: "ab\r\ncd" becomes "Ab\r\nCd".
Text JederErsteGross(const Text& text) {
  const Text gross = TextGross(text);
  const Text klein = TextKlein(text);
  Text ergebnis = text;
  bool nachBuchstabe = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool buchstabe = IstBuchstabe(text[i]);
    if (buchstabe) ergebnis[i] = nachBuchstabe ? klein[i] : gross[i];
    nachBuchstabe = buchstabe;
  }
  return ergebnis;
}

// With Qt::CustomizeWindowHint the title bar gets just the parts named here: title, system menu
// and close button.
Tff::Tff(QWidget* parent)
    : Dialogfenster(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("Tff");
  setWindowTitle(QStringLiteral("Spezial-Funktionen"));
  setFont(DialogSchrift(11, false));

  // Made first so that "Abbrechen" heads the focus chain; it has the focus each time the dialog
  // opens (showEvent).
  BuAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BuAbbrechen->setObjectName("BuAbbrechen");
  BuAbbrechen->resize(120, kKnopfHoehe);
  BuAbbrechen->setFont(DialogSchrift(11, true));
  BuZurueck = new QPushButton(QStringLiteral("letzte Funktion rückgängig"), this);
  BuZurueck->setObjectName("BuZurueck");
  BuZurueck->resize(180, kKnopfHoehe);
  BuZurueck->setFont(DialogSchrift(11, true));
  // Stays disabled until ZurueckFreigeben or ZurueckAbfragen reports a snapshot.
  BuZurueck->setEnabled(false);

  // Each button is a direct child of its panel. FormCreate finds the buttons through that
  // parentage, so one placed in a nested widget would be neither measured nor counted for the
  // panel's width.
  PaBuch = NeuesPanel(this, "PaBuch");
  Marke(PaBuch, 0, QStringLiteral("k"));
  BuAlleKlein = NeuerKnopf(PaBuch, "BuAlleKlein", 45, 0, QStringLiteral("alle Buchstaben kleinmachen"));
  Marke(PaBuch, 1, QStringLiteral("G"));
  BuAlleGross = NeuerKnopf(PaBuch, "BuAlleGross", 45, 45, QStringLiteral("alle Buchstaben großmachen"));
  Marke(PaBuch, 2, QStringLiteral("Gk"));
  BuJeder1 = NeuerKnopf(PaBuch, "BuJeder1", 45, 90, QStringLiteral("Jeder Erste Buchstabe Groß"));
  Marke(PaBuch, 3, DoppelpfeilBild());
  BuUmdrehen = NeuerKnopf(PaBuch, "BuUmdrehen", 45, 135, QStringLiteral("jede Zeile umdrehen"));

  PaEdit = NeuesPanel(this, "PaEdit");
  Marke(PaEdit, 0, QStringLiteral(">"));
  EdZeichenVor = NeuesFeld(PaEdit, "EdZeichenVor", 45, 0);
  BuDavor = NeuerKnopf(PaEdit, "BuDavor", 125, 0, QStringLiteral("vor jede Zeile schreiben"));
  Marke(PaEdit, 1, QStringLiteral("<"));
  EdZeichenHint = NeuesFeld(PaEdit, "EdZeichenHint", 45, 1);
  BuDahinter = NeuerKnopf(PaEdit, "BuDahinter", 125, 45, QStringLiteral("hinter jede Zeile schreiben"));
  Marke(PaEdit, 2, PfeilHochBild());
  EdZeichenEnt = NeuesFeld(PaEdit, "EdZeichenEnt", 45, 2);
  BuEntfernen = NeuerKnopf(PaEdit, "BuEntfernen", 125, 90, QStringLiteral("aus jeder Zeile entfernen"));
  Marke(PaEdit, 3, QStringLiteral("E"));
  EdZeichenErs = NeuesFeld(PaEdit, "EdZeichenErs", 45, 3);
  EdZeichenMit = NeuesFeld(PaEdit, "EdZeichenMit", 125, 3);
  BuErsetzen = NeuerKnopf(PaEdit, "BuErsetzen", 205, 135, QStringLiteral("ersetzen"));

  PaEntf = NeuesPanel(this, "PaEntf");
  Marke(PaEntf, 0, QStringLiteral("B"));
  BuAlleB = NeuerKnopf(PaEntf, "BuAlleB", 45, 0, QStringLiteral("alle Buchstaben entfernen"));
  Marke(PaEntf, 1, QStringLiteral("Z"));
  BuAlleZ = NeuerKnopf(PaEntf, "BuAlleZ", 45, 45, QStringLiteral("alle Zahlen entfernen"));
  Marke(PaEntf, 2, QStringLiteral("L"));
  BuAlleLeer = NeuerKnopf(PaEntf, "BuAlleLeer", 45, 90, QStringLiteral("alle Leerzeichen entfernen"));
  Marke(PaEntf, 3, QStringLiteral("S"));
  BuAlleS = NeuerKnopf(PaEntf, "BuAlleS", 45, 135, QStringLiteral("alle Sonderzeichen entfernen"));

  PaStruktur = NeuesPanel(this, "PaStruktur");
  Marke(PaStruktur, 0, QStringLiteral("/"));
  BuGliederung = NeuerKnopf(PaStruktur, "BuGliederung", 45, 0, QStringLiteral("Gliederung \u2192 Pfade"));
  Marke(PaStruktur, 1, QStringLiteral("ae"));
  BuUmschreiben = NeuerKnopf(PaStruktur, "BuUmschreiben", 45, 45, QStringLiteral("Umlaute umschreiben"));
  Marke(PaStruktur, 2, TabelleBild());
  BuSpalten = NeuerKnopf(PaStruktur, "BuSpalten", 45, 90, QStringLiteral("Spalten \u2192 Ebenen"));
  Marke(PaStruktur, 3, GeruestBild());
  BuGeruest = NeuerKnopf(PaStruktur, "BuGeruest", 45, 135, QStringLiteral("Gerüst darunter \u2026"));
  // The arrow would be read out as a sign; the name says what the button does.
  BuGliederung->setAccessibleName(QStringLiteral("Gliederung in Pfade umwandeln"));
  BuUmschreiben->setAccessibleName(QStringLiteral("Umlaute umschreiben"));
  BuSpalten->setAccessibleName(QStringLiteral("Spalten in Ordnerebenen umwandeln"));
  BuGeruest->setAccessibleName(QStringLiteral("Gerüst aus meinen Namen unter jede Zeile"));

  // The fields have no caption of their own; their buttons say what they are for.
  EdZeichenVor->setAccessibleName(QStringLiteral("Text vor jede Zeile"));
  EdZeichenHint->setAccessibleName(QStringLiteral("Text hinter jede Zeile"));
  EdZeichenEnt->setAccessibleName(QStringLiteral("Text zum Entfernen"));
  EdZeichenErs->setAccessibleName(QStringLiteral("Text zum Ersetzen"));
  EdZeichenMit->setAccessibleName(QStringLiteral("ersetzen durch"));

  LaDummiFuerTextWidth = new QLabel(this);
  LaDummiFuerTextWidth->setObjectName("LaDummiFuerTextWidth");
  LaDummiFuerTextWidth->hide();

  // Tab order: "Abbrechen", the panels from left to right (each field before its button), the undo.
  const QList<QWidget*> reihe = {BuAbbrechen,  BuAlleKlein,  BuAlleGross,  BuJeder1,     BuUmdrehen,
                                 EdZeichenVor, BuDavor,      EdZeichenHint, BuDahinter,  EdZeichenEnt,
                                 BuEntfernen,  EdZeichenErs, EdZeichenMit,  BuErsetzen,  BuAlleB,
                                 BuAlleZ,      BuAlleLeer,   BuAlleS,       BuGliederung, BuUmschreiben,
                                 BuSpalten,    BuGeruest,    BuZurueck};
  // A call places one widget directly behind another, so the pairs have to run from front to back
  // for the whole chain to come out in this order.
  for (qsizetype i = 1; i < reihe.size(); ++i) QWidget::setTabOrder(reihe[i - 1], reihe[i]);

  // These buttons turn the list into a text without ever refusing it, so they share one handler,
  // and Ergebnis tells them apart by pointer. A button added here needs a branch of its own there,
  // because Ergebnis treats a button it does not recognise like BuAlleS. The other three of
  // PaStruktur may refuse the list or ask first and have their own handlers.
  for (QPushButton* knopf : {BuAlleKlein, BuAlleGross, BuJeder1, BuUmdrehen, BuDavor, BuDahinter, BuEntfernen,
                             BuErsetzen, BuAlleB, BuAlleZ, BuAlleLeer, BuAlleS, BuUmschreiben})
    connect(knopf, &QPushButton::clicked, this, [this, knopf] { BuAlleKleinClick(knopf); });
  connect(BuGliederung, &QPushButton::clicked, this, &Tff::BuGliederungClick);
  connect(BuSpalten, &QPushButton::clicked, this, &Tff::BuSpaltenClick);
  connect(BuGeruest, &QPushButton::clicked, this, &Tff::BuGeruestClick);
  connect(BuZurueck, &QPushButton::clicked, this, &Tff::BuZurueckClick);
  connect(BuAbbrechen, &QPushButton::clicked, this, &Tff::BuAbbrechenClick);

  FormCreate();
  // After FormCreate: a new caption takes a button's key away.
  TasteGeben(*BuGliederung, QKeySequence(Qt::ALT | Qt::Key_G));
  TasteGeben(*BuUmschreiben, QKeySequence(Qt::ALT | Qt::Key_U));
  TasteGeben(*BuSpalten, QKeySequence(Qt::ALT | Qt::Key_S));
  TasteGeben(*BuGeruest, QKeySequence(Qt::ALT | Qt::Key_D));
  TasteGeben(*BuZurueck, QKeySequence(Qt::ALT | Qt::Key_R));
}

// Sizes the buttons by their captions, the panels by their buttons and the window by the panels,
// in that order because each step reads the result of the one before. It is meant to run once: the
// blanks are added to the captions themselves, so a second run would add them again and widen
// everything.
void Tff::FormCreate() {
  // The label has to measure in the font of the buttons, or the widths would not fit the captions.
  LaDummiFuerTextWidth->setFont(BuAlleKlein->font());
  int x = 10;
  for (QFrame* panel : {PaBuch, PaEdit, PaEntf, PaStruktur}) {
    panel->setAutoFillBackground(false);
    int breiteste = 0;
    int rechts = 0;
    for (QPushButton* knopf : panel->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
      const QString text = QStringLiteral("  ") + knopf->text() + QStringLiteral("   ");
      knopf->setText(text);
      // The label's own size hint leaves trailing blanks out; the caption's advance keeps them.
      LaDummiFuerTextWidth->setText(text);
      LaDummiFuerTextWidth->resize(LaDummiFuerTextWidth->fontMetrics().horizontalAdvance(text),
                                   LaDummiFuerTextWidth->fontMetrics().height());
      knopf->resize(LaDummiFuerTextWidth->width(), knopf->height());
      breiteste = std::max(breiteste, knopf->width());
      rechts = std::max(rechts, knopf->x() + knopf->width());
    }
    // PaEdit's last row holds two fields before its button; never cut that button off.
    const int breite = std::max(breiteste + (panel == PaEdit ? 125 : 45), rechts);
    // 45 and 125 are the left edges of the button column. With a widest button of 200 and a last
    // one of 90, PaEdit gets max(125 + 200, 205 + 90) = 325; if the last one is 130 wide, its
    // right edge at 335 wins.
    panel->setGeometry(x, 10, breite, kPanelHoehe);
    x += panel->width() + 20;
  }
  // The panels start at 10 and are 165 high, so this row lies at 10 + 165 + 20 = 195. The window
  // ends 10 below the 30 high buttons, at 235.
  BuZurueck->move(10, PaBuch->y() + PaBuch->height() + 20);
  BuAbbrechen->move(PaEdit->x() + (PaEdit->width() - BuAbbrechen->width()) / 2, BuZurueck->y());
  setFixedSize(PaStruktur->x() + PaStruktur->width() + 10, BuAbbrechen->y() + BuAbbrechen->height() + 10);
}

// The editor is kept as a plain pointer and not owned, so it has to exist for as long as the
// functions may be used. The undo button is brought up to date at once, since the stack may
// already hold snapshots.
void Tff::NamenlisteKennen(QPlainTextEdit* namenEditor, RueckgaengigAnschluss anschluss) {
  namenEditor_ = namenEditor;
  anschluss_ = std::move(anschluss);
  ZurueckAbfragen();
}

void Tff::ZurueckFreigeben(bool moeglich) { BuZurueck->setEnabled(moeglich); }

// Without a callback the button keeps its present state.
void Tff::ZurueckAbfragen() {
  if (anschluss_.moeglich) ZurueckFreigeben(anschluss_.moeglich());
}

// The stack may have changed while the dialog was hidden, so the undo button is updated before the
// dialog appears.
void Tff::showEvent(QShowEvent* ereignis) {
  ZurueckAbfragen();
  Dialogfenster::showEvent(ereignis);
  // Not where the last opening left it (a function button clicked, a field typed in).
  BuAbbrechen->setFocus();
}

// Computes the new list text for one button and changes nothing. The callers check namenEditor_
// first, because it is dereferenced without a test.
Text Tff::Ergebnis(const QPushButton* sender) const {
  const std::vector<Text> zeilen = ListenZeilen(*namenEditor_);
  const auto feld = [](const QLineEdit* ed) { return AusQt(ed->text()); };
  if (sender == BuAlleKlein) return TextKlein(GanzerText(zeilen));
  if (sender == BuAlleGross) return TextGross(GanzerText(zeilen));
  if (sender == BuJeder1) return JederErsteGross(GanzerText(zeilen));
  // Reversed line by line, so the order of the lines and their CR LF stay: "abc", "de" becomes
  // "cba", "ed". The order of single characters is turned round, without regard to combining
  // marks.
  if (sender == BuUmdrehen)
    return Zeilenweise(zeilen, 0, [](Text& r, const Text& zeile) { r.append(zeile.rbegin(), zeile.rend()); });
  // The field is read once, not per line. If it is empty the lines come out unchanged, but
  // Uebernehmen still takes a snapshot.
  if (sender == BuDavor) {
    const Text davor = feld(EdZeichenVor);
    return Zeilenweise(zeilen, davor.size(), [&](Text& r, const Text& zeile) {
      r += davor;
      r += zeile;
    });
  }
  if (sender == BuDahinter) {
    const Text dahinter = feld(EdZeichenHint);
    return Zeilenweise(zeilen, dahinter.size(), [&](Text& r, const Text& zeile) {
      r += zeile;
      r += dahinter;
    });
  }
  if (sender == BuEntfernen) return AlleEntfernen(GanzerText(zeilen), feld(EdZeichenEnt), false);
  if (sender == BuErsetzen)
    return AlleErsetzen(GanzerText(zeilen), feld(EdZeichenErs), feld(EdZeichenMit), false);
  // Here and in the next two branches the search text is a single character that stands for a
  // whole kind of characters, not for itself.
  if (sender == BuAlleB) return AlleEntfernen(GanzerText(zeilen), Text(1, zkBuchstabe), false);
  if (sender == BuAlleZ) return AlleEntfernen(GanzerText(zeilen), Text(1, zkZahl), false);
  if (sender == BuAlleLeer) return AlleEntfernen(GanzerText(zeilen), Text(1, zkLeer), false);
  if (sender == BuUmschreiben) return UmlauteUmschreiben(GanzerText(zeilen));
  // BuAlleS works per line: the line breaks are special characters themselves.
  const Text sonder(1, zkSonder);
  return Zeilenweise(zeilen, 0, [&](Text& r, const Text& zeile) { r += AlleEntfernen(zeile, sonder, false); });
}

// Without an editor, nullopt goes to Uebernehmen, which then leaves out the list and still closes
// the dialog.
void Tff::BuAlleKleinClick(QPushButton* sender) {
  Uebernehmen(namenEditor_ != nullptr ? std::optional<Text>(Ergebnis(sender)) : std::nullopt);
}

// The editor is tested first because ListenZeilen needs one. The list is read in full before
// anything is changed, so a refused outline leaves neither a new text nor a snapshot behind.
void Tff::BuGliederungClick() {
  if (namenEditor_ == nullptr) return Uebernehmen(std::nullopt);
  const Gliederungsergebnis gliederung = GliederungLesen(ListenZeilen(*namenEditor_));
  PfadeUebernehmen(gliederung.ok, gliederung.pfade, QStringLiteral("Gliederung \u2192 Pfade"),
                   QStringLiteral("Die Liste ist keine Gliederung: ") + NachQt(gliederung.fehler));
}

void Tff::BuSpaltenClick() {
  if (namenEditor_ == nullptr) return Uebernehmen(std::nullopt);
  const Spaltenergebnis spalten = SpaltenAlsEbenen(ListenZeilen(*namenEditor_));
  PfadeUebernehmen(spalten.ok, spalten.pfade, QStringLiteral("Spalten \u2192 Ebenen"), NachQt(spalten.fehler));
}

// GanzerText brings the paths into the same CR LF form as the other functions' results. On refusal
// the dialog ends with reject, so its result differs from that of a function carried out.
void Tff::PfadeUebernehmen(bool ok, const std::vector<Text>& pfade, const QString& titel, const QString& fehler) {
  if (ok) return Uebernehmen(GanzerText(pfade));
  MeldungFensterZeigen(QMessageBox::Warning, titel, fehler + QStringLiteral("\nDie Liste bleibt, wie sie ist."));
  reject();
}

// The four sets are fetched anew at each opening, so changes to them since the last time show up.
// They live until the end of the method, which the reference skelett relies on.
void Tff::BuGeruestClick() {
  QMenu menue(this);
  menue.setObjectName("MenGeruest");
  menue.setAccessibleName(QStringLiteral("Gerüst aus meinen Namen"));
  std::vector<Text> saetze[4];
  for (int k = 1; k <= 4; ++k) {
    // Without a source the set stays empty, and its entry is disabled below.
    if (namensaetze_) saetze[k - 1] = namensaetze_(k);
    QAction* eintrag = menue.addAction(SatzEintrag(k, saetze[k - 1]));
    eintrag->setData(k);
    // A set that would put nothing beneath a line (nothing but blanks) cannot be chosen.
    eintrag->setEnabled(SkelettDarunter({U"x"}, saetze[k - 1]).size() > 1);
  }
  // exec waits for the choice and returns null if the menu is closed without one. Leaving at that
  // point keeps the dialog open and the list as it is.
  const QAction* gewaehlt = menue.exec(BuGeruest->mapToGlobal(QPoint(0, BuGeruest->height())));
  if (gewaehlt == nullptr) return;
  // The entries carry the numbers 1 to 4, the array counts from 0: entry 3 is saetze[2].
  const std::vector<Text>& skelett = saetze[gewaehlt->data().toInt() - 1];
  if (namenEditor_ == nullptr) return Uebernehmen(std::nullopt);
  Uebernehmen(GanzerText(SkelettDarunter(ListenZeilen(*namenEditor_), skelett)));
}

// The order matters: merken reads the list as it stands, so after ListeSetzen it would store the
// result instead of the old text. gesetzt comes after the new text, because its receiver expects
// the result to be in the list. Without a text both callbacks still run and the list keeps its
// content.
void Tff::Uebernehmen(const std::optional<Text>& text) {
  if (anschluss_.merken) anschluss_.merken();
  ZurueckAbfragen();
  if (namenEditor_ != nullptr && text) ListeSetzen(*namenEditor_, *text);
  if (anschluss_.gesetzt) anschluss_.gesetzt();
  accept();
}

// Goes round Uebernehmen: undoing takes no snapshot of its own. The state is asked for afterwards,
// because the snapshot just used may have been the last one.
void Tff::BuZurueckClick() {
  if (anschluss_.rueckgaengig) anschluss_.rueckgaengig();
  ZurueckAbfragen();
  accept();
}

void Tff::BuAbbrechenClick() { reject(); }

}  // namespace ordalis
