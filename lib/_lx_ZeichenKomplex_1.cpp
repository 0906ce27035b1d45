/*
 * Splits a text into adjoining segments, each matched by some pattern or not, and builds removal,
 * trimming and replacement on them. Zerleger holds the prepared patterns and measures one segment
 * at a time; its caller advances by the returned length. Zerlegen records the segments in parallel
 * one-based lists and narrows their flags with AuswahlAnwenden, and SegmenteErsetzen builds its
 * result from these lists. Trimming and the replacement of a single pattern walk the Zerleger
 * directly and record nothing. The character tests at the end rest on ZeichenArt.
 */
#include "lib/_lx_ZeichenKomplex_1.h"

#include <algorithm>
#include <string_view>

#include "lib/_lx_ZeichenEinfach_1.h"
#include "platform/Unicode.h"

namespace ordalis {

namespace {

constexpr bool IstZiffer(Zeichen c) { return c >= U'0' && c <= U'9'; }

// Only a text of exactly one character with code 0 to 8 or 21 to 28 is a class. Code 20 alone
// stays a plain character, and so does any code inside a longer pattern.
bool IstKlassenmuster(const Text& muster) {
  if (muster.size() != 1) return false;
  const Zeichen c = muster[0];
  return c <= zkBuchstabe || (c >= zkNicht + zkZiffer && c <= zkNicht + zkBuchstabe);
}

bool KlasseTrifft(Zeichen code, Zeichen t) {
  const bool umgekehrt = code > zkNicht;
  bool ergebnis = false;
  switch (umgekehrt ? code - zkNicht : code) {
    case zkBeliebig: ergebnis = true; break;
    case zkZiffer:
    // Any digit passes here, unlike in a search for the first digit of a number: Segment takes the
    // whole run at once, so no later digit of it is asked about on its own.
    case zkZahl: ergebnis = IstZiffer(t); break;
    case zkKlein: ergebnis = ZeichenArt(t) == 'K'; break;
    case zkSonder: ergebnis = ZeichenArt(t) == 'S'; break;
    case zkGross: ergebnis = ZeichenArt(t) == 'G'; break;
    case zkLeer: ergebnis = t == U' '; break;
    case zkBuchstabe: ergebnis = IstBuchstabe(t); break;
    default: break;  // 3: never
  }
  // The comparison flips the result for negated codes. Code 3 therefore matches nothing and 23
  // matches every character.
  return ergebnis != umgekehrt;
}

// One Zerlegen call's patterns, classified once, and its working text. The segment that the scan
// meets at a position depends on that position and the direction only, so the scan can be walked
// without recording the segments.
class Zerleger {
 public:
  // Keeps only a view of text, which must outlive the object, but copies the patterns, so the list
  // may be a temporary. Element 0 of the list is skipped.
  Zerleger(std::u32string_view text, const TextListe& muster, bool grossKlein) : text_(text), arbeit_(text) {
    bool textmusterDa = false;
    for (std::size_t i = 1; i < muster.size(); ++i) {
      if (IstKlassenmuster(muster[i])) {
        muster_.push_back({true, muster[i][0], {}});
      } else {
        muster_.push_back({false, 0, grossKlein ? muster[i] : TextKlein(muster[i])});
        textmusterDa = textmusterDa || !muster[i].empty();
      }
    }
    // Class tests look at the text itself; only plain patterns need the lower-cased copy.
    if (!grossKlein && textmusterDa) {
      kleinText_.resize(text.size());
      // The mapping is one to one, so an index means the same character in text_ and in the copy.
      std::transform(text.begin(), text.end(), kleinText_.begin(), plattform::Klein);
      arbeit_ = kleinText_;
    }
  }
  // A copy's arbeit_ could still point into the kleinText_ of the source object.
  Zerleger(const Zerleger&) = delete;
  Zerleger& operator=(const Zerleger&) = delete;

  // The segment met at the 0-based index i: forward it begins at i, backward it ends at i.
  // Returns its length; getroffen tells whether a pattern matched.
  std::size_t Segment(std::size_t i, bool vorwaerts, bool& getroffen) const {
    // An unmatched character is a segment of length 1. All patterns are tried and the longest
    // match sets the length, whatever their order: "a" and "ab" cut "abc" into "ab" and "c".
    std::size_t laenge = 1;
    getroffen = false;
    for (const Muster& m : muster_) {
      if (m.klasse) {
        const Zeichen t = text_[i];
        if (KlasseTrifft(m.code, t)) getroffen = true;
        // The run is taken whole for the negated code too, so a number becomes one unmatched
        // segment there instead of one per digit.
        if ((m.code == zkZahl || m.code == zkNicht + zkZahl) && IstZiffer(t)) {
          laenge = std::max(laenge, Ziffernlauf(i, vorwaerts));
        }
        continue;
      }
      const std::size_t n = m.text.size();
      // An empty pattern matches at each position but leaves the length as it is.
      if (n == 0) {
        getroffen = true;
        continue;
      }
      // The length tests come first because Gleich reads without a check. Backward with i = 4 and
      // n = 2 the comparison begins at 3 and covers 3 and 4; i + 1 >= n keeps the subtraction from
      // wrapping.
      const bool passt = vorwaerts ? (i + n <= arbeit_.size() && Gleich(i, m.text))
                                   : (i + 1 >= n && Gleich(i + 1 - n, m.text));
      if (passt) {
        getroffen = true;
        laenge = std::max(laenge, n);
      }
    }
    return laenge;
  }

  std::size_t Laenge() const { return text_.size(); }
  std::u32string_view Arbeitstext() const { return arbeit_; }

  // The only pattern, when the list holds exactly one plain pattern that is not empty.
  const Text* EinzigesTextmuster() const {
    return muster_.size() == 1 && !muster_[0].klasse && !muster_[0].text.empty() ? &muster_[0].text
                                                                                  : nullptr;
  }

 private:
  struct Muster {
    bool klasse;
    Zeichen code;
    Text text;  // plain pattern, lower-cased without grossKlein
  };

  bool Gleich(std::size_t ab, const Text& muster) const {
    // The pattern must not be empty. Comparing the first character alone rejects most positions
    // before the full comparison.
    return arbeit_[ab] == muster[0] && arbeit_.compare(ab, muster.size(), muster) == 0;
  }

  std::size_t Ziffernlauf(std::size_t i, bool vorwaerts) const {
    // Starts at 1 because the caller has already found a digit at i. Going backward, lauf <= i
    // keeps the index from falling below 0.
    std::size_t lauf = 1;
    if (vorwaerts) {
      while (i + lauf < text_.size() && IstZiffer(text_[i + lauf])) ++lauf;
    } else {
      while (lauf <= i && IstZiffer(text_[i - lauf])) ++lauf;
    }
    return lauf;
  }

  // Class tests read text_, plain patterns read arbeit_; both have the same length.
  std::u32string_view text_;
  std::u32string_view arbeit_;
  Text kleinText_;
  std::vector<Muster> muster_;
};

// Narrows the flags in one walk that counts flagged segments. With flags 1 1 0 1 and nummer 2,
// auswahl 1 keeps only the second (0 1 0 0), 2 keeps all but it (1 0 0 1), 3 counts anew in each
// unbroken run (0 1 0 0) and 4 keeps the first two (1 1 0 0). Any other auswahl leaves the flags
// alone.
void AuswahlAnwenden(std::vector<bool>& markiert, std::int32_t auswahl, bool zaehlVorwaerts,
                     std::int64_t nummer) {
  if (auswahl < 1 || auswahl > 4) return;
  std::int64_t zaehler = 0;
  // Each flag is read before it is overwritten and each index is visited once, so the count rests
  // on the original flags.
  auto schritt = [&](std::size_t i) {
    if (!markiert[i]) {
      if (auswahl == 3) zaehler = 0;
      return;
    }
    ++zaehler;
    switch (auswahl) {
      case 1:
      case 3: markiert[i] = zaehler == nummer; break;
      case 2: markiert[i] = zaehler != nummer; break;
      default: markiert[i] = zaehler <= nummer; break;
    }
  };
  if (zaehlVorwaerts) {
    for (std::size_t i = 1; i < markiert.size(); ++i) schritt(i);
  } else {
    // Element 0 is always present, so size() - 1 does not wrap; the walk stops before it.
    for (std::size_t i = markiert.size() - 1; i >= 1; --i) schritt(i);
  }
}

// Forward walk with flag value true and every match kept, as AlleEntfernen and AlleErsetzen use it.
Text AlleErsetzenOderEntfernen(const Text& text, const Text& muster, const Text* ersatz,
                               bool grossKlein) {
  if (text.empty()) return {};
  const Zerleger zerleger(text, TextListe{Text(), muster}, grossKlein);
  Text ergebnis;
  ergebnis.reserve(text.size());
  if (const Text* einzig = zerleger.EinzigesTextmuster()) {
    // The forward scan takes the leftmost matches without overlap, which is what find gives.
    const std::u32string_view arbeit = zerleger.Arbeitstext();
    std::size_t ab = 0;
    for (std::size_t treffer; (treffer = arbeit.find(*einzig, ab)) != std::u32string_view::npos;) {
      // The match is found in the working text, but the characters are copied from the original at
      // the same indices, so their case survives.
      ergebnis.append(text, ab, treffer - ab);
      if (ersatz) ergebnis += *ersatz;
      ab = treffer + einzig->size();
    }
    ergebnis.append(text, ab);
    return ergebnis;
  }
  std::size_t offenAb = 0;  // start of the unmatched characters not yet appended
  for (std::size_t i = 0; i < text.size();) {
    bool getroffen = false;
    // Classes and the empty pattern end up here. The replacement is inserted once per segment:
    // with "#", "a12b" becomes "a#b" for zkZahl and "a##b" for zkZiffer.
    const std::size_t laenge = zerleger.Segment(i, true, getroffen);
    if (getroffen) {
      ergebnis.append(text, offenAb, i - offenAb);
      if (ersatz) ergebnis += *ersatz;
      offenAb = i + laenge;
    }
    i += laenge;
  }
  ergebnis.append(text, offenAb);
  return ergebnis;
}

// EndeAbschneiden without copying. Only the run of flagged segments at the cut end matters, so
// the scan stops at its first unflagged segment (a text without any flagged segment thus stays
// whole, too).
std::u32string_view OhneEnde(std::u32string_view text, const TextListe& muster, bool grossKlein,
                             bool markWert, bool vorwaerts) {
  const Zerleger zerleger(text, muster, grossKlein);
  bool getroffen = false;
  // vorwaerts cuts at the front, otherwise the back is cut. With markWert false the unmatched
  // segments go: for zkZiffer, "ab12" loses its front and leaves "12".
  if (vorwaerts) {
    std::size_t anfang = 0;
    while (anfang < text.size()) {
      const std::size_t laenge = zerleger.Segment(anfang, true, getroffen);
      if (getroffen != markWert) break;
      anfang += laenge;
    }
    // The view refers to the caller's text and not to zerleger, which ends with this call.
    return text.substr(anfang);
  }
  std::size_t ende = text.size();
  while (ende > 0) {
    const std::size_t laenge = zerleger.Segment(ende - 1, false, getroffen);
    if (getroffen != markWert) break;
    // A backward segment does not reach past index 0, so laenge is at most ende and the
    // subtraction cannot wrap.
    ende -= laenge;
  }
  return text.substr(0, ende);
}

}  // namespace

char ZeichenArt(Zeichen c) {
  if (c == U' ') return 'L';
  if (c < 0x80) {
    if (c >= U'A' && c <= U'Z') return 'G';
    if (c >= U'a' && c <= U'z') return 'K';
    if (IstZiffer(c)) return 'Z';
    return 'S';
  }
  if (plattform::IstGross(c)) return 'G';
  if (plattform::IstKlein(c)) return 'K';
  // A decimal digit outside ASCII gets 'Z' and is thus no special character, yet zkZiffer does not
  // match it either, as that accepts 0-9 only. Whatever passes none of these tests, including
  // letters without case, becomes 'S'.
  if (plattform::IstDezimalziffer(c)) return 'Z';
  return 'S';
}

bool IstBuchstabe(Zeichen c) {
  const char art = ZeichenArt(c);
  return art == 'G' || art == 'K';
}
bool IstGrossbuchstabe(Zeichen c) { return ZeichenArt(c) == 'G'; }
bool IstKleinbuchstabe(Zeichen c) { return ZeichenArt(c) == 'K'; }
bool IstSonderzeichen(Zeichen c) { return ZeichenArt(c) == 'S'; }

std::int32_t Zerlegen(const Text& text, const TextListe& muster, const ZerlegenOptionen& optionen,
                      Segmente& segmente) {
  // Element 0 is a placeholder that makes the lists one-based. They are reset before the exit for
  // an empty text, so no results of an earlier call remain.
  segmente.positionen.assign(1, 0);
  segmente.laengen.assign(1, 0);
  segmente.markiert.assign(1, false);
  if (text.empty()) return 0;

  const Zerleger zerleger(text, muster, optionen.grossKlein);
  auto aufnehmen = [&](std::size_t anfang, std::size_t laenge, bool getroffen) {
    segmente.positionen.push_back(static_cast<std::int32_t>(anfang + 1));
    segmente.laengen.push_back(static_cast<std::int32_t>(laenge));
    // With markWert false the unmatched segments are the flagged ones.
    segmente.markiert.push_back(getroffen == optionen.markWert);
  };
  if (optionen.vorwaerts) {
    for (std::size_t i = 0; i < text.size();) {
      bool getroffen = false;
      const std::size_t laenge = zerleger.Segment(i, true, getroffen);
      aufnehmen(i, laenge, getroffen);
      i += laenge;
    }
  } else {
    // The direction can change the cuts: "aa" splits "aaa" into "aa", "a" forward but into "a",
    // "aa" backward.
    for (std::size_t ende = text.size(); ende > 0;) {
      bool getroffen = false;
      const std::size_t laenge = zerleger.Segment(ende - 1, false, getroffen);
      ende -= laenge;
      aufnehmen(ende, laenge, getroffen);
    }
  }

  // Widened before the sign changes, because -2147483648 has no positive counterpart in 32 bits.
  const std::int64_t nummer = optionen.nummer < 0 ? -static_cast<std::int64_t>(optionen.nummer)
                                                  : optionen.nummer;
  // The lists are still in scan order. After a backward scan element 1 is the last segment of the
  // text, so zaehlVorwaerts then counts from the text's end. Reversing first would change which
  // segment nummer picks.
  AuswahlAnwenden(segmente.markiert, optionen.auswahl, optionen.zaehlVorwaerts, nummer);

  if (!optionen.vorwaerts) {
    std::reverse(segmente.positionen.begin() + 1, segmente.positionen.end());
    std::reverse(segmente.laengen.begin() + 1, segmente.laengen.end());
    std::reverse(segmente.markiert.begin() + 1, segmente.markiert.end());
  }
  return static_cast<std::int32_t>(
      std::count(segmente.markiert.begin() + 1, segmente.markiert.end(), true));
}

Text SegmenteEntfernen(const Text& text, const TextListe& muster, const ZerlegenOptionen& optionen) {
  // Mode -1 meets neither replacement condition, so flagged segments simply drop out.
  return SegmenteErsetzen(text, muster, Text(), optionen, -1);
}

Text AlleEntfernen(const Text& text, const Text& muster, bool grossKlein) {
  return AlleErsetzenOderEntfernen(text, muster, nullptr, grossKlein);
}

Text EndeAbschneiden(const Text& text, const TextListe& muster, bool grossKlein, bool markWert,
                     bool vorwaerts) {
  return Text(OhneEnde(text, muster, grossKlein, markWert, vorwaerts));
}

Text BeidseitsAbschneiden(const Text& text, const Text& muster) {
  const TextListe liste{Text(), muster};
  // The front is cut first, then the back of what remains. With "xx", "xxx" loses two characters
  // at the front, and the single "x" left no longer matches.
  return Text(OhneEnde(OhneEnde(text, liste, true, true, true), liste, true, true, false));
}

Text SegmenteErsetzen(const Text& text, const TextListe& muster, const Text& ersatz,
                      const ZerlegenOptionen& optionen, std::int32_t ersetzModus) {
  Segmente segmente;
  Zerlegen(text, muster, optionen, segmente);
  Text ergebnis;
  ergebnis.reserve(text.size());
  for (std::int32_t i = 1; i <= segmente.Anzahl(); ++i) {
    if (!segmente.markiert[i]) {
      ergebnis.append(text, segmente.positionen[i] - 1, segmente.laengen[i]);
    } else if (ersetzModus == 0 || (ersetzModus == 1 && (i == 1 || !segmente.markiert[i - 1]))) {
      ergebnis += ersatz;
    }
  }
  return ergebnis;
}

Text AlleErsetzen(const Text& text, const Text& muster, const Text& ersatz, bool grossKlein) {
  return AlleErsetzenOderEntfernen(text, muster, &ersatz, grossKlein);
}

}  // namespace ordalis
