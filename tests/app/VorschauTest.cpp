// The preview of the name editor, driven through the main window on a real temporary folder:
// the marks and tooltips of the lines, the totals beside "neue Namen", the run that is shown, and
// the preview following the text and the disk.
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QHelpEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QToolButton>
#include <QToolTip>

#include <filesystem>

#include "Hilfen.h"
#include "app/Vorschau.h"
#include "dialogs/_Form_Einstellungen.h"
#include "tests/Laufwerksabbild.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

Vorschau& VorschauVon(const Lauf& lauf) { return *lauf.aa().findChild<Vorschau*>(QStringLiteral("Vorschau")); }
QLabel& Zahlen(const Lauf& lauf) { return *lauf.aa().findChild<QLabel*>(QStringLiteral("LaVorschau")); }
QWidget& Rand(const Lauf& lauf) { return *lauf.aa().RiHaupt->findChild<QWidget*>(QStringLiteral("PaVorschau")); }

// Clipboard data whose owner answers one request for its text and then is gone, as a program
// that closes while the user pastes: every later request finds nothing.
class EinmaligeAblage : public QMimeData {
 public:
  explicit EinmaligeAblage(QString text) : text_(std::move(text)) {}
  QStringList formats() const override { return {QStringLiteral("text/plain")}; }
  mutable int anfragen = 0;  // the requests for the text, answered or not

 protected:
  QVariant retrieveData(const QString& format, QMetaType) const override {
    if (!format.startsWith(QStringLiteral("text/plain"))) return {};
    return ++anfragen == 1 ? QVariant(text_) : QVariant();
  }

 private:
  QString text_;
};

// One letter per line of the editor: N new, B cleaned, V existing, D duplicate, U refused,
// . blank, ? not known (edited since the plan shown).
QString Zeichenfolge(const Lauf& lauf) {
  QString folge;
  for (QTextBlock absatz = lauf.aa().RiHaupt->document()->begin(); absatz.isValid(); absatz = absatz.next()) {
    const std::vector<Planzeile>* plan = VorschauVon(lauf).AbsatzPlan(absatz);
    if (plan == nullptr) {
      folge += '?';
      continue;
    }
    for (const Planzeile& z : *plan) {
      switch (z.vorhaben) {
        case Vorhaben::Leer: folge += '.'; break;
        case Vorhaben::Neu: folge += 'N'; break;
        case Vorhaben::Bereinigt: folge += 'B'; break;
        case Vorhaben::Vorhanden: folge += 'V'; break;
        case Vorhaben::Doppelt: folge += 'D'; break;
        case Vorhaben::Ungueltig: folge += 'U'; break;
      }
    }
  }
  return folge;
}

// Types the lines into the name editor as a user would, each followed by Enter but the last.
void Tippen(const Lauf& lauf, const QStringList& zeilen) {
  QPlainTextEdit* editor = lauf.aa().RiHaupt;
  editor->setFocus();
  for (qsizetype i = 0; i < zeilen.size(); ++i) {
    if (i > 0) QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, zeilen[i]);
  }
}

// The tooltip of the margin beside the line (from 0), as the mouse resting there shows it.
QString Hinweis(const Lauf& lauf, int zeile) {
  auto* editor = static_cast<Namenseditor*>(lauf.aa().RiHaupt);
  QWidget& rand = Rand(lauf);
  const QRectF rechteck = editor->AbsatzRechteck(editor->document()->findBlockByNumber(zeile));
  const QPoint stelle(rand.width() / 2, int(rechteck.center().y()));
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("<alter Hinweis bleibt>");
  QHelpEvent ereignis(QEvent::ToolTip, stelle, rand.mapToGlobal(stelle));
  QApplication::sendEvent(&rand, &ereignis);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QString Gaensefuesse(const QString& text) { return QChar(0x201E) + text + QChar(0x201C); }

}  // namespace

class VorschauTest : public QObject {
  Q_OBJECT

 private slots:
  // Typed lines: each line's mark, its tooltip, and the totals.
  void markenHinweiseUndZahlen() {
    Lauf lauf;
    lauf.Anlegen(QStringLiteral("ziel/Briefe/"));
    lauf.Anlegen(QStringLiteral("ziel/notiz.txt"));
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    QCOMPARE(Zahlen(lauf).text(), QString());

    Tippen(lauf, {"  Angebot ", "Rech?nung*", "Briefe", "notiz.txt", "", "Angebot", "Rech\\nung",
                  "notiz.txt/innen", "a/../b", "Jahr\\Monat"});
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("NBVV.DBUUB"));
    QCOMPARE(Zahlen(lauf).text(), QStringLiteral("4 neu \u00B7 2 vorhanden \u00B7 1 doppelt \u00B7 2 ungültig"));
    QVERIFY(Zahlen(lauf).geometry().right() < lauf.aa().SpeedButton2->geometry().left());

    struct Fall {
      int zeile;
      QString hinweis;
    };
    for (const Fall& f : {
             Fall{0, Gaensefuesse("Angebot") + " wird neu angelegt"},
             Fall{1, Gaensefuesse("Rechnung") + " wird neu angelegt (bereinigt aus " + Gaensefuesse("Rech?nung*") + ")"},
             Fall{2, Gaensefuesse("Briefe") + " ist schon vorhanden (Ordner)"},
             Fall{3, Gaensefuesse("notiz.txt") + " ist schon vorhanden (Datei)"},
             Fall{4, QString()},
             Fall{5, Gaensefuesse("Angebot") + ": wie Zeile 1"},
             Fall{6, Gaensefuesse("Rech/nung") + " wird neu angelegt (bereinigt aus " + Gaensefuesse("Rech\\nung") + ")"},
             Fall{9, Gaensefuesse("Jahr/Monat") + " wird neu angelegt (bereinigt aus " + Gaensefuesse("Jahr\\Monat") + ")"},
         }) {
      QCOMPARE(Hinweis(lauf, f.zeile), f.hinweis);
    }

    // A refused line names the reason that the run's failure box gives for it.
    ModalWaechter waechter;
    const QString innen = Hinweis(lauf, 7);
    const QString oben = Hinweis(lauf, 8);
    lauf.aa().BuOKV->click();
    QTRY_COMPARE(waechter.Boxen().size(), 1);
    const QString meldung = waechter.Boxen().first().text;
    for (const auto& [hinweis, name] : {std::pair{innen, QStringLiteral("notiz.txt/innen")},
                                         std::pair{oben, QStringLiteral("a/../b")}}) {
      const QString anfang = Gaensefuesse(name) + " wird nicht angelegt: ";
      QVERIFY2(hinweis.startsWith(anfang), qPrintable(hinweis));
      QVERIFY2(meldung.contains(Gaensefuesse(name) + ": " + hinweis.mid(anfang.size()) + '\n'), qPrintable(meldung));
    }
  }

  // Lines the run refuses without asking the disk: a control character left in the name, nothing
  // left after cleaning. The preview shows each as refused, and the run's box names the same
  // reason for each; the other lines are made.
  void abgelehnteZeilenWieImLauf() {
    Lauf lauf;
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    const QStringList zeilen{"???", "Rechnung\t2024", "\tgut\t", QStringLiteral("Ende\u007f"),
                             QStringLiteral("\u009FC1")};
    // As the tooltip and the box write them: a control character is written out.
    const QStringList gezeigt{"???", QStringLiteral("Rechnung\u27E8U+0009\u27E92024"), "gut",
                              QStringLiteral("Ende\u27E8U+007F\u27E9"), QStringLiteral("\u27E8U+009F\u27E9C1")};
    lauf.aa().RiHaupt->setPlainText(zeilen.join('\n'));
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("UUNUU"));
    QCOMPARE(Zahlen(lauf).text(), QStringLiteral("1 neu \u00B7 4 ungültig"));
    QStringList hinweise;
    for (int i = 0; i < zeilen.size(); ++i) hinweise << Hinweis(lauf, i);
    QCOMPARE(hinweise[0], Gaensefuesse("???") + " wird nicht angelegt: Nach dem Bereinigen bleibt kein Name");
    QCOMPARE(hinweise[1], Gaensefuesse(gezeigt[1]) + " wird nicht angelegt: Steuerzeichen im Namen");

    ModalWaechter waechter;
    lauf.aa().BuOKV->click();
    QTRY_COMPARE(waechter.Boxen().size(), 1);
    const QString meldung = waechter.Boxen().first().text;
    QVERIFY2(meldung.startsWith(QStringLiteral("4 Namen konnten nicht hergestellt werden:")), qPrintable(meldung));
    for (int i : {0, 1, 3, 4}) {
      const QString& name = gezeigt[i];
      const QString anfang = Gaensefuesse(name) + " wird nicht angelegt: ";
      QVERIFY2(hinweise[i].startsWith(anfang), qPrintable(hinweise[i]));
      QVERIFY2(meldung.contains(Gaensefuesse(name) + ": " + hinweise[i].mid(anfang.size()) + '\n'), qPrintable(meldung));
    }
    QCOMPARE(lauf.Eintraege(), (QStringList{"ziel/", "ziel/gut/"}));
    QVERIFY(!lauf.Beendet());
  }

  // Text from Windows or a spreadsheet export starts with a byte order mark: pasted (Ctrl+V) or
  // dropped into the editor, it is left out, so the first name is made as it reads.
  void byteReihenfolgeZeichenBeimEinfuegen() {
    Lauf lauf;
    lauf.Anlegen(QStringLiteral("ziel/Erster/"));
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    editor->setFocus();
    const QChar bom(0xFEFF);
    QGuiApplication::clipboard()->setText(bom + QStringLiteral("Erster\nZweiter\n"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Erster\nZweiter\n"));

    auto* daten = new QMimeData;
    daten->setText(bom + QStringLiteral("Dritter"));
    const QPoint stelle = editor->viewport()->rect().bottomLeft() - QPoint(-4, 4);
    QDragEnterEvent hinein(stelle, Qt::CopyAction, daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &hinein);
    QVERIFY(hinein.isAccepted());
    QDropEvent fallen(QPointF(stelle), Qt::CopyAction, daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &fallen);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Erster\nZweiter\nDritter"));
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("VNN"));
    delete daten;

    // Inside the text it stays what it is: part of a name.
    QGuiApplication::clipboard()->setText(QStringLiteral("\nVierter") + bom);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Erster\nZweiter\nDritter\nVierter") + bom);
  }

  // Pasted (Ctrl+V) from an owner that answers once and leaves: the text is asked for once and
  // pasted whole over the selection, a byte order mark at its start left out; Ctrl+Z takes the
  // paste back in one step.
  void einfuegenVonEinmaligerAblage_data() {
    QTest::addColumn<QString>("ablage");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("Zeilen") << "Erster\nZweiter\n" << "Akte\nErster\nZweiter\n";
    QTest::newRow("mit BOM") << QChar(0xFEFF) + QStringLiteral("Erster") << "Akte\nErster";
    QTest::newRow("BOM allein") << QString(QChar(0xFEFF)) << "Akte\n";
    QTest::newRow("Zeilenenden mit CR") << QStringLiteral("Erster\rZweiter\r\nDritter\r") << "Akte\nErster\nZweiter\nDritter\n";
  }
  void einfuegenVonEinmaligerAblage() {
    QFETCH(QString, ablage);
    QFETCH(QString, erwartet);
    Lauf lauf;
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    editor->setFocus();
    editor->setPlainText(QStringLiteral("Akte\nweg"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(5);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    auto* daten = new EinmaligeAblage(ablage);
    QGuiApplication::clipboard()->setMimeData(daten);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), erwartet);
    QCOMPARE(daten->anfragen, 1);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Akte\nweg"));
  }

  // Text from old programs and from Windows, pasted (Ctrl+V) or dropped: lines ended by a lone CR
  // become lines; where Qt cannot read the clipboard's bytes as UTF-8, they are read as a list
  // file is: Windows-1252, said once in a message after the paste, or UTF-16 by its byte order
  // mark, said by nothing.
  void zeilenendenUndKodierungBeimEinfuegen() {
    Lauf lauf;
    lauf.Anlegen(QStringLiteral("ziel/Briefe/"));
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    editor->setFocus();
    ModalWaechter waechter;
    QGuiApplication::clipboard()->setText(QStringLiteral("Rechnung\rBriefe\rAlt\r"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Rechnung\nBriefe\nAlt\n"));
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("NVN."));
    QCOMPARE(editor->blockCount(), 4);

    auto* roh = new QMimeData;
    roh->setData(QStringLiteral("text/plain"), QByteArray("Br\xFC" "cke\r\nGr\xF6\xDF" "e\r"));
    QGuiApplication::clipboard()->setMimeData(roh);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Rechnung\nBriefe\nAlt\nBr\u00FCcke\nGr\u00F6\u00DFe\n"));
    QTRY_COMPARE(waechter.Boxen().size(), 1);
    QCOMPARE(waechter.Boxen().first().text, QStringLiteral("Eingefügter Text als Windows-1252 gelesen."));
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("NVNNN."));

    // Dropped: UTF-16 with its byte order mark, and a lone CR.
    auto* daten = new QMimeData;
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : QStringLiteral("\u65E5\u672C\r\u8BD5\u8FC7"))
      utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    daten->setData(QStringLiteral("text/plain"), utf16);
    const QPoint stelle = editor->viewport()->rect().bottomLeft() - QPoint(-4, 4);
    QDragEnterEvent hinein(stelle, Qt::CopyAction, daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &hinein);
    QVERIFY(hinein.isAccepted());
    QDropEvent fallen(QPointF(stelle), Qt::CopyAction, daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &fallen);
    QCOMPARE(editor->toPlainText(),
             QStringLiteral("Rechnung\nBriefe\nAlt\nBr\u00FCcke\nGr\u00F6\u00DFe\n\u65E5\u672C\n\u8BD5\u8FC7"));
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("NVNNNNN"));
    delete daten;
    QTest::qWait(50);
    QCOMPARE(waechter.Boxen().size(), 1);
  }

  // The caret's line in words for keyboard and screen reader users: the totals' description.
  void caretZeileBeschrieben() {
    Lauf lauf;
    lauf.Anlegen(QStringLiteral("ziel/Briefe/"));
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    Tippen(lauf, {"Briefe", "Neu"});
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("VN"));
    QLabel& zahlen = Zahlen(lauf);
    QCOMPARE(zahlen.accessibleName(), QStringLiteral("Vorschau: 1 neu \u00B7 1 vorhanden"));
    QCOMPARE(zahlen.accessibleDescription(), Gaensefuesse("Neu") + " wird neu angelegt");
    QTest::keyClick(lauf.aa().RiHaupt, Qt::Key_Up);
    QCOMPARE(zahlen.accessibleDescription(), Gaensefuesse("Briefe") + " ist schon vorhanden (Ordner)");
    QVERIFY(!Rand(lauf).accessibleName().isEmpty());
  }

  // Which run is shown: the offered button's; with both, the file run while the mouse is over the
  // file button or it has the focus; the ".TXT" option at once.
  void gezeigterLauf_data() {
    QTest::addColumn<QString>("modus");
    QTest::addColumn<QString>("ohne");          // the mouse elsewhere, the focus in the editor
    QTest::addColumn<QString>("ueber");         // the mouse over the file button, or its focus
    QTest::addColumn<QString>("ueberOhneTxt");  // the same with the ".TXT" option off
    // Lines: "Liste" (Liste.txt exists), "Liste.txt", "Ordner" (a folder exists), "Text" (a file exists).
    QTest::newRow("beide") << "" << "NVVV" << "VDNN" << "NVVV";
    QTest::newRow("nur Ordner") << "V" << "NVVV" << "NVVV" << "NVVV";
    QTest::newRow("nur Dateien") << "D" << "VDNN" << "VDNN" << "NVVV";
  }
  void gezeigterLauf() {
    QFETCH(QString, modus);
    QFETCH(QString, ohne);
    QFETCH(QString, ueber);
    QFETCH(QString, ueberOhneTxt);
    Lauf lauf;
    lauf.Anlegen(QStringLiteral("ziel/Liste.txt"));
    lauf.Anlegen(QStringLiteral("ziel/Ordner/"));
    lauf.Anlegen(QStringLiteral("ziel/Text"));
    QStringList argumente{QStringLiteral("%ZIEL%")};
    if (!modus.isEmpty()) argumente << modus;
    QVERIFY(lauf.Starten(argumente));
    Tippen(lauf, {"Liste", "Liste.txt", "Ordner", "Text"});
    QTRY_COMPARE(Zeichenfolge(lauf), ohne);

    QPushButton* dateiKnopf = lauf.aa().BuOKD;
    QTest::mouseMove(dateiKnopf);
    QTRY_COMPARE(Zeichenfolge(lauf), ueber);
    lauf.ee().CheTxt->setChecked(false);
    QTRY_COMPARE(Zeichenfolge(lauf), ueberOhneTxt);
    lauf.ee().CheTxt->setChecked(true);
    QTRY_COMPARE(Zeichenfolge(lauf), ueber);
    QTest::mouseMove(lauf.aa().RiHaupt);
    QTRY_COMPARE(Zeichenfolge(lauf), ohne);

    if (!dateiKnopf->isHidden()) {
      dateiKnopf->setFocus();
      QTRY_COMPARE(Zeichenfolge(lauf), ueber);
      lauf.aa().RiHaupt->setFocus();
      QTRY_COMPARE(Zeichenfolge(lauf), ohne);
    }
  }

  // Typing in one line keeps the marks of the others until the next plan; the edited line shows
  // none; a line inserted above moves the marks with their lines, and the next plan renumbers.
  void tippenLaesstAndereZeichenStehen() {
    Lauf lauf;
    lauf.Anlegen(QStringLiteral("ziel/Briefe/"));
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    Tippen(lauf, {"Briefe", "Neu", "Neu"});
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("VND"));
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::Start);
    editor->setTextCursor(cursor);
    QTest::keyClicks(editor, "x");
    QCOMPARE(Zeichenfolge(lauf), QStringLiteral("?ND"));
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(Zeichenfolge(lauf), QStringLiteral("??ND"));
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral(".NND"));
    QCOMPARE(Hinweis(lauf, 3), Gaensefuesse("Neu") + ": wie Zeile 3");
  }

  // A folder made behind the program's back turns "neu" into "vorhanden" while the window is
  // open, in the target and in a folder below it.
  void folgtDerPlatte() {
    Lauf lauf;
    lauf.Anlegen(QStringLiteral("ziel/Jahr/"));
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    Tippen(lauf, {"Briefe", "Jahr\\Monat"});
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("NB"));
    QVERIFY(QDir(lauf.ziel).mkdir(QStringLiteral("Briefe")));
    QTRY_COMPARE_WITH_TIMEOUT(Zeichenfolge(lauf), QStringLiteral("VB"), 2000);
    QCOMPARE(Zahlen(lauf).text(), QStringLiteral("1 neu \u00B7 1 vorhanden"));
    QVERIFY(QDir(lauf.ziel).mkdir(QStringLiteral("Jahr/Monat")));
    QTRY_COMPARE_WITH_TIMEOUT(Zeichenfolge(lauf), QStringLiteral("VV"), 2000);
    QVERIFY(QDir(lauf.ziel).rmdir(QStringLiteral("Briefe")));
    QTRY_COMPARE_WITH_TIMEOUT(Zahlen(lauf).text(), QStringLiteral("1 neu \u00B7 1 vorhanden"), 2000);
  }

  // On an exFAT stick (tests/Laufwerksabbild.h), after nine names (the folder is then read as a
  // whole): a case variant of a folder there is marked as there, of an earlier line as a repeat;
  // a name too long for the drive as refused, with the reason the run's box then gives.
  void aufExfat() {
    test::Laufwerksabbild abbild(test::Abbildart::Exfat, 16);
    LAUFWERK_BEREIT(abbild);
    QVERIFY(QDir().mkdir(QString::fromStdString(abbild.Pfad() + "/Briefe")));
    Lauf lauf;
    lauf.ziel = QString::fromStdString(abbild.Pfad());
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    const QString lang(256, QChar(0xE4));
    lauf.aa().RiHaupt->setPlainText(
        QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "BRIEFE", "Rechnung", "RECHNUNG", "Ärger", "ÄRGER", lang}
            .join('\n'));
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("NNNNNNNNNVNDNDU"));
    QCOMPARE(Hinweis(lauf, 9), Gaensefuesse("BRIEFE") + " ist schon vorhanden (Ordner)");
    QCOMPARE(Hinweis(lauf, 13), Gaensefuesse("ÄRGER") + ": wie Zeile 13");
    const QString grund = QStringLiteral("Name länger als 255 Zeichen ist auf diesem Laufwerk nicht erlaubt");
    QCOMPARE(Hinweis(lauf, 14), Gaensefuesse(lang) + " wird nicht angelegt: " + grund);

    ModalWaechter waechter;
    lauf.aa().BuOKV->click();
    QTRY_COMPARE(waechter.Boxen().size(), 1);
    QVERIFY2(waechter.Boxen().first().text.contains(QChar(0x201C) + QStringLiteral(": ") + grund + '\n'),
             qPrintable(waechter.Boxen().first().text));
    QCOMPARE(static_cast<int>(std::distance(std::filesystem::directory_iterator(abbild.Pfad()),
                                            std::filesystem::directory_iterator())),
             12);
  }

  // Folders made or removed by another process, as in a terminal, anywhere on a line's way: the
  // line's outcome follows, also where the change happens in a folder that did not exist when the
  // line was planned, or in one deeper than the target.
  void folgtDerPlatteAufDemGanzenWeg_data() {
    QTest::addColumn<QStringList>("vorher");  // entries below the target before
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("befehl");  // run by sh in the target
    QTest::addColumn<QString>("hinweisVorher");
    QTest::addColumn<QString>("hinweisNachher");
    const QString neu = QStringLiteral(" wird neu angelegt");
    const QString da = QStringLiteral(" ist schon vorhanden (Ordner)");
    QTest::newRow("drei Ebenen") << QStringList{} << "neu/unter/ganz" << "mkdir -p neu/unter/ganz"
                                 << Gaensefuesse("neu/unter/ganz") + neu << Gaensefuesse("neu/unter/ganz") + da;
    QTest::newRow("Ordner und Name") << QStringList{} << "Neu2026/Briefe" << "mkdir -p Neu2026/Briefe"
                                     << Gaensefuesse("Neu2026/Briefe") + neu << Gaensefuesse("Neu2026/Briefe") + da;
    QTest::newRow("Ordner ersetzt") << QStringList{"Alt/"} << "Alt/q" << "rm -r Alt; mkdir -p Alt/q"
                                    << Gaensefuesse("Alt/q") + neu << Gaensefuesse("Alt/q") + da;
    QTest::newRow("tief, die Mitte da") << QStringList{"a/b/c/"} << "a/b/c/d/e/f/g/h" << "mkdir -p a/b/c/d/e/f/g/h"
                                        << Gaensefuesse("a/b/c/d/e/f/g/h") + neu
                                        << Gaensefuesse("a/b/c/d/e/f/g/h") + da;
    QTest::newRow("entfernt") << QStringList{"weg/x/y/"} << "weg/x/y" << "rm -r weg/x"
                              << Gaensefuesse("weg/x/y") + da << Gaensefuesse("weg/x/y") + neu;
    QTest::newRow("Datei im Weg entfernt")
        << QStringList{"d/e/notiz"} << "d/e/notiz/x" << "rm d/e/notiz"
        << Gaensefuesse("d/e/notiz/x") + " wird nicht angelegt: Ein Teil des Pfades ist eine Datei"
        << Gaensefuesse("d/e/notiz/x") + neu;
  }
  void folgtDerPlatteAufDemGanzenWeg() {
    QFETCH(QStringList, vorher);
    QFETCH(QString, zeile);
    QFETCH(QString, befehl);
    QFETCH(QString, hinweisVorher);
    QFETCH(QString, hinweisNachher);
    Lauf lauf;
    for (const QString& eintrag : vorher) lauf.Anlegen(QStringLiteral("ziel/") + eintrag);
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    Tippen(lauf, {zeile});
    QTRY_COMPARE(Hinweis(lauf, 0), hinweisVorher);
    QProcess shell;
    shell.setWorkingDirectory(lauf.ziel);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), befehl});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(Hinweis(lauf, 0), hinweisNachher, 5000);
  }

  // A deep line whose folders appear one at a time, each inside one that was missing when the
  // line was planned before: every step is seen (the preview plans again), the line turns
  // "vorhanden" with the last, and while nothing changes nothing is planned.
  void folgtDerPlatteSchrittweise() {
    Lauf lauf;
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    const QString zeile = QStringLiteral("s1/s2/s3/s4/s5/s6/s7/s8");
    Tippen(lauf, {zeile});
    QTRY_COMPARE(Hinweis(lauf, 0), Gaensefuesse(zeile) + " wird neu angelegt");
    QSignalSpy geplant(&VorschauVon(lauf), &Vorschau::geplant);
    QString pfad = lauf.ziel;
    for (const QString& teil : zeile.split('/')) {
      pfad += '/' + teil;
      const qsizetype bisher = geplant.count();
      QVERIFY(QDir().mkdir(pfad));
      QTRY_VERIFY2_WITH_TIMEOUT(geplant.count() > bisher, qPrintable(pfad), 5000);
    }
    QTRY_COMPARE(Hinweis(lauf, 0), Gaensefuesse(zeile) + " ist schon vorhanden (Ordner)");
    const qsizetype zuletzt = geplant.count();
    QTest::qWait(2500);
    QCOMPARE(geplant.count(), zuletzt);
  }

  // A list that reaches into more folders than are watched: the preview plans again every few
  // seconds instead, and so sees a folder made where nothing is watched.
  void folgtDerPlatteUeberDieGrenze() {
    Lauf lauf;
    QStringList zeilen;
    for (int i = 0; i < 1100; ++i) {
      const QString ordner = QStringLiteral("d%1").arg(i, 4, 10, QChar('0'));
      lauf.Anlegen(QStringLiteral("ziel/") + ordner + '/');
      zeilen << ordner + QStringLiteral("/x");
    }
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    lauf.aa().RiHaupt->setPlainText(zeilen.join('\n'));
    QTRY_COMPARE_WITH_TIMEOUT(Zahlen(lauf).text(), QStringLiteral("1.100 neu"), 10000);
    QVERIFY(QDir(lauf.ziel).mkdir(QStringLiteral("d1099/x")));
    QTRY_COMPARE_WITH_TIMEOUT(Zahlen(lauf).text(), QStringLiteral("1.099 neu \u00B7 1 vorhanden"), 15000);
  }

  // Unicode in typed lines: blanks of every kind go at the ends; the two spellings of "Ärger" are
  // one name, and a folder stored decomposed (as macOS writes names) counts as there; what shows
  // nothing is written out in the tooltips and in the run's box, so that lines which look alike
  // are told apart. The run makes what the preview says.
  void unicodeZeilen() {
    Lauf lauf;
    QVERIFY(QDir(lauf.ziel).mkdir(QStringLiteral("O\u0308l")));
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    lauf.aa().RiHaupt->setPlainText(
        QStringList{QStringLiteral("\u00A0Ärger\u3000"), QStringLiteral("A\u0308rger\u2003"), QStringLiteral("Öl"),
                    QStringLiteral("a\u200Bb"), "ab", QStringLiteral("f\u0001g"), "fg", QStringLiteral("x?\u00ADy")}
            .join('\n'));
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("NDVNNUNB"));
    const QStringList hinweise{
        Gaensefuesse("Ärger") + " wird neu angelegt",
        Gaensefuesse("Ärger") + ": wie Zeile 1",
        Gaensefuesse(QStringLiteral("O\u0308l")) + " ist schon vorhanden (Ordner)",
        Gaensefuesse(QStringLiteral("a\u27E8U+200B\u27E9b")) + " wird neu angelegt",
        Gaensefuesse("ab") + " wird neu angelegt",
        Gaensefuesse(QStringLiteral("f\u27E8U+0001\u27E9g")) + " wird nicht angelegt: Steuerzeichen im Namen",
        Gaensefuesse("fg") + " wird neu angelegt",
        Gaensefuesse(QStringLiteral("x\u27E8U+00AD\u27E9y")) + " wird neu angelegt (bereinigt aus " +
            Gaensefuesse(QStringLiteral("x?\u27E8U+00AD\u27E9y")) + ")",
    };
    for (int i = 0; i < hinweise.size(); ++i) QCOMPARE(Hinweis(lauf, i), hinweise[i]);

    ModalWaechter waechter;
    lauf.aa().BuOKV->click();
    QTRY_COMPARE(waechter.Boxen().size(), 1);
    const QString meldung = waechter.Boxen().first().text;
    QVERIFY2(meldung.contains(Gaensefuesse(QStringLiteral("f\u27E8U+0001\u27E9g")) + ": Steuerzeichen im Namen\n"),
             qPrintable(meldung));
    QCOMPARE(lauf.Eintraege(), (QStringList{"ziel/", QStringLiteral("ziel/O\u0308l/"), "ziel/ab/",
                                            QStringLiteral("ziel/a\u200Bb/"), "ziel/fg/", QStringLiteral("ziel/x\u00ADy/"),
                                            QStringLiteral("ziel/Ärger/")}));
  }

  // The path field's text is the base of the plan, as for the run.
  void pfadfeldGilt() {
    Lauf lauf;
    lauf.Anlegen(QStringLiteral("ziel/Briefe/"));
    lauf.Anlegen(QStringLiteral("zielBriefe/"));
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    Tippen(lauf, {"Briefe"});
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("V"));
    lauf.aa().MePfad->setPlainText(lauf.wurzel.path() + QStringLiteral("/ziel/anders/"));
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("N"));
    // Without its trailing '/', the name is glued to the folder's name.
    lauf.aa().MePfad->setPlainText(lauf.ziel);
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("V"));
    QCOMPARE(Hinweis(lauf, 0), Gaensefuesse("Briefe") + " ist schon vorhanden (Ordner)");
  }

  // Lines inside one block (a line separator) each have their plan; the block after them is right.
  void zeilentrennerImAbsatz() {
    Lauf lauf;
    lauf.Anlegen(QStringLiteral("ziel/Briefe/"));
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    lauf.aa().NamenEinfuegen(QStringLiteral("Neu") + QChar(QChar::LineSeparator) + QStringLiteral("Briefe\nNeu"));
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("NVD"));
    QCOMPARE(Hinweis(lauf, 0),
             Gaensefuesse("Neu") + " wird neu angelegt\n" + Gaensefuesse("Briefe") + " ist schon vorhanden (Ordner)");
    QCOMPARE(Hinweis(lauf, 1), Gaensefuesse("Neu") + ": wie Zeile 1");
  }

  // The margin beside a line is painted again when its mark goes or a line moves, not for every
  // key typed in a line whose mark is gone already.
  void randMaltNurWasSichAendert() {
    Lauf lauf;
    lauf.Anlegen(QStringLiteral("ziel/Briefe/"));
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    Tippen(lauf, {"Briefe", "Neu"});
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral("VN"));
    auto* editor = static_cast<Namenseditor*>(lauf.aa().RiHaupt);
    const auto zeile = [editor](int nummer) {
      return editor->AbsatzRechteck(editor->document()->findBlockByNumber(nummer)).toAlignedRect();
    };
    struct Maler : QObject {
      QRegion gemalt;
      bool eventFilter(QObject*, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Paint) gemalt += static_cast<QPaintEvent*>(ereignis)->region();
        return false;
      }
    } rand, text;
    Rand(lauf).installEventFilter(&rand);
    editor->viewport()->installEventFilter(&text);
    const auto tippen = [&](const QString& zeichen) {
      rand.gemalt = text.gemalt = QRegion();
      QTest::keyClicks(editor, zeichen);
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
    };

    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::Start);
    editor->setTextCursor(cursor);
    tippen("x");  // the mark of "Briefe" goes
    QCOMPARE(Zeichenfolge(lauf), QStringLiteral("?N"));
    QVERIFY(text.gemalt.intersects(zeile(0)));
    QVERIFY(rand.gemalt.intersects(QRect(0, zeile(0).y(), Rand(lauf).width(), zeile(0).height())));
    tippen("y");  // nothing changes beside the line
    QVERIFY(text.gemalt.intersects(zeile(0)));
    QVERIFY(rand.gemalt.isEmpty());
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Return);  // "Neu" moves down a line
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(rand.gemalt.intersects(QRect(0, zeile(2).y(), Rand(lauf).width(), zeile(2).height())));
    // The next plan brings the marks back.
    rand.gemalt = QRegion();
    QTRY_COMPARE(Zeichenfolge(lauf), QStringLiteral(".NN"));
    QTRY_VERIFY(rand.gemalt.intersects(QRect(0, zeile(1).y(), Rand(lauf).width(), zeile(1).height())));
  }

  // Keys that drop the plan of a long list while it is worked out: the worker waits until the
  // typing pauses, then the plan of the new text is shown. The window closes at once while a
  // dropped plan waits.
  void verworfenerPlanWartet() {
    QStringList zeilen;
    for (int i = 0; i < 50'000; ++i) zeilen << QStringLiteral("Akte %1").arg(i);
    Lauf lauf;
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    editor->setPlainText(zeilen.join('\n'));
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    // Each key comes a little after the pause that starts a plan, while the plan is under way.
    for (int i = 0; i < 5; ++i) {
      QTest::qWait(90);
      QTest::keyClick(editor, Qt::Key_X);
    }
    QTRY_COMPARE_WITH_TIMEOUT(Zahlen(lauf).text(), QStringLiteral("50.000 neu"), 30000);
    QCOMPARE(VorschauVon(lauf).AbsatzText(editor->document()->lastBlock()),
             Gaensefuesse(QStringLiteral("Akte 49999xxxxx")) + QStringLiteral(" wird neu angelegt"));
    QTest::qWait(90);
    QTest::keyClick(editor, Qt::Key_X);
  }

  // The totals in the label's font and width, for small and very large counts: the longest form
  // that fits, never a count or word cut.
  void zahlenPassen_data() {
    QTest::addColumn<qulonglong>("neu");
    QTest::addColumn<qulonglong>("vorhanden");
    QTest::addColumn<qulonglong>("doppelt");
    QTest::addColumn<qulonglong>("ungueltig");
    QTest::addColumn<QString>("erwartet");  // "": whichever form fits
    QTest::newRow("klein") << 4ull << 2ull << 1ull << 2ull
                           << QStringLiteral("4 neu \u00B7 2 vorhanden \u00B7 1 doppelt \u00B7 2 ungültig");
    QTest::newRow("nur neu, groß") << 1'234'567ull << 0ull << 0ull << 0ull << QStringLiteral("1.234.567 neu");
    QTest::newRow("alle vier, fünfstellig") << 18'176ull << 194ull << 911ull << 295ull << QString();
    QTest::newRow("alle vier, sechsstellig") << 999'999ull << 999'999ull << 999'999ull << 999'999ull << QString();
    QTest::newRow("alle vier, Millionen") << 1'234'567ull << 2'345'678ull << 12'345'678ull << 9'999'999ull << QString();
  }
  void zahlenPassen() {
    QFETCH(qulonglong, neu);
    QFETCH(qulonglong, vorhanden);
    QFETCH(qulonglong, doppelt);
    QFETCH(qulonglong, ungueltig);
    QFETCH(QString, erwartet);
    Lauf lauf;
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    const QLabel& label = Zahlen(lauf);
    const Planzahlen zahlen{neu, vorhanden, doppelt, ungueltig};
    const QString text = ZahlenPassend(zahlen, label.fontMetrics(), label.width());
    if (!erwartet.isEmpty()) QCOMPARE(text, erwartet);
    QVERIFY2(label.fontMetrics().horizontalAdvance(text) <= label.width(), qPrintable(text));
    // One of the forms whole, and every longer form too wide.
    const Zahlenform formen[] = {Zahlenform::Lang, Zahlenform::Kurz, Zahlenform::Eng, Zahlenform::Buchstaben,
                                 Zahlenform::Gerundet, Zahlenform::GerundetEng};
    const auto gewaehlt = std::find_if(std::begin(formen), std::end(formen),
                                       [&](Zahlenform f) { return ZahlenText(zahlen, f) == text; });
    QVERIFY2(gewaehlt != std::end(formen), qPrintable(text));
    for (auto f = std::begin(formen); f != gewaehlt; ++f)
      QVERIFY(label.fontMetrics().horizontalAdvance(ZahlenText(zahlen, *f)) > label.width());
    QVERIFY(!text.contains(QChar(0x2026)));
  }

  // Large totals beside "neue Namen" are never cut: a shorter form that fits, and the whole text
  // in the tooltip and for the screen reader.
  void grosseZahlenLesbar() {
    Lauf lauf;
    QStringList zeilen;
    for (int i = 0; i < 194; ++i) lauf.Anlegen(QStringLiteral("ziel/alt %1/").arg(i));
    for (int i = 0; i < 194; ++i) zeilen << QStringLiteral("alt %1").arg(i);
    for (int i = 0; i < 18'176; ++i) zeilen << QStringLiteral("neu %1").arg(i);
    for (int i = 0; i < 911; ++i) zeilen << QStringLiteral("neu %1").arg(i);
    for (int i = 0; i < 295; ++i) zeilen << QStringLiteral("%1/../x").arg(i);
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    lauf.aa().RiHaupt->setPlainText(zeilen.join('\n'));
    const QString voll = QStringLiteral("18.176 neu \u00B7 194 vorhanden \u00B7 911 doppelt \u00B7 295 ungültig");
    QLabel& label = Zahlen(lauf);
    QTRY_COMPARE_WITH_TIMEOUT(label.toolTip(), voll, 30000);
    QCOMPARE(label.accessibleName(), QStringLiteral("Vorschau: ") + voll);
    QVERIFY2(label.fontMetrics().horizontalAdvance(label.text()) <= label.width(), qPrintable(label.text()));
    QVERIFY2(!label.text().contains(QChar(0x2026)), qPrintable(label.text()));
    for (const char* zahl : {"18.176", "194", "911", "295"}) QVERIFY2(label.text().contains(zahl), qPrintable(label.text()));
  }

  // A long list: every line planned, the totals grouped; the margin grows with the font.
  void langeListe() {
    Lauf lauf;
    QVERIFY(lauf.Starten({QStringLiteral("%ZIEL%")}));
    QStringList zeilen;
    for (int i = 0; i < 100'000; ++i) zeilen << QStringLiteral("Bericht %1").arg(i, 6, 10, QChar('0'));
    lauf.aa().RiHaupt->setPlainText(zeilen.join('\n') + QStringLiteral("\nBericht 000007"));
    QTRY_COMPARE_WITH_TIMEOUT(Zahlen(lauf).text(), QStringLiteral("100.000 neu \u00B7 1 doppelt"), 30000);
    QVERIFY(Zahlen(lauf).geometry().right() < lauf.aa().SpeedButton2->geometry().left());
    const int breite = Rand(lauf).width();
    for (int i = 0; i < 6; ++i) lauf.aa().SpeedButton2->click();
    QVERIFY(Rand(lauf).width() > breite);
    QCOMPARE(lauf.aa().RiHaupt->geometry(), QRect(10, 80, 335, 185));
  }
};

QTEST_MAIN(VorschauTest)
#include "VorschauTest.moc"
