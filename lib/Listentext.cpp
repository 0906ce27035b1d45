#include "lib/Listentext.h"

#include <algorithm>

namespace ordalis {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves free keep their C1 value.
constexpr char32_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::string_view kBomUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view kBomLE = "\xFF\xFE";
constexpr std::string_view kBomBE = "\xFE\xFF";

// The length of the valid UTF-8 sequence at b[i] (1 for ASCII), or 0 when none starts there.
std::size_t Utf8Folge(std::string_view b, std::size_t i) {
  const auto c = static_cast<unsigned char>(b[i]);
  if (c < 0x80) return 1;
  std::size_t folge;
  unsigned char min2 = 0x80, max2 = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    folge = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    folge = 2;
    if (c == 0xE0) min2 = 0xA0;
    if (c == 0xED) max2 = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    folge = 3;
    if (c == 0xF0) min2 = 0x90;
    if (c == 0xF4) max2 = 0x8F;
  } else {
    return 0;
  }
  if (i + folge >= b.size()) return 0;
  for (std::size_t j = 1; j <= folge; ++j) {
    const auto f = static_cast<unsigned char>(b[i + j]);
    const unsigned char lo = j == 1 ? min2 : 0x80, hi = j == 1 ? max2 : 0xBF;
    if (f < lo || f > hi) return 0;
  }
  return folge + 1;
}

// UTF-8 for a text that is not valid throughout: its valid sequences of two or more bytes
// outnumber the bytes that are not.
bool MeistUtf8(std::string_view b) {
  std::size_t mehrbytig = 0, ungueltig = 0;
  for (std::size_t i = 0; i < b.size();) {
    const std::size_t n = Utf8Folge(b, i);
    if (n == 0) {
      ++ungueltig;
      ++i;
    } else {
      if (n > 1) ++mehrbytig;
      i += n;
    }
  }
  return mehrbytig > ungueltig;
}

enum class Reihenfolge { LE, BE };

// The code unit k of UTF-16 bytes.
char16_t Einheit(std::string_view b, std::size_t k, Reihenfolge r) {
  const auto lo = static_cast<unsigned char>(b[2 * k + (r == Reihenfolge::LE ? 0 : 1)]);
  const auto hi = static_cast<unsigned char>(b[2 * k + (r == Reihenfolge::LE ? 1 : 0)]);
  return static_cast<char16_t>(hi << 8 | lo);
}

// What the NUL bytes of a text without a byte order mark say: UTF-16 in that order, or nothing
// (see ListentextLesen). zwingend: the text is UTF-16 (forced); the order with more NUL high
// bytes, LE when neither has more.
std::optional<Reihenfolge> NachNullbytes(std::string_view b, bool zwingend) {
  const std::size_t einheiten = b.size() / 2;
  std::size_t gerade = 0, ungerade = 0;  // NUL bytes at even and odd positions
  for (std::size_t k = 0; k < einheiten; ++k) {
    gerade += b[2 * k] == '\0';
    ungerade += b[2 * k + 1] == '\0';
  }
  if (zwingend) return gerade > ungerade ? Reihenfolge::BE : Reihenfolge::LE;
  if (b.size() % 2 != 0 || einheiten == 0) return std::nullopt;
  std::optional<Reihenfolge> r;
  if (2 * ungerade >= einheiten && 4 * gerade <= ungerade) r = Reihenfolge::LE;
  else if (2 * gerade >= einheiten && 4 * ungerade <= gerade) r = Reihenfolge::BE;
  if (!r) return std::nullopt;
  bool zeilenende = false;
  for (std::size_t k = 0; k < einheiten; ++k) {
    const char16_t e = Einheit(b, k, *r);
    if (e == 0) return std::nullopt;
    zeilenende = zeilenende || e == u'\n' || e == u'\r';
  }
  if (!zeilenende) return std::nullopt;
  return r;
}

// UTF-16 as text: a pair of surrogates is one character, an unpaired one U+FFFD; a lone last byte
// U+FFFD, or the line end it is.
Text AusUtf16(std::string_view b, Reihenfolge r) {
  Text text;
  const std::size_t einheiten = b.size() / 2;
  text.reserve(einheiten);
  for (std::size_t k = 0; k < einheiten; ++k) {
    const char16_t e = Einheit(b, k, r);
    if (e >= 0xD800 && e <= 0xDBFF && k + 1 < einheiten) {
      const char16_t n = Einheit(b, k + 1, r);
      if (n >= 0xDC00 && n <= 0xDFFF) {
        text.push_back(0x10000 + ((static_cast<char32_t>(e) - 0xD800) << 10) + (n - 0xDC00));
        ++k;
        continue;
      }
    }
    text.push_back(e >= 0xD800 && e <= 0xDFFF ? U'\uFFFD' : static_cast<char32_t>(e));
  }
  if (b.size() % 2 != 0) {
    const char letztes = b.back();
    text.push_back(letztes == '\n' || letztes == '\r' ? static_cast<char32_t>(letztes) : U'\uFFFD');
  }
  return text;
}

// Every CR LF and every lone CR as LF.
std::string MitLf(std::string_view b) {
  std::string aus;
  aus.reserve(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b[i] != '\r') {
      aus.push_back(b[i]);
      continue;
    }
    aus.push_back('\n');
    if (i + 1 < b.size() && b[i + 1] == '\n') ++i;
  }
  return aus;
}

Listentext Gelesen(std::string text, Kodierung kodierung, bool geraten) {
  return Listentext{MitLf(text), kodierung, geraten};
}

Listentext AlsUtf16(std::string_view b, Reihenfolge r, bool geraten) {
  return Gelesen(NachUtf8(AusUtf16(b, r)), r == Reihenfolge::LE ? Kodierung::Utf16LE : Kodierung::Utf16BE, geraten);
}

bool MitBom(std::string_view b, std::string_view bom) { return b.substr(0, bom.size()) == bom; }

}  // namespace

Text AusCp1252(std::string_view bytes) {
  Text text(bytes.size(), U' ');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto u = static_cast<unsigned char>(bytes[i]);
    text[i] = u >= 0x80 && u < 0xA0 ? kCp1252[u - 0x80] : static_cast<char32_t>(u);
  }
  return text;
}

int Cp1252Byte(Zeichen c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252[i] == c) return 0x80 + i;
  return -1;
}

bool IstGueltigesUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = Utf8Folge(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool HatUngueltigesUtf8(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), [](Zeichen c) { return c >= 0xDC80 && c <= 0xDCFF; });
}

Listentext ListentextLesen(std::string_view bytes, Kodierungswahl wahl) {
  switch (wahl) {
    case Kodierungswahl::Utf8:
      return Gelesen(std::string(MitBom(bytes, kBomUtf8) ? bytes.substr(kBomUtf8.size()) : bytes), Kodierung::Utf8,
                     false);
    case Kodierungswahl::Windows1252: return Gelesen(NachUtf8(AusCp1252(bytes)), Kodierung::Windows1252, false);
    case Kodierungswahl::Utf16:
      if (MitBom(bytes, kBomLE)) return AlsUtf16(bytes.substr(2), Reihenfolge::LE, false);
      if (MitBom(bytes, kBomBE)) return AlsUtf16(bytes.substr(2), Reihenfolge::BE, false);
      return AlsUtf16(bytes, *NachNullbytes(bytes, true), false);
    case Kodierungswahl::Erkennen: break;
  }
  if (MitBom(bytes, kBomUtf8)) return Gelesen(std::string(bytes.substr(kBomUtf8.size())), Kodierung::Utf8, false);
  if (MitBom(bytes, kBomLE)) return AlsUtf16(bytes.substr(2), Reihenfolge::LE, false);
  if (MitBom(bytes, kBomBE)) return AlsUtf16(bytes.substr(2), Reihenfolge::BE, false);
  if (bytes.find('\0') != std::string_view::npos)
    if (const std::optional<Reihenfolge> r = NachNullbytes(bytes, false)) return AlsUtf16(bytes, *r, true);
  if (IstGueltigesUtf8(bytes) || MeistUtf8(bytes)) return Gelesen(std::string(bytes), Kodierung::Utf8, false);
  return Gelesen(NachUtf8(AusCp1252(bytes)), Kodierung::Windows1252, true);
}

std::optional<Kodierungswahl> KodierungswahlAus(std::string_view name) {
  std::string klein(name);
  for (char& c : klein)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (klein == "utf-8" || klein == "utf8") return Kodierungswahl::Utf8;
  if (klein == "utf-16" || klein == "utf16") return Kodierungswahl::Utf16;
  if (klein == "windows-1252" || klein == "cp1252") return Kodierungswahl::Windows1252;
  return std::nullopt;
}

std::string_view KodierungsName(Kodierung kodierung) {
  switch (kodierung) {
    case Kodierung::Utf8: return "UTF-8";
    case Kodierung::Utf16LE: return "UTF-16 LE";
    case Kodierung::Utf16BE: return "UTF-16 BE";
    case Kodierung::Windows1252: return "Windows-1252";
  }
  return "UTF-8";
}

}  // namespace ordalis
