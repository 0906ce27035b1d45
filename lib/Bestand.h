// Bestand: what exists below a target, as the planner (lib/Herstellungsplan.h) asks it line by
// line, read from the file system once per entry, with what the planned run makes on top.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/Laufwerksregeln.h"
#include "lib/Schreibweisen.h"

namespace ordalis {

// The request to stop planning, and the caller's hold before anything is given back.
class Abbruch {
 public:
  explicit Abbruch(const std::atomic<bool>* abbrechen, const std::function<void()>* anhalten = nullptr)
      : abbrechen_(abbrechen), anhalten_(anhalten) {}

  bool Verlangt() const { return abbrechen_ != nullptr && abbrechen_->load(std::memory_order_relaxed); }
  // Whether to stop here; the first time it says so, the caller's hold comes first.
  bool Jetzt() {
    if (!Verlangt()) return false;
    if (!angehalten_ && anhalten_ != nullptr && *anhalten_) (*anhalten_)();
    angehalten_ = true;
    return true;
  }

 private:
  const std::atomic<bool>* abbrechen_;
  const std::function<void()>* anhalten_;
  bool angehalten_ = false;
};

// What exists, read from the file system once per entry (a folder that many lines look into is
// read as a whole), with what the planned run makes on top. A list of a million names meets a
// million entries, so an entry costs little: the entries lie in blocks, their names one after the
// other in blocks of their own, and one table finds an entry by its parent and name. Names are
// kept and compared in the form the drive compares them (Vergleichsform): on exFAT "Briefe"
// finds the entry of "BRIEFE". A folder looked into more than a few times is read as a whole,
// unless it holds far more entries than the list has lines.
class Bestand {
 public:
  enum class Art : std::uint8_t { Fehlt, Ordner, Datei, Gesperrt };

  // An entry on the way of some line: what is there, and which line makes it or first names it
  // (0: there before the run and not named yet). Entries are numbered in the order they are met;
  // 0 is the root folder.
  using Nummer = std::uint32_t;
  struct Knoten {
    std::uint64_t name = 0;           // where its name lies in the name store
    std::size_t zeile = 0;
    Nummer eltern = 0;
    std::uint32_t kinder = 0;         // entries known inside
    std::uint32_t streuwert = 0;      // of parent and name
    std::uint16_t laenge = 0;         // of the name
    std::int16_t schreibFehler = -1;  // errno of the write test, 0 when writable, -1 not tested
    std::int16_t sperrFehler = 0;     // Gesperrt: errno of the failed look-up
    Art art = Art::Fehlt;
    std::uint8_t anfragen = 0;        // look-ups of names not known yet
    bool vonDiesemLauf = false;       // made by a line of this run: empty apart from what the run puts in
    bool gelesen = false;             // the folder was read as a whole (or that was tried)
    bool vollstaendig = false;        // ... and every entry is among the children
    bool verknuepfung = false;        // the entry is a symbolic link
  };

  // For a list of `zeilen` lines, on a drive with these rules; abbruch stops reading a folder.
  Bestand(std::size_t zeilen, const Abbruch& abbruch, const Laufwerksregeln& regeln);

  Knoten& operator[](Nummer n) { return knoten_[n >> kKnotenBits][n & (kKnotenBlock - 1)]; }
  const Knoten& operator[](Nummer n) const { return knoten_[n >> kKnotenBits][n & (kKnotenBlock - 1)]; }
  Schreibweisen& AndereSchreibweisen() { return schreibweisen_; }

  // The entry named `name` inside the folder `eltern`; `pfad` is its whole path, `elternPfad`
  // the folder's (both may hold doubled separators). Names are shorter than PATH_MAX.
  Nummer Nachsehen(Nummer eltern, std::string_view elternPfad, std::string_view pfad, std::string_view name);

  // errno of creating an entry inside the folder at pfad, 0 when it can be done.
  static int SchreibFehler(Knoten& ordner, std::string_view pfad);
  // errno of looking up a name inside the folder at pfad, 0 when it may be searched.
  static int SuchFehler(const Knoten& ordner, std::string_view pfad);

 private:
  static std::uint32_t Streuwert(Nummer eltern, std::string_view name);
  std::string_view Name(const Knoten& k) const {
    return {namen_[k.name >> kNamenBits].get() + (k.name & (kNamenBlock - 1)), k.laenge};
  }
  // The entry's number, 0 when it is not known.
  Nummer Finden(Nummer eltern, std::string_view name, std::uint32_t streuwert) const;
  // A new entry: its block made when it is the first of one.
  Nummer Neu();
  Nummer Anlegen(Nummer eltern, std::string_view name, std::uint32_t streuwert);
  void Eintragen(Nummer n, std::uint32_t streuwert);
  void Vergroessern();
  // Reads the folder as a whole, unless it holds far more entries than the list has lines.
  void Lesen(Nummer ordner, std::string_view pfad);
  // Whether the folder holds names its listing does not show: the root of an NTFS volume.
  bool VerbirgtNamen(std::string_view pfad) const;

  static constexpr int kEinzelnHoechstens = 8;
  static constexpr unsigned kKnotenBits = 12;
  static constexpr Nummer kKnotenBlock = Nummer{1} << kKnotenBits;
  static constexpr unsigned kNamenBits = 16;
  static constexpr std::size_t kNamenBlock = std::size_t{1} << kNamenBits;
  std::size_t hoechstensGelesen_;
  const Abbruch& abbruch_;
  const Laufwerksregeln& regeln_;
  std::string form_;  // the Vergleichsform of the name looked up
  std::vector<std::unique_ptr<Knoten[]>> knoten_;
  Nummer anzahl_ = 0;
  std::vector<Nummer> tafel_;  // the entries by parent and name, open addressing; 0 is free
  std::vector<std::unique_ptr<char[]>> namen_;
  std::size_t namenBelegt_ = 0;  // bytes used in the last block of names
  Schreibweisen schreibweisen_;
};

}  // namespace ordalis
