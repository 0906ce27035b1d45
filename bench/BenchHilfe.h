// BenchHilfe: what the benchmark programs share: a scratch folder on the real disk, a child
// process run to its end, and the convention that ties each figure to its floor.
//
// A figure BM_X is compared with its floor Boden_X, measured in the same program and run
// (bench/run.sh pairs them by name); the figure carries its goal, the allowed ratio, as the
// counter "Ziel". A figure may carry a memory peak with the most it may reach instead
// (SpeicherSetzen); such a figure needs no floor.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace ordalis::bench {

// CPU seconds (user and system) of this process and of its children waited for, so far. On a busy
// machine a pass's wall time mostly says how long it waited for a core; its CPU time does not.
inline double CpuSekunden() {
  double sekunden = 0;
  for (int wer : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage r{};
    ::getrusage(wer, &r);
    sekunden += static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
  }
  return sekunden;
}

// For a figure timed by hand: the CPU time of the timed part of one pass, which bench/run.sh
// compares instead of Google Benchmark's cpu_time (that one includes the untimed set-up). Called
// once per pass; the figure reports the mean over the passes of a repetition.
inline void CpuZeitSetzen(benchmark::State& state, double sekunden) {
  benchmark::Counter& zaehler = state.counters["cpu_ms"];
  zaehler.flags = benchmark::Counter::kAvgIterations;
  zaehler.value += sekunden * 1e3;
}

// Runs the program (found in PATH) with stdin from eingabe (or /dev/null) in the folder ordner;
// true on exit status 0. ausgabe, when given, receives what the program wrote to stdout.
inline bool Ausfuehren(const std::vector<std::string>& argumente, const std::string& eingabe,
                       const std::string& ordner, std::string* ausgabe = nullptr) {
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_addopen(&aktionen, 0, eingabe.empty() ? "/dev/null" : eingabe.c_str(), O_RDONLY, 0);
  int rohr[2] = {-1, -1};
  if (ausgabe != nullptr) {
    if (::pipe(rohr) != 0) return false;
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 1);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
  }
  posix_spawn_file_actions_addchdir_np(&aktionen, ordner.c_str());
  std::vector<char*> argv;
  for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t kind = 0;
  const int fehler = ::posix_spawnp(&kind, argv[0], &aktionen, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&aktionen);
  if (ausgabe != nullptr) {
    ::close(rohr[1]);
    if (fehler == 0) {
      char puffer[4096];
      for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0;) ausgabe->append(puffer, n);
    }
    ::close(rohr[0]);
  }
  if (fehler != 0) return false;
  int status = 0;
  if (::waitpid(kind, &status, 0) != kind) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// How many entries lie below ordner (a check that a figure and its floor made the same).
inline std::size_t Eintraege(const std::string& ordner) {
  std::error_code fehler;
  std::size_t n = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(ordner, fehler);
       !fehler && it != std::filesystem::recursive_directory_iterator(); it.increment(fehler))
    ++n;
  return n;
}

inline void ZielSetzen(benchmark::State& state, double faktor) {
  state.counters["Ziel"] = benchmark::Counter(faktor);
}

// The peak resident memory of what the figure measured and the most it may reach, both in MB
// (10^6 bytes), as the counters "Speicher_MB" and "SpeicherZiel_MB"; bench/run.sh prints the
// highest peak of the repetitions against the goal.
inline void SpeicherSetzen(benchmark::State& state, double spitzeMB, double zielMB) {
  state.counters["Speicher_MB"] = benchmark::Counter(spitzeMB);
  state.counters["SpeicherZiel_MB"] = benchmark::Counter(zielMB);
}

// A fresh folder below /tmp, or below /var/tmp when /tmp is a tmpfs (memory, not the disk the
// program's folders live on). Removed by Entfernen.
inline std::string ScratchOrdner(const char* name) {
  constexpr long kTmpfs = 0x01021994;  // TMPFS_MAGIC
  struct statfs info {};
  const bool tmpImSpeicher = ::statfs("/tmp", &info) == 0 && static_cast<long>(info.f_type) == kTmpfs;
  std::string muster = std::string(tmpImSpeicher ? "/var/tmp" : "/tmp") + "/ordalis-" + name + "-XXXXXX";
  if (::mkdtemp(muster.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  return muster;
}

// Removes the folder with everything in it. Its entries are shared among several threads: on a
// disk mounted with online discard every freed folder block waits for the device, and a single
// rmdir after the other would take minutes for 100,000 folders.
inline void Entfernen(const std::string& ordner) {
  constexpr std::size_t kFaeden = 16;
  std::vector<std::filesystem::path> eintraege;
  std::error_code fehler;
  for (std::filesystem::directory_iterator it(ordner, fehler), ende; !fehler && it != ende; it.increment(fehler))
    eintraege.push_back(it->path());
  std::vector<std::thread> faeden;
  for (std::size_t f = 0; f < kFaeden; ++f) {
    faeden.emplace_back([&eintraege, f] {
      std::error_code e;
      for (std::size_t i = f; i < eintraege.size(); i += kFaeden) std::filesystem::remove_all(eintraege[i], e);
    });
  }
  for (std::thread& faden : faeden) faden.join();
  std::filesystem::remove_all(ordner, fehler);
}

}  // namespace ordalis::bench
