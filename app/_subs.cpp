#include "app/_subs.h"

#include <utility>

#include "lib/Namensregeln.h"
#include "lib/_lx_Adresse_2.h"
#include "lib/_lx_Feld_3.h"
#include "lib/_lx_ZeichenEinfach_1.h"

namespace ordalis {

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

TextListe DeutschSortiert(const TextListe& liste) {
  const std::vector<std::int32_t> folge = SortierFolge(liste);
  TextListe sortiert;
  sortiert.reserve(folge.size());
  sortiert.emplace_back();
  for (std::size_t k = 1; k < folge.size(); ++k) sortiert.push_back(liste[static_cast<std::size_t>(folge[k])]);
  return sortiert;
}

Text OhneEndung(const Text& name) {
  const std::int32_t punkt = LetztePosition(name, U".", true);
  return punkt > 0 ? TextLinks(name, punkt - 1) : name;
}

Text LetzterTeil(const Text& pfad) {
  // A file manager may hand a folder over with a trailing '/'; its name is the part before it.
  const Text ohne = OhneBackslashAmEnde(pfad);
  const std::int32_t trenner = LetztePosition(ohne, U"/", true);
  return TextMitte(ohne, trenner + 1, -1);
}

namespace {

// The sub-folders and the files of the folder, from one reading, unsorted and with their
// extensions; nothing for a path that is not absolute, which would otherwise be read relative to
// wherever the program was started.
GefundeneNamen Gescannt(const Text& ordner) {
  GefundeneNamen eintraege;
  if (!ordner.empty() && ordner.front() == U'/')
    VerzeichnisUndDateiNamen(ordner, eintraege.verzeichnisse, eintraege.dateien);
  return eintraege;
}

void OhneEndungen(TextListe& dateien) {
  for (std::size_t i = 1; i < dateien.size(); ++i) dateien[i] = OhneEndung(dateien[i]);
}

void Anhaengen(TextListe& liste, TextListe&& dazu) {
  for (std::size_t i = 1; i < dazu.size(); ++i) liste.push_back(std::move(dazu[i]));
}

}  // namespace

GefundeneNamen OrdnerNamen(const Text& ordner) {
  GefundeneNamen namen;
  const GefundeneNamen eintraege = Gescannt(ordner);
  namen.verzeichnisse = DeutschSortiert(eintraege.verzeichnisse);
  namen.dateien = DeutschSortiert(eintraege.dateien);
  OhneEndungen(namen.dateien);
  return namen;
}

GefundeneNamen AbgelegteNamen(const std::vector<Text>& pfade) {
  TextListe liste{Text()};
  liste.insert(liste.end(), pfade.begin(), pfade.end());
  const TextListe sortiert = DeutschSortiert(liste);
  TextListe ordner{Text()};
  TextListe dateien{Text()};
  for (std::size_t i = 1; i < sortiert.size(); ++i) {
    if (VerzeichnisVorhanden(sortiert[i]))
      ordner.push_back(sortiert[i]);
    else if (DateiVorhanden(sortiert[i]))
      dateien.push_back(sortiert[i]);
  }

  GefundeneNamen namen;
  for (std::size_t i = 1; i < ordner.size(); ++i) namen.verzeichnisse.push_back(LetzterTeil(ordner[i]));
  if (dateien.size() > 1) {
    for (std::size_t i = 1; i < dateien.size(); ++i) namen.dateien.push_back(OhneEndung(LetzterTeil(dateien[i])));
    return namen;
  }
  TextListe unterordner{Text()};
  TextListe enthalteneDateien{Text()};
  for (std::size_t i = 1; i < ordner.size(); ++i) {
    GefundeneNamen eintraege = Gescannt(ordner[i]);
    Anhaengen(unterordner, std::move(eintraege.verzeichnisse));
    Anhaengen(enthalteneDateien, std::move(eintraege.dateien));
  }
  // The empty entry separates the dropped folders from what was found in them.
  namen.verzeichnisse.emplace_back();
  Anhaengen(namen.verzeichnisse, DeutschSortiert(unterordner));
  namen.dateien = DeutschSortiert(enthalteneDateien);
  OhneEndungen(namen.dateien);
  return namen;
}

Text EinstellungsDatei;
Text ListeBeimStart;

}  // namespace ordalis
