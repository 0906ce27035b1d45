// Loading a 50 MB settings file from disk: the header, 17 blocks of which the first holds 500,000
// names with umlauts (Windows-1252, CR LF), the switch line. The floor reads the same file and
// cuts it into lines of characters with a plain loop (Latin-1, no code page table); the figure is the whole IniLesen of the program's
// 17 string-value and 4 boolean-value controls.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchHilfe.h"
#include "bench/GrosseEinstellungsdatei.h"
#include "lib/_lx_IniControls_2.h"

namespace ordalis {
namespace {

constexpr int kNamen = 500'000;

struct Datei {
  std::string ordner = bench::ScratchOrdner("ini");
  std::string pfad = ordner + "/ordalis_CHS1.CFG";
  std::size_t groesse = 0;

  Datei() {
    const std::string bytes = bench::GrosseEinstellungsdatei(kNamen);
    groesse = bytes.size();
    std::ofstream(pfad, std::ios::binary) << bytes;
  }
  ~Datei() { bench::Entfernen(ordner); }
};

const Datei& Eingabe() {
  static const Datei datei;
  return datei;
}

std::string DateiLesen(const std::string& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

void Durchsatz(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Eingabe().groesse));
  state.counters["MB"] = static_cast<double>(Eingabe().groesse) / 1e6;
}

void BM_IniLesen(benchmark::State& state) {
  const std::vector<IniArt> arten = {IniArt::Editor, IniArt::Beschriftung, IniArt::Editor, IniArt::Editor,
                                     IniArt::Editor, IniArt::Editor, IniArt::Editor, IniArt::Editor,
                                     IniArt::Editor, IniArt::Editor, IniArt::Zeile, IniArt::Zeile,
                                     IniArt::Zeile, IniArt::Zeile, IniArt::Zeile, IniArt::Zeile, IniArt::Zeile};
  const std::vector<Text> standard(17);
  Eingabe();  // the file is made before the clock runs
  for (auto _ : state) {
    const IniLadeWerte w = IniLesen(DateiLesen(Eingabe().pfad), arten, standard, {1, 0, 0, 1});
    if (w.zeilen[0].size() != kNamen) state.SkipWithError("the names did not come back");
    benchmark::DoNotOptimize(w);
  }
  Durchsatz(state);
  bench::ZielSetzen(state, 3.0);
}

void Boden_IniLesen(benchmark::State& state) {
  Eingabe();
  for (auto _ : state) {
    const std::string bytes = DateiLesen(Eingabe().pfad);
    std::vector<Text> zeilen;
    for (std::size_t pos = 0; pos < bytes.size();) {
      std::size_t lf = bytes.find('\n', pos);
      if (lf == std::string::npos) lf = bytes.size();
      const std::size_t ende = lf > pos && bytes[lf - 1] == '\r' ? lf - 1 : lf;
      Text zeile(ende - pos, U' ');
      for (std::size_t i = pos; i < ende; ++i) zeile[i - pos] = static_cast<unsigned char>(bytes[i]);
      zeilen.push_back(std::move(zeile));
      pos = lf + 1;
    }
    benchmark::DoNotOptimize(zeilen);
  }
  Durchsatz(state);
}

BENCHMARK(BM_IniLesen)->Unit(benchmark::kMillisecond);
BENCHMARK(Boden_IniLesen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ordalis

BENCHMARK_MAIN();
