// VerzeichnisHerstellen for 100,000 nested names (1,000 folders x 100 sub-folders) in a fresh
// folder on the disk, against one mkdir per folder making the same 101,000 folders.
// Each repetition is one pass into an empty folder; making and removing it is not timed.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHilfe.h"
#include "lib/_lx_Adresse_2.h"

namespace ordalis {
namespace {

constexpr int kOben = 1'000;
constexpr int kUnten = 100;

std::string gBasis;  // made in main; every pass works in a fresh folder inside it
int gDurchgang = 0;

std::string NeuerOrdner() {
  const std::string ordner = gBasis + "/" + std::to_string(++gDurchgang);
  if (::mkdir(ordner.c_str(), 0777) != 0) std::perror("mkdir");
  return ordner;
}

std::string Oben(int i) { return "/Jahr " + std::to_string(1000 + i); }
std::string Unten(int j) { return "/Monat " + std::to_string(100 + j); }

void Aufraeumen(const std::string& ordner) {
  bench::Entfernen(ordner);
  ::sync();  // the removal's write-back must not fall into the next timed pass
}

void BM_VerzeichnisHerstellen(benchmark::State& state) {
  for (auto _ : state) {
    const std::string ordner = NeuerOrdner();
    std::vector<Text> pfade;
    pfade.reserve(kOben * kUnten);
    for (int i = 0; i < kOben; ++i) {
      for (int j = 0; j < kUnten; ++j) pfade.push_back(AusUtf8(ordner + Oben(i) + Unten(j)));
    }
    ::sync();
    bool alle = true;
    const double cpu = bench::CpuSekunden();
    const auto anfang = std::chrono::steady_clock::now();
    for (const Text& pfad : pfade) alle &= VerzeichnisHerstellen(pfad).ok;
    const auto ende = std::chrono::steady_clock::now();
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    state.SetIterationTime(std::chrono::duration<double>(ende - anfang).count());
    if (!alle) state.SkipWithError("VerzeichnisHerstellen schlug fehl");
    Aufraeumen(ordner);
  }
  bench::ZielSetzen(state, 1.5);
}

void Boden_VerzeichnisHerstellen(benchmark::State& state) {
  for (auto _ : state) {
    const std::string ordner = NeuerOrdner();
    std::vector<std::string> pfade;
    pfade.reserve(kOben * (kUnten + 1));
    for (int i = 0; i < kOben; ++i) {
      pfade.push_back(ordner + Oben(i));
      for (int j = 0; j < kUnten; ++j) pfade.push_back(ordner + Oben(i) + Unten(j));
    }
    ::sync();
    bool alle = true;
    const double cpu = bench::CpuSekunden();
    const auto anfang = std::chrono::steady_clock::now();
    for (const std::string& pfad : pfade) alle &= ::mkdir(pfad.c_str(), 0777) == 0;
    const auto ende = std::chrono::steady_clock::now();
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    state.SetIterationTime(std::chrono::duration<double>(ende - anfang).count());
    if (!alle) state.SkipWithError("mkdir schlug fehl");
    Aufraeumen(ordner);
  }
}

BENCHMARK(BM_VerzeichnisHerstellen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Boden_VerzeichnisHerstellen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ordalis::gBasis = ordalis::bench::ScratchOrdner("herstellen");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ordalis::bench::Entfernen(ordalis::gBasis);
  return 0;
}
