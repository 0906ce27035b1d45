#include "platform/Dateisystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace ordalis::plattform {

namespace {

std::error_code Systemfehler() { return {errno, std::generic_category()}; }

bool HatNul(const std::string& pfad) { return pfad.find('\0') != std::string::npos; }

std::error_code Ungueltig() { return std::make_error_code(std::errc::invalid_argument); }

std::int64_t Nanosekunden(const struct statx_timestamp& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// What a device answered it does not keep, so that it is not asked again for every entry: on a
// share each question waits for the network.
enum Ohne : unsigned { kOhneGeneration = 1, kOhneNtfsZeit = 2 };
std::mutex ohneSperre;
std::map<std::uint64_t, unsigned> ohneAuf;

unsigned OhneAuf(std::uint64_t geraet) {
  const std::lock_guard<std::mutex> sperre(ohneSperre);
  const auto stelle = ohneAuf.find(geraet);
  return stelle == ohneAuf.end() ? 0u : stelle->second;
}

void OhneMerken(std::uint64_t geraet, unsigned was) {
  const std::lock_guard<std::mutex> sperre(ohneSperre);
  ohneAuf[geraet] |= was;
}

bool NichtGekannt(int fehler) {
  return fehler == ENOTTY || fehler == ENOTSUP || fehler == EOPNOTSUPP || fehler == EINVAL || fehler == ENOSYS ||
         fehler == ENODATA || fehler == EPERM;
}

// The creation time ntfs-3g tells as the attribute system.ntfs_crtime (100 ns steps since 1601),
// in nanoseconds since 1970, of an open descriptor (fd >= 0) or else of the path; 0 where the
// object's file system keeps none.
// `folgen`: the path is that of a descriptor in /proc/self/fd, whose link leads to the object.
std::int64_t NtfsGeburt(int fd, const std::string& pfad, bool folgen, std::uint64_t geraet) {
  std::uint64_t zeit = 0;
  const ssize_t n = fd >= 0  ? ::fgetxattr(fd, "system.ntfs_crtime", &zeit, sizeof zeit)
                    : folgen ? ::getxattr(pfad.c_str(), "system.ntfs_crtime", &zeit, sizeof zeit)
                             : ::lgetxattr(pfad.c_str(), "system.ntfs_crtime", &zeit, sizeof zeit);
  if (n == static_cast<ssize_t>(sizeof zeit) && zeit != 0) {
    constexpr std::uint64_t kVon1601Bis1970 = 116'444'736'000'000'000ull;  // in 100 ns steps
    return (static_cast<std::int64_t>(zeit) - static_cast<std::int64_t>(kVon1601Bis1970)) * 100;
  }
  if (n < 0 && NichtGekannt(errno)) OhneMerken(geraet, kOhneNtfsZeit);
  return 0;
}

// statx of the entry; the generation only where no birth time is kept, and where neither is told,
// the creation time of NTFS. The generation needs a descriptor that is not O_PATH, opened for this
// alone, and is not asked of a device again once it said it has none.
bool StatxIdentitaet(int ordner, const char* name, int art, Identitaet& identitaet) {
  struct statx st {};
  if (::statx(ordner, name, art | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return false;
  identitaet = Identitaet{};
  identitaet.geraet = static_cast<std::uint64_t>(makedev(st.stx_dev_major, st.stx_dev_minor));
  identitaet.inode = st.stx_ino;
  identitaet.groesse = static_cast<std::int64_t>(st.stx_size);
  identitaet.geaendertNs = Nanosekunden(st.stx_mtime);
  identitaet.statusNs = Nanosekunden(st.stx_ctime);
  identitaet.ordner = S_ISDIR(st.stx_mode);
  identitaet.verknuepfung = S_ISLNK(st.stx_mode);
  if ((st.stx_mask & STATX_BTIME) != 0) {
    identitaet.geburtNs = Nanosekunden(st.stx_btime);
    return true;
  }
  if (identitaet.verknuepfung || !(identitaet.ordner || S_ISREG(st.stx_mode))) return true;
  const std::string eigen = "/proc/self/fd/" + std::to_string(ordner);
  const unsigned ohne = OhneAuf(identitaet.geraet);
  if ((ohne & kOhneGeneration) == 0) {
    // A descriptor of our own: a given one may be O_PATH.
    const int fd = (art & AT_EMPTY_PATH) != 0
                       ? ::open(eigen.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)
                       : ::openat(ordner, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
      int generation = 0;
      struct statx nochmal {};
      // Only when the descriptor is still that object.
      if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO, &nochmal) == 0 && nochmal.stx_ino == st.stx_ino) {
        if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) {
          identitaet.generation = static_cast<std::uint32_t>(generation);
        } else {
          if (NichtGekannt(errno)) OhneMerken(identitaet.geraet, kOhneGeneration);
          if ((ohne & kOhneNtfsZeit) == 0) identitaet.geburtNs = NtfsGeburt(fd, {}, false, identitaet.geraet);
        }
      }
      ::close(fd);
    }
  } else if ((ohne & kOhneNtfsZeit) == 0) {
    const std::string pfad = (art & AT_EMPTY_PATH) != 0              ? eigen
                             : name[0] == '/' || ordner == AT_FDCWD ? std::string(name)
                                                                     : eigen + '/' + name;
    identitaet.geburtNs = NtfsGeburt(-1, pfad, (art & AT_EMPTY_PATH) != 0, identitaet.geraet);
  }
  return true;
}

}  // namespace

EintragArt ArtVon(const std::string& pfad) {
  if (HatNul(pfad)) return EintragArt::Fehlt;
  struct stat st;
  if (::stat(pfad.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? EintragArt::Verzeichnis : EintragArt::Datei;
  // A dangling link (or a link loop) still occupies the name.
  if (::lstat(pfad.c_str(), &st) == 0) return EintragArt::Datei;
  return EintragArt::Fehlt;
}

EintragBefund EintragNachsehen(const std::string& pfad) {
  EintragBefund befund;
  if (HatNul(pfad)) {
    befund.fehler = EINVAL;
    return befund;
  }
  struct stat st;
  bool da = ::lstat(pfad.c_str(), &st) == 0;
  if (da && S_ISLNK(st.st_mode)) {
    befund.verknuepfung = true;
    da = ::stat(pfad.c_str(), &st) == 0;
    if (!da && errno != EACCES) {
      befund.art = EintragArt::Datei;  // a dangling link still occupies the name
      return befund;
    }
  }
  if (da)
    befund.art = S_ISDIR(st.st_mode) ? EintragArt::Verzeichnis : EintragArt::Datei;
  else
    befund.fehler = errno;
  return befund;
}

int ZugriffsFehler(const std::string& ordner, bool schreiben) {
  if (HatNul(ordner)) return EINVAL;
  const int art = schreiben ? W_OK | X_OK : X_OK;
  return ::faccessat(AT_FDCWD, ordner.c_str(), art, AT_EACCESS) == 0 ? 0 : errno;
}

std::optional<std::uint64_t> FreieBytes(const std::string& pfad) {
  struct statvfs platz;
  if (HatNul(pfad) || ::statvfs(pfad.c_str(), &platz) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(platz.f_bavail) * platz.f_frsize;
}

long NamenslaengeHoechstens(const std::string& pfad) {
  const long laenge = HatNul(pfad) ? -1 : ::pathconf(pfad.c_str(), _PC_NAME_MAX);
  return laenge > 0 ? laenge : NAME_MAX;
}

std::error_code VerzeichnisAnlegen(const std::string& pfad) { return VerzeichnisAnlegen(AT_FDCWD, pfad); }

bool IdentitaetVon(int fd, Identitaet& identitaet) { return StatxIdentitaet(fd, "", AT_EMPTY_PATH, identitaet); }

bool IdentitaetVon(int ordner, const std::string& name, Identitaet& identitaet) {
  if (HatNul(name)) {
    errno = EINVAL;
    return false;
  }
  return StatxIdentitaet(ordner, name.c_str(), AT_SYMLINK_NOFOLLOW, identitaet);
}

bool DasselbeObjekt(const Identitaet& damals, const Identitaet& jetzt) {
  return damals.geraet == jetzt.geraet && damals.inode == jetzt.inode &&
         (damals.geburtNs == 0 || jetzt.geburtNs == 0 || damals.geburtNs == jetzt.geburtNs) &&
         (damals.generation == 0 || jetzt.generation == 0 || damals.generation == jetzt.generation);
}

std::error_code UmbenennenOhneErsetzen(int ordner, const std::string& von, const std::string& nach) {
  if (HatNul(von) || HatNul(nach)) return Ungueltig();
  if (::syscall(SYS_renameat2, ordner, von.c_str(), ordner, nach.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Systemfehler();
  // A link fails when the name is taken; a folder cannot be linked.
  if (::linkat(ordner, von.c_str(), ordner, nach.c_str(), 0) == 0) {
    if (::unlinkat(ordner, von.c_str(), 0) == 0) return {};
    const std::error_code fehler = Systemfehler();
    ::unlinkat(ordner, nach.c_str(), 0);
    return fehler;
  }
  if (errno == EEXIST || errno == ENOENT) return Systemfehler();
  struct stat st;
  if (::fstatat(ordner, nach.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return std::make_error_code(std::errc::file_exists);
  if (errno != ENOENT) return Systemfehler();
  if (::renameat(ordner, von.c_str(), ordner, nach.c_str()) != 0) return Systemfehler();
  return {};
}

std::error_code VerzeichnisAnlegen(int ordner, const std::string& name, Identitaet* identitaet) {
  if (HatNul(name)) return Ungueltig();
  if (::mkdirat(ordner, name.c_str(), 0777) != 0) return Systemfehler();
  // Looked up once, without following a link, right after mkdir on this thread: what another
  // program may have put there meanwhile is recorded as itself, and undo finds it changed.
  if (identitaet != nullptr && !StatxIdentitaet(ordner, name.c_str(), AT_SYMLINK_NOFOLLOW, *identitaet))
    *identitaet = Identitaet{};
  return {};
}

std::error_code LeeresVerzeichnisEntfernen(const std::string& pfad) {
  if (HatNul(pfad)) return Ungueltig();
  if (::rmdir(pfad.c_str()) != 0) return Systemfehler();
  return {};
}

std::error_code DateiExklusivAnlegen(const std::string& pfad) { return DateiExklusivAnlegen(AT_FDCWD, pfad); }

std::error_code InhaltKopieren(int quelle, int ziel) {
  if (::ioctl(ziel, FICLONE, quelle) == 0) return {};
  // No shared blocks here (another file system, or one that cannot): the bytes themselves, by the
  // kernel where it can, from where a failed way left off.
  loff_t von = 0;
  loff_t nach = 0;
  for (;;) {
    const ssize_t n = ::copy_file_range(quelle, &von, ziel, &nach, std::size_t{1} << 30, 0);
    if (n == 0) return {};
    if (n > 0 || errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF)
      return Systemfehler();
    break;
  }
  char puffer[1 << 16];
  for (;;) {
    const ssize_t n = ::pread(quelle, puffer, sizeof puffer, von);
    if (n == 0) return {};
    if (n < 0) {
      if (errno == EINTR) continue;
      return Systemfehler();
    }
    for (ssize_t geschrieben = 0; geschrieben < n;) {
      const ssize_t m = ::pwrite(ziel, puffer + geschrieben, static_cast<std::size_t>(n - geschrieben), nach);
      if (m < 0) {
        if (errno == EINTR) continue;
        return Systemfehler();
      }
      geschrieben += m;
      nach += m;
    }
    von += n;
  }
}

std::error_code DateiExklusivAnlegen(int ordner, const std::string& name, Identitaet* identitaet, int vorlage) {
  if (HatNul(name)) return Ungueltig();
  const int fd = ::openat(ordner, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return Systemfehler();
  if (vorlage >= 0) {
    if (const std::error_code fehler = InhaltKopieren(vorlage, fd)) {
      // Only the file made here goes: another program may have put something under its name meanwhile.
      struct stat eigen, dort;
      if (::fstat(fd, &eigen) == 0 && ::fstatat(ordner, name.c_str(), &dort, AT_SYMLINK_NOFOLLOW) == 0 &&
          eigen.st_dev == dort.st_dev && eigen.st_ino == dort.st_ino)
        ::unlinkat(ordner, name.c_str(), 0);
      ::close(fd);
      return fehler;
    }
  }
  if (identitaet != nullptr) {
    *identitaet = Identitaet{};
    IdentitaetVon(fd, *identitaet);
  }
  if (::close(fd) != 0 && errno != EINTR) return Systemfehler();
  return {};
}

std::error_code VerzeichnisLesen(const std::string& ordner,
                                 const std::function<bool(const VerzeichnisEintrag&)>& eintrag) {
  if (HatNul(ordner)) return Ungueltig();
  // The entries straight from the kernel into a buffer on the stack: opendir would also ask for
  // the folder's attributes and take a buffer from the heap, for every folder read.
  const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Systemfehler();
  alignas(dirent64) char puffer[32 * 1024];
  std::error_code fehler;
  for (bool weiter = true; weiter;) {
    const ssize_t gelesen = ::getdents64(fd, puffer, sizeof puffer);
    if (gelesen <= 0) {
      if (gelesen < 0) fehler = Systemfehler();
      break;
    }
    for (ssize_t stelle = 0; stelle < gelesen && weiter;) {
      const auto* e = reinterpret_cast<const dirent64*>(puffer + stelle);
      stelle += e->d_reclen;
      const char* name = e->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      VerzeichnisEintrag info;
      info.name = std::string_view(name, std::strlen(name));
      unsigned char typ = e->d_type;
      struct stat st;
      if (typ == DT_UNKNOWN) {
        typ = DT_REG;  // vanished meanwhile: reported as a non-folder
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
          if (S_ISDIR(st.st_mode)) typ = DT_DIR;
          else if (S_ISLNK(st.st_mode)) typ = DT_LNK;
        }
      }
      if (typ == DT_DIR) {
        info.istVerzeichnis = true;
      } else if (typ == DT_LNK) {
        info.istVerknuepfung = true;
        info.istVerzeichnis = ::fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
      }
      weiter = eintrag(info);
    }
  }
  ::close(fd);
  return fehler;
}

unsigned OrdnerFaeden() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

unsigned FaedenFuer(const std::string& ordner) {
  struct statfs system {};
  if (HatNul(ordner) || ::statfs(ordner.c_str(), &system) != 0) return OrdnerFaeden();
  constexpr unsigned long kUeberNetz[] = {
      0x65735546,  // FUSE: sshfs, SMB through gvfs, cloud drives, exFAT and NTFS drivers
      0x6969,      // NFS
      0xFF534D42,  // CIFS
      0xFE534D42,  // SMB2/3
      0x517B,      // SMB
      0x01021997,  // 9p
      0x00C36400,  // Ceph
      0x5346414F,  // AFS
      0x6B414653,  // kAFS
      0x73757245,  // Coda
      0x564C,      // NCP
      0x0BD00BD0,  // Lustre
      0x01161970,  // GFS2
      0x7461636F,  // OCFS2
  };
  const auto art = static_cast<unsigned long>(system.f_type) & 0xFFFFFFFFul;
  return std::find(std::begin(kUeberNetz), std::end(kUeberNetz), art) != std::end(kUeberNetz) ? kNetzFaeden
                                                                                            : OrdnerFaeden();
}

bool AllesLesen(int fd, std::string& text, std::size_t hoechstens) {
  // Grown step by step, a large text would be copied on the way.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    text.reserve(text.size() + std::min(static_cast<std::size_t>(st.st_size), hoechstens));
  char puffer[1 << 16];
  while (text.size() < hoechstens) {
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(puffer, static_cast<std::size_t>(n));
  }
  return true;
}

bool AllesSchreiben(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void OrdnerSichern(const std::string& ordner) {
  const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace ordalis::plattform
