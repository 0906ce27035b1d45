// NamenDialog: what the dialogs that supply names (Tll, Tss, Tzz, Tdd) share: they hand the
// chosen names out as one text, open with the focus on their first control and, however they
// close, give the keyboard focus back to the name editor.
#pragma once

#include <QPointer>
#include <QString>

#include "dialogs/Dialogfenster.h"

namespace ordalis {

class NamenDialog : public Dialogfenster {
  Q_OBJECT

 public:
  // A fixed dialog with a title bar that has only the close box. namenEditor (may be null) gets
  // the keyboard focus whenever the dialog closes, while it is visible and enabled.
  NamenDialog(QWidget* namenEditor, QWidget* parent);

  // Every way of closing (a button, Escape, the close box) ends in FormClose.
  void done(int ergebnis) override;

 signals:
  // The names chosen, each followed by CR LF, never empty; to be put at the name editor's caret
  // in place of its selection.
  void namenGewaehlt(const QString& namen);

 protected:
  // Emits namenGewaehlt unless the text is empty.
  void NamenAbgeben(const QString& namen);
  // The control that has the focus each time the dialog opens (the first in its tab order).
  void ErsterFokus(QWidget* control) { ersterFokus_ = control; }
  // The fixed client size: the given right and bottom edge plus 10.
  void ClientBisRand(int rechts, int unten);
  void NamenEditorFokussieren();
  void showEvent(QShowEvent* ereignis) override;

 private:
  void FormClose();

  QPointer<QWidget> namenEditor_;
  QPointer<QWidget> ersterFokus_;
};

}  // namespace ordalis
