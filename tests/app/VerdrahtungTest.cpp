// The seven windows of a started program joined together: each button of the main window opens
// its dialog modally over the main window, the dialog's names reach the name list and the focus
// comes back to it; the special functions share the undo stack with "Liste leeren"; every edit
// control of every window has the German context menu.
#include <QCheckBox>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include "Hilfen.h"
#include "Kontextmenue.h"
#include "dialogs/_Form_Dateien.h"
#include "dialogs/_Form_Einstellungen.h"
#include "dialogs/_Form_Funktionen.h"
#include "dialogs/_Form_Letzte.h"
#include "dialogs/_Form_Standard.h"
#include "dialogs/_Form_Zahlen.h"
#include "ui/_lx_Control_1.h"
#include "ui/_lx_EditPopup_1.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

// What was seen while the dialog was open.
struct Geoeffnet {
  QWidget* dialog = nullptr;
  bool modal = false;
  QRect lage;
  QRect erwartet;  // centred over the main window, inside the work area
};

QDialog* Dialog(const Programm& p, const QString& name) {
  if (name == "Tll") return &p.ll();
  if (name == "Tss") return &p.ss();
  if (name == "Tzz") return &p.zz();
  if (name == "Tdd") return &p.dd();
  if (name == "Tff") return &p.ff();
  return &p.ee();
}

}  // namespace

class VerdrahtungTest : public QObject {
  Q_OBJECT

 private slots:
  // Each button opens its dialog modally, centred over the main window; what the dialog hands
  // out lands at the caret of the name list, and afterwards the list has the focus again.
  void knopfOeffnetDialog_data() {
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("nachher");
    QTest::newRow("bisherige Namen") << "BuAlteNamen" << "Tll" << "Liste\nalt 1\nalt 2\n";
    QTest::newRow("meine Namen") << "BuMeineStandardNamen" << "Tss" << "Liste\nmein Satz\n";
    QTest::newRow("Zahlen / Buchstaben") << "BuZahlen" << "Tzz" << "Liste\nK1\nK2\nK3\n";
    QTest::newRow("hier vorhandene Namen") << "BuSucheHier" << "Tdd" << "Liste\nAkten\nbrief\n";
    QTest::newRow("Spezial-Funktionen") << "BuSpezial" << "Tff" << "LISTE";
    QTest::newRow("Einstellungen") << "Button1" << "Tee" << "Liste\n";
  }
  void knopfOeffnetDialog() {
    QFETCH(QString, knopf);
    QFETCH(QString, dialog);
    QFETCH(QString, nachher);
    Lauf lauf;
    lauf.Anlegen("ziel/Akten/");
    lauf.Anlegen("ziel/brief.txt");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const Programm& p = *lauf.programm;
    p.ll().Ri1->setPlainText("alt 1\nalt 2");
    p.ss().Ri3->setPlainText("mein Satz");
    p.zz().EdDavor->setText("K");
    p.zz().EdDahinter->clear();
    Taa& aa = lauf.aa();
    aa.RiHaupt->setPlainText("Liste\n");
    aa.RiHaupt->moveCursor(QTextCursor::End);

    Geoeffnet offen;
    ModalWaechter waechter([&](QWidget* modal) {
      offen.dialog = modal;
      offen.modal = modal->isModal() && QApplication::activeModalWidget() == modal;
      offen.lage = modal->frameGeometry();
      const QRect haupt = aa.frameGeometry();
      QRect mitte(QPoint(haupt.left() + (haupt.width() - offen.lage.width()) / 2,
                         haupt.top() + (haupt.height() - offen.lage.height()) / 2),
                  offen.lage.size());
      offen.erwartet = InArbeitsflaecheGeschoben(mitte, QGuiApplication::primaryScreen()->availableGeometry());
      if (modal == &p.ll()) p.ll().Bu1->click();
      if (modal == &p.ss()) p.ss().Bu3->click();
      if (modal == &p.zz()) p.zz().FolgeKnoepfe[3]->click();
      if (modal == &p.dd()) p.dd().AlleButton->click();
      if (modal == &p.ff()) p.ff().BuAlleGross->click();
      if (modal == &p.ee()) p.ee().BuOK->click();
    });
    auto* schalter = aa.findChild<QPushButton*>(knopf);
    QVERIFY(schalter != nullptr);
    QTest::mouseClick(schalter, Qt::LeftButton);  // the click gives the button the focus

    QCOMPARE(waechter.Boxen().size(), 1);
    QCOMPARE(offen.dialog, static_cast<QWidget*>(Dialog(p, dialog)));
    QVERIFY(offen.modal);
    QCOMPARE(offen.lage, offen.erwartet);
    QVERIFY(!offen.dialog->isVisible());
    QCOMPARE(aa.RiHaupt->toPlainText(), nachher);
    if (dialog != "Tee") QCOMPARE(aa.focusWidget(), aa.RiHaupt);
    QVERIFY(!lauf.Beendet());
  }

  // "Liste leeren" and the special functions push onto one stack; the dialog's undo button takes
  // back the last of either, and is enabled exactly while a snapshot is left.
  void rueckgaengigGeteilt() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const Programm& p = *lauf.programm;
    Taa& aa = lauf.aa();
    // Opens the special functions, notes whether undo is offered, presses the button.
    const auto spezial = [&](QPushButton* Tff::*knopf) {
      bool angeboten = false;
      ModalWaechter waechter([&](QWidget*) {
        angeboten = p.ff().BuZurueck->isEnabled();
        (p.ff().*knopf)->click();
      });
      aa.BuSpezial->click();
      return angeboten;
    };
    aa.RiHaupt->setPlainText("akte");
    QVERIFY(!spezial(&Tff::BuAlleGross));
    QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("AKTE"));
    aa.BuListeLoeschen->click();
    QCOMPARE(aa.RiHaupt->toPlainText(), QString());
    QVERIFY(spezial(&Tff::BuZurueck));
    QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("AKTE"));
    QVERIFY(spezial(&Tff::BuZurueck));
    QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("akte"));
    QVERIFY(!spezial(&Tff::BuAbbrechen));
    QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("akte"));
  }

  // "Gerüst darunter …" offers the sets of "meine Namen" as they stand, and the chosen one goes
  // beneath every line of the name list.
  void geruestAusMeinenNamen() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const Programm& p = *lauf.programm;
    Taa& aa = lauf.aa();
    p.ss().Ri2->setPlainText("Rechnungen\nVerträge/2027");
    aa.RiHaupt->setPlainText("Kunde A\nKunde B");
    QStringList angeboten;
    QTimer menueWahl;
    menueWahl.setInterval(5);
    QObject::connect(&menueWahl, &QTimer::timeout, [&] {
      auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menue == nullptr || !menue->isVisible()) return;
      for (const QAction* eintrag : menue->actions()) angeboten << eintrag->text();
      QTest::keyClick(menue, Qt::Key_2);
    });
    menueWahl.start();
    ModalWaechter waechter([&](QWidget* modal) {
      if (modal == &p.ff()) p.ff().BuGeruest->click();
    });
    aa.BuSpezial->click();
    QCOMPARE(angeboten.size(), 4);
    QCOMPARE(angeboten[1], QStringLiteral("Liste &2: Rechnungen, Verträge/2027"));
    QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("Kunde A\nKunde A/Rechnungen\nKunde A/Verträge/2027\nKunde B\n"
                                                       "Kunde B/Rechnungen\nKunde B/Verträge/2027"));
    QVERIFY(!p.ff().isVisible());
  }

  // Every edit control of the seven windows opens the German menu of its own window.
  void kontextmenueUeberall() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const Programm& p = *lauf.programm;
    const QList<std::pair<QWidget*, QStringList>> fenster = {
        {&p.aa(), {"MePfad", "RiHaupt"}},
        {&p.ll(), {"Ri1", "Ri2", "Ri3", "Ri4"}},
        {&p.ss(), {"Ri1", "Ri2", "Ri3", "Ri4"}},
        {&p.zz(), {"EdDavor", "EdDahinter"}},
        {&p.dd(), {}},
        {&p.ff(), {"EdZeichenVor", "EdZeichenHint", "EdZeichenEnt", "EdZeichenErs", "EdZeichenMit"}},
        {&p.ee(), {}},
    };
    for (const auto& [f, erwartet] : fenster) {
      QStringList gefunden;
      for (QWidget* w : f->findChildren<QWidget*>()) {
        if (!IstEditControl(w) || w->window() != f) continue;
        gefunden << w->objectName();
        const QString wo = f->objectName() + "::" + w->objectName();
        QVERIFY2(w->contextMenuPolicy() == Qt::CustomContextMenu, qPrintable(wo));
        auto* menue = qobject_cast<TLXEditPop*>(KontextmenueOeffnen(w));
        QVERIFY2(menue != nullptr, qPrintable(wo));
        QVERIFY2(menue->parent() == f, qPrintable(wo));
        QCOMPARE(menue->Steuerelement(), w);
        QCOMPARE(menue->Item(1)->text(), QStringLiteral("&dieses Menü abbrechen"));
        menue->close();
      }
      gefunden.sort();
      QStringList sortiert = erwartet;
      sortiert.sort();
      QCOMPARE(gefunden, sortiert);
    }
  }

  // The windows exist once each, in the order Taa, Tll, Tss, Tzz, Tdd, Tff, Tee, the dialogs
  // as children of the main window; the application carries the installed icon's id.
  void fensterUndAnwendung() {
    Lauf lauf;
    lauf.Erzeugen({"%ZIEL%"});
    const Programm& p = *lauf.programm;
    const Fenster& alle = p.Alle();
    QCOMPARE(alle.aa, &p.aa());
    QCOMPARE(alle.ll, &p.ll());
    QCOMPARE(alle.ss, &p.ss());
    QCOMPARE(alle.zz, &p.zz());
    QCOMPARE(alle.dd, &p.dd());
    QCOMPARE(alle.ff, &p.ff());
    QCOMPARE(alle.ee, &p.ee());
    QStringList reihe;
    for (QObject* kind : p.aa().children())
      if (qobject_cast<QDialog*>(kind) != nullptr) reihe << kind->objectName();
    QCOMPARE(reihe, (QStringList{"Tll", "Tss", "Tzz", "Tdd", "Tff", "Tee"}));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("de.ordalis.Ordalis"));
    QVERIFY(!QApplication::windowIcon().isNull());
    QVERIFY(!p.aa().windowIcon().isNull());
  }
};

QTEST_MAIN(VerdrahtungTest)
#include "VerdrahtungTest.moc"
