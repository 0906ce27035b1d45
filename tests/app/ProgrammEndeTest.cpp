// The built program as a whole: started as a process on its own X server, driven by xdotool
// as a user would, and ended with the exit status of each described end. Each test starts its
// own copy of the program in a temporary folder, so the settings file lies there and the build
// folder stays untouched.
#include <signal.h>
#include <sys/resource.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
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

  // Ctrl+V while the clipboard's owner answers one request for its text and then is gone (a
  // program that closes as the user pastes; xclip -loops 1): the program goes on, the pasted names
  // stand below the typed one, and the folder button makes them all; exit status 0.
  void einfuegenVonGehenderAblage() {
    if (QStandardPaths::findExecutable("xclip").isEmpty())
      QSKIP("xclip is needed (scripts/install-deps.sh installs it)");
    QProcess programm;
    const QString ziel = Ziel("ablage");
    Starten(programm, ProgrammKopie("ablage"), {ziel, "V"});
    const QString fenster = Fenster("Ordalis \\(Version 9\\)");
    QVERIFY(!fenster.isEmpty());
    QVERIFY(Xdotool({"windowfocus", "--sync", fenster}));
    QVERIFY(Xdotool({"type", "--delay", "20", "Akte"}));
    QVERIFY(Xdotool({"key", "Return"}));

    QProcess besitzer;
    besitzer.setProcessEnvironment(Umgebung());
    besitzer.start("xclip", {"-selection", "clipboard", "-loops", "1", "-quiet"});
    QVERIFY(besitzer.waitForStarted(10000));
    besitzer.write("Jahr/Monat\nRechnungen");
    besitzer.closeWriteChannel();
    // Asking for the formats is no request for the text: xclip still holds the clipboard after it.
    QTRY_VERIFY_WITH_TIMEOUT(Ablageformate().contains("UTF8_STRING"), 15000);
    QVERIFY(Xdotool({"key", "ctrl+v"}));
    QVERIFY(besitzer.waitForFinished(15000));
    QCOMPARE(besitzer.exitCode(), 0);

    // Tab leads from the editor to the only create button, the space bar presses it.
    QVERIFY(Xdotool({"key", "Tab", "space"}));
    QVERIFY(programm.waitForFinished(15000));
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programm.exitCode(), 0);
    QCOMPARE(QDir(ziel).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"Akte", "Jahr", "Rechnungen"}));
    QVERIFY(QFileInfo(ziel + "/Jahr/Monat").isDir());
  }

  // The main window's close box while a run makes 180.000 folders: the window system's request
  // (WM_DELETE_WINDOW, as a window manager sends it) cancels the run as "Abbrechen" does, although
  // the window is blocked by the small progress window; the program stays with its list and says
  // how far it came, and ends normally afterwards.
  void schliessenWaehrendHerstellung() {
    if (QStandardPaths::findExecutable("xclip").isEmpty())
      QSKIP("xclip is needed (scripts/install-deps.sh installs it)");
    QProcess programm;
    const QString ziel = Ziel("schliessen");
    Starten(programm, ProgrammKopie("schliessen"), {ziel, "V"});
    const QString fenster = Fenster("Ordalis \\(Version 9\\)");
    QVERIFY(!fenster.isEmpty());
    QVERIFY(Xdotool({"windowfocus", "--sync", fenster}));
    QProcess besitzer;
    besitzer.setProcessEnvironment(Umgebung());
    besitzer.start("xclip", {"-selection", "clipboard", "-loops", "1", "-quiet"});
    QVERIFY(besitzer.waitForStarted(10000));
    QByteArray liste;
    for (int i = 1; i <= 60'000; ++i) liste += "Ordner " + QByteArray::number(i) + "/Unter/Ganz\n";
    besitzer.write(liste);
    besitzer.closeWriteChannel();
    QTRY_VERIFY_WITH_TIMEOUT(Ablageformate().contains("UTF8_STRING"), 15000);
    QVERIFY(Xdotool({"key", "ctrl+v"}));
    QVERIFY(besitzer.waitForFinished(15000));
    const auto anzahl = [&] {
      return std::distance(std::filesystem::recursive_directory_iterator(ziel.toStdString()),
                           std::filesystem::recursive_directory_iterator());
    };
    QVERIFY(Xdotool({"key", "alt+v"}));
    // Sent once the run has begun to make folders (before, the window is not blocked yet).
    QTRY_VERIFY_WITH_TIMEOUT(anzahl() > 0, 15000);
    QVERIFY(Schliessen(fenster.toUInt()));
    // The run stops: the progress window goes (if it came at all), and nothing more is made.
    QTRY_VERIFY_WITH_TIMEOUT(Fenster("Herstellen \\(Ordalis\\)", true).isEmpty(), 15000);
    const auto gemacht = anzahl();
    QVERIFY(gemacht < 180'000);
    QTest::qWait(500);
    QCOMPARE(anzahl(), gemacht);
    QCOMPARE(programm.state(), QProcess::Running);
    // The box says how far it came; Return closes it, Escape then ends the program.
    QVERIFY(Xdotool({"key", "--delay", "200", "Return", "Escape"}));
    QVERIFY(programm.waitForFinished(15000));
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programm.exitCode(), 0);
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

  // The undo actions of the desktop entry and of the file managers, their command lines run as
  // the desktop runs them: the entry's and Dolphin's Exec line split into words, %f one word with
  // the folder; Thunar's command through a shell with %f quoted as Thunar quotes it; the Nautilus
  // script with the folder selected. "ordalis" is the built program, found in PATH. The folder's
  // name holds blanks, quotes and a '$'. The window asks, Alt+E removes the run into that folder
  // (the entry's action: the newest run), Return closes the result box, exit status 0.
  void rueckgaengigAktion_data() {
    QTest::addColumn<QString>("aktion");
    for (const char* aktion : {"Anwendungsmenü", "Dolphin", "Thunar", "Nautilus"}) QTest::newRow(aktion) << aktion;
  }
  void rueckgaengigAktion() {
    QFETCH(QString, aktion);
    const QString zustand = ordner_.path() + "/zustand-" + aktion;
    const QString ziel = Ziel("R\u00FCck \"g\u00E4ngig\" $HOME 'x' " + aktion);
    const QString anderer = Ziel("anderer-" + aktion);
    QCOMPARE(Herstellen(zustand, ziel, "Neu/Innen\nZwei\n"), 0);
    QCOMPARE(Herstellen(zustand, anderer, "Neuer\n"), 0);

    const QString pfad = ordner_.path() + "/pfad";
    QDir().mkpath(pfad);
    QFile::link(ORDALIS_PROGRAMM, pfad + "/ordalis");
    QProcessEnvironment umgebung = Umgebung();
    umgebung.insert("QT_QPA_PLATFORM", "xcb");
    umgebung.insert("XDG_STATE_HOME", zustand);
    umgebung.insert("XDG_CONFIG_HOME", ordner_.path() + "/konfiguration");
    umgebung.insert("PATH", pfad + ':' + umgebung.value("PATH"));
    const QString packaging = QStringLiteral(ORDALIS_QUELLEN) + "/packaging/";
    QStringList befehl;
    if (aktion == "Anwendungsmenü" || aktion == "Dolphin") {
      const QString datei = packaging + (aktion == "Dolphin" ? "kio/ordalis.desktop" : "de.ordalis.Ordalis.desktop");
      befehl = AktionsBefehl(datei, "Rueckgaengig").split(' ');
      befehl.replaceInStrings(QRegularExpression("^%f$"), ziel);
      // The launcher looks the program up in PATH (QProcess would in its own).
      befehl[0] = QStandardPaths::findExecutable(befehl[0], {pfad});
    } else if (aktion == "Thunar") {
      QFile uca(packaging + "thunar/ordalis-uca.xml");
      QVERIFY(uca.open(QIODevice::ReadOnly));
      const QRegularExpressionMatch treffer =
          QRegularExpression("<unique-id>ordalis-rueckgaengig</unique-id>\\s*<command>([^<]*)</command>")
              .match(QString::fromUtf8(uca.readAll()));
      QVERIFY(treffer.hasMatch());
      QString gequotet = ziel;
      gequotet.replace('\'', "'\\''");
      befehl = QStringList{"sh", "-c", treffer.captured(1).replace("%f", '\'' + gequotet + '\'')};
    } else {
      umgebung.insert("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS", ziel + '\n');
      befehl = QStringList{packaging + "nautilus/Letzte Herstellung hier r\u00FCckg\u00E4ngig (Ordalis)"};
    }
    QVERIFY(befehl.size() >= 1);

    QProcess programm;
    programm.setProcessEnvironment(umgebung);
    programm.setWorkingDirectory(ordner_.path());
    programm.start(befehl.takeFirst(), befehl);
    QVERIFY(programm.waitForStarted(10000));
    const QString titel = "Letzte Herstellung r\u00FCckg\u00E4ngig \\(Ordalis\\)";
    const QString fenster = Fenster(titel);
    QVERIFY(!fenster.isEmpty());
    QVERIFY(Xdotool({"windowfocus", "--sync", fenster}));
    QVERIFY(Xdotool({"key", "alt+e"}));
    // The result box has the same title. (A bound for a busy machine, where every look starts xdotool.)
    const auto ergebnisbox = [&] {
      const QStringList alle = Fenster(titel, true);
      return !alle.isEmpty() && !alle.contains(fenster);
    };
    QTRY_VERIFY_WITH_TIMEOUT(ergebnisbox(), 60000);
    QVERIFY(Xdotool({"windowfocus", "--sync", Fenster(titel, true).first()}));
    QVERIFY(Xdotool({"key", "Return"}));
    QVERIFY(programm.waitForFinished(15000));
    QCOMPARE(programm.exitCode(), 0);
    const bool nurNeuester = aktion == "Anwendungsmenü";
    QCOMPARE(QDir(ziel).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             nurNeuester ? QStringList({"Neu", "Zwei"}) : QStringList());
    QCOMPARE(QDir(anderer).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             nurNeuester ? QStringList() : QStringList{"Neuer"});
    // No settings file, neither beside the program nor in the user's folder.
    QVERIFY(!QFileInfo::exists(QFileInfo(ORDALIS_PROGRAMM).path() + "/ordalis_CHS1.CFG"));
    QVERIFY(!QFileInfo::exists(ordner_.path() + "/konfiguration"));
  }

 private:
  // The command line of the desktop action in the desktop file: its Exec value.
  static QString AktionsBefehl(const QString& datei, const QString& aktion) {
    QFile eintrag(datei);
    if (!eintrag.open(QIODevice::ReadOnly)) return {};
    bool drin = false;
    for (const QString& zeile : QString::fromUtf8(eintrag.readAll()).split('\n')) {
      if (zeile.startsWith('[')) drin = zeile == "[Desktop Action " + aktion + ']';
      if (drin && zeile.startsWith("Exec=")) return zeile.mid(5);
    }
    return {};
  }

  // A creation run of the names into the folder by the program without a window, recorded in zustand.
  int Herstellen(const QString& zustand, const QString& ziel, const QByteArray& namen) {
    QProcess programm;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("XDG_STATE_HOME", zustand);
    programm.setProcessEnvironment(umgebung);
    programm.start(ORDALIS_PROGRAMM, {"--herstellen", ziel});
    programm.write(namen);
    programm.closeWriteChannel();
    return programm.waitForFinished(15000) ? programm.exitCode() : -1;
  }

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

  // The formats the clipboard's owner offers (xclip -o -t TARGETS), one a line; empty while the
  // clipboard has no owner.
  QString Ablageformate() {
    QProcess frage;
    frage.setProcessEnvironment(Umgebung());
    frage.start("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"});
    if (!frage.waitForFinished(15000)) {
      frage.kill();
      frage.waitForFinished();
      return {};
    }
    return QString::fromLatin1(frage.readAllStandardOutput());
  }

  // Asks the window's program to close it, as a window manager does for the close box: the
  // message WM_PROTOCOLS with WM_DELETE_WINDOW.
  bool Schliessen(std::uint32_t fenster) {
    xcb_connection_t* verbindung = xcb_connect(anzeige_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(verbindung)) {
      xcb_disconnect(verbindung);
      return false;
    }
    const auto atom = [&](const char* name) {
      xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(
          verbindung, xcb_intern_atom(verbindung, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
      const xcb_atom_t wert = antwort != nullptr ? antwort->atom : XCB_NONE;
      std::free(antwort);
      return wert;
    };
    xcb_client_message_event_t botschaft{};
    botschaft.response_type = XCB_CLIENT_MESSAGE;
    botschaft.format = 32;
    botschaft.window = fenster;
    botschaft.type = atom("WM_PROTOCOLS");
    botschaft.data.data32[0] = atom("WM_DELETE_WINDOW");
    botschaft.data.data32[1] = XCB_CURRENT_TIME;
    // A round trip: the server has handled the message before the connection goes.
    const xcb_void_cookie_t gesendet = xcb_send_event_checked(verbindung, 0, fenster, XCB_EVENT_MASK_NO_EVENT,
                                                              reinterpret_cast<const char*>(&botschaft));
    xcb_generic_error_t* fehler = xcb_request_check(verbindung, gesendet);
    const bool ok = fehler == nullptr;
    std::free(fehler);
    return ok;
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
