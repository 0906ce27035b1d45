// Skelett: the same sub-folders beneath every name of a list.
#pragma once

#include <vector>

#include "lib/Text.h"

namespace ordalis {

// Each line of the list, followed at once by itself joined with each skeleton line ('/' between).
// A list line that is empty or only blanks stays as it is, with nothing beneath it; empty skeleton
// lines are skipped. Trailing '/' of a name and leading '/' of a skeleton line give no "//".
// {"Kunde A", "Kunde B"} under {"Rechnungen", "Verträge/2027"} ->
// "Kunde A", "Kunde A/Rechnungen", "Kunde A/Verträge/2027", "Kunde B", "Kunde B/Rechnungen", ...
std::vector<Text> SkelettDarunter(const std::vector<Text>& liste, const std::vector<Text>& skelett);

}  // namespace ordalis
