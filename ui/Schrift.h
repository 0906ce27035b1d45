// Schrift: the fonts of the dialogs. "Tahoma" and "MS Sans Serif" stand as Liberation Sans (metric
// compatible with Arial), falling back to the system's sans font, at a height in pixels, so the
// computed layouts do not depend on the screen's resolution: 8 points are 11 pixels, 10 points 13.
#pragma once

#include <QFont>
#include <QString>

namespace ordalis {

inline QFont DialogSchrift(int pixel, bool fett = false) {
  QFont schrift(QStringLiteral("Liberation Sans"));
  schrift.setStyleHint(QFont::SansSerif);
  schrift.setPixelSize(pixel);
  schrift.setBold(fett);
  return schrift;
}

}  // namespace ordalis
