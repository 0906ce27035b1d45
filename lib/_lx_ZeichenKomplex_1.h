// _lx_ZeichenKomplex_1: character kinds and the segmenter Zerlegen, which cuts a text into matches
// of several patterns (plain texts or class codes) and single unmatched characters; removing,
// trimming and replacing are built on it.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/Text.h"

namespace ordalis {

// 'L' the blank U+0020, 'G' upper-case letter, 'K' lower-case letter, 'Z' decimal digit,
// 'S' everything else (punctuation, tab, CR, LF, other blanks, letters without case).
char ZeichenArt(Zeichen c);
bool IstBuchstabe(Zeichen c);       // 'G' or 'K'
bool IstGrossbuchstabe(Zeichen c);  // 'G'
bool IstKleinbuchstabe(Zeichen c);  // 'K'
bool IstSonderzeichen(Zeichen c);   // 'S'

// The segments of Zerlegen, one-based parallel lists (element 0 carries nothing), in text order,
// covering the text without gap or overlap.
struct Segmente {
  std::vector<std::int32_t> positionen{0};
  std::vector<std::int32_t> laengen{0};
  std::vector<bool> markiert{false};
  std::int32_t Anzahl() const { return static_cast<std::int32_t>(positionen.size()) - 1; }
};

// The options of Zerlegen; the defaults are what every caller of the program uses.
struct ZerlegenOptionen {
  bool grossKlein = true;      // false: plain patterns and text compared lower-cased
  bool markWert = true;        // a segment is flagged when its matched state equals this
  bool vorwaerts = true;       // scan direction
  bool zaehlVorwaerts = true;  // direction in which auswahl counts the flagged segments
  std::int32_t auswahl = 9;    // 1 only the n-th, 2 all but the n-th, 3 the n-th of each run,
                               // 4 the first n; anything else all
  std::int32_t nummer = 4711;  // the n of auswahl; its absolute value is used
};

// Cuts the text; returns the number of flagged segments. A one-character pattern of value 0-8 or
// 21-28 is a class pattern; every other pattern is plain (the empty one matches every character).
// ("ab12", {"", "\x16"}) with markWert true -> segments "a"(flagged) "b"(flagged) "12".
std::int32_t Zerlegen(const Text& text, const TextListe& muster, const ZerlegenOptionen& optionen,
                      Segmente& segmente);

Text SegmenteEntfernen(const Text& text, const TextListe& muster, const ZerlegenOptionen& optionen);
// Every occurrence removed: ("a1b22c", "\x02", true) -> "abc"; ("xaBy", "AB", false) -> "xy".
Text AlleEntfernen(const Text& text, const Text& muster, bool grossKlein);
// The run of flagged segments at the start (vorwaerts) or at the end removed.
Text EndeAbschneiden(const Text& text, const TextListe& muster, bool grossKlein, bool markWert,
                     bool vorwaerts);
// Leading and trailing occurrences removed, case-sensitive: ("\r\na\r\n", "\r\n") -> "a".
Text BeidseitsAbschneiden(const Text& text, const Text& muster);
// ersetzModus 0: each flagged segment by ersatz; 1: each run of flagged segments by one ersatz;
// anything else: flagged segments dropped.
Text SegmenteErsetzen(const Text& text, const TextListe& muster, const Text& ersatz,
                      const ZerlegenOptionen& optionen, std::int32_t ersetzModus);
// Every occurrence replaced, leftmost first without overlap: ("aaa", "aa", "x", true) -> "xa".
Text AlleErsetzen(const Text& text, const Text& muster, const Text& ersatz, bool grossKlein);

}  // namespace ordalis
