// The built program as a whole: started as a process on its own X server, driven by xdotool
// as a user would, and ended with the exit status of each described end.
#include <QDir>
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

  // A target path that names nothing: the error box, and after its OK the exit status 1.
  void fehlenderPfad() {
    QProcess programm;
    Starten(programm, {ordner_.path() + "/fehlt"});
    const QString box = Fenster("Abbruch");
    QVERIFY(!box.isEmpty());
    QVERIFY(Xdotool({"windowfocus", "--sync", box}));
    QVERIFY(Xdotool({"key", "Return"}));
    QVERIFY(programm.waitForFinished(15000));
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programm.exitCode(), 1);
  }

  // Escape ends the program normally: exit status 0, nothing created.
  void escape() {
    QProcess programm;
    const QString ziel = Ziel("escape");
    Starten(programm, {ziel});
    const QString fenster = Fenster("Ordalis \\(Version 9\\)");
    QVERIFY(!fenster.isEmpty());
    QVERIFY(Xdotool({"windowfocus", "--sync", fenster}));
    QVERIFY(Xdotool({"key", "Escape"}));
    QVERIFY(programm.waitForFinished(15000));
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programm.exitCode(), 0);
    QVERIFY(QDir(ziel).isEmpty());
  }

  // Typed names and the folder button pressed from the keyboard: the folders exist, exit status 0.
  void herstellen() {
    QProcess programm;
    const QString ziel = Ziel("herstellen");
    Starten(programm, {ziel, "V"});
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

 private:
  void Starten(QProcess& programm, const QStringList& argumente) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("DISPLAY", anzeige_);
    umgebung.insert("QT_QPA_PLATFORM", "xcb");
    programm.setProcessEnvironment(umgebung);
    programm.setProgram(ORDALIS_PROGRAMM);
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
    QProcess suche;
    suche.setProcessEnvironment(Umgebung());
    suche.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", muster});
    if (!suche.waitForFinished(15000)) {
      suche.kill();
      suche.waitForFinished();
      return {};
    }
    return QString::fromLatin1(suche.readAllStandardOutput()).split('\n').first().trimmed();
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
