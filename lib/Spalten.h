// Spalten: the columns of a table (cells copied from a spreadsheet, a CSV or TSV file) as folder
// levels, one path per row: "Kunde<TAB>Projekt" -> "Kunde/Projekt".
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "lib/Text.h"

namespace ordalis {

// The paths of a table, or why it was refused (then pfade is empty).
struct Spaltenergebnis {
  std::vector<Text> pfade;  // one per row, in the order of the rows
  bool ok = false;
  Text fehler;  // German, names the line (counted from 1): "Zeile 3: Spalte 2 ist leer, Spalte 3 nicht."
};

// The columns to take, by their numbers counted from 1, in the order they become levels;
// empty: every column in its own order. {2, 1} makes column 2 the upper level.
using Spaltenwahl = std::vector<std::size_t>;

// The rules for a row, the same for both sources below: the chosen cells are joined with '/'.
// Blanks (U+0020) at both ends of a cell are no part of it; a cell that is then empty, or that the
// row does not have, is empty. Empty cells at the end of a row are dropped (a row without any
// filled cell gives an empty line). Empty cells at the start of a row are those of the row above
// ("wie darüber", as a spreadsheet leaves a repeated first column empty): {"Müller\tHaus",
// "\tGarten"} -> {"Müller/Haus", "Müller/Garten"}. Any other empty cell before a filled one (in
// the first row, after an empty row, below a shorter row, or between filled cells) refuses the
// whole table, naming the row's line and both columns. A cell is taken as it is otherwise: a '/' in it makes
// one more level, and a control character (a line break inside a quoted CSV cell) stays, so that
// the plan refuses that name as it refuses every control character.

// Each line is one row, its cells separated by TAB, as a spreadsheet puts cells on the clipboard
// (no quoting). {"Kunde A\tProjekt 1\t\t", "", "Kunde B"} -> {"Kunde A/Projekt 1", "", "Kunde B"};
// {"", "\tProjekt 2"} -> refused: "Zeile 2: Spalte 1 ist leer, Spalte 2 nicht."
Spaltenergebnis SpaltenAlsEbenen(const std::vector<Text>& zeilen, const Spaltenwahl& wahl = {});

// One row of a CSV or TSV text: its cells, and the line of the text it begins on (from 1).
struct Tabellenzeile {
  std::vector<Text> zellen;
  std::size_t zeile = 0;
};

// The rows of a table, or why it was refused (then zeilen is empty).
struct Tabelle {
  std::vector<Tabellenzeile> zeilen;
  bool ok = false;
  Text fehler;  // "Zeile 4: Anführungszeichen nicht geschlossen."
};

// The rows of a CSV or TSV text in UTF-8 (RFC 4180), cells separated by trenner (one ASCII
// character but '"', CR and LF), read with libcsv (strict). CR LF, LF or a lone CR ends a line,
// and every line is a row: an empty line is a row without cells. A cell in double quotes may hold
// the separator, line breaks (each counted as a line) and doubled quotes:
// "\"Müller, Hans\",\"sagt \"\"Hallo\"\"\"" -> {"Müller, Hans", "sagt \"Hallo\""}. Blanks and TABs
// (unless the separator) around a cell without quotes are dropped. Refused: a quote inside a
// cell without quotes, anything but blanks between a closing quote and the separator, a quote
// not closed at the end; each named with its line. A byte order mark is not looked for (the
// reader of the file drops it).
// "Kunde,Projekt\r\nA,\"B, C\"\r\n" with ',' -> {{"Kunde", "Projekt"}, 1}, {{"A", "B, C"}, 2}.
Tabelle TabelleZerlegen(std::string_view inhalt, char trenner);

// TabelleZerlegen, then each row as SpaltenAlsEbenen takes it; a refused table or row gives the
// first reason. "Kunde;Projekt\n" with ';' and {2, 1} -> {"Projekt/Kunde"}.
Spaltenergebnis TabelleAlsEbenen(std::string_view inhalt, char trenner, const Spaltenwahl& wahl = {});

}  // namespace ordalis
