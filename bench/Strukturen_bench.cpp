// The structure functions against the plan of what they produce: a 10,000-line outline turned
// into paths (GliederungLesen), 1,000 names under a 20-line skeleton (SkelettDarunter, 21,000
// lines) and a 10,000-row CSV table turned into levels (TabelleAlsEbenen, libcsv). The floor of
// each is HerstellungPlanen on the result in an empty target, the work the preview and every run
// do next. The outline and the skeleton may take at most a tenth of it (goal 0.1), so that they
// never count beside the plan. The table has no such goal: its rows repeat their upper levels
// (630 KB for 10,000 rows), and libcsv alone reads them in about 2 ns a byte, a sixth of the plan,
// before any cell becomes a name; it is about a third of the plan on a quiet machine, and its
// goal only says that reading a table never costs as much as planning it (1.0).
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHilfe.h"
#include "lib/Gliederung.h"
#include "lib/Herstellungsplan.h"
#include "lib/Skelett.h"
#include "lib/Spalten.h"

namespace ordalis {
namespace {

constexpr int kKunden = 200;  // outline and table: 200 x (1 + 7 x (1 + 6)) = 10,000 lines
constexpr int kProjekte = 7;
constexpr int kJahre = 6;
constexpr int kNamen = 1'000;
constexpr int kSkelett = 20;

std::string gLeer;  // an empty target

std::string Zeile(const char* muster, int zahl) {
  char puffer[96];
  std::snprintf(puffer, sizeof puffer, muster, zahl);
  return puffer;
}

const std::vector<Text>& Gliederung() {
  static std::vector<Text> zeilen;
  if (!zeilen.empty()) return zeilen;
  for (int k = 0; k < kKunden; ++k) {
    zeilen.push_back(AusUtf8(Zeile("Kunde Müller-Lüdenscheidt %03d", k)));
    for (int p = 0; p < kProjekte; ++p) {
      zeilen.push_back(AusUtf8(Zeile("\tProjekt Straße %02d", p)));
      for (int j = 0; j < kJahre; ++j) zeilen.push_back(AusUtf8(Zeile("\t\tJahr %d", 2020 + j)));
    }
  }
  return zeilen;
}

const std::string& Tabelle() {
  static std::string csv;
  if (!csv.empty()) return csv;
  for (int k = 0; k < kKunden; ++k) {
    csv += Zeile("Kunde Müller-Lüdenscheidt %03d;;\r\n", k);
    for (int p = 0; p < kProjekte; ++p) {
      csv += Zeile("Kunde Müller-Lüdenscheidt %03d;", k) + Zeile("\"Projekt; Straße %02d\";\r\n", p);
      for (int j = 0; j < kJahre; ++j)
        csv += Zeile("Kunde Müller-Lüdenscheidt %03d;", k) + Zeile("\"Projekt; Straße %02d\";", p) +
               Zeile("Jahr %d\r\n", 2020 + j);
    }
  }
  return csv;
}

const std::vector<Text>& Namen() {
  static std::vector<Text> namen;
  if (!namen.empty()) return namen;
  for (int i = 0; i < kNamen; ++i) namen.push_back(AusUtf8(Zeile("Kunde Müller-Lüdenscheidt %04d", i)));
  return namen;
}

const std::vector<Text>& Skelett() {
  static std::vector<Text> skelett;
  if (!skelett.empty()) return skelett;
  for (int i = 0; i < kSkelett; ++i)
    skelett.push_back(AusUtf8(Zeile(i % 2 ? "Verträge/Jahr %d" : "Rechnungen/Größe %d", 2020 + i)));
  return skelett;
}

std::vector<Text> Gegliedert() { return GliederungLesen(Gliederung()).pfade; }
std::vector<Text> Darunter() { return SkelettDarunter(Namen(), Skelett()); }
std::vector<Text> AusSpalten() { return TabelleAlsEbenen(Tabelle(), ';').pfade; }

// The function timed on its prepared input; the lines it gave are checked against the floor's.
template <typename Funktion>
void Umformen(benchmark::State& state, Funktion&& f, std::size_t zeilen, double ziel) {
  for (auto _ : state) {
    const double cpu = bench::CpuSekunden();
    const std::vector<Text> pfade = f();
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    if (pfade.size() != zeilen) state.SkipWithError("falsche Zeilenzahl");
    benchmark::DoNotOptimize(pfade.data());
  }
  bench::ZielSetzen(state, ziel);
}

// The plan of the function's result in the empty target; every line is a new folder.
template <typename Funktion>
void Planen(benchmark::State& state, Funktion&& f, std::size_t zeilen) {
  const Text basis = AusUtf8(gLeer + "/");
  const std::vector<Text> pfade = f();
  for (auto _ : state) {
    const double cpu = bench::CpuSekunden();
    const std::optional<Herstellungsplan> plan = HerstellungPlanen(basis, pfade, false, false);
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    if (pfade.size() != zeilen || !plan || PlanZaehlen(*plan).neu != zeilen) state.SkipWithError("falscher Plan");
    benchmark::DoNotOptimize(plan);
  }
}

constexpr std::size_t kGliederungZeilen = kKunden * (1 + kProjekte * (1 + kJahre));
constexpr std::size_t kDarunterZeilen = kNamen * (1 + kSkelett);

void BM_Gliederung(benchmark::State& s) { Umformen(s, Gegliedert, kGliederungZeilen, 0.1); }
void Boden_Gliederung(benchmark::State& s) { Planen(s, Gegliedert, kGliederungZeilen); }
void BM_SkelettDarunter(benchmark::State& s) { Umformen(s, Darunter, kDarunterZeilen, 0.1); }
void Boden_SkelettDarunter(benchmark::State& s) { Planen(s, Darunter, kDarunterZeilen); }
void BM_Spalten(benchmark::State& s) { Umformen(s, AusSpalten, kGliederungZeilen, 1.0); }
void Boden_Spalten(benchmark::State& s) { Planen(s, AusSpalten, kGliederungZeilen); }

BENCHMARK(BM_Gliederung)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_Gliederung)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkelettDarunter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_SkelettDarunter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Spalten)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_Spalten)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  using namespace ordalis;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  gLeer = bench::ScratchOrdner("strukturen");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::Entfernen(gLeer);
  return 0;
}
