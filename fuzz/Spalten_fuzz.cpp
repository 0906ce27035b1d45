// The table reader around libcsv: rows of cells written as a spreadsheet writes CSV (quoted where
// needed or at random, quotes doubled, LF or CR LF) read back exactly, with the line each row
// begins on; their paths against a plain model of the row rules; and any bytes read without
// harm, a refusal always naming a line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzEingabe.h"
#include "lib/Spalten.h"

namespace ordalis {
namespace {

constexpr char kTrenner[] = {',', ';', '\t', '|', ' '};
constexpr char kZeichen[] = {'a', 'b', 'Z', '0', ' ', '\t', '\r', '\n', '"', ',', ';', '|', '/', '\xc3', '\xa4', '\xff'};

std::size_t Zeilenenden(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    n += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  return n;
}

bool MussInAnfuehrungszeichen(const std::string& zelle, char trenner) {
  if (zelle.find_first_of(std::string("\"\r\n") + trenner) != std::string::npos) return true;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return !zelle.empty() && (blank(zelle.front()) || blank(zelle.back()));
}

std::string Geschrieben(const std::string& zelle, bool quoten) {
  if (!quoten) return zelle;
  std::string aus = "\"";
  for (char c : zelle) aus += c == '"' ? std::string("\"\"") : std::string(1, c);
  return aus + "\"";
}

// The path of a row as the rules say, or nothing when an empty cell comes before a filled one that
// the row above does not fill: cells empty at the start of a row are those of the row above
// (`darueber`, the cells taken of the row above; it receives this row's).
std::optional<std::string> Pfad(const std::vector<std::string>& zellen, const Spaltenwahl& wahl,
                                std::vector<std::string>& darueber) {
  std::vector<std::string> gewaehlt;
  const std::size_t anzahl = wahl.empty() ? zellen.size() : wahl.size();
  for (std::size_t i = 0; i < anzahl; ++i) {
    const std::size_t s = wahl.empty() ? i + 1 : wahl[i];
    std::string z = s <= zellen.size() ? zellen[s - 1] : std::string();
    const std::size_t a = z.find_first_not_of(' ');
    z = a == std::string::npos ? std::string() : z.substr(a, z.find_last_not_of(' ') - a + 1);
    gewaehlt.push_back(z);
  }
  while (!gewaehlt.empty() && gewaehlt.back().empty()) gewaehlt.pop_back();
  for (std::size_t i = 0; i < gewaehlt.size() && gewaehlt[i].empty() && i < darueber.size(); ++i)
    gewaehlt[i] = darueber[i];
  std::string pfad;
  for (std::size_t i = 0; i < gewaehlt.size(); ++i) {
    if (gewaehlt[i].empty()) return std::nullopt;
    pfad += (i ? "/" : "") + gewaehlt[i];
  }
  darueber = gewaehlt;
  return pfad;
}

}  // namespace
}  // namespace ordalis

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ordalis;
  FuzzedDataProvider d(daten, groesse);
  const char trenner = kTrenner[d.ConsumeIntegralInRange<std::size_t>(0, std::size(kTrenner) - 1)];

  if (d.ConsumeBool()) {
    // Any bytes: no harm, a refusal names a line, the rows begin on rising lines.
    const std::string roh = d.ConsumeRemainingBytesAsString();
    const Tabelle t = TabelleZerlegen(roh, trenner);
    fuzz::gEingabeZeigen = [&] { std::fprintf(stderr, "roh %s\n", fuzz::Darstellung(AusUtf8(roh)).c_str()); };
    ORDALIS_PRUEFEN(t.ok == t.fehler.empty());
    ORDALIS_PRUEFEN(t.ok || (t.zeilen.empty() && t.fehler.rfind(U"Zeile ", 0) == 0));
    for (std::size_t i = 0; i < t.zeilen.size(); ++i)
      ORDALIS_PRUEFEN(t.zeilen[i].zeile >= 1 && (i == 0 || t.zeilen[i].zeile > t.zeilen[i - 1].zeile));
    const Spaltenergebnis e = TabelleAlsEbenen(roh, trenner);
    ORDALIS_PRUEFEN(!e.ok || (t.ok && e.pfade.size() == t.zeilen.size()));
    return 0;
  }

  // Rows of cells, written as CSV.
  std::vector<std::vector<std::string>> zeilen(d.ConsumeIntegralInRange<std::size_t>(0, 8));
  std::string text;
  std::vector<std::size_t> anfang;  // the line each row begins on
  std::size_t zeile = 1;
  for (auto& zellen : zeilen) {
    zellen.resize(d.ConsumeIntegralInRange<std::size_t>(1, 5));
    anfang.push_back(zeile);
    for (std::size_t i = 0; i < zellen.size(); ++i) {
      std::string& zelle = zellen[i];
      const auto laenge = d.ConsumeIntegralInRange<std::size_t>(0, 6);
      for (std::size_t k = 0; k < laenge; ++k)
        zelle += kZeichen[d.ConsumeIntegralInRange<std::size_t>(0, std::size(kZeichen) - 1)];
      // A lone empty cell without quotes is an empty line: a row without cells.
      const bool quoten = MussInAnfuehrungszeichen(zelle, trenner) || d.ConsumeBool();
      text += (i ? std::string(1, trenner) : std::string()) + Geschrieben(zelle, quoten);
      zeile += Zeilenenden(zelle);
      if (zellen.size() == 1 && zelle.empty() && !quoten) zellen.clear();
    }
    text += d.ConsumeBool() ? "\r\n" : "\n";
    ++zeile;
  }
  Spaltenwahl wahl;
  if (d.ConsumeBool())
    for (auto n = d.ConsumeIntegralInRange<int>(1, 4); n > 0; --n) wahl.push_back(d.ConsumeIntegralInRange<std::size_t>(1, 6));

  const Tabelle t = TabelleZerlegen(text, trenner);
  fuzz::gEingabeZeigen = [&] {
    std::fprintf(stderr, "trenner %d\ntext %s\nfehler %s\n", trenner, fuzz::Darstellung(AusUtf8(text)).c_str(),
                 fuzz::Darstellung(t.fehler).c_str());
  };
  ORDALIS_PRUEFEN(t.ok);
  ORDALIS_PRUEFEN(t.zeilen.size() == zeilen.size());
  for (std::size_t z = 0; z < zeilen.size(); ++z) {
    ORDALIS_PRUEFEN(t.zeilen[z].zeile == anfang[z]);
    ORDALIS_PRUEFEN(t.zeilen[z].zellen.size() == zeilen[z].size());
    for (std::size_t i = 0; i < zeilen[z].size(); ++i) ORDALIS_PRUEFEN(NachUtf8(t.zeilen[z].zellen[i]) == zeilen[z][i]);
  }

  // Every row's path, or the first row refused.
  const Spaltenergebnis e = TabelleAlsEbenen(text, trenner, wahl);
  std::vector<std::string> pfade;
  std::vector<std::string> darueber;
  for (const auto& zellen : zeilen) {
    const std::optional<std::string> pfad = Pfad(zellen, wahl, darueber);
    if (!pfad) break;
    pfade.push_back(*pfad);
  }
  if (pfade.size() < zeilen.size()) {
    ORDALIS_PRUEFEN(!e.ok && e.pfade.empty());
    ORDALIS_PRUEFEN(e.fehler.rfind(U"Zeile " + AusUtf8(std::to_string(anfang[pfade.size()])) + U": Spalte ", 0) == 0);
  } else {
    ORDALIS_PRUEFEN(e.ok && e.pfade.size() == pfade.size());
    for (std::size_t z = 0; z < pfade.size(); ++z) ORDALIS_PRUEFEN(NachUtf8(e.pfade[z]) == pfade[z]);
  }
  return 0;
}
