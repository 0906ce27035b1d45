/*
 * Builds the main window by hand in fixed pixel positions and carries out what its buttons, keys
 * and drops ask for. The constructor creates the controls, joins the preview to the name editor,
 * gives out the keys, connects the signals and installs the window as event filter before
 * FormCreate fixes flags, size and place. FensterKennen then hands in the dialogs; handlers that
 * need one test its pointer first. Names reach the editor through NamenEinfuegen, the dialogs or
 * the keyboard, and BuOKVClick turns the editor's lines into a run. Undo rests on two parallel
 * lists, RueckgaengigStapel and nachFunktion_, and vorlage_ decides the file button's caption, the
 * preview and the run.
 */
#include "app/_Form_Anfang.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBlock>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "app/Einstellungen.h"
#include "app/Laufanzeige.h"
#include "app/Nebenlauf.h"
#include "app/Ordnerwahl.h"
#include "app/Vorlagenwahl.h"
#include "app/Vorschau.h"
#include "dialogs/_Form_Dateien.h"
#include "dialogs/_Form_Einstellungen.h"
#include "dialogs/_Form_Funktionen.h"
#include "lib/Planausfuehrung.h"
#include "lib/Strukturvermutung.h"
#include "dialogs/_Form_Kalender.h"
#include "dialogs/_Form_Letzte.h"
#include "dialogs/_Form_Standard.h"
#include "dialogs/_Form_Zahlen.h"
#include "lib/Herstellungsplan.h"
#include "lib/Namenszeichen.h"
#include "lib/Vorlage.h"
#include "lib/_lx_ZeichenEinfach_1.h"
#include "ui/Bilder.h"
#include "ui/Schrift.h"
#include "ui/Tasten.h"
#include "ui/TextQt.h"
#include "ui/_lx_Control_1.h"
#include "ui/Zusatzeinstellungen.h"
#include "ui/_lx_Dialog_1.h"
#include "ui/_lx_EditPopup_1.h"

namespace ordalis {

namespace {

// The help text, stored scrambled (see HilfeStueckAuspacken).
constexpr Zeichen kHilfeVersatz = 5;
// Each of the four tables holds one piece of text back to front, every character raised by
// kHilfeVersatz. The entries count in pairs: the first of a pair carries the character, the second
// is skipped on reading, so a table must be changed in whole pairs.
constexpr char32_t kHilfeA[] = {
      0x33, 0x5c, 0x73, 0x6f, 0x6a, 0x50, 0x72, 0x43, 0x66, 0x32, 0x53, 0x38,
      0x25, 0x77, 0x73, 0x21, 0x6a, 0x4c, 0x7a, 0x61, 0x6a, 0x5c, 0x73, 0x6e,
      0x25, 0x2b, 0x73, 0x4b, 0x6a, 0x67, 0x73, 0x6f, 0x6e, 0x7a, 0x6a, 0x26,
      0x25, 0x7e, 0x79, 0x51, 0x67, 0x36, 0x6e, 0x7b, 0x6c, 0x5a, 0x77, 0x7d,
      0x6a, 0x57, 0x25, 0x35, 0x6a, 0x36, 0x71, 0x3f, 0x6e, 0x27, 0x6a, 0x2f,
      0x5f, 0x31, 0x25, 0x61, 0x6a, 0x6c, 0x69, 0x29, 0x6a, 0x79, 0x4f, 0x52,
};
constexpr char32_t kHilfeB[] = {
      0x33, 0x2e, 0x77, 0x46, 0x6a, 0x3b, 0x73, 0x77, 0x69, 0x3d, 0x77, 0x7d,
      0x74, 0x56, 0x77, 0x2c, 0x6a, 0x43, 0x79, 0x3b, 0x73, 0x53, 0x5a, 0x44,
      0x25, 0x4c, 0x73, 0x26, 0x6a, 0x3a, 0x6d, 0x7b, 0x6a, 0x21, 0x79, 0x55,
      0x78, 0x28, 0x79, 0x51, 0x73, 0x5f, 0x6a, 0x32, 0x25, 0x24, 0x61, 0x3f,
      0x25, 0x57, 0x77, 0x2f, 0x6a, 0x6d, 0x69, 0x21, 0x74, 0x30, 0x25, 0x6b,
      0x34, 0x3a, 0x25, 0x3a, 0x79, 0x4b, 0x6e, 0x22, 0x52, 0x2b,
};
constexpr char32_t kHilfeC[] = {
      0x33, 0x32, 0x79, 0x66, 0x77, 0x23, 0x6d, 0x61, 0x101, 0x2b, 0x77, 0x6a,
      0x6a, 0x60, 0x67, 0x65, 0x73, 0x3a, 0x7a, 0x56, 0x25, 0x29, 0x79, 0x53,
      0x67, 0x39, 0x6e, 0x72, 0x6a, 0x2c, 0x71, 0x7a, 0x67, 0x6b, 0x25, 0x33,
      0x78, 0x37, 0x6a, 0x6e, 0x73, 0x7d, 0x6a, 0x26, 0x69, 0x27, 0x73, 0x43,
      0x66, 0x68, 0x6d, 0x78, 0x77, 0x6e, 0x74, 0x34, 0x5b, 0x43,
};
constexpr char32_t kHilfeSonst[] = {
      0x33, 0x6a, 0x72, 0x25, 0x72, 0x30, 0x66, 0x7b, 0x77, 0x54, 0x6c, 0x3f,
      0x74, 0x35, 0x77, 0x6f, 0x55, 0x61, 0x25, 0x26, 0x78, 0x4f, 0x66, 0x77,
      0x69, 0x63, 0x25, 0x6c, 0x79, 0x69, 0x6a, 0x79, 0x69, 0x2c, 0x73, 0x4d,
      0x6a, 0x2f, 0x6a, 0x6b, 0x67, 0x4f, 0x25, 0x5a, 0x68, 0x3b, 0x78, 0x54,
      0x4a, 0x3a,
};

// Hints appear at once, for the whole application.
class HinweisStil : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // Tooltips wait 0 ms; every other hint is answered by the style this one wraps.
  int styleHint(StyleHint hinweis, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* rueckgabe) const override {
    if (hinweis == SH_ToolTip_WakeUpDelay) return 0;
    return QProxyStyle::styleHint(hinweis, option, widget, rueckgabe);
  }
};

// In milliseconds, that is four minutes; FormCreate gives it to the tooltip of BiZA.
constexpr int kHinweisDauer = 240000;
// Both limits are in points and belong to the font of the name editor, which SpeedButton1Click and
// SpeedButton2Click step through.
constexpr int kKleinsteSchrift = 6;
constexpr int kGroessteSchrift = 30;
constexpr int kMeldungHoechstens = 20;

// Creates a child of eltern, which owns and deletes it. The geometry is absolute, which works
// because FormCreate gives the window a fixed size; the object name is what findChild and style
// sheets go by.
template <typename T>
T* Neu(QWidget* eltern, const char* name, int links, int oben, int breite, int hoehe) {
  auto* w = new T(eltern);
  w->setObjectName(name);
  w->setGeometry(links, oben, breite, hoehe);
  return w;
}

// ClickFocus keeps a button out of the Tab order. The constructor later raises the create buttons,
// "Abbrechen" and "(c)" to StrongFocus, and so these four alone are reached with Tab among the
// buttons made here.
QPushButton* NeuerKnopf(QWidget* eltern, const char* name, int links, int oben, int breite, int hoehe,
                        const QString& text, bool fett = false) {
  auto* knopf = Neu<QPushButton>(eltern, name, links, oben, breite, hoehe);
  knopf->setText(text);
  if (fett) knopf->setFont(DialogSchrift(11, true));
  knopf->setFocusPolicy(Qt::ClickFocus);
  return knopf;
}

// The font is set before adjustSize, so the label is measured in the font it is drawn in. The
// constructor relies on this width: the totals of the preview start 8 pixels after Label1.
QLabel* NeuesEtikett(QWidget* eltern, const char* name, int links, int oben, const QString& text,
                     bool fett = false) {
  auto* etikett = new QLabel(text, eltern);
  etikett->setObjectName(name);
  if (fett) etikett->setFont(DialogSchrift(11, true));
  etikett->move(links, oben);
  etikett->adjustSize();
  return etikett;
}

// Long names are shortened in the middle so that the box stays readable; what shows nothing is
// written out first (Sichtbar).
QString Gekuerzt(const Text& roh) {
  // The length is measured after Sichtbar, which can make a name longer. Up to 60 characters stay
  // as they are; beyond that 60 / 2 - 1 = 29 are kept at each end. A name of 100 characters
  // becomes characters 0 to 28, "…" and characters 71 to 99, 59 in all.
  constexpr std::size_t kLaenge = 60;
  const Text name = Sichtbar(roh);
  if (name.size() <= kLaenge) return NachQt(name);
  return NachQt(name.substr(0, kLaenge / 2 - 1)) + QChar(0x2026) +
         NachQt(name.substr(name.size() - (kLaenge / 2 - 1)));
}

// How far the run's record holds what it made, as the end of a sentence about the run: "ist
// aufgezeichnet und kann rückgängig gemacht werden." ("Die Herstellung …", "das Hergestellte …").
QString Aufzeichnungsstand(const Laufausgang& ausgang) {
  switch (ausgang.aufzeichnung) {
    case Aufzeichnung::Fehlgeschlagen:
      return QStringLiteral("ist nicht aufgezeichnet und kann nicht rückgängig gemacht werden.");
    case Aufzeichnung::Unvollstaendig:
      return QStringLiteral("ist nicht vollständig aufgezeichnet: nur %1 von %2 Einträgen lassen sich "
                            "rückgängig machen.")
          .arg(ausgang.aufgezeichnet)
          .arg(ausgang.gemacht);
    // A run without a record (Keine) gets the same words as a complete one; BuOKVClick puts the
    // two together in the same way when it works out ganzAufgezeichnet.
    case Aufzeichnung::Keine:
    case Aufzeichnung::Vollstaendig:
      break;
  }
  return QStringLiteral("ist aufgezeichnet und kann rückgängig gemacht werden.");
}

// The names a run could not make, at most kMeldungHoechstens with their reasons, one a line:
// "2 Namen konnten nicht hergestellt werden:\n\n„a“: Grund\n…". A line that cleaning left
// without a name is quoted as typed (from `zeilen`), as the preview does.
QString NichtHergestelltListe(const std::vector<NichtHergestellt>& fehler, const std::vector<Text>& zeilen) {
  QString text = fehler.size() == 1 ? QStringLiteral("Ein Name konnte nicht hergestellt werden:\n\n")
                                    : QStringLiteral("%1 Namen konnten nicht hergestellt werden:\n\n")
                                          .arg(fehler.size());
  // With 25 failures 20 are written out and the last line reads "und 5 weitere"; with 20 or fewer
  // that line is left out.
  const std::size_t gezeigt = std::min<std::size_t>(fehler.size(), kMeldungHoechstens);
  for (std::size_t i = 0; i < gezeigt; ++i) {
    const NichtHergestellt& f = fehler[i];
    // f.zeile is an index into the lines handed to the run, so `zeilen` has to be that same list.
    // An index past its end falls back to the name, even an empty one.
    const Text& name = f.name.empty() && f.zeile < zeilen.size() ? OhneLeerzeichenAmRand(zeilen[f.zeile]) : f.name;
    // Both values go into one arg call, which fills the places in a single pass. With two chained
    // calls a name that contains "%2" would have the reason put into it.
    text += QStringLiteral("\u201E%1\u201C: %2\n").arg(Gekuerzt(name), NachQt(f.grund));
  }
  if (fehler.size() > gezeigt) text += QStringLiteral("und %1 weitere\n").arg(fehler.size() - gezeigt);
  return text;
}

// The mouse shows the wait cursor while folders are scanned.
class Warten {
 public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
  // does it on every way out of the scope, and copying is ruled out because a copy would restore
  // once too often.
  Warten() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Warten() { QApplication::restoreOverrideCursor(); }
  Warten(const Warten&) = delete;
  Warten& operator=(const Warten&) = delete;
};

// One local file among the URLs is enough; the others are sorted out by AbgelegtePfade. A file URL
// that names another computer passes here as well, is dropped there, and FormDropFiles then ends
// on the empty list.
bool HatLokaleDateien(const QMimeData* daten) {
  if (daten == nullptr || !daten->hasUrls()) return false;
  const QList<QUrl> urls = daten->urls();
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// Dropped items are only read: the drop is offered to the file manager as a copy (or a link),
// never as a move, after which the file manager would remove the originals.
bool AlsKopieAnnehmen(QDropEvent& ereignis) {
  // Copy is preferred to link. A source that offers neither, for example only a move, is refused
  // with false and the event stays unaccepted.
  if (ereignis.possibleActions() & Qt::CopyAction)
    ereignis.setDropAction(Qt::CopyAction);
  else if (ereignis.possibleActions() & Qt::LinkAction)
    ereignis.setDropAction(Qt::LinkAction);
  else
    return false;
  // accept keeps the action set above. acceptProposedAction would bring back the one the source
  // proposed, which may be a move.
  ereignis.accept();
  return true;
}

const QString kNichtsGefunden = QStringLiteral("Kein Verzeichnis und keine Datei wurden gefunden.");

// The settings saved before the program ends; a failed save is shown, and the program stays open.
bool EinstellungenGespeichert(const Fenster& fenster, const Text& titel) {
  // false means save: the values go from the windows into the settings file.
  const IniErgebnis ergebnis = EinstellungenLadenSpeichern(fenster, false);
  if (ergebnis.ok) return true;
  MeldungFensterZeigen(QMessageBox::Critical, NachQt(titel),
                       ergebnis.fehler + QStringLiteral("\n\nDas Programm bleibt offen."));
  return false;
}

}  // namespace

// Gives the paths in the order of the URLs, leaving out what is not a local file. The path is
// taken fully encoded, which is pure ASCII, so toLatin1 loses nothing and undoing the percent
// encoding returns the exact bytes: "%20" becomes one blank, "%FF" the single byte 0xFF.
std::vector<Text> AbgelegtePfade(const QMimeData& daten) {
  std::vector<Text> pfade;
  for (const QUrl& url : daten.urls()) {
    if (!url.isLocalFile()) continue;
    const QString rechner = url.host();
    if (!rechner.isEmpty() && rechner != QStringLiteral("localhost")) continue;
    // The path's bytes as the file system knows them, not what QString makes of invalid UTF-8.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // A URL without a path adds nothing, so the result can be shorter than the list of URLs, or
    // empty.
    if (!bytes.isEmpty()) pfade.push_back(AusUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
  }
  return pfade;
}

// Picks the table by letter and undoes its storage: every second entry from index 0, lowered by
// kHilfeVersatz, then the whole turned round. A letter without a case gets kHilfeSonst. Address
// and length are set together, since the loop bound belongs to the chosen table.
Text HilfeStueckAuspacken(Zeichen code) {
  const char32_t* gespeichert = kHilfeSonst;
  std::size_t laenge = std::size(kHilfeSonst);
  switch (code) {
    case U'a': gespeichert = kHilfeA; laenge = std::size(kHilfeA); break;
    case U'b': gespeichert = kHilfeB; laenge = std::size(kHilfeB); break;
    case U'c': gespeichert = kHilfeC; laenge = std::size(kHilfeC); break;
    default: break;
  }
  Text stueck;
  for (std::size_t i = 0; i < laenge; i += 2) stueck.push_back(gespeichert[i] - kHilfeVersatz);
  // The characters were collected last to first; building the result from the reverse iterators
  // puts them in reading order.
  return Text(stueck.rbegin(), stueck.rend());
}

namespace {

// The main window is a plain widget, which screen readers would see as a filler inside some
// other window; it is the program's own top-level window.
QAccessibleInterface* HauptfensterZugang(const QString& klasse, QObject* objekt) {
  // A null result tells Qt that this factory is not responsible, so the other widgets get their
  // usual interfaces. The name is compared with the one in the meta object, which contains the
  // namespace.
  if (klasse != QLatin1String(Taa::staticMetaObject.className()) || !objekt->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(objekt), QAccessible::Window);
}

}  // namespace

Taa::Taa(const Programmwerte& werte) : werte_(werte) {
  // A static local is initialised once in the process, however many windows are constructed.
  // installFactory returns nothing, so the comma expression supplies the value true.
  [[maybe_unused]] static const bool zugangEingerichtet = (QAccessible::installFactory(HauptfensterZugang), true);
  setObjectName("Taa");
  // The cast finds out whether the application already has this style, so that a second window
  // does not put another one over it. The new style is built from the old one's name and not from
  // its pointer, because setStyle takes ownership and deletes the style it replaces.
  if (dynamic_cast<HinweisStil*>(QApplication::style()) == nullptr)
    QApplication::setStyle(new HinweisStil(QApplication::style()->name()));
  setFont(DialogSchrift(11, false));

  MePfad = Neu<QPlainTextEdit>(this, "MePfad", 10, 10, 290, 55);
  MePfad->setFont(DialogSchrift(11, true));
  MePfad->setFrameShape(QFrame::NoFrame);
  MePfad->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The field has no scroll bars, and a path often has no blank to break at; where a word boundary
  // does not help, the text may break between any two characters.
  MePfad->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  MePfad->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MePfad->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MePfad->document()->setDocumentMargin(1);
  MePfad->setFocusPolicy(Qt::ClickFocus);

  BiZA = Neu<QPushButton>(this, "BiZA", 305, 10, 40, 30);
  BiZA->setIcon(QIcon(KopierBild()));
  BiZA->setIconSize(QSize(34, 15));
  BiZA->setFocusPolicy(Qt::ClickFocus);

  SpeedButton2 = Neu<QToolButton>(this, "SpeedButton2", 305, 56, 20, 20);
  SpeedButton2->setText(QStringLiteral("+"));
  SpeedButton1 = Neu<QToolButton>(this, "SpeedButton1", 325, 56, 20, 20);
  SpeedButton1->setText(QStringLiteral("-"));
  for (QToolButton* knopf : {SpeedButton2, SpeedButton1}) {
    // Characters 16 pixels high (the whole character cell), so they sit inside the 20-pixel button.
    knopf->setFont(DialogSchrift(14, true));
    // A click on "+" or "-" leaves the keyboard focus where it is, so typing goes on in the editor
    // after a change of size.
    knopf->setFocusPolicy(Qt::NoFocus);
  }

  Label1 = NeuesEtikett(this, "Label1", 10, 65, QStringLiteral("neue Namen"), true);

  auto* namenseditor = Neu<Namenseditor>(this, "RiHaupt", 10, 80, 335, 185);
  RiHaupt = namenseditor;
  QFont editorSchrift(QStringLiteral("Liberation Sans"));
  editorSchrift.setStyleHint(QFont::SansSerif);
  editorSchrift.setPointSize(8);
  RiHaupt->setFont(editorSchrift);
  RiHaupt->setLineWrapMode(QPlainTextEdit::NoWrap);
  RiHaupt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RiHaupt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Typing Tab moves on to the create buttons and puts no tab into a name. Tabs can still come in
  // with inserted text, as they do with table cells.
  RiHaupt->setTabChangesFocus(true);

  Label2 = NeuesEtikett(this, "Label2", 10, 270, QStringLiteral("^ in die Liste eintragen:"));
  BuListeLoeschen = NeuerKnopf(this, "BuListeLoeschen", 260, 275, 85, 25, QStringLiteral("Liste leeren"));
  BuAlteNamen = NeuerKnopf(this, "BuAlteNamen", 10, 289, 115, 30, QStringLiteral("bisherige Namen ..."));
  BuMeineStandardNamen =
      NeuerKnopf(this, "BuMeineStandardNamen", 135, 289, 100, 30, QStringLiteral("meine Namen ..."));
  BuSucheHier = NeuerKnopf(this, "BuSucheHier", 10, 329, 150, 30, QStringLiteral("hier vorhandene Namen ..."));
  BuSucheAnders =
      NeuerKnopf(this, "BuSucheAnders", 170, 329, 175, 30, QStringLiteral("anderswo vorhandene Namen ..."));
  BuZahlen = NeuerKnopf(this, "BuZahlen", 10, 369, 140, 30, QStringLiteral("Zahlen / Buchstaben ..."));
  BuSpezial = NeuerKnopf(this, "BuSpezial", 225, 370, 120, 30, QStringLiteral("Spezial-Funktionen ..."));
  BuOKD = NeuerKnopf(this, "BuOKD", 10, 425, 190, 35, QStringLiteral("Dateien jetzt herstellen"), true);
  BuHilfe = NeuerKnopf(this, "BuHilfe", 210, 425, 30, 35, QStringLiteral("(c)"));
  Button1 = NeuerKnopf(this, "Button1", 250, 425, 95, 35, QStringLiteral("Einstellungen ..."));
  BuOKV = NeuerKnopf(this, "BuOKV", 10, 470, 200, 35, QStringLiteral("Verzeichnisse jetzt herstellen "), true);
  BuProgEnde = NeuerKnopf(this, "BuProgEnde", 220, 470, 125, 35, QStringLiteral("Abbrechen"), true);

  // The totals of the preview in the free space right of "neue Namen", clear of "+" and "-".
  auto* vorschauZahlen = new QLabel(this);
  vorschauZahlen->setObjectName("LaVorschau");
  vorschauZahlen->setFont(DialogSchrift(11, false));
  // The room for the totals lies between two controls, which must therefore exist and have their
  // size already. With a label 80 pixels wide the totals start at 10 + 80 + 8 = 98 and are 305 - 4
  // - 98 = 203 wide, ending 4 pixels before "+". StrukturHinweisen moves this right end later.
  const int zahlenLinks = Label1->x() + Label1->width() + 8;
  vorschauZahlen->setGeometry(zahlenLinks, Label1->y(), SpeedButton2->x() - 4 - zahlenLinks, Label1->height());
  vorschau_ = new Vorschau(*this, *namenseditor, *MePfad, *vorschauZahlen, *BuOKD, werte_.verzeichnisseGewuenscht,
                           werte_.dateienGewuenscht);
  // Right of the totals, before "+": what the list looks like, flat as a link.
  const auto hinweis = [&](const char* name, const QString& text, const QString& vollstaendig) {
    // Both hint buttons end at the same right edge and would lie over each other;
    // StrukturHinweisen shows at most one of them. They start hidden because nothing has been
    // guessed about the list yet.
    auto* knopf = new QPushButton(text, this);
    knopf->setObjectName(name);
    knopf->setFlat(true);
    knopf->setFont(DialogSchrift(11, false));
    knopf->setCursor(Qt::PointingHandCursor);
    knopf->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-decoration: underline; "
                                        "border: none; padding: 0; text-align: right; }"));
    knopf->setToolTip(vollstaendig);
    knopf->setAccessibleDescription(vollstaendig);
    // The width follows the text in the button's own font, so setFont has to come before it. Since
    // the right edge is fixed, a longer text moves the left edge and takes room from the totals.
    const int breite = knopf->fontMetrics().horizontalAdvance(text) + 8;
    const int hoehe = std::max(Label1->height(), knopf->fontMetrics().height() + 4);
    // On the line of the totals, its foot on theirs.
    knopf->setGeometry(SpeedButton2->x() - 4 - breite, Label1->y() + Label1->height() - hoehe, breite, hoehe);
    knopf->hide();
    return knopf;
  };
  BuGliederungHinweis = hinweis("BuGliederungHinweis", QStringLiteral("Gliederung? Alt+G"),
                                QStringLiteral("Die Liste sieht aus wie eine Gliederung: Alt+G oder ein Klick macht "
                                               "Pfade daraus (Spezial-Funktionen, Gliederung \u2192 Pfade)."));
  BuGliederungHinweis->setAccessibleName(QStringLiteral("Gliederung in Pfade umwandeln"));
  BuTabelleHinweis = hinweis("BuTabelleHinweis", QStringLiteral("Tabelle? Alt+T"),
                             QStringLiteral("Die Liste sieht aus wie Tabellenzellen: Alt+T oder ein Klick macht "
                                            "Ordnerebenen daraus (Spezial-Funktionen, Spalten \u2192 Ebenen)."));
  BuTabelleHinweis->setAccessibleName(QStringLiteral("Spalten in Ordnerebenen umwandeln"));
  // The guess is made again whenever a plan for the current text has been shown, which comes after
  // the preview's pause and not at every keystroke.
  connect(vorschau_, &Vorschau::geplant, this, &Taa::StrukturHinweisen);

  // Needs every button, the two hint buttons included, because it refers to each of them.
  TastaturZugangEinrichten();

  // Tab order: the editor, then the create buttons, "Abbrechen" and "(c)".
  for (QWidget* w : std::initializer_list<QWidget*>{BuOKD, BuOKV, BuProgEnde, BuHilfe})
    w->setFocusPolicy(Qt::StrongFocus);
  // The order is chained pair by pair, each call placing the second control behind the first. A
  // create button that FormCreate hides is passed over by Tab.
  QWidget::setTabOrder(RiHaupt, BuOKD);
  QWidget::setTabOrder(BuOKD, BuOKV);
  QWidget::setTabOrder(BuOKV, BuProgEnde);
  QWidget::setTabOrder(BuProgEnde, BuHilfe);

  // One handler serves both create buttons and tells the kinds of run apart by the pointer it is
  // given; BuSucheHierClick works the same way with its two buttons.
  connect(BuOKV, &QPushButton::clicked, this, [this] { BuOKVClick(BuOKV); });
  connect(BuOKD, &QPushButton::clicked, this, [this] { BuOKVClick(BuOKD); });
  connect(BuProgEnde, &QPushButton::clicked, this, &Taa::BuProgEndeClick);
  connect(BiZA, &QPushButton::clicked, this, &Taa::BiZAClick);
  connect(SpeedButton2, &QToolButton::clicked, this, &Taa::SpeedButton2Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &Taa::SpeedButton1Click);
  connect(BuListeLoeschen, &QPushButton::clicked, this, &Taa::BuListeLoeschenClick);
  connect(BuHilfe, &QPushButton::clicked, this, [this] { BuHilfeClick(BuHilfe); });
  connect(Button1, &QPushButton::clicked, this, &Taa::Button1Click);
  connect(BuAlteNamen, &QPushButton::clicked, this, &Taa::BuAlteNamenClick);
  connect(BuMeineStandardNamen, &QPushButton::clicked, this, &Taa::BuMeineStandardNamenClick);
  connect(BuZahlen, &QPushButton::clicked, this, &Taa::BuZahlenClick);
  connect(BuSpezial, &QPushButton::clicked, this, &Taa::BuSpezialClick);
  // The conversion is done by the dialog ff without opening it; before FensterKennen has been
  // called the click only moves the focus. The focus goes back to the editor because the click
  // took it from there.
  connect(BuGliederungHinweis, &QPushButton::clicked, this, [this] {
    if (fenster_.ff != nullptr) fenster_.ff->GliederungAnwenden();
    NamenEditorFokussieren();
  });
  connect(BuTabelleHinweis, &QPushButton::clicked, this, [this] {
    if (fenster_.ff != nullptr) fenster_.ff->SpaltenAnwenden();
    NamenEditorFokussieren();
  });
  connect(BuSucheHier, &QPushButton::clicked, this, [this] { BuSucheHierClick(BuSucheHier); });
  connect(BuSucheAnders, &QPushButton::clicked, this, [this] { BuSucheHierClick(BuSucheAnders); });

  // Key preview: the window sees every key before the control that has the focus.
  installEventFilter(this);
  // findChildren goes down through all levels, so the inner widgets of the editors are covered
  // too. Only widgets that exist now get the filter: one created further down would have its keys
  // and file drags pass by the window.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  // Comes last because the window's size is worked out from the place of BuProgEnde.
  FormCreate();
}

void Taa::TastaturZugangEinrichten() {
  MePfad->setAccessibleName(QStringLiteral("Zielordner"));
  // Tab leaves the path as Enter does not break it: a path never holds a tab.
  MePfad->setTabChangesFocus(true);
  // The path field has ClickFocus and is therefore not on the Tab route; Alt+P is its way in from
  // the keyboard.
  FokusTaste(*MePfad, QKeySequence(Qt::ALT | Qt::Key_P));
  TasteImHinweis(*MePfad, QKeySequence(Qt::ALT | Qt::Key_P));
  BiZA->setAccessibleName(QStringLiteral("Zielpfad in die Zwischenablage kopieren"));
  SpeedButton2->setAccessibleName(QStringLiteral("Schrift größer"));
  SpeedButton1->setAccessibleName(QStringLiteral("Schrift kleiner"));
  Label1->setBuddy(RiHaupt);
  RiHaupt->setAccessibleName(Label1->text());
  BuHilfe->setAccessibleName(QStringLiteral("Hilfe und Version"));

  // A key for every button, none of them underlined; they leave the editors' own keys alone.
  const std::pair<QAbstractButton*, QKeySequence> tasten[] = {
      {BiZA, QKeySequence(Qt::ALT | Qt::Key_K)},
      {SpeedButton2, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
      {SpeedButton1, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
      {BuListeLoeschen, QKeySequence(Qt::ALT | Qt::Key_L)},
      {BuAlteNamen, QKeySequence(Qt::ALT | Qt::Key_B)},
      {BuMeineStandardNamen, QKeySequence(Qt::ALT | Qt::Key_M)},
      {BuSucheHier, QKeySequence(Qt::ALT | Qt::Key_H)},
      {BuSucheAnders, QKeySequence(Qt::ALT | Qt::Key_A)},
      {BuZahlen, QKeySequence(Qt::ALT | Qt::Key_Z)},
      {BuSpezial, QKeySequence(Qt::ALT | Qt::Key_S)},
      {BuOKD, QKeySequence(Qt::ALT | Qt::Key_D)},
      {BuHilfe, QKeySequence(Qt::Key_F1)},
      {Button1, QKeySequence(Qt::ALT | Qt::Key_E)},
      {BuOKV, QKeySequence(Qt::ALT | Qt::Key_V)},
      {BuGliederungHinweis, QKeySequence(Qt::ALT | Qt::Key_G)},
      {BuTabelleHinweis, QKeySequence(Qt::ALT | Qt::Key_T)},
  };
  // BuOKD gets its key here, and BuOKDBeschriften has to carry it over each time the caption
  // changes.
  for (const auto& [knopf, taste] : tasten) TasteGeben(*knopf, taste);
  // Escape presses "Abbrechen" from every control (the window's key preview).
  TasteImHinweis(*BuProgEnde, QKeySequence(Qt::Key_Escape));
}

void Taa::FormCreate() {
  setWindowTitle(NachQt(werte_.titel));
  // Only the kinds of run asked for at the start are offered. A hidden button stays a valid
  // object, so the code that refers to it needs no test.
  BuOKV->setHidden(!werte_.verzeichnisseGewuenscht);
  BuOKD->setHidden(!werte_.dateienGewuenscht);
  setAcceptDrops(true);
  // The stack starts with one empty entry as its floor. Undo is possible from a size of 2 on,
  // which is why the functions below test for more than 1.
  RueckgaengigStapel = TextListe{Text()};
  setWindowIcon(QApplication::windowIcon());
  QPalette farben = MePfad->palette();
  // The path field takes the window's background colour and, having no frame, looks like a label
  // although it can be edited.
  farben.setColor(QPalette::Base, farben.color(QPalette::Window));
  MePfad->setPalette(farben);
  BiZA->setToolTipDuration(kHinweisDauer);
  // CustomizeWindowHint switches off the default decorations, so just the ones listed appear; a
  // maximise button is not among them, which suits the fixed size. The flags are set while the
  // window is still hidden, since setWindowFlags hides a window that is showing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // The button at the lower right corner sets the size: 220 + 125 + 10 = 355 wide and 470 + 35 +
  // 10 = 515 high. A control placed beyond it would be cut off.
  setFixedSize(BuProgEnde->x() + BuProgEnde->width() + 10, BuProgEnde->y() + BuProgEnde->height() + 10);
  InArbeitsflaecheZentrieren();
}

// Uses the area left free by panels and the window's size with its frame. In a free area of 1920
// by 1080 a frame of 355 by 515 is put at 782, 282. Without a screen the window stays where it is
// and zentriertBei_ is not touched.
void Taa::InArbeitsflaecheZentrieren() {
  const QScreen* bildschirm = QGuiApplication::primaryScreen();
  if (bildschirm == nullptr) return;
  const QRect flaeche = bildschirm->availableGeometry();
  const QRect aussen = frameGeometry();
  move(flaeche.left() + (flaeche.width() - aussen.width()) / 2,
       flaeche.top() + (flaeche.height() - aussen.height()) / 2);
  // Read back after the move, so showEvent can tell whether the window has been moved since.
  zentriertBei_ = pos();
}

// Takes over the pointers to the other windows. Until then they are null, and buttons that open a
// dialog do nothing.
void Taa::FensterKennen(const Fenster& fenster) { fenster_ = fenster; }

void Taa::showEvent(QShowEvent* ereignis) {
  QWidget::showEvent(ereignis);
  // The window system shows the window again on its own (restored from minimised): the caret
  // stays where the user left it.
  if (ereignis->spontaneous()) return;
  if (!gezeigt_) {
    gezeigt_ = true;
    // The frame's size is known only once the window is on the screen: centred again with it,
    // now and once the window system has answered, unless the user has moved the window meanwhile.
    InArbeitsflaecheZentrieren();
    QTimer::singleShot(0, this, [this] {
      if (pos() == zentriertBei_) InArbeitsflaecheZentrieren();
    });
  }
  // Runs at every showing the program itself causes, not just the first.
  FormShow();
}

void Taa::FormShow() {
  raise();
  activateWindow();
  // textCursor returns a copy; the caret in the editor moves only when setTextCursor hands it
  // back. Setting the position without an anchor also drops a selection.
  QTextCursor cursor = RiHaupt->textCursor();
  cursor.setPosition(0);
  RiHaupt->setTextCursor(cursor);
}

// Sees the events of the window and its controls before they do; true keeps an event from its
// receiver. File drags over a control are taken here, while those over the window itself go on to
// its three drag handlers, which also refuse what they cannot use. Of the keys, only Escape and
// Enter are treated specially.
bool Taa::eventFilter(QObject* objekt, QEvent* ereignis) {
  // The editors take dragged text themselves; dragged files are the window's.
  if (objekt != this && DateienZiehen(ereignis)) return true;
  if (ereignis->type() != QEvent::KeyPress) return QWidget::eventFilter(objekt, ereignis);
  const auto* taste = static_cast<QKeyEvent*>(ereignis);
  FormKeyDown(taste->key());
  // Escape has pressed "Abbrechen"; no control of this window uses it, and a control that left it
  // unused would pass it on to this window, which would see it (and end) a second time.
  if (taste->key() == Qt::Key_Escape) return true;
  // Key_Return is the main key, Key_Enter the one on the number pad; both count as a line break.
  const bool zeilenschaltung = taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
  // The answer of RiHauptKeyPress is the filter's answer: true means that the key has been dealt
  // with and the editor does not get it.
  if (objekt == RiHaupt && zeilenschaltung) return RiHauptKeyPress(taste->key(), taste->modifiers());
  // The path field takes no line breaks from the keyboard.
  if (objekt == MePfad && zeilenschaltung) return true;
  return QWidget::eventFilter(objekt, ereignis);
}

void Taa::FormKeyDown(int taste) {
  // click does nothing on a disabled button and otherwise takes the same way as the mouse.
  if (taste == Qt::Key_Escape) BuProgEnde->click();
}

// Returns true when the editor must not see the key. Plain Enter gives false and the editor breaks
// the line itself; Shift+Enter is carried out here; with Ctrl the answer is true whether a run
// starts or not.
bool Taa::RiHauptKeyPress(int taste, Qt::KeyboardModifiers umschalter) {
  if (!(umschalter & Qt::ControlModifier)) {
    // Shift+Enter would put a line separator inside a line; every break starts a new line here.
    if (umschalter & Qt::ShiftModifier) {
      RiHaupt->textCursor().insertBlock();
      // An insertion through a cursor does not scroll the editor, so the new line is brought into
      // view here.
      RiHaupt->ensureCursorVisible();
      return true;
    }
    return false;
  }
  // Ctrl+Enter never reaches the editor.
  (void)taste;
  if (fenster_.ee == nullptr || !fenster_.ee->MitEingabetaste()) return true;
  // Ctrl+Enter starts a run only if exactly one kind is offered, because with both it would not be
  // clear which is meant. With directories only it presses BuOKV, with files only BuOKD.
  if (werte_.verzeichnisseGewuenscht != werte_.dateienGewuenscht)
    (werte_.verzeichnisseGewuenscht ? BuOKV : BuOKD)->click();
  return true;
}

// Collects path, options and lines into one job, has it carried out and then goes through the
// outcomes in a fixed order: unreadable template, nothing to do, cancelled, names that failed, all
// made. Each of the first four returns and leaves window and list in place. Only the last goes on
// to save the settings and ask for the end of the program.
void Taa::BuOKVClick(QPushButton* sender) {
  const bool dateilauf = sender == BuOKD;
  Fensterlauf lauf;
  lauf.basis = AusQt(MePfad->toPlainText());
  lauf.dateien = dateilauf;
  lauf.txtEndung = fenster_.ee != nullptr && fenster_.ee->MitTxtEndung();
  lauf.zeilen = ZeilenAusEditor(*RiHaupt);
  // A chosen template concerns the file run alone; a directory run leaves lauf.vorlage empty and
  // the lines as typed.
  if (dateilauf && !vorlage_.isEmpty()) {
    lauf.vorlage = NachUtf8(AusQt(vorlage_));
    // Lines that stay as they are keep their text for the report.
    const Text endung = VorlagenEndung(AusQt(vorlage_));
    for (Text& zeile : lauf.zeilen) zeile = MitVorlagenEndung(zeile, endung);
  }

  // Planned, carried out and recorded for undo (ordalis --rueckgaengig) beside the window, which
  // shows how far it is and can cancel it; a run cancelled keeps the window and its list.
  const Laufausgang ausgang = FensterlaufAusfuehren(lauf, this);
  if (!ausgang.vorlagenFehler.empty()) {
    MeldungFensterZeigen(QMessageBox::Warning, NachQt(werte_.titel),
                         QStringLiteral("Die Vorlage \u201E%1\u201C l\u00E4sst sich nicht lesen: %2.\n\n"
                                        "Es wurde nichts hergestellt.")
                             .arg(vorlage_, NachQt(ausgang.vorlagenFehler)));
    return;
  }
  // Nothing was to be made: no message, and the window stays as it is.
  if (ausgang.nichts) return;
  const std::vector<NichtHergestellt>& fehler = ausgang.fehler;
  const Aufzeichnung aufzeichnung = ausgang.aufzeichnung;
  const bool ganzAufgezeichnet =
      aufzeichnung != Aufzeichnung::Fehlgeschlagen && aufzeichnung != Aufzeichnung::Unvollstaendig;
  if (ausgang.abgebrochen) {
    QString text = QStringLiteral("Abgebrochen: %1 von %2 Zeilen hergestellt; das Hergestellte ")
                       .arg(Anzahl(ausgang.zeilenGemacht), Anzahl(ausgang.zeilen)) +
                   Aufzeichnungsstand(ausgang);
    if (!fehler.empty()) text += QStringLiteral("\n\n") + NichtHergestelltListe(fehler, lauf.zeilen);
    // The box is plain information only when the record holds and no name failed; either trouble
    // makes it a warning.
    MeldungFensterZeigen(ganzAufgezeichnet && fehler.empty() ? QMessageBox::Information : QMessageBox::Warning,
                         NachQt(werte_.titel), text);
    return;
  }
  // One box says all: the names not made, and a record that failed.
  const QString aufzeichnungText = QStringLiteral("Die Herstellung ") + Aufzeichnungsstand(ausgang);
  if (!fehler.empty()) {
    MeldungFensterZeigen(QMessageBox::Warning, NachQt(werte_.titel),
                         NichtHergestelltListe(fehler, lauf.zeilen) +
                             QStringLiteral("\nAlle anderen Namen sind jetzt vorhanden. Die Liste bleibt stehen, "
                                            "damit sie berichtigt und noch einmal hergestellt werden kann.") +
                             (ganzAufgezeichnet ? QString() : QStringLiteral("\n\n") + aufzeichnungText));
    return;
  }
  // All names exist at this point, so a record that failed is reported but does not keep the
  // program open.
  if (!ganzAufgezeichnet) MeldungFensterZeigen(QMessageBox::Warning, NachQt(werte_.titel), aufzeichnungText);
  if (EinstellungenGespeichert(fenster_, werte_.titel)) emit beendenAngefordert();
}

void Taa::BuProgEndeClick() {
  // The window does not close itself: it emits the request to end, and only after the settings
  // have been saved.
  if (EinstellungenGespeichert(fenster_, werte_.titel)) emit beendenAngefordert();
}

void Taa::BiZAClick() {
  QGuiApplication::clipboard()->setText(NachQt(werte_.zielpfad));
  // Ends the program through the button, so the settings are saved as with "Abbrechen", and a
  // failed save keeps the window open here too.
  BuProgEnde->click();
}

void Taa::SpeedButton2Click() {
  QFont schrift = RiHaupt->font();
  // From the 8 points set in the constructor it takes 22 clicks up to 30 and, in
  // SpeedButton1Click, 2 clicks down to 6. At the limit a click has no effect.
  if (schrift.pointSize() >= kGroessteSchrift) return;
  schrift.setPointSize(schrift.pointSize() + 1);
  RiHaupt->setFont(schrift);
}

void Taa::SpeedButton1Click() {
  QFont schrift = RiHaupt->font();
  if (schrift.pointSize() <= kKleinsteSchrift) return;
  schrift.setPointSize(schrift.pointSize() - 1);
  RiHaupt->setFont(schrift);
}

// Puts text in at the caret in place of a selection. Empty text returns at once, since inserting
// it would delete the selection.
void Taa::NamenEinfuegen(const QString& text) {
  if (text.isEmpty()) return;
  QString eingabe = text;
  // CR LF has to be replaced before the lone CR: the other way round "a\r\nb" would become
  // "a\n\nb", with an empty line between the names.
  eingabe.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  eingabe.replace(QChar(u'\r'), QChar(u'\n'));
  RiHaupt->setUpdatesEnabled(false);
  QTextCursor cursor = RiHaupt->textCursor();
  cursor.insertText(eingabe);
  RiHaupt->setTextCursor(cursor);
  RiHaupt->setUpdatesEnabled(true);
}

void Taa::RueckgaengigMerken() {
  // RueckgaengigStapel is public: nachFunktion_ follows its size wherever it is taken.
  nachFunktion_.resize(RueckgaengigStapel.size());
  // The qualification is needed: inside the class the plain name means this method, which takes no
  // arguments and hides the free function. The text is stored before the caller changes the list,
  // so this call has to come first.
  ordalis::RueckgaengigMerken(RueckgaengigStapel, TextAusEditor(*RiHaupt));
  // A new entry on the stack gets an empty optional beside it, which NachFunktionMerken fills once
  // the function has done its work.
  nachFunktion_.resize(RueckgaengigStapel.size());
  emit rueckgaengigMoeglich(RueckgaengigStapel.size() > 1);
}

void Taa::NachFunktionMerken() {
  nachFunktion_.resize(RueckgaengigStapel.size());
  // Filled only while empty, so a further call cannot take the user's later edits for the
  // function's result. Entry 0 belongs to the stack's floor and stays empty. The raw text is used
  // because toPlainText turns no-break spaces and separators into other characters and would miss
  // a change between them.
  if (nachFunktion_.size() > 1 && !nachFunktion_.back()) nachFunktion_.back() = RiHaupt->document()->toRawText();
}

void Taa::LetzteFunktionRueckgaengig() {
  nachFunktion_.resize(RueckgaengigStapel.size());
  if (RueckgaengigStapel.size() > 1) {
    const std::optional<QString>& nachher = nachFunktion_.back();
    // Without a recorded result there is nothing to compare with and the list is put back without
    // asking. With one, any difference leads to the question, and a refusal leaves list and stack
    // as they are.
    const bool geaendert = nachher && *nachher != RiHaupt->document()->toRawText();
    if (!geaendert ||
        FrageFensterZeigen(NachQt(werte_.titel),
                           QStringLiteral("Die Liste wurde nach der Funktion geändert. Änderungen verwerfen?"))) {
      // nachher refers into this vector and must not be read after this line. Both lists lose
      // their last entry together, which keeps their indexes in step.
      nachFunktion_.pop_back();
      ListeSetzen(*RiHaupt, *ordalis::LetzteFunktionRueckgaengig(RueckgaengigStapel));
    }
  }
  emit rueckgaengigMoeglich(RueckgaengigStapel.size() > 1);
}

void Taa::BuListeLoeschenClick() {
  // The order is fixed: remember the old list, change it, then remember the result.
  // NachFunktionMerken marks the entry that this call put on the stack.
  RueckgaengigMerken();
  QTextCursor cursor = RiHaupt->textCursor();
  cursor.select(QTextCursor::Document);
  // Removing the text through a cursor is an ordinary edit that the editor's own undo can take
  // back; clear would empty its undo history as well.
  cursor.removeSelectedText();
  RiHaupt->setTextCursor(cursor);
  NachFunktionMerken();
  RiHaupt->setFocus();
}

void Taa::BuHilfeClick(QPushButton* sender) {
  // The button is off while the message is being shown, so neither a click nor its key can open a
  // second one.
  sender->setEnabled(false);
  // The number is read from the digits of the window title, so a change to werte_.titel changes
  // this sentence too.
  Text text = U"Dies ist die Programm-Version " + ZahlAlsText(ZiffernAlsZahl(AusQt(windowTitle()))) + U". ";
  // There is no case for 'z' in HilfeStueckAuspacken; it stands for the default table, the last
  // piece.
  text += HilfeStueckAuspacken(U'a') + U' ' + HilfeStueckAuspacken(U'b') + U' ' + HilfeStueckAuspacken(U'c') +
          U' ' + HilfeStueckAuspacken(U'z');
  MeldungMitTitelZeigen(QStringLiteral("Hilfe"), NachQt(text));
  sender->setEnabled(true);
}

void Taa::Button1Click() {
  if (fenster_.ee == nullptr) return;
  Tee& ee = *fenster_.ee;
  // The size is settled before the dialog is centred over this window, because the centring
  // depends on it.
  ee.GroesseFestlegen();
  UeberFormZentrieren(ee, *this);
  ee.exec();
}

// Returns true for a drag event with local files that has been accepted. Other drags give false,
// and dragged text thus goes on to the editor below. One cast serves the three types because the
// enter and move events derive from QDropEvent.
bool Taa::DateienZiehen(QEvent* ereignis) {
  const QEvent::Type art = ereignis->type();
  if (art != QEvent::DragEnter && art != QEvent::DragMove && art != QEvent::Drop) return false;
  auto* ziehen = static_cast<QDropEvent*>(ereignis);
  if (!HatLokaleDateien(ziehen->mimeData()) || !AlsKopieAnnehmen(*ziehen)) return false;
  // The paths are copied out now and travel inside the lambda: the data belongs to the drag and
  // need not exist any more when the timer fires.
  if (art == QEvent::Drop) {
    // The drag ends first; the file manager is not kept waiting while the picker is open.
    QTimer::singleShot(0, this, [this, pfade = AbgelegtePfade(*ziehen->mimeData())] { FormDropFiles(pfade); });
  }
  return true;
}

void Taa::dragEnterEvent(QDragEnterEvent* ereignis) {
  if (!DateienZiehen(ereignis)) ereignis->ignore();
}

void Taa::dragMoveEvent(QDragMoveEvent* ereignis) {
  if (!DateienZiehen(ereignis)) ereignis->ignore();
}

void Taa::dropEvent(QDropEvent* ereignis) {
  if (!DateienZiehen(ereignis)) ereignis->ignore();
}

void Taa::FormDropFiles(const std::vector<Text>& pfade) {
  if (pfade.empty()) return;
  GefundeneNamen namen;
  {
    // The inner scope ends the wait cursor before anything is shown, so a dialog does not open
    // with it.
    Warten warten;
    namen = AbgelegteNamen(pfade);
  }
  GefundeneNamenZeigen(namen);
}

void Taa::BuSucheHierClick(QPushButton* sender) {
  Text ordner;
  bool struktur = false;  // the chooser's "mit allen Unterordnern (Ordnerstruktur)"
  bool zuViele = false;
  // "hier" searches the folder in the path field as it stands now, without its subfolders'
  // structure; the other button asks for a folder, and the chooser also sets struktur.
  if (sender == BuSucheHier) {
    ordner = AusQt(MePfad->toPlainText());
  } else {
    ordner = SuchOrdnerWaehlen(this, struktur);
  }
  // An empty path field or no folder from the chooser ends the search without a message.
  if (ordner.empty()) return;
  GefundeneNamen namen;
  {
    Warten warten;
    namen = struktur ? StrukturNamen(ordner, zuViele) : OrdnerNamen(ordner);
  }
  // Tested before the names, because a structure that is too large is not shown at all, not even
  // in part. Only StrukturNamen is given this flag; after OrdnerNamen it is still false.
  if (zuViele) {
    MeldungZeigen(StrukturZuGrossText());
    return;
  }
  if (namen.Leer()) {
    MeldungZeigen(kNichtsGefunden);
    return;
  }
  GefundeneNamenZeigen(namen);
}

void Taa::GefundeneNamenZeigen(const GefundeneNamen& namen) {
  if (fenster_.dd == nullptr) return;
  fenster_.dd->GefundeneNamenZeigen(namen.verzeichnisse, namen.dateien, *this);
}

// Centres the dialog and runs it modally: the call returns when the dialog is closed, so what a
// caller does next comes after the user's work in it.
void Taa::DialogZeigen(QDialog* dialog) {
  if (dialog == nullptr) return;
  UeberFormZentrieren(*dialog, *this);
  dialog->exec();
}

void Taa::BuAlteNamenClick() { DialogZeigen(fenster_.ll); }

void Taa::BuMeineStandardNamenClick() { DialogZeigen(fenster_.ss); }

void Taa::BuZahlenClick() { DialogZeigen(fenster_.zz); }

void Taa::BuSpezialClick() {
  DialogZeigen(fenster_.ff);
  // The list has just been rewritten (or not): the user goes on working in it.
  NamenEditorFokussieren();
}

void Taa::StrukturHinweisen() {
  // The first lines of the list, as the editor cuts them (a block may hold several).
  std::vector<Text> zeilen;
  // The limit is tested per block and not per line: a last block with several lines is still taken
  // whole, so slightly more than kVermutungZeilen lines can be passed on.
  for (QTextBlock absatz = RiHaupt->document()->begin(); absatz.isValid() && zeilen.size() < kVermutungZeilen;
       absatz = absatz.next())
    for (const QString& zeile : absatz.text().split(QChar::LineSeparator)) zeilen.push_back(AusQt(zeile));
  const Vermutung vermutung = StrukturVermuten(zeilen);
  QPushButton* gezeigt = vermutung == Vermutung::Gliederung ? BuGliederungHinweis
                         : vermutung == Vermutung::Tabelle  ? BuTabelleHinweis
                                                            : nullptr;
  // Showing one button hides the other, and without a guess gezeigt is null, which equals neither
  // and hides both.
  BuGliederungHinweis->setVisible(gezeigt == BuGliederungHinweis);
  BuTabelleHinweis->setVisible(gezeigt == BuTabelleHinweis);
  QLabel* zahlen = findChild<QLabel*>(QStringLiteral("LaVorschau"));
  // The totals end 4 pixels before whatever stands to their right. Without a hint that is "+" at
  // 305, so they end at 301; a hint button 100 pixels wide starts at 201 and they end at 197.
  const int rechts = (gezeigt != nullptr ? gezeigt->x() : SpeedButton2->x()) - 4;
  // An unchanged edge saves fitting the text again after every plan. The edge is x plus width, as
  // QRect::right would give one less.
  if (zahlen->x() + zahlen->width() == rechts) return;
  zahlen->resize(rechts - zahlen->x(), zahlen->height());
  vorschau_->ZahlenEinpassen();
}

void Taa::NamenEditorFokussieren() {
  if (RiHaupt->isVisible() && RiHaupt->isEnabled()) RiHaupt->setFocus();
}

void Taa::KopierSchalterZeigen(bool sichtbar) { BiZA->setHidden(!sichtbar); }

void Taa::DateiSchalterBeschriften(bool txtEndung) {
  // Kept here as well because BuOKDBeschriften needs it again whenever a template is taken up or
  // dropped.
  txtEndung_ = txtEndung;
  vorschau_->TxtEndungSetzen(txtEndung);
  BuOKDBeschriften();
}

void Taa::BuOKDBeschriften() {
  // A new caption would replace the button's key by the caption's (none): it is kept.
  const QKeySequence taste = BuOKD->shortcut();
  // A template takes precedence over the ".TXT" option: as long as one is chosen, switching the
  // option does not alter the caption.
  BuOKD->setText(!vorlage_.isEmpty() ? QStringLiteral("Kopien der Vorlage herstellen")
                 : txtEndung_        ? QStringLiteral(".TXT-Dateien jetzt herstellen")
                                     : QStringLiteral("Dateien jetzt herstellen"));
  BuOKD->setShortcut(taste);
  BuOKD->setToolTip(vorlage_.isEmpty() ? QString()
                                       : QStringLiteral("Jede neue Datei wird eine Kopie von\n\u201E%1\u201C")
                                             .arg(QDir::toNativeSeparators(vorlage_)));
  // setToolTip has just replaced the whole tooltip, the mention of the key included, so it is
  // added again. Before a key has been given there is nothing to add.
  if (!taste.isEmpty()) TasteImHinweis(*BuOKD, taste);
}

void Taa::EditorMenueErgaenzen(TLXEditPop& menue) {
  connect(menue.ZusatzEintrag(RiHaupt, QStringLiteral("Kalenderrei&he \u2026")), &QAction::triggered, this,
          &Taa::KalenderZeigen);
  // Without a file run the menu gets the calendar entry alone, since templates concern files only.
  if (!werte_.dateienGewuenscht) return;
  connect(menue.ZusatzEintrag(RiHaupt, QStringLiteral("Dateien aus &Vorlage \u2026")), &QAction::triggered, this,
          &Taa::VorlageWaehlen);
  QAction* ohne = menue.ZusatzEintrag(RiHaupt, QStringLiteral("&ohne Vorlage (leere Dateien)"));
  connect(ohne, &QAction::triggered, this, &Taa::VorlageAblegen);
  // Whether a template is chosen is asked each time the menu opens, so the entry needs no update
  // from VorlageWaehlen or VorlageAblegen. The action is the connection's context, which ends the
  // connection when the action goes.
  connect(&menue, &QMenu::aboutToShow, ohne, [this, ohne] { ohne->setEnabled(!vorlage_.isEmpty()); });
}

// The dialog lives on the stack for one modal showing, and its connection ends with it. Chosen
// names go straight into the editor at the caret.
void Taa::KalenderZeigen() {
  Tkk kalender(RiHaupt, this);
  EditPopupSetzen(kalender);
  connect(&kalender, &NamenDialog::namenGewaehlt, this, &Taa::NamenEinfuegen);
  DialogZeigen(&kalender);
}

void Taa::VorlageWaehlen() {
  const QString gruppe = QStringLiteral("Vorlage");
  const QString schluessel = QStringLiteral("Datei");
  // The picker starts from the template in use or, when there is none, from the one last written
  // to the additional settings.
  const QString bisher = vorlage_.isEmpty() ? ZusatzLesen(gruppe, {{schluessel, QString()}})[schluessel].toString()
                                            : vorlage_;
  const QString datei = VorlageAuswaehlen(this, bisher);
  NamenEditorFokussieren();
  // Picking nothing keeps the template chosen before, and so does a file that cannot be read:
  // vorlage_ is assigned only after both tests.
  if (datei.isEmpty()) return;
  // Chosen only when it can be read now: the run reads it once more.
  const Vorlagenergebnis offen = VorlageOeffnen(NachUtf8(AusQt(datei)));
  if (!offen.vorlage) {
    MeldungFensterZeigen(QMessageBox::Warning, NachQt(werte_.titel),
                         QStringLiteral("Die Vorlage \u201E%1\u201C l\u00E4sst sich nicht lesen: %2.")
                             .arg(datei, NachQt(offen.fehler)));
    return;
  }
  vorlage_ = datei;
  ZusatzSchreiben(gruppe, {{schluessel, datei}});
  // The preview gets the extension from the opened template, and the caption is renewed after
  // vorlage_ is set because it is built from it.
  vorschau_->VorlageSetzen(true, offen.vorlage->Endung());
  BuOKDBeschriften();
}

void Taa::VorlageAblegen() {
  // The stored setting is left alone, so the next VorlageWaehlen starts from the template dropped
  // here.
  vorlage_.clear();
  vorschau_->VorlageSetzen(false, {});
  BuOKDBeschriften();
}

IniErgebnis EinstellungenLadenSpeichern(const Fenster& fenster, bool laden) {
  // The braces fill the members by position, so this order has to match the declaration of
  // EinstellungsFenster. laden chooses the direction: true reads the file into the windows, false
  // writes it.
  const EinstellungsFenster einstellungsFenster{fenster.aa, fenster.ll, fenster.ss, fenster.zz, fenster.ff, fenster.ee};
  return EinstellungenLadenSpeichern(einstellungsFenster, EinstellungsDatei, laden, ListeBeimStart);
}

}  // namespace ordalis
