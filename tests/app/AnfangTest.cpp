// The main window's editor aids, keys, copy button, help box and layout, driven through its widgets.
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

#include "Hilfen.h"
#include "Kontextmenue.h"
#include "dialogs/_Form_Dateien.h"
#include "dialogs/_Form_Einstellungen.h"
#include "dialogs/_Form_Funktionen.h"
#include "dialogs/_Form_Letzte.h"
#include "dialogs/_Form_Standard.h"
#include "dialogs/_Form_Zahlen.h"
#include "ui/_lx_EditPopup_1.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

// While it lives, hands every event of the object to the function before the object sees it.
class Ereignisse : public QObject {
 public:
  Ereignisse(QObject* objekt, std::function<void(QEvent*)> f) : objekt_(objekt), f_(std::move(f)) {
    objekt_->installEventFilter(this);
  }
  ~Ereignisse() override { objekt_->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    f_(e);
    return false;
  }

 private:
  QObject* objekt_;
  std::function<void(QEvent*)> f_;
};

}  // namespace

class AnfangTest : public QObject {
  Q_OBJECT

 private slots:
  // NamenEinfuegen puts the text at the caret, replacing the selection.
  void namenEinfuegen_data() {
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<int>("anker");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("einfuegen");
    QTest::addColumn<QString>("nachher");
    QTest::addColumn<int>("caretNachher");
    QTest::addColumn<int>("ankerNachher");
    QTest::newRow("am Ende einer Zeile ohne Umbruch") << "abc" << 3 << 3 << "x\r\ny\r\n" << "abcx\ny\n" << 7 << 7;
    QTest::newRow("am Anfang") << "abc" << 0 << 0 << "x\r\n" << "x\nabc" << 2 << 2;
    QTest::newRow("Auswahl wird ersetzt") << "a\nbcd\ne" << 2 << 5 << "X\r\nY\r\n" << "a\nX\nY\n\ne" << 6 << 6;
    QTest::newRow("Auswahl rückwärts") << "abcd" << 3 << 1 << "-" << "a-d" << 2 << 2;
    QTest::newRow("leerer Text ändert nichts") << "abcd" << 1 << 3 << "" << "abcd" << 3 << 1;
  }
  void namenEinfuegen() {
    QFETCH(QString, vorher);
    QFETCH(int, anker);
    QFETCH(int, caret);
    QFETCH(QString, einfuegen);
    QFETCH(QString, nachher);
    QFETCH(int, caretNachher);
    QFETCH(int, ankerNachher);
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    editor->setPlainText(vorher);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(anker);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    lauf.aa().NamenEinfuegen(einfuegen);
    QCOMPARE(editor->toPlainText(), nachher);
    QCOMPARE(editor->textCursor().position(), caretNachher);
    QCOMPARE(editor->textCursor().anchor(), ankerNachher);
  }

  // "Liste leeren" pushes the trimmed list (unless blank), clears it and focuses the editor;
  // the undo brings the trimmed list back.
  void listeLeeren_data() {
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("schnappschuss");  // empty: nothing pushed
    QTest::newRow("nur Leerzeichen") << "   \n  " << "";
    QTest::newRow("leer") << "" << "";
    QTest::newRow("getrimmt") << "\n  Briefe\nAkten \t\n\n" << "Briefe\r\nAkten";
  }
  void listeLeeren() {
    QFETCH(QString, liste);
    QFETCH(QString, schnappschuss);
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QSignalSpy moeglich(&lauf.aa(), &Taa::rueckgaengigMoeglich);
    lauf.aa().BuOKV->setFocus();
    lauf.aa().RiHaupt->setPlainText(liste);
    lauf.aa().BuListeLoeschen->click();
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), QString());
    QCOMPARE(QApplication::focusWidget(), lauf.aa().RiHaupt);
    QCOMPARE(moeglich.count(), 1);
    QCOMPARE(moeglich.last().at(0).toBool(), !schnappschuss.isEmpty());
    if (schnappschuss.isEmpty()) {
      QCOMPARE(lauf.aa().RueckgaengigStapel.size(), std::size_t{1});
      return;
    }
    QCOMPARE(lauf.aa().RueckgaengigStapel.size(), std::size_t{2});
    QCOMPARE(NachQt(lauf.aa().RueckgaengigStapel.back()), schnappschuss);
    lauf.aa().LetzteFunktionRueckgaengig();
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), QString(schnappschuss).replace("\r\n", "\n"));
    QCOMPARE(moeglich.last().at(0).toBool(), false);
  }

  // Ctrl+Enter never reaches the editor; it presses the one offered create button when the option is on.
  void strgEingabe_data() {
    QTest::addColumn<QStringList>("modus");
    QTest::addColumn<bool>("option");
    QTest::addColumn<QStringList>("nachher");
    QTest::addColumn<bool>("endet");
    QTest::newRow("Option aus, nur Ordner") << QStringList{"V"} << false << QStringList{"ziel/"} << false;
    QTest::newRow("Option aus, nur Dateien") << QStringList{"d"} << false << QStringList{"ziel/"} << false;
    QTest::newRow("Option aus, beide") << QStringList{} << false << QStringList{"ziel/"} << false;
    QTest::newRow("Option an, beide") << QStringList{"V", "D"} << true << QStringList{"ziel/"} << false;
    QTest::newRow("Option an, nur Ordner") << QStringList{"v"} << true << QStringList{"ziel/", "ziel/Akte/"} << true;
    QTest::newRow("Option an, nur Dateien") << QStringList{"D"} << true << QStringList{"ziel/", "ziel/Akte.txt"}
                                            << true;
  }
  void strgEingabe() {
    QFETCH(QStringList, modus);
    QFETCH(bool, option);
    QFETCH(QStringList, nachher);
    QFETCH(bool, endet);
    Lauf lauf;
    QVERIFY(lauf.Starten(QStringList{"%ZIEL%"} + modus));
    lauf.ee().CheReturnTaste->setChecked(option);
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    editor->setPlainText("Akte");
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Enter, Qt::ControlModifier);
    QCOMPARE(lauf.Eintraege(), nachher);
    QCOMPARE(lauf.Beendet(), endet);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Akte"));
    // A plain Enter still breaks the line.
    if (!endet) {
      QTest::keyClick(editor, Qt::Key_Return);
      QCOMPARE(editor->toPlainText(), QStringLiteral("Akte\n"));
    }
  }

  // Escape presses "Abbrechen" from any control of the main window; Enter in the path field does nothing.
  void escape_data() {
    QTest::addColumn<QString>("steuerelement");
    QTest::newRow("Editor") << "RiHaupt";
    QTest::newRow("Pfadfeld") << "MePfad";
    QTest::newRow("Abbrechen") << "BuProgEnde";
    QTest::newRow("Hilfe") << "BuHilfe";
    QTest::newRow("Fenster") << "Taa";
  }
  void escape() {
    QFETCH(QString, steuerelement);
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QWidget* w = steuerelement == "Taa" ? &lauf.aa() : lauf.aa().findChild<QWidget*>(steuerelement);
    QVERIFY(w != nullptr);
    QTest::keyClick(w, Qt::Key_A);
    QVERIFY(!lauf.Beendet());
    QTest::keyClick(w, Qt::Key_Escape);
    // Once: a key that a control leaves to its window must not end (and save) twice.
    QCOMPARE(lauf.ende->count(), 1);
  }

  // Restoring the minimised window keeps the caret and the selection of the name list: only the
  // program's own showing puts the caret at the start, not the window system's showing again.
  void wiederherstellenBehaeltCaret() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    Taa& aa = lauf.aa();
    QPlainTextEdit* editor = aa.RiHaupt;
    editor->setPlainText("Akten\nBriefe");
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    int vomFenstersystem = 0;
    Ereignisse zaehler(&aa, [&](QEvent* e) {
      if (e->type() == QEvent::Show && e->spontaneous()) ++vomFenstersystem;
    });
    aa.showMinimized();
    QTRY_VERIFY(aa.isMinimized());
    aa.showNormal();
    QTRY_VERIFY(!aa.isMinimized());
    QTRY_COMPARE(vomFenstersystem, 1);
    QCOMPARE(editor->textCursor().anchor(), 6);
    QCOMPARE(editor->textCursor().position(), 12);
    aa.NamenEinfuegen("Post\r\n");
    QCOMPARE(editor->toPlainText(), QStringLiteral("Akten\nPost\n"));
  }

  // Shift+F10 opens the name editor's context menu, as the menu key does, with the editor's own
  // items; it stands at the caret, below its line, and Esc closes it. The key types nothing.
  void kontextmenueMitUmschaltF10() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    editor->setFocus();
    editor->setPlainText("Akten\nBriefe");
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(9);
    editor->setTextCursor(cursor);
    QTest::keyClick(editor, Qt::Key_F10, Qt::ShiftModifier);
    auto* menue = qobject_cast<TLXEditPop*>(QApplication::activePopupWidget());
    QVERIFY(menue != nullptr);
    QCOMPARE(menue->Steuerelement(), editor);
    QAction* kalender = MenueEintrag(menue, QStringLiteral("Kalenderrei&he \u2026"));
    QVERIFY(kalender != nullptr && kalender->isVisible());
    QCOMPARE(menue->pos(), editor->viewport()->mapToGlobal(editor->cursorRect().bottomLeft()));
    QTest::keyClick(menue, Qt::Key_Escape);
    QVERIFY(!menue->isVisible());
    QCOMPARE(editor->toPlainText(), QStringLiteral("Akten\nBriefe"));
    QCOMPARE(editor->textCursor().position(), 9);
  }

  void pfadfeldOhneZeilenumbruch() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const QString vorher = lauf.aa().MePfad->toPlainText();
    QTest::keyClick(lauf.aa().MePfad, Qt::Key_Return);
    QTest::keyClick(lauf.aa().MePfad, Qt::Key_Enter);
    QCOMPARE(lauf.aa().MePfad->toPlainText(), vorher);
  }

  // "+" and "-" change the editor's font by one point within 6 to 30.
  void schriftgroesse_data() {
    QTest::addColumn<int>("plus");
    QTest::addColumn<int>("minus");
    QTest::addColumn<int>("groesse");
    QTest::newRow("zwei minus: 6") << 0 << 2 << 6;
    QTest::newRow("drei minus: bleibt 6") << 0 << 3 << 6;
    QTest::newRow("22 plus: 30") << 22 << 0 << 30;
    QTest::newRow("25 plus: bleibt 30") << 25 << 0 << 30;
    QTest::newRow("25 plus, 1 minus: 29") << 25 << 1 << 29;
  }
  void schriftgroesse() {
    QFETCH(int, plus);
    QFETCH(int, minus);
    QFETCH(int, groesse);
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QCOMPARE(lauf.aa().RiHaupt->font().pointSize(), 8);
    for (int i = 0; i < plus; ++i) QTest::mouseClick(lauf.aa().SpeedButton2, Qt::LeftButton);
    for (int i = 0; i < minus; ++i) QTest::mouseClick(lauf.aa().SpeedButton1, Qt::LeftButton);
    QCOMPARE(lauf.aa().RiHaupt->font().pointSize(), groesse);
  }

  // The copy button puts the target path as passed on the clipboard and ends the program.
  void kopierSchalter_data() {
    QTest::addColumn<QString>("argument");
    QTest::newRow("Ordner mit zwei /") << "%ZIEL%//";
    QTest::newRow("Datei") << "%ZIEL%/liste.txt";
  }
  void kopierSchalter() {
    QFETCH(QString, argument);
    Lauf lauf;
    lauf.Anlegen("ziel/liste.txt");
    QVERIFY(lauf.Starten({argument}));
    QGuiApplication::clipboard()->setText("vorher");
    QTest::mouseClick(lauf.aa().BiZA, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(argument).replace("%ZIEL%", lauf.ziel));
    QVERIFY(lauf.Beendet());
  }

  // The help box shows the version and the help text; its button is disabled while it is open.
  void hilfe() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    bool warGesperrt = false;
    ModalWaechter waechter([&](QWidget*) { warGesperrt = !lauf.aa().BuHilfe->isEnabled(); });
    lauf.aa().BuHilfe->click();
    QCOMPARE(waechter.Boxen().size(), 1);
    QVERIFY(warGesperrt);
    QVERIFY(lauf.aa().BuHilfe->isEnabled());
    const Box& box = waechter.Boxen().front();
    QCOMPARE(box.titel, QStringLiteral("Hilfe"));
    QCOMPARE(box.symbol, QMessageBox::Information);
    QCOMPARE(box.text, QStringLiteral("Dies ist die Programm-Version 9. Jede Zeile ergibt einen neuen Namen. "
                                      "Mit / oder \\ entstehen Unterordner. Vorhandenes bleibt unberührt. "
                                      "Esc beendet das Programm."));
    QVERIFY(!lauf.Beendet());
  }

  // Three codes select three pieces; every other code the fourth.
  void hilfeStuecke() {
    const Text vierter = HilfeStueckAuspacken(U'z');
    for (Zeichen code : {U'd', U'A', U'?', Zeichen{0}}) QVERIFY(HilfeStueckAuspacken(code) == vierter);
    for (Zeichen code : {U'a', U'b', U'c'}) QVERIFY(HilfeStueckAuspacken(code) != vierter);
  }

  // Tab goes from the editor through the create buttons to "Abbrechen" and "(c)".
  void tabReihenfolge() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.aa().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&lauf.aa()));
    lauf.aa().RiHaupt->setFocus();
    QStringList folge;
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      folge << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(folge, (QStringList{"BuOKD", "BuOKV", "BuProgEnde", "BuHilfe", "RiHaupt"}));
  }

  // Every caption of the seven windows fits its control: text width inside the control's width,
  // nothing cut off.
  void beschriftungenPassen() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const Programm& p = *lauf.programm;
    QList<QWidget*> fenster{&p.aa(), &p.ll(), &p.ss(), &p.zz(), &p.dd(), &p.ff(), &p.ee()};
    for (QWidget* f : fenster) f->ensurePolished();
    for (QWidget* f : fenster) {
      // The dialogs are children of the main window: each control is checked in its own window.
      for (QAbstractButton* knopf : f->findChildren<QAbstractButton*>()) {
        if (knopf->text().isEmpty() || knopf->window() != f) continue;
        // Blanks around a caption (the special functions pad theirs) are the button's margin.
        const int breite = knopf->fontMetrics().horizontalAdvance(knopf->text().trimmed());
        QVERIFY2(breite + 6 <= knopf->width(), qPrintable(knopf->objectName()));
        QVERIFY2(knopf->fontMetrics().height() + 4 <= knopf->height(), qPrintable(knopf->objectName()));
      }
      for (QLabel* etikett : f->findChildren<QLabel*>()) {
        if (etikett->window() != f || etikett->isHidden()) continue;  // never shown: a measuring label
        const QSize noetig = etikett->wordWrap()
                                 ? QSize(etikett->width(), etikett->heightForWidth(etikett->width()))
                                 : etikett->sizeHint();
        QVERIFY2(noetig.width() <= etikett->width() && noetig.height() <= etikett->height(),
                 qPrintable(etikett->objectName()));
        QVERIFY2(etikett->geometry().right() < f->width(),
                 qPrintable(QStringLiteral("%1: right edge %2, window width %3")
                                .arg(etikett->objectName())
                                .arg(etikett->geometry().right())
                                .arg(f->width())));
      }
    }
    // The wrapped labels of the settings dialog end before the next row begins.
    QVERIFY(lauf.ee().findChild<QLabel*>("Label4")->geometry().bottom() < 100);
    QVERIFY(lauf.ee().findChild<QLabel*>("Label1")->geometry().bottom() < 145);
  }
};

QTEST_MAIN(AnfangTest)
#include "AnfangTest.moc"
