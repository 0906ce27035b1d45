// _subs: the program-wide routines: the windows of one program run, the undo stack of the name
// editor, and EinstellungenLadenSpeichern, the one place that knows what the settings file holds.
#pragma once

#include <optional>

#include "lib/Text.h"

namespace ordalis {

class Taa;
class Tee;

// The windows of the program, each created once at start-up in the order Taa, Tll, Tss, Tzz, Tdd,
// Tff, Tee and alive until the end. Only those built so far are listed.
struct Fenster {
  Taa* aa = nullptr;
  Tee* ee = nullptr;
};

// Every leading and trailing character of code 32 or below removed: " \r\n a b\t" -> "a b".
Text OhneSteuerzeichenAmRand(const Text& text);

// The undo stack of the name editor is a one-based list (element 0 carries nothing) of snapshots.
// RueckgaengigMerken pushes the editor's whole text, trimmed (OhneSteuerzeichenAmRand), unless
// that leaves nothing: "\r\n a \r\n" pushes "a"; "  " pushes nothing.
void RueckgaengigMerken(TextListe& stapel, const Text& editorText);

// Takes the last snapshot off the stack and returns it; nothing when the stack holds none.
std::optional<Text> LetzteFunktionRueckgaengig(TextListe& stapel);

// laden true: gives every stored control its value, the four options of Tee included: each of
// their boxes leaves the grayed third state for checked or unchecked, so the click handlers run
// once, and the third state is switched off. laden false: writes the settings file.
// Until the settings file is built, the load gives every control its default (as a missing file
// does: options on, off, off, on) and the save writes nothing.
void EinstellungenLadenSpeichern(const Fenster& fenster, bool laden);

}  // namespace ordalis
