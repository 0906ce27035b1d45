#include "lib/Namensregeln.h"

#include <algorithm>
#include <utility>

#include "lib/Namenszeichen.h"
#include "lib/_lx_Adresse_2.h"
#include "lib/_lx_ZeichenEinfach_1.h"

namespace ordalis {

std::optional<Text> NameAusZeile(const Text& zeile, bool dateilauf, bool txtEndung) {
  return NameBilden(zeile, dateilauf, txtEndung, nullptr);
}

std::optional<Text> NameBilden(const Text& zeile, bool dateilauf, bool txtEndung, bool* bereinigt, bool wieSie) {
  Text name;
  if (wieSie) {
    if (zeile.empty()) return std::nullopt;
    name = zeile;
    if (bereinigt != nullptr) *bereinigt = false;
  } else {
    const Text getrimmt = OhneLeerzeichenAmRand(zeile);
    if (getrimmt.empty()) return std::nullopt;
    name = OhneVerboteneZeichen(getrimmt, false);
    for (Zeichen& c : name)
      if (c == U'\\') c = U'/';
    if (bereinigt != nullptr) *bereinigt = name != getrimmt;
    // The spelling of a letter with a mark is no cleaning: it looks the same.
    name = NameNormiert(std::move(name));
  }
  // A line cleaned away stays without a name, and is refused as such; it never makes ".txt".
  if (dateilauf && txtEndung && !NurTrenner(name) && TextKlein(TextRechts(name, 4)) != U".txt") name += U".txt";
  return name;
}

bool NurTrenner(std::u32string_view name) { return name.find_first_not_of(U'/') == std::u32string_view::npos; }

Grund RegelGrund(std::u32string_view name) {
  if (std::any_of(name.begin(), name.end(), IstSteuerzeichen)) return {Grund::Art::Steuerzeichen};
  if (NurTrenner(name)) return {Grund::Art::KeinName};
  return {};
}

Text OhneSteuerzeichenAmRand(const Text& text) {
  std::size_t anfang = 0;
  std::size_t ende = text.size();
  while (anfang < ende && text[anfang] <= 32) ++anfang;
  while (ende > anfang && text[ende - 1] <= 32) --ende;
  return text.substr(anfang, ende - anfang);
}

}  // namespace ordalis
