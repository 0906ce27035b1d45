// Listentext: the bytes of a list of names as UTF-8 text with its lines, whatever program wrote
// it: a list file (--liste, --unter), standard input, and text pasted or dropped into the name
// editor all come through here. Windows editors write UTF-16 or Windows-1252, old programs end
// their lines with a lone CR; the names come out the same as from a UTF-8 list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/Text.h"

namespace ordalis {

// How the bytes of a list were read.
enum class Kodierung : std::uint8_t { Utf8, Utf16LE, Utf16BE, Windows1252 };

// How the bytes are to be read: recognised, or one encoding forced (--kodierung).
enum class Kodierungswahl : std::uint8_t { Erkennen, Utf8, Utf16, Windows1252 };

struct Listentext {
  // The text in UTF-8, every line ended by one LF. Read as UTF-8, bytes that are not valid UTF-8
  // stay as they are (a name with them is refused: "Kein gültiges UTF-8 im Namen"); read in any
  // other encoding, it is valid UTF-8.
  std::string text;
  Kodierung kodierung = Kodierung::Utf8;
  // The encoding was guessed from the bytes, not named by a byte order mark or forced, and is not
  // UTF-8: the caller says so once ("Liste als Windows-1252 gelesen").
  bool geraten = false;
};

// The list's bytes as text with lines. Recognised (Kodierungswahl::Erkennen), in this order:
//  - a byte order mark: EF BB BF UTF-8, FF FE UTF-16 LE, FE FF UTF-16 BE; the mark is dropped;
//  - UTF-16 without a mark, by its NUL bytes: an even number of bytes, no code unit 0000, at
//    least a line end (U+000A or U+000D) in it, and the high bytes of at least half the code units
//    NUL while at most a quarter as many low bytes are (ASCII and Latin text: "a\0b\0\n\0" is
//    UTF-16 LE "ab\n"). Valid UTF-8 without NUL bytes is never taken for UTF-16, nor is a list of
//    names ended by NUL ("ab\0cd\0": no line end, no pattern);
//  - UTF-8, when the bytes are valid UTF-8, or when its valid sequences of two or more bytes
//    outnumber the bytes that are not (a UTF-8 list with a stray Latin-1 name: that line alone is
//    refused, the others keep their umlauts);
//  - else Windows-1252, the code page of the program's settings file (AusCp1252): "Br\xFC" "cke".
// A forced encoding reads the bytes so, whatever they hold: Utf8 drops a UTF-8 byte order mark,
// Utf16 takes LE or BE from its mark, without one from the NUL bytes (LE when they do not tell),
// Windows1252 reads every byte as a character (EF BB BF too). In UTF-16 a code unit of an
// unpaired surrogate and a lone last byte (an odd number of bytes) become U+FFFD; a second byte
// order mark inside stays, as in UTF-8. A lone last byte CR or LF (a line end added in one
// byte after the UTF-16 text, as `echo >>` does) ends the last line.
// Line ends: CR LF, LF and a lone CR each end a line, and each becomes one LF; a last line without
// one gets none: "a\r\nb\rc\n\nd" -> "a\nb\nc\n\nd"; "a\r\r\n" -> "a\n\n"; "" -> "".
Listentext ListentextLesen(std::string_view bytes, Kodierungswahl wahl = Kodierungswahl::Erkennen);

// The value of --kodierung: "utf-8", "utf-16" or "windows-1252", in any case, also "utf8",
// "utf16", "cp1252"; nothing for another. "UTF-8" -> Utf8, "latin1" -> nothing.
std::optional<Kodierungswahl> KodierungswahlAus(std::string_view name);

// How a message names the encoding: "UTF-8", "UTF-16 LE", "UTF-16 BE", "Windows-1252".
std::string_view KodierungsName(Kodierung kodierung);

// Windows-1252 bytes as text: 0x80..0x9F by the code page ("\x80" -> U+20AC €), the five bytes it
// leaves free (81, 8D, 8F, 90, 9D) as their C1 characters U+0081 .. U+009D (control characters,
// so a name with one is refused), every other byte as the character of its number.
Text AusCp1252(std::string_view bytes);

// The Windows-1252 byte of a character, or -1 when the code page has none: U'€' -> 0x80,
// U'ä' -> 0xE4, U'ż' -> -1.
int Cp1252Byte(Zeichen c);

// Whether the bytes are valid UTF-8: no overlong form, no surrogate, nothing above U+10FFFF, no
// sequence cut short. "" and ASCII are; "caf\xE9" is not.
bool IstGueltigesUtf8(std::string_view bytes);

// Whether a text holds a stand-in for a byte that is not UTF-8 (U+DC80..U+DCFF, see AusUtf8).
bool HatUngueltigesUtf8(std::u32string_view text);

}  // namespace ordalis
