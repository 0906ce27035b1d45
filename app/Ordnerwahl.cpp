/*
 * Lets the user choose a folder to search in and turns a folder's structure into names for the
 * picker. The chooser hands back the folder and the state of its check box. Reading a structure
 * hands back either its paths or, when there are too many, an empty result with a flag set, for
 * which the last function words the message.
 */
#include "app/Ordnerwahl.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLocale>

#include "lib/Ordnerstruktur.h"
#include "ui/TextQt.h"

namespace ordalis {

Text SuchOrdnerWaehlen(QWidget* eltern, bool& struktur) {
  // Qt's own chooser: only it can carry a check box of ours (a native one cannot).
  QFileDialog auswahl(eltern, QStringLiteral("Wo soll gesucht werden?"), QDir::homePath());
  auswahl.setOption(QFileDialog::DontUseNativeDialog);
  auswahl.setFileMode(QFileDialog::Directory);
  auswahl.setOption(QFileDialog::ShowDirsOnly);
  auto* CheStruktur = new QCheckBox(QStringLiteral("mit allen &Unterordnern (Ordnerstruktur)"), &auswahl);
  CheStruktur->setObjectName(QStringLiteral("CheStruktur"));
  CheStruktur->setAccessibleName(QStringLiteral("mit allen Unterordnern (Ordnerstruktur)"));
  if (auto* raster = qobject_cast<QGridLayout*>(auswahl.layout()))
    raster->addWidget(CheStruktur, raster->rowCount(), 0, 1, raster->columnCount());
  // Cleared before the dialog opens, so that cancelling gives an empty folder together with false
  // even when the box had been ticked.
  struktur = false;
  if (auswahl.exec() != QDialog::Accepted || auswahl.selectedFiles().isEmpty()) return {};
  struktur = CheStruktur->isChecked();
  return AusQt(auswahl.selectedFiles().constFirst());
}

GefundeneNamen StrukturNamen(const Text& ordner, bool& zuViele) {
  GefundeneNamen namen;
  // Not const, since the loop below moves the paths out of it.
  Ordnerstruktur struktur = StrukturLesen(NachUtf8(ordner), false);
  zuViele = struktur.zuViele;
  if (zuViele) return namen;
  namen.verzeichnisse.reserve(struktur.pfade.size() + 1);
  for (Text& pfad : struktur.pfade) namen.verzeichnisse.push_back(std::move(pfad));
  return namen;
}

QString StrukturZuGrossText() {
  return QStringLiteral("Mehr als %1 Ordner: Die Ordnerstruktur ist zu groß für die Liste.")
      .arg(QLocale(QLocale::German).toString(static_cast<qulonglong>(kStrukturHoechstens)));
}

}  // namespace ordalis
