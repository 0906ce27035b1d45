// _lx_Control_1: places a dialog centred over the main window and keeps it inside the work area
// of the primary screen. Geometry is always the outer (frame) rectangle of a window.
#pragma once

#include <QRect>

class QWidget;

namespace ordalis {

// The four tests of InArbeitsflaecheHalten on a rectangle, in this order: left edge, right edge,
// top edge, bottom edge. A window larger than the area ends with its right (bottom) edge on the
// area's right (bottom) edge: (-5, 0, 50, 10) in (0, 0, 40, 40) -> (-10, 0, 50, 10).
QRect InArbeitsflaecheGeschoben(QRect fenster, const QRect& arbeitsflaeche);

// Moves the window into the primary screen's work area (InArbeitsflaecheGeschoben).
void InArbeitsflaecheHalten(QWidget& fenster);

// left := bezug.left + (bezug.width - fenster.width) / 2, top likewise (integer division toward
// zero), then InArbeitsflaecheHalten. A window not shown yet is measured with the reference
// window's frame around it, since its own frame is known only once it is shown.
void UeberFormZentrieren(QWidget& fenster, const QWidget& bezug);

}  // namespace ordalis
