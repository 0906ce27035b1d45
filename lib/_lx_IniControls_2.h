// _lx_IniControls_2 (file format): the control-state file, which keeps the values of a list of
// controls by position only: the header, the number N of blocks, one block per string-value
// control (a count line k and k value lines), the switch line with one field per boolean-value
// control, the header again. Pure: bytes in, values out, and back; the widgets are in ui/.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/Text.h"

namespace ordalis {

// The first and the last line of every file.
inline constexpr std::u32string_view kIniKopf = U"Warnung: Änderungen in dieser Datei können zu Fehlern führen!";

// How a string-value control keeps its value; the kind decides what its default string means.
enum class IniArt {
  Liste,       // list box: one line per item; default: the items, separated by TAB
  Editor,      // memo or rich-text editor: the text line by line; default: each TAB a line break
  Zeile,       // single-line edit: like Editor
  Beschriftung,  // label: its caption as one line; default: the caption
  Rahmen,      // form, panel or image: "Left TAB Top TAB Width TAB Height"; default: the mask
  Andere,      // nothing is kept (count 0)
};

// The digits 0-9 of the text in their order, every other character dropped; negative when the
// very first character is '-'; no digit gives 0. Beyond the 32-bit range the nearest 32-bit value.
// "-12" -> -12, " -12" -> 12, "1a2" -> 12, "abc" -> 0, "99999999999" -> 2147483647.
std::int32_t ZahlAusText(std::u32string_view text);

// Reads a file line by line. A line ends with CR LF or with a lone LF; a lone CR belongs to the
// line. A last line without a line end counts; an empty file has no line. Each line is decoded
// as it is read (IniTextAusBytes), so a large file is never held as a whole decoded text.
class IniZeilen {
 public:
  // The file's bytes, which must outlive the reader.
  explicit IniZeilen(std::string_view bytes);
  // A text that is already decoded.
  explicit IniZeilen(const Text& text);
  IniZeilen(const IniZeilen&) = delete;
  IniZeilen& operator=(const IniZeilen&) = delete;

  struct Gelesen {
    bool ok = false;
    std::vector<Text> zeilen;  // the k lines
    Text text;                 // the k lines joined with CR LF, none after the last
  };

  // ZeilenLesen(k): up to k lines, stopping at the end of the file; ok only when exactly k were
  // read. k = 0 succeeds at once, k < 0 fails without reading. On failure the lines and the text
  // are empty, and the lines read before the failure stay consumed. verbinden false leaves the
  // text empty (a block needs only its lines).
  Gelesen ZeilenLesen(std::int32_t k, bool verbinden = true);

  bool AmEnde() const { return pos_ >= bytes_.size(); }

 private:
  std::string eigene_;  // the bytes of a text given as such
  std::string_view bytes_;
  bool utf8_ = false;
  std::size_t pos_ = 0;
};

// The file's text: UTF-8 after a byte-order mark, UTF-8 when the bytes are valid UTF-8 with at
// least one byte above 127, else Windows-1252 (the five bytes 1252 leaves free become U+0081,
// U+008D, U+008F, U+0090, U+009D). "\xC4" -> "Ä"; "\xC3\x84" -> "Ä".
Text IniTextAusBytes(std::string_view bytes);

// Windows-1252 when every character has a byte there and the bytes would not read as UTF-8
// ("Ã¤" is C3 A4), else UTF-8 with a byte-order mark in front: IniTextAusBytes always gives the
// text back, no character is ever lost. "Äpfel" -> "\xC4pfel"; "ż" -> "\xEF\xBB\xBF\xC5\xBC".
std::string IniTextNachBytes(std::u32string_view text);

// What a restore gives each control: the lines of its block from the file, or its default.
struct IniLadeWerte {
  // One per string-value control: the block's lines, or the default string cut into lines:
  // Liste and the editors at every TAB ("" -> {""}, "a\t" -> {"a", ""}), every other kind whole.
  std::vector<std::vector<Text>> zeilen;
  std::vector<bool> ausDatei;  // per string-value control: its block was read from the file
  // One per boolean-value control: the number of its switch field, or its default number.
  std::vector<std::int32_t> zahlen;
};

// Restoring: reads the file's bytes as described above. The first line is skipped unchecked; N
// is read from the second (0 when missing); the i-th control reads a count line and its block
// only while i <= N; a block that cannot be read completely (count below 0, beyond the end) gives
// the default; the switch line is the line after the last block read (empty when missing): its
// fields are taken before each TAB, and a control whose field is missing gets its default number.
// The rest of the file is not read. arten and standardTexte must be equally long.
IniLadeWerte IniLesen(std::string_view bytes, const std::vector<IniArt>& arten,
                      const std::vector<Text>& standardTexte, const std::vector<std::int32_t>& standardZahlen);

// Storing: the whole file as bytes (IniTextNachBytes), every line ending in CR LF: the header,
// the number of blocks, each block as its count and its lines, the switch line (the fields
// separated by TAB; nullopt stands for an empty field), the header. A CR or LF inside a line
// would split it and shift every later block, so it is written as a blank.
std::string IniSchreiben(const std::vector<std::vector<Text>>& bloecke,
                         const std::vector<std::optional<std::int32_t>>& schalter);

// The file a restore creates where none exists: header, "0", an empty line, header.
std::string IniLeereDatei();

// The text of an editor as its block stores it: every CR and LF at the end removed (any mix),
// then one line per CR LF, lone LF or lone CR. "a\r\nb\r\n\r\n" -> {"a", "b"}; "" -> {}.
Text OhneZeilenendenAmSchluss(std::u32string_view text);
std::vector<Text> IniEditorZeilen(std::u32string_view text);

// Lines joined with CR LF, none after the last: {"a", "b"} -> "a\r\nb".
Text IniZeilenVerbinden(const std::vector<Text>& zeilen);

// Left, Top, Width and Height.
using IniRahmenWerte = std::array<std::int32_t, 4>;

// The bounds line of a form, panel or image: the four numbers separated by TAB, where a field of
// the mask (the default string, cut at TAB) is empty that number is left out, so the line always
// holds three TABs. ({1, 2, 3, 4}, "1\t1\t\t") -> "1\t2\t\t".
Text IniRahmenZeile(const IniRahmenWerte& werte, std::u32string_view maske);

// The bounds after a restore: where the mask's field is non-empty, ZahlAusText of the value's
// field (missing fields are empty, so 0), else the current number.
IniRahmenWerte IniRahmenAusWert(std::u32string_view wert, std::u32string_view maske, const IniRahmenWerte& aktuell);

// The index a list box gets from its stored number: the number when it is at most anzahl - 1,
// else 0 when the list has items, else -1; a negative number selects nothing (-1).
// (5, 3) -> 0; (-1, 3) -> -1; (2, 0) -> -1; (1, 3) -> 1.
std::int32_t IniListenIndex(std::int32_t zahl, std::int32_t anzahl);

// The message when the default lists do not match the control lists, or nothing when they do.
// The string-value lists are checked first.
std::optional<Text> IniAnzahlFehler(std::size_t stringControls, std::size_t standardTexte,
                                    std::size_t boolControls, std::size_t standardZahlen);

}  // namespace ordalis
