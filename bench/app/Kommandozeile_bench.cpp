// Ordalis without a window as a whole process, start-up included, against what a shell does
// without it, each in a fresh folder on the disk:
//   BM_HerstellenX: `ordalis --herstellen ZIEL V|D --liste LISTE` on 100,000 names, flat and
//   nested (1,000 folders x 100); Boden_HerstellenX: `xargs -d '\n' mkdir -p` for folders,
//   `xargs -d '\n' touch` for files (nested files: the 1,000 parent folders first with mkdir -p).
//   Goal: at most 1.1 times the floor.
//   BM_StrukturKopieren: `ordalis --herstellen NEU --struktur ALT` on a tree of 100,000 folders
//   (1,000 with 99 each, some files beside them); Boden_StrukturKopieren:
//   `find ALT -type d -printf '%P\0' | (cd NEU && xargs -0 mkdir -p)`. Goal: at most the floor.
// Making, syncing and removing the folders is not timed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchHilfe.h"

extern char** environ;

namespace ordalis {
namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;

constexpr int kOben = 1'000;
constexpr int kUnten = 100;

std::string gBasis;     // scratch folder
std::string gOrdalis;   // the built program
std::string gQuelle;    // the tree for --struktur
int gNummer = 0;

std::string Frisch() {
  const std::string ordner = gBasis + "/z" + std::to_string(++gNummer);
  ::mkdir(ordner.c_str(), 0777);
  ::sync();
  return ordner;
}

void Weg(const std::string& ordner) {
  bench::Entfernen(ordner);
  ::sync();
}

// The child with its standard input from the file (empty: /dev/null); its exit status, or -1.
int Starten(const std::vector<std::string>& argumente, const std::string& eingabe = {}) {
  posix_spawn_file_actions_t a;
  posix_spawn_file_actions_init(&a);
  posix_spawn_file_actions_addopen(&a, 0, eingabe.empty() ? "/dev/null" : eingabe.c_str(), O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& s : argumente) argv.push_back(const_cast<char*>(s.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int fehler = ::posix_spawnp(&pid, argv[0], &a, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&a);
  int status = 0;
  if (fehler != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::size_t Anzahl(const std::string& ordner) {
  std::size_t n = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) ++n;
  return n;
}

struct Liste {
  std::string datei;        // one name a line
  std::string eltern;       // nested: the parent folders, one a line
  std::size_t eintraege = 0;
};

// 100,000 names as people write them (every tenth with umlauts), or "Jahr 1xxx/Monat 1yy".
const Liste& ListeVon(bool verschachtelt, bool dateien) {
  static Liste listen[2][2];
  Liste& l = listen[verschachtelt][dateien];
  if (!l.datei.empty()) return l;
  const std::string stamm = gBasis + "/liste" + std::to_string(verschachtelt) + std::to_string(dateien);
  std::ofstream namen(l.datei = stamm + ".txt");
  const char* endung = dateien ? ".txt" : "";
  if (!verschachtelt) {
    for (int i = 0; i < kOben * kUnten; ++i)
      namen << (i % 10 ? "Bericht " : "Übersicht Größe ") << 100000 + i << endung << '\n';
    l.eintraege = kOben * kUnten;
    return l;
  }
  std::ofstream eltern(l.eltern = stamm + "-eltern.txt");
  for (int i = 0; i < kOben; ++i) {
    eltern << "Jahr " << 1000 + i << '\n';
    for (int j = 0; j < kUnten; ++j) namen << "Jahr " << 1000 + i << "/Monat " << 100 + j << endung << '\n';
  }
  l.eintraege = kOben * (kUnten + 1);
  return l;
}

// Times one pass of lauf in a fresh folder, checks the number of entries made.
template <typename F>
void Durchgang(benchmark::State& state, std::size_t erwartet, F lauf) {
  for (auto _ : state) {
    const std::string ziel = Frisch();
    const double cpu = bench::CpuSekunden();
    const auto anfang = Uhr::now();
    const bool gut = lauf(ziel);
    const auto ende = Uhr::now();
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    state.SetIterationTime(std::chrono::duration<double>(ende - anfang).count());
    if (!gut) state.SkipWithError("Prozess schlug fehl");
    else if (Anzahl(ziel) != erwartet) state.SkipWithError("falsche Anzahl");
    Weg(ziel);
  }
}

void Herstellen(benchmark::State& state, bool verschachtelt, bool dateien) {
  const Liste& l = ListeVon(verschachtelt, dateien);
  Durchgang(state, l.eintraege, [&](const std::string& ziel) {
    return Starten({gOrdalis, "--herstellen", ziel, dateien ? "D" : "V", "--liste", l.datei}) == 0;
  });
  bench::ZielSetzen(state, 1.1);
}

void BodenHerstellen(benchmark::State& state, bool verschachtelt, bool dateien) {
  const Liste& l = ListeVon(verschachtelt, dateien);
  Durchgang(state, l.eintraege, [&](const std::string& ziel) {
    // xargs works in the target: the names are relative.
    const std::vector<std::string> mkdir{"sh", "-c", "cd \"$1\" && exec xargs -d '\n' mkdir -p", "sh", ziel};
    const std::vector<std::string> touch{"sh", "-c", "cd \"$1\" && exec xargs -d '\n' touch", "sh", ziel};
    if (!l.eltern.empty() && dateien && Starten(mkdir, l.eltern) != 0) return false;
    return Starten(dateien ? touch : mkdir, l.datei) == 0;
  });
}

std::size_t QuelleAnlegen() {
  static std::size_t ordner = 0;
  if (ordner != 0) return ordner;
  gQuelle = gBasis + "/quelle";
  for (int i = 0; i < kOben; ++i) {
    const std::string oben = gQuelle + "/Projekt " + std::to_string(1000 + i);
    fs::create_directories(oben);
    ++ordner;
    if (i % 10 == 0) std::ofstream(oben + "/Notiz.txt");
    for (int j = 0; j < kUnten - 1; ++j, ++ordner) ::mkdir((oben + "/Teil " + std::to_string(100 + j)).c_str(), 0777);
  }
  ::sync();
  return ordner;
}

void BM_StrukturKopieren(benchmark::State& state) {
  const std::size_t n = QuelleAnlegen();
  Durchgang(state, n, [](const std::string& ziel) {
    return Starten({gOrdalis, "--herstellen", ziel, "--struktur", gQuelle}) == 0;
  });
  bench::ZielSetzen(state, 1.0);
}

void Boden_StrukturKopieren(benchmark::State& state) {
  const std::size_t n = QuelleAnlegen();
  Durchgang(state, n, [](const std::string& ziel) {
    // The source itself gives an empty name, which mkdir refuses: the status says nothing here,
    // the count of what was made does.
    Starten({"sh", "-c", "find \"$1\" -type d -printf '%P\\0' | (cd \"$2\" && xargs -0 mkdir -p)", "sh", gQuelle,
             ziel});
    return true;
  });
}

void BM_HerstellenFlachOrdner(benchmark::State& s) { Herstellen(s, false, false); }
void Boden_HerstellenFlachOrdner(benchmark::State& s) { BodenHerstellen(s, false, false); }
void BM_HerstellenFlachDateien(benchmark::State& s) { Herstellen(s, false, true); }
void Boden_HerstellenFlachDateien(benchmark::State& s) { BodenHerstellen(s, false, true); }
void BM_HerstellenVerschachteltOrdner(benchmark::State& s) { Herstellen(s, true, false); }
void Boden_HerstellenVerschachteltOrdner(benchmark::State& s) { BodenHerstellen(s, true, false); }
void BM_HerstellenVerschachteltDateien(benchmark::State& s) { Herstellen(s, true, true); }
void Boden_HerstellenVerschachteltDateien(benchmark::State& s) { BodenHerstellen(s, true, true); }

#define LAUF(name) BENCHMARK(name)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
LAUF(BM_HerstellenFlachOrdner);
LAUF(Boden_HerstellenFlachOrdner);
LAUF(BM_HerstellenFlachDateien);
LAUF(Boden_HerstellenFlachDateien);
LAUF(BM_HerstellenVerschachteltOrdner);
LAUF(Boden_HerstellenVerschachteltOrdner);
LAUF(BM_HerstellenVerschachteltDateien);
LAUF(Boden_HerstellenVerschachteltDateien);
LAUF(BM_StrukturKopieren);
LAUF(Boden_StrukturKopieren);

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The program of the same build: BUILD/bench/this -> BUILD/app/ordalis.
  std::error_code fehler;
  namespace fs = std::filesystem;
  ordalis::gOrdalis = (fs::read_symlink("/proc/self/exe", fehler).parent_path().parent_path() / "app/ordalis").string();
  if (!fs::exists(ordalis::gOrdalis)) {
    std::fprintf(stderr, "%s fehlt: erst das Programm bauen\n", ordalis::gOrdalis.c_str());
    return 1;
  }
  ordalis::gBasis = ordalis::bench::ScratchOrdner("kommandozeile");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ordalis::bench::Entfernen(ordalis::gBasis);
  return 0;
}
