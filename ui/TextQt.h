// TextQt: the one place where the windows' QString meets the library's Text (one code point per
// character). Lone surrogates U+DC80..U+DCFF, which the library uses for bytes that are not
// valid UTF-8, stay single UTF-16 units both ways, so such file names survive the round trip.
#pragma once

#include <QString>
#include <vector>

#include "lib/Text.h"

class QPlainTextEdit;

namespace ordalis {

// Each code point above U+FFFF becomes a surrogate pair; every other value one UTF-16 unit.
QString NachQt(const Text& text);

// A valid surrogate pair becomes one code point; every other unit (a lone surrogate included)
// stays as it is: NachQt(AusQt(s)) == s for every QString s.
Text AusQt(QStringView text);
// The same into ziel, whose memory is used again.
void AusQt(QStringView text, Text& ziel);

// The editor's lines, one per paragraph (a line separator U+2028 inside a paragraph also ends a
// line), without their line breaks: "a\nb\n" -> {"a", "b", ""}; an empty editor -> {""}.
std::vector<Text> ZeilenAusEditor(const QPlainTextEdit& editor);

// The editor's whole text with its lines (ZeilenAusEditor) joined by CR LF.
Text TextAusEditor(const QPlainTextEdit& editor);

}  // namespace ordalis
