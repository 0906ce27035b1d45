// Zerlegen against a straightforward model of the segmenter, and the operations built on it
// against what their segments say.
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzEingabe.h"
#include "lib/_lx_ZeichenEinfach_1.h"
#include "lib/_lx_ZeichenKomplex_1.h"

namespace ordalis {
namespace {

using fuzz::Verletzt;

bool IstZiffer(Zeichen c) { return c >= U'0' && c <= U'9'; }

// Only a pattern that consists of a single code is a class; a code within a longer pattern is an
// ordinary character here, unlike in MusterPosition.
bool IstKlassenMuster(const Text& m) {
  return m.size() == 1 && (m[0] <= 8 || (m[0] >= 21 && m[0] <= 28));
}

// The segmenter as the rules read, one position at a time, without any shortcut.
Segmente Modell(const Text& text, const TextListe& muster, const ZerlegenOptionen& o) {
  // Relies on a new Segmente already having its element 0, since only real segments are appended
  // below and readers count from 1.
  Segmente s;
  const auto laenge = static_cast<std::int64_t>(text.size());
  if (laenge == 0) return s;
  // Widened before taking the absolute value, so even the smallest 32-bit number has one. -2
  // selects the same as 2.
  const std::int64_t nummer = std::llabs(static_cast<std::int64_t>(o.nummer));
  const Text arbeit = o.grossKlein ? text : TextKlein(text);
  TextListe arbeitsMuster = muster;
  if (!o.grossKlein) {
    for (std::size_t i = 1; i < arbeitsMuster.size(); ++i) {
      // Only plain patterns are folded and compared with the folded text. Classes look at the
      // original text, so 4 and 6 still tell the cases apart when case is ignored.
      if (!IstKlassenMuster(muster[i])) arbeitsMuster[i] = TextKlein(muster[i]);
    }
  }
  std::vector<std::int32_t> pos, len;  // scan order
  std::vector<bool> mark;
  // p is the first character of the next segment when scanning forwards and the last one when
  // scanning backwards.
  std::int64_t p = o.vorwaerts ? 1 : laenge;
  while (o.vorwaerts ? p <= laenge : p >= 1) {
    bool passt = false;
    // A position where nothing matches still becomes a segment of one character, so the scan
    // always moves on. Among several matches the longest sets the length, whatever the order of
    // the patterns.
    std::int64_t l = 1;
    const Zeichen t = text[p - 1];
    for (std::size_t i = 1; i < muster.size(); ++i) {
      if (IstKlassenMuster(muster[i])) {
        const Zeichen code = muster[i][0];
        const Zeichen basis = code >= 21 ? code - 20 : code;
        bool ok = false;
        switch (basis) {
          case 0: ok = true; break;
          case 1: ok = IstZiffer(t); break;
          case 2:
            // A digit takes the whole run from p in scan direction: "a123" gives length 3 from
            // position 2 forwards and from position 4 backwards. Code 22 keeps this length
            // although its match is turned round below, so the run is then one segment that does
            // not match.
            ok = IstZiffer(t);
            if (ok) {
              std::int64_t lauf = 0;
              for (std::int64_t q = p; q >= 1 && q <= laenge && IstZiffer(text[q - 1]);
                   q += o.vorwaerts ? 1 : -1) {
                ++lauf;
              }
              l = std::max(l, lauf);
            }
            break;
          case 3: ok = false; break;
          case 4: ok = ZeichenArt(t) == 'K'; break;
          case 5: ok = ZeichenArt(t) == 'S'; break;
          case 6: ok = ZeichenArt(t) == 'G'; break;
          case 7: ok = t == U' '; break;
          case 8: ok = ZeichenArt(t) == 'G' || ZeichenArt(t) == 'K'; break;
        }
        if (code >= 21) ok = !ok;
        if (ok) passt = true;
      } else {
        const Text& m = arbeitsMuster[i];
        const auto ml = static_cast<std::int64_t>(m.size());
        // Backwards the pattern has to end at p: with p = 5 and three characters it begins at 3.
        // The bounds are tested before compare, which would throw on a start beyond the text. An
        // empty pattern passes at every position and leaves the length at 1.
        const std::int64_t anfang = o.vorwaerts ? p : p - ml + 1;
        if (anfang >= 1 && anfang + ml - 1 <= laenge && arbeit.compare(anfang - 1, ml, m) == 0) {
          passt = true;
          l = std::max(l, ml);
        }
      }
    }
    pos.push_back(static_cast<std::int32_t>(o.vorwaerts ? p : p - l + 1));
    len.push_back(static_cast<std::int32_t>(l));
    // With markWert false the segments that match no pattern are the flagged ones.
    mark.push_back(passt == o.markWert);
    p += o.vorwaerts ? l : -l;
  }
  // Selection counts in scan order, from its first or its last segment.
  const std::size_t n = pos.size();
  // With the flags 1 1 0 1 and nummer 1, auswahl 1 leaves 1 0 0 0, 2 leaves 0 1 0 1, and 3 leaves
  // 1 0 0 1 because the count restarts after each unflagged segment. With nummer 2, auswahl 4
  // leaves 1 1 0 0. Other values keep all flags. Overwriting in place does no harm, as each flag
  // is read once, before it is changed.
  std::int64_t zaehler = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = o.zaehlVorwaerts ? k : n - 1 - k;
    if (!mark[i]) {
      if (o.auswahl == 3) zaehler = 0;
      continue;
    }
    ++zaehler;
    switch (o.auswahl) {
      case 1: case 3: mark[i] = zaehler == nummer; break;
      case 2: mark[i] = zaehler != nummer; break;
      case 4: mark[i] = zaehler <= nummer; break;
      default: break;
    }
  }
  // A backward scan collected the segments from the end of the text; they are handed out in text
  // order either way.
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = o.vorwaerts ? k : n - 1 - k;
    s.positionen.push_back(pos[i]);
    s.laengen.push_back(len[i]);
    s.markiert.push_back(mark[i]);
  }
  return s;
}

std::int32_t Markierte(const Segmente& s) {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i <= s.Anzahl(); ++i) n += s.markiert[i] ? 1 : 0;
  return n;
}

Text Stueck(const Text& text, const Segmente& s, std::int32_t i) {
  return text.substr(s.positionen[i] - 1, s.laengen[i]);
}

// Well-formed segments: parallel lists, element 0 empty, text covered without gap or overlap.
void LueckenlosPruefen(const Text& text, const Segmente& s) {
  if (s.positionen.empty() || s.positionen.size() != s.laengen.size() ||
      s.positionen.size() != s.markiert.size()) {
    Verletzt("Segmentlisten nicht parallel oder ohne Element 0");
  }
  // The position where the next segment has to begin. After the last one it must be one past the
  // text, which also holds for an empty text without segments.
  std::int64_t naechste = 1;
  for (std::int32_t i = 1; i <= s.Anzahl(); ++i) {
    if (s.positionen[i] != naechste) Verletzt("Luecke oder Ueberlappung zwischen Segmenten");
    if (s.laengen[i] < 1) Verletzt("Segment ohne Laenge");
    naechste += s.laengen[i];
  }
  if (naechste != static_cast<std::int64_t>(text.size()) + 1) Verletzt("Segmente decken den Text nicht ab");
}

bool Gleich(const Segmente& a, const Segmente& b) {
  return a.positionen == b.positionen && a.laengen == b.laengen && a.markiert == b.markiert;
}

// Modus 0 puts the replacement for each flagged segment, 1 once for each run of adjacent ones, and
// any other value drops them. For a, b, c, d with b and c flagged and X as replacement, this gives
// aXXd, aXd and ad.
Text ErsetzenErwartet(const Text& text, const Segmente& s, const Text& ersatz, std::int32_t modus) {
  Text r;
  for (std::int32_t i = 1; i <= s.Anzahl(); ++i) {
    if (!s.markiert[i]) {
      r += Stueck(text, s, i);
    } else if (modus == 0 || (modus == 1 && (i == 1 || !s.markiert[i - 1]))) {
      r += ersatz;
    }
  }
  return r;
}

// Cuts flagged segments from the beginning (vorwaerts) or from the end, up to the first unflagged
// one; flagged segments behind it stay. If all are flagged, nothing is left.
Text AbschneidenErwartet(const Text& text, const Segmente& s, bool vorwaerts) {
  if (Markierte(s) == 0) return text;
  const std::int32_t n = s.Anzahl();
  if (vorwaerts) {
    std::int32_t i = 1;
    while (i <= n && s.markiert[i]) ++i;
    return i > n ? Text() : text.substr(s.positionen[i] - 1);
  }
  std::int32_t i = n;
  while (i >= 1 && s.markiert[i]) --i;
  return i < 1 ? Text() : text.substr(0, s.positionen[i] + s.laengen[i] - 1);
}

bool BeginntMit(const Text& t, const Text& m) { return t.size() >= m.size() && t.compare(0, m.size(), m) == 0; }
// The size test comes first because the unsigned difference would wrap round for a pattern longer
// than the text.
bool EndetMit(const Text& t, const Text& m) {
  return t.size() >= m.size() && t.compare(t.size() - m.size(), m.size(), m) == 0;
}

}  // namespace
}  // namespace ordalis

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ordalis;
  FuzzedDataProvider d(daten, groesse);

  ZerlegenOptionen o;
  o.grossKlein = d.ConsumeBool();
  o.markWert = d.ConsumeBool();
  o.vorwaerts = d.ConsumeBool();
  o.zaehlVorwaerts = d.ConsumeBool();
  // 0 and 5 have no case of their own in the selection and so cover the values that keep every
  // flag.
  o.auswahl = fuzz::ZahlLesen(d, 0, 5);
  o.nummer = fuzz::ZahlLesen(d, -4, 4);
  const TextListe muster = fuzz::MusterListeLesen(d, 5, 4);
  const Text ersatz = fuzz::TextLesen(d, 4);

  // Half of the texts are made of the patterns themselves (in either case) and single characters,
  // so plain patterns match often and overlap.
  Text text;
  if (muster.size() > 1 && d.ConsumeBool()) {
    const auto teile = d.ConsumeIntegralInRange<int>(0, 40);
    for (int k = 0; k < teile; ++k) {
      const auto i = d.ConsumeIntegralInRange<std::size_t>(0, muster.size() - 1);
      if (i == 0) {
        text += fuzz::TextLesen(d, 1);
      } else {
        text += d.ConsumeBool() ? muster[i] : TextGross(muster[i]);
      }
    }
  } else {
    text = fuzz::TextLesen(d, 160);
  }

  Segmente s;
  const std::int32_t anzahl = Zerlegen(text, muster, o, s);
  fuzz::gEingabeZeigen = [&] {
    std::fprintf(stderr,
                 "text %s\nmuster %s\nersatz %s\ngrossKlein=%d markWert=%d vorwaerts=%d zaehlVorwaerts=%d "
                 "auswahl=%d nummer=%d\n",
                 fuzz::Darstellung(text).c_str(), fuzz::Darstellung(muster).c_str(), fuzz::Darstellung(ersatz).c_str(),
                 o.grossKlein, o.markWert, o.vorwaerts, o.zaehlVorwaerts, o.auswahl, o.nummer);
    // The model is computed again here, so its segments can be printed next to those of Zerlegen,
    // with a star after each flagged one.
    const Segmente modell = Modell(text, muster, o);
    for (const Segmente* x : {static_cast<const Segmente*>(&s), &modell}) {
      std::fprintf(stderr, x == &s ? "Zerlegen:" : "Modell:  ");
      for (std::int32_t i = 1; i <= x->Anzahl(); ++i) {
        std::fprintf(stderr, " %d+%d%s", x->positionen[i], x->laengen[i], x->markiert[i] ? "*" : "");
      }
      std::fprintf(stderr, "\n");
    }
  };
  // Comes before the other checks because they index all three lists by the segment count and cut
  // pieces out of the text.
  LueckenlosPruefen(text, s);
  // Zerlegen returns the number of flagged segments, not of all segments.
  ORDALIS_PRUEFEN(anzahl == Markierte(s));
  ORDALIS_PRUEFEN(!text.empty() || s.Anzahl() == 0);
  ORDALIS_PRUEFEN(Gleich(s, Modell(text, muster, o)));

  ORDALIS_PRUEFEN(SegmenteEntfernen(text, muster, o) == ErsetzenErwartet(text, s, Text(), 2));
  // The drawn fourth value also reaches modes outside 0 to 2, which have to delete as 2 does.
  for (std::int32_t modus : {0, 1, 2, fuzz::ZahlLesen(d, -3, 5)}) {
    ORDALIS_PRUEFEN(SegmenteErsetzen(text, muster, ersatz, o, modus) == ErsetzenErwartet(text, s, ersatz, modus));
  }

  // EndeAbschneiden always counts forward and keeps every flagged segment.
  ZerlegenOptionen alle = o;
  alle.zaehlVorwaerts = true;
  // No selection has the number 9, so the flags stay as they are and nummer has no effect.
  alle.auswahl = 9;
  alle.nummer = 4711;
  Segmente sAlle;
  Zerlegen(text, muster, alle, sAlle);
  ORDALIS_PRUEFEN(EndeAbschneiden(text, muster, o.grossKlein, o.markWert, o.vorwaerts) ==
                  AbschneidenErwartet(text, sAlle, o.vorwaerts));

  // The single-pattern forms.
  const Text& eins = muster.size() > 1 ? muster[1] : ersatz;
  const TextListe einsListe{Text(), eins};
  ZerlegenOptionen standard;
  standard.grossKlein = o.grossKlein;
  Segmente sEins;
  Zerlegen(text, einsListe, standard, sEins);
  const Text entfernt = AlleEntfernen(text, eins, o.grossKlein);
  ORDALIS_PRUEFEN(entfernt.size() <= text.size());
  ORDALIS_PRUEFEN(entfernt == ErsetzenErwartet(text, sEins, Text(), 2));
  ORDALIS_PRUEFEN(AlleErsetzen(text, eins, ersatz, o.grossKlein) == ErsetzenErwartet(text, sEins, ersatz, 0));

  // Takes no case option: the result must equal cutting with case respected, first at the
  // beginning and then at the end of what is left.
  const Text beidseits = BeidseitsAbschneiden(text, eins);
  ORDALIS_PRUEFEN(text.find(beidseits) != Text::npos);
  ORDALIS_PRUEFEN(beidseits == EndeAbschneiden(EndeAbschneiden(text, einsListe, true, true, true), einsListe,
                                               true, true, false));
  // The checks below compare literally, which says nothing about a class: with class 4 a leading
  // character 4 may stay, as it is no lower-case letter. An empty pattern would count as the
  // beginning of any text.
  if (!IstKlassenMuster(eins) && !eins.empty() && !beidseits.empty()) {
    ORDALIS_PRUEFEN(!BeginntMit(beidseits, eins));
    ORDALIS_PRUEFEN(!EndetMit(beidseits, eins));
  }
  // An empty pattern matches at every position, so everything is cut away.
  if (eins.empty()) ORDALIS_PRUEFEN(beidseits.empty());
  return 0;
}
