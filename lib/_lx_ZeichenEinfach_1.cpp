/*
 * Cuts texts, maps case, extracts digits and searches for patterns, with one-based positions that
 * become zero-based indices only at the access. LetztePosition hands its work to MusterPosition,
 * which folds text and patterns when case is ignored and then walks the possible start positions.
 * At each one MusterPasstBei compares character by character through ZeichenPasst. No state is
 * kept between calls.
 */
#include "lib/_lx_ZeichenEinfach_1.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "platform/Unicode.h"

namespace ordalis {

namespace {

// Lengths and positions are computed in 64 bits so that extreme arguments cannot overflow.
using Lang = std::int64_t;

// In ASCII, 'a' (97) lies 32 above 'A' (65), so one addition does the mapping; only characters
// from 0x80 on reach plattform::Klein.
inline Zeichen KleinZeichen(Zeichen c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
  return plattform::Klein(c);
}

inline Zeichen GrossZeichen(Zeichen c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
  return plattform::Gross(c);
}

constexpr bool IstZiffer(Zeichen c) { return c >= U'0' && c <= U'9'; }

// The letter tests of the position search. A letter is a character whose lower-case and upper-case
// forms differ, or one that Unicode calls lower- or upper-case although simple mapping leaves it
// alone (ß, ª, ŉ); those count as the case Unicode gives them.
struct Buchstabenart {
  // buchstabe may be true while klein and gross are both false: the title-case letter ǅ differs
  // from its lower-case and its upper-case form.
  bool buchstabe = false;
  bool klein = false;
  bool gross = false;
};

Buchstabenart BuchstabenartVon(Zeichen c) {
  if (c < 0x80) {
    const bool k = c >= U'a' && c <= U'z';
    const bool g = c >= U'A' && c <= U'Z';
    return {k || g, k, g};
  }
  const Zeichen k = plattform::Klein(c);
  const Zeichen g = plattform::Gross(c);
  const bool istKlein = plattform::IstKlein(c);
  const bool istGross = plattform::IstGross(c);
  Buchstabenart art;
  art.buchstabe = k != g || istKlein || istGross;
  // ä equals its lower-case form and differs from Ä, so it is klein. ß equals both of its simple
  // forms, and only istKlein decides it.
  art.klein = art.buchstabe && c == k && (c != g || istKlein);
  art.gross = art.buchstabe && c == g && (c != k || istGross);
  return art;
}

// Pattern character c against the text character at the 0-based index q.
bool ZeichenPasst(Zeichen c, std::u32string_view text, std::size_t q) {
  const Zeichen t = text[q];
  switch (c) {
    case zkZiffer: return IstZiffer(t);
    // Only the first digit of a run matches: in "a12" index 1 does, index 2 does not.
    case zkZahl: return IstZiffer(t) && (q == 0 || !IstZiffer(text[q - 1]));
    case zkKlein: return BuchstabenartVon(t).klein;
    case zkSonder: return t != U' ' && !IstZiffer(t) && !BuchstabenartVon(t).buchstabe;
    case zkGross: return BuchstabenartVon(t).gross;
    case zkLeer: return t == U' ';
    case zkBuchstabe: return BuchstabenartVon(t).buchstabe;
    case zkNicht + zkZiffer:
    case zkNicht + zkZahl:
    case zkNicht + zkKlein:
    case zkNicht + zkSonder:
    case zkNicht + zkGross:
    case zkNicht + zkLeer:
    // Subtracting zkNicht gives a plain code, so the recursion is one level deep. The negated
    // zkZahl thus also matches the second and later digits of a number.
    case zkNicht + zkBuchstabe: return !ZeichenPasst(c - zkNicht, text, q);
    case zkNicht + 3: return t != c;
    // Code 0 has no case above, so here it is compared as the character U+0000.
    default: return t == c;
  }
}

// Without letter case the codes for lower-case and upper-case letters both mean "letter".
Zeichen MusterzeichenFalten(Zeichen c) {
  switch (c) {
    // The text is already lower-cased when these codes are applied, so an unfolded zkGross would
    // find no "A" any more.
    case zkKlein:
    case zkGross: return zkBuchstabe;
    case zkNicht + zkKlein:
    case zkNicht + zkGross: return zkNicht + zkBuchstabe;
    default: return (c >= 1 && c <= 28) ? c : KleinZeichen(c);
  }
}

// p + muster.size() must not exceed text.size(), since ZeichenPasst indexes without a check; the
// caller tests this. An empty pattern would match everywhere.
bool MusterPasstBei(std::u32string_view text, std::u32string_view muster, std::size_t p) {
  for (std::size_t j = 0; j < muster.size(); ++j) {
    if (!ZeichenPasst(muster[j], text, p + j)) return false;
  }
  return true;
}

}  // namespace

Text TextLinks(const Text& text, std::int32_t anzahl) {
  // A negative anzahl would turn into a huge size_t and return the whole text. A count beyond the
  // length is cut by substr itself.
  if (anzahl <= 0) return {};
  return text.substr(0, static_cast<std::size_t>(anzahl));
}

Text TextRechts(const Text& text, std::int32_t anzahl) {
  if (anzahl <= 0) return {};
  // Without the minimum, text.size() - n would wrap around for a count above the length.
  const std::size_t n = std::min(static_cast<std::size_t>(anzahl), text.size());
  return text.substr(text.size() - n);
}

Text TextMitte(const Text& text, std::int32_t von, std::int32_t anzahl) {
  const Lang anfang = std::max<Lang>(von, 1) - 1;
  // substr throws for a start beyond the end, so such positions are answered here.
  if (anfang >= static_cast<Lang>(text.size()) || anzahl == 0) return {};
  if (anzahl < 0) return text.substr(static_cast<std::size_t>(anfang));
  return text.substr(static_cast<std::size_t>(anfang), static_cast<std::size_t>(anzahl));
}

Text TextMitteVonHinten(const Text& text, std::int32_t von, std::int32_t anzahl) {
  const Lang laenge = static_cast<Lang>(text.size());
  const Lang ab = std::max<Lang>(von, 1);  // counted from the last character
  if (ab > laenge || anzahl == 0) return {};
  // For ("abcd", 2, 2): ab is 2, ende is 3 and anfang is 1, which gives "bc".
  const Lang ende = laenge - ab + 1;  // 0-based, exclusive
  const Lang anfang = anzahl < 0 ? 0 : std::max<Lang>(0, ende - anzahl);
  return text.substr(static_cast<std::size_t>(anfang), static_cast<std::size_t>(ende - anfang));
}

Text ZahlAlsText(std::int64_t wert) {
  const std::string ziffern = std::to_string(wert);
  return Text(ziffern.begin(), ziffern.end());
}

std::int64_t ZiffernAlsZahl(const Text& text) {
  constexpr auto kGrenze = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  std::uint64_t wert = 0;
  for (const Zeichen c : text) {
    if (!IstZiffer(c)) continue;
    const std::uint64_t ziffer = c - U'0';
    // Tested before the multiplication, so wert never passes the limit. At 922337203685477580 a
    // further 7 is accepted, because (limit - 7) / 10 is the same number; for 8 the quotient is
    // one smaller and the call throws.
    if (wert > (kGrenze - ziffer) / 10) {
      throw UmwandlungsFehler("Die Ziffern ergeben eine Zahl über 9223372036854775807.");
    }
    wert = wert * 10 + ziffer;
  }
  return static_cast<std::int64_t>(wert);
}

Text TextGross(const Text& text) {
  Text ergebnis(text.size(), U'\0');
  std::transform(text.begin(), text.end(), ergebnis.begin(), GrossZeichen);
  return ergebnis;
}

Text TextKlein(const Text& text) {
  Text ergebnis(text.size(), U'\0');
  std::transform(text.begin(), text.end(), ergebnis.begin(), KleinZeichen);
  return ergebnis;
}

std::int32_t LetztePosition(const Text& text, const Text& muster, bool grossKlein) {
  // The pattern goes to element 1 because element 0 is ignored. For "aa" in "aaa" the backward
  // walk skips 3, where the pattern would overrun, and matches at 2. An empty muster gives 0.
  return MusterPosition(text, TextListe{Text(), muster}, false, 1, 1, grossKlein);
}

std::int32_t MusterPosition(const Text& text, const TextListe& muster, bool vorwaerts,
                            std::int32_t start, std::int32_t vorkommen, bool grossKlein) {
  const Lang laenge = static_cast<Lang>(text.size());
  // A start beyond the text ends the search in either direction; this covers an empty text with
  // start 1 as well.
  if (laenge - start + 1 <= 0 || muster.size() < 2 || vorkommen <= 0) return 0;

  std::u32string_view arbeitsText = text;
  // These locals stand outside the branch because arbeitsText and arbeitsMuster refer to them
  // during the search. Lower-casing keeps the length, so positions in the copy are valid for text.
  Text kleinText;
  TextListe gefaltet;
  const TextListe* arbeitsMuster = &muster;
  if (!grossKlein) {
    kleinText = TextKlein(text);
    arbeitsText = kleinText;
    gefaltet = muster;
    for (Text& m : gefaltet) std::transform(m.begin(), m.end(), m.begin(), MusterzeichenFalten);
    arbeitsMuster = &gefaltet;
  }

  // p is 1-based. A forward search visits start..L, a backward one L-start+1 down to 1; positions
  // outside the text (start < 1) hold no character and never match.
  auto trifft = [&](Lang p) {
    for (std::size_t i = 1; i < arbeitsMuster->size(); ++i) {
      const Text& m = (*arbeitsMuster)[i];
      // Keeps MusterPasstBei inside the text, and keeps an empty pattern from matching at every
      // position.
      if (m.empty() || p + static_cast<Lang>(m.size()) - 1 > laenge) continue;
      if (MusterPasstBei(arbeitsText, m, static_cast<std::size_t>(p - 1))) return true;
    }
    return false;
  };
  std::int32_t treffer = 0;
  if (vorwaerts) {
    for (Lang p = std::max<Lang>(start, 1); p <= laenge; ++p) {
      // A position counts once even if several patterns match there. p moves on by one after a
      // match, so the second "aa" in "aaa" is found at 2.
      if (trifft(p) && ++treffer == vorkommen) return static_cast<std::int32_t>(p);
    }
  } else {
    // With length 5 and start 3 the walk begins at 3; a start below 1 is cut to the last
    // character.
    for (Lang p = std::min<Lang>(laenge - start + 1, laenge); p >= 1; --p) {
      if (trifft(p) && ++treffer == vorkommen) return static_cast<std::int32_t>(p);
    }
  }
  return 0;
}

}  // namespace ordalis
