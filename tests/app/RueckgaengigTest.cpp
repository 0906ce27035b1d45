// Undo of the last creation run from the command line, as a terminal or a script uses it: the
// built program started as a process without any display, its runs recorded in a state folder of
// the test's own (XDG_STATE_HOME), "--herstellen" followed by "--rueckgaengig"; the result checked
// on disk, on both outputs and in the exit status. The question "Entfernen? [j/N]" is answered on
// a real pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Befehlslauf.h"
#include "tests/HalberRest.h"
#include "Ordnerinhalt.h"

using namespace ordalis::test;

namespace fs = std::filesystem;

namespace {

void Schreiben(const std::string& datei, const std::string& inhalt) {
  std::ofstream(datei, std::ios::binary | std::ios::app) << inhalt;
}

}  // namespace

class RueckgaengigTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(ordner_.isValid()); }

  void init() {
    // Each test starts without any recorded run.
    zustand_ = ordner_.path() + "/zustand" + QString::number(++zustandZahl_);
  }

  // Nothing of undo reads or writes a settings file.
  void cleanupTestCase() { QVERIFY(!QDir(ordner_.path() + "/konfiguration").exists()); }

  // A run of folders and one of files, both below folders that were there before: --rueckgaengig
  // --ja lists the run and what it made (parents first) and gives back the tree exactly as it was.
  void herstellenUndZurueck_data() {
    QTest::addColumn<QStringList>("art");  // further arguments of --herstellen
    QTest::addColumn<QByteArray>("namen");
    QTest::addColumn<QByteArrayList>("entfernt");
    QTest::newRow("Ordner") << QStringList{} << QByteArray("Jahr/Monat/Tag\nAlt/Neu\nAlt\nBrief\n")
                            << QByteArrayList{"Jahr", "Jahr/Monat", "Jahr/Monat/Tag", "Alt/Neu", "Brief"};
    QTest::newRow("Dateien") << QStringList{"D", "--txt"} << QByteArray("Alt/Notiz\nAlt/alt.txt\nLeer\n")
                             << QByteArrayList{"Alt/Notiz.txt", "Leer.txt"};
  }
  void herstellenUndZurueck() {
    QFETCH(QStringList, art);
    QFETCH(QByteArray, namen);
    QFETCH(QByteArrayList, entfernt);
    const std::string ziel = NeuerOrdner();
    fs::create_directories(ziel + "/Alt/Innen");
    Schreiben(ziel + "/Alt/alt.txt", "alt");
    const std::set<std::string> vorher = Inhalt(ziel);

    const Lauf herstellen = Ausfuehren(QStringList{"--herstellen", Q(ziel)} + art, namen);
    QCOMPARE(herstellen.status, 0);
    QVERIFY(Inhalt(ziel) != vorher);

    const Lauf zurueck = Ausfuehren({"--rueckgaengig", "--ja"});
    QCOMPARE(zurueck.fehler, QByteArray());
    QCOMPARE(zurueck.status, 0);
    const QByteArrayList zeilen = Zeilen(zurueck.aus);
    QVERIFY(!zeilen.isEmpty());
    QVERIFY2(zeilen.front().contains(Q(ziel + "/").toUtf8()), zeilen.front().constData());
    QCOMPARE(zeilen.mid(1), entfernt);
    const std::set<std::string> nachher = Inhalt(ziel);
    QVERIFY2(nachher == vorher, qPrintable(Zeigen(nachher)));
    std::ifstream alt(ziel + "/Alt/alt.txt");
    std::string inhalt;
    std::getline(alt, inhalt);
    QCOMPARE(inhalt, std::string("alt"));

    // The run is undone: nothing is left to undo.
    const Lauf nochmal = Ausfuehren({"--rueckgaengig", "--ja"});
    QCOMPARE(nochmal.status, 1);
    QVERIFY2(nochmal.fehler.startsWith("ordalis: Keine Herstellung"), nochmal.fehler.constData());
  }

  // A folder that received a file and a file that received a byte are kept, each listed on
  // standard error with "geändert, bleibt erhalten", with how to try again, and the status is 2;
  // everything else goes. Once the user has cleaned up, a second undo removes the rest with
  // status 0.
  void geaendertBleibt() {
    const std::string ordner = NeuerOrdner();
    QCOMPARE(Ausfuehren({"--herstellen", Q(ordner)}, "Voll/Innen\nLeer\n").status, 0);
    Schreiben(ordner + "/Voll/Innen/eigen.txt", "meins");
    const Lauf ordnerLauf = Ausfuehren({"--rueckgaengig", "--ja"});
    QCOMPARE(ordnerLauf.status, 2);
    QCOMPARE(Zeilen(ordnerLauf.fehler), QByteArrayList({"Voll\tgeändert, bleibt erhalten",
                                                         "Voll/Innen\tgeändert, bleibt erhalten",
                                                         "ordalis: 2 Einträge bleiben erhalten",
                                                         "ordalis: erneut versuchen: ordalis --rueckgaengig --reste " +
                                                             Q(ordner).toUtf8() + "/"}));
    QCOMPARE(Inhalt(ordner), (std::set<std::string>{"Voll/", "Voll/Innen/", "Voll/Innen/eigen.txt"}));

    fs::remove(ordner + "/Voll/Innen/eigen.txt");
    const Lauf zweiter = Ausfuehren({"--rueckgaengig", "--ja"});
    QCOMPARE(zweiter.fehler, QByteArray());
    QCOMPARE(zweiter.status, 0);
    QCOMPARE(Zeilen(zweiter.aus).mid(1), QByteArrayList({"Voll", "Voll/Innen"}));
    QVERIFY(fs::is_empty(ordner));

    const std::string dateien = NeuerOrdner();
    QCOMPARE(Ausfuehren({"--herstellen", Q(dateien), "D"}, "a\nb\n").status, 0);
    Schreiben(dateien + "/b", "x");
    const Lauf dateiLauf = Ausfuehren({"--rueckgaengig", "--ja"});
    QCOMPARE(dateiLauf.status, 2);
    QCOMPARE(Zeilen(dateiLauf.fehler),
             QByteArrayList({"b\tgeändert, bleibt erhalten", "ordalis: 1 Eintrag bleibt erhalten",
                             "ordalis: erneut versuchen: ordalis --rueckgaengig --reste " + Q(dateien).toUtf8() + "/"}));
    QCOMPARE(Inhalt(dateien), std::set<std::string>{"b"});

    // Nothing left that undo may remove: the changed file is named again, nothing is asked.
    const Lauf nurGeaendert = Ausfuehren({"--rueckgaengig"});
    QCOMPARE(nurGeaendert.status, 2);
    QCOMPARE(Zeilen(nurGeaendert.aus).size(), 1);
    QVERIFY(nurGeaendert.fehler.startsWith("b\tgeändert, bleibt erhalten\n"));
    QCOMPARE(Inhalt(dateien), std::set<std::string>{"b"});
  }

  // A run of which undo may remove nothing, only keep, stands in no older run's way: its record
  // becomes a rest (so marked by --verlauf), whether asked with --ja, without a terminal or for the
  // folder, and the next undo reaches the run before it, with the rest still kept.
  void nurBehaltenesStehtNichtImWeg_data() {
    QTest::addColumn<QStringList>("argumente");  // of the first undo; %Z% the target folder
    QTest::newRow("--ja") << QStringList{"--rueckgaengig", "--ja"};
    QTest::newRow("ohne Terminal") << QStringList{"--rueckgaengig"};
    QTest::newRow("mit Ordner") << QStringList{"--rueckgaengig", "%Z%", "--ja"};
  }
  void nurBehaltenesStehtNichtImWeg() {
    QFETCH(QStringList, argumente);
    const std::string ziel = NeuerOrdner();
    QCOMPARE(Ausfuehren({"--herstellen", Q(ziel)}, "A\nB\n").status, 0);
    QCOMPARE(Ausfuehren({"--herstellen", Q(ziel), "D"}, "f\n").status, 0);
    Schreiben(ziel + "/f", "x\n");

    const Lauf erster = Ausfuehren(argumente.replaceInStrings("%Z%", Q(ziel)));
    QCOMPARE(erster.status, 2);
    QVERIFY2(erster.fehler.startsWith("f\tgeändert, bleibt erhalten\n"), erster.fehler.constData());
    const QByteArrayList verlauf = Zeilen(Ausfuehren({"--verlauf"}).aus);
    QCOMPARE(verlauf.size(), 2);
    QVERIFY2(verlauf[0].endsWith("  1 Datei  (Rest; erneut: --rueckgaengig --reste)"), verlauf[0].constData());
    QVERIFY2(verlauf[1].endsWith("  2 Ordner"), verlauf[1].constData());

    const Lauf zweiter = Ausfuehren({"--rueckgaengig", "--ja"});
    QCOMPARE(zweiter.status, 2);
    const QByteArrayList zeilen = Zeilen(zweiter.aus);
    QCOMPARE(zeilen.size(), 4);
    QVERIFY2(zeilen[0].endsWith("  2 Ordner"), zeilen[0].constData());
    QVERIFY2(zeilen[1].endsWith("  1 Datei  (Rest)"), zeilen[1].constData());
    QCOMPARE(zeilen.mid(2), (QByteArrayList{"A", "B"}));
    QVERIFY2(zweiter.fehler.startsWith("f\tgeändert, bleibt erhalten\n"), zweiter.fehler.constData());
    QCOMPARE(Inhalt(ziel), std::set<std::string>{"f"});
  }

  // A file in the records' folder far larger than any record (sparse here, so it costs no disk)
  // is told damaged by its size, without being read: undo and --verlauf work in 1 GiB of address
  // space. In the newest one's place it blocks as a damaged record does and can be set aside; in
  // an older one's place it is no hindrance.
  void riesigeDatei_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("groesse");
    QTest::addColumn<bool>("imWeg");
    constexpr qint64 kGiB = qint64{1} << 30;
    QTest::newRow("neueste, 10 GiB") << "99999999999999999999-1.lauf" << 10 * kGiB << true;
    QTest::newRow("ältere, 2 GiB") << "00000000000000000001-1.lauf" << 2 * kGiB << false;
    QTest::newRow("unfertige ältere, 10 GiB") << "00000000000000000002-2.teil" << 10 * kGiB << false;
  }
  void riesigeDatei() {
    QFETCH(QString, name);
    QFETCH(qint64, groesse);
    QFETCH(bool, imWeg);
    const std::string ziel = NeuerOrdner();
    QCOMPARE(Ausfuehren({"--herstellen", Q(ziel)}, "A\nB\n").status, 0);
    const std::string riesig = zustand_.toStdString() + "/ordalis/" + name.toStdString();
    const int fd = ::open(riesig.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::ftruncate(fd, groesse), 0);
    ::close(fd);

    if (imWeg) {
      const Lauf lauf = MitGrenze({"--rueckgaengig", "--ja"}, RLIMIT_AS, kAdressraum);
      QCOMPARE(lauf.status, 1);
      QCOMPARE(lauf.fehler, "ordalis: " + Q(riesig).toUtf8() + ": Aufzeichnung beschädigt; nichts entfernt\n" +
                                "ordalis: zur Seite legen: ordalis --beiseitelegen " + Q(riesig).toUtf8() + "\n");
      QCOMPARE(Inhalt(ziel), (std::set<std::string>{"A/", "B/"}));
      const Lauf verlauf = MitGrenze({"--verlauf"}, RLIMIT_AS, kAdressraum);
      QCOMPARE(verlauf.status, 0);
      QCOMPARE(Zeilen(verlauf.aus).front(), Q(riesig).toUtf8() + "  beschädigt");
      QCOMPARE(MitGrenze({"--beiseitelegen", Q(riesig)}, RLIMIT_AS, kAdressraum).status, 0);
    }
    const Lauf lauf = MitGrenze({"--rueckgaengig", "--ja"}, RLIMIT_AS, kAdressraum);
    QCOMPARE(lauf.fehler, QByteArray());
    QCOMPARE(lauf.status, 0);
    QVERIFY(fs::is_empty(ziel));
    if (!imWeg) {
      const Lauf verlauf = MitGrenze({"--verlauf"}, RLIMIT_AS, kAdressraum);
      QCOMPARE(verlauf.status, 0);
      QCOMPARE(Zeilen(verlauf.aus), QByteArrayList{Q(riesig).toUtf8() + "  beschädigt"});
    }
  }

  // What an undo killed while it rewrote its record (with what it had to keep) left in the records'
  // folder stays while that undo lives and is removed by the next undo once it is dead: an undo
  // held in the middle of writing (tests/HalberRest.h), then killed with SIGKILL.
  void abgebrochenerRest() {
    const std::string ziel = NeuerOrdner();
    QByteArray namen;
    for (int i = 0; i < 100; ++i) namen += "Ordner mit Inhalt " + QByteArray::number(i) + "\n";
    QCOMPARE(Ausfuehren({"--herstellen", Q(ziel)}, namen).status, 0);
    for (int i = 0; i < 100; ++i) Schreiben(ziel + "/Ordner mit Inhalt " + std::to_string(i) + "/eigen", "");
    const std::string ablage = zustand_.toStdString() + "/ordalis";
    QCOMPARE(Versteckte(ablage).size(), 0u);
    const std::vector<std::string> protokolle = Sichtbare(ablage);
    QCOMPARE(protokolle.size(), 1u);

    HalberRest undo(ablage + "/" + protokolle.front());
    QVERIFY(undo.Wartet());
    QCOMPARE(Versteckte(ablage).size(), 1u);
    const Lauf waehrenddessen = Ausfuehren({"--rueckgaengig", "--ja"});
    QCOMPARE(waehrenddessen.status, 1);  // its record is in use
    QCOMPARE(Versteckte(ablage).size(), 1u);
    QVERIFY(undo.Toeten());
    QCOMPARE(Versteckte(ablage).size(), 1u);

    const Lauf danach = Ausfuehren({"--rueckgaengig", "--ja"});
    QCOMPARE(danach.status, 2);
    QCOMPARE(Versteckte(ablage), std::vector<std::string>{});
    QCOMPARE(Inhalt(ziel).size(), 200u);
  }

  // Without a terminal and without --ja nothing is removed: what would go is listed, a German
  // message says why, status 1. Answered on a terminal, "j" removes and anything else does not.
  void frage_data() {
    QTest::addColumn<QByteArray>("antwort");  // empty: no terminal
    QTest::addColumn<int>("status");
    QTest::newRow("kein Terminal") << QByteArray() << 1;
    QTest::newRow("Terminal, Eingabetaste") << QByteArray("\n") << 1;
    QTest::newRow("Terminal, n") << QByteArray("n\n") << 1;
    QTest::newRow("Terminal, jein") << QByteArray("jein\n") << 1;
    QTest::newRow("Terminal, j") << QByteArray("j\n") << 0;
    QTest::newRow("Terminal, Ja") << QByteArray(" Ja\n") << 0;
  }
  void frage() {
    QFETCH(QByteArray, antwort);
    QFETCH(int, status);
    const std::string ziel = NeuerOrdner();
    QCOMPARE(Ausfuehren({"--herstellen", Q(ziel)}, "Eins\nZwei\n").status, 0);
    if (antwort.isEmpty()) {
      const Lauf lauf = Ausfuehren({"--rueckgaengig"});
      QCOMPARE(lauf.status, 1);
      QCOMPARE(Zeilen(lauf.aus).mid(1), QByteArrayList({"Eins", "Zwei"}));
      QCOMPARE(lauf.fehler, QByteArray("ordalis: Ohne Terminal nur mit --ja; nichts entfernt\n"));
    } else {
      QByteArray gesehen;
      QCOMPARE(AmTerminal({"--rueckgaengig"}, antwort, gesehen), status);
      QVERIFY2(gesehen.contains("Eins\r\nZwei\r\nEntfernen? [j/N] "), gesehen.constData());
    }
    QCOMPARE(Inhalt(ziel), (status == 0 ? std::set<std::string>{} : std::set<std::string>{"Eins/", "Zwei/"}));
  }

  // With FOLDER the newest run into that folder is undone, whichever way the folder is named;
  // the runs into other folders stay. A folder without a run: nothing to undo.
  void ordnerWaehlt_data() {
    QTest::addColumn<QString>("wie");
    QTest::newRow("Pfad") << "Pfad";
    QTest::newRow("mit / am Ende") << "Schrägstrich";
    QTest::newRow("relativ") << "relativ";
    QTest::newRow("über einen Verweis") << "Verweis";
    QTest::newRow("eine Datei darin") << "Datei";
  }
  void ordnerWaehlt() {
    QFETCH(QString, wie);
    const std::string a = NeuerOrdner();
    const std::string b = NeuerOrdner();
    Schreiben(a + "/notiz.txt", "");
    QCOMPARE(Ausfuehren({"--herstellen", Q(a)}, "A1\nA2\n").status, 0);
    QCOMPARE(Ausfuehren({"--herstellen", Q(a)}, "A3\n").status, 0);
    QCOMPARE(Ausfuehren({"--herstellen", Q(b)}, "B\n").status, 0);
    std::string name = a;
    QString arbeitsordner;
    if (wie == "Schrägstrich") name = a + "//";
    if (wie == "relativ") {
      arbeitsordner = Q(fs::path(a).parent_path().native());
      name = "./" + fs::path(a).filename().native() + "/../" + fs::path(a).filename().native();
    }
    if (wie == "Verweis") {
      name = ordner_.path().toStdString() + "/verweis" + std::to_string(zustandZahl_);
      fs::create_directory_symlink(a, name);
    }
    if (wie == "Datei") name = a + "/notiz.txt";
    QCOMPARE(Zeilen(Ausfuehren({"--verlauf", Q(name)}, {}, arbeitsordner).aus).size(), 2);
    const Lauf lauf = Ausfuehren({"--rueckgaengig", Q(name), "--ja"}, {}, arbeitsordner);
    QCOMPARE(lauf.fehler, QByteArray());
    QCOMPARE(lauf.status, 0);
    QCOMPARE(Zeilen(lauf.aus).mid(1), QByteArrayList{"A3"});
    QCOMPARE(Inhalt(a), (std::set<std::string>{"A1/", "A2/", "notiz.txt"}));
    QCOMPARE(Inhalt(b), std::set<std::string>{"B/"});

    const std::string ohne = NeuerOrdner();
    const Lauf keiner = Ausfuehren({"--rueckgaengig", Q(ohne), "--ja"});
    QCOMPARE(keiner.status, 1);
    QCOMPARE(keiner.fehler,
             "ordalis: Keine Herstellung in " + Q(ohne).toUtf8() + ", die rückgängig gemacht werden kann\n");
  }

  // --verlauf lists the recorded runs, newest first, with their time, target and counts; a
  // preview and a run that made nothing leave no record; FOLDER lists only the runs into it.
  void verlauf() {
    const Lauf leer = Ausfuehren({"--verlauf"});
    QCOMPARE(leer.status, 0);
    QCOMPARE(leer.aus, QByteArray());
    QCOMPARE(leer.fehler, QByteArray("ordalis: Keine Herstellung aufgezeichnet\n"));
    const Lauf nichts = Ausfuehren({"--rueckgaengig", "--ja"});
    QCOMPARE(nichts.status, 1);
    QCOMPARE(nichts.fehler, QByteArray("ordalis: Keine Herstellung, die rückgängig gemacht werden kann\n"));

    const std::string a = NeuerOrdner();
    const std::string b = NeuerOrdner();
    QCOMPARE(Ausfuehren({"--herstellen", Q(a)}, "x/y\nz\n").status, 0);
    QCOMPARE(Ausfuehren({"--vorschau", Q(b)}, "v\n").status, 0);
    QCOMPARE(Ausfuehren({"--herstellen", Q(a)}, "z\n").status, 0);  // makes nothing
    QCOMPARE(Ausfuehren({"--herstellen", Q(b), "D"}, "d\n").status, 0);
    const QByteArrayList zeilen = Zeilen(Ausfuehren({"--verlauf"}).aus);
    QCOMPARE(zeilen.size(), 2);
    QVERIFY2(zeilen[0].endsWith("  " + Q(b).toUtf8() + "/  1 Datei"), zeilen[0].constData());
    QVERIFY2(zeilen[1].endsWith("  " + Q(a).toUtf8() + "/  3 Ordner"), zeilen[1].constData());
    QVERIFY(QDateTime::fromString(QString::fromUtf8(zeilen[0].left(16)), "yyyy-MM-dd HH:mm").isValid());
    QCOMPARE(Zeilen(Ausfuehren({"--verlauf", Q(a)}).aus), QByteArrayList{zeilen[1]});
  }

  // A target folder whose name holds a line break or a TAB: --verlauf and --rueckgaengig still
  // give one line per run and per entry, the path in the shell's $'...' form.
  void steuerzeichenImZiel() {
    const std::string ziel = NeuerOrdner() + "/zwei\nZeilen\tund Tab";
    QVERIFY(fs::create_directory(ziel));
    QCOMPARE(Ausfuehren({"--herstellen", Q(ziel)}, "a\nb\n").status, 0);
    std::string erwartet = "$'";
    for (char c : ziel + "/") erwartet += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
    erwartet += "'  2 Ordner";
    const QByteArrayList verlauf = Zeilen(Ausfuehren({"--verlauf"}).aus);
    QCOMPARE(verlauf.size(), 1);
    QVERIFY2(verlauf[0].endsWith("  " + QByteArray::fromStdString(erwartet)), verlauf[0].constData());
    const Lauf zurueck = Ausfuehren({"--rueckgaengig", "--ja", Q(ziel)});
    QCOMPARE(zurueck.status, 0);
    const QByteArrayList zeilen = Zeilen(zurueck.aus);
    QCOMPARE(zeilen.size(), 3);
    QCOMPARE(zeilen[0].mid(16), verlauf[0].mid(16));  // the same but for the minute
    QCOMPARE(zeilen.mid(1), (QByteArrayList{"a", "b"}));
    QVERIFY(fs::is_empty(ziel));
  }

  // The record cannot be written (the state folder is a file): the names are made all the same,
  // and the run says once that it cannot be undone, with a status of its own.
  void nichtAufgezeichnet() {
    const QString datei = ordner_.path() + "/zustand-datei";
    Schreiben(datei.toStdString(), "");
    zustand_ = datei;
    const std::string ziel = NeuerOrdner();
    const Lauf lauf = Ausfuehren({"--herstellen", Q(ziel)}, "a/b\nc\n");
    QCOMPARE(lauf.status, 3);
    QCOMPARE(lauf.fehler, QByteArray("ordalis: Nicht aufgezeichnet: diese Herstellung kann nicht rückgängig "
                                     "gemacht werden\n"));
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"a/", "a/b/", "c/"}));
  }

  // A damaged record newer than the run (it may be of a later run into the same folder): nothing
  // is removed, the file is named with how to set it aside, status 1. One older than the run is no
  // hindrance.
  void beschaedigt() {
    const std::string ziel = NeuerOrdner();
    const std::string ordner = zustand_.toStdString() + "/ordalis/";
    QCOMPARE(Ausfuehren({"--herstellen", Q(ziel)}, "a\n").status, 0);
    Schreiben(ordner + "00000000000000000001-1.lauf", "Unsinn\n");
    const std::string neu = ordner + "99999999999999999999-1.lauf";
    Schreiben(neu, "Unsinn\n");
    for (const QStringList& argumente : {QStringList{"--rueckgaengig", "--ja"},
                                         QStringList{"--rueckgaengig", Q(ziel), "--ja"}}) {
      const Lauf lauf = Ausfuehren(argumente);
      QCOMPARE(lauf.status, 1);
      QCOMPARE(lauf.fehler, "ordalis: " + Q(neu).toUtf8() + ": Aufzeichnung beschädigt; nichts entfernt\n" +
                                "ordalis: zur Seite legen: ordalis --beiseitelegen " + Q(neu).toUtf8() + "\n");
      QCOMPARE(Inhalt(ziel), std::set<std::string>{"a/"});
    }
    fs::remove(neu);
    QCOMPARE(Ausfuehren({"--rueckgaengig", "--ja"}).status, 0);
    QVERIFY(fs::is_empty(ziel));
  }

  // Wrong calls: a German message on standard error, status 1, nothing removed.
  void falscherAufruf_data() {
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QByteArray>("meldung");
    QTest::newRow("zwei Ordner") << QStringList{"--rueckgaengig", "/a", "/b"}
                                 << QByteArray("ordalis: Mehr als ein Ordner: /b");
    QTest::newRow("unbekannt") << QStringList{"--rueckgaengig", "--schnell"}
                               << QByteArray("ordalis: Unbekannte Angabe: --schnell");
    QTest::newRow("--ja ohne --rueckgaengig") << QStringList{"--verlauf", "--ja"}
                                              << QByteArray("ordalis: --ja nur mit --rueckgaengig");
    QTest::newRow("--ja allein") << QStringList{"--ja"} << QByteArray("ordalis: --rueckgaengig oder --verlauf fehlt");
    QTest::newRow("Fenster mit --ja") << QStringList{"--rueckgaengig-fenster", "--ja"}
                                      << QByteArray("ordalis: --ja nur mit --rueckgaengig");
    QTest::newRow("zwei Arten") << QStringList{"--rueckgaengig", "--verlauf"}
                                << QByteArray("ordalis: --rueckgaengig, --rueckgaengig-fenster");
    QTest::newRow("mit --herstellen") << QStringList{"--rueckgaengig", "--herstellen", "/a"}
                                      << QByteArray("ordalis: Unbekannte Angabe: --herstellen");
  }
  void falscherAufruf() {
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, meldung);
    const std::string ziel = NeuerOrdner();
    QCOMPARE(Ausfuehren({"--herstellen", Q(ziel)}, "bleibt\n").status, 0);
    const Lauf lauf = Ausfuehren(argumente);
    QCOMPARE(lauf.status, 1);
    QCOMPARE(lauf.aus, QByteArray());
    QVERIFY2(lauf.fehler.startsWith(meldung), lauf.fehler.constData());
    QCOMPARE(Inhalt(ziel), std::set<std::string>{"bleibt/"});
  }

  // "--help" with --rueckgaengig shows the options of undo.
  void hilfe() {
    const Lauf lauf = Ausfuehren({"--rueckgaengig", "--help"});
    QCOMPARE(lauf.status, 0);
    for (const char* option : {"--rueckgaengig", "--ja", "--verlauf", "--rueckgaengig-fenster", "--herstellen"})
      QVERIFY2(lauf.aus.contains(option), option);
  }

 private:
  static QString Q(const std::string& text) { return QString::fromStdString(text); }

  std::string NeuerOrdner() {
    const std::string ordner = ordner_.path().toStdString() + "/o" + std::to_string(++ordnerZahl_);
    fs::create_directory(ordner);
    return ordner;
  }

  QProcessEnvironment Umgebung() const {
    QProcessEnvironment umgebung = OhneAnzeige(ordner_.path() + "/konfiguration");
    umgebung.insert("XDG_STATE_HOME", zustand_);
    return umgebung;
  }

  Lauf Ausfuehren(const QStringList& argumente, const QByteArray& eingabe = {}, const QString& arbeitsordner = {}) {
    return BefehlAusfuehren(ORDALIS_PROGRAMM, argumente, Umgebung(), eingabe, arbeitsordner);
  }

  static constexpr rlim_t kAdressraum = rlim_t{1} << 30;

  // Runs the program with a limit of the resource (setrlimit), without a core file. Status -1
  // when it was ended by a signal.
  Lauf MitGrenze(const QStringList& argumente, int art, rlim_t grenze) {
    QProcess programm;
    programm.setProcessEnvironment(Umgebung());
    programm.setChildProcessModifier([art, grenze] {
      const rlimit kein{0, 0};
      ::setrlimit(RLIMIT_CORE, &kein);
      const rlimit wert{grenze, grenze};
      ::setrlimit(art, &wert);
    });
    programm.start(ORDALIS_PROGRAMM, argumente);
    Lauf lauf;
    if (!programm.waitForStarted(10000)) return lauf;
    programm.closeWriteChannel();
    if (!programm.waitForFinished(60000)) return lauf;
    lauf.aus = programm.readAllStandardOutput();
    lauf.fehler = programm.readAllStandardError();
    if (programm.exitStatus() == QProcess::NormalExit) lauf.status = programm.exitCode();
    return lauf;
  }

  // The names in the folder that start with a dot, and the others, sorted.
  static std::vector<std::string> Namen(const std::string& ordner, bool versteckt) {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner)) {
      const std::string name = e.path().filename().native();
      if ((name.front() == '.') == versteckt) namen.push_back(name);
    }
    std::sort(namen.begin(), namen.end());
    return namen;
  }
  static std::vector<std::string> Versteckte(const std::string& ordner) { return Namen(ordner, true); }
  static std::vector<std::string> Sichtbare(const std::string& ordner) { return Namen(ordner, false); }

  // Runs the program on a new pseudo-terminal as its standard input and both outputs; once it
  // has asked "[j/N]", types the answer. Returns the exit status (-1 when it did not end by
  // itself); gesehen receives what the terminal showed.
  int AmTerminal(const QStringList& argumente, const QByteArray& antwort, QByteArray& gesehen) {
    std::vector<std::string> worte{ORDALIS_PROGRAMM};
    for (const QString& a : argumente) worte.push_back(a.toStdString());
    std::vector<std::string> umgebung;
    for (const QString& paar : Umgebung().toStringList()) umgebung.push_back(paar.toStdString());
    std::vector<char*> argv, envp;
    for (std::string& w : worte) argv.push_back(w.data());
    for (std::string& u : umgebung) envp.push_back(u.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int terminal = -1;
    const pid_t kind = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (kind < 0) return -1;
    if (kind == 0) {
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    bool beantwortet = false;
    for (;;) {
      pollfd p{terminal, POLLIN, 0};
      if (::poll(&p, 1, 20000) <= 0) break;
      char puffer[4096];
      const ssize_t n = ::read(terminal, puffer, sizeof puffer);
      if (n <= 0) break;  // EIO once the program has ended
      gesehen.append(puffer, n);
      if (!beantwortet && gesehen.contains("[j/N] ")) {
        beantwortet = ::write(terminal, antwort.constData(), antwort.size()) == antwort.size();
      }
    }
    ::close(terminal);
    int status = 0;
    if (::waitpid(kind, &status, 0) != kind || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  QTemporaryDir ordner_;
  QString zustand_;
  int ordnerZahl_ = 0;
  int zustandZahl_ = 0;
};

QTEST_GUILESS_MAIN(RueckgaengigTest)
#include "RueckgaengigTest.moc"
