#include "lib/Spalten.h"

#include <csv.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace ordalis {

namespace {

Text Zahl(std::size_t n) { return AusUtf8(std::to_string(n)); }

Text ZeilenFehler(std::size_t zeile, const Text& was) { return U"Zeile " + Zahl(zeile) + U": " + was; }

template <typename C>
std::basic_string_view<C> OhneBlanks(std::basic_string_view<C> zelle) {
  while (!zelle.empty() && zelle.front() == C(' ')) zelle.remove_prefix(1);
  while (!zelle.empty() && zelle.back() == C(' ')) zelle.remove_suffix(1);
  return zelle;
}

// Builds the path of one row into pfad, for cells as code points or as UTF-8 bytes (blanks and
// '/' are the same in both); false with the reason when an empty cell comes before a filled one
// that the row above does not fill. `darueber` holds the chosen cells of the row above, as it was
// taken (empty after an empty row, and before the first), and receives this row's.
template <typename C>
bool ZeileAlsPfad(const std::vector<std::basic_string_view<C>>& zellen, const Spaltenwahl& wahl, std::size_t zeile,
                  std::vector<std::basic_string<C>>& darueber, std::basic_string<C>& pfad, Text& fehler) {
  const std::size_t anzahl = wahl.empty() ? zellen.size() : wahl.size();
  const auto spalte = [&](std::size_t i) { return wahl.empty() ? i + 1 : wahl[i]; };
  const auto zelle = [&](std::size_t i) {
    const std::size_t s = spalte(i);
    return s >= 1 && s <= zellen.size() ? OhneBlanks(zellen[s - 1]) : std::basic_string_view<C>();
  };
  std::size_t letzte = anzahl;  // the last filled cell + 1
  while (letzte > 0 && zelle(letzte - 1).empty()) --letzte;
  std::size_t erste = 0;  // the first filled cell
  while (erste < letzte && zelle(erste).empty()) ++erste;
  pfad.clear();
  std::vector<std::basic_string<C>> genommen;
  genommen.reserve(letzte);
  for (std::size_t i = 0; i < letzte; ++i) {
    std::basic_string_view<C> inhalt = zelle(i);
    // Leading cells left empty repeat the row above, as spreadsheets leave a repeated column.
    if (inhalt.empty() && i < erste && i < darueber.size()) inhalt = darueber[i];
    if (inhalt.empty()) {
      std::size_t gefuellt = i + 1;
      while (zelle(gefuellt).empty()) ++gefuellt;
      fehler = ZeilenFehler(zeile, U"Spalte " + Zahl(spalte(i)) + U" ist leer, Spalte " + Zahl(spalte(gefuellt)) +
                                       U" nicht.");
      return false;
    }
    if (i > 0) pfad += C('/');
    pfad += inhalt;
    genommen.emplace_back(inhalt);
  }
  darueber = std::move(genommen);
  return true;
}

Spaltenergebnis Abgelehnt(Text fehler) {
  Spaltenergebnis e;
  e.fehler = std::move(fehler);
  return e;
}

// The line ends in a text: CR LF, LF and a lone CR each count once.
std::size_t Zeilenenden(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    n += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  return n;
}

// A row as libcsv hands it out, to a function that takes it (false: no further rows wanted).
using Zeilenabnehmer = std::function<bool(std::size_t zeile, const std::vector<std::string_view>& zellen)>;

// What libcsv's callbacks fill in while it reads. The bytes of a row's cells are kept one after
// the other and handed on as views, so that a row costs no allocation of its own.
struct Leser {
  Zeilenabnehmer abnehmer;
  bool weiter = true;
  std::string bytes;               // the cells of the row being read
  std::vector<std::size_t> enden;  // where each cell ends in bytes
  std::vector<std::string_view> zellen;
  std::size_t zeile = 1;  // the line the row being read begins on
  std::size_t jetzt = 1;  // the line being read
  int vorher = 0;         // what ended the row before: '\r', '\n', -1 at the end
};

void Zelle(void* bytes, std::size_t laenge, void* daten) {
  auto& leser = *static_cast<Leser*>(daten);
  const std::string_view zelle(static_cast<const char*>(bytes), laenge);
  // A line break in quotes is a line of the text: the rows after it begin further down.
  leser.jetzt += Zeilenenden(zelle);
  leser.bytes += zelle;
  leser.enden.push_back(leser.bytes.size());
}

// libcsv ends a row at CR and at LF and reports every one of them; the LF of a CR LF is no row.
void Zeilenende(int ende, void* daten) {
  auto& leser = *static_cast<Leser*>(daten);
  const bool crlf = ende == '\n' && leser.vorher == '\r' && leser.enden.empty();
  leser.vorher = ende;
  if (!crlf) {
    leser.zellen.clear();
    for (std::size_t i = 0, anfang = 0; i < leser.enden.size(); anfang = leser.enden[i++])
      leser.zellen.push_back(std::string_view(leser.bytes).substr(anfang, leser.enden[i] - anfang));
    if (leser.weiter) leser.weiter = leser.abnehmer(leser.zeile, leser.zellen);
    leser.jetzt += ende == '\r' || ende == '\n';
  }
  leser.bytes.clear();
  leser.enden.clear();
  leser.zeile = leser.jetzt;
}

// Reads the table with libcsv (strict, every line a row, blanks and TABs around a cell without
// quotes dropped) and hands each row on; the reason, naming its line, when it is refused.
std::optional<Text> Zerlegen(std::string_view inhalt, char trenner, Zeilenabnehmer abnehmer) {
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL);
  // libcsv skips a blank only when it is not the separator itself, so a TAB separates in TSV.
  csv_set_delim(&parser, static_cast<unsigned char>(trenner));
  csv_set_quote(&parser, '"');
  Leser leser;
  leser.abnehmer = std::move(abnehmer);
  const std::size_t gelesen = csv_parse(&parser, inhalt.data(), inhalt.size(), Zelle, Zeilenende, &leser);
  int status = csv_error(&parser);
  if (gelesen == inhalt.size() && status == CSV_SUCCESS && csv_fini(&parser, Zelle, Zeilenende, &leser) != 0)
    status = csv_error(&parser);
  csv_free(&parser);
  // libcsv stops at the quote it cannot take.
  if (status == CSV_EPARSE && gelesen < inhalt.size())
    return ZeilenFehler(1 + Zeilenenden(inhalt.substr(0, gelesen)),
                        U"Anführungszeichen an falscher Stelle (in \"…\" wird \" verdoppelt).");
  if (status == CSV_EPARSE) return ZeilenFehler(leser.zeile, U"Anführungszeichen nicht geschlossen.");
  if (status != CSV_SUCCESS) return ZeilenFehler(leser.zeile, U"nicht lesbar (" + AusUtf8(csv_strerror(status)) + U").");
  return std::nullopt;
}

}  // namespace

Spaltenergebnis SpaltenAlsEbenen(const std::vector<Text>& zeilen, const Spaltenwahl& wahl) {
  Spaltenergebnis e;
  e.pfade.reserve(zeilen.size());
  std::vector<std::u32string_view> zellen;
  std::vector<std::u32string> darueber;
  for (std::size_t z = 0; z < zeilen.size(); ++z) {
    const std::u32string_view zeile = zeilen[z];
    zellen.clear();
    for (std::size_t anfang = 0;;) {
      const std::size_t tab = std::min(zeile.find(U'\t', anfang), zeile.size());
      zellen.push_back(zeile.substr(anfang, tab - anfang));
      if (tab == zeile.size()) break;
      anfang = tab + 1;
    }
    Text pfad;
    if (!ZeileAlsPfad(zellen, wahl, z + 1, darueber, pfad, e.fehler)) return Abgelehnt(std::move(e.fehler));
    e.pfade.push_back(std::move(pfad));
  }
  e.ok = true;
  return e;
}

Tabelle TabelleZerlegen(std::string_view inhalt, char trenner) {
  Tabelle t;
  const std::optional<Text> fehler = Zerlegen(inhalt, trenner, [&t](std::size_t zeile, const auto& zellen) {
    Tabellenzeile z{{}, zeile};
    for (const std::string_view zelle : zellen) z.zellen.push_back(AusUtf8(zelle));
    t.zeilen.push_back(std::move(z));
    return true;
  });
  if (fehler) {
    t.zeilen.clear();
    t.fehler = *fehler;
    return t;
  }
  t.ok = true;
  return t;
}

Spaltenergebnis TabelleAlsEbenen(std::string_view inhalt, char trenner, const Spaltenwahl& wahl) {
  Spaltenergebnis e;
  // Mostly one row a line: room for them at once spares moving every path while the list grows.
  e.pfade.reserve(static_cast<std::size_t>(std::count(inhalt.begin(), inhalt.end(), '\n')) + 1);
  std::string pfad;
  std::vector<std::string> darueber;
  Text zeilenFehler;
  const std::optional<Text> fehler = Zerlegen(inhalt, trenner, [&](std::size_t zeile, const auto& zellen) {
    if (!ZeileAlsPfad(zellen, wahl, zeile, darueber, pfad, zeilenFehler)) return false;
    e.pfade.push_back(AusUtf8(pfad));
    return true;
  });
  // A quote out of place is found only at its place: a row refused before it comes first.
  if (!zeilenFehler.empty()) return Abgelehnt(std::move(zeilenFehler));
  if (fehler) return Abgelehnt(*fehler);
  e.ok = true;
  return e;
}

}  // namespace ordalis
