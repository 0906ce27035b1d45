// The settings file through the program's own windows: loaded at start-up, saved by every
// saving end, not by the close box; the name history on saving; what comes back at the next
// start; a save that fails; a file that cannot be read at start-up.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "DateiGrenze.h"
#include "Hilfen.h"
#include "dialogs/_Form_Einstellungen.h"
#include "dialogs/_Form_Funktionen.h"
#include "dialogs/_Form_Letzte.h"
#include "dialogs/_Form_Standard.h"
#include "dialogs/_Form_Zahlen.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

const QString kTitel = QStringLiteral("Ordalis (Version 9)");

QString Cfg(const Lauf& lauf) { return lauf.wurzel.path() + QStringLiteral("/ordalis_CHS1.CFG"); }

template <typename T>
T* In(QWidget& fenster, const char* name) {
  return fenster.findChild<T*>(QLatin1String(name));
}

QPlainTextEdit* Verlauf(const Lauf& lauf, int i) {
  return In<QPlainTextEdit>(lauf.programm->ll(), QByteArray("Ri" + QByteArray::number(i)).constData());
}

QStringList VerlaufTexte(const Lauf& lauf) {
  QStringList texte;
  for (int i = 1; i <= 4; ++i) texte << Verlauf(lauf, i)->toPlainText();
  return texte;
}

void VerlaufSetzen(const Lauf& lauf, const QStringList& texte) {
  for (int i = 1; i <= 4; ++i) Verlauf(lauf, i)->setPlainText(texte[i - 1]);
}

// The program ended and started again in the same folder, as the next run of the same program.
bool Neustart(Lauf& lauf) {
  lauf.programm.reset();
  return lauf.Starten({QStringLiteral("%ZIEL%")});
}

// A start with the name list already saved by an earlier run: the list is what the next start
// finds in its editor (ListeBeimStart).
bool StartMitListe(Lauf& lauf, const QString& liste) {
  if (!lauf.Starten({QStringLiteral("%ZIEL%")})) return false;
  lauf.aa().RiHaupt->setPlainText(liste);
  lauf.aa().BuProgEnde->click();
  return lauf.Beendet() && Neustart(lauf);
}

}  // namespace

class EinstellungenSpeichernTest : public QObject {
  Q_OBJECT

 private slots:
  // The first start creates the file and shows the defaults; "Abbrechen" then writes the file of
  // a first start, byte for byte.
  void ersterStart() {
    Lauf lauf;
    QVERIFY(!QFileInfo::exists(Cfg(lauf)));
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QVERIFY(QFileInfo(Cfg(lauf)).isFile());
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), QString());
    QCOMPARE(VerlaufTexte(lauf), (QStringList{"", "", "", ""}));
    Tss& ss = lauf.programm->ss();
    QCOMPARE(In<QPlainTextEdit>(ss, "Ri1")->toPlainText(), QStringLiteral("mein Name 1\nmein Name 2"));
    QCOMPARE(In<QPlainTextEdit>(ss, "Ri2")->toPlainText(), QString());
    QCOMPARE(In<QLineEdit>(lauf.programm->zz(), "EdDavor")->text(), QStringLiteral("davor"));
    QCOMPARE(In<QLineEdit>(lauf.programm->zz(), "EdDahinter")->text(), QStringLiteral("dahinter"));
    QCOMPARE(In<QLineEdit>(lauf.programm->ff(), "EdZeichenMit")->text(), QString());
    QCOMPARE(lauf.ee().CheSchalterKopieSichtbar->checkState(), Qt::Checked);
    QCOMPARE(lauf.ee().CheAutoSelect->checkState(), Qt::Unchecked);
    QCOMPARE(lauf.ee().CheReturnTaste->checkState(), Qt::Unchecked);
    QCOMPARE(lauf.ee().CheTxt->checkState(), Qt::Checked);
    QVERIFY(!lauf.ee().CheTxt->isTristate());
    QVERIFY(lauf.aa().BiZA->isVisible());
    QCOMPARE(lauf.aa().BuOKD->text(), QStringLiteral(".TXT-Dateien jetzt herstellen"));

    lauf.aa().BuProgEnde->click();
    QVERIFY(lauf.Beendet());
    QCOMPARE(DateiLesen(Cfg(lauf)), DateiLesen(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(
                                        QStringLiteral("../data/IniControls/einstellungen_erststart.cfg"))));
    QCOMPARE(lauf.Eintraege(), QStringList{"ziel/"});
  }

  // Every saving end writes the file: "Abbrechen", Escape, the copy button, a creation run.
  // The close box ends without saving.
  void speichernBeimEnde_data() {
    QTest::addColumn<QString>("wie");
    QTest::addColumn<bool>("gespeichert");
    QTest::newRow("Abbrechen") << "BuProgEnde" << true;
    QTest::newRow("Escape") << "Escape" << true;
    QTest::newRow("Kopierschalter") << "BiZA" << true;
    QTest::newRow("Herstellungslauf") << "BuOKV" << true;
    QTest::newRow("Schließfeld") << "schliessen" << false;
  }
  void speichernBeimEnde() {
    QFETCH(QString, wie);
    QFETCH(bool, gespeichert);
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const QByteArray vorher = DateiLesen(Cfg(lauf));
    lauf.aa().RiHaupt->setPlainText(QStringLiteral("Neu"));
    if (wie == QLatin1String("Escape"))
      QTest::keyClick(lauf.aa().RiHaupt, Qt::Key_Escape);
    else if (wie == QLatin1String("schliessen"))
      QVERIFY(lauf.aa().close());
    else
      In<QPushButton>(lauf.aa(), wie.toLatin1().constData())->click();
    QCOMPARE(lauf.Beendet(), gespeichert);
    if (!gespeichert) {
      QCOMPARE(DateiLesen(Cfg(lauf)), vorher);
      return;
    }
    QVERIFY(Neustart(lauf));
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), QStringLiteral("Neu"));
    QCOMPARE(Verlauf(lauf, 1)->toPlainText(), QString());
  }

  // The history moves on saving when the list differs from the one at start-up; the list at
  // start-up becomes history list 1 as it was, the oldest is dropped. The lists compare trimmed
  // of line breaks and blanks at both ends, and case-sensitively. The file keeps the result.
  void verlauf_data() {
    QTest::addColumn<QString>("beimStart");
    QTest::addColumn<QString>("aktuell");
    QTest::addColumn<QStringList>("verlauf");
    QTest::addColumn<QString>("gespeichert");
    const QStringList alt{"h1", "h2", "h3", "h4"};
    QTest::newRow("unverändert") << "A" << "A" << alt << "A";
    QTest::newRow("Leerzeilen am Ende") << "A" << "A\n\n" << alt << "A";
    QTest::newRow("Leerzeichen am Rand") << "  A " << "\nA  " << alt << "\nA  ";
    QTest::newRow("geändert") << "A" << "B" << QStringList{"A", "h1", "h2", "h3"} << "B";
    QTest::newRow("Groß und klein") << "a" << "A" << QStringList{"a", "h1", "h2", "h3"} << "A";
    QTest::newRow("mehrzeilig, wie beim Start") << "  A\nB" << "A\nB\nC"
                                                << QStringList{"  A\nB", "h1", "h2", "h3"} << "A\nB\nC";
    QTest::newRow("leer beim Start") << "" << "B" << QStringList{"", "h1", "h2", "h3"} << "B";
    QTest::newRow("jetzt leer") << "A" << "" << alt << "";
    QTest::newRow("jetzt nur Leerzeichen") << "A" << "  \n \t" << alt << "  \n \t";
  }
  void verlauf() {
    QFETCH(QString, beimStart);
    QFETCH(QString, aktuell);
    QFETCH(QStringList, verlauf);
    QFETCH(QString, gespeichert);
    Lauf lauf;
    QVERIFY(StartMitListe(lauf, beimStart));
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), beimStart);
    VerlaufSetzen(lauf, {"h1", "h2", "h3", "h4"});
    lauf.aa().RiHaupt->setPlainText(aktuell);
    lauf.aa().BuProgEnde->click();
    QVERIFY(lauf.Beendet());
    QCOMPARE(VerlaufTexte(lauf), verlauf);

    QVERIFY(Neustart(lauf));
    QCOMPARE(VerlaufTexte(lauf), verlauf);
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), gespeichert);
  }

  // What the user typed comes back at the next start, in every script: the name list, the name
  // sets, the dialogs' texts. A file whose texts all fit Windows-1252 stays in it (no byte-order
  // mark); any other is written as UTF-8.
  void werteUeberstehenNeustart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("Umlaute") << "Größe Äpfel" << false;
    QTest::newRow("Polnisch") << "Zażółć gęślą jaźń" << true;
    QTest::newRow("Griechisch") << "Καλημέρα κόσμε" << true;
    QTest::newRow("Chinesisch") << "文件夹 名字" << true;
    QTest::newRow("Emoji") << "Ordner 📁 😀" << true;
  }
  void werteUeberstehenNeustart() {
    QFETCH(QString, name);
    QFETCH(bool, utf8);
    const char* const zeilen[] = {"EdDavor", "EdDahinter"};
    const char* const funktionen[] = {"EdZeichenVor", "EdZeichenHint", "EdZeichenEnt", "EdZeichenErs",
                                      "EdZeichenMit"};
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.aa().RiHaupt->setPlainText(name + QStringLiteral("\n2 ") + name);
    for (int i = 1; i <= 4; ++i)
      In<QPlainTextEdit>(lauf.programm->ss(), QByteArray("Ri" + QByteArray::number(i)).constData())
          ->setPlainText(QStringLiteral("%1 %2\n%1").arg(name).arg(i));
    for (const char* n : zeilen) In<QLineEdit>(lauf.programm->zz(), n)->setText(name + QLatin1String(n));
    for (const char* n : funktionen) In<QLineEdit>(lauf.programm->ff(), n)->setText(name + QLatin1String(n));
    lauf.aa().BuProgEnde->click();
    QVERIFY(lauf.Beendet());
    QCOMPARE(DateiLesen(Cfg(lauf)).startsWith("\xEF\xBB\xBF"), utf8);

    QVERIFY(Neustart(lauf));
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), name + QStringLiteral("\n2 ") + name);
    // The list of the run before is history list 1 now (empty: the first start's list).
    QCOMPARE(Verlauf(lauf, 1)->toPlainText(), QString());
    for (int i = 1; i <= 4; ++i)
      QCOMPARE(In<QPlainTextEdit>(lauf.programm->ss(), QByteArray("Ri" + QByteArray::number(i)).constData())
                   ->toPlainText(),
               QStringLiteral("%1 %2\n%1").arg(name).arg(i));
    for (const char* n : zeilen) QCOMPARE(In<QLineEdit>(lauf.programm->zz(), n)->text(), name + QLatin1String(n));
    for (const char* n : funktionen) QCOMPARE(In<QLineEdit>(lauf.programm->ff(), n)->text(), name + QLatin1String(n));

    // Saved again unchanged: the history stays, and the file is the same.
    const QByteArray datei = DateiLesen(Cfg(lauf));
    lauf.aa().BuProgEnde->click();
    QCOMPARE(DateiLesen(Cfg(lauf)), datei);
  }

  // The font size set with the size buttons and the four options come back at the next start;
  // the options act on the main window again as they are restored.
  void schriftUndOptionen_data() {
    QTest::addColumn<int>("schritte");
    QTest::addColumn<QList<bool>>("optionen");
    QTest::newRow("größer, umgekehrte Vorgaben") << 5 << QList<bool>{false, true, true, false};
    QTest::newRow("kleiner, gemischt") << -2 << QList<bool>{true, true, false, false};
    QTest::newRow("unverändert, Vorgaben") << 0 << QList<bool>{true, false, false, true};
  }
  void schriftUndOptionen() {
    QFETCH(int, schritte);
    QFETCH(QList<bool>, optionen);
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const int vorher = lauf.aa().RiHaupt->font().pointSize();
    for (int i = 0; i < std::abs(schritte); ++i)
      QTest::mouseClick(schritte > 0 ? lauf.aa().SpeedButton2 : lauf.aa().SpeedButton1, Qt::LeftButton);
    const int groesse = lauf.aa().RiHaupt->font().pointSize();
    QCOMPARE(groesse, vorher + schritte);
    auto kaestchen = [&] {
      Tee& ee = lauf.ee();
      return QList<QCheckBox*>{ee.CheSchalterKopieSichtbar, ee.CheAutoSelect, ee.CheReturnTaste, ee.CheTxt};
    };
    for (qsizetype i = 0; i < optionen.size(); ++i) kaestchen()[i]->setChecked(optionen[i]);
    lauf.aa().BuProgEnde->click();
    QVERIFY(lauf.Beendet());

    QVERIFY(Neustart(lauf));
    QCOMPARE(lauf.aa().RiHaupt->font().pointSize(), groesse);
    for (qsizetype i = 0; i < optionen.size(); ++i) {
      QCOMPARE(kaestchen()[i]->checkState(), optionen[i] ? Qt::Checked : Qt::Unchecked);
      QVERIFY(!kaestchen()[i]->isTristate());
    }
    QCOMPARE(lauf.aa().BiZA->isVisible(), optionen[0]);
    const QString dateiSchalter = optionen[3] ? QStringLiteral(".TXT-Dateien jetzt herstellen")
                                              : QStringLiteral("Dateien jetzt herstellen");
    QCOMPARE(lauf.aa().BuOKD->text(), dateiSchalter);
  }

  // A save that fails part-way (the file size limit is reached): the previous file stays byte for
  // byte, no temporary file is left, an error box names the file, the program stays open and the
  // history is as before. Once the limit is gone, the same end saves and the history moves once.
  void fehlgeschlagenesSpeichern_data() {
    QTest::addColumn<QString>("schalter");
    QTest::newRow("Abbrechen") << "BuProgEnde";
    QTest::newRow("Herstellungslauf") << "BuOKV";
  }
  void fehlgeschlagenesSpeichern() {
    QFETCH(QString, schalter);
    Lauf lauf;
    QVERIFY(StartMitListe(lauf, QStringLiteral("A")));
    VerlaufSetzen(lauf, {"h1", "h2", "h3", "h4"});
    const QByteArray vorher = DateiLesen(Cfg(lauf));
    QVERIFY(!vorher.isEmpty());
    QString lang;
    for (int i = 0; i < 2000; ++i) lang += QStringLiteral("Name %1\n").arg(i);
    lauf.aa().RiHaupt->setPlainText(lang);
    QPushButton* knopf = In<QPushButton>(lauf.aa(), schalter.toLatin1().constData());
    {
      ModalWaechter waechter;
      DateiGroessenGrenze grenze(4096);
      QVERIFY(grenze.Gesetzt());
      knopf->click();
      // The run's record meets the limit too, and says so first.
      const bool herstellungslauf = schalter == "BuOKV";
      QCOMPARE(waechter.Boxen().size(), herstellungslauf ? 2 : 1);
      if (herstellungslauf) QVERIFY(waechter.Boxen().front().text.contains(QStringLiteral("nicht vollständig aufgezeichnet")));
      const Box& box = waechter.Boxen().back();
      QCOMPARE(box.titel, kTitel);
      QCOMPARE(box.symbol, QMessageBox::Critical);
      QVERIFY2(box.text.contains(Cfg(lauf)), qPrintable(box.text));
      QVERIFY(box.text.contains(QStringLiteral("Das Programm bleibt offen.")));
    }
    QVERIFY(!lauf.Beendet());
    QVERIFY(lauf.aa().isVisible());
    QCOMPARE(DateiLesen(Cfg(lauf)), vorher);
    QCOMPARE(VerlaufTexte(lauf), (QStringList{"h1", "h2", "h3", "h4"}));
    const QStringList eintraege = lauf.Eintraege();
    QVERIFY2(eintraege.filter(QStringLiteral("CHS1")).isEmpty(), qPrintable(eintraege.join(' ')));

    knopf->click();
    QVERIFY(lauf.Beendet());
    QCOMPARE(VerlaufTexte(lauf), (QStringList{"A", "h1", "h2", "h3"}));
    QVERIFY(Neustart(lauf));
    QCOMPARE(VerlaufTexte(lauf), (QStringList{"A", "h1", "h2", "h3"}));
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), lang.chopped(1));
  }

  // A settings file that cannot be read (a folder in its place) ends start-up: an error box names
  // the file and the reason, the main window is never shown, and nothing is written.
  void unlesbareDatei() {
    Lauf lauf;
    QVERIFY(QDir().mkpath(Cfg(lauf)));
    ModalWaechter waechter;
    lauf.Erzeugen({"%ZIEL%"});
    QCOMPARE(waechter.Boxen().size(), 1);
    const Box& box = waechter.Boxen().front();
    QCOMPARE(box.titel, kTitel + QStringLiteral(": Abbruch"));
    QCOMPARE(box.symbol, QMessageBox::Critical);
    QVERIFY2(box.text.contains(QStringLiteral("\"%1\" konnte nicht gelesen werden").arg(Cfg(lauf))),
             qPrintable(box.text));
    QVERIFY(box.text.endsWith(QStringLiteral("Das Programm wird beendet.")));
    QVERIFY(!lauf.Anzeigen());
    QCOMPARE(waechter.Boxen().size(), 1);
    QVERIFY(!lauf.aa().isVisible());
    QVERIFY(QFileInfo(Cfg(lauf)).isDir());
    QVERIFY(QDir(Cfg(lauf)).isEmpty());
  }
};

QTEST_MAIN(EinstellungenSpeichernTest)
#include "EinstellungenSpeichernTest.moc"
