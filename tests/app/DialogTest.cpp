// Dialog placement over the main window and inside the work area, and the plain message boxes.
#include <QGuiApplication>
#include <QScreen>

#include "Hilfen.h"
#include "ui/_lx_Control_1.h"
#include "ui/_lx_Dialog_1.h"

using namespace ordalis;
using namespace ordalis::test;

// Checks where dialogs land and what the message boxes contain. InArbeitsflaecheGeschoben is
// tested as plain rectangle arithmetic against a made-up area, UeberFormZentrieren with real
// widgets on the primary screen. The last two slots read boxes collected by a ModalWaechter and
// the button labels after the German texts are loaded.
class DialogTest : public QObject {
  Q_OBJECT

 private slots:
  void inArbeitsflaeche_data() {
    QTest::addColumn<QRect>("fenster");
    QTest::addColumn<QRect>("flaeche");
    QTest::addColumn<QRect>("ergebnis");
    const QRect flaeche(100, 50, 800, 600);  // right edge at 900, bottom edge at 650
    QTest::newRow("innen bleibt") << QRect(200, 100, 300, 200) << flaeche << QRect(200, 100, 300, 200);
    QTest::newRow("links hinaus") << QRect(40, 100, 300, 200) << flaeche << QRect(100, 100, 300, 200);
    // Pushed left until the right edges meet: 900 - 300 = 600. The size never changes in these
    // rows.
    QTest::newRow("rechts hinaus") << QRect(700, 100, 300, 200) << flaeche << QRect(600, 100, 300, 200);
    QTest::newRow("oben hinaus") << QRect(200, 0, 300, 200) << flaeche << QRect(200, 50, 300, 200);
    QTest::newRow("unten hinaus") << QRect(200, 500, 300, 200) << flaeche << QRect(200, 450, 300, 200);
    QTest::newRow("genau am Rand") << QRect(600, 450, 300, 200) << flaeche << QRect(600, 450, 300, 200);
    // When the window cannot fit, the right edge wins: 900 - 1000 = -100, so the left part sticks
    // out. The next row does the same with the bottom edge: 650 - 700 = -50.
    QTest::newRow("breiter als die Fläche") << QRect(150, 100, 1000, 200) << flaeche << QRect(-100, 100, 1000, 200);
    QTest::newRow("höher als die Fläche") << QRect(150, 0, 300, 700) << flaeche << QRect(150, -50, 300, 700);
  }
  void inArbeitsflaeche() {
    QFETCH(QRect, fenster);
    QFETCH(QRect, flaeche);
    QFETCH(QRect, ergebnis);
    QCOMPARE(InArbeitsflaecheGeschoben(fenster, flaeche), ergebnis);
  }

  // Centred over the reference window; a dialog wider than the reference near the left edge of the
  // work area is pushed right onto that edge.
  void ueberFormZentrieren_data() {
    QTest::addColumn<QRect>("bezug");
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<QPoint>("lage");  // relative to the work area's top left corner
    QTest::newRow("mittig") << QRect(200, 100, 355, 515) << QSize(155, 115) << QPoint(300, 300);
    // Half pixels are dropped: (355 - 154) / 2 gives 100 and (515 - 114) / 2 gives 200, the same
    // position as in the row above.
    QTest::newRow("ungerade Differenz") << QRect(200, 100, 355, 515) << QSize(154, 114) << QPoint(300, 300);
    // Centring alone would give x = (355 - 420) / 2, about -32, which is pushed to 0. Vertically
    // there is room: 100 + (515 - 221) / 2 = 247.
    QTest::newRow("links am Rand") << QRect(0, 100, 355, 515) << QSize(420, 221) << QPoint(0, 247);
  }
  void ueberFormZentrieren() {
    QFETCH(QRect, bezug);
    QFETCH(QSize, groesse);
    QFETCH(QPoint, lage);
    // A panel can move the work area's origin away from 0,0, so both the reference window and the
    // expected position are shifted by this corner.
    const QPoint ecke = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    QWidget hauptfenster;
    hauptfenster.setGeometry(bezug.translated(ecke));
    QWidget dialog;
    dialog.resize(groesse);
    UeberFormZentrieren(dialog, hauptfenster);
    QCOMPARE(dialog.frameGeometry().topLeft(), lage + ecke);
  }

  void meldungen() {
    ModalWaechter waechter;
    MeldungZeigen(QStringLiteral("Nichts gefunden."));
    MeldungMitTitelZeigen(QStringLiteral("Hilfe"), QStringLiteral("Text"));
    QCOMPARE(waechter.Boxen().size(), 2);
    QCOMPARE(waechter.Boxen()[0].titel, QString());
    QCOMPARE(waechter.Boxen()[0].text, QStringLiteral("Nichts gefunden."));
    QCOMPARE(waechter.Boxen()[0].symbol, QMessageBox::Information);
    QCOMPARE(waechter.Boxen()[1].titel, QStringLiteral("Hilfe"));
    QCOMPARE(waechter.Boxen()[1].symbol, QMessageBox::Information);
  }

  // Qt's German texts are loaded: the standard buttons speak German.
  void deutscheKnoepfe() {
    // Must come before the box is built, so that the standard buttons get their labels from the
    // loaded translation.
    DeutscheUebersetzungLaden();
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    // The label may carry an "&" marking the shortcut letter, so it is removed before comparing.
    QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QStringLiteral("Nein"));
  }
};

QTEST_MAIN(DialogTest)
#include "DialogTest.moc"
