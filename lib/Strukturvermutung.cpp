#include "lib/Strukturvermutung.h"

#include <algorithm>

#include "lib/Gliederung.h"
#include "lib/Namenszeichen.h"
#include "lib/Spalten.h"

namespace ordalis {

namespace {

// A TAB with something that is not blank on both sides of it in the line: one left after the
// blanks at the ends (TAB among them) are trimmed.
bool TabZwischenZellen(const Text& zeile) { return OhneLeerzeichenAmRand(zeile).find(U'\t') != Text::npos; }

}  // namespace

Vermutung StrukturVermuten(const std::vector<Text>& alle) {
  const std::vector<Text> zeilen(alle.begin(), alle.begin() + static_cast<std::ptrdiff_t>(
                                                                  std::min(alle.size(), kVermutungZeilen)));
  if (std::any_of(zeilen.begin(), zeilen.end(), TabZwischenZellen) && SpaltenAlsEbenen(zeilen).ok)
    return Vermutung::Tabelle;
  std::vector<Text> eintraege;
  for (const Text& zeile : zeilen) {
    // As an outline takes a name: without blanks and '/' at its end.
    Text getrimmt = OhneLeerzeichenAmRand(zeile);
    getrimmt.erase(getrimmt.find_last_not_of(U"/ ") + 1);
    if (!getrimmt.empty()) eintraege.push_back(std::move(getrimmt));
  }
  if (eintraege.size() < 2) return Vermutung::Keine;
  const Gliederungsergebnis gliederung = GliederungLesen(zeilen);
  return gliederung.ok && gliederung.pfade != eintraege ? Vermutung::Gliederung : Vermutung::Keine;
}

}  // namespace ordalis
