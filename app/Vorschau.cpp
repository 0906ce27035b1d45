#include "app/Vorschau.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "lib/Listentext.h"
#include "lib/Namenszeichen.h"
#include "lib/Vorlage.h"
#include "ui/TextQt.h"
#include "ui/_lx_Dialog_1.h"

namespace ordalis {

namespace {

using Uhr = std::chrono::steady_clock;

constexpr int kPause = 80;                       // ms after the last keystroke
constexpr int kPauseNachPlatte = 100;            // ms after the last change on disk
constexpr std::size_t kOrdnerHoechstens = 1024;  // folders watched at most
constexpr int kNachpruefen = 2000;               // ms between plans where watching falls short, at least
constexpr int kNachpruefenAnteil = 10;           // ... and so many times as long as the last plan took
constexpr int kNachrang = 10;                    // the planner's nice value

// The folders whose change can alter a plan, as far as they exist.
struct Beobachtung {
  QStringList ordner;
  bool alle = true;  // false: more than kOrdnerHoechstens, `ordner` holds the first of them
};

// The plan's lines of one block, with the text of the block they were shown for.
class Absatzdaten : public QTextBlockUserData {
 public:
  std::uint64_t auftrag = 0;
  std::size_t pruefsumme = 0;
  std::vector<Planzeile> zeilen;
};

// A name in German quotes, with what shows nothing written out (Sichtbar).
QString InAnfuehrung(std::u32string_view text) { return QChar(0x201E) + NachQt(Sichtbar(text)) + QChar(0x201C); }

// The lines of a block: a line separator inside it ends a line too.
QStringList AbsatzZeilen(const QTextBlock& absatz) { return absatz.text().split(QChar::LineSeparator); }

QColor Gemischt(const QColor& a, const QColor& b, double anteilA) {
  return QColor::fromRgbF(float(a.redF() * anteilA + b.redF() * (1 - anteilA)),
                          float(a.greenF() * anteilA + b.greenF() * (1 - anteilA)),
                          float(a.blueF() * anteilA + b.blueF() * (1 - anteilA)));
}

// One mark, told apart by shape and colour: new a green disc, cleaned a blue diamond, existing a
// grey open square, duplicate two amber bars, refused a red cross. The colours are of middle
// lightness, so they stand out on a light and on a dark background alike.
void ZeichenMalen(QPainter& maler, Vorhaben vorhaben, const QRectF& feld, const QPalette& farben) {
  const qreal s = feld.width();
  const qreal strich = std::max<qreal>(1.5, s / 5);
  const QPointF mitte = feld.center();
  maler.setBrush(Qt::NoBrush);
  maler.setPen(Qt::NoPen);
  switch (vorhaben) {
    case Vorhaben::Leer: break;
    case Vorhaben::Neu:
      maler.setBrush(QColor(0x2d, 0xa4, 0x4e));
      maler.drawEllipse(feld.adjusted(1, 1, -1, -1));
      break;
    case Vorhaben::Bereinigt: {
      maler.setBrush(QColor(0x30, 0x80, 0xe0));
      const QPointF ecken[] = {{mitte.x(), feld.top()}, {feld.right(), mitte.y()},
                               {mitte.x(), feld.bottom()}, {feld.left(), mitte.y()}};
      maler.drawPolygon(ecken, 4);
      break;
    }
    case Vorhaben::Vorhanden:
      maler.setPen(QPen(Gemischt(farben.color(QPalette::Text), farben.color(QPalette::Base), 0.6), strich * 0.8));
      maler.drawRect(feld.adjusted(strich / 2 + 1, strich / 2 + 1, -strich / 2 - 1, -strich / 2 - 1));
      break;
    case Vorhaben::Doppelt: {
      maler.setBrush(QColor(0xe0, 0x8e, 0x0b));
      const qreal hoehe = std::max<qreal>(2, s / 4);
      maler.drawRect(QRectF(feld.left(), mitte.y() - hoehe * 1.5, s, hoehe));
      maler.drawRect(QRectF(feld.left(), mitte.y() + hoehe * 0.5, s, hoehe));
      break;
    }
    case Vorhaben::Ungueltig: {
      maler.setPen(QPen(QColor(0xe0, 0x40, 0x3a), strich, Qt::SolidLine, Qt::RoundCap));
      const QRectF innen = feld.adjusted(strich / 2, strich / 2, -strich / 2, -strich / 2);
      maler.drawLine(innen.topLeft(), innen.bottomRight());
      maler.drawLine(innen.topRight(), innen.bottomLeft());
      break;
    }
  }
}

// The side of a mark for the editor's font: a little smaller than a line.
int ZeichenGroesse(const QFontMetrics& schrift) { return std::clamp(schrift.height() - 3, 8, 18); }

}  // namespace

// The margin: one mark per line, the line's outcome as its tooltip.
class Vorschaurand : public QWidget {
 public:
  Vorschaurand(Namenseditor& editor, Vorschau& vorschau) : QWidget(&editor), editor_(editor), vorschau_(vorschau) {
    setObjectName(QStringLiteral("PaVorschau"));
    setAccessibleName(QStringLiteral("Vorschau der Zeilen"));
    setAccessibleDescription(QStringLiteral(
        "Zeichen je Zeile: grüner Kreis neu, blaue Raute neu unter bereinigtem Namen, graues Quadrat "
        "schon vorhanden, zwei gelbe Striche doppelt, rotes Kreuz wird nicht angelegt"));
    // The margin paints all of itself: nothing below it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    BreiteAnpassen();
    // The editor repaints a line for every key typed in it and for the blinking caret; the margin
    // beside it only when what it shows there changes (a mark goes or comes, a line moves).
    connect(&editor_, &QPlainTextEdit::updateRequest, this, [this](const QRect& bereich, int dy) {
      if (dy != 0) {
        gemalt_.clear();
        scroll(0, dy);
      } else if (!WieGemalt(bereich)) {
        update(0, bereich.y(), width(), bereich.height());
      }
    });
  }

  void BreiteAnpassen() { editor_.RandSetzen(this, ZeichenGroesse(editor_.fontMetrics()) + 6); }

  // The block at the height y of the margin, or an invalid one.
  QTextBlock AbsatzBei(int y) const {
    QTextBlock gefunden;
    editor_.AbsaetzeBis(y, [&](const QTextBlock& absatz, const QRectF& rechteck) {
      if (absatz.isVisible() && rechteck.bottom() >= y) gefunden = absatz;
      return !gefunden.isValid();
    });
    return gefunden;
  }

 protected:
  void paintEvent(QPaintEvent* ereignis) override {
    QPainter maler(this);
    const QPalette farben = editor_.palette();
    maler.fillRect(ereignis->rect(), farben.color(QPalette::Base));
    maler.setPen(Gemischt(farben.color(QPalette::Text), farben.color(QPalette::Base), 0.15));
    maler.drawLine(width() - 1, ereignis->rect().top(), width() - 1, ereignis->rect().bottom());
    maler.setRenderHint(QPainter::Antialiasing);
    const int s = ZeichenGroesse(editor_.fontMetrics());
    editor_.AbsaetzeBis(ereignis->rect().bottom(), [&](const QTextBlock& absatz, const QRectF& rechteck) {
      if (!absatz.isVisible() || rechteck.bottom() < ereignis->rect().top()) return true;
      const std::optional<Vorhaben> vorhaben = vorschau_.AbsatzVorhaben(absatz);
      gemalt_[absatz.blockNumber()] = {int(rechteck.top()), vorhaben};
      if (!vorhaben) return true;
      // Beside the block's first line.
      const QTextLayout* satz = absatz.layout();
      const qreal zeile = satz != nullptr && satz->lineCount() > 0 ? satz->lineAt(0).height() : rechteck.height();
      const qreal oben = rechteck.top() + (zeile - s) / 2.0;
      ZeichenMalen(maler, *vorhaben, QRectF((width() - 1 - s) / 2.0, oben, s, s), farben);
      return true;
    });
    gemalteAbsaetze_ = editor_.blockCount();
  }

  bool event(QEvent* ereignis) override {
    if (ereignis->type() != QEvent::ToolTip) return QWidget::event(ereignis);
    const auto* hilfe = static_cast<QHelpEvent*>(ereignis);
    const QTextBlock absatz = AbsatzBei(hilfe->pos().y());
    const QString text = absatz.isValid() ? vorschau_.AbsatzText(absatz) : QString();
    if (text.isEmpty()) {
      QToolTip::hideText();
      ereignis->ignore();
      return true;
    }
    const QRectF rechteck = editor_.AbsatzRechteck(absatz);
    QToolTip::showText(hilfe->globalPos(), text, this,
                       QRect(0, int(rechteck.top()), width(), int(rechteck.height())));
    return true;
  }

 private:
  // True when every line in the height of bereich stands where it stood at the last paint and
  // would get the same mark.
  bool WieGemalt(const QRect& bereich) {
    if (editor_.blockCount() != gemalteAbsaetze_) return false;
    bool gleich = true;
    editor_.AbsaetzeBis(bereich.bottom(), [&](const QTextBlock& absatz, const QRectF& rechteck) {
      if (!absatz.isVisible() || rechteck.bottom() < bereich.top()) return true;
      const auto gemalt = gemalt_.find(absatz.blockNumber());
      gleich = gemalt != gemalt_.end() && gemalt->second.oben == int(rechteck.top()) &&
               gemalt->second.vorhaben == vorschau_.AbsatzVorhaben(absatz);
      return gleich;
    });
    return gleich;
  }

  struct Gemalt {
    int oben = 0;
    std::optional<Vorhaben> vorhaben;
  };

  Namenseditor& editor_;
  Vorschau& vorschau_;
  // What the last paints showed per block number, while the lines have not scrolled since.
  std::unordered_map<int, Gemalt> gemalt_;
  int gemalteAbsaetze_ = -1;
};

void Namenseditor::RandSetzen(QWidget* rand, int breite) {
  rand_ = rand;
  randBreite_ = breite;
  setViewportMargins(breite, 0, 0, 0);
  RandAnordnen();
}

void Namenseditor::resizeEvent(QResizeEvent* ereignis) {
  QPlainTextEdit::resizeEvent(ereignis);
  RandAnordnen();
}

void Namenseditor::keyPressEvent(QKeyEvent* ereignis) {
  if (ereignis->key() != Qt::Key_F10 || ereignis->modifiers() != Qt::ShiftModifier)
    return QPlainTextEdit::keyPressEvent(ereignis);
  ensureCursorVisible();
  // Where a right click would send it: to the text area, in its coordinates.
  const QPoint stelle = cursorRect().bottomLeft();
  QContextMenuEvent menue(QContextMenuEvent::Keyboard, stelle, viewport()->mapToGlobal(stelle), ereignis->modifiers());
  QCoreApplication::sendEvent(viewport(), &menue);
  ereignis->accept();
}

void Namenseditor::insertFromMimeData(const QMimeData* quelle) {
  if (quelle == nullptr || isReadOnly()) return;
  // The clipboard's data lives with the program that owns it, which may answer once and be gone
  // (closed while the user pastes): asked again, it has nothing, and Qt's own insert has crashed
  // on such data. It is asked once here, and only the copy is used.
  QString text = quelle->text();
  if (text.isNull()) return;
  Listentext gelesen;
  // Qt reads the bytes of "text/plain" as UTF-8: bytes that are none become U+FFFD, UTF-16 gives
  // NUL characters. Only then are the bytes asked for (a second request, which an owner that is
  // gone answers with nothing) and read as a list file is.
  if (text.contains(QChar(0xFFFD)) || text.contains(QChar(0))) {
    const QByteArray roh = quelle->data(QStringLiteral("text/plain"));
    gelesen = ListentextLesen(std::string_view(roh.constData(), std::size_t(roh.size())));
  }
  // Else, and for bytes that were UTF-8 after all, the text as Qt gives it: a byte order mark at
  // its start dropped, and every line end (CR LF, a lone CR too) one line break.
  if (gelesen.kodierung == Kodierung::Utf8) gelesen = ListentextLesen(NachUtf8(AusQt(text)), Kodierungswahl::Utf8);
  QTextCursor cursor = textCursor();
  cursor.insertText(NachQt(AusUtf8(gelesen.text)));
  setTextCursor(cursor);
  ensureCursorVisible();
  if (gelesen.geraten) {
    // Said once, after the paste or the drop has ended (a drag source is not kept waiting).
    const std::string_view name = KodierungsName(gelesen.kodierung);
    const QString meldung =
        QStringLiteral("Eingefügter Text als %1 gelesen.").arg(QString::fromUtf8(name.data(), qsizetype(name.size())));
    QTimer::singleShot(0, this, [meldung] { MeldungZeigen(meldung); });
  }
}

void Namenseditor::RandAnordnen() {
  if (rand_ == nullptr) return;
  const QRect text = viewport()->geometry();
  rand_->setGeometry(text.left() - randBreite_, text.top(), randBreite_, text.height());
}

QString VorhabenText(const Planzeile& planzeile, const QString& zeile) {
  const QString name = InAnfuehrung(planzeile.name);
  const auto getippt = [&zeile] { return InAnfuehrung(OhneLeerzeichenAmRand(AusQt(zeile))); };
  switch (planzeile.vorhaben) {
    case Vorhaben::Leer: return {};
    case Vorhaben::Neu: return name + QStringLiteral(" wird neu angelegt");
    case Vorhaben::Bereinigt: return name + QStringLiteral(" wird neu angelegt (bereinigt aus %1)").arg(getippt());
    case Vorhaben::Vorhanden:
      return name + (planzeile.ordner ? QStringLiteral(" ist schon vorhanden (Ordner)")
                                      : QStringLiteral(" ist schon vorhanden (Datei)"));
    case Vorhaben::Doppelt: return name + QStringLiteral(": wie Zeile %1").arg(planzeile.wieZeile);
    case Vorhaben::Ungueltig:
      return (planzeile.name.empty() ? getippt() : name) +
             QStringLiteral(" wird nicht angelegt: ") + NachQt(planzeile.grund);
  }
  return {};
}

QString ZahlenText(const Planzahlen& zahlen, Zahlenform form) {
  const QLocale deutsch(QLocale::German, QLocale::Germany);
  const bool gerundet = form == Zahlenform::Gerundet || form == Zahlenform::GerundetEng;
  const auto zahl = [&](std::size_t n) {
    if (!gerundet || n < 10'000) return deutsch.toString(qulonglong(n));
    // Cut, never rounded up: 999.999 stays "999 Tsd.".
    if (n < 1'000'000) return deutsch.toString(qulonglong(n / 1000)) + QStringLiteral(" Tsd.");
    const qulonglong zehntel = n / 100'000;
    return (zehntel < 100 ? deutsch.toString(double(zehntel) / 10, 'f', 1) : deutsch.toString(zehntel / 10)) +
           QStringLiteral(" Mio.");
  };
  QStringList teile;
  const auto anfuegen = [&](std::size_t n, const char* lang, const char* kurz, const char* buchstabe) {
    if (n == 0) return;
    const char* wort = form == Zahlenform::Lang                              ? lang
                       : form == Zahlenform::Kurz || form == Zahlenform::Eng ? kurz
                                                                             : buchstabe;
    teile << zahl(n) + ' ' + QString::fromUtf8(wort);
  };
  anfuegen(zahlen.neu, "neu", "neu", "n");
  anfuegen(zahlen.vorhanden, "vorhanden", "vorh.", "v");
  anfuegen(zahlen.doppelt, "doppelt", "dopp.", "d");
  anfuegen(zahlen.ungueltig, "ungültig", "ungült.", "u");
  const bool eng = form == Zahlenform::Eng || form == Zahlenform::GerundetEng;
  return teile.join(eng ? QStringLiteral("\u00B7") : QStringLiteral(" \u00B7 "));
}

QString ZahlenPassend(const Planzahlen& zahlen, const QFontMetrics& schrift, int breite) {
  QString text;
  for (const Zahlenform form : {Zahlenform::Lang, Zahlenform::Kurz, Zahlenform::Eng, Zahlenform::Buchstaben,
                                Zahlenform::Gerundet, Zahlenform::GerundetEng}) {
    text = ZahlenText(zahlen, form);
    if (schrift.horizontalAdvance(text) <= breite) return text;
  }
  // Whole counts from the end give way to "…".
  QStringList teile = text.split(QChar(0x00B7));
  while (teile.size() > 1) {
    teile.removeLast();
    const QString kuerzer = teile.join(QChar(0x00B7)) + QStringLiteral("\u00B7\u2026");
    if (schrift.horizontalAdvance(kuerzer) <= breite) return kuerzer;
  }
  return QString(QChar(0x2026));
}

// A plan under way on the worker. Once it is dropped, the worker stops within a line and waits
// there, holding what it had worked out, until Freigeben: the typing that dropped it has paused
// by then, and giving back a long list's plan no longer runs beside the keystrokes.
struct Vorschau::Auftrag {
  std::atomic<bool> abbrechen{false};

  void Anhalten() {
    std::unique_lock sperre(sperre_);
    wecker_.wait(sperre, [this] { return frei_; });
  }
  void Freigeben() {
    {
      const std::lock_guard sperre(sperre_);
      frei_ = true;
    }
    wecker_.notify_all();
  }

 private:
  std::mutex sperre_;
  std::condition_variable wecker_;
  bool frei_ = false;
};

struct Vorschau::Ergebnis {
  std::uint64_t textStand = 0;
  std::uint64_t auftrag = 0;
  Herstellungsplan plan;
  // Per block its first line; empty when every block is one line (no line separator inside).
  std::vector<std::size_t> ersteZeile;
  Planzahlen zahlen;
  Beobachtung beobachtung;
  std::int64_t beginn = 0;      // when the plan was started, in ns since 1970
  std::int64_t dauer = 0;       // how long planning took, in ms
};

namespace {

// Where the lines of the editor's raw text start (blocks separated by U+2029, lines inside a block
// by U+2028), as ZeilenAusEditor cuts them: line i is [anfaenge[i], anfaenge[i + 1] - 1); with
// each block's first line. False when abbrechen was set meanwhile.
bool ZeilenFinden(QStringView text, std::vector<qsizetype>& anfaenge, std::vector<std::size_t>& ersteZeile,
                  const std::atomic<bool>& abbrechen) {
  bool mehrzeilig = false;
  ersteZeile.assign(1, 0);
  anfaenge.assign(1, 0);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != QChar::ParagraphSeparator && c != QChar::LineSeparator) continue;
    if (abbrechen.load(std::memory_order_relaxed)) return false;
    anfaenge.push_back(i + 1);
    if (c == QChar::ParagraphSeparator)
      ersteZeile.push_back(anfaenge.size() - 1);
    else
      mehrzeilig = true;
  }
  anfaenge.push_back(text.size() + 1);
  if (!mehrzeilig) ersteZeile.clear();
  return true;
}

struct Textschluessel {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The folders whose change can alter the plan: for every line, each existing folder on its way,
// from the one that holds its first name (the target) down to the one that holds its last; where
// a folder on the way is missing, the way ends with the deepest one that exists, in which the
// missing one would appear. At most kOrdnerHoechstens, else `alle` is false. False when abbrechen
// was set meanwhile.
bool OrdnerFinden(const Herstellungsplan& plan, Beobachtung& beobachtung, const std::atomic<bool>& abbrechen) {
  const std::string basis = NachUtf8(plan.basis);
  if (basis.empty() || basis.front() != '/') return true;  // a relative target names nothing
  // The separator before the first name: the folder up to it holds the first name.
  const std::size_t erster = basis.rfind('/');
  std::unordered_map<std::string, bool, Textschluessel, std::equal_to<>> bekannt;  // folder -> exists
  std::string pfad;
  for (const Planzeile& z : plan.zeilen) {
    if (z.vorhaben == Vorhaben::Leer) continue;
    if (abbrechen.load(std::memory_order_relaxed)) return false;
    pfad.assign(basis).append(NachUtf8(z.name));
    if (pfad.find('\0') != std::string::npos) continue;
    for (std::size_t trenner = erster; trenner != std::string::npos; trenner = pfad.find('/', trenner + 1)) {
      // A folder ends here when a name follows.
      if (trenner + 1 >= pfad.size() || pfad[trenner + 1] == '/') continue;
      std::string_view ordner = std::string_view(pfad).substr(0, pfad.find_last_not_of('/', trenner) + 1);
      if (ordner.empty()) ordner = "/";
      auto it = bekannt.find(ordner);
      if (it == bekannt.end()) {
        struct stat st;
        const bool da = ::stat(std::string(ordner).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        it = bekannt.emplace(std::string(ordner), da).first;
        if (da) {
          if (std::size_t(beobachtung.ordner.size()) >= kOrdnerHoechstens) {
            beobachtung.alle = false;
            return true;
          }
          beobachtung.ordner << NachQt(AusUtf8(ordner));
        }
      }
      if (!it->second) break;  // nothing below a missing folder exists
    }
  }
  return true;
}

}  // namespace

Vorschau::Vorschau(QWidget& fenster, Namenseditor& editor, QPlainTextEdit& pfad, QLabel& zahlen,
                   QPushButton& dateiKnopf, bool ordnerlauf, bool dateilauf)
    : QObject(&fenster),
      fenster_(fenster),
      editor_(editor),
      pfad_(pfad),
      zahlen_(zahlen),
      dateiKnopf_(dateiKnopf),
      ordnerlauf_(ordnerlauf),
      dateilauf_(dateilauf),
      laufend_(std::make_shared<Auftrag>()) {
  setObjectName(QStringLiteral("Vorschau"));
  rand_ = new Vorschaurand(editor_, *this);
  zahlen_.setAccessibleName(QStringLiteral("Vorschau"));
  // Grey in light and dark colour schemes alike.
  zahlen_.setForegroundRole(QPalette::PlaceholderText);

  rechner_.setMaxThreadCount(1);
  verzoegerung_.setSingleShot(true);
  connect(&verzoegerung_, &QTimer::timeout, this, &Vorschau::Planen);
  aufraeumen_.setSingleShot(true);
  connect(&aufraeumen_, &QTimer::timeout, this, &Vorschau::Aufraeumen);
  connect(editor_.document(), &QTextDocument::contentsChange, this, &Vorschau::TextGeaendert);
  connect(&pfad_, &QPlainTextEdit::textChanged, this, [this] { NeuPlanen(kPause); });
  connect(&editor_, &QPlainTextEdit::cursorPositionChanged, this, &Vorschau::CaretBeschreiben);
  connect(&wache_, &Ordnerwache::geaendert, this, [this] { NeuPlanen(kPauseNachPlatte); });
  connect(&wache_, &Ordnerwache::unvollstaendig, this, &Vorschau::Nachpruefen);
  nachpruefen_.setSingleShot(true);
  connect(&nachpruefen_, &QTimer::timeout, this, [this] { NeuPlanen(0); });
  fenster_.installEventFilter(this);
  editor_.installEventFilter(this);
  dateiKnopf_.installEventFilter(this);
}

Vorschau::~Vorschau() {
  laufend_->abbrechen.store(true);
  laufend_->Freigeben();
  rechner_.waitForDone();
  // The margin lives as long as the editor; with the window closing the editor may be gone already.
  if (rand_ != nullptr) {
    delete rand_;
    editor_.RandSetzen(nullptr, 0);
  }
}

bool Vorschau::Dateilauf() const {
  if (!ordnerlauf_) return true;
  if (!dateilauf_) return false;
  return ueberDateiKnopf_ || dateiKnopf_.hasFocus();
}

void Vorschau::TxtEndungSetzen(bool an) {
  if (an == txtEndung_) return;
  txtEndung_ = an;
  if (Dateilauf()) NeuPlanen(0);
}

void Vorschau::VorlageSetzen(bool an, const Text& endung) {
  if (an == vorlage_ && endung == vorlagenEndung_) return;
  vorlage_ = an;
  vorlagenEndung_ = an ? endung : Text();
  if (Dateilauf()) NeuPlanen(0);
}

bool Vorschau::eventFilter(QObject* objekt, QEvent* ereignis) {
  const QEvent::Type art = ereignis->type();
  if (objekt == &dateiKnopf_) {
    if (art == QEvent::Enter) ueberDateiKnopf_ = true;
    if (art == QEvent::Leave) ueberDateiKnopf_ = false;
    if ((art == QEvent::Enter || art == QEvent::Leave || art == QEvent::FocusIn || art == QEvent::FocusOut) &&
        Dateilauf() != zuletztDateilauf_)
      NeuPlanen(0);
  } else if (objekt == &fenster_) {
    // Shown, or back from the file manager: what is on disk may have changed.
    if (art == QEvent::Show || art == QEvent::WindowActivate) NeuPlanen(0);
  } else if (objekt == &editor_ && art == QEvent::FontChange) {
    rand_->BreiteAnpassen();
  }
  return QObject::eventFilter(objekt, ereignis);
}

void Vorschau::TextGeaendert() {
  ++textStand_;
  NeuPlanen(kPause);
}

void Vorschau::NeuPlanen(int verzoegerung) {
  laufend_->abbrechen.store(true);
  verzoegerung_.start(verzoegerung);
  aufraeumen_.stop();  // the next plan's start frees them
}

void Vorschau::Planen() {
  // The typing has paused: the dropped plan and the plans replaced are given back first.
  laufend_->Freigeben();
  Aufraeumen();
  if (!fenster_.isVisible()) return;
  laufend_ = std::make_shared<Auftrag>();
  zuletztDateilauf_ = Dateilauf();
  nachpruefen_.stop();
  auto ergebnis = std::make_shared<Ergebnis>();
  ergebnis->textStand = textStand_;
  ergebnis->auftrag = ++auftrag_;
  ergebnis->beginn = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  // The text is taken as one piece here, once the typing has paused; it is cut into lines on the
  // worker. A plan's memory is given back there too, never on this thread.
  rechner_.start([this, ergebnis, roh = editor_.document()->toRawText(), basis = AusQt(pfad_.toPlainText()),
                  dateien = zuletztDateilauf_, txtEndung = txtEndung_ && !vorlage_, endung = vorlagenEndung_,
                  auftrag = laufend_]() mutable {
    // Behind the window's own thread: on a busy machine typing comes first, the preview after.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNachrang);
    const std::function<void()> anhalten = [&auftrag] { auftrag->Anhalten(); };
    const std::atomic<bool>& abbrechen = auftrag->abbrechen;
    const Uhr::time_point start = Uhr::now();
    // Each line is made a string only as the planner takes it, in one buffer.
    std::vector<qsizetype> anfaenge;
    if (abbrechen.load() || !ZeilenFinden(roh, anfaenge, ergebnis->ersteZeile, abbrechen)) return anhalten();
    Text puffer;
    const auto zeile = [&](std::size_t i) -> const Text& {
      AusQt(QStringView(roh).sliced(anfaenge[i], anfaenge[i + 1] - 1 - anfaenge[i]), puffer);
      if (dateien && !endung.empty()) puffer = MitVorlagenEndung(puffer, endung);
      return puffer;
    };
    std::optional<Herstellungsplan> plan =
        HerstellungPlanen(basis, anfaenge.size() - 1, zeile, dateien, txtEndung, false, &abbrechen, anhalten);
    if (!plan) return;  // held there already
    ergebnis->plan = std::move(*plan);
    ergebnis->zahlen = PlanZaehlen(ergebnis->plan);
    if (!OrdnerFinden(ergebnis->plan, ergebnis->beobachtung, abbrechen) || abbrechen.load()) return anhalten();
    ergebnis->dauer = std::chrono::duration_cast<std::chrono::milliseconds>(Uhr::now() - start).count();
    QMetaObject::invokeMethod(
        this,
        [this, fertig = std::shared_ptr<const Ergebnis>(std::move(ergebnis))]() mutable {
          Uebernehmen(std::move(fertig));
        },
        Qt::QueuedConnection);
  });
}

void Vorschau::Entsorgen(std::shared_ptr<const Ergebnis> ergebnis) {
  if (ergebnis == nullptr) return;
  muell_.push_back(std::move(ergebnis));
  aufraeumen_.start(kPause);
}

void Vorschau::Aufraeumen() {
  aufraeumen_.stop();
  if (!muell_.empty()) rechner_.start([alt = std::exchange(muell_, {})]() mutable { alt.clear(); });
}

void Vorschau::Uebernehmen(std::shared_ptr<const Ergebnis> ergebnis) {
  // A plan for an older text or overtaken by a newer plan is dropped.
  if (ergebnis->auftrag != auftrag_ || ergebnis->textStand != textStand_) return Entsorgen(std::move(ergebnis));
  Entsorgen(std::exchange(ergebnis_, std::move(ergebnis)));
  ZahlenZeigen();
  wache_.Setzen(ergebnis_->auftrag, ergebnis_->beobachtung.ordner, ergebnis_->beobachtung.alle, ergebnis_->beginn);
  rand_->update();
  CaretBeschreiben();
  emit geplant();
}

void Vorschau::ZahlenEinpassen() {
  if (ergebnis_ != nullptr) ZahlenZeigen();
}

void Vorschau::ZahlenZeigen() {
  const QString voll = ZahlenText(ergebnis_->zahlen);
  const QString text = ZahlenPassend(ergebnis_->zahlen, zahlen_.fontMetrics(), zahlen_.width());
  if (zahlen_.text() != text) zahlen_.setText(text);
  zahlen_.setToolTip(voll);
  const QString name = voll.isEmpty() ? QStringLiteral("Vorschau") : QStringLiteral("Vorschau: ") + voll;
  if (zahlen_.accessibleName() != name) zahlen_.setAccessibleName(name);
}

void Vorschau::CaretBeschreiben() {
  const QString text = AbsatzText(editor_.textCursor().block());
  if (zahlen_.accessibleDescription() != text) zahlen_.setAccessibleDescription(text);
}

void Vorschau::Nachpruefen(std::uint64_t auftrag) {
  // Only while that plan is shown: a newer one is watched anew.
  if (ergebnis_ == nullptr || ergebnis_->auftrag != auftrag) return;
  nachpruefen_.start(int(std::clamp<std::int64_t>(ergebnis_->dauer * kNachpruefenAnteil, kNachpruefen, 600'000)));
}

const std::vector<Planzeile>* Vorschau::AbsatzPlan(const QTextBlock& absatz) {
  auto* daten = dynamic_cast<Absatzdaten*>(absatz.userData());
  if (ergebnis_ == nullptr || ergebnis_->textStand != textStand_) {
    // Edited since the plan: a block keeps what it showed while its text is the same.
    if (daten != nullptr && daten->pruefsumme == qHash(absatz.text())) return &daten->zeilen;
    return nullptr;
  }
  if (daten == nullptr || daten->auftrag != ergebnis_->auftrag) {
    const std::vector<Planzeile>& plan = ergebnis_->plan.zeilen;
    const auto nummer = static_cast<std::size_t>(absatz.blockNumber());
    const std::vector<std::size_t>& erste = ergebnis_->ersteZeile;
    const std::size_t von = erste.empty() ? nummer : nummer < erste.size() ? erste[nummer] : plan.size();
    const std::size_t bis = erste.empty() ? nummer + 1 : nummer + 1 < erste.size() ? erste[nummer + 1] : plan.size();
    if (bis > plan.size() || von >= bis) return nullptr;
    if (daten == nullptr) {
      daten = new Absatzdaten;
      QTextBlock(absatz).setUserData(daten);
    }
    daten->auftrag = ergebnis_->auftrag;
    daten->pruefsumme = qHash(absatz.text());
    daten->zeilen.assign(plan.begin() + std::ptrdiff_t(von), plan.begin() + std::ptrdiff_t(bis));
  }
  return &daten->zeilen;
}

QString Vorschau::AbsatzText(const QTextBlock& absatz) {
  const std::vector<Planzeile>* plan = AbsatzPlan(absatz);
  if (plan == nullptr) return {};
  const QStringList zeilen = AbsatzZeilen(absatz);
  QStringList texte;
  for (std::size_t i = 0; i < plan->size(); ++i) {
    const QString text = VorhabenText((*plan)[i], i < std::size_t(zeilen.size()) ? zeilen[qsizetype(i)] : QString());
    if (!text.isEmpty()) texte << text;
  }
  return texte.join('\n');
}

std::optional<Vorhaben> Vorschau::AbsatzVorhaben(const QTextBlock& absatz) {
  const std::vector<Planzeile>* plan = AbsatzPlan(absatz);
  if (plan == nullptr) return std::nullopt;
  for (const Planzeile& z : *plan)
    if (z.vorhaben != Vorhaben::Leer) return z.vorhaben;
  return std::nullopt;
}

}  // namespace ordalis
