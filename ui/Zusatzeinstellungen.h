// Zusatzeinstellungen: what the newer parts of the program remember between runs (the calendar
// series, the last template), in a small file of their own, ordalis.conf in the user's
// configuration folder ($XDG_CONFIG_HOME/ordalis/, or ~/.config/ordalis/ when that is unset or not
// absolute), an INI file of groups and keys. The settings file of the windows (*_CHS1.CFG), whose
// format is fixed, never holds them.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace ordalis {

// The file's whole path: "/home/anna/.config/ordalis/ordalis.conf".
QString ZusatzDatei();

// The values of the keys of one group ("Kalender"); a key not stored keeps its value in vorgaben.
// Only keys named in vorgaben are read.
QVariantMap ZusatzLesen(const QString& gruppe, const QVariantMap& vorgaben);

// Stores the values under the group, the other groups and keys as they were; the folder is made
// when missing. False when the file cannot be written (it then stays as it was).
bool ZusatzSchreiben(const QString& gruppe, const QVariantMap& werte);

}  // namespace ordalis
