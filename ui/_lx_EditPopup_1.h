// _lx_EditPopup_1: a German context menu for the edit controls of a window (QLineEdit,
// QPlainTextEdit, QTextEdit and their subclasses), in place of Qt's own. Each time it opens, its
// commands are enabled for the control it was opened on.
#pragma once

#include <QList>
#include <QMenu>
#include <QPointer>

class QAction;

namespace ordalis {

class TLXEditPop : public QMenu {
  Q_OBJECT

 public:
  // The ten items, numbered 1 to 10 by position (the number is each item's data):
  enum Eintrag {
    kAbbrechen = 1,     // "&dieses Menü abbrechen", the default item (bold); does nothing
    kRueckgaengig = 3,  // "&Rückgängig": enabled when the control can undo
    kAusschneiden = 5,  // "&Ausschneiden": writable and a selection
    kLoeschen = 6,      // "&Löschen": writable and a selection
    kKopieren = 7,      // "&Kopieren": a selection
    kEinfuegen = 8,     // "&Einfügen": writable and the clipboard holds text
    kAllesMarkieren = 10,  // "alles &markieren": always
  };  // 2, 4 and 9 are separators

  explicit TLXEditPop(QWidget* besitzer);

  // The item at a position from 1 to 10.
  QAction* Item(int position) const { return eintraege_.at(position - 1); }

  // The control the menu was opened on last; null when there is none (any more).
  QWidget* Steuerelement() const { return steuerelement_; }

  // Opens the menu for the control at a global position: PopAuf, then the menu pops up and
  // returns at once; the chosen item runs Klick.
  void Zeigen(QWidget* steuerelement, const QPoint& global);

  // Sets the items' enabled states for the control (see Eintrag); items 1, 2, 4, 9 and 10 stay
  // enabled. A control without the property "readOnly" counts as writable.
  void PopAuf(QWidget* steuerelement);

  // Runs the item's command on the control of the last PopAuf: the control's own undo, cut,
  // delete of the selection, copy, paste and select-all. Other items do nothing.
  void Klick(QAction* eintrag);

  // An item of the window's own after the ten, below a separator of its own, shown only while the
  // menu is opened on `steuerelement`; what it does is connected to its triggered signal. Its
  // number (data) is 11, 12, ... in the order the items are added (the separator takes the first).
  // Item() still counts the ten alone.
  QAction* ZusatzEintrag(QWidget* steuerelement, const QString& text);

 private:
  QList<QAction*> eintraege_;
  QAction* zusatzTrenner_ = nullptr;
  QList<std::pair<QAction*, QPointer<QWidget>>> zusaetze_;
  QPointer<QWidget> steuerelement_;
};

// True for a QLineEdit, QPlainTextEdit or QTextEdit, subclasses included.
bool IstEditControl(const QWidget* w);

// Creates one menu owned by the window and makes it the context menu of every edit control inside
// the window that exists now (on panels too, but not in dialogs that are its children); other
// controls keep theirs. Called once per window. Returns the menu.
TLXEditPop* EditPopupSetzen(QWidget& fenster);

}  // namespace ordalis
