// Files from a template on the command line: the built program as a process without a display,
// "--herstellen ... --vorlage DATEI" and its undo by "--rueckgaengig", results on disk, on both
// outputs and in the exit status. Every run's record goes to a state folder of the test's own.
#include <sys/stat.h>

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Befehlslauf.h"
#include "Ordnerinhalt.h"

using namespace ordalis::test;

namespace fs = std::filesystem;

namespace {

const QByteArray kInhalt = QByteArray("PK\x03\x04 eine Vorlage\n", 21).repeated(300);

}  // namespace

class VorlagenTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ordner_ = std::make_unique<QTemporaryDir>();
    QVERIFY(ordner_->isValid());
    wurzel_ = ordner_->path().toStdString();
    ziel_ = wurzel_ + "/ziel";
    vorlagen_ = wurzel_ + "/Meine Vorlagen";
    vorlage_ = vorlagen_ + "/Rechnung.odt";
    fs::create_directories(ziel_);
    fs::create_directories(vorlagen_);
    DateiSchreiben(vorlage_, kInhalt);
    umgebung_ = OhneAnzeige(Q(wurzel_ + "/konfiguration"));
    umgebung_.insert("XDG_STATE_HOME", Q(wurzel_ + "/zustand"));
  }

  // Each line a copy of the template with its extension, unless the name ends in it; an existing
  // file keeps its bytes; --verlauf names the template. Undo removes the copies still as copied,
  // also after the template changed, and keeps the one that was written to.
  void befehlszeile() {
    DateiSchreiben(ziel_ + "/Alt.odt", "mein Brief");
    const Lauf lauf = Ausfuehren({"--herstellen", Q(ziel_), "--vorlage", Q(vorlage_), "--ausfuehrlich"},
                                 "Kunde A\nBericht.ODT\nJahr\\Monat\nAlt\n");
    QVERIFY2(lauf.status == 0, lauf.fehler.constData());
    QCOMPARE(lauf.aus, QByteArray("Kunde A.odt\nBericht.ODT\nJahr/Monat.odt\n"));
    QCOMPARE(lauf.fehler, QByteArray());
    QCOMPARE(Inhalt(ziel_), (std::set<std::string>{"Alt.odt", "Bericht.ODT", "Jahr/", "Jahr/Monat.odt", "Kunde A.odt"}));
    for (const char* kopie : {"Kunde A.odt", "Bericht.ODT", "Jahr/Monat.odt"})
      QVERIFY2(DateiLesen(ziel_ + "/" + kopie) == kInhalt.toStdString(), kopie);
    QCOMPARE(DateiLesen(ziel_ + "/Alt.odt"), std::string("mein Brief"));
    const Lauf verlauf = Ausfuehren({"--verlauf"});
    QVERIFY2(verlauf.aus.trimmed().endsWith(Q(ziel_ + "/").toUtf8() + "  1 Ordner, 3 Dateien aus Vorlage Rechnung.odt"),
             verlauf.aus.constData());

    std::ofstream(ziel_ + "/Bericht.ODT", std::ios::binary | std::ios::app) << "ergänzt";
    DateiSchreiben(vorlage_, "eine ganz andere Vorlage");
    const Lauf zurueck = Ausfuehren({"--rueckgaengig", Q(ziel_), "--ja"});
    QCOMPARE(zurueck.status, 2);
    QVERIFY2(zurueck.fehler.startsWith("Bericht.ODT\tgeändert, bleibt erhalten\n"), zurueck.fehler.constData());
    QCOMPARE(Inhalt(ziel_), (std::set<std::string>{"Alt.odt", "Bericht.ODT"}));
  }

  // --vorschau with a template says what each line would become, makes nothing, records nothing;
  // "--vorlage=DATEI" and an explicit D are the same.
  void vorschau() {
    std::ofstream(ziel_ + "/Alt.odt") << "x";
    for (const QStringList& wie : {QStringList{"--vorlage", Q(vorlage_)}, QStringList{"--vorlage=" + Q(vorlage_), "D"}}) {
      const Lauf lauf = Ausfuehren(QStringList{"--vorschau", Q(ziel_)} + wie, "Kunde A\nAlt\nBe?richt\n\nKunde A.odt\n");
      QCOMPARE(lauf.status, 0);
      QCOMPARE(lauf.aus, QByteArray("neu\tKunde A.odt\nvorhanden\tAlt.odt\tDatei\nbereinigt\tBericht.odt\tBe?richt\n"
                                    "leer\t\ndoppelt\tKunde A.odt\t1\n"));
    }
    QCOMPARE(Inhalt(ziel_), (std::set<std::string>{"Alt.odt"}));
    QVERIFY(!fs::exists(wurzel_ + "/zustand/ordalis") || fs::is_empty(wurzel_ + "/zustand/ordalis"));
  }

  // A template that cannot be read, or a call that does not fit: a clear message, status 1,
  // nothing made and nothing recorded.
  void nichtsHergestellt_data() {
    QTest::addColumn<QStringList>("argumente");  // after "--herstellen ZIEL"; %V% the template, %W% the root
    QTest::addColumn<QByteArray>("meldung");
    QTest::newRow("fehlt") << QStringList{"--vorlage", "%W%/fehlt.odt"}
                           << QByteArray("ordalis: %W%/fehlt.odt: Vorlage nicht lesbar: Nicht vorhanden; nichts hergestellt\n");
    QTest::newRow("ein Ordner") << QStringList{"--vorlage", "%W%/Meine Vorlagen"}
                                << QByteArray("ordalis: %W%/Meine Vorlagen: Vorlage nicht lesbar: Ist ein Ordner; nichts hergestellt\n");
    QTest::newRow("eine Pipe") << QStringList{"--vorlage", "%W%/rohr"}
                               << QByteArray("ordalis: %W%/rohr: Vorlage nicht lesbar: Keine gewöhnliche Datei; nichts hergestellt\n");
    QTest::newRow("mit V") << QStringList{"V", "--vorlage", "%V%"}
                           << QByteArray("ordalis: --vorlage und V schließen sich aus\nHilfe: ordalis --help\n");
    QTest::newRow("mit --txt") << QStringList{"--txt", "--vorlage", "%V%"}
                               << QByteArray("ordalis: --vorlage und --txt schließen sich aus\nHilfe: ordalis --help\n");
    QTest::newRow("ohne Datei") << QStringList{"--vorlage"}
                                << QByteArray("ordalis: --vorlage ohne DATEI\nHilfe: ordalis --help\n");
    QTest::newRow("zweimal") << QStringList{"--vorlage", "%V%", "--vorlage", "%V%"}
                             << QByteArray("ordalis: --vorlage ist mehrfach angegeben\nHilfe: ordalis --help\n");
  }
  void nichtsHergestellt() {
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, meldung);
    QCOMPARE(::mkfifo((wurzel_ + "/rohr").c_str(), 0600), 0);
    for (QString& a : argumente) a.replace("%V%", Q(vorlage_)).replace("%W%", Q(wurzel_));
    const Lauf lauf = Ausfuehren(QStringList{"--herstellen", Q(ziel_)} + argumente, "Kunde A\nKunde B\n");
    QCOMPARE(lauf.status, 1);
    QCOMPARE(lauf.fehler, meldung.replace("%W%", Q(wurzel_).toUtf8()));
    QCOMPARE(lauf.aus, QByteArray());
    QVERIFY(fs::is_empty(ziel_));
    QVERIFY(!fs::exists(wurzel_ + "/zustand/ordalis") || fs::is_empty(wurzel_ + "/zustand/ordalis"));
  }

 private:
  static QString Q(const std::string& s) { return QString::fromStdString(s); }

  Lauf Ausfuehren(const QStringList& argumente, const QByteArray& eingabe = {}) const {
    return BefehlAusfuehren(ORDALIS_PROGRAMM, argumente, umgebung_, eingabe);
  }

  std::unique_ptr<QTemporaryDir> ordner_;
  std::string wurzel_, ziel_, vorlagen_, vorlage_;
  QProcessEnvironment umgebung_;
};

QTEST_MAIN(VorlagenTest)
#include "VorlagenTest.moc"
