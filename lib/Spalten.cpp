#include "lib/Spalten.h"

#include <csv.h>

#include <algorithm>
#include <string>

namespace ordalis {

namespace {

Text Zahl(std::size_t n) { return AusUtf8(std::to_string(n)); }

Text ZeilenFehler(std::size_t zeile, const Text& was) { return U"Zeile " + Zahl(zeile) + U": " + was; }

std::u32string_view OhneBlanks(std::u32string_view zelle) {
  while (!zelle.empty() && zelle.front() == U' ') zelle.remove_prefix(1);
  while (!zelle.empty() && zelle.back() == U' ') zelle.remove_suffix(1);
  return zelle;
}

// Builds the path of one row into pfad; false with the reason when an empty cell comes before a
// filled one.
bool ZeileAlsPfad(const std::vector<std::u32string_view>& zellen, const Spaltenwahl& wahl, std::size_t zeile,
                  Text& pfad, Text& fehler) {
  const std::size_t anzahl = wahl.empty() ? zellen.size() : wahl.size();
  const auto spalte = [&](std::size_t i) { return wahl.empty() ? i + 1 : wahl[i]; };
  const auto zelle = [&](std::size_t i) {
    const std::size_t s = spalte(i);
    return s >= 1 && s <= zellen.size() ? OhneBlanks(zellen[s - 1]) : std::u32string_view();
  };
  std::size_t letzte = anzahl;  // the last filled cell + 1
  while (letzte > 0 && zelle(letzte - 1).empty()) --letzte;
  pfad.clear();
  for (std::size_t i = 0; i < letzte; ++i) {
    const std::u32string_view inhalt = zelle(i);
    if (inhalt.empty()) {
      std::size_t gefuellt = i + 1;
      while (zelle(gefuellt).empty()) ++gefuellt;
      fehler = ZeilenFehler(zeile, U"Spalte " + Zahl(spalte(i)) + U" ist leer, Spalte " + Zahl(spalte(gefuellt)) +
                                       U" nicht.");
      return false;
    }
    if (i > 0) pfad += U'/';
    pfad += inhalt;
  }
  return true;
}

Spaltenergebnis Abgelehnt(Text fehler) {
  Spaltenergebnis e;
  e.fehler = std::move(fehler);
  return e;
}

// What libcsv's callbacks fill in while it reads.
struct Leser {
  Tabelle tabelle;
  Tabellenzeile offen{{}, 1};  // the row being read
  std::size_t jetzt = 1;       // the line being read
};

void Zelle(void* bytes, std::size_t laenge, void* daten) {
  auto& leser = *static_cast<Leser*>(daten);
  const std::string_view zelle(static_cast<const char*>(bytes), laenge);
  // A line break in quotes is a line of the text: the rows after it begin further down.
  leser.jetzt += static_cast<std::size_t>(std::count(zelle.begin(), zelle.end(), '\n'));
  leser.offen.zellen.push_back(AusUtf8(zelle));
}

void Zeilenende(int, void* daten) {
  auto& leser = *static_cast<Leser*>(daten);
  leser.tabelle.zeilen.push_back(std::move(leser.offen));
  leser.offen = Tabellenzeile{{}, ++leser.jetzt};
}

// Only LF ends a row; a CR before it is dropped with the blanks around a cell.
int IstZeilenende(unsigned char c) { return c == '\n'; }
int IstLeer(unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; }

Tabelle TabelleAbgelehnt(std::size_t zeile, const Text& was) {
  Tabelle t;
  t.fehler = ZeilenFehler(zeile, was);
  return t;
}

}  // namespace

Spaltenergebnis SpaltenAlsEbenen(const std::vector<Text>& zeilen, const Spaltenwahl& wahl) {
  Spaltenergebnis e;
  e.pfade.reserve(zeilen.size());
  std::vector<std::u32string_view> zellen;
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
    if (!ZeileAlsPfad(zellen, wahl, z + 1, pfad, e.fehler)) return Abgelehnt(std::move(e.fehler));
    e.pfade.push_back(std::move(pfad));
  }
  e.ok = true;
  return e;
}

Tabelle TabelleZerlegen(std::string_view inhalt, char trenner) {
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL);
  csv_set_delim(&parser, static_cast<unsigned char>(trenner));
  csv_set_quote(&parser, '"');
  csv_set_term_func(&parser, IstZeilenende);
  // libcsv skips a blank only when it is not the separator itself, so a TAB separates in TSV.
  csv_set_space_func(&parser, IstLeer);
  Leser leser;
  const std::size_t gelesen = csv_parse(&parser, inhalt.data(), inhalt.size(), Zelle, Zeilenende, &leser);
  int status = csv_error(&parser);
  if (gelesen == inhalt.size() && status == CSV_SUCCESS && csv_fini(&parser, Zelle, Zeilenende, &leser) != 0)
    status = csv_error(&parser);
  csv_free(&parser);
  if (status == CSV_EPARSE && gelesen < inhalt.size()) {
    // libcsv stops at the quote it cannot take.
    const auto vorher = std::count(inhalt.begin(), inhalt.begin() + static_cast<std::ptrdiff_t>(gelesen), '\n');
    return TabelleAbgelehnt(1 + static_cast<std::size_t>(vorher),
                            U"Anführungszeichen an falscher Stelle (in \"…\" wird \" verdoppelt).");
  }
  if (status == CSV_EPARSE) return TabelleAbgelehnt(leser.offen.zeile, U"Anführungszeichen nicht geschlossen.");
  if (status != CSV_SUCCESS)
    return TabelleAbgelehnt(leser.offen.zeile, U"nicht lesbar (" + AusUtf8(csv_strerror(status)) + U").");
  leser.tabelle.ok = true;
  return std::move(leser.tabelle);
}

Spaltenergebnis TabelleAlsEbenen(std::string_view inhalt, char trenner, const Spaltenwahl& wahl) {
  Tabelle tabelle = TabelleZerlegen(inhalt, trenner);
  if (!tabelle.ok) return Abgelehnt(std::move(tabelle.fehler));
  Spaltenergebnis e;
  e.pfade.reserve(tabelle.zeilen.size());
  std::vector<std::u32string_view> zellen;
  for (const Tabellenzeile& zeile : tabelle.zeilen) {
    zellen.assign(zeile.zellen.begin(), zeile.zellen.end());
    Text pfad;
    if (!ZeileAlsPfad(zellen, wahl, zeile.zeile, pfad, e.fehler)) return Abgelehnt(std::move(e.fehler));
    e.pfade.push_back(std::move(pfad));
  }
  e.ok = true;
  return e;
}

}  // namespace ordalis
