// The built program run as a process without a window, as a script or a terminal runs it: its
// standard input given, its outputs and exit status collected.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace ordalis::test {

struct Lauf {
  int status = -1;  // -1: did not start or did not end by itself within a minute
  QByteArray aus;
  QByteArray fehler;
};

// The environment of the test without any display, so that the child cannot reach a window
// system; the settings go to konfiguration.
inline QProcessEnvironment OhneAnzeige(const QString& konfiguration) {
  QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) umgebung.remove(name);
  umgebung.insert("XDG_CONFIG_HOME", konfiguration);
  return umgebung;
}

inline Lauf BefehlAusfuehren(const QString& programmDatei, const QStringList& argumente,
                             const QProcessEnvironment& umgebung, const QByteArray& eingabe = {},
                             const QString& arbeitsordner = {}) {
  QProcess programm;
  programm.setProcessEnvironment(umgebung);
  if (!arbeitsordner.isEmpty()) programm.setWorkingDirectory(arbeitsordner);
  programm.start(programmDatei, argumente);
  Lauf lauf;
  if (!programm.waitForStarted(10000)) return lauf;
  programm.write(eingabe);
  programm.closeWriteChannel();
  if (!programm.waitForFinished(60000) || programm.exitStatus() != QProcess::NormalExit) return lauf;
  lauf.status = programm.exitCode();
  lauf.aus = programm.readAllStandardOutput();
  lauf.fehler = programm.readAllStandardError();
  return lauf;
}

}  // namespace ordalis::test
