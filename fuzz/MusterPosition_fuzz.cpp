// MusterPosition against a straightforward model of the search (positions, class codes, folding,
// overlapping matches, any start and occurrence), and LetztePosition as its backward special case.
#include <algorithm>
#include <cstdint>

#include "fuzz/FuzzEingabe.h"
#include "lib/_lx_ZeichenEinfach_1.h"
#include "platform/Unicode.h"

namespace ordalis {
namespace {

// Goes through TextKlein on a one-character text, so single characters fold by the same rule that
// Modell applies to the whole text.
Zeichen Klein(Zeichen c) { return TextKlein(Text(1, c))[0]; }
Zeichen Gross(Zeichen c) { return TextGross(Text(1, c))[0]; }
bool Ziffer(Zeichen c) { return c >= U'0' && c <= U'9'; }

// A letter: its lower-case and upper-case forms differ, or Unicode calls it lower- or upper-case
// although the simple mapping leaves it alone (ß, ª); such a letter has the case Unicode gives it.
bool Buchstabe(Zeichen c) { return Klein(c) != Gross(c) || plattform::IstKlein(c) || plattform::IstGross(c); }
// 'a' passes because it is its own lower-case form and 'A' differs from it. Where both forms equal
// c, IstKlein alone decides. A letter that differs from both its forms is neither lower- nor
// upper-case here, yet still counts in Buchstabe.
bool Kleinbuchstabe(Zeichen c) { return Buchstabe(c) && c == Klein(c) && (c != Gross(c) || plattform::IstKlein(c)); }
bool Grossbuchstabe(Zeichen c) { return Buchstabe(c) && c == Gross(c) && (c != Klein(c) || plattform::IstGross(c)); }

// The test of one pattern character c against the text character at position q (1-based).
bool ZeichenPasst(Zeichen c, const Text& text, std::int64_t q) {
  // q must lie within 1..text.size(); the bounds checks in Modell see to that before the call.
  const Zeichen t = text[q - 1];
  auto klasse = [&](Zeichen k) {
    switch (k) {
      case 1: return Ziffer(t);
      // A digit that begins a run: in "a12" position 2 passes and position 3 does not. Testing q
      // == 1 first keeps the index q - 2 from going below the text.
      case 2: return Ziffer(t) && (q == 1 || !Ziffer(text[q - 2]));
      case 4: return Kleinbuchstabe(t);
      case 5: return t != U' ' && !Ziffer(t) && !Buchstabe(t);
      case 6: return Grossbuchstabe(t);
      case 7: return t == U' ';
      case 8: return Buchstabe(t);
      default: return t == k;
    }
  };
  // Has to come before the range test below: 23 is no negated class but matches every character
  // except 23 itself, whereas the range test would compare with 3.
  if (c == 23) return t != 23;
  // 21 to 28 turn round the classes 1 to 8, so 24 takes whatever is not a lower-case letter, and
  // 22 also takes the second digit of "12".
  if (c >= 21 && c <= 28) return !klasse(c - 20);
  if (c == 1 || c == 2 || (c >= 4 && c <= 8)) return klasse(c);
  return t == c;
}

// Returns the 1-based position of the wanted occurrence, or 0 if there is none. Text and patterns
// are taken by value because folding rewrites them. Element 0 of the list is no pattern, so a list
// of one element finds nothing.
std::int32_t Modell(Text text, TextListe muster, bool vorwaerts, std::int32_t start, std::int32_t vorkommen,
                    bool grossKlein) {
  const auto laenge = static_cast<std::int64_t>(text.size());
  if (laenge - start + 1 <= 0 || muster.size() <= 1 || vorkommen <= 0) return 0;
  if (!grossKlein) {
    for (std::size_t i = 1; i < muster.size(); ++i) {
      // Without regard to case the text is folded to lower case, where an upper-case class could
      // no longer match. Both letter classes therefore become 8 and their negations 28; the other
      // codes from 1 to 28 stay, and everything else is folded like the text.
      for (Zeichen& c : muster[i]) {
        if (c == 4 || c == 6) c = 8;
        else if (c == 24 || c == 26) c = 28;
        else if (c < 1 || c > 28) c = Klein(c);
      }
    }
    text = TextKlein(text);
  }
  // Positions outside the text (a start below 1) never match.
  const std::int64_t erste = vorwaerts ? std::max<std::int64_t>(start, 1) : std::min(laenge - start + 1, laenge);
  // Backwards, start counts from the end of the text: with 5 characters, start 2 begins at
  // position 4, and start -2 would give 8 and is held at 5.
  std::int64_t treffer = 0;
  for (std::int64_t p = erste; vorwaerts ? p <= laenge : p >= 1; p += vorwaerts ? 1 : -1) {
    for (std::size_t i = 1; i < muster.size(); ++i) {
      const Text& m = muster[i];
      const auto ml = static_cast<std::int64_t>(m.size());
      // A match extends to the right from p in both search directions, so only the end of the text
      // can cut it off. Empty patterns never match.
      if (ml == 0 || p + ml - 1 > laenge) continue;
      bool passt = true;
      for (std::int64_t j = 0; j < ml && passt; ++j) passt = ZeichenPasst(m[j], text, p + j);
      if (passt) {
        if (++treffer == vorkommen) return static_cast<std::int32_t>(p);
        // A position counts once, however many patterns match there. As p moves on by one only,
        // overlapping matches count too: "aa" is found in "aaa" at 1 and at 2.
        break;
      }
    }
  }
  return 0;
}

}  // namespace
}  // namespace ordalis

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ordalis;
  FuzzedDataProvider d(daten, groesse);
  const bool vorwaerts = d.ConsumeBool();
  const bool grossKlein = d.ConsumeBool();
  const std::int32_t start = fuzz::ZahlLesen(d, -2, 12);
  const std::int32_t vorkommen = fuzz::ZahlLesen(d, -1, 4);
  const TextListe muster = fuzz::MusterListeLesen(d, 4, 4);
  Text text;
  if (muster.size() > 1 && d.ConsumeBool()) {
    const auto teile = d.ConsumeIntegralInRange<int>(0, 30);
    // Index 0, which holds no pattern, stands for a freely read piece. The upper-case variant
    // gives texts that match only when case is ignored.
    for (int k = 0; k < teile; ++k) {
      const auto i = d.ConsumeIntegralInRange<std::size_t>(0, muster.size() - 1);
      text += i == 0 ? fuzz::TextLesen(d, 1) : (d.ConsumeBool() ? muster[i] : TextGross(muster[i]));
    }
  } else {
    text = fuzz::TextLesen(d, 120);
  }

  const std::int32_t pos = MusterPosition(text, muster, vorwaerts, start, vorkommen, grossKlein);
  // Holds references to the locals of this call, so it may be run only while the call lasts.
  fuzz::gEingabeZeigen = [&] {
    std::fprintf(stderr, "MusterPosition(%s, %s, vorwaerts=%d, start=%d, vorkommen=%d, grossKlein=%d) = %d, Modell %d\n",
                 fuzz::Darstellung(text).c_str(), fuzz::Darstellung(muster).c_str(), vorwaerts, start, vorkommen,
                 grossKlein, pos, Modell(text, muster, vorwaerts, start, vorkommen, grossKlein));
  };
  ORDALIS_PRUEFEN(pos >= 0 && static_cast<std::size_t>(pos) <= text.size());
  ORDALIS_PRUEFEN(pos == Modell(text, muster, vorwaerts, start, vorkommen, grossKlein));

  // Without a pattern the text is searched for itself.
  const Text& eins = muster.size() > 1 ? muster[1] : text;
  ORDALIS_PRUEFEN(LetztePosition(text, eins, grossKlein) ==
                  MusterPosition(text, TextListe{Text(), eins}, false, 1, 1, grossKlein));
  return 0;
}
