// _lx_Dialog_1: plain message boxes with one "OK" button and questions with "Ja" and "Nein",
// application-modal; each returns when the box has been closed.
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

// A question with the question symbol, owned like MeldungFensterZeigen's box: "&Ja" and "&Nein"
// (Alt+J, Alt+N); "Nein" is the default (Return) and Esc's. True for "Ja".
bool FrageFensterZeigen(const QString& titel, const QString& text);

}  // namespace ordalis
