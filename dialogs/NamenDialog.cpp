/*
 * Hands chosen names out as a signal and moves the keyboard focus, to the first control at each
 * showing and back to the name editor on closing.
 */
#include "dialogs/NamenDialog.h"

namespace ordalis {

NamenDialog::NamenDialog(QWidget* namenEditor, QWidget* parent)
    : Dialogfenster(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      namenEditor_(namenEditor) {}

void NamenDialog::NamenAbgeben(const QString& namen) {
  if (!namen.isEmpty()) emit namenGewaehlt(namen);
}

void NamenDialog::ClientBisRand(int rechts, int unten) { setFixedSize(rechts + 10, unten + 10); }

void NamenDialog::showEvent(QShowEvent* ereignis) {
  Dialogfenster::showEvent(ereignis);
  if (ersterFokus_ != nullptr) ersterFokus_->setFocus();
}

// QDialog's accept() and reject() both end here; the base hides the dialog before the focus goes
// to the editor.
void NamenDialog::done(int ergebnis) {
  Dialogfenster::done(ergebnis);
  FormClose();
}

void NamenDialog::FormClose() { NamenEditorFokussieren(); }

void NamenDialog::NamenEditorFokussieren() {
  if (namenEditor_ != nullptr && namenEditor_->isVisible() && namenEditor_->isEnabled()) namenEditor_->setFocus();
}

}  // namespace ordalis
