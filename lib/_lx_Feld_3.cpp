#include "lib/_lx_Feld_3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/DeutscheSortierung.h"

namespace ordalis {

namespace {

// The five rewriting rules as bits, in their order: ß, ä, ö, ü, hyphen.
enum Regel : unsigned { kRegelSz = 1, kRegelAe = 2, kRegelOe = 4, kRegelUe = 8, kRegelStrich = 16 };

// What the rules do with one character: the rule that rewrites it (0 for none), the two characters
// it becomes, and whether it triggers that rule.
struct Ersetzung {
  unsigned regel = 0;
  char32_t erstes = 0, zweites = 0;
  bool ausloeser = false;
};

// The rules find their letters case-insensitively, by the fold of platform (so also 'ſ' and 'ẞ').
Ersetzung NachFaltung(Zeichen gefaltet) {
  switch (gefaltet) {
    case U'S': return {kRegelSz, U's', U'1', false};
    case U'ß': return {kRegelSz, U's', U'2', true};
    case U'A': return {kRegelAe, U'a', U'1', false};
    case U'Ä': return {kRegelAe, U'a', U'2', true};
    case U'O': return {kRegelOe, U'o', U'1', false};
    case U'Ö': return {kRegelOe, U'o', U'2', true};
    case U'U': return {kRegelUe, U'u', U'1', false};
    case U'Ü': return {kRegelUe, U'u', U'2', true};
    case U'+': return {kRegelStrich, U'+', U'2', false};
    case U'-': return {kRegelStrich, U'+', U'1', true};
    default: return {};
  }
}

// The five rules leave the key of a text exact only where no other character shares the primary
// weight of a rewritten letter; such a text is compared by DeutschVergleichen itself.
// Capital sigma lower-cases by its context, which the inserted digits change.
bool Heikel(Zeichen c) { return c == U'\u03A3' || plattform::GrundgewichtWieSAOUPlus(c); }

// Latin-1 looked up once, since names consist mostly of it.
struct Latin1Tabelle {
  Ersetzung ersetzung[256];
  bool heikel[256];
};

const Latin1Tabelle& Latin1() {
  static const Latin1Tabelle tabelle = [] {
    Latin1Tabelle t{};
    for (char32_t c = 0; c < 256; ++c) {
      t.ersetzung[c] = NachFaltung(plattform::Faltung(c));
      t.heikel[c] = t.ersetzung[c].regel == 0 && Heikel(c);
    }
    return t;
  }();
  return tabelle;
}

Ersetzung Einordnen(Zeichen c) {
  if (c < 256) return Latin1().ersetzung[c];
  return NachFaltung(plattform::Faltung(c));
}

unsigned Ausloeser(std::u32string_view text) {
  unsigned regeln = 0;
  for (Zeichen c : text) {
    const Ersetzung e = Einordnen(c);
    if (e.ausloeser) regeln |= e.regel;
  }
  return regeln;
}

// Appends text to ziel with every character of the given rules rewritten; returns true when the
// text holds a character that makes its key inexact (see Heikel).
bool Umschreiben(std::u32string_view text, unsigned regeln, Text& ziel) {
  const Latin1Tabelle& latin1 = Latin1();
  bool heikel = false;
  // Room for the longest result (every character rewritten into two), written through a pointer
  // and cut to size at the end: no capacity test per character.
  const std::size_t alt = ziel.size();
  ziel.resize(alt + 2 * text.size());
  Zeichen* aus = ziel.data() + alt;
  for (Zeichen c : text) {
    const Ersetzung e = c < 256 ? latin1.ersetzung[c] : NachFaltung(plattform::Faltung(c));
    if (e.regel == 0) {
      heikel = heikel || (c < 256 ? latin1.heikel[c] : Heikel(c));
    } else if (c >= 128 && !e.ausloeser) {
      heikel = true;  // 'ſ': becomes "s1" as s does, yet differs from s where its rule is not applied
    }
    if (e.regel & regeln) {
      *aus++ = e.erstes;
      *aus++ = e.zweites;
    } else {
      *aus++ = c;
    }
  }
  ziel.resize(static_cast<std::size_t>(aus - ziel.data()));
  return heikel;
}

constexpr unsigned kAlleRegeln = kRegelSz | kRegelAe | kRegelOe | kRegelUe | kRegelStrich;

// DeutschVergleichen on texts already in NFC whose triggered rules (Ausloeser) are known; t1 and
// t2 are scratch for the rewritten texts.
int NfcVergleichen(const Text& n1, unsigned regeln1, const Text& n2, unsigned regeln2, Text& t1, Text& t2) {
  const unsigned regeln = regeln1 | regeln2;
  if (regeln == 0) return plattform::KollationVergleichen(n1, n2);
  t1.clear();
  t2.clear();
  Umschreiben(n1, regeln, t1);
  Umschreiben(n2, regeln, t2);
  return plattform::KollationVergleichen(t1, t2);
}

// The texts of a string sort with their keys. For a text with no Heikel character the key of its
// fully rewritten form orders exactly as DeutschVergleichen: rules that neither text triggers only
// put the same digit behind the same letters in both. The keys come from the collator, or, when every
// text is printable ASCII apart from the rewritten letters, from a table of ASCII weights; the
// collator's share is built on several threads for long lists.
class Schluesselliste {
 public:
  // faeden: how many threads build the keys; 0 lets the list decide (several only for long lists).
  Schluesselliste(std::vector<const Text*> texte, unsigned faeden) : texte_(std::move(texte)) {
    const std::size_t n = texte_.size();
    anfang_.resize(n + 1);
    vorne_.resize(n);
    heikel_.resize(n);
    // Printable ASCII and the German letters the rules rewrite become printable ASCII; when all
    // texts are such, the keys come from a table instead of the collator.
    tabelle_ = plattform::Schluesselbauer::AsciiTauglich(U"") &&
               std::all_of(texte_.begin(), texte_.end(), [](const Text* t) {
                 return std::all_of(t->begin(), t->end(), [](Zeichen c) {
                   return (c >= 0x20 && c < 0x7F) || c == U'ä' || c == U'ö' || c == U'ü' ||
                          c == U'Ä' || c == U'Ö' || c == U'Ü' || c == U'ß';
                 });
               });
    if (faeden == 0 && tabelle_) faeden = 1;  // too cheap to share out
    if (faeden == 0) {
      faeden = n >= kParallelAb ? std::max(1u, std::thread::hardware_concurrency()) : 1;
    }
    faeden = static_cast<unsigned>(std::min<std::size_t>(faeden, std::max<std::size_t>(1, n / 64)));
    bytes_.reserve(n * 48 / faeden);
    nfcFormen_.resize(faeden);
    if (faeden <= 1) {
      Bauen(0, n, bytes_, nfcFormen_[0]);
    } else {
      // Thread t builds the keys of a contiguous share of the texts into its own buffer; the
      // shares are joined in order afterwards, so the result is that of one thread.
      std::vector<std::vector<std::uint8_t>> teile(faeden);
      std::vector<std::exception_ptr> fehler(faeden);
      std::vector<std::thread> helfer;
      const auto grenze = [&](unsigned t) { return n * t / faeden; };
      for (unsigned t = 1; t < faeden; ++t) {
        const auto arbeit = [this, &teile, &fehler, t, von = grenze(t), bis = grenze(t + 1)] {
          try {
            teile[t].reserve((bis - von) * 48);
            Bauen(von, bis, teile[t], nfcFormen_[t]);
          } catch (...) {
            fehler[t] = std::current_exception();
          }
        };
        try {
          helfer.emplace_back(arbeit);
        } catch (const std::system_error&) {
          arbeit();  // no thread to be had: this one does the share
        }
      }
      try {
        Bauen(0, grenze(1), bytes_, nfcFormen_[0]);
      } catch (...) {
        fehler[0] = std::current_exception();
      }
      for (std::thread& h : helfer) h.join();
      for (const std::exception_ptr& f : fehler) {
        if (f) std::rethrow_exception(f);
      }
      for (unsigned t = 1; t < faeden; ++t) {
        const std::size_t versatz = bytes_.size();
        for (std::size_t i = grenze(t); i < grenze(t + 1); ++i) anfang_[i] += versatz;
        bytes_.insert(bytes_.end(), teile[t].begin(), teile[t].end());
      }
    }
    anfang_[n] = bytes_.size();
  }

  // Not for several threads at once: the exact comparison rewrites into buffers of the list.
  int Vergleichen(std::size_t i, std::size_t j) const {
    if (heikel_[i] | heikel_[j]) return GenauVergleichen(i, j);
    // The first eight key bytes, big-endian, decide most comparisons without touching the keys.
    if (vorne_[i] != vorne_[j]) return vorne_[i] < vorne_[j] ? -1 : 1;
    const std::size_t li = anfang_[i + 1] - anfang_[i], lj = anfang_[j + 1] - anfang_[j];
    const std::size_t kuerzer = std::min(li, lj);
    if (kuerzer <= 8) return 0;  // both ended by their 0 byte within the equal first eight
    // Keys hold no 0 byte before their end, so comparing through the shorter end decides.
    const int r = std::memcmp(bytes_.data() + anfang_[i] + 8, bytes_.data() + anfang_[j] + 8, kuerzer - 8);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
  }

 private:
  static constexpr std::size_t kParallelAb = 4096;

  // DeutschVergleichen on the texts i and j, with what it needs of them worked out once.
  [[gnu::noinline]] int GenauVergleichen(std::size_t i, std::size_t j) const {
    if (ausloeser_.empty()) ausloeser_.resize(texte_.size());
    for (std::size_t k : {i, j}) {
      if (ausloeser_[k] == 0) ausloeser_[k] = static_cast<std::uint8_t>(kBekannt | Ausloeser(*texte_[k]));
    }
    return NfcVergleichen(*texte_[i], ausloeser_[i] & kAlleRegeln, *texte_[j], ausloeser_[j] & kAlleRegeln,
                          umgeschrieben_[0], umgeschrieben_[1]);
  }

  // Keys of the texts von..bis-1 appended to bytes; anfang_ receives their offsets in bytes. A text
  // whose NFC form differs is replaced by that form, kept in nfcFormen.
  void Bauen(std::size_t von, std::size_t bis, std::vector<std::uint8_t>& bytes, std::deque<Text>& nfcFormen) {
    plattform::Schluesselbauer bauer;
    Text nfc, voll;
    for (std::size_t i = von; i < bis; ++i) {
      const Text& text = *texte_[i];
      // Below U+0300 every text is NFC already; NfcAnwenden would only copy.
      const bool zusammensetzen = std::any_of(text.begin(), text.end(), [](Zeichen c) { return c >= 0x300; });
      if (zusammensetzen) {
        nfc.assign(text);
        plattform::NfcAnwenden(nfc);
      }
      voll.clear();
      heikel_[i] = Umschreiben(zusammensetzen ? nfc : text, kAlleRegeln, voll);
      if (zusammensetzen && nfc != text) texte_[i] = &nfcFormen.emplace_back(nfc);
      anfang_[i] = bytes.size();
      const std::size_t laenge =
          tabelle_ ? plattform::Schluesselbauer::AnhaengenAscii(voll, bytes) : bauer.Anhaengen(voll, bytes);
      std::uint64_t v = 0;
      for (std::size_t b = 0; b < 8; ++b) v = (v << 8) | (b < laenge ? bytes[anfang_[i] + b] : 0);
      vorne_[i] = v;
    }
  }

  std::vector<const Text*> texte_;  // in NFC once built: see Bauen
  std::vector<std::uint8_t> bytes_;
  std::vector<std::size_t> anfang_;
  std::vector<std::uint64_t> vorne_;
  std::vector<std::uint8_t> heikel_;  // the text's key is inexact
  // Per text, once an exact comparison has needed them: kBekannt and the rules the text triggers.
  static constexpr std::uint8_t kBekannt = 0x80;
  static_assert((kAlleRegeln & kBekannt) == 0);
  mutable std::vector<std::uint8_t> ausloeser_;
  std::vector<std::deque<Text>> nfcFormen_;  // per thread of Bauen; texte_ points into them
  mutable Text umgeschrieben_[2];
  bool tabelle_ = false;  // keys by Schluesselbauer::AnhaengenAscii
};

// Binary insertion of the indices 2..anzahl into blocks; vergleiche(k, j) compares the key of the
// new index k with that of the placed index j. Block and position searches count from 1.
template <class Vergleich>
std::vector<std::int32_t> BlockSortieren(std::int32_t anzahl, Vergleich vergleiche) {
  std::vector<std::int32_t> folge(static_cast<std::size_t>(anzahl) + 1);
  folge[0] = anzahl;
  if (anzahl == 0) return folge;
  const auto kapazitaet = std::max<std::size_t>(
      100, static_cast<std::size_t>(std::sqrt(static_cast<double>(anzahl)) * 1.33) + 1);

  std::vector<std::vector<std::int32_t>> bloecke(1);
  bloecke[0].reserve(kapazitaet);
  bloecke[0].push_back(1);
  for (std::int32_t k = 2; k <= anzahl; ++k) {
    std::ptrdiff_t lo = 1, hi = static_cast<std::ptrdiff_t>(bloecke.size()), mitte = 0;
    int ergebnis = 0;
    do {
      mitte = (lo + hi) / 2;
      ergebnis = vergleiche(k, bloecke[mitte - 1].front());
      if (ergebnis > 0) lo = mitte + 1;
      else if (ergebnis < 0) hi = mitte - 1;
    } while (ergebnis != 0 && lo <= hi);
    const std::ptrdiff_t ziel = std::max<std::ptrdiff_t>(1, ergebnis == 0 ? mitte : lo - 1);

    std::vector<std::int32_t>& block = bloecke[ziel - 1];
    lo = 1;
    hi = static_cast<std::ptrdiff_t>(block.size());
    do {
      mitte = (lo + hi) / 2;
      ergebnis = vergleiche(k, block[mitte - 1]);
      if (ergebnis > 0) lo = mitte + 1;
      else if (ergebnis < 0) hi = mitte - 1;
    } while (ergebnis != 0 && lo <= hi);
    const std::ptrdiff_t position = std::max<std::ptrdiff_t>(1, ergebnis == 0 ? mitte + 1 : lo);
    block.insert(block.begin() + (position - 1), k);

    if (block.size() == kapazitaet) {
      const std::size_t hinten = kapazitaet / 2;
      std::vector<std::int32_t> neu;
      neu.reserve(kapazitaet);
      neu.assign(block.end() - static_cast<std::ptrdiff_t>(hinten), block.end());
      block.resize(kapazitaet - hinten);
      bloecke.insert(bloecke.begin() + ziel, std::move(neu));
    }
  }

  std::size_t i = 1;
  for (const auto& block : bloecke) {
    for (std::int32_t index : block) folge[i++] = index;
  }
  return folge;
}

// Highest index of a one-based list; a missing or empty list has none.
template <class Liste>
std::int32_t HoechsterIndex(const Liste* liste) {
  if (liste == nullptr || liste->empty()) return 0;
  return static_cast<std::int32_t>(std::min<std::size_t>(liste->size() - 1, INT32_MAX - 1));
}

// Entries a list does not have (a shorter B or Q, a null reference) count as empty texts.
const Text& EintragOderLeer(const TextListe* liste, std::int32_t i) {
  static const Text leer;
  return liste != nullptr && static_cast<std::size_t>(i) < liste->size() ? (*liste)[i] : leer;
}

const Text& EintragOderLeer(const std::vector<const Text*>* liste, std::int32_t i) {
  static const Text leer;
  if (liste == nullptr || static_cast<std::size_t>(i) >= liste->size() || (*liste)[i] == nullptr) {
    return leer;
  }
  return *(*liste)[i];
}

template <class Wert>
std::vector<std::int32_t> ZahlenSortieren(const std::vector<Wert>* werte) {
  return BlockSortieren(HoechsterIndex(werte), [werte](std::int32_t k, std::int32_t j) {
    const Wert a = (*werte)[k], b = (*werte)[j];
    return a < b ? -1 : a > b ? 1 : 0;
  });
}

// texte[0] stands for element 0 and is not sorted.
std::vector<std::int32_t> TexteSortieren(std::vector<const Text*> texte, unsigned faeden = 0) {
  const auto anzahl = static_cast<std::int32_t>(texte.size() - 1);
  if (anzahl <= 0) return {0};
  const Schluesselliste schluessel(std::move(texte), faeden);
  return BlockSortieren(anzahl, [&schluessel](std::int32_t k, std::int32_t j) {
    return schluessel.Vergleichen(static_cast<std::size_t>(k), static_cast<std::size_t>(j));
  });
}

}  // namespace

int DeutschVergleichen(const Text& s1, const Text& s2) {
  Text n1 = s1, n2 = s2;
  plattform::NfcAnwenden(n1);
  plattform::NfcAnwenden(n2);
  Text t1, t2;
  return NfcVergleichen(n1, Ausloeser(n1), n2, Ausloeser(n2), t1, t2);
}

std::vector<std::int32_t> SortierFolgeAllgemein(const SortierSchluessel& s) {
  static const Text leer;
  std::vector<const Text*> texte;
  std::vector<Text> gebaut;  // keys built for this sort (kinds 13, 21, 22)
  switch (s.art) {
    case 11: {
      const std::int32_t n = HoechsterIndex(s.a);
      texte.resize(static_cast<std::size_t>(n) + 1, &leer);
      for (std::int32_t i = 1; i <= n; ++i) texte[i] = &(*s.a)[i];
      return TexteSortieren(std::move(texte));
    }
    case 12: {
      const std::int32_t n = HoechsterIndex(s.p);
      texte.resize(static_cast<std::size_t>(n) + 1, &leer);
      for (std::int32_t i = 1; i <= n; ++i) texte[i] = &EintragOderLeer(s.p, i);
      return TexteSortieren(std::move(texte));
    }
    case 13: {
      const std::int32_t n = s.objekt == nullptr ? 0 : std::max<std::int32_t>(0, s.objekt->Anzahl());
      if (n == 0) return {0};
      // Updating resumes however the sort ends.
      struct Ausgesetzt {
        SortierbareListe& liste;
        explicit Ausgesetzt(SortierbareListe& l) : liste(l) { liste.AktualisierungAussetzen(); }
        ~Ausgesetzt() { liste.AktualisierungFortsetzen(); }
      } ausgesetzt(*s.objekt);
      gebaut.reserve(static_cast<std::size_t>(n) + 1);
      gebaut.emplace_back();
      for (std::int32_t i = 1; i <= n; ++i) gebaut.push_back(s.objekt->Eintrag(i - 1));
      for (const Text& t : gebaut) texte.push_back(&t);
      return TexteSortieren(std::move(texte));
    }
    case 15: return ZahlenSortieren(s.i32);
    case 16: return ZahlenSortieren(s.i64);
    case 19: return ZahlenSortieren(s.bytes);
    case 21:
    case 22: {
      const std::int32_t n = s.art == 21 ? HoechsterIndex(s.a) : HoechsterIndex(s.p);
      gebaut.reserve(static_cast<std::size_t>(n) + 1);
      gebaut.emplace_back();
      for (std::int32_t i = 1; i <= n; ++i) {
        const Text& vorne = s.art == 21 ? EintragOderLeer(s.a, i) : EintragOderLeer(s.p, i);
        const Text& hinten = s.art == 21 ? EintragOderLeer(s.b, i) : EintragOderLeer(s.q, i);
        Text& t = gebaut.emplace_back();
        t.reserve(s.davor.size() + vorne.size() + s.zwischen.size() + hinten.size() + s.danach.size());
        t.append(s.davor).append(vorne).append(s.zwischen).append(hinten).append(s.danach);
      }
      for (const Text& t : gebaut) texte.push_back(&t);
      return TexteSortieren(std::move(texte));
    }
    default: return {0};
  }
}

std::vector<std::int32_t> SortierFolge(const TextListe& liste) {
  SortierSchluessel s;
  s.a = &liste;
  return SortierFolgeAllgemein(s);
}

std::vector<std::int32_t> SortierFolge(const TextListe& liste, unsigned faeden) {
  static const Text leer;
  const std::int32_t n = HoechsterIndex(&liste);
  std::vector<const Text*> texte(static_cast<std::size_t>(n) + 1, &leer);
  for (std::int32_t i = 1; i <= n; ++i) texte[i] = &liste[i];
  return TexteSortieren(std::move(texte), std::max(1u, faeden));
}

}  // namespace ordalis
