// "anderswo vorhandene Namen ..." with the chooser's check box "mit allen Unterordnern
// (Ordnerstruktur)": off, the chosen folder's own names as before; on, every folder below it as
// a path, down to the picker and the name list. The main window runs offscreen on real folders.
#include <QCheckBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include "Hilfen.h"
#include "dialogs/_Form_Dateien.h"

using namespace ordalis;
using namespace ordalis::test;

class StrukturwahlTest : public QObject {
  Q_OBJECT

 private slots:
  // The check box as the user meets it (off, reachable by Tab and by Alt+U), switched by the key
  // or left off; then what reaches the picker and, by "alle", the name list.
  void suchenMitStruktur_data() {
    QTest::addColumn<bool>("einschalten");
    QTest::addColumn<QStringList>("eintraege");
    QTest::newRow("aus: nur die Namen im Ordner")
        << false << QStringList{"[ ] .versteckt", "[ ] Projekt", "[ ] Übersicht", "liste"};
    QTest::newRow("an: die ganze Ordnerstruktur")
        << true << QStringList{"[ ] Projekt", "[ ] Projekt/Ämter", "[ ] Projekt/Briefe", "[ ] Projekt/Briefe/2027",
                               "[ ] Projekt/Zoo", "[ ] Übersicht", "[ ] Übersicht/Straße"};
  }
  void suchenMitStruktur() {
    QFETCH(bool, einschalten);
    QFETCH(QStringList, eintraege);
    Lauf lauf;
    for (const char* e : {"woanders/Projekt/Briefe/2027/", "woanders/Projekt/Briefe/brief.txt", "woanders/Projekt/Zoo/",
                          "woanders/Projekt/Ämter/", "woanders/Übersicht/Straße/", "woanders/.versteckt/innen/",
                          "woanders/liste.txt"})
      lauf.Anlegen(QString::fromUtf8(e));
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.aa().RiHaupt->clear();

    struct {
      bool gefunden = false, anfangsAus = false, tab = false, zugaenglich = false, taste = false;
    } box;
    QStringList gezeigt;
    ModalWaechter waechter([&](QWidget* modal) {
      if (auto* auswahl = qobject_cast<QFileDialog*>(modal)) {
        auto* che = auswahl->findChild<QCheckBox*>("CheStruktur");
        if (che == nullptr) return;  // the watcher rejects the chooser
        box.gefunden = che->text() == QStringLiteral("mit allen &Unterordnern (Ordnerstruktur)") && che->isVisible();
        box.anfangsAus = !che->isChecked();
        box.tab = (che->focusPolicy() & Qt::TabFocus) != 0;
        box.zugaenglich = che->accessibleName() == QStringLiteral("mit allen Unterordnern (Ordnerstruktur)");
        if (einschalten) {
          // The key reaches the chooser once it has the focus; the button clicks itself a moment later.
          // Whether all of it worked is what box.taste tells.
          (void)QTest::qWaitForWindowActive(auswahl);
          (void)QTest::qWaitFor([&] { return auswahl->isAncestorOf(QApplication::focusWidget()); });
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
          (void)QTest::qWaitFor([&] { return che->isChecked(); }, 2000);
          box.taste = che->isChecked();
        }
        auswahl->setDirectory(lauf.wurzel.path() + "/woanders");
        static_cast<QDialog*>(auswahl)->accept();
        return;
      }
      if (auto* dd = qobject_cast<Tdd*>(modal)) {
        for (int i = 0; i < dd->DateiList->count(); ++i) gezeigt << dd->DateiList->item(i)->text();
        dd->AlleButton->click();
      }
    });
    QTest::mouseClick(lauf.aa().BuSucheAnders, Qt::LeftButton);
    QVERIFY(box.gefunden);
    QVERIFY(box.anfangsAus);
    QVERIFY(box.tab);
    QVERIFY(box.zugaenglich);
    QCOMPARE(box.taste, einschalten);
    QCOMPARE(gezeigt, eintraege);
    QString liste;
    for (const QString& e : eintraege) liste += (e.startsWith("[ ] ") ? e.mid(4) : e) + '\n';
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), liste);
  }

  // The check box starts off at every opening, also after it was on; a structure without any
  // sub-folder gives the message that nothing was found, as a folder without names does.
  void jedesMalAus() {
    Lauf lauf;
    lauf.Anlegen("leer/nur.txt");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QList<bool> anfangs;
    ModalWaechter waechter([&](QWidget* modal) {
      auto* auswahl = qobject_cast<QFileDialog*>(modal);
      if (auswahl == nullptr) return;
      auto* che = auswahl->findChild<QCheckBox*>("CheStruktur");
      if (che == nullptr) return;
      anfangs << che->isChecked();
      che->setChecked(true);
      auswahl->setDirectory(lauf.wurzel.path() + "/leer");
      static_cast<QDialog*>(auswahl)->accept();
    });
    for (int i = 0; i < 2; ++i) QTest::mouseClick(lauf.aa().BuSucheAnders, Qt::LeftButton);
    QCOMPARE(anfangs, (QList<bool>{false, false}));
    QCOMPARE(waechter.Boxen().size(), 4);
    QCOMPARE(waechter.Boxen()[1].text, QStringLiteral("Kein Verzeichnis und keine Datei wurden gefunden."));
    QCOMPARE(waechter.Boxen()[3].text, QStringLiteral("Kein Verzeichnis und keine Datei wurden gefunden."));
  }
};

QTEST_MAIN(StrukturwahlTest)
#include "StrukturwahlTest.moc"
