/*
 * Fixes the title, text and height with which NamensatzDialog becomes Tss.
 */
#include "dialogs/_Form_Standard.h"

namespace ordalis {

Tss::Tss(QWidget* namenEditor, QWidget* parent)
    : NamensatzDialog(QStringLiteral("meine Namen"), QStringLiteral("Namensatz"), 150, namenEditor, parent) {
  setObjectName("Tss");
}

}  // namespace ordalis
