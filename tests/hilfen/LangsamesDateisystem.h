// LangsamesDateisystem: a slow share for a test or a benchmark: langsamfs (langsamfs.cpp beside
// this file) mounted over a backing folder, in a fresh temporary folder, for the object's life.
//
//   LangsamesDateisystem share(ORDALIS_LANGSAMFS, 20);      // 20 ms per call
//   if (!share.Bereit()) skip(share.Grund());               // no FUSE here, or not allowed
//   ordalis --herstellen share.Pfad() ...                   // Pfad(): the mount, what Ordalis is given
//   ... share.Quelle() ...                                  // the same entries, without delay
//
// The file system runs as a child of this process (in the foreground) and gets SIGTERM should
// this thread end without unmounting, so no mount outlives a crashed test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ordalis::test {

class LangsamesDateisystem {
 public:
  // What the counter file tells.
  struct Aufrufe {
    unsigned long long begonnen = 0;  // calls begun since the mount
    long laufend = 0;                 // calls in progress (waiting their delay, or held)
  };

  // Mounts with `verzoegerungMs` per call and the kernel keeping names and attributes for
  // `zwischenspeicherS` seconds (0: every look-up is a call), in a new folder below `unter`
  // (default: the system's temporary folder). Bereit() says whether it worked, Grund() why not.
  LangsamesDateisystem(const std::string& programm, double verzoegerungMs, double zwischenspeicherS = 0,
                       std::string unter = {}) {
    namespace fs = std::filesystem;
    if (programm.empty() || ::access(programm.c_str(), X_OK) != 0) {
      grund_ = "langsamfs nicht gebaut (libfuse3-dev fehlt beim Konfigurieren)";
      return;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      grund_ = "kein Zugriff auf /dev/fuse: FUSE ist hier nicht erlaubt";
      return;
    }
    if (unter.empty()) unter = fs::temp_directory_path().string();
    std::string muster = unter + "/ordalis-langsam-XXXXXX";
    if (::mkdtemp(muster.data()) == nullptr) {
      grund_ = "kein temporärer Ordner";
      return;
    }
    wurzel_ = muster;
    quelle_ = wurzel_ + "/quelle";
    pfad_ = wurzel_ + "/freigabe";
    zaehler_ = wurzel_ + "/zaehler";
    halt_ = wurzel_ + "/halt";
    aufrufer_ = wurzel_ + "/aufrufer";
    const std::string meldungen = wurzel_ + "/meldungen";
    fs::create_directory(quelle_);
    fs::create_directory(pfad_);
    char ms[32], s[32];
    std::snprintf(ms, sizeof ms, "%g", verzoegerungMs);
    std::snprintf(s, sizeof s, "%g", zwischenspeicherS);
    std::vector<std::string> argumente{programm,
                                       quelle_,
                                       pfad_,
                                       std::string("--verzoegerung=") + ms,
                                       std::string("--zwischenspeicher=") + s,
                                       "--zaehler=" + zaehler_,
                                       "--halt=" + halt_,
                                       "--aufrufer=" + aufrufer_,
                                       "-f"};
    std::vector<char*> argv;
    for (std::string& a : argumente) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t eltern = ::getpid();
    kind_ = ::fork();
    if (kind_ == 0) {
      // Only what is safe between fork and exec.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != eltern) ::_exit(127);
      const int aus = ::open(meldungen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (aus >= 0) {
        ::dup2(aus, 1);
        ::dup2(aus, 2);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (kind_ < 0) {
      grund_ = "langsamfs nicht gestartet";
      return;
    }
    // Mounted once the folder is a FUSE file system; given up when the child ends first.
    constexpr long kFuse = 0x65735546;
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < bis) {
      struct statfs info {};
      if (::statfs(pfad_.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kFuse) {
        bereit_ = true;
        return;
      }
      int status = 0;
      if (::waitpid(kind_, &status, WNOHANG) == kind_) {
        kind_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream gemeldet(meldungen);
    std::stringstream text;
    text << gemeldet.rdbuf();
    grund_ = "langsamfs nicht eingehängt: " + text.str();
  }

  // Unmounts (lazily when something still uses it), waits for the file system to end and removes
  // the folders.
  ~LangsamesDateisystem() {
    Halten(false);
    if (kind_ > 0) {
      if (!Ausfuehren({"fusermount3", "-u", pfad_}) && !Ausfuehren({"fusermount3", "-u", "-z", pfad_}))
        ::kill(kind_, SIGTERM);
      int status = 0;
      ::waitpid(kind_, &status, 0);
    }
    if (!wurzel_.empty()) {
      std::error_code egal;
      std::filesystem::remove_all(wurzel_, egal);
    }
  }
  LangsamesDateisystem(const LangsamesDateisystem&) = delete;
  LangsamesDateisystem& operator=(const LangsamesDateisystem&) = delete;

  bool Bereit() const { return bereit_; }
  const std::string& Grund() const { return grund_; }
  // The mount point: the share as Ordalis sees it.
  const std::string& Pfad() const { return pfad_; }
  // The backing folder: the same entries, read and written without delay.
  const std::string& Quelle() const { return quelle_; }

  Aufrufe Zaehlen() const {
    Aufrufe a;
    std::ifstream(zaehler_) >> a.begonnen >> a.laufend;
    return a;
  }

  // The calls made so far by the thread `faden` (its id as gettid gives it), "CALL PATH" each,
  // the path below the mount: {"getattr /Akte", "mkdir /Akte/2024"}.
  std::vector<std::string> AufrufeVon(pid_t faden) const {
    std::vector<std::string> aufrufe;
    std::ifstream datei(aufrufer_);
    const std::string vorne = std::to_string(faden) + " ";
    for (std::string zeile; std::getline(datei, zeile);)
      if (zeile.compare(0, vorne.size(), vorne) == 0) aufrufe.push_back(zeile.substr(vorne.size()));
    return aufrufe;
  }

  // While held, every call waits after its delay until released: a share that hangs.
  void Halten(bool an) const {
    if (an)
      std::ofstream{halt_};
    else
      ::unlink(halt_.c_str());
  }
  bool Gehalten() const { return ::access(halt_.c_str(), F_OK) == 0; }

 private:
  static bool Ausfuehren(std::vector<std::string> argumente) {
    std::vector<char*> argv;
    for (std::string& a : argumente) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t kind = ::fork();
    if (kind == 0) {
      const int nichts = ::open("/dev/null", O_WRONLY);
      if (nichts >= 0) ::dup2(nichts, 2);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    return kind > 0 && ::waitpid(kind, &status, 0) == kind && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string wurzel_, quelle_, pfad_, zaehler_, halt_, aufrufer_, grund_;
  pid_t kind_ = -1;
  bool bereit_ = false;
};

// Releases a held share after a minute at the latest, should a test's own thread be caught in one
// of its calls: the test then fails instead of hanging.
class SpaetestensLoesen {
 public:
  explicit SpaetestensLoesen(const LangsamesDateisystem& freigabe)
      : faden_([this, &freigabe] {
          std::unique_lock<std::mutex> sperre(sperre_);
          wecker_.wait_for(sperre, std::chrono::minutes(1), [this] { return ende_; });
          freigabe.Halten(false);
        }) {}
  ~SpaetestensLoesen() {
    {
      const std::lock_guard<std::mutex> sperre(sperre_);
      ende_ = true;
    }
    wecker_.notify_all();
    faden_.join();
  }
  SpaetestensLoesen(const SpaetestensLoesen&) = delete;
  SpaetestensLoesen& operator=(const SpaetestensLoesen&) = delete;

 private:
  std::mutex sperre_;
  std::condition_variable wecker_;
  bool ende_ = false;
  std::thread faden_;
};

}  // namespace ordalis::test
