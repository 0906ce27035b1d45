// The twin name-set dialogs "meine Namen" (Tss) and "bisherige Namen" (Tll), driven through
// their widgets over a real main window whose name editor receives what they hand out.
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

#include "NamenquellenHilfen.h"
#include "dialogs/_Form_Letzte.h"
#include "dialogs/_Form_Standard.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

// The dialog of the given kind, wired as the main window wires it.
std::unique_ptr<NamensatzDialog> Dialog(const QString& art, Hauptfenster& haupt) {
  std::unique_ptr<NamensatzDialog> dialog;
  if (art == QLatin1String("Tss"))
    dialog = std::make_unique<Tss>(&haupt.Editor(), &haupt.aa);
  else
    dialog = std::make_unique<Tll>(&haupt.Editor(), &haupt.aa);
  QObject::connect(dialog.get(), &NamensatzDialog::namenGewaehlt, &haupt.aa, &Taa::NamenEinfuegen);
  return dialog;
}

QPlainTextEdit* Editor(NamensatzDialog& dialog, int k) {
  return dialog.findChild<QPlainTextEdit*>(QStringLiteral("Ri%1").arg(k));
}

QPushButton* OK(NamensatzDialog& dialog, int k) { return dialog.findChild<QPushButton*>(QStringLiteral("Bu%1").arg(k)); }

}  // namespace

class NamensatzTest : public QObject {
  Q_OBJECT

 private slots:
  void aufbau_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<int>("editorHoehe");
    QTest::addColumn<int>("knopfOben");
    QTest::addColumn<int>("abbrechenOben");
    QTest::addColumn<QSize>("groesse");
    QTest::newRow("meine Namen") << "Tss" << "meine Namen" << 150 << 170 << 210 << QSize(770, 250);
    QTest::newRow("bisherige Namen") << "Tll" << "bisherige Namen" << 200 << 220 << 260 << QSize(770, 300);
  }
  // Four editors with their "OK" buttons side by side, "Abbrechen" in the middle below; the
  // client size follows from them; every caption is readable.
  void aufbau() {
    QFETCH(QString, art);
    QFETCH(QString, titel);
    QFETCH(int, editorHoehe);
    QFETCH(int, knopfOben);
    QFETCH(int, abbrechenOben);
    QFETCH(QSize, groesse);
    Hauptfenster haupt;
    auto dialog = Dialog(art, haupt);
    QCOMPARE(dialog->objectName(), art);
    QCOMPARE(dialog->windowTitle(), titel);
    QCOMPARE(dialog->size(), groesse);
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    const int links[] = {10, 200, 390, 580};
    for (int k = 1; k <= 4; ++k) {
      QPlainTextEdit* editor = Editor(*dialog, k);
      QPushButton* knopf = OK(*dialog, k);
      QVERIFY(editor != nullptr && knopf != nullptr);
      QCOMPARE(editor->geometry(), QRect(links[k - 1], 10, 180, editorHoehe));
      QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
      QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      QCOMPARE(knopf->geometry(), QRect(links[k - 1], knopfOben, 180, 30));
      QCOMPARE(knopf->text(), QStringLiteral("OK"));
      QVERIFY(knopf->font().bold());
    }
    auto* abbrechen = dialog->findChild<QPushButton*>("AButton");
    QCOMPARE(abbrechen->geometry(), QRect(295, abbrechenOben, 180, 30));
    QCOMPARE(abbrechen->text(), QStringLiteral("Abbrechen"));
    QVERIFY(abbrechen->font().bold());
    QCOMPARE(AbgeschnitteneBeschriftungen(*dialog), QStringList());
  }

  // The dialog opens modally with the focus on "Abbrechen" (also when it is opened again), and
  // Tab runs through each editor and its "OK" in turn.
  void fokusUndTabFolge() {
    for (const QString art : {"Tss", "Tll"}) {
      Hauptfenster haupt;
      auto dialog = Dialog(art, haupt);
      for (int mal = 0; mal < 2; ++mal) {
        QStringList folge;
        const Oeffnung oeffnung = ModalOeffnen(*dialog, haupt.aa, [&] {
          folge << QApplication::focusWidget()->objectName();
          for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            folge << QApplication::focusWidget()->objectName();
          }
          dialog->Ri2->setFocus();
          dialog->reject();
        });
        QVERIFY(oeffnung.modal);
    QVERIFY(oeffnung.aktiv);
        QVERIFY(oeffnung.vonSelbstZu);
        QCOMPARE(folge, (QStringList{"AButton", "Ri1", "Bu1", "Ri2", "Bu2", "Ri3", "Bu3", "Ri4", "Bu4", "AButton"}));
      }
    }
  }

  // "OK" k hands the not-empty lines of editor k, each with CR LF, to the name editor's caret
  // (replacing a selection), closes the dialog and puts the focus back on the name editor.
  void okFuegtEin_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("inhalt");      // of editor k; the other editors hold "anderes"
    QTest::addColumn<QString>("liste");       // the name editor before
    QTest::addColumn<int>("anker");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("gesendet");    // the text handed out; empty: nothing
    QTest::addColumn<QString>("nachher");     // the name editor after
    QTest::addColumn<int>("caretNachher");
    QTest::newRow("leere Zeile fällt weg") << "Tss" << 1 << "x\n\ny" << "" << 0 << 0 << "x\r\ny\r\n" << "x\ny\n" << 4;
    QTest::newRow("Leerzeichenzeile bleibt") << "Tll" << 2 << "a b\n   \n\n c " << "" << 0 << 0
                                             << "a b\r\n   \r\n c \r\n" << "a b\n   \n c \n" << 12;
    QTest::newRow("vor die alte Liste") << "Tss" << 3 << "neu" << "alt" << 0 << 0 << "neu\r\n" << "neu\nalt" << 4;
    QTest::newRow("am Ende ohne Umbruch") << "Tll" << 4 << "x\ny\n" << "abc" << 3 << 3 << "x\r\ny\r\n"
                                          << "abcx\ny\n" << 7;
    QTest::newRow("Auswahl wird ersetzt") << "Tss" << 4 << "Neu 1\nNeu 2" << "A\nWEG\nB" << 2 << 6
                                          << "Neu 1\r\nNeu 2\r\n" << "A\nNeu 1\nNeu 2\nB" << 14;
    QTest::newRow("nur leere Zeilen") << "Tss" << 2 << "\n\n\n" << "A\nB" << 1 << 3 << "" << "A\nB" << 3;
    QTest::newRow("ganz leer") << "Tll" << 1 << "" << "A" << 1 << 1 << "" << "A" << 1;
  }
  void okFuegtEin() {
    QFETCH(QString, art);
    QFETCH(int, k);
    QFETCH(QString, inhalt);
    QFETCH(QString, liste);
    QFETCH(int, anker);
    QFETCH(int, caret);
    QFETCH(QString, gesendet);
    QFETCH(QString, nachher);
    QFETCH(int, caretNachher);
    Hauptfenster haupt;
    auto dialog = Dialog(art, haupt);
    for (int i = 1; i <= 4; ++i) Editor(*dialog, i)->setPlainText(i == k ? inhalt : QStringLiteral("anderes"));
    haupt.Setzen(liste, anker, caret);
    QSignalSpy spion(dialog.get(), &NamensatzDialog::namenGewaehlt);
    const Oeffnung oeffnung = ModalOeffnen(*dialog, haupt.aa, [&] { QTest::mouseClick(OK(*dialog, k), Qt::LeftButton); });
    QVERIFY(oeffnung.modal);
    QVERIFY(oeffnung.aktiv);
    QVERIFY(oeffnung.vonSelbstZu);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(spion.size(), gesendet.isEmpty() ? 0 : 1);
    if (!gesendet.isEmpty()) QCOMPARE(spion.front().front().toString(), gesendet);
    QCOMPARE(haupt.Editor().toPlainText(), nachher);
    QCOMPARE(haupt.Editor().textCursor().position(), caretNachher);
    QCOMPARE(haupt.Fokus(), &haupt.Editor());
    QCOMPARE(Editor(*dialog, k)->toPlainText(), inhalt);  // the set itself stays
  }

  // "Abbrechen", Escape and the close box insert nothing; the focus goes back to the name editor.
  void schliessenOhneEinfuegen() {
    const QList<std::pair<const char*, std::function<void(NamensatzDialog&)>>> wege{
        {"Abbrechen", [](NamensatzDialog& d) { QTest::mouseClick(d.AButton, Qt::LeftButton); }},
        {"Escape", [](NamensatzDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Escape im Editor",
         [](NamensatzDialog& d) {
           d.Ri3->setFocus();
           QTest::keyClick(d.Ri3, Qt::Key_Escape);
         }},
        {"Schließfeld", [](NamensatzDialog& d) { d.close(); }},
    };
    for (const QString art : {"Tss", "Tll"}) {
      for (const auto& [name, weg] : wege) {
        Hauptfenster haupt;
        auto dialog = Dialog(art, haupt);
        dialog->Ri1->setPlainText("eins\nzwei");
        haupt.Setzen("A\nB", 1, 3);
        QSignalSpy spion(dialog.get(), &NamensatzDialog::namenGewaehlt);
        const Oeffnung oeffnung = ModalOeffnen(*dialog, haupt.aa, [&] { weg(*dialog); });
        QVERIFY2(oeffnung.vonSelbstZu, name);
        QVERIFY2(!dialog->isVisible(), name);
        QCOMPARE(spion.size(), 0);
        QCOMPARE(haupt.Editor().toPlainText(), QStringLiteral("A\nB"));
        QCOMPARE(haupt.Editor().textCursor().selectionStart(), 1);
        QCOMPARE(haupt.Editor().textCursor().selectionEnd(), 3);
        QVERIFY2(haupt.Fokus() == &haupt.Editor(), name);
      }
    }
  }

  // What the user types into a set stays there from one opening to the next.
  void getipptesBleibt() {
    Hauptfenster haupt;
    auto dialog = Dialog("Tss", haupt);
    ModalOeffnen(*dialog, haupt.aa, [&] {
      dialog->Ri2->setFocus();
      QTest::keyClicks(dialog->Ri2, "Akten");
      QTest::keyClick(dialog->Ri2, Qt::Key_Return);
      QTest::keyClicks(dialog->Ri2, "Briefe");
      QTest::keyClick(dialog->Ri2, Qt::Key_Escape);
    });
    QCOMPARE(haupt.Editor().toPlainText(), QString());
    ModalOeffnen(*dialog, haupt.aa, [&] { QTest::mouseClick(dialog->Bu2, Qt::LeftButton); });
    QCOMPARE(haupt.Editor().toPlainText(), QStringLiteral("Akten\nBriefe\n"));
  }

  // The rule for the lines on its own: lines of blanks count, empty lines do not, a line
  // separator inside a paragraph also ends a line.
  void nichtLeereZeilen() {
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral("a\n\n \nb") + QChar(0x2028) + QStringLiteral("c\n"));
    QCOMPARE(NamensatzDialog::NichtLeereZeilen(editor), QStringLiteral("a\r\n \r\nb\r\nc\r\n"));
    editor.setPlainText("\n\n");
    QCOMPARE(NamensatzDialog::NichtLeereZeilen(editor), QString());
  }
};

QTEST_MAIN(NamensatzTest)
#include "NamensatzTest.moc"
