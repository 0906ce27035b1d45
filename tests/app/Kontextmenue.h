// Context menus in the window tests: opened as a right click opens them, an item found by its text.
#pragma once

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QString>

namespace ordalis::test {

// Opens the control's context menu the way a right click does and returns the open menu.
inline QMenu* KontextmenueOeffnen(QWidget* steuerelement) {
  QWidget* ziel = steuerelement;
  if (auto* bereich = qobject_cast<QAbstractScrollArea*>(steuerelement)) ziel = bereich->viewport();
  const QPoint stelle(3, 3);
  QContextMenuEvent ereignis(QContextMenuEvent::Mouse, stelle, ziel->mapToGlobal(stelle));
  QApplication::sendEvent(ziel, &ereignis);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The menu's item with this text, mnemonic included ("Kalenderrei&he …"); null when there is none.
inline QAction* MenueEintrag(QMenu* menue, const QString& text) {
  for (QAction* a : menue->actions())
    if (a->text() == text) return a;
  return nullptr;
}

}  // namespace ordalis::test
