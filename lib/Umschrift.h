// Umschrift: "Umlaute umschreiben", Latin letters with diacritics written in plain ASCII letters.
#pragma once

#include "lib/Text.h"

namespace ordalis {

// German first: ä -> ae, ö -> oe, ü -> ue, ß -> ss, ẞ -> SS. Every other letter of the Latin script
// becomes its base letter or letters: é -> e, ø -> o, ł -> l, đ -> d, ı -> i, æ -> ae, œ -> oe,
// þ -> th, ð -> d, ĳ -> ij, ǆ -> dz; also when written decomposed (a + U+0308 -> ae; any other
// combining mark after a Latin letter is dropped). A capital that becomes two letters is written
// Ae before lower-case letters and AE in a word of capitals (a run of letters with a capital and
// no lower-case letter but ß, where ß becomes SS): "Ärger" -> "Aerger", "ÄRGER" -> "AERGER",
// "Ä" -> "AE", "STRAßE" -> "STRASSE", "Æble" -> "Aeble". Everything else stays as it is (digits,
// signs, Greek, Cyrillic, CJK ...), so after it a text in Latin script is plain ASCII.
// "Größe Œuvre Łódź" -> "Groesse Oeuvre Lodz".
Text UmlauteUmschreiben(const Text& text);

}  // namespace ordalis
