// _lx_Dialog_1: plain message boxes with one "OK" button, application-modal; each returns when
// the box has been closed.
#pragma once

#include <QMessageBox>
#include <QString>

namespace ordalis {

// A box with the given symbol (QMessageBox::NoIcon for none), caption and text, owned by the
// program's active window.
void MeldungFensterZeigen(QMessageBox::Icon symbol, const QString& titel, const QString& text);

// The information symbol, the given caption and text.
void MeldungMitTitelZeigen(const QString& titel, const QString& text);

// MeldungMitTitelZeigen with an empty caption.
void MeldungZeigen(const QString& text);

}  // namespace ordalis
