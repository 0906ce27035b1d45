// The settings dialog Tee: its options act on the main window and on the creation run.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>

#include "Hilfen.h"
#include "dialogs/_Form_Einstellungen.h"

using namespace ordalis;
using namespace ordalis::test;

class EinstellungenTest : public QObject {
  Q_OBJECT

 private slots:
  // "Einstellungen ..." opens the dialog modally, 420 x 221, centred over the main window; the
  // copy button disappears as soon as its box is unchecked, while the dialog is still open.
  void oeffnenUndKopierSchalter() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QVERIFY(lauf.aa().BiZA->isVisible());
    QSize groesse;
    QPoint mitte;
    bool sofortVerborgen = false;
    QWidget* fokus = nullptr;
    ModalWaechter waechter([&](QWidget* dialog) {
      groesse = dialog->size();
      mitte = dialog->frameGeometry().center();
      // The dialog gets the focus once the window system has activated it.
      // (qWaitForWindowActive would not wait: a transient window counts as active with its parent.)
      if (QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }))
        fokus = QApplication::focusWidget();
      QTest::mouseClick(lauf.ee().CheSchalterKopieSichtbar, Qt::LeftButton);
      sofortVerborgen = lauf.aa().BiZA->isHidden();
    });
    QTest::mouseClick(lauf.aa().Button1, Qt::LeftButton);
    QCOMPARE(waechter.Boxen().size(), 1);
    QCOMPARE(waechter.Boxen().front().titel, QStringLiteral("Einstellungen"));
    QCOMPARE(groesse, QSize(420, 221));
    QVERIFY((mitte - lauf.aa().frameGeometry().center()).manhattanLength() <= 2);
    QCOMPARE(fokus, lauf.ee().BuOK);
    QVERIFY(sofortVerborgen);
    QVERIFY(!lauf.ee().isVisible());
    QCOMPARE(lauf.ee().CheSchalterKopieSichtbar->checkState(), Qt::Unchecked);
    // Clicked once more: two states only, the grayed one never comes back.
    QTest::mouseClick(lauf.ee().CheSchalterKopieSichtbar, Qt::LeftButton);
    QCOMPARE(lauf.ee().CheSchalterKopieSichtbar->checkState(), Qt::Checked);
    QVERIFY(!lauf.aa().BiZA->isHidden());
  }

  // Unchecking ".TXT" renames the file button, and file names then stay as typed.
  void txtAus() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%", "D"}));
    QTest::mouseClick(lauf.ee().CheTxt, Qt::LeftButton);
    QCOMPARE(lauf.aa().BuOKD->text(), QStringLiteral("Dateien jetzt herstellen"));
    lauf.aa().RiHaupt->setPlainText("Liste\nBrief.doc");
    lauf.aa().BuOKD->click();
    QCOMPARE(lauf.Eintraege(), (QStringList{"ziel/", "ziel/Brief.doc", "ziel/Liste"}));
    QTest::mouseClick(lauf.ee().CheTxt, Qt::LeftButton);
    QCOMPARE(lauf.aa().BuOKD->text(), QStringLiteral(".TXT-Dateien jetzt herstellen"));
  }

  // With the automatic selection on, the whole list is selected after start-up; with it off,
  // the caret stands at the start and nothing is selected.
  void autoSelect_data() {
    QTest::addColumn<bool>("option");
    QTest::newRow("an") << true;
    QTest::newRow("aus") << false;
  }
  void autoSelect() {
    QFETCH(bool, option);
    Lauf lauf;
    lauf.Erzeugen({"%ZIEL%"});
    lauf.ee().CheAutoSelect->setChecked(option);
    lauf.aa().RiHaupt->setPlainText("Briefe\nAkten");
    lauf.aa().RiHaupt->moveCursor(QTextCursor::End);
    QVERIFY(lauf.Anzeigen());
    const QTextCursor cursor = lauf.aa().RiHaupt->textCursor();
    QCOMPARE(cursor.selectedText(), option ? QStringLiteral("Briefe\u2029Akten") : QString());
    QCOMPARE(cursor.selectionStart(), 0);
    QCOMPARE(QApplication::focusWidget(), lauf.aa().RiHaupt);
    QTest::keyClicks(lauf.aa().RiHaupt, "X");
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), option ? QStringLiteral("X") : QStringLiteral("XBriefe\nAkten"));
  }

  // Clicking a label does not change its box.
  void etikettSchaltetNicht() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    for (const char* name : {"Label2", "Label4", "Label1", "LaTxt"}) {
      QLabel* etikett = lauf.ee().findChild<QLabel*>(name);
      QVERIFY(etikett != nullptr);
      QTest::mouseClick(etikett, Qt::LeftButton);
    }
    QCOMPARE(lauf.ee().CheSchalterKopieSichtbar->checkState(), Qt::Checked);
    QCOMPARE(lauf.ee().CheReturnTaste->checkState(), Qt::Unchecked);
    QCOMPARE(lauf.ee().CheAutoSelect->checkState(), Qt::Unchecked);
    QCOMPARE(lauf.ee().CheTxt->checkState(), Qt::Checked);
  }

  // Escape closes the dialog as its only button does.
  void escapeSchliesst() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    bool offen = false;
    QTimer::singleShot(0, [&] {
      offen = lauf.ee().isVisible();
      QTest::keyClick(&lauf.ee(), Qt::Key_Escape);
    });
    QTest::mouseClick(lauf.aa().Button1, Qt::LeftButton);
    QVERIFY(offen);
    QVERIFY(!lauf.ee().isVisible());
    QVERIFY(!lauf.Beendet());
  }
};

QTEST_MAIN(EinstellungenTest)
#include "EinstellungenTest.moc"
