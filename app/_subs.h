// _subs: the program-wide routines: the windows of one program run, the undo stack of the name
// editor, the names found in folders or dropped onto the main window, and
// EinstellungenLadenSpeichern, the one place that knows what the settings file holds.
#pragma once

#include <optional>
#include <vector>

#include "lib/Herstellungsplan.h"
#include "lib/Text.h"
#include "ui/_lx_IniControls_2.h"

namespace ordalis {

class Taa;
class Tll;
class Tss;
class Tzz;
class Tdd;
class Tff;
class Tee;

// The windows of the program, each created once at start-up in the order Taa, Tll, Tss, Tzz, Tdd,
// Tff, Tee and alive until the end.
struct Fenster {
  Taa* aa = nullptr;
  Tll* ll = nullptr;
  Tss* ss = nullptr;
  Tzz* zz = nullptr;
  Tdd* dd = nullptr;
  Tff* ff = nullptr;
  Tee* ee = nullptr;
};

// The names handed to the found-names picker: two one-based lists (element 0 carries nothing),
// bare names without a folder; file names without their extension. An empty folder name is shown
// as an empty line.
struct GefundeneNamen {
  TextListe verzeichnisse{Text()};
  TextListe dateien{Text()};
  bool Leer() const { return verzeichnisse.size() <= 1 && dateien.size() <= 1; }
};

// The list's entries in German order (SortierFolge), as a new one-based list.
// {"", "b", "A", "ä"} -> {"", "A", "ä", "b"}.
TextListe DeutschSortiert(const TextListe& liste);

// The name cut before its last dot; a name without a dot stays whole:
// "archiv.tar.gz" -> "archiv.tar", ".profile" -> "", "Zeug" -> "Zeug".
Text OhneEndung(const Text& name);

// What follows the last '/' of a path, a trailing '/' ignored: "/a/b.txt" -> "b.txt", "/a/b/" -> "b", "/" -> "".
Text LetzterTeil(const Text& pfad);

// The sub-folders and files lying directly in the folder (hidden ones included), each list in
// German order, the files ordered by their whole names and then cut before their last dot.
// A folder that does not exist, cannot be read or is not named by an absolute path gives two
// empty lists. "/x/" holding b.txt, A.doc, archiv.tar.gz and Zeug/ -> {"Zeug"}, {"A", "archiv.tar", "b"}.
GefundeneNamen OrdnerNamen(const Text& ordner);

// The names for paths dropped onto the main window. The paths are put into German order; those
// naming an existing folder are the dropped folders, those naming an existing file the dropped
// files, all others are left out.
// With at least one dropped file: the dropped folders' own names and the dropped files' names
// (without extension); no folder is searched.
// Without: the dropped folders' own names, one empty entry, then the sub-folders of all dropped
// folders in German order as one list; the files of all dropped folders in German order, cut
// before their last dot. {"/t/b", "/t/a"} with a/x, a/z, b/y -> {"a", "b", "", "x", "y", "z"}, {}.
// No existing item at all gives the single empty folder entry.
GefundeneNamen AbgelegteNamen(const std::vector<Text>& pfade);

// OhneSteuerzeichenAmRand: lib/Namensregeln.h.

// The undo stack of the name editor is a one-based list (element 0 carries nothing) of snapshots.
// RueckgaengigMerken pushes the editor's whole text, trimmed (OhneSteuerzeichenAmRand), unless
// that leaves nothing: "\r\n a \r\n" pushes "a"; "  " pushes nothing.
void RueckgaengigMerken(TextListe& stapel, const Text& editorText);

// Takes the last snapshot off the stack and returns it; nothing when the stack holds none.
std::optional<Text> LetzteFunktionRueckgaengig(TextListe& stapel);

// The settings file's full path, fixed once at start-up (EinstellungsDateiPfad: beside the
// program, or in the user's configuration folder).
extern Text EinstellungsDatei;

// The name editor's text as the load restored it; the save moves it into the name history when
// the list has changed since. Empty until the load.
extern Text ListeBeimStart;


}  // namespace ordalis
