// The window's run beside the window: a long run shows how far it is, and cancelling it stops it
// after the lines in flight. What it made is then exactly what its record holds; a box says how
// far it came, and the window stays with its list.
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <set>

#include "Hilfen.h"
#include "app/Nebenlauf.h"
#include "lib/Protokollablage.h"

using namespace ordalis;
using namespace ordalis::test;

class LaufanzeigeTest : public QObject {
  Q_OBJECT

 private slots:
  void abbrechen_data() {
    QTest::addColumn<bool>("escape");  // else the button
    QTest::newRow("Abbrechen") << false;
    QTest::newRow("Escape") << true;
  }
  void abbrechen() {
    QFETCH(bool, escape);
    Lauf lauf;
    qputenv("XDG_STATE_HOME", (lauf.wurzel.path() + "/zustand").toUtf8());
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QString liste;
    for (int k = 0; k < 600; ++k)
      for (int n = 0; n < 100; ++n) liste += QStringLiteral("K%1/N%2\n").arg(k).arg(n);
    lauf.aa().RiHaupt->setPlainText(liste);

    QString text;
    QString titel;
    int breite = 0;
    int titelBreite = 0;
    QString barName;
    int stand = -1;
    ModalWaechter waechter([&](QWidget* modal) {
      auto* anzeige = qobject_cast<QProgressDialog*>(modal);
      if (anzeige == nullptr) return;
      // Once the lines are looked up and making has begun.
      QTRY_VERIFY(anzeige->labelText().startsWith(QStringLiteral("Herstellen: ")) && anzeige->value() > 0);
      text = anzeige->labelText();
      titel = anzeige->windowTitle();
      breite = anzeige->width();
      titelBreite = anzeige->fontMetrics().horizontalAdvance(titel);
      stand = anzeige->value();
      if (auto* balken = anzeige->findChild<QProgressBar*>()) barName = balken->accessibleName();
      if (escape)
        QTest::keyClick(anzeige, Qt::Key_Escape);
      else
        anzeige->findChild<QPushButton*>("BuLaufAbbrechen")->click();
    });
    lauf.aa().BuOKV->click();

    QVERIFY2(text.startsWith(QStringLiteral("Herstellen: ")) && text.endsWith(QStringLiteral(" von 60.000")),
             qPrintable(text));
    QVERIFY(stand > 0);
    // A caption of its own, whole, not the main window's cut short.
    QCOMPARE(titel, QStringLiteral("Herstellen (Ordalis)"));
    QVERIFY2(breite >= titelBreite + 160, qPrintable(QStringLiteral("%1 < %2 + 160").arg(breite).arg(titelBreite)));
    QCOMPARE(barName, QStringLiteral("Fortschritt"));
    const Protokollbestand bestand = ProtokolleLesen(ProtokollOrdner());
    QCOMPARE(bestand.funde.size(), std::size_t(1));
    QVERIFY(bestand.funde[0].protokoll.has_value());
    const Laufprotokoll& p = *bestand.funde[0].protokoll;
    QCOMPARE(p.stand, Protokollstand::Abgebrochen);
    std::set<QString> aufgezeichnet;
    for (const ProtokollEintrag& e : p.eintraege)
      aufgezeichnet.insert(QStringLiteral("ziel/") + QString::fromStdString(e.pfad) + '/');
    std::set<QString> daraussen;
    for (const QString& e : lauf.Eintraege())
      if (e.startsWith(QStringLiteral("ziel/")) && e != QStringLiteral("ziel/")) daraussen.insert(e);
    QVERIFY(!aufgezeichnet.empty());
    QVERIFY(aufgezeichnet.size() < 60'600);
    QVERIFY(aufgezeichnet == daraussen);
    // The window stays with its list, and a box says how far the run came: the lines of the
    // innermost folders made, of all 60.000.
    std::size_t zeilen = 0;
    for (const QString& e : daraussen) zeilen += e.count('/') == 3 ? 1 : 0;
    QVERIFY(!lauf.Beendet());
    QVERIFY(lauf.aa().isVisible());
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), liste);
    QCOMPARE(waechter.Boxen().size(), 2);
    const Box& meldung = waechter.Boxen().back();
    QVERIFY(meldung.istMeldung);
    QCOMPARE(meldung.symbol, QMessageBox::Information);
    QCOMPARE(meldung.titel, lauf.aa().windowTitle());
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    QCOMPARE(meldung.text, QStringLiteral("Abgebrochen: %1 von 60.000 Zeilen hergestellt; das Hergestellte ist "
                                          "aufgezeichnet und kann rückgängig gemacht werden.")
                               .arg(deutsch.toString(static_cast<qulonglong>(zeilen))));
  }

  // A short run shows nothing.
  void kurzerLauf() {
    Lauf lauf;
    qputenv("XDG_STATE_HOME", (lauf.wurzel.path() + "/zustand").toUtf8());
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.aa().RiHaupt->setPlainText("a\nb\n");
    ModalWaechter waechter;
    lauf.aa().BuOKV->click();
    QVERIFY(waechter.Boxen().isEmpty());
    QCOMPARE(lauf.Eintraege().filter(QRegularExpression("^ziel/")), (QStringList{"ziel/", "ziel/a/", "ziel/b/"}));
    QVERIFY(lauf.Beendet());
  }

  // Escape cancels through one shortcut. Qt makes its own Escape shortcut of a progress dialog once
  // more with every cancel button set, and a key with two shortcuts fires neither (under a window
  // system; a key sent straight to the widget, as offscreen, still reached the dialog): the
  // dialogs of the run and of undo have one of their own, which cancels.
  void escapeEinmal() {
    QProgressDialog qt;
    qt.setCancelButton(new QPushButton(QStringLiteral("&Abbrechen"), &qt));
    const auto escapes = [](const QProgressDialog& anzeige) {
      QList<QShortcut*> gefunden;
      for (QShortcut* s : anzeige.findChildren<QShortcut*>())
        if (s->key() == QKeySequence(QKeySequence::Cancel)) gefunden << s;
      return gefunden;
    };
    QVERIFY2(escapes(qt).size() > 1, "Qt's own dialog no longer doubles its shortcut: the workaround may go");

    QProgressDialog anzeige;
    int abgebrochen = 0;
    AbbruchEinrichten(anzeige, new QPushButton(QStringLiteral("&Abbrechen"), &anzeige), [&] { ++abgebrochen; });
    const QList<QShortcut*> eine = escapes(anzeige);
    QCOMPARE(eine.size(), 1);
    emit eine.front()->activated();
    QCOMPARE(abgebrochen, 1);
  }
};

QTEST_MAIN(LaufanzeigeTest)
#include "LaufanzeigeTest.moc"
