// Ordalis without a window as a whole process, start-up included, against what a shell does
// without it, each in a fresh folder on the disk:
//   BM_HerstellenX: `ordalis --herstellen ZIEL V|D --liste LISTE` on 100,000 names, flat and
//   nested (1,000 folders x 100); Boden_HerstellenX: `xargs -d '\n' mkdir -p` for folders,
//   `xargs -d '\n' touch` for files (nested files: the 1,000 parent folders first with mkdir -p).
//   Goal: at most 1.1 times the floor.
//   BM_StrukturKopieren: `ordalis --herstellen NEU --struktur ALT` on a tree of 100,000 folders
//   (1,000 with 99 each, some files beside them); Boden_StrukturKopieren:
//   `find ALT -type d -printf '%P\0' | (cd NEU && xargs -0 mkdir -p)`. Goal: at most the floor.
//   BM_SpeicherVorschau, BM_SpeicherHerstellen: the peak memory of `ordalis --vorschau ZIEL
//   --liste LISTE` (its output to /dev/null) and of `ordalis --herstellen ZIEL --liste LISTE` on
//   1,000,000 flat names of about 40 bytes a line ("Bericht 000123 Kunde Mustermann Projekt"),
//   into an empty folder: the program's peak resident set (wait4's ru_maxrss, its mapped record
//   journal included), one pass each. Goal: at most 4 times the list's size plus 50 MB. The time
//   is shown beside it, without a floor. The program is started by a fresh copy of this one
//   (--spitze): a child of the benchmark process itself would start out sharing that process's
//   memory, whose peak the kernel then keeps as the child's peak across exec.
// Making, syncing and removing the folders is not timed. The records the runs write for undo go to
// the scratch folder (XDG_STATE_HOME), not to the user's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchHilfe.h"

extern char** environ;

namespace ordalis {
namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;

constexpr int kOben = 1'000;
constexpr int kUnten = 100;
constexpr int kGrosseListe = 1'000'000;

std::string gBasis;     // scratch folder
std::string gOrdalis;   // the built program
std::string gSelbst;    // this program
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

// Runs the program as a child of this process and writes the child's peak resident memory (KiB)
// into the file; returns the child's exit status, or 127 when it did not run or end.
int SpitzeMessen(const char* datei, char** programm) {
  pid_t pid = 0;
  int status = 0;
  rusage verbrauch{};
  if (::posix_spawnp(&pid, programm[0], nullptr, nullptr, programm, environ) != 0 ||
      ::wait4(pid, &status, 0, &verbrauch) != pid || !WIFEXITED(status))
    return 127;
  std::ofstream(datei) << verbrauch.ru_maxrss;
  return WEXITSTATUS(status);
}

// The child with its standard input from the file (empty: /dev/null); its exit status, or -1.
// With spitzeMB given, its standard output goes to /dev/null and *spitzeMB receives its peak
// resident memory in MB, measured by SpitzeMessen in a fresh copy of this program.
int Starten(std::vector<std::string> argumente, const std::string& eingabe = {}, double* spitzeMB = nullptr) {
  const std::string spitzeDatei = gBasis + "/spitze";
  if (spitzeMB != nullptr) {
    argumente.insert(argumente.begin(), {gSelbst, "--spitze", spitzeDatei});
    std::error_code egal;
    fs::remove(spitzeDatei, egal);
  }
  posix_spawn_file_actions_t a;
  posix_spawn_file_actions_init(&a);
  posix_spawn_file_actions_addopen(&a, 0, eingabe.empty() ? "/dev/null" : eingabe.c_str(), O_RDONLY, 0);
  if (spitzeMB != nullptr) posix_spawn_file_actions_addopen(&a, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& s : argumente) argv.push_back(const_cast<char*>(s.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int fehler = ::posix_spawnp(&pid, argv[0], &a, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&a);
  int status = 0;
  if (fehler != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  if (spitzeMB != nullptr) {
    double kib = -1;
    std::ifstream(spitzeDatei) >> kib;
    *spitzeMB = kib * 1024 / 1e6;
  }
  return WEXITSTATUS(status);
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
    else if (bench::Eintraege(ziel) != erwartet) state.SkipWithError("falsche Anzahl");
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

// The list of 1,000,000 names; its size in MB.
const std::string& GrosseListe(double* mb) {
  static std::string datei;
  static double groesse = 0;
  if (datei.empty()) {
    datei = gBasis + "/grosse-liste.txt";
    std::ofstream namen(datei);
    char zeile[64];
    for (int i = 0; i < kGrosseListe; ++i) {
      std::snprintf(zeile, sizeof zeile, "Bericht %06d Kunde Mustermann Projekt\n", i);
      namen << zeile;
    }
    namen.close();
    groesse = static_cast<double>(fs::file_size(datei)) / 1e6;
  }
  *mb = groesse;
  return datei;
}

// One pass of the program on the large list; the peak memory against its goal.
void Speicher(benchmark::State& state, const char* wie) {
  double mb = 0;
  const std::string& liste = GrosseListe(&mb);
  const bool herstellen = std::string_view(wie) == "--herstellen";
  double spitze = 0;
  Durchgang(state, herstellen ? kGrosseListe : 0, [&](const std::string& ziel) {
    double diese = 0;
    const bool gut = Starten({gOrdalis, wie, ziel, "--liste", liste}, {}, &diese) == 0;
    spitze = std::max(spitze, diese);
    return gut;
  });
  bench::SpeicherSetzen(state, spitze, 4 * mb + 50);
}

void BM_SpeicherVorschau(benchmark::State& s) { Speicher(s, "--vorschau"); }
void BM_SpeicherHerstellen(benchmark::State& s) { Speicher(s, "--herstellen"); }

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
LAUF(BM_SpeicherVorschau)->Repetitions(1);
LAUF(BM_SpeicherHerstellen)->Repetitions(1);

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  if (argc > 3 && std::string_view(argv[1]) == "--spitze") return ordalis::SpitzeMessen(argv[2], argv + 3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The program of the same build: BUILD/bench/this -> BUILD/app/ordalis.
  std::error_code fehler;
  namespace fs = std::filesystem;
  ordalis::gSelbst = fs::read_symlink("/proc/self/exe", fehler).string();
  ordalis::gOrdalis = (fs::path(ordalis::gSelbst).parent_path().parent_path() / "app/ordalis").string();
  if (!fs::exists(ordalis::gOrdalis)) {
    std::fprintf(stderr, "%s fehlt: erst das Programm bauen\n", ordalis::gOrdalis.c_str());
    return 1;
  }
  ordalis::gBasis = ordalis::bench::ScratchOrdner("kommandozeile");
  ::setenv("XDG_STATE_HOME", (ordalis::gBasis + "/zustand").c_str(), 1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ordalis::bench::Entfernen(ordalis::gBasis);
  return 0;
}
