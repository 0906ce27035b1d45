/*
 * Writes Latin letters as ASCII in one pass over the text. A table, built on first use from a
 * hand-kept list and the platform's Latin-to-ASCII conversion, gives the replacements. The pass
 * takes a character together with its combining marks, composes them, looks the result up and sets
 * the case of longer replacements by the word around it.
 */
#include "lib/Umschrift.h"

#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/Unicode.h"

namespace ordalis {

namespace {

using plattform::IstBuchstabe;
using plattform::IstGross;
using plattform::IstKlein;
using plattform::IstKombinierend;
using plattform::IstLateinisch;

// What ICU's Latin-ASCII does otherwise (ä -> a) or cannot do at all. Capitals in capitals: the
// word decides whether "AE" stays or becomes "Ae".
constexpr std::pair<Zeichen, std::u32string_view> kEigene[] = {
    {U'ä', U"ae"}, {U'ö', U"oe"}, {U'ü', U"ue"}, {U'Ä', U"AE"}, {U'Ö', U"OE"}, {U'Ü', U"UE"},
    {U'ß', U"ss"}, {U'ẞ', U"SS"}, {U'ŉ', U"n"},  {U'Ƅ', U"B"},  {U'ƅ', U"b"},  {U'Ɔ', U"O"},
    {U'ɔ', U"o"},  {U'ƍ', U"d"},  {U'Ǝ', U"E"},  {U'Ə', U"E"},  {U'ǝ', U"e"},  {U'ə', U"e"},
    {U'Ɣ', U"G"},  {U'ɣ', U"g"},  {U'ƛ', U"l"},  {U'Ɯ', U"M"},  {U'ɯ', U"m"},  {U'Ɵ', U"O"},
    {U'ɵ', U"o"},  {U'Ʀ', U"R"},  {U'ʀ', U"r"},  {U'Ƨ', U"S"},  {U'ƨ', U"s"},  {U'Ʃ', U"S"},
    {U'ʃ', U"s"},  {U'ƪ', U"s"},  {U'Ʊ', U"U"},  {U'ʊ', U"u"},  {U'Ʒ', U"Z"},  {U'ʒ', U"z"},
    {U'Ƹ', U"Z"},  {U'ƹ', U"z"},  {U'ƺ', U"z"},  {U'ƻ', U"z"},  {U'Ƽ', U"S"},  {U'ƽ', U"s"},
    {U'ƾ', U"s"},  {U'ƿ', U"w"},  {U'Ƿ', U"W"},  {U'ǀ', U"c"},  {U'ǁ', U"x"},  {U'ǂ', U"q"},
    {U'ǃ', U"q"},  {U'Ƕ', U"HV"}, {U'ƕ', U"hv"}, {U'Ȝ', U"G"},  {U'ȝ', U"g"},  {U'Ƞ', U"N"},
    {U'Ȣ', U"OU"}, {U'ȣ', U"ou"}, {U'Ɂ', U"Q"},  {U'ɂ', U"q"},  {U'Ʌ', U"V"},  {U'ʌ', U"v"},
    {U'Ɋ', U"Q"},  {U'ɋ', U"q"},  {U'ẟ', U"d"},  {U'ª', U"a"},  {U'º', U"o"},
};

bool IstAsciiBuchstabe(Zeichen c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// ASCII letters for one Latin letter, or empty when there are none.
Text Ersatz(Zeichen c, const std::unordered_map<Zeichen, std::u32string_view>& eigene) {
  // The hand-kept list has to come first, or the platform's answer (ä -> a) would win.
  if (const auto e = eigene.find(c); e != eigene.end()) return Text(e->second);
  Text aus;
  for (const Zeichen r : plattform::LateinischNachAscii(c)) {
    if (IstAsciiBuchstabe(r)) {
      aus += r;
    } else if (const auto e = eigene.find(r); e != eigene.end()) {
      aus += e->second;
    } else if (r >= 0x80) {
      // One part without ASCII letters discards the whole replacement, so no half-converted letter
      // gets into the table. ASCII signs among the parts are merely left out.
      return Text();
    }
  }
  return aus;
}

// Every Latin letter of the blocks that hold them, built once.
const std::unordered_map<Zeichen, Text>& Tabelle() {
  // A function-local static: C++ runs the initialiser once, even when several threads arrive
  // together.
  static const std::unordered_map<Zeichen, Text> tabelle = [] {
    const std::unordered_map<Zeichen, std::u32string_view> eigene(std::begin(kEigene), std::end(kEigene));
    std::unordered_map<Zeichen, Text> t;
    for (const auto& [von, bis] : std::initializer_list<std::pair<Zeichen, Zeichen>>{
             {0x00A0, 0x02AF}, {0x1D00, 0x1DBF}, {0x1E00, 0x1EFF}, {0x2C60, 0x2C7F},
             {0xA720, 0xA7FF}, {0xAB30, 0xAB6F}, {0xFB00, 0xFB06}, {0xFF21, 0xFF5A}}) {
      for (Zeichen c = von; c <= bis; ++c) {
        if (!IstLateinisch(c)) continue;
        // A letter without a replacement gets no entry; UmlauteUmschreiben then keeps it as it is.
        if (Text e = Ersatz(c, eigene); !e.empty()) t.emplace(c, std::move(e));
      }
    }
    return t;
  }();
  return tabelle;
}

// A word of capitals: a capital in it and no lower-case letter but ß.
bool IstVersalwort(std::u32string_view wort) {
  bool gross = false;
  for (const Zeichen c : wort) {
    if (IstKlein(c) && c != U'ß') return false;
    gross = gross || IstGross(c);
  }
  return gross;
}

}  // namespace

Text UmlauteUmschreiben(const Text& text) {
  const auto& tabelle = Tabelle();
  Text aus;
  aus.reserve(text.size());
  std::size_t wortAnfang = 0, wortEnde = 0;
  bool versal = false;
  for (std::size_t i = 0; i < text.size();) {
    Zeichen c = text[i];
    std::size_t weiter = i + 1;
    while (weiter < text.size() && IstKombinierend(text[weiter])) ++weiter;
    // An ASCII character followed by a combining mark must not leave here: "a" + U+0308 still has
    // to become "ae".
    if (c < 0x80 && weiter == i + 1) {
      aus += c;
      i = weiter;
      continue;
    }
    if (!IstLateinisch(c)) {
      // The marks are copied along with their base, so a decomposed Greek letter keeps its accent.
      aus.append(text, i, weiter - i);
      i = weiter;
      continue;
    }
    // Composing turns "a" + U+0308 into "ä", which the table knows. Taking just the first code
    // point drops marks that did not combine.
    if (weiter > i + 1) c = plattform::Nfc(std::u32string_view(text).substr(i, weiter - i)).front();
    // The word's bounds and case are worked out once and reused until i passes its end. The search
    // also goes backwards because ASCII letters before this one took the short way above: in "BÄR"
    // it starts at i = 1 and finds 0 to 3.
    if (i >= wortEnde) {
      wortAnfang = i;
      while (wortAnfang > 0 && (IstBuchstabe(text[wortAnfang - 1]) || IstKombinierend(text[wortAnfang - 1]))) --wortAnfang;
      wortEnde = weiter;
      while (wortEnde < text.size() && (IstBuchstabe(text[wortEnde]) || IstKombinierend(text[wortEnde]))) ++wortEnde;
      versal = IstVersalwort(std::u32string_view(text).substr(wortAnfang, wortEnde - wortAnfang));
    }
    const auto e = tabelle.find(c);
    // The table starts at U+00A0, so a plain base letter whose marks were dropped is not found and
    // stands for itself.
    Text ersatz = e != tabelle.end() ? e->second : Text(1, c);
    if (versal && c == U'ß') {
      ersatz = U"SS";
    } else if (ersatz.size() > 1 && IstGross(c) && !versal) {
      // "Ärger" is no word of capitals, so "AE" becomes "Ae"; in "ÄRGER" it stays "AE".
      for (std::size_t k = 1; k < ersatz.size(); ++k) ersatz[k] = plattform::Klein(ersatz[k]);
    }
    aus += ersatz;
    i = weiter;
  }
  return aus;
}

}  // namespace ordalis
