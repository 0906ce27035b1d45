// Gliederung: an indented outline turned into one full path per line ('/' between the levels),
// from indentation, the output of tree or a Markdown list.
#pragma once

#include <vector>

#include "lib/Text.h"

namespace ordalis {

// The paths of an outline, or why it was refused (then pfade is empty).
struct Gliederungsergebnis {
  std::vector<Text> pfade;
  bool ok = false;
  Text fehler;  // German, names the line (counted from 1 over all input lines): "Zeile 4 ist ..."
};

// Each entry line becomes the path of its parents and itself; blank lines are left out, a name's
// trailing blanks and '/' are dropped. Three forms are read:
// - indentation by tabs or spaces: a tab is one level, a run of spaces as many levels as the
//   first indented line has spaces; the first entry sets level 0, a less indented line closes
//   levels;
// - Markdown lists: as above, and a leading "- ", "* ", "+ ", "1. " or "1) " is no part of the name;
// - tree output (as soon as one line carries a branch "├── ", "└── ", "|-- " or "`-- "): each
//   "│   ", "|   " or four blanks before the branch is one level (tree's no-break spaces count as
//   blanks); the root line before the first branch and the summary "3 directories, 0 files"
//   (also "1 directory", "… 1 file") are left out.
// Refused: a line more than one level deeper than the line before, an indentation that is no
// whole number of levels or less than the first entry's, a tree line without a branch.
// "Kunde\n\tRechnungen\n\tVerträge\n\t\t2027\nLieferant" ->
// "Kunde", "Kunde/Rechnungen", "Kunde/Verträge", "Kunde/Verträge/2027", "Lieferant".
Gliederungsergebnis GliederungLesen(const std::vector<Text>& zeilen);

}  // namespace ordalis
