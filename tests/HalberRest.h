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

// The child's pid once it waits in the middle of writing; -1 when it did not get there (no record to
// lock, or one too small to reach the limit of 4096 bytes).
inline pid_t RestHalbGeschrieben(const std::string& datei) {
  int rohr[2];
  if (::pipe(rohr) != 0) return -1;
  const pid_t kind = ::fork();
  if (kind < 0) return -1;
  if (kind == 0) {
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
  const bool wartet = ::read(rohr[0], &da, 1) == 1;
  ::close(rohr[0]);
  if (wartet) return kind;
  int status = 0;
  ::waitpid(kind, &status, 0);
  return -1;
}

// Kills the process with SIGKILL and waits for its end; whether SIGKILL ended it.
inline bool Toeten(pid_t kind) {
  if (::kill(kind, SIGKILL) != 0) return false;
  int status = 0;
  return ::waitpid(kind, &status, 0) == kind && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace ordalis::test
