// Keyboard access that leaves every caption as it is: a button gets a key of its own (not an
// underlined letter), named in its hint and reported to screen readers; a control that is no Tab
// stop can be reached by a key; a grid of buttons is walked with the arrow keys.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;

namespace ordalis {

// The key as the German keyboard names it: "Alt+K", "Strg++", "Esc".
QString TastenName(const QKeySequence& taste);

// Adds the line "Taste: <key>" to the widget's hint (after what it already says).
void TasteImHinweis(QWidget& w, const QKeySequence& taste);

// The key presses the button, as a click does, while the button is visible and enabled in the
// active window; the hint names it.
void TasteGeben(QAbstractButton& knopf, const QKeySequence& taste);

// The key, pressed anywhere in the control's window, puts the focus on the control (while it is
// visible and enabled).
void FokusTaste(QWidget& ziel, const QKeySequence& taste);

// The arrow keys move the focus between the buttons, laid out row by row in the given number of
// columns (it stops at the edges); Space presses the focused one, and so do Return and Enter
// unless it is a check box. The Tab order stays as it is.
void PfeilRaster(const QList<QAbstractButton*>& knoepfe, int spalten);

}  // namespace ordalis
