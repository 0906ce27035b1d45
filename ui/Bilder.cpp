#include "ui/Bilder.h"

#include <QPainter>
#include <QPainterPath>

namespace ordalis {

QPixmap KopierBild() {
  QPixmap bild(34, 15);
  bild.fill(Qt::white);
  QPainter p(&bild);
  const QColor dunkelblau(0, 0, 128);
  // The arrow: a shaft and a solid head, pointing at the pages.
  p.fillRect(1, 6, 11, 3, Qt::black);
  QPainterPath spitze;
  spitze.moveTo(11, 2);
  spitze.lineTo(17, 7.5);
  spitze.lineTo(11, 13);
  spitze.closeSubpath();
  p.fillPath(spitze, Qt::black);
  // The back page (dark blue), then the front page (black) overlapping it, each with text lines.
  p.setPen(dunkelblau);
  p.fillRect(20, 0, 9, 11, Qt::white);
  p.drawRect(20, 0, 8, 10);
  p.drawLine(22, 3, 26, 3);
  p.drawLine(22, 5, 26, 5);
  p.fillRect(24, 4, 10, 11, Qt::white);
  p.setPen(Qt::black);
  p.drawRect(24, 4, 9, 10);
  p.drawLine(26, 7, 31, 7);
  p.drawLine(26, 9, 31, 9);
  p.drawLine(26, 11, 31, 11);
  return bild;
}

namespace {

QPixmap SymbolBild(int groesse) {
  QPixmap bild(groesse, groesse);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(groesse / 64.0, groesse / 64.0);
  const QColor rand(120, 80, 0);
  // Folder: tab and body.
  p.setPen(QPen(rand, 2));
  p.setBrush(QColor(240, 190, 60));
  p.drawRoundedRect(QRectF(4, 10, 24, 10), 3, 3);
  p.setBrush(QColor(255, 214, 90));
  p.drawRoundedRect(QRectF(4, 16, 56, 40), 4, 4);
  // The list of new names.
  p.setPen(QPen(QColor(60, 40, 0), 3, Qt::SolidLine, Qt::RoundCap));
  for (int y : {26, 34, 42}) p.drawLine(QPointF(12, y), QPointF(36, y));
  // Plus sign: something is made.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 110, 40));
  p.drawEllipse(QRectF(36, 30, 26, 26));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(47, 34, 4, 18));
  p.drawRect(QRectF(40, 41, 18, 4));
  return bild;
}

}  // namespace

QIcon ProgrammSymbol() {
  QIcon symbol;
  for (int groesse : {16, 24, 32, 48, 64}) symbol.addPixmap(SymbolBild(groesse));
  return symbol;
}

}  // namespace ordalis
