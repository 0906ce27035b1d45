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
  const QRect w = fenster.frameGeometry();
  fenster.move(r.left() + (r.width() - w.width()) / 2, r.top() + (r.height() - w.height()) / 2);
  InArbeitsflaecheHalten(fenster);
}

}  // namespace ordalis
