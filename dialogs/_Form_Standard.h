// _Form_Standard: the dialog "meine Namen" (Tss) with the user's four name sets; each "OK" hands
// its set's lines to the name editor.
#pragma once

#include "dialogs/Namensatz.h"

namespace ordalis {

class Tss : public NamensatzDialog {
  Q_OBJECT

 public:
  // Editors 150 high; client area 770 x 250. namenEditor gets the focus whenever the dialog closes.
  explicit Tss(QWidget* namenEditor = nullptr, QWidget* parent = nullptr);
};

}  // namespace ordalis
