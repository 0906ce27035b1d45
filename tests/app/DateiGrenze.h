// File helpers of the settings tests: a file's bytes, and a limit on the size of the files the
// process may write, for saves that fail part-way (root passes every permission check, so a
// read-only folder fails nothing in CI).
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ordalis::test {

inline QByteArray DateiLesen(const QString& pfad) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// While it lives, no file of this process grows beyond the given bytes: a write past the limit
// fails with EFBIG instead of the signal SIGXFSZ, which is ignored meanwhile.
class DateiGroessenGrenze {
 public:
  explicit DateiGroessenGrenze(rlim_t bytes) {
    ok_ = getrlimit(RLIMIT_FSIZE, &vorher_) == 0;
    signalVorher_ = signal(SIGXFSZ, SIG_IGN);
    struct rlimit eng = vorher_;
    eng.rlim_cur = bytes;
    ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &eng) == 0;
  }
  ~DateiGroessenGrenze() {
    setrlimit(RLIMIT_FSIZE, &vorher_);
    signal(SIGXFSZ, signalVorher_);
  }
  DateiGroessenGrenze(const DateiGroessenGrenze&) = delete;
  DateiGroessenGrenze& operator=(const DateiGroessenGrenze&) = delete;
  bool Gesetzt() const { return ok_; }

 private:
  struct rlimit vorher_ {};
  sighandler_t signalVorher_ = SIG_DFL;
  bool ok_ = false;
};

}  // namespace ordalis::test
