/*
 * Reads and writes groups of values in one INI file, opened anew for each call, so nothing is kept
 * in memory between calls.
 */
#include "ui/Zusatzeinstellungen.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ordalis {

QString ZusatzDatei() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/ordalis/ordalis.conf");
}

QVariantMap ZusatzLesen(const QString& gruppe, const QVariantMap& vorgaben) {
  QSettings datei(ZusatzDatei(), QSettings::IniFormat);
  datei.beginGroup(gruppe);
  QVariantMap werte;
  for (auto it = vorgaben.begin(); it != vorgaben.end(); ++it) werte.insert(it.key(), datei.value(it.key(), it.value()));
  return werte;
}

bool ZusatzSchreiben(const QString& gruppe, const QVariantMap& werte) {
  const QString pfad = ZusatzDatei();
  if (!QDir().mkpath(QFileInfo(pfad).path())) return false;
  QSettings datei(pfad, QSettings::IniFormat);
  datei.beginGroup(gruppe);
  for (auto it = werte.begin(); it != werte.end(); ++it) datei.setValue(it.key(), it.value());
  datei.endGroup();
  // Writes the file now, so that status() tells how the writing went; otherwise it would happen
  // later, after the result had been returned.
  datei.sync();
  return datei.status() == QSettings::NoError;
}

}  // namespace ordalis
