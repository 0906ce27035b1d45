// The control-state file reader: any bytes read exactly as a plain model of the format reads
// them (lines, N, blocks, switch fields, numbers clamped to 32 bits); what the writer writes
// reads back unchanged; every text survives the encoding.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/FuzzEingabe.h"
#include "lib/_lx_IniControls_2.h"

namespace ordalis {
namespace {

// ZahlAusText by other means: the digit string without leading zeros, compared by length.
std::int32_t ZahlModell(std::u32string_view t) {
  std::string ziffern;
  for (char32_t c : t)
    if (c >= U'0' && c <= U'9' && !(ziffern.empty() && c == U'0')) ziffern.push_back(static_cast<char>(c));
  const bool negativ = !t.empty() && t[0] == U'-';
  if (ziffern.size() > 10) return negativ ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  const std::int64_t wert = ziffern.empty() ? 0 : std::stoll(ziffern);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(negativ ? -wert : wert, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The lines of a text, cut at every LF; a CR right before the LF goes with it.
std::vector<Text> ZeilenModell(const Text& text) {
  std::vector<Text> zeilen;
  Text zeile;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\n') {
      if (!zeile.empty() && zeile.back() == U'\r') zeile.pop_back();
      zeilen.push_back(zeile);
      zeile.clear();
    } else {
      zeile.push_back(text[i]);
    }
  }
  if (!zeile.empty()) zeilen.push_back(zeile);
  return zeilen;
}

IniLadeWerte LesenModell(const Text& text, const std::vector<IniArt>& arten, const std::vector<Text>& standard,
                         const std::vector<std::int32_t>& zahlen) {
  const std::vector<Text> z = ZeilenModell(text);
  std::size_t pos = std::min<std::size_t>(1, z.size());
  const std::int64_t n = pos < z.size() ? ZahlModell(z[pos++]) : 0;
  IniLadeWerte w;
  for (std::size_t i = 0; i < arten.size(); ++i) {
    bool gelesen = false;
    if (static_cast<std::int64_t>(i) < n && pos < z.size()) {
      const std::int64_t k = ZahlModell(z[pos++]);
      if (k >= 0 && static_cast<std::uint64_t>(k) <= z.size() - pos) {
        w.zeilen.emplace_back(z.begin() + static_cast<std::ptrdiff_t>(pos), z.begin() + static_cast<std::ptrdiff_t>(pos + k));
        pos += static_cast<std::size_t>(k);
        gelesen = true;
      } else if (k >= 0) {
        pos = z.size();
      }
    }
    w.ausDatei.push_back(gelesen);
    if (gelesen) continue;
    std::vector<Text> teile{Text()};
    const bool teilen = arten[i] == IniArt::Liste || arten[i] == IniArt::Editor || arten[i] == IniArt::Zeile;
    for (char32_t c : standard[i]) {
      if (teilen && c == U'\t') teile.emplace_back();
      else teile.back().push_back(c);
    }
    w.zeilen.push_back(teile);
  }
  Text schalter = pos < z.size() ? z[pos] : Text();
  std::vector<Text> felder;
  if (!schalter.empty()) {
    felder.emplace_back();
    for (char32_t c : schalter) {
      if (c == U'\t') felder.emplace_back();
      else felder.back().push_back(c);
    }
  }
  // A field followed only by empty fields still counts; the rest after the last TAB is empty.
  for (std::size_t i = 0; i < zahlen.size(); ++i) {
    bool da = false;
    if (i < felder.size()) {
      // The rest of the line from field i on is non-empty?
      for (std::size_t j = i; j < felder.size() && !da; ++j) da = !felder[j].empty() || j + 1 < felder.size();
    }
    w.zahlen.push_back(da ? ZahlModell(felder[i]) : zahlen[i]);
  }
  return w;
}

bool OhneSurrogate(const Text& t) {
  return std::none_of(t.begin(), t.end(), [](char32_t c) { return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF; });
}

Text OhneZeilenende(Text t) {
  std::erase_if(t, [](char32_t c) { return c == U'\r' || c == U'\n'; });
  return t;
}

}  // namespace
}  // namespace ordalis

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ordalis;
  if (groesse == 0) return 0;
  const bool rundreise = daten[0] & 1;
  const std::string_view rest(reinterpret_cast<const char*>(daten) + 1, groesse - 1);

  if (!rundreise) {
    // The bytes are the file; the controls are fixed so the seeds stay readable as files.
    const std::vector<IniArt> arten = {IniArt::Editor, IniArt::Beschriftung, IniArt::Liste, IniArt::Rahmen, IniArt::Zeile};
    const std::vector<Text> standard = {U"mein Name 1\tmein Name 2", U"8", U"a\t", U"1\t1\t\t", U""};
    const std::vector<std::int32_t> zahlen = {1, 0, 0, 1};
    fuzz::gEingabeZeigen = [&] { std::fprintf(stderr, "Datei: %s\n", fuzz::Darstellung(IniTextAusBytes(rest)).c_str()); };
    const IniLadeWerte w = IniLesen(rest, arten, standard, zahlen);
    const IniLadeWerte m = LesenModell(IniTextAusBytes(rest), arten, standard, zahlen);
    ORDALIS_PRUEFEN(w.zeilen == m.zeilen);
    ORDALIS_PRUEFEN(w.ausDatei == m.ausDatei);
    ORDALIS_PRUEFEN(w.zahlen == m.zahlen);
    return 0;
  }

  FuzzedDataProvider d(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
  std::vector<std::vector<Text>> bloecke(d.ConsumeIntegralInRange<std::size_t>(0, 5));
  std::vector<IniArt> arten(bloecke.size(), IniArt::Liste);
  for (auto& block : bloecke) {
    block.resize(d.ConsumeIntegralInRange<std::size_t>(0, 4));
    for (Text& z : block) z = OhneZeilenende(fuzz::TextLesen(d, 40));
  }
  std::vector<std::optional<std::int32_t>> schalter(d.ConsumeIntegralInRange<std::size_t>(0, 5));
  std::vector<std::int32_t> erwartet;
  for (auto& s : schalter) {
    s = fuzz::ZahlLesen(d, -3, 3);
    erwartet.push_back(*s);
  }
  Text probe = fuzz::TextLesen(d, 60);
  fuzz::gEingabeZeigen = [&] {
    for (const auto& block : bloecke) std::fprintf(stderr, "Block: %s\n", fuzz::Darstellung(TextListe(block)).c_str());
    std::fprintf(stderr, "Text: %s\n", fuzz::Darstellung(probe).c_str());
  };

  const std::string bytes = IniSchreiben(bloecke, schalter);
  const IniLadeWerte w = IniLesen(bytes, arten, std::vector<Text>(bloecke.size()), std::vector<std::int32_t>(schalter.size(), 7));
  // Escaped bytes and broken surrogates are not texts a user types; everything else must survive.
  bool vergleichbar = true;
  for (const auto& block : bloecke)
    for (const Text& z : block) vergleichbar = vergleichbar && OhneSurrogate(z);
  if (vergleichbar) {
    ORDALIS_PRUEFEN(w.zeilen == bloecke);
    ORDALIS_PRUEFEN(w.zahlen == erwartet);
  }
  ORDALIS_PRUEFEN(std::all_of(w.ausDatei.begin(), w.ausDatei.end(), [](bool b) { return b; }));
  if (OhneSurrogate(probe)) ORDALIS_PRUEFEN(IniTextAusBytes(IniTextNachBytes(probe)) == probe);
  ORDALIS_PRUEFEN(IniEditorZeilen(probe) == ZeilenModell(OhneZeilenendenAmSchluss(probe)) ||
                  probe.find(U'\r') != Text::npos);
  ORDALIS_PRUEFEN(ZahlAusText(probe) == ZahlModell(probe));
  return 0;
}
