#include "app/_subs.h"

#include <QCheckBox>
#include <utility>

#include "dialogs/_Form_Einstellungen.h"

namespace ordalis {

Text OhneSteuerzeichenAmRand(const Text& text) {
  std::size_t anfang = 0;
  std::size_t ende = text.size();
  while (anfang < ende && text[anfang] <= 32) ++anfang;
  while (ende > anfang && text[ende - 1] <= 32) --ende;
  return text.substr(anfang, ende - anfang);
}

void RueckgaengigMerken(TextListe& stapel, const Text& editorText) {
  Text schnappschuss = OhneSteuerzeichenAmRand(editorText);
  if (!schnappschuss.empty()) stapel.push_back(std::move(schnappschuss));
}

std::optional<Text> LetzteFunktionRueckgaengig(TextListe& stapel) {
  if (stapel.size() <= 1) return std::nullopt;
  Text letzter = std::move(stapel.back());
  stapel.pop_back();
  return letzter;
}

void EinstellungenLadenSpeichern(const Fenster& fenster, bool laden) {
  if (!laden) {
    // The save of the settings file goes here, when the file format unit exists.
    return;
  }
  // The options in the order the settings file stores them, with the defaults of a missing file.
  const std::pair<QCheckBox*, bool> optionen[] = {
      {fenster.ee->CheSchalterKopieSichtbar, true},
      {fenster.ee->CheAutoSelect, false},
      {fenster.ee->CheReturnTaste, false},
      {fenster.ee->CheTxt, true},
  };
  for (const auto& [box, wert] : optionen) {
    box->setCheckState(wert ? Qt::Checked : Qt::Unchecked);
    box->setTristate(false);
  }
}

}  // namespace ordalis
