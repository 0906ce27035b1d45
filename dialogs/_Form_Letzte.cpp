/*
 * Sets Tll apart from other NamensatzDialog children by constructor arguments and object name
 * alone.
 */
#include "dialogs/_Form_Letzte.h"

namespace ordalis {

Tll::Tll(QWidget* namenEditor, QWidget* parent)
    : NamensatzDialog(QStringLiteral("bisherige Namen"), QStringLiteral("Liste"), 200, namenEditor, parent) {
  setObjectName("Tll");
}

}  // namespace ordalis
