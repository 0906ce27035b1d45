// Laufprotokoll: the record of what a creation run made itself, kept in the user's state folder,
// and the undo of a run, which removes only what is still exactly as the run left it.
//
// A record lists the target folder with its identity, the time, the kind of run and, for every
// entry the run created (each folder of a chain, each file), its path relative to the target, its
// device and inode, and for files their size and modification time. Entries that were there
// before the run are never recorded. The record is written while the run goes (a journal that
// survives the run's crash) and becomes the finished record in one step at its end; the last 20
// runs are kept, a run that made nothing leaves none.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lib/Text.h"

namespace ordalis {

struct ProtokollEintrag {
  std::string pfad;  // relative to the target, UTF-8 bytes: "Jahr/Monat"
  bool ordner = false;
  std::uint64_t geraet = 0;
  std::uint64_t inode = 0;
  std::int64_t groesse = 0;      // files
  std::int64_t geaendertNs = 0;  // files: the modification time in nanoseconds
};

struct Laufprotokoll {
  std::string ziel;  // the target folder, absolute, UTF-8, with one trailing '/'
  std::uint64_t zielGeraet = 0;
  std::uint64_t zielInode = 0;
  std::int64_t zeit = 0;  // seconds since 1970
  bool dateien = false;
  std::vector<ProtokollEintrag> eintraege;  // in the order made: every folder before what is in it
  std::string datei;                       // where the record lies
};

// The records' folder: $XDG_STATE_HOME/ordalis/, or ~/.local/state/ordalis/ when that is unset
// or not absolute. Empty when neither can be told.
std::string ProtokollOrdner();

// Records one run. Nothing is written before the first entry; each entry is appended to the
// journal at once. Abschliessen puts the journal on the disk and renames it to the finished
// record, then drops the oldest records beyond 20; the destructor does it when nobody did.
//
// With `nebenher`, a thread of the writer looks up each entry's identity and appends it to the
// journal while the run goes on making the next ones: Eintragen only hands the path over, and
// the journal follows the run by the entries of about a millisecond. The record is the
// same either way. Without it (or when no thread can be started) Eintragen does the work itself.
class Protokollschreiber {
 public:
  // ziel: the run's base path as the run uses it (UTF-8); the target folder is the part up to its
  // last '/'.
  Protokollschreiber(std::string ordner, const std::string& ziel, bool dateien, bool nebenher = false);
  ~Protokollschreiber();
  Protokollschreiber(const Protokollschreiber&) = delete;
  Protokollschreiber& operator=(const Protokollschreiber&) = delete;

  // An entry the run has just made, by its whole path.
  void Eintragen(const std::string& pfad, bool ordner);
  // False when the record could not be written (the run itself is not affected).
  bool Abschliessen();

 private:
  void Aufnehmen(std::string_view pfad, bool ordner);
  void Nebenher();
  bool JournalAnhaengen(const std::string& zeile);
  bool JournalVergroessern(std::size_t mindestens);

  std::string ordner_;
  Laufprotokoll protokoll_;  // the head of the record; its entries are in the journal only
  std::size_t eintraege_ = 0;
  std::string vorsilbe_;  // the target folder, normalised, with its trailing '/'
  bool ohneZiel_ = false;  // no target folder: nothing to record against
  // The journal is a file mapped into memory: an entry costs no system call, and what is in the
  // mapping is on its way to the disk even when the process dies.
  std::string journal_;
  int journalFd_ = -1;
  char* journalDaten_ = nullptr;
  std::size_t journalLaenge_ = 0;
  std::size_t journalPlatz_ = 0;
  std::string zeile_;  // the entry being written, kept for its buffer
  // The folder of the last entry, open, so that its next entry's identity is looked up there.
  std::string elternPfad_;
  int elternFd_ = -1;
  bool fehler_ = false;
  bool abgeschlossen_ = false;

  // With `nebenher`: the entries made and not taken yet, handed from the run to the thread.
  // Everything above belongs to the thread while it runs; Abschliessen joins it first.
  // The paths lie one after the other in offenText_, each entry of offen_ holding where its path
  // ends and whether it is a folder: handing one over costs no allocation.
  struct Offen {
    std::size_t ende;
    bool ordner;
  };
  std::thread faden_;
  std::mutex sperre_;
  std::condition_variable ende_;
  std::string offenText_;
  std::vector<Offen> offen_;
  bool fertig_ = false;
};

// Every record in the folder (finished ones and journals of runs that broke off), newest first.
// Damaged files are passed over.
std::vector<Laufprotokoll> ProtokolleLesen(const std::string& ordner);

// The record files of the folder that cannot be read or are damaged, oldest first, as whole paths.
// Their names begin with the time like every record's, so they can be placed among the others.
std::vector<std::string> BeschaedigteProtokolle(const std::string& ordner);

// The newest record, or the newest whose target folder is `ziel` (with or without its trailing '/').
std::optional<Laufprotokoll> NeuestesProtokoll(const std::string& ordner, const std::string* ziel = nullptr);

struct RueckgaengigErgebnis {
  std::vector<std::string> entfernt;  // relative paths, deepest first
  std::vector<std::string> behalten;  // relative paths of entries kept because they changed
};

// What undo would remove now, and what it would keep, without touching anything.
RueckgaengigErgebnis RueckgaengigPruefen(const Laufprotokoll& protokoll);

// Removes, deepest first, each recorded entry that is still exactly what the run made: a folder
// only while it is empty and has the recorded identity, a file only while it has the recorded
// identity, size and modification time. Removal is rmdir/unlink of the entry itself, reached
// from the target folder without following any link. Entries gone already count as removed.
// Afterwards the record keeps only what was kept, or is deleted when nothing is left.
RueckgaengigErgebnis RueckgaengigMachen(const Laufprotokoll& protokoll);

// One line per record for a listing: "2026-12-17 09:30  /home/a/Projekte/  12 Ordner".
std::string ProtokollZeile(const Laufprotokoll& protokoll);

}  // namespace ordalis
