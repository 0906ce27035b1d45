#include "dialogs/Dialogfenster.h"

#include <QKeyEvent>

namespace ordalis {

bool IstEingabetaste(const QEvent& ereignis) {
  if (ereignis.type() != QEvent::KeyPress) return false;
  const int taste = static_cast<const QKeyEvent&>(ereignis).key();
  return taste == Qt::Key_Return || taste == Qt::Key_Enter;
}

Dialogfenster::Dialogfenster(QWidget* parent, Qt::WindowFlags fensterArt) : QDialog(parent, fensterArt) {}

void Dialogfenster::keyPressEvent(QKeyEvent* ereignis) {
  // QDialog would press its default button, which Qt makes of the first button that had the focus.
  if (IstEingabetaste(*ereignis)) return;
  QDialog::keyPressEvent(ereignis);
}

}  // namespace ordalis
