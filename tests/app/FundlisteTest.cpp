// The found-names picker Tdd and GefundeneNamenZeigen, driven through their widgets over a real
// main window whose name editor receives the names taken.
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include "NamenquellenHilfen.h"
#include "dialogs/_Form_Dateien.h"
#include "ui/TextQt.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

TextListe Liste(const QStringList& eintraege) {
  TextListe liste{Text()};
  for (const QString& e : eintraege) liste.push_back(AusQt(e));
  return liste;
}

QStringList Eintraege(const QListWidget& liste) {
  QStringList texte;
  for (int i = 0; i < liste.count(); ++i) texte << liste.item(i)->text();
  return texte;
}

struct Picker {
  Hauptfenster haupt;
  Tdd dd{&haupt.Editor(), &haupt.aa};
  Picker() { QObject::connect(&dd, &Tdd::namenGewaehlt, &haupt.aa, &Taa::NamenEinfuegen); }

  // GefundeneNamenZeigen with the lists; once the picker is open, the action runs.
  Oeffnung Zeigen(const QStringList& verzeichnisse, const QStringList& dateien, const std::function<void()>& aktion) {
    return ModalOeffnen(dd, haupt.aa, aktion,
                        [&](QDialog&) { dd.GefundeneNamenZeigen(Liste(verzeichnisse), Liste(dateien), haupt.aa); });
  }
  // A click on row i of the list, with the given keys held.
  void Klicken(int i, Qt::KeyboardModifiers tasten = Qt::NoModifier) const {
    const QRect feld = dd.DateiList->visualItemRect(dd.DateiList->item(i));
    QTest::mouseClick(dd.DateiList->viewport(), Qt::LeftButton, tasten, feld.center());
  }
};

}  // namespace

class FundlisteTest : public QObject {
  Q_OBJECT

 private slots:
  // The list above, "alle", "nur Verzeichnisse" and "nur Dateien" in a row, then "nur Ausgewählte"
  // and "Abbrechen"; client area 305 x 570.
  void aufbau() {
    Picker p;
    Tdd& dd = p.dd;
    QCOMPARE(dd.windowTitle(), QStringLiteral("gefundene Namen"));
    QCOMPARE(dd.size(), QSize(305, 570));
    QCOMPARE(dd.minimumSize(), dd.maximumSize());
    QCOMPARE(dd.DateiList->geometry(), QRect(10, 10, 280, 470));
    QCOMPARE(dd.DateiList->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!dd.DateiList->isSortingEnabled());
    const QList<std::tuple<const char*, const char*, QRect>> knoepfe{
        {"AlleButton", "alle", QRect(10, 490, 45, 30)},
        {"VButton", "nur Verzeichnisse", QRect(65, 490, 125, 30)},
        {"DButton", "nur Dateien", QRect(200, 490, 90, 30)},
        {"OKButton", "nur Ausgewählte", QRect(10, 530, 120, 30)},
        {"AButton", "Abbrechen", QRect(165, 530, 130, 30)},
    };
    for (const auto& [name, text, feld] : knoepfe) {
      auto* knopf = dd.findChild<QPushButton*>(name);
      QVERIFY2(knopf != nullptr, name);
      QCOMPARE(knopf->text(), QString::fromUtf8(text));
      QCOMPARE(knopf->geometry(), feld);
      QVERIFY(knopf->font().bold());
    }
    QCOMPARE(AbgeschnitteneBeschriftungen(dd), QStringList());
  }

  // Folder entries first, marked, then file entries; an adjacent repeat (exact, letter case
  // counts) is listed once; an empty folder name is an empty line.
  void listeFuellen_data() {
    QTest::addColumn<QStringList>("verzeichnisse");
    QTest::addColumn<QStringList>("dateien");
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<int>("verzeichnisEintraege");
    QTest::newRow("beides") << QStringList{"Zeug"} << QStringList{"A", "archiv.tar", "b"}
                            << QStringList{"[ ] Zeug", "A", "archiv.tar", "b"} << 1;
    QTest::newRow("Wiederholung fällt weg") << QStringList{"x", "x", "y"} << QStringList{"brief", "brief"}
                                            << QStringList{"[ ] x", "[ ] y", "brief"} << 2;
    QTest::newRow("nur benachbarte Wiederholung") << QStringList{} << QStringList{"a", "b", "a"}
                                                  << QStringList{"a", "b", "a"} << 0;
    QTest::newRow("Groß und klein bleiben") << QStringList{"Akten", "akten"} << QStringList{"Neu", "neu"}
                                            << QStringList{"[ ] Akten", "[ ] akten", "Neu", "neu"} << 2;
    QTest::newRow("Trenner") << QStringList{"A", "B", "", "x", "y"} << QStringList{}
                             << QStringList{"[ ] A", "[ ] B", "", "[ ] x", "[ ] y"} << 5;
    QTest::newRow("nur ein Trenner") << QStringList{""} << QStringList{} << QStringList{""} << 1;
    QTest::newRow("Ordner wie Datei") << QStringList{"Plan"} << QStringList{"Plan"}
                                      << QStringList{"[ ] Plan", "Plan"} << 1;
    QTest::newRow("leere Datei-Namen") << QStringList{} << QStringList{"", "", "a"} << QStringList{"", "a"} << 0;
    QTest::newRow("nichts") << QStringList{} << QStringList{} << QStringList{} << 0;
  }
  void listeFuellen() {
    QFETCH(QStringList, verzeichnisse);
    QFETCH(QStringList, dateien);
    QFETCH(QStringList, eintraege);
    QFETCH(int, verzeichnisEintraege);
    Picker p;
    p.dd.DateiList->addItems({"alt 1", "alt 2"});
    p.dd.DateiList->item(1)->setSelected(true);
    QCOMPARE(p.dd.ListeFuellen(Liste(verzeichnisse), Liste(dateien)), eintraege.size());
    QCOMPARE(Eintraege(*p.dd.DateiList), eintraege);
    QCOMPARE(p.dd.VerzeichnisEintraege(), verzeichnisEintraege);
    QVERIFY(p.dd.DateiList->selectedItems().isEmpty());
  }

  // Each taking button hands its items, in list order and each with CR LF, to the name
  // editor's caret, folder entries without their marker; then the picker closes and the name
  // editor has the focus. Rows to click are given as (row, Ctrl held).
  void nehmen_data() {
    QTest::addColumn<QStringList>("verzeichnisse");
    QTest::addColumn<QStringList>("dateien");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QList<int>>("klicks");  // rows clicked with Ctrl, in this order
    QTest::addColumn<QString>("gesendet");   // empty: nothing handed out
    const QStringList ordner{"Akten", "Bilder", "", "x", "x", "y"};
    const QStringList dateien{"Brief", "Brief", "Plan", "x"};
    // The list: [ ] Akten, [ ] Bilder, "", [ ] x, [ ] y, Brief, Plan, x
    QTest::newRow("alle") << ordner << dateien << "AlleButton" << QList<int>{}
                          << "Akten\r\nBilder\r\n\r\nx\r\ny\r\nBrief\r\nPlan\r\nx\r\n";
    QTest::newRow("nur Verzeichnisse") << ordner << dateien << "VButton" << QList<int>{}
                                       << "Akten\r\nBilder\r\n\r\nx\r\ny\r\n";
    QTest::newRow("nur Dateien") << ordner << dateien << "DButton" << QList<int>{} << "Brief\r\nPlan\r\nx\r\n";
    QTest::newRow("Ausgewählte in Listenfolge") << ordner << dateien << "OKButton" << QList<int>{6, 0, 2}
                                                << "Akten\r\n\r\nPlan\r\n";
    QTest::newRow("Trenner allein ausgewählt") << ordner << dateien << "OKButton" << QList<int>{2} << "\r\n";
    QTest::newRow("nichts ausgewählt") << ordner << dateien << "OKButton" << QList<int>{} << "";
    QTest::newRow("Verzeichnisse ohne welche") << QStringList{} << dateien << "VButton" << QList<int>{} << "";
    QTest::newRow("Dateien ohne welche") << ordner << QStringList{} << "DButton" << QList<int>{} << "";
    QTest::newRow("Marke im Datei-Namen bleibt") << QStringList{"[ ] a"} << QStringList{"[ ] b"} << "AlleButton"
                                                 << QList<int>{} << "[ ] a\r\n[ ] b\r\n";
    QTest::newRow("nur ein Trenner") << QStringList{""} << QStringList{} << "AlleButton" << QList<int>{} << "\r\n";
  }
  void nehmen() {
    QFETCH(QStringList, verzeichnisse);
    QFETCH(QStringList, dateien);
    QFETCH(QString, knopf);
    QFETCH(QList<int>, klicks);
    QFETCH(QString, gesendet);
    Picker p;
    p.haupt.Setzen("oben\nWEG\nunten", 5, 9);
    QSignalSpy spion(&p.dd, &Tdd::namenGewaehlt);
    QWidget* fokusBeimOeffnen = nullptr;
    const Oeffnung oeffnung = p.Zeigen(verzeichnisse, dateien, [&] {
      fokusBeimOeffnen = QApplication::focusWidget();
      for (int zeile : klicks) p.Klicken(zeile, Qt::ControlModifier);
      QTest::mouseClick(p.dd.findChild<QPushButton*>(knopf), Qt::LeftButton);
    });
    QVERIFY(oeffnung.modal);
    QVERIFY(oeffnung.aktiv);
    QVERIFY(oeffnung.vonSelbstZu);
    QCOMPARE(fokusBeimOeffnen, p.dd.AButton);
    QCOMPARE(spion.size(), gesendet.isEmpty() ? 0 : 1);
    const QString erwartet = QStringLiteral("oben\n") + QString(gesendet).replace("\r\n", "\n") + QStringLiteral("unten");
    if (gesendet.isEmpty()) {
      QCOMPARE(p.haupt.Editor().toPlainText(), QStringLiteral("oben\nWEG\nunten"));
    } else {
      QCOMPARE(spion.front().front().toString(), gesendet);
      QCOMPARE(p.haupt.Editor().toPlainText(), erwartet);
      QCOMPARE(p.haupt.Editor().textCursor().position(), 5 + int(QString(gesendet).replace("\r\n", "\n").size()));
    }
    QCOMPARE(p.haupt.Fokus(), &p.haupt.Editor());
  }

  // A range chosen with Shift is taken as well.
  void auswahlMitUmschalt() {
    Picker p;
    QSignalSpy spion(&p.dd, &Tdd::namenGewaehlt);
    p.Zeigen({"a", "b"}, {"c", "d"}, [&] {
      p.Klicken(1);
      p.Klicken(3, Qt::ShiftModifier);
      QTest::mouseClick(p.dd.OKButton, Qt::LeftButton);
    });
    QCOMPARE(spion.size(), 1);
    QCOMPARE(spion.front().front().toString(), QStringLiteral("b\r\nc\r\nd\r\n"));
  }

  // "Abbrechen", Escape and the close box take nothing; the focus goes back to the name editor.
  void schliessenOhneNehmen() {
    const QList<std::pair<const char*, std::function<void(Tdd&)>>> wege{
        {"Abbrechen", [](Tdd& dd) { QTest::mouseClick(dd.AButton, Qt::LeftButton); }},
        {"Escape in der Liste",
         [](Tdd& dd) {
           dd.DateiList->setFocus();
           QTest::keyClick(dd.DateiList, Qt::Key_Escape);
         }},
        {"Schließfeld", [](Tdd& dd) { dd.close(); }},
    };
    for (const auto& [name, weg] : wege) {
      Picker p;
      p.haupt.Setzen("A", 1, 1);
      QSignalSpy spion(&p.dd, &Tdd::namenGewaehlt);
      const Oeffnung oeffnung = p.Zeigen({"x"}, {"y"}, [&] {
        p.Klicken(0);
        weg(p.dd);
      });
      QVERIFY2(oeffnung.vonSelbstZu, name);
      QCOMPARE(spion.size(), 0);
      QCOMPARE(p.haupt.Editor().toPlainText(), QStringLiteral("A"));
      QVERIFY2(p.haupt.Fokus() == &p.haupt.Editor(), name);
    }
  }

  // With both lists empty the picker is not shown, and the name editor gets the focus.
  void leereListenZeigenNichts() {
    Picker p;
    bool gezeigt = false;
    QTimer uhr;
    QObject::connect(&uhr, &QTimer::timeout, [&] {
      if (p.dd.isVisible()) {
        gezeigt = true;
        p.dd.reject();
      }
    });
    uhr.start(1);
    p.dd.GefundeneNamenZeigen(Liste({}), Liste({}), p.haupt.aa);
    QVERIFY(!gezeigt);
    QVERIFY(!p.dd.isVisible());
    QCOMPARE(p.haupt.Fokus(), &p.haupt.Editor());
  }

  // GefundeneNamenZeigen places the picker centred over the main window.
  void ueberHauptfensterZentriert() {
    Picker p;
    QPoint mitte;
    p.Zeigen({"a"}, {}, [&] {
      mitte = p.dd.frameGeometry().center();
      p.dd.reject();
    });
    QVERIFY2((mitte - p.haupt.aa.frameGeometry().center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(mitte.x()).arg(mitte.y())));
  }

  // Every showing starts with the new list and nothing selected.
  void jedesMalNeu() {
    Picker p;
    p.Zeigen({"a", "b"}, {}, [&] {
      p.Klicken(1);
      p.dd.reject();
    });
    QStringList zweiteListe;
    int ausgewaehlt = -1;
    p.Zeigen({}, {"c"}, [&] {
      zweiteListe = Eintraege(*p.dd.DateiList);
      ausgewaehlt = int(p.dd.DateiList->selectedItems().size());
      QTest::mouseClick(p.dd.OKButton, Qt::LeftButton);
    });
    QCOMPARE(zweiteListe, QStringList{"c"});
    QCOMPARE(ausgewaehlt, 0);
    QCOMPARE(p.haupt.Editor().toPlainText(), QString());
  }

  // 100,000 names reach the list and all of them come back through "alle".
  void vieleNamen() {
    Picker p;
    QStringList verzeichnisse, dateien;
    for (int i = 0; i < 50000; ++i) {
      verzeichnisse << QStringLiteral("Ordner %1").arg(i, 5, 10, QChar('0'));
      dateien << QStringLiteral("Datei %1").arg(i, 5, 10, QChar('0'));
    }
    QSignalSpy spion(&p.dd, &Tdd::namenGewaehlt);
    int anzahl = 0;
    const Oeffnung oeffnung = p.Zeigen(verzeichnisse, dateien, [&] {
      anzahl = p.dd.DateiList->count();
      QTest::mouseClick(p.dd.AlleButton, Qt::LeftButton);
    });
    QVERIFY(oeffnung.aktiv);
    QCOMPARE(anzahl, 100000);
    QCOMPARE(spion.size(), 1);
    const QStringList zeilen = spion.front().front().toString().split("\r\n");
    QCOMPARE(zeilen.size(), 100001);
    QCOMPARE(zeilen.mid(49999, 2), (QStringList{"Ordner 49999", "Datei 00000"}));
  }
};

QTEST_MAIN(FundlisteTest)
#include "FundlisteTest.moc"
