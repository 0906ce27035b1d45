// The window's creation run on a slow share (langsamfs: a FUSE file system, each call delayed):
// the lines are looked up and made beside the window, which asks the share nothing itself and
// goes on answering. While the share hangs in the middle of the look-up, the dialog says
// "Prüfen …" and cancelling there makes nothing and records nothing; the window stays with its
// list. Cancelled while making, side by side on the share, what is on the share is exactly what
// the record holds.
#include <unistd.h>

#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <filesystem>
#include <set>

#include "Hilfen.h"
#include "Ordnerinhalt.h"
#include "app/Laufanzeige.h"
#include "app/Rueckgaengig.h"
#include "app/RueckgaengigFenster.h"
#include "lib/Protokollablage.h"
#include "ui/TextQt.h"
#include "tests/hilfen/LangsamesDateisystem.h"

using namespace ordalis;
using namespace ordalis::test;

namespace fs = std::filesystem;

namespace {

// "Kunde 01/Akte 001" ... : kunden x akten nested lines.
QString Verschachtelt(int kunden, int akten) {
  QString liste;
  for (int k = 1; k <= kunden; ++k)
    for (int a = 1; a <= akten; ++a)
      liste += QStringLiteral("Kunde %1/Akte %2\n").arg(k, 2, 10, QChar('0')).arg(a, 3, 10, QChar('0'));
  return liste;
}

}  // namespace

class FreigabeFensterTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qputenv("XDG_STATE_HOME", (zustand_.path() + "/" + QTest::currentTestFunction()).toUtf8()); }

  // 200 nested lines, some of their folders there already: all of it made, the window's thread
  // never waiting on the share, and the run ends as a successful one does.
  void fensterFragtDieFreigabeNicht() {
    LangsamesDateisystem freigabe(ORDALIS_LANGSAMFS, 20);
    if (!freigabe.Bereit()) QSKIP(freigabe.Grund().c_str());
    fs::create_directories(freigabe.Quelle() + "/Kunde 03/Akte 007");
    Lauf lauf;
    QVERIFY(lauf.Starten({QString::fromStdString(freigabe.Pfad())}));
    lauf.aa().RiHaupt->setPlainText(Verschachtelt(10, 20));
    const pid_t fenster = ::gettid();
    const std::size_t vorher = freigabe.AufrufeVon(fenster).size();
    QStringList texte;
    ModalWaechter waechter([&](QWidget* modal) {
      // The progress dialog is looked at, then put out of the way: rejecting it would cancel.
      if (auto* anzeige = qobject_cast<QProgressDialog*>(modal)) {
        texte << anzeige->labelText();
        anzeige->hide();
      }
    });
    lauf.aa().BuOKV->click();

    const std::vector<std::string> aufrufe = freigabe.AufrufeVon(fenster);
    QStringList vomFenster;
    for (std::size_t i = vorher; i < aufrufe.size(); ++i) vomFenster << QString::fromStdString(aufrufe[i]);
    QVERIFY2(vomFenster.isEmpty(), qPrintable(vomFenster.join(QStringLiteral(", "))));
    QCOMPARE(Inhalt(freigabe.Quelle()).size(), std::size_t(10 + 200));
    QVERIFY(lauf.Beendet());
    for (const Box& box : waechter.Boxen()) QVERIFY2(!box.istMeldung, qPrintable(box.text));  // no report
    QCOMPARE(texte.size(), 1);  // a run of seconds shows how far it is
    const Protokollbestand bestand = ProtokolleLesen(ProtokollOrdner());
    QCOMPARE(bestand.funde.size(), std::size_t(1));
    QVERIFY(bestand.funde[0].protokoll.has_value());
    QCOMPARE(bestand.funde[0].protokoll->eintraege.size(), std::size_t(10 + 200 - 2));  // two were there
  }

  // The share hangs while the lines are looked up: the dialog says so, the window answers, and
  // takes no input meanwhile; cancelling, by the dialog or by closing the window, makes nothing,
  // records nothing and keeps the window with its list.
  void abbrechenBeimPruefen_data() {
    QTest::addColumn<QString>("wie");
    QTest::newRow("Abbrechen") << "Abbrechen";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("Fenster schliessen") << "schliessen";
  }
  void abbrechenBeimPruefen() {
    QFETCH(QString, wie);
    LangsamesDateisystem freigabe(ORDALIS_LANGSAMFS, 5);
    if (!freigabe.Bereit()) QSKIP(freigabe.Grund().c_str());
    Lauf lauf;
    QVERIFY(lauf.Starten({QString::fromStdString(freigabe.Pfad())}));
    const QString liste = Verschachtelt(5, 5);
    lauf.aa().RiHaupt->setPlainText(liste);
    QString text;
    QString balken;
    ModalWaechter waechter([&](QWidget* modal) {
      auto* anzeige = qobject_cast<QProgressDialog*>(modal);
      if (anzeige == nullptr) return;
      text = anzeige->labelText();
      if (auto* b = anzeige->findChild<QProgressBar*>()) balken = b->accessibleName();
      // The window takes no input meanwhile: no key, no second run.
      QTest::keyClick(lauf.aa().RiHaupt, Qt::Key_X);
      QTest::mouseClick(lauf.aa().BuOKV, Qt::LeftButton);
      if (wie == QStringLiteral("Abbrechen"))
        anzeige->findChild<QPushButton*>("BuLaufAbbrechen")->click();
      else if (wie == QStringLiteral("Esc"))
        QTest::keyClick(anzeige, Qt::Key_Escape);
      else
        lauf.aa().close();
      freigabe.Halten(false);
    });
    freigabe.Halten(true);
    const SpaetestensLoesen wache(freigabe);
    lauf.aa().BuOKV->click();

    QCOMPARE(text, QStringLiteral("Pr\u00FCfen \u2026"));
    QCOMPARE(balken, QStringLiteral("Fortschritt"));
    QVERIFY(Inhalt(freigabe.Quelle()).empty());
    QVERIFY(ProtokolleLesen(ProtokollOrdner()).funde.empty());
    QVERIFY(!lauf.Beendet());
    QVERIFY(lauf.aa().isVisible());
    QCOMPARE(waechter.Boxen().size(), 1);  // the dialog, and no report
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), liste);
  }

  // Cancelled while the top folders are made side by side on the share: what is there is exactly
  // what the record holds; a box says how far the run came, and the window stays with its list.
  void abbrechenBeimHerstellen() {
    LangsamesDateisystem freigabe(ORDALIS_LANGSAMFS, 5);
    if (!freigabe.Bereit()) QSKIP(freigabe.Grund().c_str());
    Lauf lauf;
    QVERIFY(lauf.Starten({QString::fromStdString(freigabe.Pfad())}));
    const QString liste = Verschachtelt(40, 20);
    lauf.aa().RiHaupt->setPlainText(liste);
    ModalWaechter waechter([&](QWidget* modal) {
      auto* anzeige = qobject_cast<QProgressDialog*>(modal);
      if (anzeige == nullptr) return;
      QTRY_VERIFY_WITH_TIMEOUT(anzeige->value() >= 100, 60000);
      QVERIFY(anzeige->labelText().endsWith(QStringLiteral(" von 800")));
      anzeige->findChild<QPushButton*>("BuLaufAbbrechen")->click();
    });
    lauf.aa().BuOKV->click();

    const Protokollbestand bestand = ProtokolleLesen(ProtokollOrdner());
    QCOMPARE(bestand.funde.size(), std::size_t(1));
    QVERIFY(bestand.funde[0].protokoll.has_value());
    const Laufprotokoll& p = *bestand.funde[0].protokoll;
    QCOMPARE(p.stand, Protokollstand::Abgebrochen);
    std::set<std::string> aufgezeichnet;
    for (const ProtokollEintrag& e : p.eintraege) aufgezeichnet.insert(e.pfad + "/");
    const std::set<std::string> darin = Inhalt(freigabe.Quelle());
    QVERIFY(darin.size() >= 100);
    QVERIFY(darin.size() < 840);
    QVERIFY(aufgezeichnet == darin);
    QVERIFY(!lauf.Beendet());
    QVERIFY(lauf.aa().isVisible());
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), liste);
    QCOMPARE(waechter.Boxen().size(), 2);
    const QString meldung = waechter.Boxen().back().text;
    QVERIFY2(meldung.startsWith(QStringLiteral("Abgebrochen: ")) &&
                 meldung.endsWith(QStringLiteral(" von 800 Zeilen hergestellt; das Hergestellte ist aufgezeichnet "
                                                 "und kann rückgängig gemacht werden.")),
             qPrintable(meldung));
  }

  // Undo in its window on the share: "Prüfen …" while it looks, beside the window's thread; the
  // question; then "Entfernen: n von m" with "Abbrechen". Cancelled midway, the box says so, and
  // what is left on the share is exactly what the record keeps: undo of the rest removes it all.
  // The window's thread asks the share nothing throughout.
  void rueckgaengigImFenster_data() {
    QTest::addColumn<QString>("wie");
    for (const char* wie : {"Abbrechen geklickt", "Escape", "Alt+A"}) QTest::newRow(wie) << wie;
  }
  void rueckgaengigImFenster() {
    QFETCH(QString, wie);
    LangsamesDateisystem freigabe(ORDALIS_LANGSAMFS, 20);
    if (!freigabe.Bereit()) QSKIP(freigabe.Grund().c_str());
    Fensterlauf herstellen;
    herstellen.basis = AusUtf8(freigabe.Pfad() + "/");
    for (const QString& zeile : Verschachtelt(24, 10).split('\n', Qt::SkipEmptyParts))
      herstellen.zeilen.push_back(AusQt(zeile));
    const Laufausgang gemacht = FensterlaufAusfuehren(herstellen, nullptr);
    QCOMPARE(gemacht.aufgezeichnet, std::size_t(24 + 240));

    const pid_t fenster = ::gettid();
    const std::size_t vorher = freigabe.AufrufeVon(fenster).size();
    QStringList texte;
    int gefragt = 0;
    test::ModalWaechter waechter([&](QWidget* modal) {
      if (auto* anzeige = qobject_cast<QProgressDialog*>(modal)) {
        texte << anzeige->labelText();
        auto* abbrechen = anzeige->findChild<QPushButton*>();
        QVERIFY(abbrechen != nullptr);
        QCOMPARE(abbrechen->accessibleName(), QStringLiteral("Abbrechen"));
        // Looking goes on (rejecting the dialog would cancel it); removing is cancelled midway.
        if (!anzeige->labelText().startsWith(QStringLiteral("Entfernen: ")))
          anzeige->hide();
        else if (wie == "Escape")
          QTest::keyClick(anzeige, Qt::Key_Escape);
        else if (wie == "Alt+A")
          QTest::keyClick(anzeige, Qt::Key_A, Qt::AltModifier);
        else
          abbrechen->click();
        return;
      }
      if (auto* frage = qobject_cast<RueckgaengigFenster*>(modal)) {
        ++gefragt;
        frage->BuEntfernen->click();
      }
    });
    QCOMPARE(RueckgaengigMitFenster(std::nullopt), 2);
    QCOMPARE(gefragt, 1);
    QVERIFY2(texte.size() == 2 && texte[0] == QStringLiteral("Pr\u00FCfen \u2026") &&
                 texte[1].endsWith(QStringLiteral(" von 264")),
             qPrintable(texte.join(QStringLiteral(" | "))));
    QVERIFY(!waechter.Boxen().isEmpty() && waechter.Boxen().back().istMeldung);
    QVERIFY2(waechter.Boxen().back().text.contains(QStringLiteral("Abgebrochen")), qPrintable(waechter.Boxen().back().text));

    const std::vector<std::string> aufrufe = freigabe.AufrufeVon(fenster);
    QStringList vomFenster;
    for (std::size_t i = vorher; i < aufrufe.size(); ++i) vomFenster << QString::fromStdString(aufrufe[i]);
    QVERIFY2(vomFenster.isEmpty(), qPrintable(vomFenster.join(QStringLiteral(", "))));

    // What is there is what the rest holds, no more and no less.
    const std::set<std::string> da = Inhalt(freigabe.Quelle());
    QVERIFY2(!da.empty() && da.size() < 264, qPrintable(QString::number(da.size())));
    const Protokollbestand bestand = ProtokolleLesen(ProtokollOrdner());
    std::set<std::string> aufgezeichnet;
    for (const Protokollfund& fund : bestand.funde)
      if (fund.protokoll)
        for (const ProtokollEintrag& e : fund.protokoll->eintraege) aufgezeichnet.insert(e.pfad + (e.ordner ? "/" : ""));
    QCOMPARE(aufgezeichnet, da);
    Rueckgaengigvorhaben rest = RueckgaengigVorbereiten(std::nullopt);
    QVERIFY(rest.protokoll.has_value());
    QVERIFY(RueckgaengigDurchfuehren(rest).AllesEntfernt());
    QVERIFY2(fs::is_empty(freigabe.Quelle()), qPrintable(Zeigen(Inhalt(freigabe.Quelle()))));
  }

 private:
  QTemporaryDir zustand_;
};

QTEST_MAIN(FreigabeFensterTest)
#include "FreigabeFensterTest.moc"
