// _Form_Dateien: the found-names picker "gefundene Namen" (Tdd). It lists found folder names
// (each marked "[ ] ") before found file names; its buttons hand all of them, only the folders,
// only the files or the selected entries to the name editor, one name per line. Enter in the list
// takes the selected entries as "nur Ausgewählte" does; with none selected it does nothing.
#pragma once

#include <QList>
#include <QString>

#include "dialogs/NamenDialog.h"
#include "lib/Text.h"

class QListWidget;
class QPushButton;

namespace ordalis {

class Tdd : public NamenDialog {
  Q_OBJECT

 public:
  // namenEditor (may be null) gets the keyboard focus whenever the picker closes, and after
  // GefundeneNamenZeigen when nothing was shown, each time only while it is visible and enabled.
  // Each taking button hands its names out (namenGewaehlt): in list order, each followed by
  // CR LF, folder entries without their marker (an empty entry as an empty line); nothing when
  // it takes no item. Then the picker closes.
  explicit Tdd(QWidget* namenEditor = nullptr, QWidget* parent = nullptr);

  QListWidget* DateiList;  // extended selection, kept in the order added
  QPushButton* AButton;    // "Abbrechen", first in the tab order; Escape presses it
  QPushButton* OKButton;   // "nur Ausgewählte"
  QPushButton* AlleButton;
  QPushButton* VButton;    // "nur Verzeichnisse"
  QPushButton* DButton;    // "nur Dateien"

  // Refills DateiList from two one-based lists (element 0 unused), in their order: first each
  // folder name as "[ ] " + name (an empty name as an empty line), then each file name as it is.
  // A name equal to the one just before it in its own list (exact, letter case counts) is left
  // out. Nothing is selected afterwards. Returns the number of items.
  // Folders {"", "A", "A", "", "a"}, files {"", "b", "b"} -> "[ ] A", "", "[ ] a", "b"; 3 folder entries.
  int ListeFuellen(const TextListe& verzeichnisNamen, const TextListe& dateiNamen);

  // The number of folder entries: items 0 to VerzeichnisEintraege() - 1 are folders, the rest
  // files. The buttons go by this position, never by the marker.
  int VerzeichnisEintraege() const { return verzeichnisEintraege_; }

  // ListeFuellen; then, when the list is not empty, centres the picker over hauptfenster (kept
  // inside the work area) and shows it modally; returns after it has closed. Either way the name
  // editor gets the focus at the end.
  void GefundeneNamenZeigen(const TextListe& verzeichnisNamen, const TextListe& dateiNamen,
                            const QWidget& hauptfenster);

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void FormCreate();
  void AlleButtonClick();
  void VButtonClick();
  void DButtonClick();
  void OKButtonClick();
  void AButtonClick();
  void NamenNehmen(const QList<int>& zeilen);

  int verzeichnisEintraege_ = 0;
};

}  // namespace ordalis
