// The built program as a whole: started as a process on its own X server, driven by xdotool
// as a user would, and ended with the exit status of each described end. Each test starts its
// own copy of the program in a temporary folder, so the settings file lies there and the build
// folder stays untouched.
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class ProgrammEndeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
      QSKIP("Xvfb and xdotool are needed (scripts/install-deps.sh installs them)");
    server_.setProgram("Xvfb");
    server_.setArguments({"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    server_.start();
    QVERIFY(server_.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(server_.canReadLine(), 10000);
    anzeige_ = ':' + QString::fromLatin1(server_.readLine()).trimmed();
    QVERIFY(anzeige_.size() > 1);
  }

  void cleanupTestCase() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    server_.waitForFinished(5000);
  }

  // The two ends at start-up, each after an error box whose caption ends in "Abbruch" and its OK,
  // with the exit status 1: a target path that names nothing; a settings file that cannot be read
  // (a folder in its place), which stays as it was.
  void abbruch_data() {
    QTest::addColumn<bool>("zielFehlt");
    QTest::newRow("Pfad fehlt") << true;
    QTest::newRow("Einstellungsdatei unlesbar") << false;
  }
  void abbruch() {
    QFETCH(bool, zielFehlt);
    QProcess programm;
    const QString kopie = ProgrammKopie(QTest::currentDataTag());
    const QString einstellungen = QFileInfo(kopie).path() + "/ordalis_CHS1.CFG";
    if (!zielFehlt) QVERIFY(QDir().mkpath(einstellungen));
    Starten(programm, kopie, {zielFehlt ? ordner_.path() + "/fehlt" : Ziel("abbruch-ziel")});
    const QString box = Fenster("Abbruch");
    QVERIFY(!box.isEmpty());
    QVERIFY(Xdotool({"windowfocus", "--sync", box}));
    QVERIFY(Xdotool({"key", "Return"}));
    QVERIFY(programm.waitForFinished(15000));
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programm.exitCode(), 1);
    if (!zielFehlt) QVERIFY(QFileInfo(einstellungen).isDir());
  }

  // Escape ends the program normally: exit status 0, nothing created, the settings saved beside it.
  void escape() {
    QProcess programm;
    const QString ziel = Ziel("escape");
    const QString kopie = ProgrammKopie("escape");
    Starten(programm, kopie, {ziel});
    const QString fenster = Fenster("Ordalis \\(Version 9\\)");
    QVERIFY(!fenster.isEmpty());
    QVERIFY(Xdotool({"windowfocus", "--sync", fenster}));
    QVERIFY(Xdotool({"key", "Escape"}));
    QVERIFY(programm.waitForFinished(15000));
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programm.exitCode(), 0);
    QVERIFY(QDir(ziel).isEmpty());
    // Written by the save: the start-up load alone leaves a file without blocks ("0").
    QFile einstellungen(QFileInfo(kopie).path() + "/ordalis_CHS1.CFG");
    QVERIFY(einstellungen.open(QIODevice::ReadOnly));
    QVERIFY(einstellungen.readAll().contains("\r\n17\r\n"));
  }

  // Typed names and the folder button pressed from the keyboard: the folders exist, exit status 0.
  void herstellen() {
    QProcess programm;
    const QString ziel = Ziel("herstellen");
    Starten(programm, ProgrammKopie("herstellen"), {ziel, "V"});
    const QString fenster = Fenster("Ordalis \\(Version 9\\)");
    QVERIFY(!fenster.isEmpty());
    QVERIFY(Xdotool({"windowfocus", "--sync", fenster}));
    QVERIFY(Xdotool({"type", "--delay", "20", "Akte"}));
    QVERIFY(Xdotool({"key", "Return"}));
    QVERIFY(Xdotool({"type", "--delay", "20", "Jahr/Monat"}));
    // Tab leads from the editor to the only create button, the space bar presses it.
    QVERIFY(Xdotool({"key", "Tab", "space"}));
    QVERIFY(programm.waitForFinished(15000));
    QCOMPARE(programm.exitCode(), 0);
    QVERIFY(QFileInfo(ziel + "/Akte").isDir());
    QVERIFY(QFileInfo(ziel + "/Jahr/Monat").isDir());
  }

  // A save past the file size limit: the write fails instead of the signal SIGXFSZ ending the
  // program, so the error box appears, the program stays open with its list, and the previous
  // settings file stays byte for byte.
  void speichernUeberDateiGroessenGrenze() {
    const QString kopie = ProgrammKopie("grenze");
    const QString einstellungen = QFileInfo(kopie).path() + "/ordalis_CHS1.CFG";
    {
      QProcess erster;
      Starten(erster, kopie, {Ziel("grenze")});
      const QString fenster = Fenster("Ordalis \\(Version 9\\)");
      QVERIFY(!fenster.isEmpty());
      QVERIFY(Xdotool({"windowfocus", "--sync", fenster}));
      QVERIFY(Xdotool({"key", "Escape"}));
      QVERIFY(erster.waitForFinished(15000));
      QCOMPARE(erster.exitCode(), 0);
    }
    QFile datei(einstellungen);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    const QByteArray vorher = datei.readAll();
    datei.close();

    QProcess programm;
    const rlim_t grenze = static_cast<rlim_t>(vorher.size()) + 16;
    programm.setChildProcessModifier([grenze] {
      ::signal(SIGXFSZ, SIG_DFL);
      struct rlimit eng {};
      ::getrlimit(RLIMIT_FSIZE, &eng);
      eng.rlim_cur = grenze;
      ::setrlimit(RLIMIT_FSIZE, &eng);
    });
    Starten(programm, kopie, {Ziel("grenze")});
    const QString fenster = Fenster("Ordalis \\(Version 9\\)");
    QVERIFY(!fenster.isEmpty());
    QVERIFY(Xdotool({"windowfocus", "--sync", fenster}));
    QVERIFY(Xdotool({"type", "--delay", "10", "Ein Name, der nicht mehr in die Datei passt"}));
    QVERIFY(Xdotool({"key", "Escape"}));
    // The error box carries the main window's title: two visible windows of that name.
    QTRY_COMPARE_WITH_TIMEOUT(Fenster("Ordalis \\(Version 9\\)", true).size(), 2, 15000);
    QCOMPARE(programm.state(), QProcess::Running);
    QStringList box = Fenster("Ordalis \\(Version 9\\)", true);
    box.removeAll(fenster);
    QCOMPARE(box.size(), 1);
    QVERIFY(Xdotool({"windowfocus", "--sync", box.first()}));
    QVERIFY(Xdotool({"key", "Return"}));
    QTRY_COMPARE_WITH_TIMEOUT(Fenster("Ordalis \\(Version 9\\)", true).size(), 1, 15000);
    QVERIFY(!programm.waitForFinished(500));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(datei.readAll(), vorher);
    programm.terminate();
    QVERIFY(programm.waitForFinished(15000));
  }

 private:
  // A copy of the built program, alone in a new folder of the temporary folder.
  QString ProgrammKopie(const QString& name) {
    const QString ordner = ordner_.path() + "/programm-" + name;
    const QString kopie = ordner + "/ordalis";
    if (!QDir().mkpath(ordner) || !QFile::copy(ORDALIS_PROGRAMM, kopie)) return {};
    return kopie;
  }

  void Starten(QProcess& programm, const QString& programmDatei, const QStringList& argumente) {
    QVERIFY(!programmDatei.isEmpty());
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("DISPLAY", anzeige_);
    umgebung.insert("QT_QPA_PLATFORM", "xcb");
    programm.setProcessEnvironment(umgebung);
    // Should the program folder ever not be writable, the settings go to a temporary folder too.
    umgebung.insert("XDG_CONFIG_HOME", ordner_.path() + "/konfiguration");
    programm.setProgram(programmDatei);
    programm.setArguments(argumente);
    programm.start();
    QVERIFY(programm.waitForStarted(10000));
  }

  QString Ziel(const QString& name) {
    const QString ziel = ordner_.path() + '/' + name;
    QDir().mkpath(ziel);
    return ziel;
  }

  // The id of the first visible window whose name matches the pattern; empty after 15 seconds.
  QString Fenster(const QString& muster) {
    const QStringList alle = Fenster(muster, false);
    return alle.isEmpty() ? QString() : alle.first();
  }

  // The ids of all visible windows whose name matches the pattern; sofort: without waiting for one.
  QStringList Fenster(const QString& muster, bool sofort) {
    QProcess suche;
    suche.setProcessEnvironment(Umgebung());
    QStringList argumente{"search", "--onlyvisible", "--name", muster};
    if (!sofort) argumente.insert(1, "--sync");
    suche.start("xdotool", argumente);
    if (!suche.waitForFinished(15000)) {
      suche.kill();
      suche.waitForFinished();
      return {};
    }
    return QString::fromLatin1(suche.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }

  bool Xdotool(const QStringList& argumente) {
    QProcess befehl;
    befehl.setProcessEnvironment(Umgebung());
    befehl.start("xdotool", argumente);
    return befehl.waitForFinished(15000) && befehl.exitCode() == 0;
  }

  QProcessEnvironment Umgebung() const {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("DISPLAY", anzeige_);
    return umgebung;
  }

  QProcess server_;
  QString anzeige_;
  QTemporaryDir ordner_;
};

QTEST_GUILESS_MAIN(ProgrammEndeTest)
#include "ProgrammEndeTest.moc"
