// Bilder: the pictures the program draws itself: the copy button's picture and the program icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace ordalis {

// 34 x 15 pixels on white: an arrow pointing right, then two overlapping pages (black and dark blue).
QPixmap KopierBild();

// The program icon: a yellow folder with a row of new names (lines) and a plus sign, 16 to 64 pixels.
QIcon ProgrammSymbol();

}  // namespace ordalis
