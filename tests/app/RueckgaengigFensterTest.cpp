// The window of "ordalis --rueckgaengig-fenster" through its widgets, offscreen: runs recorded in
// a state folder of the test's own on real temporary folders, the confirmation window read and
// answered as a user would, the boxes it shows afterwards, and what is left on disk.
#include <fcntl.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <set>

#include "Hilfen.h"
#include "app/Rueckgaengig.h"
#include "app/RueckgaengigFenster.h"
#include "lib/Protokollablage.h"
#include "lib/Protokollschreiber.h"

namespace fs = std::filesystem;

namespace ordalis {
namespace {

std::set<std::string> Inhalt(const std::string& ordner) {
  std::set<std::string> inhalt;
  for (auto it = fs::recursive_directory_iterator(ordner); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relativ = it->path().lexically_relative(ordner).native();
    inhalt.insert(it->is_directory() ? relativ + '/' : relativ);
  }
  return inhalt;
}

QStringList Eintraege(const QListWidget& liste) {
  QStringList texte;
  for (int i = 0; i < liste.count(); ++i) texte << liste.item(i)->text();
  return texte;
}

}  // namespace

class RueckgaengigFensterTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(wurzel_.isValid());
    qputenv("XDG_CONFIG_HOME", (wurzel_.path() + "/konfiguration").toUtf8());
  }
  void init() {
    qputenv("XDG_STATE_HOME", (wurzel_.path() + "/zustand" + QString::number(++zahl_)).toUtf8());
    ziel_ = wurzel_.path().toStdString() + "/ziel" + std::to_string(zahl_);
    fs::create_directory(ziel_);
  }
  // The window never reads or writes a settings file.
  void cleanupTestCase() { QVERIFY(!QDir(wurzel_.path() + "/konfiguration").exists()); }

  // The window names the run and lists at most 20 entries, parents first, then the count of the
  // rest; "Abbrechen" has the focus. Abbrechen, Escape, Enter on the focused Abbrechen and Enter
  // in the list all leave everything as it is, the record too, and show no further box.
  void abbrechen_data() {
    QTest::addColumn<QString>("wie");
    for (const char* wie : {"Abbrechen geklickt", "Escape", "Eingabetaste", "Eingabetaste in der Liste"})
      QTest::newRow(wie) << wie;
  }
  void abbrechen() {
    QFETCH(QString, wie);
    QStringList namen;
    for (int i = 1; i <= 25; ++i) namen << QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
    Lauf(namen);
    const std::set<std::string> vorher = Inhalt(ziel_);
    bool gesehen = false;
    test::ModalWaechter waechter([&](QWidget* modal) {
      auto* fenster = qobject_cast<RueckgaengigFenster*>(modal);
      if (fenster == nullptr) return;
      gesehen = true;
      QCOMPARE(fenster->windowTitle(), QStringLiteral("Letzte Herstellung rückgängig (Ordalis)"));
      QVERIFY(fenster->LaLauf->text().endsWith(QString::fromStdString(ziel_ + "/")));
      QCOMPARE(fenster->LaEntfernen->text(), QStringLiteral("Entfernt werden 25 Einträge:"));
      QCOMPARE(Eintraege(*fenster->LiEntfernen), namen.mid(0, 20) << QStringLiteral("und 5 weitere"));
      QVERIFY(fenster->LaBehalten->isHidden());
      QCOMPARE(fenster->focusWidget(), fenster->BuAbbrechen);
      QCOMPARE(fenster->BuEntfernen->accessibleName(), QStringLiteral("Entfernen"));
      QCOMPARE(fenster->BuAbbrechen->accessibleName(), QStringLiteral("Abbrechen"));
      QVERIFY(!fenster->LiEntfernen->accessibleName().isEmpty());
      if (wie == "Abbrechen geklickt") fenster->BuAbbrechen->click();
      if (wie == "Escape") QTest::keyClick(fenster, Qt::Key_Escape);
      if (wie == "Eingabetaste") QTest::keyClick(fenster->BuAbbrechen, Qt::Key_Return);
      if (wie == "Eingabetaste in der Liste") {
        QTest::keyClick(fenster->LiEntfernen, Qt::Key_Return);
        QVERIFY(fenster->isVisible());  // left open: the watcher cancels it
      }
    });
    QCOMPARE(RueckgaengigMitFenster(std::nullopt), 1);
    QVERIFY(gesehen);
    QCOMPARE(waechter.Boxen().size(), 1);
    QCOMPARE(Inhalt(ziel_), vorher);
    QVERIFY(RueckgaengigVorbereiten(std::nullopt).protokoll.has_value());
  }

  // Counts above 999 are written as everywhere else in the program: "1.234 Einträge".
  void tausenderpunkt() {
    QStringList namen;
    for (int i = 1; i <= 1234; ++i) namen << QStringLiteral("N%1").arg(i);
    Lauf(namen);
    QString gezeigt;
    test::ModalWaechter waechter([&](QWidget* modal) {
      if (auto* fenster = qobject_cast<RueckgaengigFenster*>(modal)) {
        gezeigt = fenster->LaEntfernen->text();
        fenster->BuAbbrechen->click();
      }
    });
    QCOMPARE(RueckgaengigMitFenster(std::nullopt), 1);
    QCOMPARE(gezeigt, QStringLiteral("Entfernt werden 1.234 Einträge:"));
  }

  // The heading names the run by its time and target, and a cancelled run as such.
  void ueberschrift_data() {
    QTest::addColumn<bool>("abgebrochen");
    QTest::addColumn<QString>("anfang");
    QTest::newRow("zu Ende") << false << "Herstellung vom ";
    QTest::newRow("abgebrochen") << true << "Abgebrochene Herstellung vom ";
  }
  void ueberschrift() {
    QFETCH(bool, abgebrochen);
    QFETCH(QString, anfang);
    Lauf({"A", "B"}, abgebrochen);
    QString text;
    test::ModalWaechter waechter([&](QWidget* modal) {
      if (auto* fenster = qobject_cast<RueckgaengigFenster*>(modal)) {
        text = fenster->LaLauf->text();
        fenster->BuAbbrechen->click();
      }
    });
    QCOMPARE(RueckgaengigMitFenster(std::nullopt), 1);
    const QRegularExpression form(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(anfang) + QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}, \\d\\d:\\d\\d in\n") +
        QRegularExpression::escape(QString::fromStdString(ziel_ + "/"))));
    QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
  }

  // "Entfernen" removes what is still as the run made it; the result box says so, or, when
  // something was changed, lists what was kept as a warning.
  void entfernen_data() {
    QTest::addColumn<bool>("aendern");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("alles unverändert") << false << 0
                                       << "Die Herstellung ist rückgängig gemacht: 3 Einträge entfernt.";
    QTest::newRow("Ordner gefüllt") << true << 2
                                    << "1 Eintrag entfernt.\n\nGeändert, bleibt erhalten:\nA\nA/B";
  }
  void entfernen() {
    QFETCH(bool, aendern);
    QFETCH(int, status);
    QFETCH(QString, text);
    Lauf({"A/B", "C"});
    if (aendern) std::ofstream(ziel_ + "/A/B/eigen.txt") << "meins";
    test::ModalWaechter waechter([&](QWidget* modal) {
      auto* fenster = qobject_cast<RueckgaengigFenster*>(modal);
      if (fenster == nullptr) return;
      QCOMPARE(Eintraege(*fenster->LiEntfernen), (aendern ? QStringList{"C"} : QStringList{"A", "A/B", "C"}));
      QCOMPARE(fenster->LaBehalten->isVisible(), aendern);
      if (aendern)
        QCOMPARE(fenster->LaBehalten->text(), QStringLiteral("2 Einträge sind geändert und bleiben erhalten."));
      fenster->BuEntfernen->click();
    });
    QCOMPARE(RueckgaengigMitFenster(std::nullopt), status);
    QCOMPARE(waechter.Boxen().size(), 2);
    const test::Box& ergebnis = waechter.Boxen().back();
    QCOMPARE(ergebnis.text, text);
    QCOMPARE(ergebnis.symbol, aendern ? QMessageBox::Warning : QMessageBox::Information);
    QCOMPARE(Inhalt(ziel_),
             (aendern ? std::set<std::string>{"A/", "A/B/", "A/B/eigen.txt"} : std::set<std::string>{}));
  }

  // Nothing left that undo may remove: no question, the box lists what was kept (20 names, then
  // the count of the rest) and nothing is removed.
  void nurGeaendert() {
    QStringList namen;
    for (int i = 1; i <= 22; ++i) namen << QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0'));
    Lauf(namen);
    for (const QString& name : namen) std::ofstream(ziel_ + '/' + name.toStdString() + "/eigen");
    test::ModalWaechter waechter;
    QCOMPARE(RueckgaengigMitFenster(std::nullopt), 2);
    QCOMPARE(waechter.Boxen().size(), 1);
    QCOMPARE(waechter.Boxen()[0].symbol, QMessageBox::Warning);
    QCOMPARE(waechter.Boxen()[0].text.split('\n'),
             QStringList({"Nichts entfernt.", "", "Geändert, bleibt erhalten:"}) + namen.mid(0, 20) +
                 QStringList{"und 2 weitere"});
    QCOMPARE(Inhalt(ziel_).size(), 44u);
  }

  // A run of which nothing may be removed, only kept, is no run in the way either: the box names
  // what is kept, its record becomes a rest, and the next undo reaches the run before it (with the
  // rest, which is still kept).
  void nurGeaendertStehtNichtImWeg() {
    Lauf({"A", "B"});
    Lauf({"V"});
    std::ofstream(ziel_ + "/V/eigen") << "meins";
    {
      test::ModalWaechter erster;
      QCOMPARE(RueckgaengigMitFenster(std::nullopt), 2);
      QCOMPARE(erster.Boxen().size(), 1);
      QCOMPARE(erster.Boxen()[0].text, QStringLiteral("Nichts entfernt.\n\nGeändert, bleibt erhalten:\nV"));
    }
    const Protokollbestand bestand = ProtokolleLesen(ProtokollOrdner());
    QCOMPARE(bestand.funde.size(), 2u);
    QVERIFY(bestand.funde[0].protokoll.has_value());
    QCOMPARE(bestand.funde[0].protokoll->stand, Protokollstand::Rest);

    bool gesehen = false;
    test::ModalWaechter zweiter([&](QWidget* modal) {
      auto* fenster = qobject_cast<RueckgaengigFenster*>(modal);
      if (fenster == nullptr) return;
      gesehen = true;
      QCOMPARE(Eintraege(*fenster->LiEntfernen), (QStringList{"A", "B"}));
      fenster->BuEntfernen->click();
    });
    QCOMPARE(RueckgaengigMitFenster(std::nullopt), 2);
    QVERIFY(gesehen);
    QCOMPARE(zweiter.Boxen().back().text, QStringLiteral("2 Einträge entfernt.\n\nGeändert, bleibt erhalten:\nV"));
    QCOMPARE(Inhalt(ziel_), (std::set<std::string>{"V/", "V/eigen"}));
  }

  // Files of the records' folder that are not the user's records are named, as on the command
  // line: in the window below what stays, or in the box shown instead of it. They stay as they are.
  // Without such files nothing of them shows.
  void fremdeDateien_data() {
    QTest::addColumn<bool>("fremde");
    QTest::addColumn<bool>("lauf");  // a run to undo: the window, else a box
    QTest::newRow("im Fenster") << true << true;
    QTest::newRow("in der Box ohne Lauf") << true << false;
    QTest::newRow("keine") << false << true;
  }
  void fremdeDateien() {
    QFETCH(bool, fremde);
    QFETCH(bool, lauf);
    fs::create_directories(ProtokollOrdner());
    const std::string notizen = ProtokollOrdner() + "/notizen.txt";
    const std::string verzeichnis = ProtokollOrdner() + "/00000000000000000001-1.lauf";  // a record's name, no file
    if (fremde) {
      std::ofstream(notizen) << "meins\n";
      fs::create_directory(verzeichnis);
    }
    if (lauf) Lauf({"X"});
    const QString erwartet = QStringLiteral("Keine Aufzeichnung dieses Benutzers, übergangen:\n%1\n%2")
                                 .arg(QString::fromStdString(notizen), QString::fromStdString(verzeichnis));
    bool gesehen = false;
    test::ModalWaechter waechter([&](QWidget* modal) {
      auto* fenster = qobject_cast<RueckgaengigFenster*>(modal);
      if (fenster == nullptr) return;
      gesehen = true;
      auto* la = fenster->findChild<QLabel*>("LaFremd");
      if (fremde) {
        QVERIFY(la != nullptr);
        QVERIFY(la->isVisible());
        QCOMPARE(la->text(), erwartet);
      } else {
        QVERIFY(la == nullptr || la->isHidden());
      }
      fenster->BuAbbrechen->click();
    });
    QCOMPARE(RueckgaengigMitFenster(std::nullopt), 1);
    QCOMPARE(gesehen, lauf);
    QCOMPARE(waechter.Boxen().size(), 1);
    if (!lauf)
      QVERIFY2(waechter.Boxen()[0].text.endsWith("\n\n" + erwartet), qPrintable(waechter.Boxen()[0].text));
    QCOMPARE(fs::exists(notizen), fremde);
    QCOMPARE(fs::is_directory(verzeichnis), fremde);
  }

  // Nothing to undo: no run at all, none into the folder asked about, or a run of which the user
  // has removed everything already (its record goes): a box says so. A damaged record newer than
  // the run: a warning names it, and nothing is removed.
  void nichts_data() {
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("text");  // %Z% the other folder, %B% the damaged record
    const QString keine = "Es gibt keine Herstellung, die rückgängig gemacht werden kann.";
    QTest::newRow("kein Lauf") << "kein Lauf" << keine;
    QTest::newRow("anderer Ordner")
        << "anderer Ordner" << "Es gibt keine Herstellung in \u201E%Z%\u201C, die rückgängig gemacht werden kann.";
    QTest::newRow("schon entfernt") << "schon entfernt" << keine;
    QTest::newRow("beschädigt") << "beschädigt"
                                << "Die Aufzeichnung \u201E%B%\u201C ist beschädigt. Nichts entfernt.";
  }
  void nichts() {
    QFETCH(QString, fall);
    QFETCH(QString, text);
    std::optional<std::string> ordner;
    const std::string anderer = ziel_ + "-anders";
    fs::create_directory(anderer);
    if (fall != "kein Lauf") Lauf({"X"});
    if (fall == "anderer Ordner") ordner = anderer;
    if (fall == "schon entfernt") fs::remove(ziel_ + "/X");
    const std::string kaputt = ProtokollOrdner() + "/99999999999999999999-1.lauf";
    if (fall == "beschädigt") std::ofstream(kaputt) << "Unsinn\n";
    test::ModalWaechter waechter;
    QCOMPARE(RueckgaengigMitFenster(ordner), 1);
    QCOMPARE(waechter.Boxen().size(), 1);
    QCOMPARE(waechter.Boxen()[0].titel, QStringLiteral("Letzte Herstellung rückgängig (Ordalis)"));
    QCOMPARE(waechter.Boxen()[0].text, QString(text)
                                           .replace("%Z%", QString::fromStdString(anderer))
                                           .replace("%B%", QString::fromStdString(kaputt)));
    QCOMPARE(waechter.Boxen()[0].symbol, fall == "beschädigt" ? QMessageBox::Warning : QMessageBox::Information);
    QCOMPARE(fs::exists(ziel_ + "/X"), fall == "anderer Ordner" || fall == "beschädigt");
    fs::remove(kaputt);
    QCOMPARE(RueckgaengigVorbereiten(std::nullopt).protokoll.has_value(),
             fall == "anderer Ordner" || fall == "beschädigt");
  }

 private:
  // A recorded run of folders into the target, as the create button makes them; cancelled or not.
  void Lauf(const QStringList& namen, bool abgebrochen = false) {
    Protokollschreiber schreiber(ProtokollOrdner(), ziel_ + "/", false);
    for (const QString& name : namen) {
      std::string pfad = ziel_;
      for (const QString& teil : name.split('/')) {
        pfad += '/' + teil.toStdString();
        plattform::Identitaet identitaet;
        if (plattform::VerzeichnisAnlegen(AT_FDCWD, pfad, &identitaet)) continue;
        schreiber.Eintragen(GemachterEintrag{pfad, true, identitaet});
      }
    }
    QCOMPARE(schreiber.Abschliessen(abgebrochen), Aufzeichnung::Vollstaendig);
  }

  QTemporaryDir wurzel_;
  std::string ziel_;
  int zahl_ = 0;
};

}  // namespace ordalis

QTEST_MAIN(ordalis::RueckgaengigFensterTest)
#include "RueckgaengigFensterTest.moc"
