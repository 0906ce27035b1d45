/*
 * Gives buttons and other controls their keys and writes the key's name into the tool tip.
 * Shortcuts are left to Qt, while the arrow keys in a grid go through an event filter that
 * PfeilRaster installs on each button. The filter sees a key press before the button does and
 * either handles it or lets it through.
 */
#include "ui/Tasten.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShortcut>

namespace ordalis {

namespace {

// Moves the focus inside a grid of buttons by the arrow keys.
class Raster : public QObject {
 public:
  Raster(const QList<QAbstractButton*>& knoepfe, int spalten, QObject* eltern)
      : QObject(eltern), knoepfe_(knoepfe), spalten_(spalten) {}

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (ereignis->type() != QEvent::KeyPress) return false;
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    // Keys of the numeric pad carry KeypadModifier and must still work; with Ctrl, Alt or Shift
    // held the key goes on to the button.
    if (taste->modifiers() & ~Qt::KeypadModifier) return false;
    const int i = knoepfe_.indexOf(static_cast<QAbstractButton*>(objekt));
    if (i < 0) return false;
    int ziel = i;
    switch (taste->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // A push button takes Enter as Space; a check box leaves it alone, as everywhere.
        if (knoepfe_[i]->isCheckable()) return false;
        knoepfe_[i]->click();
        return true;
      case Qt::Key_Left: ziel = i % spalten_ > 0 ? i - 1 : i; break;
      // With 3 columns, button 5 has 5 % 3 = 2 and stays, so Right never wraps into the next row.
      // Up and Down may leave the list (1 - 3 = -2); the range test below catches that.
      case Qt::Key_Right: ziel = i % spalten_ < spalten_ - 1 ? i + 1 : i; break;
      case Qt::Key_Up: ziel = i - spalten_; break;
      case Qt::Key_Down: ziel = i + spalten_; break;
      default: return false;
    }
    if (ziel >= 0 && ziel < knoepfe_.size() && knoepfe_[ziel]->isVisible() && knoepfe_[ziel]->isEnabled())
      knoepfe_[ziel]->setFocus(Qt::TabFocusReason);
    // Taken even when the focus stays, or the button's own arrow key handling would move it.
    return true;
  }

 private:
  QList<QAbstractButton*> knoepfe_;
  int spalten_;
};

}  // namespace

QString TastenName(const QKeySequence& taste) {
  QString name = taste.toString(QKeySequence::PortableText);
  name.replace(QStringLiteral("Ctrl+"), QStringLiteral("Strg+"));
  name.replace(QStringLiteral("Shift+"), QStringLiteral("Umschalt+"));
  return name;
}

void TasteImHinweis(QWidget& w, const QKeySequence& taste) {
  const QString zeile = QStringLiteral("Taste: ") + TastenName(taste);
  const QString hinweis = w.toolTip();
  w.setToolTip(hinweis.isEmpty() ? zeile : hinweis + '\n' + zeile);
}

void TasteGeben(QAbstractButton& knopf, const QKeySequence& taste) {
  // The button's own shortcut: screen readers announce it with the button, and it acts only
  // while the button can be pressed.
  knopf.setShortcut(taste);
  TasteImHinweis(knopf, taste);
}

void FokusTaste(QWidget& ziel, const QKeySequence& taste) {
  auto* kuerzel = new QShortcut(taste, &ziel);
  kuerzel->setContext(Qt::WindowShortcut);
  QObject::connect(kuerzel, &QShortcut::activated, &ziel, [&ziel] { ziel.setFocus(Qt::ShortcutFocusReason); });
}

void PfeilRaster(const QList<QAbstractButton*>& knoepfe, int spalten) {
  if (knoepfe.isEmpty() || spalten < 1) return;
  // The first button owns the filter, so the arrow keys work in the grid as long as that button
  // exists.
  auto* raster = new Raster(knoepfe, spalten, knoepfe.front());
  for (QAbstractButton* knopf : knoepfe) knopf->installEventFilter(raster);
}

}  // namespace ordalis
