/*
 * Saves the state of two lists of widgets to one settings file and restores it, with the position
 * in each list as the link between widget and value. IniControls drives both directions: storing
 * reads the widgets through BlockVon and ZahlVon, then hands the finished bytes to
 * DateiSicherSchreiben. Loading reads the file completely, then applies the parsed values through
 * WertSetzen and ZahlSetzen, texts before numbers. The two classification functions choose the
 * branch in each of these helpers, so reading and setting a widget have to stay in step. Storing
 * is not free of side effects: it trims the text in editors and line edits.
 */
#include "ui/_lx_IniControls_2.h"

#include <unistd.h>

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ui/TextQt.h"
#include "ui/_lx_Dialog_1.h"

namespace ordalis {

namespace {

// A plain QFrame or QWidget, not one of their many descendants.
bool IstTafel(const QObject* control) {
  // Compares class descriptions by address, so a QLabel fails although it derives from QFrame. A
  // subclass without its own Q_OBJECT macro shares its parent's description and passes. The
  // pointer is dereferenced unchecked, so callers test for null first.
  const QMetaObject* art = control->metaObject();
  return art == &QFrame::staticMetaObject || art == &QWidget::staticMetaObject;
}

// A null result means that the control has no document; BlockVon takes that as the sign of a line
// edit.
QTextDocument* Dokument(QObject* control) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) return memo->document();
  if (auto* reich = qobject_cast<QTextEdit*>(control)) return reich->document();
  return nullptr;
}

// The editor's whole text with CR LF between its lines.
Text EditorText(QObject* control) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) return TextAusEditor(*memo);
  if (auto* reich = qobject_cast<QTextEdit*>(control)) return AusQt(reich->toPlainText());
  // Unchecked cast: it holds because BlockVon calls this only for the kinds Editor and Zeile.
  return AusQt(static_cast<QLineEdit*>(control)->text());
}

// Removes the empty paragraphs at the end through a cursor, so the editor's undo keeps working.
void LeereZeilenAmSchlussEntfernen(QTextDocument& dokument) {
  QTextCursor cursor(&dokument);
  // The edit block joins all deletions into a single undo step.
  cursor.beginEditBlock();
  // Even an empty document keeps one block, so without the count test the loop would never end on
  // an empty text. Paragraphs "a", "", "" take two deletions and leave "a".
  while (dokument.blockCount() > 1 && dokument.lastBlock().text().isEmpty()) {
    cursor.movePosition(QTextCursor::End);
    cursor.deletePreviousChar();
  }
  cursor.endEditBlock();
}

QString MitZeilenumbruechen(const std::vector<Text>& zeilen) {
  QStringList teile;
  teile.reserve(static_cast<qsizetype>(zeilen.size()));
  for (const Text& z : zeilen) teile.append(NachQt(z));
  return teile.join(QLatin1Char('\n'));
}

// In the order left, top, width, height, which WertSetzen relies on when it indexes the result.
IniRahmenWerte Rahmen(const QWidget& w) { return {w.x(), w.y(), w.width(), w.height()}; }

// Returns the control's value as lines. An unsupported control yields no lines but still takes its
// place among the blocks, so later positions do not shift. The default matters only for bounds.
std::vector<Text> BlockVon(QObject* control, const Text& standard) {
  switch (IniArtVon(control)) {
    case IniArt::Liste: {
      auto* liste = static_cast<QListWidget*>(control);
      std::vector<Text> zeilen;
      zeilen.reserve(static_cast<std::size_t>(liste->count()));
      for (int i = 0; i < liste->count(); ++i) zeilen.push_back(AusQt(liste->item(i)->text()));
      return zeilen;
    }
    case IniArt::Editor:
    case IniArt::Zeile: {
      std::vector<Text> zeilen;
      Text kurz;  // a line edit's text without its line ends
      bool gekuerzt = false;
      const auto* memo = qobject_cast<const QPlainTextEdit*>(control);
      const auto mitZeilenende = [](const Text& z) { return z.find_first_of(U"\r\n") != Text::npos; };
      if (memo != nullptr) zeilen = ZeilenAusEditor(*memo);
      // The paragraphs can serve as lines only if none of them contains a line end itself;
      // otherwise the whole text is split again below. On this path `kurz` stays unset, which is
      // harmless because a plain text editor has a document and never reaches the setText call.
      if (memo != nullptr && std::none_of(zeilen.begin(), zeilen.end(), mitZeilenende)) {
        // The paragraphs are the lines already; only the empty ones at the end go.
        while (!zeilen.empty() && zeilen.back().empty()) {
          zeilen.pop_back();
          gekuerzt = true;
        }
      } else {
        const Text text = EditorText(control);
        kurz = OhneZeilenendenAmSchluss(text);
        gekuerzt = kurz.size() != text.size();
        zeilen = IniEditorZeilen(text);
      }
      // The widget is touched only if something was cut off, since setText on a line edit resets
      // its undo history and moves the cursor.
      if (gekuerzt) {
        if (QTextDocument* dokument = Dokument(control))
          LeereZeilenAmSchlussEntfernen(*dokument);
        else
          static_cast<QLineEdit*>(control)->setText(NachQt(kurz));
      }
      return zeilen;
    }
    case IniArt::Beschriftung:
      return {AusQt(static_cast<QLabel*>(control)->text())};
    case IniArt::Rahmen:
      return {IniRahmenZeile(Rahmen(*static_cast<QWidget*>(control)), standard)};
    case IniArt::Andere:
      break;
  }
  return {};
}

// Counterpart of BlockVon: replaces the control's whole content with the given lines. No lines
// empty a list, an editor, a line edit or a label.
void WertSetzen(QObject* control, const std::vector<Text>& zeilen, const Text& standard) {
  switch (IniArtVon(control)) {
    case IniArt::Liste: {
      auto* liste = static_cast<QListWidget*>(control);
      QStringList eintraege;
      eintraege.reserve(static_cast<qsizetype>(zeilen.size()));
      for (const Text& z : zeilen) eintraege.append(NachQt(z));
      // Updates are off while the list is refilled, so the emptied state is not painted. clear()
      // deletes the old items and with them the current row, which ZahlSetzen can set afterwards.
      liste->setUpdatesEnabled(false);
      liste->clear();
      liste->addItems(eintraege);
      liste->setUpdatesEnabled(true);
      break;
    }
    case IniArt::Editor:
      if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->clear();
        memo->setPlainText(MitZeilenumbruechen(zeilen));
      } else {
        auto* reich = static_cast<QTextEdit*>(control);
        reich->clear();
        // Only plain text is restored, matching toPlainText() on the storing side; formatting is
        // not kept.
        reich->setPlainText(MitZeilenumbruechen(zeilen));
      }
      break;
    case IniArt::Zeile: {
      auto* zeile = static_cast<QLineEdit*>(control);
      zeile->clear();
      zeile->setText(MitZeilenumbruechen(zeilen));
      break;
    }
    case IniArt::Beschriftung:
      static_cast<QLabel*>(control)->setText(MitZeilenumbruechen(zeilen));
      break;
    case IniArt::Rahmen: {
      auto* w = static_cast<QWidget*>(control);
      const IniRahmenWerte r = IniRahmenAusWert(IniZeilenVerbinden(zeilen), standard, Rahmen(*w));
      // For a window, move() counts the frame just as x() and y() do, while setGeometry() does
      // not. Using the latter would shift the window by its frame on each store and load.
      w->move(r[0], r[1]);
      w->resize(r[2], r[3]);
      break;
    }
    case IniArt::Andere:
      break;
  }
}

std::optional<std::int32_t> ZahlVon(QObject* control) {
  switch (IniSchalterArtVon(control)) {
    case IniSchalterArt::Kontrollkaestchen:
      // A partially checked box is stored as 0, like an unchecked one.
      return static_cast<QCheckBox*>(control)->checkState() == Qt::Checked ? 1 : 0;
    case IniSchalterArt::Liste:
      // This is -1 when no row is current.
      return static_cast<QListWidget*>(control)->currentRow();
    case IniSchalterArt::Tafel: {
      auto* w = static_cast<QWidget*>(control);
      const QColor farbe = w->palette().color(w->backgroundRole());
      // Red sits in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
      // Transparency is dropped.
      return farbe.red() | (farbe.green() << 8) | (farbe.blue() << 16);
    }
    case IniSchalterArt::Andere:
      break;
  }
  return std::nullopt;
}

void ZahlSetzen(QObject* control, std::int32_t zahl) {
  switch (IniSchalterArtVon(control)) {
    case IniSchalterArt::Kontrollkaestchen:
      static_cast<QCheckBox*>(control)->setCheckState(zahl == 1 ? Qt::Checked : Qt::Unchecked);
      break;
    case IniSchalterArt::Liste: {
      auto* liste = static_cast<QListWidget*>(control);
      // The row is fitted to the entries present now, so the list has to be filled before this
      // runs.
      liste->setCurrentRow(IniListenIndex(zahl, liste->count()));
      break;
    }
    case IniSchalterArt::Tafel: {
      // Only plain colours; numbers outside 0x000000..0xFFFFFF leave the panel as it is.
      if (zahl < 0 || zahl > 0xFFFFFF) break;
      auto* w = static_cast<QWidget*>(control);
      QPalette palette = w->palette();
      // Reverses the packing in ZahlVon: 33023 gives red 255, green 128, blue 0. Both sides use
      // the widget's own background role, so they address the same palette entry.
      palette.setColor(w->backgroundRole(), QColor(zahl & 0xFF, (zahl >> 8) & 0xFF, (zahl >> 16) & 0xFF));
      w->setPalette(palette);
      // Without this a child widget would not paint the new background colour by itself.
      w->setAutoFillBackground(true);
      break;
    }
    case IniSchalterArt::Andere:
      break;
  }
}

IniErgebnis Fehler(const QString& was, const Text& pfad, const QString& grund) {
  // `was` is the German participle that completes the sentence. Passing all three texts to one
  // arg() call keeps a "%2" inside the path from being replaced.
  return {false, QStringLiteral("Die Einstellungsdatei \"%1\" konnte nicht %2 werden.\n%3").arg(NachQt(pfad), was, grund)};
}

}  // namespace

// The specific classes come before the isWindow() test, because any widget without a parent is a
// window: a parentless QLabel still counts as a label. Null ends as Andere.
IniArt IniArtVon(const QObject* control) {
  if (qobject_cast<const QListWidget*>(control)) return IniArt::Liste;
  if (qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control)) return IniArt::Editor;
  if (qobject_cast<const QLineEdit*>(control)) return IniArt::Zeile;
  if (qobject_cast<const QLabel*>(control)) return IniArt::Beschriftung;
  const auto* w = qobject_cast<const QWidget*>(control);
  if (w != nullptr && (w->isWindow() || IstTafel(control))) return IniArt::Rahmen;
  return IniArt::Andere;
}

IniSchalterArt IniSchalterArtVon(const QObject* control) {
  if (qobject_cast<const QCheckBox*>(control)) return IniSchalterArt::Kontrollkaestchen;
  if (qobject_cast<const QListWidget*>(control)) return IniSchalterArt::Liste;
  // There is no window test here, unlike in IniArtVon, so a QDialog can keep its bounds but not a
  // colour. The null test protects IstTafel.
  if (control != nullptr && IstTafel(control)) return IniSchalterArt::Tafel;
  return IniSchalterArt::Andere;
}

IniErgebnis IniControls(bool laden, const Text& pfad, const QList<QObject*>& stringControls,
                        const std::vector<Text>& standardTexte, const QList<QObject*>& boolControls,
                        const std::vector<std::int32_t>& standardZahlen) {
  // Has to come first: the loops below index the defaults by control position without a bounds
  // check.
  if (const std::optional<Text> fehler = IniAnzahlFehler(static_cast<std::size_t>(stringControls.size()),
                                                         standardTexte.size(),
                                                         static_cast<std::size_t>(boolControls.size()),
                                                         standardZahlen.size())) {
    MeldungFensterZeigen(QMessageBox::NoIcon, QStringLiteral("IniControls hat Fehler gefunden"), NachQt(*fehler));
    std::exit(EXIT_SUCCESS);
  }

  if (!laden) {
    std::vector<std::vector<Text>> bloecke;
    bloecke.reserve(standardTexte.size());
    for (qsizetype i = 0; i < stringControls.size(); ++i)
      bloecke.push_back(BlockVon(stringControls[i], standardTexte[static_cast<std::size_t>(i)]));
    std::vector<std::optional<std::int32_t>> schalter;
    schalter.reserve(standardZahlen.size());
    // Each control adds exactly one entry, empty or not, which keeps the positions aligned for
    // loading.
    for (QObject* control : boolControls) schalter.push_back(ZahlVon(control));
    return DateiSicherSchreiben(pfad, IniSchreiben(bloecke, schalter));
  }

  const QString name = NachQt(pfad);
  if (!QFileInfo::exists(name)) {
    // The new file is then read like any other, so a first start takes the same path to the
    // defaults.
    const IniErgebnis neu = DateiSicherSchreiben(pfad, IniLeereDatei());
    if (!neu.ok) return neu;
  }
  QFile datei(name);
  if (!datei.open(QIODevice::ReadOnly)) return Fehler(QStringLiteral("gelesen"), pfad, datei.errorString());
  const QByteArray bytes = datei.readAll();
  // readAll() does not report a failure through its result, so the error state is checked. No
  // control has been changed up to here.
  if (datei.error() != QFileDevice::NoError) return Fehler(QStringLiteral("gelesen"), pfad, datei.errorString());
  datei.close();

  std::vector<IniArt> arten;
  arten.reserve(standardTexte.size());
  for (QObject* control : stringControls) arten.push_back(IniArtVon(control));
  const IniLadeWerte werte =
      IniLesen(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), arten, standardTexte,
               standardZahlen);
  for (qsizetype i = 0; i < stringControls.size(); ++i) {
    const auto j = static_cast<std::size_t>(i);
    WertSetzen(stringControls[i], werte.zeilen[j], standardTexte[j]);
  }
  // Numbers follow the texts because a list widget may be in both lists: refilling it would
  // discard a row set earlier.
  for (qsizetype i = 0; i < boolControls.size(); ++i)
    ZahlSetzen(boolControls[i], werte.zahlen[static_cast<std::size_t>(i)]);
  return {};
}

IniErgebnis DateiSicherSchreiben(const Text& pfad, const std::string& bytes) {
  QSaveFile datei(NachQt(pfad));
  // Unbuffered, so that a write the file system refuses (a full disk) fails here. Through Qt's
  // write buffer it would fail only in the flush inside commit(), which then renames the cut-off
  // file over the old one all the same.
  if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return Fehler(QStringLiteral("geschrieben"), pfad, datei.errorString());
  // Stays empty as long as no step fails. A short write counts as a failure; EINVAL from fsync
  // does not, as it means that the file does not support syncing.
  QString grund;
  if (datei.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
    grund = datei.errorString();
  else if (!datei.flush())
    grund = datei.errorString();
  // A file system may report lost data first when it is asked to store it (a network share, a
  // disk that fails); commit() ignores the result of its own sync.
  else if (::fsync(datei.handle()) != 0 && errno != EINVAL)
    grund = QString::fromLocal8Bit(std::strerror(errno));
  if (!grund.isEmpty()) {
    datei.cancelWriting();
    datei.commit();  // removes the temporary file
    return Fehler(QStringLiteral("geschrieben"), pfad, grund);
  }
  if (!datei.commit()) return Fehler(QStringLiteral("geschrieben"), pfad, datei.errorString());
  return {};
}

Text EinstellungsDateiPfad(const Text& programmOrdner, const Text& dateiName) {
  // Joined without a separator, so the folder has to end with a slash.
  const Text daneben = programmOrdner + dateiName;
  // An existing file beside the program wins even if the folder is not writable.
  if (QFileInfo::exists(NachQt(daneben)) || ::access(NachUtf8(programmOrdner).c_str(), W_OK) == 0) return daneben;
  QString ordner = qEnvironmentVariable("XDG_CONFIG_HOME");
  // An unset variable is not an absolute path either, so it also leads to the home folder.
  if (!QDir::isAbsolutePath(ordner)) ordner = QDir::homePath() + QStringLiteral("/.config");
  ordner += QStringLiteral("/ordalis/");
  QDir().mkpath(ordner);
  return AusQt(ordner) + dateiName;
}

}  // namespace ordalis
