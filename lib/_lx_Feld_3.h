// _lx_Feld_3: German order for names. DeutschVergleichen compares two names case-insensitively
// after a rewriting that puts ä, ö, ü after a, o, u and ß after s and makes hyphens count;
// SortierFolge orders a one-based list by it with a binary insertion into blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/Text.h"

namespace ordalis {

// -1, 0 or +1: "Bar" < "Barsch" < "Bär" < "Bz"; "Apfel" == "apfel"; "co-op" < "coop"; "10" < "2".
// Other Windows-1252 characters as the Windows comparison orders them: "½ Liter" < "1 Liter",
// "Preis €" < "Preis +", "Æsop" == "Aesop", "Þorn" == "Thorn".
int DeutschVergleichen(const Text& s1, const Text& s2);

// A list object whose entries the sorter reads (key kind 13); zero-based, as such objects are.
class SortierbareListe {
 public:
  virtual ~SortierbareListe() = default;
  virtual std::int32_t Anzahl() const = 0;
  virtual Text Eintrag(std::int32_t i) const = 0;
  virtual void AktualisierungAussetzen() {}   // called before the sort
  virtual void AktualisierungFortsetzen() {}  // called after it
};

// The keys of SortierFolgeAllgemein. The lists are one-based (element 0 ignored); their highest
// index is size() - 1. Lists a key kind does not use may stay null.
struct SortierSchluessel {
  int art = 11;  // 11 a[i], 12 *p[i], 13 objekt entry i-1, 15 i32[i], 16 i64[i], 19 bytes[i],
                 // 21 davor + a[i] + zwischen + b[i] + danach, 22 the same with *p[i] and *q[i];
                 // any other kind sorts nothing
  Text davor, zwischen, danach;
  const TextListe* a = nullptr;
  const TextListe* b = nullptr;
  const std::vector<const Text*>* p = nullptr;
  const std::vector<const Text*>* q = nullptr;
  SortierbareListe* objekt = nullptr;
  const std::vector<std::int32_t>* i32 = nullptr;
  const std::vector<std::int64_t>* i64 = nullptr;
  const std::vector<std::uint8_t>* bytes = nullptr;
};

// Index list: element 0 holds the count n, elements 1..n the indices 1..n in ascending key order.
// Keys that compare equal stand in the order the block insertion gives (not necessarily input order).
std::vector<std::int32_t> SortierFolgeAllgemein(const SortierSchluessel& schluessel);

// SortierFolgeAllgemein with key kind 11 on the one-based list: {"", "b", "A", "ä"} -> {3, 2, 3, 1}.
// Long lists get their sort keys built on all hardware threads.
std::vector<std::int32_t> SortierFolge(const TextListe& liste);

// SortierFolge with the keys built on exactly `faeden` threads (at least one, at most one per 64
// names), whatever the list's length; the order is the same for any count.
std::vector<std::int32_t> SortierFolge(const TextListe& liste, unsigned faeden);

}  // namespace ordalis
