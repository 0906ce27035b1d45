// _lx_ZeichenEinfach_1: cutting texts, case conversion, numbers in texts, and a position search
// that understands character class codes. Pure functions; positions count from 1, 0 = not found.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "lib/Text.h"

namespace ordalis {

// Character class codes: a one-character pattern of this value stands for a class of characters.
enum ZeichenKlasse : Zeichen {
  zkBeliebig = 0,   // any character (known to Zerlegen only)
  zkZiffer = 1,     // a digit 0-9
  zkZahl = 2,       // the first digit of a number
  zkKlein = 4,      // a lower-case letter
  zkSonder = 5,     // neither letter, digit nor blank
  zkGross = 6,      // an upper-case letter
  zkLeer = 7,       // the blank U+0020
  zkBuchstabe = 8,  // a letter
  zkNicht = 20,     // added to a code: any character not of that class
};

// The digits of a text exceed the signed 64-bit range (ZiffernAlsZahl).
class UmwandlungsFehler : public std::range_error {
 public:
  using std::range_error::range_error;
};

Text TextLinks(const Text& text, std::int32_t anzahl);   // ("abc", 2) -> "ab"; anzahl <= 0 -> ""
Text TextRechts(const Text& text, std::int32_t anzahl);  // ("abc", 2) -> "bc"; anzahl > length -> all
// At most anzahl characters from position von; von < 1 counts as 1; anzahl < 0 means to the end.
Text TextMitte(const Text& text, std::int32_t von, std::int32_t anzahl);  // ("abcd", 2, 2) -> "bc"
// TextMitte on the reversed text, reversed back: ("abcd", 1, 3) -> "bcd"; ("abcd", 2, -1) -> "abc".
Text TextMitteVonHinten(const Text& text, std::int32_t von, std::int32_t anzahl);

Text ZahlAlsText(std::int64_t wert);  // -42 -> "-42"
// The value of the digits 0-9 of the text, every other character dropped: "a1-2 b3" -> 123, "" -> 0.
// Throws UmwandlungsFehler above 2^63 - 1.
std::int64_t ZiffernAlsZahl(const Text& text);

// Simple (one-to-one) case mapping of every character; the length never changes, ß stays ß.
Text TextGross(const Text& text);
Text TextKlein(const Text& text);

// Position of the last occurrence of muster: ("a.b.c", ".", false) -> 4; ("aaa", "aa", false) -> 2.
std::int32_t LetztePosition(const Text& text, const Text& muster, bool grossKlein);

// The position where the vorkommen-th match of any pattern of the one-based list muster begins.
// Forward from start, or backward starting start-1 characters before the end; matches may overlap.
// Without grossKlein, text and patterns are lower-cased and zkKlein/zkGross both mean zkBuchstabe.
// ("ab12", {"", "\x02"}, true, 1, 1, true) -> 3.
std::int32_t MusterPosition(const Text& text, const TextListe& muster, bool vorwaerts,
                            std::int32_t start, std::int32_t vorkommen, bool grossKlein);

}  // namespace ordalis
