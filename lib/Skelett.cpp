/*
 * Multiplies a list by a skeleton: the skeleton lines are cleaned once into views, which point
 * into the caller's strings, then appended to each list line that is not blank.
 */
#include "lib/Skelett.h"

#include <string_view>

namespace ordalis {

namespace {

bool NurLeer(const Text& zeile) { return zeile.find_first_not_of(U" \t\r") == Text::npos; }

}  // namespace

std::vector<Text> SkelettDarunter(const std::vector<Text>& liste, const std::vector<Text>& skelett) {
  std::vector<std::u32string_view> teile;
  for (const Text& s : skelett) {
    std::u32string_view teil = s;
    while (!teil.empty() && teil.front() == U'/') teil.remove_prefix(1);
    if (!teil.empty() && !NurLeer(s)) teile.push_back(teil);
  }
  std::vector<Text> aus;
  aus.reserve(liste.size() * (teile.size() + 1));
  for (const Text& zeile : liste) {
    aus.push_back(zeile);
    if (NurLeer(zeile)) continue;
    // One character is left standing, so "/" stays "/" and needs no separator: "/" with "a" gives
    // "/a", while "K//" becomes "K" and gives "K/a".
    std::u32string_view name = zeile;
    while (name.size() > 1 && name.back() == U'/') name.remove_suffix(1);
    const bool trenner = name.back() != U'/';
    for (const std::u32string_view teil : teile) {
      Text pfad;
      pfad.reserve(name.size() + 1 + teil.size());
      pfad.append(name);
      if (trenner) pfad += U'/';
      aus.push_back(std::move(pfad.append(teil)));
    }
  }
  return aus;
}

}  // namespace ordalis
