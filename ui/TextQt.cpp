/*
 * Converts between Qt's UTF-16 strings and the library's Text, and reads an editor's content as
 * Text. TextAusEditor builds on ZeilenAusEditor, which passes each piece of a paragraph through
 * AusQt.
 */
#include "ui/TextQt.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace ordalis {

QString NachQt(const Text& text) {
  QString ergebnis;
  ergebnis.reserve(static_cast<qsizetype>(text.size()));
  for (Zeichen c : text) {
    if (c > 0xFFFF && c <= 0x10FFFF) {
      ergebnis.append(QChar(QChar::highSurrogate(c)));
      ergebnis.append(QChar(QChar::lowSurrogate(c)));
    } else if (c > 0x10FFFF) {
      // Such a value has no UTF-16 form and is lost here: it comes back as U+FFFD.
      ergebnis.append(QChar(QChar::ReplacementCharacter));
    } else {
      ergebnis.append(QChar(static_cast<char16_t>(c)));
    }
  }
  return ergebnis;
}

Text AusQt(QStringView text) {
  Text ergebnis;
  AusQt(text, ergebnis);
  return ergebnis;
}

void AusQt(QStringView text, Text& ergebnis) {
  const char16_t* p = text.utf16();
  const auto n = static_cast<std::size_t>(text.size());
  // There are never more code points than units, so n places are enough and the last resize cuts
  // the rest. The units D83D DE00 0061 give U+1F600 and 'a': n is 3, j ends at 2.
  ergebnis.resize(n);
  std::size_t j = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
      ergebnis[j++] = QChar::surrogateToUcs4(c, p[i + 1]);
      ++i;
    } else {
      ergebnis[j++] = c;
    }
  }
  ergebnis.resize(j);
}

std::vector<Text> ZeilenAusEditor(const QPlainTextEdit& editor) {
  const QTextDocument& dokument = *editor.document();
  std::vector<Text> zeilen;
  zeilen.reserve(static_cast<std::size_t>(dokument.blockCount()));
  for (QTextBlock absatz = dokument.begin(); absatz.isValid(); absatz = absatz.next()) {
    const QString text = absatz.text();
    qsizetype anfang = 0;
    for (;;) {
      const qsizetype ende = text.indexOf(QChar::LineSeparator, anfang);
      // A length of -1 takes the rest of the paragraph; a separator at its end therefore leaves
      // one more, empty line.
      zeilen.push_back(AusQt(text.mid(anfang, ende < 0 ? -1 : ende - anfang)));
      if (ende < 0) break;
      anfang = ende + 1;
    }
  }
  if (zeilen.empty()) zeilen.emplace_back();
  return zeilen;
}

Text TextAusEditor(const QPlainTextEdit& editor) {
  Text text;
  bool erste = true;
  for (const Text& zeile : ZeilenAusEditor(editor)) {
    if (!erste) text += U"\r\n";
    text += zeile;
    erste = false;
  }
  return text;
}

}  // namespace ordalis
