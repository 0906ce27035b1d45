// An undo caught in the middle of rewriting its record, for a test: a child process that holds the
// record as undo does (GesperrtesProtokoll::Sperren) and replaces it by all its entries, under a
// file size limit smaller than the new record. The write that reaches the limit raises SIGXFSZ,
// and there the child waits: alive, the record locked, the new record half written beside it.
// No test framework here: the caller checks the results.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "lib/Protokollablage.h"

namespace ordalis::test {

namespace halberrest {
inline int melden = -1;
}

// The child runs from construction; once it waits in the middle of writing, Wartet() is true (not
// when there was no record to lock or one too small to reach the limit of 4096 bytes). The
// destructor kills it when the test did not.
class HalberRest {
 public:
  explicit HalberRest(const std::string& datei) {
    int rohr[2];
    if (::pipe(rohr) != 0) return;
    kind_ = ::fork();
    if (kind_ == 0) {
      ::close(rohr[0]);
      halberrest::melden = rohr[1];
      struct sigaction warten {};
      warten.sa_handler = [](int) {
        const char da = 'x';
        (void)!::write(halberrest::melden, &da, 1);
        for (;;) ::pause();
      };
      ::sigaction(SIGXFSZ, &warten, nullptr);
      std::optional<GesperrtesProtokoll> g = GesperrtesProtokoll::Sperren(datei);
      if (!g) ::_exit(1);
      const rlimit grenze{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &grenze);
      g->Ersetzen(g->Protokoll().eintraege);
      ::_exit(2);  // written all the same
    }
    ::close(rohr[1]);
    char da = 0;
    wartet_ = kind_ > 0 && ::read(rohr[0], &da, 1) == 1;
    ::close(rohr[0]);
  }
  ~HalberRest() { Toeten(); }
  HalberRest(const HalberRest&) = delete;
  HalberRest& operator=(const HalberRest&) = delete;

  bool Wartet() const { return wartet_; }

  // Kills the child with SIGKILL and waits for its end; whether SIGKILL ended it while it waited.
  bool Toeten() {
    if (kind_ <= 0) return false;
    ::kill(kind_, SIGKILL);
    int status = 0;
    const bool getoetet = ::waitpid(kind_, &status, 0) == kind_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    kind_ = -1;
    return wartet_ && getoetet;
  }

 private:
  pid_t kind_ = -1;
  bool wartet_ = false;
};

}  // namespace ordalis::test
