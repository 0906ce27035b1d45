// Rueckbau: takes creation runs back by their records, removing only what is still exactly as a
// run made it.
//
// An entry is removed only while it is the very object its run made (device, inode, and birth time
// or generation where the file system tells them: a folder made again at the same place later is
// another one, even with the same inode number) and unchanged: a folder only while it is empty, a
// file only while it is empty and unmodified; a file of a run from a template only while its size
// and modification time are those recorded when it was made and its bytes are exactly those of
// the template as the run copied it (the record's check sum: the template itself may have changed
// or gone since). Removal is rmdir/unlink of the entry itself, reached
// from the target folder without following a link, except a link inside the target that leads to
// a folder inside it; nothing outside the target folder is ever touched. Entries gone already
// count as removed.
#pragma once

#include <string>
#include <vector>

#include "lib/Protokollformat.h"

namespace ordalis {

struct RueckgaengigErgebnis {
  std::vector<std::string> entfernt;  // relative paths, deepest first
  std::vector<std::string> behalten;  // relative paths of entries kept because they changed
  // Lines that were being made when their run died, of which something is there and not recorded
  // (whole paths below the target): they stay.
  std::vector<std::string> offen;
  bool luecke = false;  // a record lacks entries its run made (it ran out of room): those stay
};

// Several runs into one folder are taken back together (a run and what earlier undos of that
// folder had to keep), deepest entries first over all of them: so entries of runs that went on at
// the same time, inside each other's folders, all go. `protokolle` share one target folder; `ziel`,
// when not empty, is where that folder is now (moved since): it is used when it is still the
// records' target by its identity. Without a target folder that is the records' one, everything is
// kept.
//
// What undo would remove now, and what it would keep, without touching anything.
RueckgaengigErgebnis RueckgaengigPruefen(const std::vector<const Laufprotokoll*>& protokolle,
                                         const std::string& ziel = {});

// Removes the entries listed in `gezeigt.entfernt` (what RueckgaengigPruefen told the user), each
// only while it is still as its run made it, and nothing else. `uebrig` receives, per record, the
// entries that stay, in their order.
RueckgaengigErgebnis RueckgaengigMachen(const std::vector<const Laufprotokoll*>& protokolle,
                                        const RueckgaengigErgebnis& gezeigt,
                                        std::vector<std::vector<ProtokollEintrag>>& uebrig,
                                        const std::string& ziel = {});

}  // namespace ordalis
