/*
 * Turns outline lines into full paths in two steps: a reader works out each line's level and bare
 * name, and Pfadbauer joins the name to the parents still open. GliederungLesen picks one reader
 * for the whole input, BaumLesen for tree drawings and EinrueckungLesen for indentation and lists.
 * Both stop at the first line that does not fit and give back only its error. The helpers work on
 * views into the input lines, which must outlive them.
 */
#include "lib/Gliederung.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ordalis {

namespace {

bool IstLeer(Zeichen c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }

// A carriage return counts as blank here, so an empty line from a CRLF text is skipped as well.
bool IstLeerzeile(const Text& zeile) {
  for (const Zeichen c : zeile) {
    if (!IstLeer(c) && c != U'\r') return false;
  }
  return true;
}

// Blanks and slashes may be mixed at the end: "Kunde/ \r" becomes "Kunde". Slashes inside the name
// stay.
std::u32string_view Name(std::u32string_view rest) {
  while (!rest.empty() && (IstLeer(rest.back()) || rest.back() == U'\r' || rest.back() == U'/')) rest.remove_suffix(1);
  return rest;
}

Text ZeilenFehler(std::size_t nummer, std::u32string_view was) {
  return U"Zeile " + AusUtf8(std::to_string(nummer)) + Text(was);
}

// Four characters of tree's drawing, its no-break spaces read as blanks.
bool Beginnt(std::u32string_view zeile, std::size_t ab, std::u32string_view muster) {
  // Keeps the index below inside the line, and lets AlsBaumzeile step past the end without a check
  // of its own.
  if (zeile.size() < ab + muster.size()) return false;
  for (std::size_t i = 0; i < muster.size(); ++i) {
    const Zeichen c = zeile[ab + i] == U'\u00A0' ? U' ' : zeile[ab + i];
    if (c != muster[i]) return false;
  }
  return true;
}

// Every pattern here and in kStaemme is four characters long; the step of 4 in AlsBaumzeile relies
// on that.
constexpr std::array<std::u32string_view, 4> kZweige{U"├── ", U"└── ", U"|-- ", U"`-- "};
constexpr std::array<std::u32string_view, 3> kStaemme{U"│   ", U"|   ", U"    "};

struct Baumzeile {
  std::size_t ebene = 0;
  std::u32string_view rest;
};

// Takes four characters at a time until a branch is found. For "│   ├── 2027" the first step
// matches a trunk, the second a branch, giving level 1 and the rest "2027". Anything else, or the
// end of the line, means it is no tree line.
std::optional<Baumzeile> AlsBaumzeile(std::u32string_view zeile) {
  std::size_t ab = 0;
  for (std::size_t ebene = 0;; ++ebene, ab += 4) {
    for (const auto zweig : kZweige) {
      if (Beginnt(zeile, ab, zweig)) return Baumzeile{ebene, zeile.substr(ab + 4)};
    }
    bool stamm = false;
    for (const auto s : kStaemme) stamm = stamm || Beginnt(zeile, ab, s);
    if (!stamm) return std::nullopt;
  }
}

// "3 directories, 0 files", "1 directory", "2 directories, 1 file".
bool IstBaumSumme(std::u32string_view zeile) {
  std::string s = NachUtf8(zeile);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  auto zahl = [&s](std::size_t& i) {
    const std::size_t anfang = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > anfang;
  };
  // Moves i only on a match, so a failed word leaves the position for the next alternative.
  auto wort = [&s](std::size_t& i, std::string_view w) {
    if (s.compare(i, w.size(), w) != 0) return false;
    i += w.size();
    return true;
  };
  std::size_t i = 0;
  if (!zahl(i) || !(wort(i, " directories") || wort(i, " directory"))) return false;
  if (i == s.size()) return true;
  // The plural is tried first: " file" also matches the start of " files" and would leave an "s"
  // that fails the end check.
  if (!wort(i, ", ") || !zahl(i) || !(wort(i, " files") || wort(i, " file"))) return false;
  return i == s.size();
}

// The name after a Markdown list marker: "- a" -> "a", "12. a" -> "a"; otherwise the line.
std::u32string_view OhneListenzeichen(std::u32string_view rest) {
  if (rest.size() >= 2 && (rest[0] == U'-' || rest[0] == U'*' || rest[0] == U'+') && rest[1] == U' ') {
    return rest.substr(2);
  }
  // A number is a marker only with "." or ")" and a blank after it, so "2027" and "12.5" stay
  // names.
  std::size_t i = 0;
  while (i < rest.size() && rest[i] >= U'0' && rest[i] <= U'9') ++i;
  if (i > 0 && i + 1 < rest.size() && (rest[i] == U'.' || rest[i] == U')') && rest[i + 1] == U' ') {
    return rest.substr(i + 2);
  }
  return rest;
}

class Pfadbauer {
 public:
  // False when the entry lies more than one level below the one before.
  bool Hinzu(std::size_t ebene, std::u32string_view name, std::vector<Text>& pfade) {
    // After an entry at level n there are n + 1 open levels, so the next may be at most n + 1
    // deep, and the first must be at 0.
    if (ebene > enden_.size()) return false;
    // Cuts the chain back to the parent. After "Kunde", "Verträge", "2027" the ends are 6, 15, 20;
    // a new entry at level 1 keeps only the 6, which leaves "Kunde/".
    enden_.resize(ebene);
    kette_.resize(enden_.empty() ? 0 : enden_.back());
    Text pfad;
    pfad.reserve(kette_.size() + name.size());
    pfad.append(kette_).append(name);
    pfade.push_back(std::move(pfad));
    kette_.append(name).push_back(U'/');
    enden_.push_back(kette_.size());
    return true;
  }

 private:
  Text kette_;                      // the names of the open levels, each followed by '/'
  std::vector<std::size_t> enden_;  // where each open level ends in kette_
};

constexpr std::u32string_view kZuTief = U" ist mehr als eine Ebene tiefer eingerückt als die Zeile davor.";

// Starts from a fresh result, so paths gathered before the faulty line are not handed out.
Gliederungsergebnis Abgelehnt(std::size_t nummer, std::u32string_view was) {
  Gliederungsergebnis e;
  e.fehler = ZeilenFehler(nummer, was);
  return e;
}

Gliederungsergebnis BaumLesen(const std::vector<Text>& zeilen) {
  Gliederungsergebnis e;
  Pfadbauer bauer;
  bool zweigGesehen = false, wurzelGesehen = false;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const Text& zeile = zeilen[i];
    if (IstLeerzeile(zeile)) continue;
    const auto baum = AlsBaumzeile(zeile);
    if (!baum) {
      // Only one line may stand before the first branch. It is taken as the root and does not
      // appear in the paths.
      if (!zweigGesehen && !wurzelGesehen) {
        wurzelGesehen = true;
        continue;
      }
      // A summary is accepted only after a branch; before one, such a line would be read as the
      // root.
      if (zweigGesehen && IstBaumSumme(zeile)) continue;
      return Abgelehnt(i + 1, U" gehört nicht zur Baumansicht darüber.");
    }
    zweigGesehen = true;
    if (!bauer.Hinzu(baum->ebene, Name(baum->rest), e.pfade)) return Abgelehnt(i + 1, kZuTief);
  }
  e.ok = true;
  return e;
}

Gliederungsergebnis EinrueckungLesen(const std::vector<Text>& zeilen) {
  Gliederungsergebnis e;
  e.pfade.reserve(zeilen.size());
  Pfadbauer bauer;
  std::size_t leerzeichenJeEbene = 0;
  std::optional<std::size_t> erste;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const Text& zeile = zeilen[i];
    if (IstLeerzeile(zeile)) continue;
    std::size_t tabs = 0, leer = 0, ab = 0;
    // No-break spaces count as blanks here, not as tabs.
    for (; ab < zeile.size() && IstLeer(zeile[ab]); ++ab) (zeile[ab] == U'\t' ? tabs : leer) += 1;
    // The first line with any blanks sets the unit, and this must come before the division. With a
    // unit of 2, six blanks are three levels and three blanks are refused.
    if (leer > 0 && leerzeichenJeEbene == 0) leerzeichenJeEbene = leer;
    if (leer > 0 && leer % leerzeichenJeEbene != 0) {
      return Abgelehnt(i + 1, U" ist anders eingerückt als die Zeilen davor.");
    }
    // Tabs and blanks add up: one tab and four blanks at a unit of 2 give depth 3.
    const std::size_t tiefe = tabs + (leer > 0 ? leer / leerzeichenJeEbene : 0);
    // Depths count from the first entry, so an outline indented as a whole still starts at level
    // 0.
    if (!erste) erste = tiefe;
    if (tiefe < *erste) return Abgelehnt(i + 1, U" ist weniger eingerückt als die erste Zeile.");
    const std::u32string_view name = Name(OhneListenzeichen(std::u32string_view(zeile).substr(ab)));
    if (!bauer.Hinzu(tiefe - *erste, name, e.pfade)) return Abgelehnt(i + 1, kZuTief);
  }
  e.ok = true;
  return e;
}

}  // namespace

Gliederungsergebnis GliederungLesen(const std::vector<Text>& zeilen) {
  // One branch anywhere decides for all lines, including those before it.
  for (const Text& zeile : zeilen) {
    if (AlsBaumzeile(zeile)) return BaumLesen(zeilen);
  }
  return EinrueckungLesen(zeilen);
}

}  // namespace ordalis
