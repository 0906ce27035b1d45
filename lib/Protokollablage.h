// Protokollablage: the folder of the run records, as a whole: which files are the user's records,
// which belong to a run still running, the limit of 20, setting a damaged record aside, and
// holding a record for undo.
//
// A record file is named NNNNNNNNNNNNNNNNNNNN-PID.lauf (finished) or .teil (the journal of a run
// that is running or died), the time in nanoseconds first, so names sort by age. A running run
// holds a lock on its journal (flock), and so does an undo on the records it takes back: such a
// record is never read as finished, counted, removed or replaced by anybody else. A file of another
// name, of another user or that cannot be opened is not one of the user's records: it is named to
// the user, otherwise passed over, and never counts toward the 20. A file larger than any record
// the program writes is damaged and is not read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "lib/Protokollformat.h"

namespace ordalis {

inline constexpr std::size_t kProtokolleHoechstens = 20;

// The most room the journal writer gives one record (lib/Protokollschreiber.h): a run that needs
// more records a gap from there on. Some two million entries with names of usual length.
inline constexpr std::size_t kProtokollRaum = std::size_t{512} << 20;
// A file larger than this is no record of the program's: damaged, told by its size, never read.
// Reading a record takes at most this much besides what it holds.
inline constexpr std::size_t kProtokollGroesstens = 2 * kProtokollRaum;

// The records' folder: $XDG_STATE_HOME/ordalis/, or ~/.local/state/ordalis/ when that is unset
// or not absolute. Empty when neither can be told.
std::string ProtokollOrdner();

// Whether the name is one of a record: "00000001766000000000-42.lauf" -> true; "notiz.txt" -> false.
bool IstProtokollName(const std::string& name);

struct Protokollfund {
  std::string datei;                       // the whole path
  bool laeuft = false;  // locked: a run still running (or an undo at work)
  // Read; nothing when damaged. Of a running run: as far as it got (its head at least).
  std::optional<Laufprotokoll> protokoll;
};

struct Protokollbestand {
  std::vector<Protokollfund> funde;  // the user's record files, newest first
  std::vector<std::string> fremd;    // files that are not the user's records, whole paths
};

// Every file of the folder, read.
Protokollbestand ProtokolleLesen(const std::string& ordner);

// Removes what a record's rewrite left when its writer died in the middle of it: ".NAME.teil.neu"
// of a run's rewrite in the order of its lines (lib/Protokollschreiber.h) and ".NAME.rest-XXXXXX"
// of undo's rest of the record NAME (GesperrtesProtokoll::Ersetzen). Each is written while its
// writer holds the lock of NAME, until it has taken NAME's place: one beside a NAME that nobody
// locks, or that is gone, was cut short. A live writer's file stays. ".rest-XXXXXX" of older
// versions, which cannot be told by a lock, goes once it has not changed for an hour.
void UeberbleibselEntfernen(const std::string& ordner);

// Removes the user's records beyond the kProtokolleHoechstens finished last; records that are
// locked and files that are not the user's records are neither removed nor counted. Removes what
// cut-short rewrites left first (UeberbleibselEntfernen).
void AeltesteEntfernen(const std::string& ordner);

// Renames the record file to DATEI.beiseite, where it is no record any more. False with errno
// when it is not one of the user's record files or the rename fails.
bool Beiseitelegen(const std::string& datei);

// A record held for undo: its file locked, so that no other undo takes it meanwhile, and read
// from the locked file.
class GesperrtesProtokoll {
 public:
  enum class Grund { Gesperrt, Laeuft, Beschaedigt, Fehlt };
  // The record of the file, locked; or why not: Laeuft when a run (or another undo) holds it.
  static std::optional<GesperrtesProtokoll> Sperren(const std::string& datei, Grund* grund = nullptr);

  GesperrtesProtokoll(GesperrtesProtokoll&& anderes) noexcept;
  GesperrtesProtokoll& operator=(GesperrtesProtokoll&& anderes) noexcept;
  ~GesperrtesProtokoll();

  const Laufprotokoll& Protokoll() const { return protokoll_; }

  // Replaces the record by what undo had to keep (a Rest record, or no record when nothing is
  // kept). Only while the file is still the one that was read and locked; false when it is not or
  // writing fails, and then the record stays as it was. The new record is written beside it as
  // ".NAME.rest-XXXXXX" (NAME the record's file name) and then takes its place.
  bool Ersetzen(std::vector<ProtokollEintrag> behalten);

 private:
  GesperrtesProtokoll(int fd, Laufprotokoll protokoll) : fd_(fd), protokoll_(std::move(protokoll)) {}
  int fd_ = -1;
  Laufprotokoll protokoll_;
};

}  // namespace ordalis
