#include "platform/DeutscheSortierung.h"

#include <unicode/coleitr.h>
#include <unicode/coll.h>
#include <unicode/tblcoll.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace ordalis::plattform {

namespace {

// Windows' word sort lets apostrophe and dashes count only after accents and case (so "coop" and
// "co-op" stay together). Every other printable character of Windows-1252 sorts as Windows sorts
// it: the no-break space right after the blank, punctuation, currency signs and the other signs in
// Windows' order before the digits (µ among them, ˆ as ^), the fractions between 0 and 1, ƒ as an
// accented f, þ as "th", æ and œ as "ae" and "oe", ã before å. Rule syntax: ' quotes, '' is the
// apostrophe, a backslash quotes one character.
constexpr char16_t kRegeln[] =
    u"&[last secondary ignorable]<<<''<<<'-'<<<\u2013<<<\u2014"
    u"&' '<'\u00A0'<'!'<'\"'<'#'<'$'<'%'<'&'<'('<')'<'*'<','<'.'<'/'<':'<';'<'?'<'@'"
    u"<'['<\\\\<']'<'^'=ˆ<'_'<'`'<'{'<'|'<'}'<'~'"
    u"<¡<¦<¨<¯<´<¸<¿<˜<‘<’<‚<“<”<„<‹<›<¢<£<¤<¥<€"
    u"<'+'<'<'<'='<'>'<±<«<»<×<÷<§<©<¬<®<°<µ<¶<·<…<†<‡<•<‰"
    u"&0<¼<½<¾"
    u"&f<<ƒ"
    u"&th=þ&ae=æ&oe=œ"
    u"&ã<<å";

struct Kollatoren {
  std::unique_ptr<icu::RuleBasedCollator> voll;  // the comparison itself
  std::array<std::vector<std::uint32_t>, 5> saouPlus;  // primary weights of s, a, o, u, +
};

// Highest code point the conversions pass through; beyond it U+FFFD.
constexpr char32_t kHoechstes = 0x10FFFF;

// UTF-16 of text. Low surrogates (the escaped bytes U+DC80..U+DCFF among them) stay single units;
// high ones become U+FFFD, so a unit never pairs up with its neighbour by accident.
void AnUtf16(std::u32string_view text, std::u16string& ziel) {
  ziel.clear();
  for (char32_t c : text) {
    if (c < 0xD800 || (c >= 0xDC00 && c <= 0xFFFF)) {
      ziel.push_back(static_cast<char16_t>(c));
    } else if (c < 0xDC00 || c > kHoechstes) {
      ziel.push_back(u'\uFFFD');
    } else {
      c -= 0x10000;
      ziel.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      ziel.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
}

void AusUtf16(std::u16string_view text, std::u32string& ziel) {
  ziel.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ziel.push_back(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      ziel.push_back(c);
    }
  }
}

// ICU's root lower-casing restricted to Latin-1, where it maps one to one.
char16_t KleinLatin1(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
  return static_cast<char16_t>(c);
}

// UTF-16 of text lower-cased by ICU's root rules (full mapping: "İ" -> "i̇"); hilfe is scratch.
void KleinUtf16(std::u32string_view text, std::u16string& ziel, std::u16string& hilfe) {
  if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x100; })) {
    ziel.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) ziel[i] = KleinLatin1(text[i]);
    return;
  }
  AnUtf16(text, hilfe);
  const auto laenge = static_cast<std::int32_t>(hilfe.size());
  ziel.resize(hilfe.size() + 8);
  UErrorCode st = U_ZERO_ERROR;
  std::int32_t n = u_strToLower(ziel.data(), static_cast<std::int32_t>(ziel.size()), hilfe.data(),
                                laenge, "", &st);
  if (st == U_BUFFER_OVERFLOW_ERROR) {
    ziel.resize(static_cast<std::size_t>(n));
    st = U_ZERO_ERROR;
    n = u_strToLower(ziel.data(), n, hilfe.data(), laenge, "", &st);
  }
  if (U_FAILURE(st)) {
    ziel = hilfe;
    return;
  }
  ziel.resize(static_cast<std::size_t>(n));
}

// The primary weights of text's collation elements in order, each whole (ICU hands a long primary
// out in two halves, the second marked as a continuation); elements without one are left out.
std::vector<std::uint32_t> Primaergewichte(const icu::RuleBasedCollator& kollator, std::u16string_view text) {
  const icu::UnicodeString u(false, text.data(), static_cast<std::int32_t>(text.size()));
  const std::unique_ptr<icu::CollationElementIterator> elemente(kollator.createCollationElementIterator(u));
  if (!elemente) throw std::runtime_error("ICU: Kollationselemente nicht lesbar");
  std::vector<std::uint32_t> gewichte;
  bool voriges = false;  // the element before had a primary weight, which a continuation completes
  UErrorCode st = U_ZERO_ERROR;
  for (std::int32_t e = elemente->next(st); e != icu::CollationElementIterator::NULLORDER && U_SUCCESS(st);
       e = elemente->next(st)) {
    const auto element = static_cast<std::uint32_t>(e);
    if ((element & 0xC0) == 0xC0) {
      if (voriges) gewichte.back() |= element >> 16;
      continue;
    }
    voriges = (element >> 16) != 0;
    if (voriges) gewichte.push_back(element & 0xFFFF0000);
  }
  if (U_FAILURE(st)) throw std::runtime_error("ICU: Kollationselemente nicht lesbar");
  return gewichte;
}

Kollatoren Bauen() {
  Kollatoren k;
  UErrorCode st = U_ZERO_ERROR;
  k.voll = std::make_unique<icu::RuleBasedCollator>(icu::UnicodeString(kRegeln), st);
  if (U_FAILURE(st)) throw std::runtime_error("ICU: Sortierregeln nicht übersetzbar");
  k.voll->setAttribute(UCOL_STRENGTH, UCOL_TERTIARY, st);
  k.voll->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, st);
  k.voll->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_OFF, st);
  if (U_FAILURE(st)) throw std::runtime_error("ICU: Kollator nicht einstellbar");
  const char16_t buchstaben[] = u"saou+";
  for (std::size_t i = 0; i < k.saouPlus.size(); ++i) {
    k.saouPlus[i] = Primaergewichte(*k.voll, std::u16string_view(&buchstaben[i], 1));
    if (k.saouPlus[i].empty()) throw std::runtime_error("ICU: Buchstabe ohne Grundgewicht");
  }
  return k;
}

const Kollatoren& Kollation() {
  static const Kollatoren k = Bauen();
  return k;
}

bool GrundgewichtPruefen(char32_t c) {
  const Kollatoren& k = Kollation();
  std::u16string klein, hilfe;
  KleinUtf16(std::u32string_view(&c, 1), klein, hilfe);
  // Anywhere in the expansion, not only at its start: "№" is "no", "㍱" is "hpa".
  const std::vector<std::uint32_t> gewichte = Primaergewichte(*k.voll, klein);
  return std::any_of(k.saouPlus.begin(), k.saouPlus.end(), [&](const std::vector<std::uint32_t>& v) {
    return std::search(gewichte.begin(), gewichte.end(), v.begin(), v.end()) != gewichte.end();
  });
}

// The weights of the printable ASCII characters, lower-cased, per level as ranks 2.. (0: the
// character has no weight on that level). A text's weights are compared level by level, element by
// element; ranks keep that order and leave 0 and 1 to end the key and separate its levels.
struct AsciiGewichte {
  bool brauchbar = false;
  std::array<std::array<std::uint8_t, 3>, 128> rang{};
};

AsciiGewichte AsciiBauen() {
  AsciiGewichte g;
  const icu::Collator& kollator = *Kollation().voll;
  std::array<std::array<std::vector<std::uint8_t>, 3>, 128> teile;
  for (char16_t c = 0x20; c < 0x7F; ++c) {
    const char16_t klein = KleinLatin1(c);
    std::uint8_t schluessel[64];
    const std::int32_t n = kollator.getSortKey(&klein, 1, schluessel, sizeof schluessel);
    if (n <= 0 || n > static_cast<std::int32_t>(sizeof schluessel)) return g;
    // The key: primary weights 01 secondary 01 tertiary 00.
    std::size_t ebene = 0;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
      if (schluessel[i] == 1) {
        if (++ebene > 2) return g;
      } else {
        teile[c][ebene].push_back(schluessel[i]);
      }
    }
    if (ebene != 2 || schluessel[n - 1] != 0) return g;
  }
  for (std::size_t ebene = 0; ebene < 3; ++ebene) {
    std::vector<std::vector<std::uint8_t>> werte;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
      if (!teile[c][ebene].empty()) werte.push_back(teile[c][ebene]);
    }
    std::sort(werte.begin(), werte.end());
    werte.erase(std::unique(werte.begin(), werte.end()), werte.end());
    // A weight that begins another would make element-wise and bytewise comparison differ.
    for (std::size_t i = 1; i < werte.size(); ++i) {
      const auto& a = werte[i - 1];
      if (a.size() <= werte[i].size() && std::equal(a.begin(), a.end(), werte[i].begin())) return g;
    }
    if (werte.size() > 250) return g;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
      if (teile[c][ebene].empty()) continue;
      const auto stelle = std::lower_bound(werte.begin(), werte.end(), teile[c][ebene]);
      g.rang[c][ebene] = static_cast<std::uint8_t>(2 + (stelle - werte.begin()));
    }
  }
  g.brauchbar = true;
  return g;
}

const AsciiGewichte& Ascii() {
  static const AsciiGewichte g = AsciiBauen();
  return g;
}

// Results of GrundgewichtPruefen for the BMP, filled as characters turn up: 0 unknown, 1 no, 2 yes.
// The value is the same whoever computes it, so relaxed access suffices.
std::atomic<std::uint8_t> gGrundgewichtBmp[0x10000];

}  // namespace

namespace icu_intern {
class Kollator {
 public:
  std::unique_ptr<icu::Collator> kopie;
};
}  // namespace icu_intern

void NfcAnwenden(std::u32string& text) {
  // Below U+0300 every character is NFC and none combines with its predecessor.
  if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x300; })) return;
  thread_local std::u16string ein, aus;
  AnUtf16(text, ein);
  UErrorCode st = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&st);
  const auto laenge = static_cast<std::int32_t>(ein.size());
  if (U_FAILURE(st) || unorm2_isNormalized(nfc, ein.data(), laenge, &st) || U_FAILURE(st)) return;
  aus.resize(ein.size() + 16);
  std::int32_t n = unorm2_normalize(nfc, ein.data(), laenge, aus.data(),
                                    static_cast<std::int32_t>(aus.size()), &st);
  if (st == U_BUFFER_OVERFLOW_ERROR) {
    aus.resize(static_cast<std::size_t>(n));
    st = U_ZERO_ERROR;
    n = unorm2_normalize(nfc, ein.data(), laenge, aus.data(), n, &st);
  }
  if (U_FAILURE(st)) return;
  AusUtf16(std::u16string_view(aus.data(), static_cast<std::size_t>(n)), text);
}

char32_t Faltung(char32_t c) {
  if (c > kHoechstes) return c;
  return static_cast<char32_t>(u_toupper(u_tolower(static_cast<UChar32>(c))));
}

int KollationVergleichen(std::u32string_view t1, std::u32string_view t2) {
  thread_local std::u16string a, b, hilfe;
  KleinUtf16(t1, a, hilfe);
  KleinUtf16(t2, b, hilfe);
  UErrorCode st = U_ZERO_ERROR;
  const UCollationResult r =
      Kollation().voll->compare(a.data(), static_cast<std::int32_t>(a.size()), b.data(),
                                static_cast<std::int32_t>(b.size()), st);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

bool GrundgewichtWieSAOUPlus(char32_t c) {
  if (c > 0xFFFF) return GrundgewichtPruefen(c);
  std::atomic<std::uint8_t>& eintrag = gGrundgewichtBmp[c];
  std::uint8_t wert = eintrag.load(std::memory_order_relaxed);
  if (wert == 0) {
    wert = GrundgewichtPruefen(c) ? 2 : 1;
    eintrag.store(wert, std::memory_order_relaxed);
  }
  return wert == 2;
}

Schluesselbauer::Schluesselbauer() : kollator_(std::make_unique<icu_intern::Kollator>()) {
  kollator_->kopie.reset(Kollation().voll->clone());
  if (!kollator_->kopie) throw std::runtime_error("ICU: Kollator nicht kopierbar");
}

Schluesselbauer::~Schluesselbauer() = default;

std::size_t Schluesselbauer::Anhaengen(std::u32string_view text, std::vector<std::uint8_t>& ziel) {
  KleinUtf16(text, klein_, utf16_);
  const icu::Collator& kollator = *kollator_->kopie;
  const auto laenge = static_cast<std::int32_t>(klein_.size());
  if (puffer_.size() < klein_.size() * 4 + 16) puffer_.resize(klein_.size() * 4 + 16);
  auto n = static_cast<std::size_t>(kollator.getSortKey(klein_.data(), laenge, puffer_.data(),
                                                        static_cast<std::int32_t>(puffer_.size())));
  if (n > puffer_.size()) {
    puffer_.resize(n);
    n = static_cast<std::size_t>(kollator.getSortKey(klein_.data(), laenge, puffer_.data(),
                                                     static_cast<std::int32_t>(puffer_.size())));
  }
  if (n == 0) {  // ICU failed: an empty key, still ended by its 0 byte
    ziel.push_back(0);
    return 1;
  }
  ziel.insert(ziel.end(), puffer_.begin(), puffer_.begin() + static_cast<std::ptrdiff_t>(n));
  return n;
}

bool Schluesselbauer::AsciiTauglich(std::u32string_view text) {
  return Ascii().brauchbar &&
         std::all_of(text.begin(), text.end(), [](char32_t c) { return c >= 0x20 && c < 0x7F; });
}

std::size_t Schluesselbauer::AnhaengenAscii(std::u32string_view text, std::vector<std::uint8_t>& ziel) {
  const AsciiGewichte& g = Ascii();
  const std::size_t alt = ziel.size();
  ziel.resize(alt + 3 * text.size() + 3);
  std::uint8_t* aus = ziel.data() + alt;
  for (std::size_t ebene = 0; ebene < 3; ++ebene) {
    if (ebene > 0) *aus++ = 1;
    for (char32_t c : text) {
      const std::uint8_t r = g.rang[c & 0x7F][ebene];
      *aus = r;
      aus += r != 0;
    }
  }
  *aus++ = 0;
  ziel.resize(static_cast<std::size_t>(aus - ziel.data()));
  return ziel.size() - alt;
}

}  // namespace ordalis::plattform
