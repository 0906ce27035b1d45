#include "lib/Namenszeichen.h"

#include <algorithm>
#include <cstdio>

#include "platform/Unicode.h"

namespace ordalis {

namespace {

// Variation selectors and tags: default ignorable, but part of the emoji or ideograph before them.
constexpr bool IstAuswahlzeichen(Zeichen c) {
  return (c >= 0x180B && c <= 0x180D) || c == 0x180F || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

}  // namespace

bool IstRandleerzeichen(Zeichen c) { return c <= 32 || (c >= 0x85 && plattform::IstLeerraum(c)); }

Text OhneLeerzeichenAmRand(std::u32string_view zeile) {
  std::size_t anfang = 0;
  std::size_t ende = zeile.size();
  while (anfang < ende && IstRandleerzeichen(zeile[anfang])) ++anfang;
  while (ende > anfang && IstRandleerzeichen(zeile[ende - 1])) --ende;
  return Text(zeile.substr(anfang, ende - anfang));
}

Text NameNormiert(Text name) {
  // Most names are in NFC as typed; those are given back without a copy.
  if (std::all_of(name.begin(), name.end(), [](Zeichen c) { return c < 0x300; })) return name;
  return plattform::Nfc(name);
}

bool IstUnsichtbar(Zeichen c) {
  if (c < 0xAD) return IstSteuerzeichen(c);
  return plattform::IstIgnorierbar(c) && !IstAuswahlzeichen(c);
}

Text Sichtbar(std::u32string_view text) {
  Text aus;
  aus.reserve(text.size());
  for (const Zeichen c : text) {
    if (!IstUnsichtbar(c) && (c == U' ' || !plattform::IstLeerraum(c))) {
      aus += c;
      continue;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
    aus += U"\u27E8U+";
    for (const char* z = hex; *z != '\0'; ++z) aus += static_cast<Zeichen>(*z);
    aus += U'\u27E9';
  }
  return aus;
}

}  // namespace ordalis
