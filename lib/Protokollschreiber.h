// Protokollschreiber: records one creation run while it goes, so that undo can take back exactly
// what the run made, whatever stops the run.
//
// The record exists before the first entry is made: the constructor creates the journal
// (NNNNNNNNNNNNNNNNNNNN-PID.teil in the records' folder, the time in nanoseconds first) with its
// head, under a hidden name until it holds a lock that it keeps while the run goes; a journal that
// is locked is a running run's, which nobody else touches. Every line begun and every entry made
// (with the identity the making thread took from the object itself) is written into the journal
// at once: it lies in a mapping of the file, so it survives the process being killed, and it is
// put on the disk about every 100 ms. The journal is given its room in steps as it grows, never
// more than a few MiB ahead and never more than kProtokollRaum in all (lib/Protokollablage.h); when
// no more room can be had, the record says from where on it lacks entries (Protokollstand::Luecke)
// and records no more. Abschliessen ends the record with its end
// line, puts it on the disk, renames it to NNN-PID.lauf and syncs the folder, then drops the
// oldest finished records beyond 20; a run that made nothing leaves none.
//
// A run made side by side tells its lines as the threads make them. Its finished record is then
// written anew in the order of the plan's lines (each line's entries in the order made, as one
// thread made them), so that it is the record the same run line by line leaves: the journal holds
// them as made until then, and the new record replaces it in one step, complete or not at all. A
// rewrite cut short by the run's death leaves a hidden file, which the next finished run removes
// (AeltesteEntfernen, lib/Protokollablage.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lib/Herstellungsplan.h"
#include "lib/Planausfuehrung.h"
#include "lib/Protokollformat.h"

namespace ordalis {

// What became of a run's record.
enum class Aufzeichnung : std::uint8_t {
  Keine,           // nothing was made: no record, none needed
  Vollstaendig,    // everything the run made is recorded
  Unvollstaendig,  // the record lacks entries (no room); what it holds can be undone
  Fehlgeschlagen,  // no record could be made at all
};

class Protokollschreiber {
 public:
  // ordner: the records' folder (made when missing). ziel: the run's base path as the run uses it
  // (UTF-8); the target folder is the part up to its last '/'. vorlage: the template of a file run
  // from a template (OffeneVorlage::Angaben, lib/Vorlage.h), recorded in the head.
  Protokollschreiber(std::string ordner, const std::string& ziel, bool dateien,
                     const ProtokollVorlage* vorlage = nullptr);
  ~Protokollschreiber();
  Protokollschreiber(const Protokollschreiber&) = delete;
  Protokollschreiber& operator=(const Protokollschreiber&) = delete;

  // The begleitung of PlanAusfuehren that records into this writer.
  Laufbegleitung Begleitung(const std::atomic<bool>* anhalten = nullptr);

  // A line is begun: its whole path; faden, the thread that carries it out; zeile, its index in
  // the plan.
  void Beginnt(std::string_view pfad, unsigned faden, std::size_t zeile = 0);
  // An entry the run has just made, by its whole path, with its identity.
  void Eintragen(const GemachterEintrag& eintrag);

  // Ends the record; abgebrochen: the run was stopped before its end. Called once; the destructor
  // calls it when nobody did.
  Aufzeichnung Abschliessen(bool abgebrochen = false);

  // How many entries are recorded and how many were made, and the record's file (empty when
  // there is none).
  std::size_t Gemacht() const { return gemacht_; }
  std::size_t Eintraege() const { return eintraege_; }
  const std::string& Datei() const { return datei_; }

 private:
  bool Oeffnen();
  bool Anhaengen(const std::string& zeile);
  bool Vergroessern(std::size_t mindestens);
  void Merken(std::size_t zeile);
  bool Ordnen(const std::string& ende);
  void Sichern();
  std::string_view Relativ(std::string_view pfad);

  std::string ordner_;
  Laufprotokoll kopf_;
  std::string vorsilbe_;  // the target folder, normalised, with its trailing '/'
  std::string normal_;    // buffer of Relativ
  std::string datei_;     // the finished record's name
  std::string journal_;
  int fd_ = -1;
  char* daten_ = nullptr;
  std::size_t laenge_ = 0;
  std::size_t platz_ = 0;  // room mapped and given to the file; the last kReserve bytes kept for the end
  std::size_t abgegeben_ = 0;  // the journal's first bytes whose pages this process gave back
  std::size_t kopfLaenge_ = 0;  // the head's bytes at the journal's start
  std::deque<std::uint32_t> zeilen_;  // the plan's line of each line after the head (no copies as it grows)
  std::size_t eintraege_ = 0;
  std::size_t gemacht_ = 0;  // entries made, recorded or not
  std::string zeile_;
  bool luecke_ = false;
  bool fehler_ = false;  // no record
  bool abgeschlossen_ = false;

  // Puts the journal on the disk every 100 ms while it grows.
  std::thread sichern_;
  std::mutex sperre_;
  std::condition_variable wecken_;
  bool ende_ = false;
  std::atomic<std::size_t> gesichert_{0};
};

}  // namespace ordalis
