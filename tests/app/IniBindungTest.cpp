// The control-state file with real widgets: what each kind of control stores and gets back,
// defaults for a missing file, the save that keeps the old file whole, and where the file lies.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "DateiGrenze.h"
#include "lib/_lx_IniControls_2.h"
#include "ui/TextQt.h"
#include "ui/_lx_IniControls_2.h"

using namespace ordalis;

namespace {

QByteArray Lesen(const QString& pfad) { return test::DateiLesen(pfad); }

// A failed QVERIFY returns from this helper alone: the failure is recorded, but the calling test
// goes on. The file is opened without the Text flag, so CR LF reaches the disk as given, and f
// closes on return, so the caller can read the file at once.
void Schreiben(const QString& pfad, const QByteArray& bytes) {
  QFile f(pfad);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

// The path is built from __FILE__, so the data folder is found in the source tree, and that tree
// has to be present when the test runs.
QByteArray Beispieldatei(const char* name) {
  return Lesen(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../data/IniControls/")) +
               QLatin1String(name));
}

// The lines of a file in Windows-1252, each ending in CR LF.
QByteArray Datei(const std::vector<Text>& zeilen) {
  std::string bytes;
  // The last line gets its CR LF as well, so an expected file built here has to end in a line
  // break too.
  for (const Text& z : zeilen) bytes += IniTextNachBytes(z) + "\r\n";
  return QByteArray::fromStdString(bytes);
}

// The header line. A complete file carries it twice, as its first line and again as its last.
const Text K(kIniKopf);

}  // namespace

// Each private slot is one test, run by Qt Test. IniControls takes true to restore and false to
// store, then the path, the controls with their default texts, and the switches with their default
// numbers. Most tests write a file or store one, then compare the bytes on disk or the state of
// fresh controls.
class IniBindungTest : public QObject {
  Q_OBJECT

 private:
  // One folder serves all the slots and keeps their files until the test object goes. Each test
  // therefore needs file names of its own, and a name that must not exist yet, such as
  // "fehlt.cfg", may not be used by another test.
  QTemporaryDir ordner_;
  Text Pfad(const char* name) const { return AusQt(ordner_.filePath(QLatin1String(name))); }

 private slots:
  void kinds() {
    QWidget fenster;
    auto* liste = new QListWidget(&fenster);
    auto* memo = new QPlainTextEdit(&fenster);
    auto* reich = new QTextEdit(&fenster);
    auto* zeile = new QLineEdit(&fenster);
    auto* etikett = new QLabel(&fenster);
    auto* rahmen = new QFrame(&fenster);
    auto* tafel = new QWidget(&fenster);
    auto* knopf = new QPushButton(&fenster);
    auto* kaestchen = new QCheckBox(&fenster);
    QCOMPARE(IniArtVon(liste), IniArt::Liste);
    QCOMPARE(IniArtVon(memo), IniArt::Editor);
    QCOMPARE(IniArtVon(reich), IniArt::Editor);
    QCOMPARE(IniArtVon(zeile), IniArt::Zeile);
    // QLabel derives from QFrame, as do the list and both text editors. IniArtVon must therefore
    // recognise these before it settles for Rahmen, or a label would store its bounds instead of
    // its text.
    QCOMPARE(IniArtVon(etikett), IniArt::Beschriftung);
    QCOMPARE(IniArtVon(rahmen), IniArt::Rahmen);
    QCOMPARE(IniArtVon(tafel), IniArt::Rahmen);
    QCOMPARE(IniArtVon(&fenster), IniArt::Rahmen);
    QCOMPARE(IniArtVon(knopf), IniArt::Andere);
    QCOMPARE(IniArtVon(kaestchen), IniArt::Andere);
    // The switch kinds are a separate grouping of the same widgets: the list is a list in both,
    // while the check box, Andere above, has a kind of its own here.
    QCOMPARE(IniSchalterArtVon(kaestchen), IniSchalterArt::Kontrollkaestchen);
    QCOMPARE(IniSchalterArtVon(liste), IniSchalterArt::Liste);
    QCOMPARE(IniSchalterArtVon(rahmen), IniSchalterArt::Tafel);
    QCOMPARE(IniSchalterArtVon(etikett), IniSchalterArt::Andere);
    QCOMPARE(IniSchalterArtVon(knopf), IniSchalterArt::Andere);
  }

  // No file: it is created with four lines, and every control shows its default.
  void missingFileGivesDefaults() {
    const Text pfad = Pfad("fehlt.cfg");
    QWidget fenster;
    auto* memo = new QPlainTextEdit(QStringLiteral("alt"), &fenster);
    auto* liste = new QListWidget(&fenster);
    auto* zeile = new QLineEdit(&fenster);
    auto* etikett = new QLabel(&fenster);
    auto* rahmen = new QFrame(&fenster);
    rahmen->setGeometry(1, 2, 30, 40);
    auto* an = new QCheckBox(&fenster);
    auto* aus = new QCheckBox(&fenster);
    // Both boxes start partially checked, a state that neither default gives, so each result below
    // has to come from the call.
    an->setTristate(true);
    an->setCheckState(Qt::PartiallyChecked);
    aus->setTristate(true);
    aus->setCheckState(Qt::PartiallyChecked);
    QSignalSpy anGeklickt(an, &QCheckBox::stateChanged);
    auto* auswahl = new QListWidget(&fenster);
    auswahl->addItems({QStringLiteral("x"), QStringLiteral("y")});

    // A tab in a default text separates lines or items: "a\tb\t" gives the list three items, the
    // last one empty. For a list among the switches the number is a row, so the final 1 selects
    // "y".
    const IniErgebnis e = IniControls(true, pfad, {memo, liste, zeile, etikett, rahmen},
                                      {U"mein Name 1\tmein Name 2", U"a\tb\t", U"davor", U"8", U"100\t50\t\t"},
                                      {an, aus, auswahl}, {1, 0, 1});
    QVERIFY2(e.ok, qPrintable(e.fehler));
    QCOMPARE(Lesen(NachQt(pfad)), Beispieldatei("neu.cfg"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("mein Name 1\nmein Name 2"));
    QCOMPARE(liste->count(), 3);
    QCOMPARE(liste->item(1)->text(), QStringLiteral("b"));
    QCOMPARE(liste->item(2)->text(), QString());
    QCOMPARE(zeile->text(), QStringLiteral("davor"));
    QCOMPARE(etikett->text(), QStringLiteral("8"));
    QCOMPARE(rahmen->geometry(), QRect(100, 50, 30, 40));  // the mask serves as the values
    QCOMPARE(an->checkState(), Qt::Checked);
    QCOMPARE(aus->checkState(), Qt::Unchecked);
    // One signal means the box went straight from partially checked to checked. Passing through
    // unchecked on the way would count two.
    QCOMPARE(anGeklickt.count(), 1);
    QCOMPARE(auswahl->currentRow(), 1);
  }

  // The example of ten lines, byte for byte, and back into fresh controls.
  void storeAndRestoreTheExample() {
    const Text pfad = Pfad("beispiel.cfg");
    QWidget fenster;
    auto* reich = new QTextEdit(&fenster);
    reich->setPlainText(QStringLiteral("mein Name 1\nmein Name 2"));
    auto* etikett = new QLabel(QStringLiteral("8"), &fenster);
    auto* zeile = new QLineEdit(&fenster);
    auto* an = new QCheckBox(&fenster);
    an->setChecked(true);
    auto* aus = new QCheckBox(&fenster);
    // The third default differs from the empty text that is stored, so a restore that took an
    // empty line for a missing value would show up.
    const std::vector<Text> standard = {U"", U"", U"nicht leer"};
    QVERIFY(IniControls(false, pfad, {reich, etikett, zeile}, standard, {an, aus}, {0, 1}).ok);
    QCOMPARE(Lesen(NachQt(pfad)), Beispieldatei("beispiel.cfg"));

    QWidget neu;
    auto* reich2 = new QTextEdit(&neu);
    auto* etikett2 = new QLabel(&neu);
    auto* zeile2 = new QLineEdit(QStringLiteral("alt"), &neu);
    auto* an2 = new QCheckBox(&neu);
    auto* aus2 = new QCheckBox(&neu);
    aus2->setChecked(true);
    // The number defaults {0, 1} are the reverse of the stored states, and an2 and aus2 start
    // reversed too. The checks below can pass only with the values from the file.
    QVERIFY(IniControls(true, pfad, {reich2, etikett2, zeile2}, standard, {an2, aus2}, {0, 1}).ok);
    QCOMPARE(reich2->toPlainText(), QStringLiteral("mein Name 1\nmein Name 2"));
    QCOMPARE(etikett2->text(), QStringLiteral("8"));
    QCOMPARE(zeile2->text(), QString());  // stored empty, not the default
    QVERIFY(an2->isChecked());
    QVERIFY(!aus2->isChecked());
  }

  // A memo with empty lines at the end stores two lines and loses the empty ones, undoably.
  void storingTrimsTheEditorsLineEnds() {
    const Text pfad = Pfad("memo.cfg");
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("a\nb\n\n"));
    QLineEdit zeile;
    zeile.setText(QStringLiteral("x\r\n"));
    QVERIFY(IniControls(false, pfad, {&memo, &zeile}, {U"", U""}, {}, {}).ok);
    // After the header come the number of controls, then for each control its line count and its
    // lines: 2 with "a" and "b", then 1 with "x". The empty line is the switch line, as no
    // switches were given.
    QCOMPARE(Lesen(NachQt(pfad)), Datei({K, U"2", U"2", U"a", U"b", U"1", U"x", U"", K}));
    QCOMPARE(memo.toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(zeile.text(), QStringLiteral("x"));
    // setPlainText clears the undo history, so the single step undone here is the trimming itself.
    // The store has to trim by an edit of the document; setting the text anew would leave nothing
    // to undo.
    memo.undo();
    QCOMPARE(memo.toPlainText(), QStringLiteral("a\nb\n\n"));

    // A CR inside a paragraph or a line edit is a line break in the file, never a broken block.
    QPlainTextEdit mitCr;
    mitCr.setPlainText(QStringLiteral("a\rb\n\n"));
    QLineEdit mitLf;
    mitLf.setText(QStringLiteral("x\ny\n"));
    // This control comes last to catch a shift: if a CR or LF split a line without being counted,
    // the blocks after it would be read from the wrong place and "z" would not come back.
    QLineEdit danach;
    danach.setText(QStringLiteral("z"));
    QVERIFY(IniControls(false, pfad, {&mitCr, &mitLf, &danach}, {U"", U"", U""}, {}, {}).ok);
    QCOMPARE(mitLf.text(), QStringLiteral("x\ny"));
    QPlainTextEdit mitCr2;
    QLineEdit mitLf2, danach2;
    QVERIFY(IniControls(true, pfad, {&mitCr2, &mitLf2, &danach2}, {U"", U"", U""}, {}, {}).ok);
    QCOMPARE(mitCr2.toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(mitLf2.text(), QStringLiteral("x\ny"));
    QCOMPARE(danach2.text(), QStringLiteral("z"));
  }

  void switchFields() {
    const Text pfad = Pfad("schalter.cfg");
    // No text controls, then three fields for four boxes: "1", empty and "0". The fourth box has
    // no field and falls back on its default 1.
    Schreiben(NachQt(pfad), Datei({K, U"0", U"1\t\t0", K}));
    QCheckBox a, b, c, d;
    b.setChecked(true);
    c.setChecked(true);
    QVERIFY(IniControls(true, pfad, {}, {}, {&a, &b, &c, &d}, {0, 1, 1, 1}).ok);
    QVERIFY(a.isChecked());
    QVERIFY(!b.isChecked());  // an empty field reads as 0
    QVERIFY(!c.isChecked());
    QVERIFY(d.isChecked());   // no field left: the default

    // Only 1 checks a box: 2, -1 and a number too large for 32 bits all leave it unchecked. The
    // defaults are 1 here, so an unchecked box also shows that the field was read and not replaced
    // by the default.
    Schreiben(NachQt(pfad), Datei({K, U"0", U"2\t-1\t99999999999", K}));
    QVERIFY(IniControls(true, pfad, {}, {}, {&a, &b, &c}, {1, 1, 1}).ok);
    QVERIFY(!a.isChecked());
    QVERIFY(!b.isChecked());
    QVERIFY(!c.isChecked());
  }

  void listIndex() {
    const Text pfad = Pfad("index.cfg");
    QListWidget drei, leer, ohne, zwei;
    drei.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ohne.addItems({QStringLiteral("a"), QStringLiteral("b")});
    // A row is selected beforehand, so that the stored -1 has to clear the selection and not
    // merely leave it alone.
    ohne.setCurrentRow(1);
    zwei.addItems({QStringLiteral("a"), QStringLiteral("b")});
    // One field for each list in order: 7 for three items falls back to row 0, 3 for the empty
    // list gives no row, -1 selects nothing, and 1 is taken as it is.
    Schreiben(NachQt(pfad), Datei({K, U"0", U"7\t3\t-1\t1", K}));
    QVERIFY(IniControls(true, pfad, {}, {}, {&drei, &leer, &ohne, &zwei}, {0, 0, 0, 0}).ok);
    QCOMPARE(drei.currentRow(), 0);  // beyond the last item
    QCOMPARE(leer.currentRow(), -1);
    QCOMPARE(ohne.currentRow(), -1);
    QCOMPARE(zwei.currentRow(), 1);

    // The store writes the rows the lists now show, so the 7 and 3 read before become 0 and -1.
    QVERIFY(IniControls(false, pfad, {}, {}, {&drei, &leer, &ohne, &zwei}, {0, 0, 0, 0}).ok);
    QCOMPARE(Lesen(NachQt(pfad)), Datei({K, U"0", U"0\t-1\t-1\t1", K}));
  }

  // Bounds under the mask "1 TAB 1 TAB TAB": only Left and Top travel; a panel's colour.
  void boundsAndColour() {
    const Text pfad = Pfad("rahmen.cfg");
    QWidget form;
    form.setGeometry(10, 20, 300, 200);
    QFrame tafel;
    tafel.setGeometry(1, 2, 3, 4);
    QPalette palette = tafel.palette();
    palette.setColor(tafel.backgroundRole(), QColor(0x12, 0x34, 0x56));
    tafel.setPalette(palette);
    QVERIFY(IniControls(false, pfad, {&form, &tafel}, {U"1\t1\t\t", U"1\t1\t1\t1"}, {&tafel}, {0}).ok);
    // The first mask leaves the fields of width and height empty but keeps their tabs. The colour
    // is stored as a decimal number with red in the lowest byte: red 0x12, green 0x34 and blue
    // 0x56 become 0x563412, which is 5649426.
    QCOMPARE(Lesen(NachQt(pfad)),
             Datei({K, U"2", U"1", U"10\t20\t\t", U"1", U"1\t2\t3\t4", ZahlAlsTextFuerTest(0x563412), K}));

    // The form's line now holds 70 and 80 as well, which the mask must drop on restoring too. 255
    // fills just the lowest byte, so the panel turns pure red.
    Schreiben(NachQt(pfad), Datei({K, U"2", U"1", U"50\t60\t70\t80", U"1", U"5\t6\t7\t8", U"255", K}));
    QWidget form2;
    form2.resize(300, 200);
    QFrame tafel2;
    QVERIFY(IniControls(true, pfad, {&form2, &tafel2}, {U"1\t1\t\t", U"1\t1\t1\t1"}, {&tafel2}, {0}).ok);
    QCOMPARE(form2.pos(), QPoint(50, 60));
    QCOMPARE(form2.size(), QSize(300, 200));  // width and height from the design
    QCOMPARE(tafel2.geometry(), QRect(5, 6, 7, 8));
    QCOMPARE(tafel2.palette().color(tafel2.backgroundRole()), QColor(255, 0, 0));
  }

  // Texts in any script survive a store and a restore; the file is then UTF-8 with a mark.
  void allScriptsSurvive() {
    const Text pfad = Pfad("schriften.cfg");
    const QString text = QStringLiteral("Zażółć gęślą jaźń\nΕλληνικά\n中文 😀");
    QPlainTextEdit memo;
    memo.setPlainText(text);
    QListWidget liste;
    liste.addItems({QStringLiteral("Ärger"), QStringLiteral("🙂")});
    QVERIFY(IniControls(false, pfad, {&memo, &liste}, {U"", U""}, {}, {}).ok);
    // The three bytes of the mark come first, and the Ä of the header follows as two bytes: the
    // whole file changes encoding, not just the lines that need it.
    QVERIFY(Lesen(NachQt(pfad)).startsWith("\xEF\xBB\xBFWarnung: \xC3\x84nderungen"));
    QPlainTextEdit memo2;
    QListWidget liste2;
    QVERIFY(IniControls(true, pfad, {&memo2, &liste2}, {U"", U""}, {}, {}).ok);
    QCOMPARE(memo2.toPlainText(), text);
    QCOMPARE(liste2.item(1)->text(), QStringLiteral("🙂"));
  }

  void umlautsOfAWindowsFile() {
    const Text pfad = Pfad("umlaute.cfg");
    Schreiben(NachQt(pfad), Beispieldatei("umlaute.cfg"));
    QListWidget liste;
    QLineEdit zeile;
    QFrame tafel;
    QVERIFY(IniControls(true, pfad, {&liste, &zeile, &tafel}, {U"", U"", U"1\t1\t\t"}, {}, {}).ok);
    QCOMPARE(liste.item(0)->text(), QStringLiteral("Äpfel"));
    // In Windows-1252 the € and the low quotation mark lie between 0x80 and 0x9F, where Latin-1
    // has control characters, so reading the file as Latin-1 would not give this text.
    QCOMPARE(zeile.text(), QStringLiteral("Öl und Maß € „x“"));
    QCOMPARE(tafel.pos(), QPoint(10, 20));
  }

  // The file is larger than the process may write: the store fails, the old file stays whole
  // and no temporary file is left behind.
  void failedStoreKeepsTheOldFile() {
    // A folder of its own, so that the listing at the end can demand exactly one file; hidden
    // files are listed as well, in case a temporary file has a leading dot.
    QTemporaryDir eigener;
    const Text pfad = AusQt(eigener.filePath(QStringLiteral("voll.cfg")));
    const QByteArray alt = Datei({K, U"1", U"1", U"alter Inhalt", U"1", K});
    Schreiben(NachQt(pfad), alt);
    QPlainTextEdit memo;
    // 20000 characters need far more than the 4096 bytes allowed below, so the write has to break
    // off partway.
    memo.setPlainText(QString(20000, QLatin1Char('x')));
    QCheckBox box;

    IniErgebnis e;
    {
      test::DateiGroessenGrenze grenze(4096);
      QVERIFY(grenze.Gesetzt());
      e = IniControls(false, pfad, {&memo}, {U""}, {&box}, {1});
    }

    QVERIFY(!e.ok);
    QVERIFY2(e.fehler.contains(NachQt(pfad)), qPrintable(e.fehler));
    QCOMPARE(Lesen(NachQt(pfad)), alt);
    QCOMPARE(QDir(eigener.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("voll.cfg")});
  }

  void unwritablePlaces() {
    // A plain file used as a folder in the first path. Its content is compared at the end, as the
    // failed calls must not touch it.
    Schreiben(ordner_.filePath(QStringLiteral("eineDatei")), "x");
    const Text imDateiOrdner = Pfad("eineDatei/x.cfg");
    // A name of more than 300 characters exceeds the 255 bytes that common Linux file systems
    // allow for one name.
    const Text zuLang = Pfad("") + Text(300, U'n') + U".cfg";
    QCheckBox box;
    for (const Text& pfad : {imDateiOrdner, zuLang}) {
      QVERIFY(!IniControls(false, pfad, {}, {}, {&box}, {1}).ok);
      const IniErgebnis laden = IniControls(true, pfad, {}, {}, {&box}, {1});  // cannot create it either
      QVERIFY(!laden.ok);
      QVERIFY(laden.fehler.startsWith(QStringLiteral("Die Einstellungsdatei")));
    }
    QCOMPARE(Lesen(ordner_.filePath(QStringLiteral("eineDatei"))), QByteArray("x"));
    // A folder where the file should be cannot be read.
    QVERIFY(QDir(ordner_.path()).mkdir(QStringLiteral("ordner.cfg")));
    QVERIFY(!IniControls(true, Pfad("ordner.cfg"), {}, {}, {&box}, {1}).ok);
  }

  // Default lists of the wrong length: a box says which, the program ends, the file stays.
  void wrongListLengthsEndTheProgram() {
    struct Fall { int texte, zahlen; const char* meldung; };
    // The call passes two text controls and one switch. In the first case both lists are too
    // short, yet the message names the strings, so that check comes first; in the second the two
    // texts fit and the missing number is reported.
    const Fall faelle[] = {
        {1, 0, "das Array für die String-Werte hat eine falsche Anzahl"},
        {2, 0, "das Array für die Boolean-Werte hat eine falsche Anzahl"},
    };
    const Text pfad = Pfad("falsch.cfg");
    for (const Fall& f : faelle) {
      // fork copies unwritten stdout buffers, and the child would print them a second time when it
      // ends through exit.
      std::fflush(stdout);
      int rohr[2];
      QCOMPARE(pipe(rohr), 0);
      // IniControls ends the process here, so it runs in a child, which sends what the box showed
      // through the pipe. The exit codes tell the outcomes apart: 0 for the expected end, 2 if the
      // call returned, 3 if no box was open, 4 if the pipe could not be written.
      const pid_t kind = fork();
      QVERIFY(kind >= 0);
      if (kind == 0) {
        close(rohr[0]);
        // The timer is set before the call because the call blocks in the box; it fires from the
        // box's own event loop, reads the box and presses OK so that the program can go on to its
        // end.
        QTimer::singleShot(0, [&] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          if (box == nullptr) _exit(3);
          const QByteArray gesehen = (box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') +
                                      QString::number(box->icon())).toUtf8();
          if (write(rohr[1], gesehen.constData(), static_cast<size_t>(gesehen.size())) < 0) _exit(4);
          box->button(QMessageBox::Ok)->click();
        });
        QLineEdit a, b;
        (void)IniControls(false, pfad, {&a, &b}, std::vector<Text>(static_cast<std::size_t>(f.texte)), {&a},
                          std::vector<std::int32_t>(static_cast<std::size_t>(f.zahlen)));
        _exit(2);  // not reached when the program ends
      }
      // The parent must close its copy of the write end, or the read loop below would wait
      // forever: read returns 0 only when no writer is left.
      close(rohr[1]);
      QByteArray gesehen;
      char puffer[512];
      for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;) gesehen.append(puffer, n);
      close(rohr[0]);
      int status = 0;
      QCOMPARE(waitpid(kind, &status, 0), kind);
      QVERIFY(WIFEXITED(status));
      QCOMPARE(WEXITSTATUS(status), 0);
      QCOMPARE(QString::fromUtf8(gesehen),
               QStringLiteral("IniControls hat Fehler gefunden|%1|%2").arg(QString::fromUtf8(f.meldung)).arg(int(QMessageBox::NoIcon)));
    }
    QVERIFY(!QFile::exists(NachQt(pfad)));
  }

  void settingsFileLocation() {
    QTemporaryDir tmp;
    const Text programm = AusQt(tmp.filePath(QStringLiteral("programm/")));
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("programm")));
    // The folder "konfig" does not exist yet, so the second lookup below has to create it together
    // with "ordalis" inside it.
    qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("konfig")).toUtf8());

    // A writable program folder: beside the program.
    QCOMPARE(EinstellungsDateiPfad(programm, U"ordalis_CHS1.CFG"), programm + U"ordalis_CHS1.CFG");
    // A program folder that cannot take a file: the user's configuration folder, created.
    const Text fehlt = AusQt(tmp.filePath(QStringLiteral("fehlt/")));
    QCOMPARE(EinstellungsDateiPfad(fehlt, U"ordalis_CHS1.CFG"),
             AusQt(tmp.filePath(QStringLiteral("konfig/ordalis/ordalis_CHS1.CFG"))));
    QVERIFY(QFileInfo(tmp.filePath(QStringLiteral("konfig/ordalis"))).isDir());
    // A relative XDG_CONFIG_HOME does not count.
    qputenv("XDG_CONFIG_HOME", "relativ");
    // HOME belongs to the whole process, so its value is kept and put back for the slots that
    // follow.
    const QString home = qEnvironmentVariable("HOME");
    qputenv("HOME", tmp.filePath(QStringLiteral("heim")).toUtf8());
    QCOMPARE(EinstellungsDateiPfad(fehlt, U"x.CFG"), AusQt(tmp.filePath(QStringLiteral("heim/.config/ordalis/x.CFG"))));
    qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
  }

  // A 40-point size label, a huge N and blocks of any size do not break a restore.
  void damagedFileGivesDefaults() {
    const Text pfad = Pfad("kaputt.cfg");
    // Three blocks are announced: one line "a", a count of -1, and one line "40". The -1 takes up
    // no lines, so the label's block is still found right after it. "x\ty" is the switch line, and
    // the closing header is left out.
    Schreiben(NachQt(pfad), Datei({K, U"3", U"1", U"a", U"-1", U"1", U"40", U"x\ty"}));
    QPlainTextEdit memo, memo2;
    QLabel groesse;
    QCheckBox a;
    a.setChecked(true);
    QVERIFY(IniControls(true, pfad, {&memo, &memo2, &groesse}, {U"m", U"n\to", U"8"}, {&a}, {1}).ok);
    QCOMPARE(memo.toPlainText(), QStringLiteral("a"));
    QCOMPARE(memo2.toPlainText(), QStringLiteral("n\no"));  // the count below 0 gives the default
    QCOMPARE(groesse.text(), QStringLiteral("40"));
    QVERIFY(!a.isChecked());  // "x" has no digit: 0
  }

 private:
  static Text ZahlAlsTextFuerTest(int zahl) { return AusQt(QString::number(zahl)); }
};

// This creates the QApplication that the widgets and the modal box need before the slots run.
// Since the Q_OBJECT class stands in a source file, its moc output has to be included after it.
QTEST_MAIN(IniBindungTest)
#include "IniBindungTest.moc"
