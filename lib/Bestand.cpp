/*
 * Answers whether a path exists by keeping a tree of numbered entries in memory and asking the
 * file system only for what the tree cannot answer. Nachsehen first searches the hash table, then
 * may have Lesen take in the whole parent folder, and only then looks up the single path. Names
 * found missing are stored too, so asking again costs no system call. Entry numbers, the table and
 * the name blocks grow together in Anlegen, which both ways of learning an entry use.
 */
#include "lib/Bestand.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <system_error>

#include "platform/Dateisystem.h"

namespace ordalis {

namespace {

// The path of a folder for a system call: "" is the root.
std::string Ordnerpfad(std::string_view pfad) { return pfad.empty() ? std::string("/") : std::string(pfad); }

}  // namespace

Bestand::Bestand(std::size_t zeilen, const Abbruch& abbruch, const Laufwerksregeln& regeln)
    : hoechstensGelesen_(4 * zeilen + 256), abbruch_(abbruch), regeln_(regeln), schreibweisen_(&regeln) {
  // The size must stay a power of two, as the probing masks the hash with size - 1. The root made
  // next takes number 0 and is never put in the table, which frees 0 to mean an empty slot and
  // "not found".
  tafel_.assign(1024, 0);
  (*this)[Neu()].art = Art::Ordner;
}

Bestand::Nummer Bestand::Nachsehen(Nummer eltern, std::string_view elternPfad, std::string_view pfad,
                                   std::string_view name) {
  // The result may lie in form_, so it holds only until the next look-up; Lesen uses a buffer of
  // its own and leaves it intact.
  name = Vergleichsform(regeln_, name, form_);
  const std::uint32_t streuwert = Streuwert(eltern, name);
  if (const Nummer n = Finden(eltern, name, streuwert)) return n;
  Knoten& e = (*this)[eltern];
  // The first eight unknown names are looked up singly, the ninth has the folder read. The
  // reference e survives the new entries, because knoten_ moves only its block pointers when it
  // grows.
  if (!e.vonDiesemLauf && !e.gelesen && ++e.anfragen > kEinzelnHoechstens) {
    Lesen(eltern, elternPfad);
    if (const Nummer n = Finden(eltern, name, streuwert)) return n;
  }
  const Nummer n = Anlegen(eltern, name, streuwert);
  // A folder this run makes holds nothing yet; a folder read whole has nothing else, but for the
  // short names of FAT and NTFS, which no listing shows.
  if (e.vonDiesemLauf || (e.vollstaendig && !(regeln_.kurznamen && KannKurznameSein(name)))) return n;
  Knoten& k = (*this)[n];
  // The entry itself first: one call for all but links, which are followed then.
  const plattform::EintragBefund befund = plattform::EintragNachsehen(std::string(pfad));
  k.verknuepfung = befund.verknuepfung;
  if (befund.art != plattform::EintragArt::Fehlt) {
    k.art = befund.art == plattform::EintragArt::Verzeichnis ? Art::Ordner : Art::Datei;
  } else if (befund.fehler == EACCES) {
    // Other errors leave the entry as Fehlt.
    k.art = Art::Gesperrt;
    k.sperrFehler = EACCES;
  }
  return n;
}

int Bestand::SchreibFehler(Knoten& ordner, std::string_view pfad) {
  if (ordner.vonDiesemLauf) return 0;
  // Tested once per folder: any value but -1 is a kept answer.
  if (ordner.schreibFehler < 0)
    ordner.schreibFehler = static_cast<std::int16_t>(plattform::ZugriffsFehler(Ordnerpfad(pfad), true));
  return ordner.schreibFehler;
}

int Bestand::SuchFehler(const Knoten& ordner, std::string_view pfad) {
  // A folder already found writable is not asked again; with -1 or an errno the system is asked on
  // each call.
  return ordner.vonDiesemLauf || ordner.schreibFehler == 0 ? 0 : plattform::ZugriffsFehler(Ordnerpfad(pfad), false);
}

std::uint32_t Bestand::Streuwert(Nummer eltern, std::string_view name) {
  // Mixing in the parent spreads equal names from different folders; folding the upper half down
  // lets it count in the low bits that pick the slot.
  std::uint64_t h = std::hash<std::string_view>{}(name) ^ (eltern * 0x9E3779B97F4A7C15ull);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

Bestand::Nummer Bestand::Finden(Nummer eltern, std::string_view name, std::uint32_t streuwert) const {
  const std::size_t maske = tafel_.size() - 1;
  for (std::size_t i = streuwert & maske;; i = (i + 1) & maske) {
    const Nummer n = tafel_[i];
    // An empty slot ends the search. There is always one, since Anlegen keeps the table at most
    // half full.
    if (n == 0) return 0;
    const Knoten& k = (*this)[n];
    if (k.streuwert == streuwert && k.eltern == eltern && Name(k) == name) return n;
  }
}

Bestand::Nummer Bestand::Neu() {
  // Blocks hold 4096 entries, so number 4096 opens block 1 at slot 0.
  if ((anzahl_ & (kKnotenBlock - 1)) == 0) knoten_.push_back(std::make_unique<Knoten[]>(kKnotenBlock));
  return anzahl_++;
}

Bestand::Nummer Bestand::Anlegen(Nummer eltern, std::string_view name, std::uint32_t streuwert) {
  // With 1024 slots the table doubles once 512 entries exist, the root included.
  if (2 * std::size_t{anzahl_} >= tafel_.size()) Vergroessern();
  // A name never spans two blocks; what is left of the old block stays unused.
  if (namen_.empty() || namenBelegt_ + name.size() > kNamenBlock) {
    namen_.push_back(std::make_unique_for_overwrite<char[]>(kNamenBlock));
    namenBelegt_ = 0;
  }
  const Nummer n = Neu();
  Knoten& k = (*this)[n];
  std::copy(name.begin(), name.end(), namen_.back().get() + namenBelegt_);
  // Block index above, offset in the low 16 bits: block 2, offset 100 gives 131172.
  k.name = (std::uint64_t{namen_.size() - 1} << kNamenBits) | namenBelegt_;
  k.laenge = static_cast<std::uint16_t>(name.size());
  namenBelegt_ += name.size();
  k.eltern = eltern;
  k.streuwert = streuwert;
  // Missing names count as well, and Lesen measures its limit against this number.
  ++(*this)[eltern].kinder;
  Eintragen(n, streuwert);
  return n;
}

void Bestand::Eintragen(Nummer n, std::uint32_t streuwert) {
  const std::size_t maske = tafel_.size() - 1;
  std::size_t i = streuwert & maske;
  while (tafel_[i] != 0) i = (i + 1) & maske;
  tafel_[i] = n;
}

void Bestand::Vergroessern() {
  std::vector<Nummer> alt(2 * tafel_.size(), 0);
  alt.swap(tafel_);
  // The slot depends on the table size, so each entry is placed anew, from its stored hash.
  for (const Nummer n : alt)
    if (n != 0) Eintragen(n, (*this)[n].streuwert);
}

void Bestand::Lesen(Nummer ordner, std::string_view pfad) {
  (*this)[ordner].gelesen = true;
  bool zuGross = false;
  std::string puffer;
  const std::error_code fehler = plattform::VerzeichnisLesen(
      Ordnerpfad(pfad), [&](const plattform::VerzeichnisEintrag& e) {
        // For 1000 lines the limit is 4256 children. A cancel sets the same flag, so a folder read
        // in part is never taken as complete.
        if ((*this)[ordner].kinder >= hoechstensGelesen_ || abbruch_.Verlangt()) {
          zuGross = true;
          return false;
        }
        const std::string_view name = Vergleichsform(regeln_, e.name, puffer);
        const std::uint32_t streuwert = Streuwert(ordner, name);
        Nummer n = Finden(ordner, name, streuwert);
        if (n == 0) n = Anlegen(ordner, name, streuwert);
        Knoten& k = (*this)[n];
        // An entry looked up earlier keeps its kind; only one still marked missing takes it from
        // the listing.
        if (k.art == Art::Fehlt) k.art = e.istVerzeichnis ? Art::Ordner : Art::Datei;
        k.verknuepfung = k.verknuepfung || e.istVerknuepfung;
        return true;
      });
  (*this)[ordner].vollstaendig = !fehler && !zuGross && !VerbirgtNamen(pfad);
}

bool Bestand::VerbirgtNamen(std::string_view pfad) const {
  return !regeln_.verborgeneNamenIn.empty() && IstOrdnerPfad(pfad, regeln_.verborgeneNamenIn);
}

}  // namespace ordalis
