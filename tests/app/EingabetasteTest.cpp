// Enter in the dialogs of a started program, opened by their buttons in the main window: in an
// edit field, a list or a check box it does what that control does with it (a line break in the
// editors of the name sets, taking the selected names in the picker) or nothing at all; it never
// presses a button that does not have the focus. On a button with the focus it presses that button.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "Hilfen.h"
#include "ui/_lx_EditPopup_1.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

enum class Wirkung {
  Nichts,          // the dialog stays open, the control and the name list stay as they were
  Zeilenumbruch,   // the dialog stays open, the editor gets a line break at its caret
  AuswahlNehmen,   // the selected names go into the name list, the dialog closes
  KnopfGedrueckt,  // the focused button is pressed: here always "Abbrechen" or "OK", which only close
};

struct Fall {
  const char* knopf;  // the main window's button that opens the dialog
  const char* dialog;
  const char* steuerelement;
  int auswahl;  // in a list: the row selected before Enter; -1: none
  Wirkung wirkung;
};

// Every edit field, list and check box of every dialog, and each dialog's closing button.
const Fall kFaelle[] = {
    {"BuAlteNamen", "Tll", "Ri1", -1, Wirkung::Zeilenumbruch},
    {"BuAlteNamen", "Tll", "Ri2", -1, Wirkung::Zeilenumbruch},
    {"BuAlteNamen", "Tll", "Ri3", -1, Wirkung::Zeilenumbruch},
    {"BuAlteNamen", "Tll", "Ri4", -1, Wirkung::Zeilenumbruch},
    {"BuAlteNamen", "Tll", "AButton", -1, Wirkung::KnopfGedrueckt},
    {"BuMeineStandardNamen", "Tss", "Ri1", -1, Wirkung::Zeilenumbruch},
    {"BuMeineStandardNamen", "Tss", "Ri2", -1, Wirkung::Zeilenumbruch},
    {"BuMeineStandardNamen", "Tss", "Ri3", -1, Wirkung::Zeilenumbruch},
    {"BuMeineStandardNamen", "Tss", "Ri4", -1, Wirkung::Zeilenumbruch},
    {"BuMeineStandardNamen", "Tss", "AButton", -1, Wirkung::KnopfGedrueckt},
    {"BuZahlen", "Tzz", "EdDavor", -1, Wirkung::Nichts},
    {"BuZahlen", "Tzz", "EdDahinter", -1, Wirkung::Nichts},
    {"BuZahlen", "Tzz", "BuAbbrechen", -1, Wirkung::KnopfGedrueckt},
    {"BuSucheHier", "Tdd", "DateiList", -1, Wirkung::Nichts},
    {"BuSucheHier", "Tdd", "DateiList", 0, Wirkung::AuswahlNehmen},
    {"BuSucheHier", "Tdd", "AButton", -1, Wirkung::KnopfGedrueckt},
    {"BuSpezial", "Tff", "EdZeichenVor", -1, Wirkung::Nichts},
    {"BuSpezial", "Tff", "EdZeichenHint", -1, Wirkung::Nichts},
    {"BuSpezial", "Tff", "EdZeichenEnt", -1, Wirkung::Nichts},
    {"BuSpezial", "Tff", "EdZeichenErs", -1, Wirkung::Nichts},
    {"BuSpezial", "Tff", "EdZeichenMit", -1, Wirkung::Nichts},
    {"BuSpezial", "Tff", "BuAbbrechen", -1, Wirkung::KnopfGedrueckt},
    {"Button1", "Tee", "CheSchalterKopieSichtbar", -1, Wirkung::Nichts},
    {"Button1", "Tee", "CheReturnTaste", -1, Wirkung::Nichts},
    {"Button1", "Tee", "CheAutoSelect", -1, Wirkung::Nichts},
    {"Button1", "Tee", "CheTxt", -1, Wirkung::Nichts},
    {"Button1", "Tee", "BuOK", -1, Wirkung::KnopfGedrueckt},
};

// The controls in which a user can press Enter, apart from the buttons.
bool NimmtTasten(const QWidget* w) {
  return IstEditControl(w) || qobject_cast<const QAbstractItemView*>(w) != nullptr ||
         qobject_cast<const QCheckBox*>(w) != nullptr;
}

// What the user sees of the control: its text, its check state or its selected rows.
QString Inhalt(const QWidget* w) {
  if (auto* feld = qobject_cast<const QLineEdit*>(w)) return feld->text();
  if (auto* editor = qobject_cast<const QPlainTextEdit*>(w)) return editor->toPlainText();
  if (auto* box = qobject_cast<const QCheckBox*>(w)) return QString::number(box->checkState());
  QStringList zeilen;
  if (auto* liste = qobject_cast<const QAbstractItemView*>(w))
    for (const QModelIndex& i : liste->selectionModel()->selectedRows()) zeilen << QString::number(i.row());
  return zeilen.join(',');
}

}  // namespace

class EingabetasteTest : public QObject {
  Q_OBJECT

 private slots:
  void eingabe_data() {
    QTest::addColumn<int>("fall");
    QTest::addColumn<int>("taste");
    for (int i = 0; i < int(std::size(kFaelle)); ++i) {
      const Fall& f = kFaelle[i];
      const QString name = QStringLiteral("%1::%2%3").arg(f.dialog, f.steuerelement,
                                                          f.auswahl < 0 ? QString() : QStringLiteral(" mit Auswahl"));
      QTest::newRow(qPrintable(name + " Return")) << i << int(Qt::Key_Return);
      QTest::newRow(qPrintable(name + " Enter")) << i << int(Qt::Key_Enter);
    }
  }
  void eingabe() {
    QFETCH(int, fall);
    QFETCH(int, taste);
    const Fall& f = kFaelle[fall];
    Lauf lauf;
    lauf.Anlegen("ziel/Akten/");
    lauf.Anlegen("ziel/brief.txt");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    Taa& aa = lauf.aa();
    auto* dialog = aa.findChild<QDialog*>(f.dialog, Qt::FindDirectChildrenOnly);
    QVERIFY(dialog != nullptr);
    auto* w = dialog->findChild<QWidget*>(f.steuerelement);
    QVERIFY(w != nullptr);
    if (auto* feld = qobject_cast<QLineEdit*>(w)) feld->setText("Feld");
    if (auto* editor = qobject_cast<QPlainTextEdit*>(w)) editor->setPlainText("Name");
    aa.RiHaupt->setPlainText("Liste\n");
    aa.RiHaupt->moveCursor(QTextCursor::End);

    QString vorher, nachher;
    bool geoeffnet = false, nochOffen = false;
    ModalWaechter waechter([&](QWidget* modal) {
      if (modal != dialog) return;
      geoeffnet = true;
      dialog->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(dialog));
      w->setFocus();
      if (auto* editor = qobject_cast<QPlainTextEdit*>(w)) editor->moveCursor(QTextCursor::End);
      if (auto* liste = qobject_cast<QListWidget*>(w)) {
        QVERIFY(liste->count() == 2);
        liste->clearSelection();
        if (f.auswahl >= 0) liste->item(f.auswahl)->setSelected(true);
      }
      vorher = Inhalt(w);
      QTest::keyClick(w, Qt::Key(taste), taste == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      nochOffen = dialog->isVisible();
      nachher = Inhalt(w);
    });
    QTest::mouseClick(aa.findChild<QPushButton*>(f.knopf), Qt::LeftButton);
    QVERIFY(geoeffnet);
    QVERIFY(!dialog->isVisible());

    switch (f.wirkung) {
      case Wirkung::Nichts:
        QVERIFY(nochOffen);
        QCOMPARE(nachher, vorher);
        QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("Liste\n"));
        break;
      case Wirkung::Zeilenumbruch:
        QVERIFY(nochOffen);
        QCOMPARE(nachher, vorher + '\n');
        QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("Liste\n"));
        break;
      case Wirkung::AuswahlNehmen:
        QVERIFY(!nochOffen);
        QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("Liste\nAkten\n"));
        break;
      case Wirkung::KnopfGedrueckt:
        QVERIFY(!nochOffen);
        QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("Liste\n"));
        break;
    }
    QVERIFY(!lauf.Beendet());
  }

  // The table holds every control of every dialog in which Enter can be pressed, so a new one
  // cannot be left out.
  void alleSteuerelementeErfasst() {
    Lauf lauf;
    lauf.Erzeugen({"%ZIEL%"});
    for (const char* name : {"Tll", "Tss", "Tzz", "Tdd", "Tff", "Tee"}) {
      auto* dialog = lauf.aa().findChild<QDialog*>(name, Qt::FindDirectChildrenOnly);
      QVERIFY2(dialog != nullptr, name);
      QStringList gefunden;
      for (QWidget* w : dialog->findChildren<QWidget*>())
        if (w->window() == dialog && NimmtTasten(w)) gefunden << w->objectName();
      QStringList erfasst;
      for (const Fall& f : kFaelle) {
        if (QLatin1String(f.dialog) != QLatin1String(name)) continue;
        auto* w = dialog->findChild<QWidget*>(f.steuerelement);
        QVERIFY2(w != nullptr, f.steuerelement);
        if (NimmtTasten(w) && !erfasst.contains(f.steuerelement)) erfasst << f.steuerelement;
      }
      gefunden.sort();
      erfasst.sort();
      QCOMPARE(gefunden, erfasst);
    }
  }
};

QTEST_MAIN(EingabetasteTest)
#include "EingabetasteTest.moc"
