// SortierFolge on 100,000 German names against its floor: std::sort over ICU sort keys of the
// same names from a plain "de" collator, the keys made before the clock starts. Once with German
// names only (the keys from the table of ASCII weights), once with one name in four holding
// characters from elsewhere in Windows-1252 and beyond (the keys from the collator, some names
// compared directly).
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/BenchHilfe.h"
#include "lib/_lx_Feld_3.h"
#include "lib/_lx_ZeichenEinfach_1.h"

namespace ordalis {
namespace {

constexpr int kAnzahl = 100'000;

// splitmix64: the same names on every machine and every run.
struct Zufall {
  std::uint64_t s;
  std::uint32_t Bis(std::uint32_t n) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) % n);
  }
};

// Words from other languages and signs: accents that share weights with a, o, s, u (so the names
// holding them are compared directly), ligatures, currency and fraction signs, №.
const Text kFremd[] = {
    U"Café", U"Señor", U"Ó", U"Æsop", U"№", U"€", U"½", U"Þorn", U"µ", U"Œuvre", U"Ångström",
    U"São", U"Žižek", U"naïve", U"façade", U"ﬆ", U"Ñandú", U"Çelik", U"«Zitat»", U"°C",
};

// Names as people give folders: words with umlauts and ß in any letter case, joined by blanks,
// hyphens or underscores, now and then a number or an extension; with fremd, one name in four
// also holds a word of kFremd.
TextListe Namen(bool fremd) {
  static const Text kSilben[] = {
      U"Mül", U"ler", U"Straß", U"e", U"Bär", U"Öl", U"über", U"Schmidt", U"groß", U"Weiß", U"jäger",
      U"Köhler", U"Fuß", U"Meier", U"Maier", U"schulz", U"Hoff", U"mann", U"Ufer", U"apfel", U"Äpfel",
      U"Masse", U"Maße", U"bach", U"Mass", U"Öz", U"ün", U"See", U"stein", U"co", U"op", U"Kapitel",
      U"Bericht", U"Archiv", U"Zeug", U"Ärger", U"Übel", U"ost", U"West", U"süd", U"Nord", U"ß",
  };
  static const Text kTrenner[] = {U" ", U"-", U"_", U"", U" - "};
  static const Text kEndungen[] = {U".txt", U".pdf", U".tar.gz", U".JPG"};
  Zufall z{20240611};
  TextListe namen{Text()};
  namen.reserve(kAnzahl + 1);
  for (int i = 0; i < kAnzahl; ++i) {
    Text name;
    const std::uint32_t woerter = 1 + z.Bis(3);
    for (std::uint32_t w = 0; w < woerter; ++w) {
      if (w > 0) name += kTrenner[z.Bis(std::size(kTrenner))];
      Text wort;
      for (std::uint32_t k = 1 + z.Bis(3); k > 0; --k) wort += kSilben[z.Bis(std::size(kSilben))];
      switch (z.Bis(4)) {
        case 0: wort = TextGross(wort); break;
        case 1: wort = TextKlein(wort); break;
        case 2: wort = TextGross(wort.substr(0, 1)) + TextKlein(wort.substr(1)); break;
        default: break;
      }
      name += wort;
    }
    if (fremd && z.Bis(4) == 0) {
      const Text& wort = kFremd[z.Bis(std::size(kFremd))];
      if (z.Bis(2) == 0) {
        name = wort + U' ' + name;
      } else {
        name += U' ';
        name += wort;
      }
    }
    if (z.Bis(5) == 0) {
      name += U' ';
      name += ZahlAlsText(z.Bis(1000));
    }
    if (z.Bis(5) == 0) name += kEndungen[z.Bis(std::size(kEndungen))];
    namen.push_back(std::move(name));
  }
  return namen;
}

const TextListe& Liste() {
  static const TextListe liste = Namen(false);
  return liste;
}

const TextListe& ListeFremd() {
  static const TextListe liste = Namen(true);
  return liste;
}

void SortierFolgeMessen(benchmark::State& state, const TextListe& namen) {
  for (auto _ : state) {
    std::vector<std::int32_t> folge = SortierFolge(namen);
    benchmark::DoNotOptimize(folge.data());
  }
}

void BM_SortierFolge(benchmark::State& state) {
  SortierFolgeMessen(state, Liste());
  bench::ZielSetzen(state, 3.0);
}
// The keys may be built on several threads: the CPU time counts all of them.
BENCHMARK(BM_SortierFolge)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_SortierFolgeFremd(benchmark::State& state) {
  SortierFolgeMessen(state, ListeFremd());
  bench::ZielSetzen(state, 10.7);  // 9.7 measured before the tailoring to the Windows order, plus 10 %
}
BENCHMARK(BM_SortierFolgeFremd)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BodenMessen(benchmark::State& state, const TextListe& namen) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> kollator(icu::Collator::createInstance(icu::Locale("de"), status));
  if (U_FAILURE(status)) {
    state.SkipWithError("kein ICU-Kollator fuer de");
    return;
  }
  std::vector<std::uint8_t> schluessel;
  std::vector<std::size_t> anfang(namen.size(), 0);
  for (std::size_t i = 1; i < namen.size(); ++i) {
    const icu::UnicodeString u = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(namen[i].data()), static_cast<std::int32_t>(namen[i].size()));
    anfang[i] = schluessel.size();
    const std::int32_t laenge = kollator->getSortKey(u, nullptr, 0);
    schluessel.resize(schluessel.size() + laenge);
    kollator->getSortKey(u, schluessel.data() + anfang[i], laenge);
  }
  const auto* basis = reinterpret_cast<const char*>(schluessel.data());
  for (auto _ : state) {
    std::vector<std::int32_t> folge(namen.size());
    folge[0] = static_cast<std::int32_t>(namen.size()) - 1;
    std::iota(folge.begin() + 1, folge.end(), 1);
    std::sort(folge.begin() + 1, folge.end(), [&](std::int32_t a, std::int32_t b) {
      return std::strcmp(basis + anfang[a], basis + anfang[b]) < 0;
    });
    benchmark::DoNotOptimize(folge.data());
  }
}

void Boden_SortierFolge(benchmark::State& state) { BodenMessen(state, Liste()); }
BENCHMARK(Boden_SortierFolge)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void Boden_SortierFolgeFremd(benchmark::State& state) { BodenMessen(state, ListeFremd()); }
BENCHMARK(Boden_SortierFolgeFremd)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace ordalis

BENCHMARK_MAIN();
