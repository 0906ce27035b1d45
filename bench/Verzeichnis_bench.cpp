// VerzeichnisNamen + DateiNamen (both lists from one reading, as the program asks for them) on a
// folder of 50,000 sub-folders and 50,000 files against a bare opendir/readdir loop that sorts the
// names into two vectors by d_type; and each call alone against a loop that collects only its kind.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHilfe.h"
#include "lib/_lx_Adresse_2.h"

namespace ordalis {
namespace {

constexpr int kJeArt = 50'000;

std::string gOrdner;  // made in main, before the benchmarks run

// Makes the folder's entries, folders and files alternating, every tenth name with umlauts.
void Anlegen(const std::string& ordner) {
  char name[64];
  for (int i = 0; i < kJeArt; ++i) {
    std::snprintf(name, sizeof name, i % 10 ? "/Ordner %05d" : "/Übersicht %05d", i);
    if (::mkdir((ordner + name).c_str(), 0777) != 0) {
      std::perror("mkdir");
      std::exit(1);
    }
    std::snprintf(name, sizeof name, i % 10 ? "/Datei_%05d.txt" : "/Größe_%05d.TXT", i);
    const int fd = ::open((ordner + name).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    if (fd < 0) {
      std::perror("open");
      std::exit(1);
    }
    ::close(fd);
  }
}

// The floor: one pass of readdir, names into the vectors by d_type (nothing else is asked).
template <bool Ordner, bool Dateien>
void Lesen(std::vector<std::string>& ordner, std::vector<std::string>& dateien) {
  DIR* verzeichnis = ::opendir(gOrdner.c_str());
  if (verzeichnis == nullptr) return;
  while (const dirent* e = ::readdir(verzeichnis)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    if (e->d_type == DT_DIR) {
      if (Ordner) ordner.emplace_back(n);
    } else if (Dateien) {
      dateien.emplace_back(n);
    }
  }
  ::closedir(verzeichnis);
}

void BM_VerzeichnisUndDateiNamen(benchmark::State& state) {
  const Text ordner = AusUtf8(gOrdner);
  for (auto _ : state) {
    TextListe ordnerNamen, dateiNamen;
    VerzeichnisUndDateiNamen(ordner, ordnerNamen, dateiNamen);
    if (ordnerNamen.size() != kJeArt + 1 || dateiNamen.size() != kJeArt + 1) state.SkipWithError("falsche Anzahl");
    benchmark::DoNotOptimize(ordnerNamen.data());
    benchmark::DoNotOptimize(dateiNamen.data());
  }
  bench::ZielSetzen(state, 1.5);
}

void Boden_VerzeichnisUndDateiNamen(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> ordner, dateien;
    Lesen<true, true>(ordner, dateien);
    if (ordner.size() != kJeArt || dateien.size() != kJeArt) state.SkipWithError("falsche Anzahl");
    benchmark::DoNotOptimize(ordner.data());
    benchmark::DoNotOptimize(dateien.data());
  }
}

void BM_VerzeichnisNamen(benchmark::State& state) {
  const Text ordner = AusUtf8(gOrdner);
  for (auto _ : state) {
    TextListe namen;
    VerzeichnisNamen(ordner, namen);
    benchmark::DoNotOptimize(namen.data());
  }
  bench::ZielSetzen(state, 1.5);
}

void Boden_VerzeichnisNamen(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> ordner, keine;
    Lesen<true, false>(ordner, keine);
    benchmark::DoNotOptimize(ordner.data());
  }
}

void BM_DateiNamen(benchmark::State& state) {
  const Text ordner = AusUtf8(gOrdner);
  for (auto _ : state) {
    TextListe namen;
    DateiNamen(ordner, namen);
    benchmark::DoNotOptimize(namen.data());
  }
  bench::ZielSetzen(state, 1.5);
}

void Boden_DateiNamen(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> keine, dateien;
    Lesen<false, true>(keine, dateien);
    benchmark::DoNotOptimize(dateien.data());
  }
}

BENCHMARK(BM_VerzeichnisUndDateiNamen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_VerzeichnisUndDateiNamen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerzeichnisNamen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_VerzeichnisNamen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DateiNamen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_DateiNamen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ordalis::gOrdner = ordalis::bench::ScratchOrdner("verzeichnis");
  ordalis::Anlegen(ordalis::gOrdner);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ordalis::bench::Entfernen(ordalis::gOrdner);
  return 0;
}
