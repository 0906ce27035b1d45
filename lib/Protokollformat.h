// Protokollformat: the text of a run's record, as the journal writer writes it and undo reads it.
//
// A record is UTF-8 text, one item a line, fields separated by TAB; paths and other text are
// masked (bytes up to 0x20, '%' and DEL as %XX), so no field holds a TAB or a line break:
//   Ordalis-Lauf 2
//   ziel   PATH DEVICE INODE BIRTH GENERATION      the target folder, absolute, with its identity
//   zeit   SECONDS                                 when the run began
//   art    V | D                                   folders or files
//   rest   SECONDS                                 only in what an undo had to keep: when it tried
//   a      THREAD PATH                             a line is begun (its whole path below the target)
//   e      V|D DEVICE INODE BIRTH GENERATION SIZE MODIFIED PATH   an entry the run made
//   ende   COUNT fertig|abgebrochen|rest           the record is complete; COUNT e lines before it
//   luecke COUNT                                   no room for more: entries after COUNT are missing
// Birth and modification times are nanoseconds since 1970; 0 where unknown. Records of the first
// format ("Ordalis-Lauf 1", e lines without birth time and generation, no a and no end line) are
// still read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dateisystem.h"

namespace ordalis {

struct ProtokollEintrag {
  std::string pfad;  // relative to the target, UTF-8 bytes: "Jahr/Monat"
  bool ordner = false;
  plattform::Identitaet identitaet;
};

// How far a record tells what its run made.
enum class Protokollstand : std::uint8_t {
  Fertig,       // complete: the run ended by itself
  Abgebrochen,  // complete: the run was stopped (a signal, or cancelled) and recorded what it made
  Rest,         // complete: what an undo had to keep
  Unterbrochen, // the run died: every entry up to its last moments, not those it was making then
  Luecke,       // the record ran out of room: entries made after the recorded ones are missing
};

struct Laufprotokoll {
  std::string ziel;  // the target folder, absolute, UTF-8, with one trailing '/'
  plattform::Identitaet zielIdentitaet;
  std::int64_t zeit = 0;  // seconds since 1970
  bool dateien = false;
  Protokollstand stand = Protokollstand::Fertig;
  std::int64_t restZeit = 0;  // Rest: when the undo was tried
  std::vector<ProtokollEintrag> eintraege;  // in the order made: every folder before what is in it
  // Unterbrochen: the lines that were begun and not finished when the run died (whole paths
  // below the target), at most one per thread.
  std::vector<std::string> offen;
  std::string datei;  // where the record lies
};

// Whether the path can stand in a record: relative, every component a name (not empty, "." or
// ".."), no NUL. "a/b" -> true; "a/../b", "/a", "a//b" -> false.
bool RelativerPfad(std::string_view pfad);

// Whether the record tells everything its run made.
bool Vollstaendig(const Laufprotokoll& protokoll);

// The head: the first line and the lines ziel, zeit, art (and rest for a Rest).
std::string ProtokollKopf(const Laufprotokoll& protokoll);

// Appends one line to `aus`.
void BeginnZeileAnhaengen(std::string& aus, unsigned faden, std::string_view pfad);
void EintragZeileAnhaengen(std::string& aus, bool ordner, const plattform::Identitaet& identitaet,
                           std::string_view pfad);
// "ende COUNT WHY": why is "fertig", "abgebrochen" or "rest".
void EndeZeileAnhaengen(std::string& aus, std::size_t anzahl, std::string_view warum);
void LueckeZeileAnhaengen(std::string& aus, std::size_t anzahl);

// The whole text of a complete record: head, entries, end line (stand Fertig, Abgebrochen or Rest).
std::string ProtokollText(const Laufprotokoll& protokoll);

// Reads a record's text. `journal`: the file is the journal of a run that is not running any more
// (its name ends in ".teil"); only there may the text end without an end line (the run died), in a
// line cut off or in the zero bytes of room given to the file ahead. Nothing when the record is
// damaged: an unknown first line or line kind, a missing or malformed field, a number with
// anything else in its field, a masked NUL or a bad mask, a path that is absolute, empty or has an
// empty, "." or ".." component, an end line that is not the last line or counts other than the
// entries before it, text cut off in a finished record.
std::optional<Laufprotokoll> ProtokollLesen(std::string_view text, bool journal);

}  // namespace ordalis
