// The numbers-or-letters dialog Tzz, driven through its widgets over a real main window whose
// name editor receives the series.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "NamenquellenHilfen.h"
#include "dialogs/_Form_Zahlen.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

struct ZahlenFenster {
  Hauptfenster haupt;
  Tzz zz{&haupt.Editor(), &haupt.aa};
  ZahlenFenster() { QObject::connect(&zz, &Tzz::namenGewaehlt, &haupt.aa, &Taa::NamenEinfuegen); }

  QPushButton* Knopf(const QString& beschriftung) const {
    for (QPushButton* knopf : zz.findChildren<QPushButton*>())
      if (knopf->text() == beschriftung) return knopf;
    return nullptr;
  }
  // Opens the dialog, types the two fields' texts anew and clicks the series button.
  Oeffnung Druecken(const QString& beschriftung) {
    return ModalOeffnen(zz, haupt.aa, [this, beschriftung] { QTest::mouseClick(Knopf(beschriftung), Qt::LeftButton); });
  }
};

void Eintippen(QLineEdit* feld, const QString& text) {
  feld->setFocus();
  feld->selectAll();
  QTest::keyClick(feld, Qt::Key_Delete);
  QTest::keyClicks(feld, text);
}

}  // namespace

class ZahlenTest : public QObject {
  Q_OBJECT

 private slots:
  // 30 series buttons in three rows of ten, 40 x 40 and touching; below them the two fields with
  // their labels and "Abbrechen"; client area 420 x 185.
  void aufbau() {
    ZahlenFenster f;
    Tzz& zz = f.zz;
    QCOMPARE(zz.windowTitle(), QStringLiteral("Zahlen oder Buchstaben"));
    QCOMPARE(zz.size(), QSize(420, 185));
    QCOMPARE(zz.minimumSize(), zz.maximumSize());
    const QStringList beschriftungen{"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                     "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
                                     "30", "40", "50", "60", "70", "80", "90", "100", "AZ", "az"};
    const QList<int> tags{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                          16, 17, 18, 19, 20, 30, 40, 50, 60, 70, 80, 90, 100, -1, -2};
    QCOMPARE(zz.findChildren<QPushButton*>().size(), 31);
    for (int index = 1; index <= 30; ++index) {
      const QPushButton* knopf = zz.FolgeKnoepfe[index];
      const int r = (index - 1) / 10, c = (index - 1) % 10;
      QVERIFY(knopf != nullptr);
      QCOMPARE(knopf->text(), beschriftungen[index - 1]);
      QCOMPARE(knopf->property("Tag").toInt(), tags[index - 1]);
      QCOMPARE(knopf->geometry(), QRect(10 + c * 40, 10 + r * 40, 40, 40));
      QCOMPARE(knopf->font().pixelSize(), 13);
      QVERIFY(!(knopf->focusPolicy() & Qt::TabFocus));
    }
    QCOMPARE(zz.LaDavor->text(), QStringLiteral("davor"));
    QCOMPARE(zz.LaDavor->geometry().topLeft(), QPoint(10, 140));
    QCOMPARE(zz.LaDavor->height(), 15);
    QCOMPARE(zz.EdDavor->geometry(), QRect(10, 155, 100, 20));
    QCOMPARE(zz.LaDahinter->text(), QStringLiteral("dahinter"));
    QCOMPARE(zz.LaDahinter->geometry().topLeft(), QPoint(120, 140));
    QCOMPARE(zz.EdDahinter->geometry(), QRect(120, 155, 100, 20));
    QCOMPARE(zz.BuAbbrechen->geometry(), QRect(255, 145, 155, 30));
    QCOMPARE(zz.BuAbbrechen->text(), QStringLiteral("Abbrechen"));
    QVERIFY(zz.BuAbbrechen->font().bold());
    QCOMPARE(zz.EdDavor->text(), QStringLiteral("davor"));
    QCOMPARE(zz.EdDahinter->text(), QStringLiteral("dahinter"));
    QCOMPARE(AbgeschnitteneBeschriftungen(zz), QStringList());
  }

  // Opened modally with the focus on "Abbrechen"; Tab runs through the two fields only.
  void fokusUndTabFolge() {
    ZahlenFenster f;
    QStringList folge;
    const Oeffnung oeffnung = ModalOeffnen(f.zz, f.haupt.aa, [&] {
      folge << QApplication::focusWidget()->objectName();
      for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        folge << QApplication::focusWidget()->objectName();
      }
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QVERIFY(oeffnung.modal);
    QVERIFY(oeffnung.aktiv);
    QVERIFY(oeffnung.vonSelbstZu);
    QCOMPARE(folge, (QStringList{"BuAbbrechen", "EdDavor", "EdDahinter", "BuAbbrechen"}));
  }

  // Each series button inserts its series, every name framed by the fields' texts as they
  // stand (blanks included) and ended by CR LF, at the caret; then the dialog closes and the
  // name editor has the focus.
  void folgen_data() {
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("davor");
    QTest::addColumn<QString>("dahinter");
    QTest::addColumn<QStringList>("namen");  // the inserted lines, listed or by first and last
    QTest::addColumn<int>("anzahl");
    const auto zahlen = [](const QString& davor, int bis, int stellen, const QString& dahinter) {
      QStringList namen;
      for (int k = 1; k <= bis; ++k) namen << davor + QStringLiteral("%1").arg(k, stellen, 10, QChar('0')) + dahinter;
      return namen;
    };
    QTest::newRow("1") << "1" << "davor" << "dahinter" << QStringList{"davor1dahinter"} << 1;
    QTest::newRow("3 wie beim ersten Start") << "3" << "davor" << "dahinter"
                                             << QStringList{"davor1dahinter", "davor2dahinter", "davor3dahinter"} << 3;
    QTest::newRow("9 ohne Nullen") << "9" << "" << "" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"} << 9;
    QTest::newRow("10 zweistellig") << "10" << "" << "" << QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"} << 10;
    QTest::newRow("20 zweistellig") << "20" << "N" << "" << zahlen("N", 20, 2, "") << 20;
    QTest::newRow("30 Kapitel mit Leerzeichen") << "30" << "Kapitel " << "" << zahlen("Kapitel ", 30, 2, "") << 30;
    QTest::newRow("100 dreistellig") << "100" << "" << ".txt" << zahlen("", 100, 3, ".txt") << 100;
    QTest::newRow("Leerzeichen an beiden Seiten") << "2" << " a b " << "  " << QStringList{" a b 1  ", " a b 2  "} << 2;
    QTest::newRow("AZ") << "AZ" << "" << "" << QString("ABCDEFGHIJKLMNOPQRSTUVWXYZ").split("", Qt::SkipEmptyParts) << 26;
    QTest::newRow("az") << "az" << "" << "" << QString("abcdefghijklmnopqrstuvwxyz").split("", Qt::SkipEmptyParts) << 26;
    QTest::newRow("AZ mit Rahmen") << "AZ" << "Teil " << " (neu)" << QStringList{"Teil A (neu)", "Teil B (neu)"} << 26;
  }
  void folgen() {
    QFETCH(QString, knopf);
    QFETCH(QString, davor);
    QFETCH(QString, dahinter);
    QFETCH(QStringList, namen);
    QFETCH(int, anzahl);
    ZahlenFenster f;
    QSignalSpy spion(&f.zz, &Tzz::namenGewaehlt);
    const Oeffnung oeffnung = ModalOeffnen(f.zz, f.haupt.aa, [&] {
      Eintippen(f.zz.EdDavor, davor);
      Eintippen(f.zz.EdDahinter, dahinter);
      QTest::mouseClick(f.Knopf(knopf), Qt::LeftButton);
    });
    QVERIFY(oeffnung.modal);
    QVERIFY(oeffnung.aktiv);
    QVERIFY(oeffnung.vonSelbstZu);
    QVERIFY(!f.zz.isVisible());
    QCOMPARE(spion.size(), 1);
    const QString gesendet = spion.front().front().toString();
    QVERIFY(gesendet.endsWith("\r\n"));
    const QStringList zeilen = gesendet.chopped(2).split("\r\n");
    QCOMPARE(zeilen.size(), anzahl);
    QCOMPARE(zeilen.mid(0, namen.size()), namen);
    // Into an empty list: the lines as sent, the caret after them on a new line.
    QCOMPARE(f.haupt.Editor().toPlainText(), zeilen.join('\n') + '\n');
    QCOMPARE(f.haupt.Editor().textCursor().position(), f.haupt.Editor().toPlainText().size());
    QCOMPARE(f.haupt.Fokus(), &f.haupt.Editor());
    // The fields keep their texts for the next opening.
    QCOMPARE(f.zz.EdDavor->text(), davor);
    QCOMPARE(f.zz.EdDahinter->text(), dahinter);
  }

  // The selection of the name editor is replaced by the series; the caret ends after it.
  void auswahlWirdErsetzt() {
    ZahlenFenster f;
    f.zz.EdDavor->setText("K");
    f.zz.EdDahinter->clear();
    f.haupt.Setzen("oben\nWEG\nunten", 5, 9);
    f.Druecken("3");
    QCOMPARE(f.haupt.Editor().toPlainText(), QStringLiteral("oben\nK1\nK2\nK3\nunten"));
    QCOMPARE(f.haupt.Editor().textCursor().position(), 14);
    QVERIFY(!f.haupt.Editor().textCursor().hasSelection());
  }

  // "Abbrechen", Escape (also in a field) and the close box insert nothing; the focus goes back.
  void schliessenOhneEinfuegen() {
    const QList<std::pair<const char*, std::function<void(Tzz&)>>> wege{
        {"Abbrechen", [](Tzz& zz) { QTest::mouseClick(zz.BuAbbrechen, Qt::LeftButton); }},
        {"Escape", [](Tzz&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Escape im Feld",
         [](Tzz& zz) {
           zz.EdDahinter->setFocus();
           QTest::keyClick(zz.EdDahinter, Qt::Key_Escape);
         }},
        {"Schließfeld", [](Tzz& zz) { zz.close(); }},
    };
    for (const auto& [name, weg] : wege) {
      ZahlenFenster f;
      f.haupt.Setzen("A\nB", 0, 3);
      QSignalSpy spion(&f.zz, &Tzz::namenGewaehlt);
      const Oeffnung oeffnung = ModalOeffnen(f.zz, f.haupt.aa, [&] { weg(f.zz); });
      QVERIFY2(oeffnung.vonSelbstZu, name);
      QCOMPARE(spion.size(), 0);
      QCOMPARE(f.haupt.Editor().toPlainText(), QStringLiteral("A\nB"));
      QCOMPARE(f.haupt.Editor().textCursor().selectedText(), QStringLiteral("A\u2029B"));
      QVERIFY2(f.haupt.Fokus() == &f.haupt.Editor(), name);
    }
  }

  // Enter in a field neither starts a series nor closes the dialog; on "Abbrechen" it presses it.
  void enterImFeld() {
    ZahlenFenster f;
    QSignalSpy spion(&f.zz, &Tzz::namenGewaehlt);
    bool nochOffen = false;
    const Oeffnung oeffnung = ModalOeffnen(f.zz, f.haupt.aa, [&] {
      for (QLineEdit* feld : {f.zz.EdDavor, f.zz.EdDahinter}) {
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_Return);
        QTest::keyClick(feld, Qt::Key_Enter);
      }
      nochOffen = f.zz.isVisible();
      f.zz.BuAbbrechen->setFocus();
      QTest::keyClick(f.zz.BuAbbrechen, Qt::Key_Return);
    });
    QVERIFY(nochOffen);
    QVERIFY(oeffnung.vonSelbstZu);
    QCOMPARE(spion.size(), 0);
    QCOMPARE(f.zz.EdDavor->text(), QStringLiteral("davor"));
  }

  // The series on their own: tags outside the table give nothing.
  void zahlenFolge() {
    QCOMPARE(ZahlenFolge(1, "", ""), QStringLiteral("1\r\n"));
    QCOMPARE(ZahlenFolge(-1, "x", "").left(9), QStringLiteral("xA\r\nxB\r\nx"));
    QCOMPARE(ZahlenFolge(100, "", "").section("\r\n", 98, 99), QStringLiteral("099\r\n100"));
    QCOMPARE(ZahlenFolge(0, "a", "b"), QString());
    QCOMPARE(ZahlenFolge(-3, "a", "b"), QString());
  }
};

QTEST_MAIN(ZahlenTest)
#include "ZahlenTest.moc"
