// Protokollformat: the text of a run's record, as the journal writer writes it and undo reads it.
//
// A record is UTF-8 text, one item a line, fields separated by TAB; paths and other text are
// masked (bytes up to 0x20, '%' and DEL as %XX), so no field holds a TAB or a line break:
//   Ordalis-Lauf 4
//   ziel   PATH DEVICE INODE BIRTH GENERATION      the target folder, absolute, with its identity
//   laufwerk VOLUME PATH                           only where the drive tells its serial: the drive
//                                                  ("exfat:1234ABCD") and the target's path on it
//                                                  ("/Projekte/"), as found again after a replug
//   zeit   SECONDS                                 when the run began
//   art    V | D                                   folders or files
//   vorlage SIZE MODIFIED SHA256 PATH              art D only, once, before any entry: the template
//                                                  every file entry is a copy of
//   rest   SECONDS                                 only in what an undo had to keep: when it tried
//   a      THREAD PATH                             a line is begun (its whole path below the target)
//   e      V|D DEVICE INODE BIRTH GENERATION SIZE MODIFIED CHANGED PATH   an entry the run made
//   ende   COUNT fertig|abgebrochen|rest           the record is complete; COUNT e lines before it
//   luecke COUNT                                   no room for more: entries after COUNT are missing
// Birth, modification and change times (ctime) are nanoseconds since 1970; 0 where unknown.
// Records of the older formats are still read: 1 ("Ordalis-Lauf 1", e lines without birth time
// and generation, no a and no end line), 2 (e lines without change time, no laufwerk line) and 3
// (format 2 with its vorlage line, which it must have). Every record is written in format 4.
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

// The template of a file run: what every file the run made held when it was made.
struct ProtokollVorlage {
  std::string pfad;  // absolute, UTF-8, as it was named when the run began
  std::int64_t groesse = 0;      // the bytes that were read for the check sum
  std::int64_t geaendertNs = 0;  // its modification time then, nanoseconds since 1970
  std::string pruefsumme;        // SHA-256 of those bytes, 64 lower-case hex digits
};

struct Laufprotokoll {
  std::string ziel;  // the target folder, absolute, UTF-8, with one trailing '/'
  plattform::Identitaet zielIdentitaet;
  // The drive that holds the target, where it tells a serial: "exfat:1234ABCD", "vfat:ABCD1234",
  // "ntfs:0123456789ABCDEF", "uuid:..." (platform/Laufwerk.h: Laufwerksort); empty when unknown.
  std::string laufwerk;
  std::string laufwerkPfad;  // the target's path on that drive, from its root: "/", "/Projekte/"
  std::int64_t zeit = 0;  // seconds since 1970
  bool dateien = false;
  std::optional<ProtokollVorlage> vorlage;  // a file run from a template (format 3)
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

// The head: the first line and the lines ziel, zeit, art (vorlage when there is one, and rest for
// a Rest).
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
// entries before it, text cut off in a finished record; a record of format 3 without its vorlage
// line, a vorlage line outside format 3, in a folder run, after an entry or twice, or with a check
// sum that is not 64 lower-case hex digits or a path that is not absolute; a laufwerk line before
// format 4, after zeit, twice, with an empty drive or a path that is not absolute.
std::optional<Laufprotokoll> ProtokollLesen(std::string_view text, bool journal);

}  // namespace ordalis
