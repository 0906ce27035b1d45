#include "app/Vorlagenwahl.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace ordalis {

QString VorlagenOrdner() {
  const QString vorlagen = QStandardPaths::writableLocation(QStandardPaths::TemplatesLocation);
  // Without xdg-user-dirs Qt names "~/Templates" whether it exists or not; an absent folder is
  // no place to start.
  if (!vorlagen.isEmpty() && QFileInfo(vorlagen).isDir()) return vorlagen;
  return QDir::homePath();
}

QString VorlageAuswaehlen(QWidget* eltern, const QString& bisher) {
  const QString vorlagen = VorlagenOrdner();
  const QFileInfo vorher(bisher);
  const bool vorherDa = !bisher.isEmpty() && vorher.isFile();
  // Qt's own chooser, as for the folder search: its side bar can be set, a native one's cannot.
  QFileDialog auswahl(eltern, QStringLiteral("Vorlage für die neuen Dateien"), vorherDa ? vorher.path() : vorlagen);
  auswahl.setObjectName(QStringLiteral("Vorlagenwahl"));
  auswahl.setOption(QFileDialog::DontUseNativeDialog);
  auswahl.setFileMode(QFileDialog::ExistingFile);
  auswahl.setAcceptMode(QFileDialog::AcceptOpen);
  QList<QUrl> seiten = {QUrl::fromLocalFile(vorlagen)};
  if (vorlagen != QDir::homePath()) seiten << QUrl::fromLocalFile(QDir::homePath());
  if (vorherDa && vorher.path() != vorlagen && vorher.path() != QDir::homePath())
    seiten << QUrl::fromLocalFile(vorher.path());
  auswahl.setSidebarUrls(seiten);
  if (vorherDa) auswahl.selectFile(vorher.fileName());
  if (auswahl.exec() != QDialog::Accepted || auswahl.selectedFiles().isEmpty()) return {};
  return auswahl.selectedFiles().constFirst();
}

}  // namespace ordalis
