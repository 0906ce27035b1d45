// Rueckbau: takes creation runs back by their records, removing only what is still exactly as a
// run made it.
//
// An entry is removed only while it is the very object its run made and unchanged: a folder only
// while it is empty, a file only while it is empty and unmodified; a file of a run from a template
// only while its size and modification time are those recorded when it was made and its bytes are
// exactly those of the template as the run copied it (the record's check sum: the template itself
// may have changed or gone since). A file whose change time (ctime) is no longer the recorded one
// was changed in some other way (its mode, an extended attribute such as a file manager's comment,
// a link) and stays too.
//
// What identifies an entry, per file system (platform/Dateisystem.h):
//   ext4, XFS, Btrfs, tmpfs   device, inode and birth time: a folder made again at the same place
//                             later is another one, even with the same inode number.
//   NTFS (ntfs-3g)            device, inode (the MFT record) and the NTFS creation time.
//   other file systems        device and inode, and the generation where the file system tells it.
//   FAT, exFAT                no number of an entry outlasts unplugging the drive (the drivers
//                             number entries as they meet them): an entry is the run's while it
//                             has the recorded name and kind, a file while its size and
//                             modification time (to two seconds, as FAT keeps it) are recorded, a
//                             folder while it is empty; so a folder the user made again at the
//                             same place is taken for the run's while it is empty.
// A drive unplugged and plugged in again (another device node, another mount point) is found by
// the serial its record tells (lib/Protokollformat.h: laufwerk) and the target's path on it; its
// entries are then told as above, on the device they lie on now. Without a serial in the record,
// the entries of a target at its place on a FAT, exFAT or NTFS drive that is not the recorded
// folder cannot be told surely: they stay and are named (unsicher). Entries below a folder on
// which another file system is mounted now cannot be reached: they stay and are named
// (verdeckt), and stay in the record for a later undo.
//
// Removal of a file: it is moved in one step, never over anything, to a private name in its folder
// that no other program knows (".ordalis-entfernen-PID-N"); the object under that name is checked
// again (identity, size, modification time, content) and only then removed. So what is removed is
// always the object that was checked, also when another program renames a file of its own over
// the name while undo runs. An object that is not the run's goes back under its name, never over
// anything (where a drive cannot rename without replacing, the name is looked up right before:
// platform/Dateisystem.h, UmbenennenOhneErsetzen); when another entry has taken the name
// meanwhile, it stays under a visible name beside it ("Bericht (gerettet).odt") and is named
// (gerettet). A folder is removed by rmdir, which removes
// only an empty one. Entries are reached from the target folder without following a link, except
// a link inside the target that leads to a folder inside it; nothing outside the target folder is
// ever touched. Entries gone already count as removed. On a drive that compares names without case
// (lib/Laufwerksregeln.h) a folder holds only recorded entries also when a run named them in
// another case: "RECHNUNG/x" lies in "Rechnung".
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "lib/Protokollformat.h"

namespace ordalis {

// An object that was not the run's, found under an entry's name while undo removed it, and the
// name it stays under because another entry took its own meanwhile.
struct GerettetesObjekt {
  std::string pfad;      // the entry's relative path
  std::string jetztAls;  // the name it lies under now, in the same folder
};

struct RueckgaengigErgebnis {
  std::vector<std::string> entfernt;  // relative paths, deepest first
  std::vector<std::string> behalten;  // relative paths of entries kept because they changed
  // Relative paths of entries kept because another file system is mounted on or above them now.
  std::vector<std::string> verdeckt;
  // Relative paths of entries kept because the target is on a drive that was unplugged and plugged
  // in again and whose record tells no serial to find it by: what is there cannot be told surely.
  std::vector<std::string> unsicher;
  std::vector<GerettetesObjekt> gerettet;
  // Lines that were being made when their run died, of which something is there and not recorded
  // (whole paths below the target): they stay.
  std::vector<std::string> offen;
  bool luecke = false;  // a record lacks entries its run made (it ran out of room): those stay
  bool abgebrochen = false;  // cancelled: entries not reached stay, in the record, and are not listed

  // Whether undo keeps or names anything.
  bool AllesEntfernt() const {
    return behalten.empty() && verdeckt.empty() && unsicher.empty() && gerettet.empty() && offen.empty() && !luecke &&
           !abgebrochen;
  }
  // Whether nothing of the runs is left to remove, keep or name.
  bool Leer() const {
    return entfernt.empty() && behalten.empty() && verdeckt.empty() && unsicher.empty() && offen.empty();
  }
};

// Entries below different top folders of the target are taken at once on a share (as many at
// once as plattform::FaedenFuer gives it), one after the other elsewhere; what is told comes in
// the same order either way.
//
// Several runs into one folder are taken back together (a run and what earlier undos of that
// folder had to keep), deepest entries first over all of them: so entries of runs that went on at
// the same time, inside each other's folders, all go. `protokolle` share one target folder; `ziel`,
// when not empty, is where that folder is now (moved since): it is used when it is still the
// records' target by its identity. Without a target folder that is the records' one, everything is
// kept.
//
// What goes along with undo at work, from other threads.
struct Rueckbaubegleitung {
  // Once set, no further entry is taken; those not reached stay in the record (abgebrochen).
  const std::atomic<bool>* abbrechen = nullptr;
  std::atomic<std::size_t>* entfernt = nullptr;  // counts the entries removed, as they go
};

// What undo would remove now, and what it would keep, without touching anything. Cancelled, it
// tells only what it looked at (abgebrochen).
RueckgaengigErgebnis RueckgaengigPruefen(const std::vector<const Laufprotokoll*>& protokolle,
                                         const std::string& ziel = {}, const Rueckbaubegleitung& begleitung = {});

// Removes the entries listed in `gezeigt.entfernt` (what RueckgaengigPruefen told the user), each
// only while it is still as its run made it, and nothing else. `uebrig` receives, per record, the
// entries that stay, in their order.
RueckgaengigErgebnis RueckgaengigMachen(const std::vector<const Laufprotokoll*>& protokolle,
                                        const RueckgaengigErgebnis& gezeigt,
                                        std::vector<std::vector<ProtokollEintrag>>& uebrig,
                                        const std::string& ziel = {}, const Rueckbaubegleitung& begleitung = {});

}  // namespace ordalis
