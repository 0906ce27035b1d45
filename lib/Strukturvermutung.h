// Strukturvermutung: whether a list put into the name editor looks like a structure that a
// function of "Spezial-Funktionen" turns into paths: an outline (indentation, a Markdown list, the
// output of tree), or table cells copied from a spreadsheet (TAB between the cells). Made as it
// stands, such a list gives folders like "├── Archiv", "7 directories" or a refused
// "Kunde<TAB>Projekt"; the window says beside its counts what it looks like, and how to turn it.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/Text.h"

namespace ordalis {

enum class Vermutung : std::uint8_t {
  Keine,
  Gliederung,  // GliederungLesen (lib/Gliederung.h) reads it and makes other names of it
  Tabelle,     // SpaltenAlsEbenen (lib/Spalten.h) reads it: a TAB between two cells of a row
};

// What the lines look like, judged by the first kVermutungZeilen of them (the window asks after
// every change; a list longer than that is turned whole, and refused whole if the rest is none).
// A table comes first: some row holds a TAB between two cells that are not blank, and the rows
// read as a table. An outline: at least two lines that are not blank, and GliederungLesen reads
// them into paths other than the lines themselves (a level, a Markdown mark or a tree branch).
// {"Kunde", "\tRechnungen"} -> Gliederung; {"├── Archiv", "└── Briefe"} -> Gliederung;
// {"- Einkauf", "- Verkauf"} -> Gliederung; {"Müller\tHaus", "\tGarten"} -> Tabelle;
// {"Briefe", "Rechnungen"} -> Keine; {"  Briefe  "} -> Keine (blanks at the ends are trimmed anyway).
inline constexpr std::size_t kVermutungZeilen = 2000;
Vermutung StrukturVermuten(const std::vector<Text>& zeilen);

}  // namespace ordalis
