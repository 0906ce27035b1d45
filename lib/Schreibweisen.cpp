/*
 * Finds names on disk by a shared key instead of by their bytes: NFC, then the drive's comparing
 * form when its rules fold. Finden builds a folder's key table on the first question about it.
 * GespeicherteSchreibweise walks a path from left to right, asks only about components missing as
 * written, and puts the stored name in before going deeper, so the next folder is looked up under
 * its real spelling.
 */
#include "lib/Schreibweisen.h"

#include <algorithm>

#include "lib/Namenszeichen.h"
#include "lib/Text.h"
#include "platform/Dateisystem.h"

namespace ordalis {

namespace {

bool NurAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

std::string Normiert(std::string_view bytes) { return NachUtf8(NameNormiert(AusUtf8(bytes))); }

}  // namespace

std::string Schreibweisen::Schluessel(std::string_view name) const {
  std::string form = Normiert(name);
  if (regeln_ == nullptr || regeln_->faltart == Faltart::Keine) return form;
  std::string puffer;
  return std::string(Vergleichsform(*regeln_, form, puffer));
}

std::optional<std::string> Schreibweisen::Finden(std::string_view ordner, std::string_view name) {
  if (NurAscii(name)) return std::nullopt;
  auto [eintrag, neu] = ordner_.try_emplace(std::string(ordner));
  auto& anders = eintrag->second;
  // An empty table is kept too, so no folder is read twice; entries made after the reading are not
  // seen.
  if (neu) {
    plattform::VerzeichnisLesen(ordner.empty() ? std::string("/") : std::string(ordner),
                                [this, &anders](const plattform::VerzeichnisEintrag& e) {
                                  if (NurAscii(e.name) || Normiert(e.name) == e.name) return true;
                                  auto [it, dazu] = anders.try_emplace(Schluessel(e.name), e.name);
                                  // The order in which a folder is read must not decide the
                                  // result, so the smallest name wins.
                                  if (!dazu && std::string_view(it->second) > e.name) it->second = e.name;
                                  return true;
                                });
  }
  if (anders.empty()) return std::nullopt;
  const auto gefunden = anders.find(Schluessel(name));
  if (gefunden == anders.end() || gefunden->second == name) return std::nullopt;
  return gefunden->second;
}

Text GespeicherteSchreibweise(const std::string& basis, const Text& name, const Laufwerksregeln& regeln) {
  std::string pfad = basis + NachUtf8(name);
  Schreibweisen schreibweisen(&regeln);
  // Each component that begins in the name, as long as the way so far is a folder.
  for (std::size_t anfang = basis.size(); anfang < pfad.size();) {
    // Passes over slashes and the rest of a component that basis began: with basis "/t/ab" and
    // name "c/d", "abc" is left as written and "d" is the first one checked.
    if (pfad[anfang] == '/' || (anfang > 0 && pfad[anfang - 1] != '/')) {
      ++anfang;
      continue;
    }
    const std::size_t ende = std::min(pfad.find('/', anfang), pfad.size());
    const std::string ordner = anfang > 1 ? pfad.substr(0, anfang - 1) : std::string("/");
    if (plattform::ArtVon(ordner) != plattform::EintragArt::Verzeichnis) break;
    if (plattform::ArtVon(pfad.substr(0, ende)) == plattform::EintragArt::Fehlt) {
      const std::optional<std::string> gespeichert =
          schreibweisen.Finden(ordner, std::string_view(pfad).substr(anfang, ende - anfang));
      if (!gespeichert) break;
      pfad.replace(anfang, ende - anfang, *gespeichert);
      // The stored name can differ in length ("Ä" is 2 bytes in NFC, 3 decomposed), so ende no
      // longer fits here.
      anfang += gespeichert->size();
    } else {
      anfang = ende;
    }
  }
  return AusUtf8(std::string_view(pfad).substr(basis.size()));
}

}  // namespace ordalis
