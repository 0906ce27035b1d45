// FuzzEingabe: turns the fuzzer's bytes into texts, pattern lists and numbers for the library,
// and the trap every target calls when a property does not hold.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "lib/Text.h"

namespace ordalis::fuzz {

// Printable ASCII as it is, everything else as \u{hex}: "a\u{2}\u{e4}".
inline std::string Darstellung(const Text& text) {
  std::string r = "\"";
  for (Zeichen c : text) {
    if (c >= 0x20 && c < 0x7F && c != U'\\' && c != U'"') {
      r.push_back(static_cast<char>(c));
    } else {
      char puffer[16];
      std::snprintf(puffer, sizeof puffer, "\\u{%x}", static_cast<unsigned>(c));
      r += puffer;
    }
  }
  return r + "\"";
}

inline std::string Darstellung(const TextListe& liste) {
  std::string r = "{";
  for (std::size_t i = 0; i < liste.size(); ++i) r += (i ? ", " : "") + Darstellung(liste[i]);
  return r + "}";
}

// Set by a target to print the decoded input when a property breaks.
inline std::function<void()> gEingabeZeigen;

// Stops the run with the broken property and the decoded input on stderr.
[[noreturn]] inline void Verletzt(const char* was) {
  std::fprintf(stderr, "Eigenschaft verletzt: %s\n", was);
  if (gEingabeZeigen) gEingabeZeigen();
  __builtin_trap();
}

#define ORDALIS_PRUEFEN(bedingung) \
  do {                             \
    if (!(bedingung)) ::ordalis::fuzz::Verletzt(#bedingung); \
  } while (0)

// Characters that make the functions take their interesting paths: the class codes, blanks,
// line ends, separators, forbidden characters, hyphen and plus, umlauts, ß and ẞ, letters whose
// case mapping is special (İ ı ſ ǅ Σ σ ς), other scripts, a combining mark, a no-break space,
// digits of another script, escaped bytes and lone surrogates, the last code point.
inline constexpr Zeichen kBesondere[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    U' ', U'\t', U'\r', U'\n', U'/', U'\\', U'.', U':', U'"', U'<', U'>', U'|', U'?', U'*',
    U'-', U'+', U'\'', U'_', U'0', U'1', U'9', U'a', U'A', U'b', U'B', U's', U'S', U'o', U'u', U'x',
    U'ä', U'Ä', U'ö', U'Ö', U'ü', U'Ü', U'ß', U'ẞ', U'é', U'É', U'á', U'å', U'ø', U'æ',
    U'İ', U'ı', U'ſ', U'ǅ', U'Σ', U'σ', U'ς', U'Ж', U'ж', U'中', U'\u0308', U'\u00A0', U'\u2013',
    U'\u0663', U'\uFF0B', U'\uFFFD', 0xDC80, 0xDCFF, 0xD800, 0xDBFF, 0x10FFFF, 0x1F600, 0x10400, 0x10428,
};
inline constexpr std::size_t kBesondereAnzahl = sizeof(kBesondere) / sizeof(kBesondere[0]);

// A text of at most maxLaenge characters, in one of three ways: UTF-8 bytes through AusUtf8
// (invalid bytes become escapes), characters from kBesondere, or any code point up to U+10FFFF.
inline Text TextLesen(FuzzedDataProvider& d, std::size_t maxLaenge) {
  switch (d.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: {
      Text t = AusUtf8(d.ConsumeRandomLengthString(maxLaenge));
      if (t.size() > maxLaenge) t.resize(maxLaenge);
      return t;
    }
    case 1: {
      Text t(d.ConsumeIntegralInRange<std::size_t>(0, maxLaenge), U' ');
      for (Zeichen& c : t) c = kBesondere[d.ConsumeIntegralInRange<std::size_t>(0, kBesondereAnzahl - 1)];
      return t;
    }
    default: {
      Text t(d.ConsumeIntegralInRange<std::size_t>(0, maxLaenge), U' ');
      for (Zeichen& c : t) {
        c = d.ConsumeBool() ? kBesondere[d.ConsumeIntegralInRange<std::size_t>(0, kBesondereAnzahl - 1)]
                            : d.ConsumeIntegralInRange<Zeichen>(0, 0x10FFFF);
      }
      return t;
    }
  }
}

// A pattern: often a single class code (0-8, 21-28) or the empty pattern, else a short text.
inline Text MusterLesen(FuzzedDataProvider& d, std::size_t maxLaenge) {
  switch (d.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: return Text();
    case 1: {
      const auto code = d.ConsumeIntegralInRange<Zeichen>(0, 17);
      return Text(1, code <= 8 ? code : code + 12);  // 0-8, 21-29
    }
    default: return TextLesen(d, maxLaenge);
  }
}

// A one-based list of 1 to maxAnzahl patterns (sometimes none at all).
inline TextListe MusterListeLesen(FuzzedDataProvider& d, std::size_t maxAnzahl, std::size_t maxLaenge) {
  TextListe liste{Text()};
  const auto anzahl = d.ConsumeIntegralInRange<std::size_t>(0, maxAnzahl);
  for (std::size_t i = 0; i < anzahl; ++i) liste.push_back(MusterLesen(d, maxLaenge));
  return liste;
}

// A 32-bit number: mostly small (where the interesting cases lie), sometimes any value.
inline std::int32_t ZahlLesen(FuzzedDataProvider& d, std::int32_t von, std::int32_t bis) {
  if (d.ConsumeIntegralInRange<int>(0, 7) == 0) return d.ConsumeIntegral<std::int32_t>();
  return d.ConsumeIntegralInRange<std::int32_t>(von, bis);
}

}  // namespace ordalis::fuzz
