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

namespace ordalis {

// The entries of the folders asked about, read once per folder, for the life of one plan.
class Schreibweisen {
 public:
  // The stored name (UTF-8) of an entry of the folder at ordner ("" for "/") whose name is
  // canonically equivalent to name (the same in NFC) but spelt otherwise; nothing when there is
  // none or name holds only ASCII. With several such entries, the smallest by its bytes.
  // Finden("/t", "Ärger") -> "A\xCC\x88rger" when /t holds that entry.
  std::optional<std::string> Finden(std::string_view ordner, std::string_view name);

 private:
  // Per folder: NFC form -> stored name, for its entries not stored in NFC.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> ordner_;
};

}  // namespace ordalis
