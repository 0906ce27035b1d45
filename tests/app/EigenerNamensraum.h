// Tests on a small file system of their own: a private mount namespace of the test process (as
// root, or as the root of a new user namespace), in which a tmpfs mounted by the test is seen by
// nobody else, and a file system filled up to a chosen number of free bytes.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <string>

namespace ordalis::test {

inline bool InDateiSchreiben(const char* pfad, const std::string& inhalt) {
  const int fd = ::open(pfad, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, inhalt.data(), inhalt.size()) == static_cast<ssize_t>(inhalt.size());
  return ::close(fd) == 0 && ok;
}

// A mount namespace of this process alone, its mounts private; empty when that worked, else why
// not. Must run before the first thread starts: a new user namespace needs a single thread.
inline QString EigenerMountNamensraum() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return QStringLiteral("no private mount namespace: not root, and no user namespace (%1)")
          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (!InDateiSchreiben("/proc/self/setgroups", "deny") ||
        !InDateiSchreiben("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !InDateiSchreiben("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return QStringLiteral("the user namespace's id maps could not be written");
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return QStringLiteral("mounts could not be made private (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
  return {};
}

// Fills the file system at ordner with the file "fueller" until writes fail, then frees `frei`
// bytes again (whole pages).
inline bool Auffuellen(const QString& ordner, qint64 frei) {
  QFile fueller(ordner + QStringLiteral("/fueller"));
  if (!fueller.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  const QByteArray seite(4096, 'x');
  while (fueller.write(seite) == seite.size()) {
  }
  return fueller.resize(fueller.size() - frei);
}

}  // namespace ordalis::test
