/*
 * Answers questions about single characters and normalizes text by handing code points to ICU. The
 * character tests and case mappings settle ASCII by plain comparison and ask ICU only for the
 * rest, so values beyond U+10FFFF never reach its property functions. The text functions go
 * through ICU's UTF-16 strings and back, and return a usable text even when ICU cannot supply its
 * data. The one state kept between calls is the transliterator, built once and guarded by a mutex.
 */
#include "platform/Unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace ordalis::plattform {

namespace {

// Values ICU does not know (beyond U+10FFFF) pass through unchanged and have no properties.
constexpr bool AusserhalbUnicode(char32_t c) { return c > 0x10FFFF; }

// ICU puts U+FFFD in place of surrogates and values beyond U+10FFFF here, so a caller that must
// keep them has to hold them back.
icu::UnicodeString NachIcu(std::u32string_view text) {
  return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                       static_cast<std::int32_t>(text.size()));
}

std::u32string AusIcu(const icu::UnicodeString& u) {
  std::u32string aus;
  // Steps by code point, not by UTF-16 unit: U+1F600 takes two units and must come out as one
  // character, not two.
  for (std::int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) aus += static_cast<char32_t>(u.char32At(i));
  return aus;
}

}  // namespace

char32_t Gross(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
  if (AusserhalbUnicode(c)) return c;
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t Klein(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 0x20 : c;
  if (AusserhalbUnicode(c)) return c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

bool IstGross(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z';
  // Asks for the property, not the category Lu, so the Roman numeral U+2167 counts as well.
  return !AusserhalbUnicode(c) && u_isUUppercase(static_cast<UChar32>(c));
}

bool IstKlein(char32_t c) {
  if (c < 0x80) return c >= U'a' && c <= U'z';
  return !AusserhalbUnicode(c) && u_isULowercase(static_cast<UChar32>(c));
}

bool IstDezimalziffer(char32_t c) {
  if (c < 0x80) return c >= U'0' && c <= U'9';
  return !AusserhalbUnicode(c) && u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool IstBuchstabe(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  return !AusserhalbUnicode(c) && u_isalpha(static_cast<UChar32>(c));
}

bool IstLateinisch(char32_t c) {
  UErrorCode fehler = U_ZERO_ERROR;
  // The letter test comes first and also keeps values beyond U+10FFFF away from the script lookup.
  return IstBuchstabe(c) && uscript_getScript(static_cast<UChar32>(c), &fehler) == USCRIPT_LATIN;
}

bool IstKombinierend(char32_t c) {
  if (c < 0x300 || AusserhalbUnicode(c)) return false;
  // The first mask has a single bit set, that of the character's category; the second has the bits
  // of all three mark categories.
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
}

bool IstLeerraum(char32_t c) {
  if (c < 0x80) return c == U' ' || (c >= U'\t' && c <= U'\r');
  return !AusserhalbUnicode(c) && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool IstIgnorierbar(char32_t c) {
  return c >= 0xAD && !AusserhalbUnicode(c) &&
         u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

std::u32string Nfc(std::u32string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x300; })) return std::u32string(text);
  UErrorCode fehler = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(fehler);
  if (U_FAILURE(fehler)) return std::u32string(text);
  // ICU would turn a surrogate into U+FFFD: the pieces between them are normalized one by one.
  const auto fremd = [](char32_t c) { return (c >= 0xD800 && c <= 0xDFFF) || AusserhalbUnicode(c); };
  std::u32string aus;
  aus.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (fremd(text[i])) {
      aus += text[i++];
      continue;
    }
    // text[i] is ordinary here, so the piece holds at least one character and the loop always
    // advances. For a, U+0308, U+DC80, b the pieces are [0,2) and [3,4), with U+DC80 copied
    // between them.
    std::size_t ende = i;
    while (ende < text.size() && !fremd(text[ende])) ++ende;
    // A fresh code for each piece: one that fails is copied unchanged and the others are still
    // normalized.
    UErrorCode stueckFehler = U_ZERO_ERROR;
    const icu::UnicodeString stueck = nfc->normalize(NachIcu(text.substr(i, ende - i)), stueckFehler);
    aus += U_FAILURE(stueckFehler) ? std::u32string(text.substr(i, ende - i)) : AusIcu(stueck);
    i = ende;
  }
  return aus;
}

std::u32string Faltung(std::u32string_view text) {
  UErrorCode fehler = U_ZERO_ERROR;
  const icu::Normalizer2* faltung = icu::Normalizer2::getNFKCCasefoldInstance(fehler);
  std::u32string gross;
  gross.reserve(text.size());
  // Upper case first, because case folding alone leaves U'ı' as it is; by way of U'I' it becomes
  // U'i'. This text is also the fallback when ICU fails.
  for (char32_t c : text) gross.push_back(Gross(c));
  if (U_FAILURE(fehler)) return gross;
  const icu::UnicodeString aus = faltung->normalize(NachIcu(gross), fehler);
  return U_FAILURE(fehler) ? gross : AusIcu(aus);
}

std::u32string LateinischNachAscii(char32_t c) {
  // Built on the first call only; if that fails, the pointer stays null and every later call
  // returns its character unchanged.
  static const std::unique_ptr<icu::Transliterator> umschrift = [] {
    UErrorCode fehler = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, fehler));
    return U_FAILURE(fehler) ? nullptr : std::move(t);
  }();
  // A transform keeps state while it works; one call at a time.
  static std::mutex sperre;
  if (!umschrift || AusserhalbUnicode(c)) return std::u32string(1, c);
  icu::UnicodeString u(static_cast<UChar32>(c));
  const std::lock_guard<std::mutex> gesperrt(sperre);
  umschrift->transliterate(u);
  return AusIcu(u);
}

}  // namespace ordalis::plattform
