// _Form_Letzte: the dialog "bisherige Namen" (Tll) with the four most recent earlier name lists,
// Ri1 the newest; each "OK" hands its list's lines to the name editor.
#pragma once

#include "dialogs/Namensatz.h"

namespace ordalis {

class Tll : public NamensatzDialog {
  Q_OBJECT

 public:
  // Editors 200 high; client area 770 x 300. namenEditor gets the focus whenever the dialog closes.
  explicit Tll(QWidget* namenEditor = nullptr, QWidget* parent = nullptr);
};

}  // namespace ordalis
