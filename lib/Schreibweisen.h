// Schreibweisen: entries on disk whose name is spelt in another Unicode form than the name the
// planner looks for: "A\u0308rger" (the letter and its mark apart, as macOS and many archives
// store names) for "Ärger". Typed names are planned in NFC (NameNormiert, lib/Namenszeichen.h);
// an entry stored in another form is found here, so that it counts as there and a line below it
// goes into it instead of beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lib/Laufwerksregeln.h"
#include "lib/Text.h"

namespace ordalis {

// The entries of the folders asked about, read once per folder, for the life of one plan.
// On a drive that compares names without case (exFAT, lowntfs-3g with ignore_case), case and
// spelling are compared together, as one look: "ÄRGER" finds "A\u0308rger" there, which the
// drive itself takes for another name (it compares each UTF-16 unit, never the Unicode form).
class Schreibweisen {
 public:
  explicit Schreibweisen(const Laufwerksregeln* regeln = nullptr) : regeln_(regeln) {}

  // The stored name (UTF-8) of an entry of the folder at ordner ("" for "/") whose name is
  // canonically equivalent to name (the same in NFC) but spelt otherwise; nothing when there is
  // none or name holds only ASCII. With several such entries, the smallest by its bytes.
  // With the drive's rules, "canonically equivalent" is "equal in the drive's comparing form of their NFC".
  // Finden("/t", "Ärger") -> "A\xCC\x88rger" when /t holds that entry.
  std::optional<std::string> Finden(std::string_view ordner, std::string_view name);

 private:
  // The form two names are compared in: NFC, then as the drive compares.
  std::string Schluessel(std::string_view name) const;

  const Laufwerksregeln* regeln_;
  // Per folder: the compared form -> stored name, for its entries not stored in NFC.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> ordner_;
};

// The name below basis (a path in UTF-8, the name put right after it) with each folder on its way
// that is missing as written but stored in another spelling written as stored, from the first
// on, as far as the way exists; a folder's entries are read for it. With basis "/t/" and /t
// holding "A\u0308rger": U"Ärger/Mai" -> U"A\u0308rger/Mai". Compared as the drive of basis
// compares: `regeln` are its rules (LaufwerksregelnVon(basis)).
Text GespeicherteSchreibweise(const std::string& basis, const Text& name, const Laufwerksregeln& regeln);

}  // namespace ordalis
