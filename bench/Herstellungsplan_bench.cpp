// The plan of a creation run for 100,000 lines, flat ("Bericht 000001") and nested (1,000 folders
// x 100, "Jahr 1000/Monat 100"), against a target that is empty and against one that holds every
// name already (the plan of a run after the run). The floor of each: one stat() per name, on the
// whole path prepared beforehand, which is what any plan that asks the file system name by name
// must pay at least. The plan reads a folder it looks into often as a whole and knows that folders
// it plans to make are empty, so it may beat that floor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHilfe.h"
#include "lib/Herstellungsplan.h"
#include "lib/Planausfuehrung.h"

namespace ordalis {
namespace {

constexpr int kFlach = 100'000;
constexpr int kOben = 1'000;
constexpr int kUnten = 100;

std::string gLeer;   // an empty target
std::string gVoll;   // a target holding every name of both lists

enum class Form { Flach, Verschachtelt };

const std::vector<Text>& Zeilen(Form form) {
  static std::vector<Text> zeilen[2];
  std::vector<Text>& z = zeilen[form == Form::Flach ? 0 : 1];
  if (!z.empty()) return z;
  char name[64];
  if (form == Form::Flach) {
    for (int i = 0; i < kFlach; ++i) {
      std::snprintf(name, sizeof name, i % 10 ? "Bericht %06d" : "Übersicht Größe %06d", i);
      z.push_back(AusUtf8(name));
    }
  } else {
    for (int i = 0; i < kOben; ++i)
      for (int j = 0; j < kUnten; ++j) {
        std::snprintf(name, sizeof name, "Jahr %d/Monat %d", 1000 + i, 100 + j);
        z.push_back(AusUtf8(name));
      }
  }
  return z;
}

void Plan(benchmark::State& state, Form form, const std::string& ziel, std::size_t neuErwartet) {
  const Text basis = AusUtf8(ziel + "/");
  const std::vector<Text>& zeilen = Zeilen(form);
  for (auto _ : state) {
    const double cpu = bench::CpuSekunden();
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, zeilen, false, false);
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    if (!plan || PlanZaehlen(*plan).neu != neuErwartet) state.SkipWithError("falscher Plan");
    benchmark::DoNotOptimize(plan->zeilen.data());
  }
  bench::ZielSetzen(state, 1.0);
}

void Boden(benchmark::State& state, Form form, const std::string& ziel) {
  std::vector<std::string> pfade;
  for (const Text& z : Zeilen(form)) pfade.push_back(ziel + "/" + NachUtf8(z));
  for (auto _ : state) {
    const double cpu = bench::CpuSekunden();
    std::size_t da = 0;
    struct stat st;
    for (const std::string& p : pfade) da += ::stat(p.c_str(), &st) == 0;
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    benchmark::DoNotOptimize(da);
  }
}

void BM_PlanFlachLeer(benchmark::State& s) { Plan(s, Form::Flach, gLeer, kFlach); }
void Boden_PlanFlachLeer(benchmark::State& s) { Boden(s, Form::Flach, gLeer); }
void BM_PlanFlachVoll(benchmark::State& s) { Plan(s, Form::Flach, gVoll, 0); }
void Boden_PlanFlachVoll(benchmark::State& s) { Boden(s, Form::Flach, gVoll); }
void BM_PlanVerschachteltLeer(benchmark::State& s) { Plan(s, Form::Verschachtelt, gLeer, kOben * kUnten); }
void Boden_PlanVerschachteltLeer(benchmark::State& s) { Boden(s, Form::Verschachtelt, gLeer); }
void BM_PlanVerschachteltVoll(benchmark::State& s) { Plan(s, Form::Verschachtelt, gVoll, 0); }
void Boden_PlanVerschachteltVoll(benchmark::State& s) { Boden(s, Form::Verschachtelt, gVoll); }

BENCHMARK(BM_PlanFlachLeer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_PlanFlachLeer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanFlachVoll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_PlanFlachVoll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanVerschachteltLeer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_PlanVerschachteltLeer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlanVerschachteltVoll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_PlanVerschachteltVoll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  using namespace ordalis;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  gLeer = bench::ScratchOrdner("plan-leer");
  gVoll = bench::ScratchOrdner("plan-voll");
  for (Form form : {Form::Flach, Form::Verschachtelt}) {
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(AusUtf8(gVoll + "/"), Zeilen(form), false, false);
    if (!plan || !PlanAusfuehren(*plan).empty()) {
      std::fprintf(stderr, "the full target could not be made\n");
      return 1;
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::Entfernen(gLeer);
  bench::Entfernen(gVoll);
  return 0;
}
