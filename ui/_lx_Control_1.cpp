#include "ui/_lx_Control_1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ordalis {

QRect InArbeitsflaecheGeschoben(QRect fenster, const QRect& arbeitsflaeche) {
  // QRect::right() is left + width - 1, so the edges are computed from left and width here.
  if (fenster.left() < arbeitsflaeche.left()) fenster.moveLeft(arbeitsflaeche.left());
  if (fenster.left() + fenster.width() > arbeitsflaeche.left() + arbeitsflaeche.width())
    fenster.moveLeft(arbeitsflaeche.left() + arbeitsflaeche.width() - fenster.width());
  if (fenster.top() < arbeitsflaeche.top()) fenster.moveTop(arbeitsflaeche.top());
  if (fenster.top() + fenster.height() > arbeitsflaeche.top() + arbeitsflaeche.height())
    fenster.moveTop(arbeitsflaeche.top() + arbeitsflaeche.height() - fenster.height());
  return fenster;
}

void InArbeitsflaecheHalten(QWidget& fenster) {
  const QScreen* bildschirm = QGuiApplication::primaryScreen();
  if (bildschirm == nullptr) return;
  fenster.move(InArbeitsflaecheGeschoben(fenster.frameGeometry(), bildschirm->availableGeometry()).topLeft());
}

void UeberFormZentrieren(QWidget& fenster, const QWidget& bezug) {
  const QRect r = bezug.frameGeometry();
  QRect w = fenster.frameGeometry();
  // Before its first showing a window knows nothing of its frame yet (the frame rectangle is the
  // inner one); the reference window's frame stands in, both get the same decoration.
  if (w == fenster.geometry()) {
    const QRect innen = bezug.geometry();
    w = w.marginsAdded(QMargins(innen.left() - r.left(), innen.top() - r.top(), r.right() - innen.right(),
                                r.bottom() - innen.bottom()));
  }
  w.moveTo(r.left() + (r.width() - w.width()) / 2, r.top() + (r.height() - w.height()) / 2);
  const QScreen* bildschirm = QGuiApplication::primaryScreen();
  if (bildschirm != nullptr) w = InArbeitsflaecheGeschoben(w, bildschirm->availableGeometry());
  fenster.move(w.topLeft());
}

}  // namespace ordalis
