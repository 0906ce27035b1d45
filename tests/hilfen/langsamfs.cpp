// langsamfs: a slow file system for tests and benchmarks, standing in for a network share where
// every file-system call waits for the network. It passes every call through to a backing folder
// and makes each call wait a fixed time first; calls are served on many threads, so calls made
// side by side overlap as they do on a real share. Seen from Ordalis it is a FUSE mount
// ("fuse.langsamfs" in /proc/mounts), which Ordalis treats like any share it does not know.
//
//   langsamfs QUELLE ZIEL --verzoegerung=MS [--zwischenspeicher=S] [--zaehler=DATEI] [--halt=DATEI]
//             [--aufrufer=DATEI] [-f] [-o OPT]
//   fusermount3 -u ZIEL                      (unmounts it; root may also use umount ZIEL)
//
// QUELLE  the backing folder, whose entries appear below ZIEL (an empty folder, the mount point).
// --verzoegerung=MS   milliseconds each call waits before it is carried out (0.5, 1, 5, 20 ...).
// --zwischenspeicher=S  seconds the kernel may keep names, their absence and attributes without
//                     asking again (a share's attribute cache); default 0, every look-up is a call.
// --zaehler=DATEI     after each call begins and ends, DATEI (outside the mount) holds
//                     "BEGONNEN LAUFEND\n": the calls begun so far and those in progress.
// --halt=DATEI        while DATEI (outside the mount) exists, every call waits after its delay
//                     until it is gone: a share that hangs, for as long as a test needs one.
// --aufrufer=DATEI    each call appends a line "TID CALL PATH" to DATEI (outside the mount): the
//                     thread that made it (its id as gettid gives it), what it asked and where.
// -f  stays in the foreground (tests start it as their child and end it by unmounting);
// other FUSE options as usual (-o max_threads=N; libfuse 3.14 says "Ignoring invalid max threads
// value" at every start, of its own default of 10 threads, and goes on).
//
// Served: look-up and attributes, mkdir, rmdir, create (O_EXCL kept), open, read, write, release,
// unlink, rename (with its flags), symlink, readlink, link, chmod, chown, truncate, utimens,
// readdir (with the entry kinds; a listing waits once, as a share hands many names in one answer),
// access, statfs, fsync. Inode numbers are the backing folder's; birth times, file flags and
// ioctls are not passed on (as on most shares), flock stays in the kernel.
// Side by side means what the kernel lets through: it makes changes in one folder (mkdir, create,
// unlink, rename) one at a time for every file system, and on this kernel look-ups in one folder
// too; calls in different folders overlap.
#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace {

struct Einstellungen {
  char* verzoegerung = nullptr;
  char* zwischenspeicher = nullptr;
  char* zaehler = nullptr;
  char* halt = nullptr;
  char* aufrufer = nullptr;
};

int gQuelle = -1;       // the backing folder, opened O_PATH
timespec gWarten{};     // the delay of each call
double gSpeicher = 0;   // seconds the kernel keeps what it learnt
int gZaehler = -1;      // the counter file, or -1
const char* gHalt = nullptr;  // the file that holds every call while it exists
int gAufrufer = -1;           // the file of the callers, or -1
std::mutex gZaehlerSperre;
unsigned long long gBegonnen = 0;
long gLaufend = 0;

// Under gZaehlerSperre, so the file never goes back to an older count.
void ZaehlerSchreiben() {
  if (gZaehler < 0) return;
  char zeile[64];
  const int n = std::snprintf(zeile, sizeof zeile, "%llu %ld\n", gBegonnen, gLaufend);
  // Padded, so that a shorter line never leaves a tail of a longer one.
  char voll[48];
  std::memset(voll, ' ', sizeof voll);
  std::memcpy(voll, zeile, std::min<std::size_t>(n, sizeof voll));
  voll[sizeof voll - 1] = '\n';
  if (::pwrite(gZaehler, voll, sizeof voll, 0) < 0) {
    // Counting is a help for tests; the file system works on without it.
  }
}

void Schlafen(timespec dauer) {
  while (::nanosleep(&dauer, &dauer) != 0 && errno == EINTR) {
  }
}

// Every call: counted (and its caller noted), then it waits the round trip before the backing
// folder is asked.
class Aufruf {
 public:
  explicit Aufruf(const char* was, const char* pfad = "") {
    {
      const std::lock_guard<std::mutex> halten(gZaehlerSperre);
      ++gBegonnen;
      ++gLaufend;
      ZaehlerSchreiben();
      if (gAufrufer >= 0) {
        const std::string zeile =
            std::to_string(fuse_get_context()->pid) + " " + was + " " + pfad + "\n";
        if (::write(gAufrufer, zeile.data(), zeile.size()) < 0) {
          // Noting callers is a help for tests; the file system works on without it.
        }
      }
    }
    Schlafen(gWarten);
    while (gHalt != nullptr && ::access(gHalt, F_OK) == 0) Schlafen({0, 1'000'000});
  }
  ~Aufruf() {
    const std::lock_guard<std::mutex> halten(gZaehlerSperre);
    --gLaufend;
    ZaehlerSchreiben();
  }
  Aufruf(const Aufruf&) = delete;
  Aufruf& operator=(const Aufruf&) = delete;
};

// The path below the backing folder: "/a/b" -> "a/b", "/" -> ".".
const char* Relativ(const char* pfad) {
  while (*pfad == '/') ++pfad;
  return *pfad == '\0' ? "." : pfad;
}

int Ergebnis(int rueckgabe) { return rueckgabe < 0 ? -errno : 0; }

void* Anfangen(fuse_conn_info* verbindung, fuse_config* cfg) {
  // Look-ups and listings in one folder side by side, as a share serves them.
  if ((verbindung->capable & FUSE_CAP_PARALLEL_DIROPS) != 0) verbindung->want |= FUSE_CAP_PARALLEL_DIROPS;
  cfg->use_ino = 1;
  cfg->readdir_ino = 1;
  cfg->hard_remove = 1;  // no ".fuse_hidden" files for open files removed
  cfg->nullpath_ok = 0;
  cfg->entry_timeout = gSpeicher;
  cfg->negative_timeout = gSpeicher;
  cfg->attr_timeout = gSpeicher;
  return nullptr;
}

int Attribute(const char* pfad, struct stat* st, fuse_file_info* fi) {
  Aufruf a("getattr", pfad);
  if (fi != nullptr) return Ergebnis(::fstat(static_cast<int>(fi->fh), st));
  return Ergebnis(::fstatat(gQuelle, Relativ(pfad), st, AT_SYMLINK_NOFOLLOW | AT_EMPTY_PATH));
}

int Zugriff(const char* pfad, int art) {
  Aufruf a("access", pfad);
  return Ergebnis(::faccessat(gQuelle, Relativ(pfad), art, AT_EACCESS));
}

int VerknuepfungLesen(const char* pfad, char* puffer, size_t groesse) {
  Aufruf a("readlink", pfad);
  const ssize_t n = ::readlinkat(gQuelle, Relativ(pfad), puffer, groesse - 1);
  if (n < 0) return -errno;
  puffer[n] = '\0';
  return 0;
}

struct Ordnerlesen {
  DIR* ordner;
};

int OrdnerOeffnen(const char* pfad, fuse_file_info* fi) {
  Aufruf a("opendir", pfad);
  const int fd = ::openat(gQuelle, Relativ(pfad), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* ordner = ::fdopendir(fd);
  if (ordner == nullptr) {
    const int fehler = errno;
    ::close(fd);
    return -fehler;
  }
  fi->fh = reinterpret_cast<uint64_t>(ordner);
  return 0;
}

int OrdnerLesen(const char*, void* puffer, fuse_fill_dir_t fuellen, off_t, fuse_file_info* fi,
                fuse_readdir_flags) {
  Aufruf a("readdir");
  DIR* ordner = reinterpret_cast<DIR*>(fi->fh);
  ::rewinddir(ordner);
  errno = 0;
  while (const dirent* e = ::readdir(ordner)) {
    struct stat st {};
    st.st_ino = e->d_ino;
    st.st_mode = static_cast<mode_t>(DTTOIF(e->d_type));
    if (fuellen(puffer, e->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) break;
  }
  return -errno;
}

int OrdnerSchliessen(const char*, fuse_file_info* fi) {
  Aufruf a("releasedir");
  ::closedir(reinterpret_cast<DIR*>(fi->fh));
  return 0;
}

int OrdnerAnlegen(const char* pfad, mode_t modus) {
  Aufruf a("mkdir", pfad);
  return Ergebnis(::mkdirat(gQuelle, Relativ(pfad), modus));
}

int OrdnerEntfernen(const char* pfad) {
  Aufruf a("rmdir", pfad);
  return Ergebnis(::unlinkat(gQuelle, Relativ(pfad), AT_REMOVEDIR));
}

int Entfernen(const char* pfad) {
  Aufruf a("unlink", pfad);
  return Ergebnis(::unlinkat(gQuelle, Relativ(pfad), 0));
}

int VerknuepfungAnlegen(const char* ziel, const char* pfad) {
  Aufruf a("symlink", pfad);
  return Ergebnis(::symlinkat(ziel, gQuelle, Relativ(pfad)));
}

int Umbenennen(const char* von, const char* nach, unsigned int merkmale) {
  Aufruf a("rename", von);
  return Ergebnis(::renameat2(gQuelle, Relativ(von), gQuelle, Relativ(nach), merkmale));
}

int HarteVerknuepfung(const char* von, const char* nach) {
  Aufruf a("link", von);
  return Ergebnis(::linkat(gQuelle, Relativ(von), gQuelle, Relativ(nach), 0));
}

int RechteSetzen(const char* pfad, mode_t modus, fuse_file_info* fi) {
  Aufruf a("chmod", pfad);
  if (fi != nullptr) return Ergebnis(::fchmod(static_cast<int>(fi->fh), modus));
  return Ergebnis(::fchmodat(gQuelle, Relativ(pfad), modus, 0));
}

int BesitzerSetzen(const char* pfad, uid_t benutzer, gid_t gruppe, fuse_file_info* fi) {
  Aufruf a("chown", pfad);
  if (fi != nullptr) return Ergebnis(::fchown(static_cast<int>(fi->fh), benutzer, gruppe));
  return Ergebnis(::fchownat(gQuelle, Relativ(pfad), benutzer, gruppe, AT_SYMLINK_NOFOLLOW));
}

int Kuerzen(const char* pfad, off_t groesse, fuse_file_info* fi) {
  Aufruf a("truncate", pfad);
  if (fi != nullptr) return Ergebnis(::ftruncate(static_cast<int>(fi->fh), groesse));
  const int fd = ::openat(gQuelle, Relativ(pfad), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  const int ergebnis = Ergebnis(::ftruncate(fd, groesse));
  ::close(fd);
  return ergebnis;
}

int ZeitenSetzen(const char* pfad, const timespec zeiten[2], fuse_file_info* fi) {
  Aufruf a("utimens", pfad);
  if (fi != nullptr) return Ergebnis(::futimens(static_cast<int>(fi->fh), zeiten));
  return Ergebnis(::utimensat(gQuelle, Relativ(pfad), zeiten, AT_SYMLINK_NOFOLLOW));
}

int Anlegen(const char* pfad, mode_t modus, fuse_file_info* fi) {
  Aufruf a("create", pfad);
  // The flags as given, O_EXCL included: an entry made meanwhile by someone else is refused here.
  const int fd = ::openat(gQuelle, Relativ(pfad), fi->flags | O_CLOEXEC, modus);
  if (fd < 0) return -errno;
  fi->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Oeffnen(const char* pfad, fuse_file_info* fi) {
  Aufruf a("open", pfad);
  const int fd = ::openat(gQuelle, Relativ(pfad), fi->flags | O_CLOEXEC);
  if (fd < 0) return -errno;
  fi->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Lesen(const char*, char* puffer, size_t groesse, off_t stelle, fuse_file_info* fi) {
  Aufruf a("read");
  const ssize_t n = ::pread(static_cast<int>(fi->fh), puffer, groesse, stelle);
  return n < 0 ? -errno : static_cast<int>(n);
}

int Schreiben(const char*, const char* puffer, size_t groesse, off_t stelle, fuse_file_info* fi) {
  Aufruf a("write");
  const ssize_t n = ::pwrite(static_cast<int>(fi->fh), puffer, groesse, stelle);
  return n < 0 ? -errno : static_cast<int>(n);
}

int Belegung(const char*, struct statvfs* st) {
  Aufruf a("statfs");
  return Ergebnis(::fstatvfs(gQuelle, st));
}

int Freigeben(const char*, fuse_file_info* fi) {
  Aufruf a("release");
  ::close(static_cast<int>(fi->fh));
  return 0;
}

int Sichern(const char*, int, fuse_file_info* fi) {
  Aufruf a("fsync");
  return Ergebnis(::fsync(static_cast<int>(fi->fh)));
}

fuse_operations Aufrufe() {
  fuse_operations o{};
  o.init = Anfangen;
  o.getattr = Attribute;
  o.access = Zugriff;
  o.readlink = VerknuepfungLesen;
  o.opendir = OrdnerOeffnen;
  o.readdir = OrdnerLesen;
  o.releasedir = OrdnerSchliessen;
  o.mkdir = OrdnerAnlegen;
  o.rmdir = OrdnerEntfernen;
  o.unlink = Entfernen;
  o.symlink = VerknuepfungAnlegen;
  o.rename = Umbenennen;
  o.link = HarteVerknuepfung;
  o.chmod = RechteSetzen;
  o.chown = BesitzerSetzen;
  o.truncate = Kuerzen;
  o.utimens = ZeitenSetzen;
  o.create = Anlegen;
  o.open = Oeffnen;
  o.read = Lesen;
  o.write = Schreiben;
  o.statfs = Belegung;
  o.release = Freigeben;
  o.fsync = Sichern;
  return o;
}

const fuse_opt kOptionen[] = {
    {"--verzoegerung=%s", offsetof(Einstellungen, verzoegerung), 0},
    {"--zwischenspeicher=%s", offsetof(Einstellungen, zwischenspeicher), 0},
    {"--zaehler=%s", offsetof(Einstellungen, zaehler), 0},
    {"--halt=%s", offsetof(Einstellungen, halt), 0},
    {"--aufrufer=%s", offsetof(Einstellungen, aufrufer), 0},
    FUSE_OPT_END,
};

// A number of at least 0 from the whole text, else -1.
double Zahl(const char* text) {
  if (text == nullptr || *text == '\0') return -1;
  char* ende = nullptr;
  const double wert = std::strtod(text, &ende);
  return *ende == '\0' && wert >= 0 ? wert : -1;
}

int Benutzung() {
  std::fprintf(stderr,
               "Benutzung: langsamfs QUELLE ZIEL --verzoegerung=MS [--zwischenspeicher=S] [--zaehler=DATEI] "
               "[--halt=DATEI] [--aufrufer=DATEI] [-f] [-o OPTION]\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // QUELLE is the first argument that is not an option; the rest goes to FUSE.
  int quelleStelle = -1;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      if (std::strcmp(argv[i], "-o") == 0) ++i;
      continue;
    }
    quelleStelle = i;
    break;
  }
  if (quelleStelle < 0) return Benutzung();
  gQuelle = ::open(argv[quelleStelle], O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (gQuelle < 0) {
    std::fprintf(stderr, "langsamfs: %s: %s\n", argv[quelleStelle], std::strerror(errno));
    return 1;
  }
  fuse_args args = FUSE_ARGS_INIT(0, nullptr);
  fuse_opt_add_arg(&args, argv[0]);
  for (int i = 1; i < argc; ++i)
    if (i != quelleStelle) fuse_opt_add_arg(&args, argv[i]);
  Einstellungen e;
  if (fuse_opt_parse(&args, &e, kOptionen, nullptr) != 0) return Benutzung();
  const double ms = Zahl(e.verzoegerung);
  const double speicher = e.zwischenspeicher == nullptr ? 0 : Zahl(e.zwischenspeicher);
  if (ms < 0 || speicher < 0) return Benutzung();
  gWarten.tv_sec = static_cast<time_t>(ms / 1000);
  gWarten.tv_nsec = static_cast<long>((ms - static_cast<double>(gWarten.tv_sec) * 1000) * 1e6);
  gSpeicher = speicher;
  // The daemon leaves its folder for "/": a relative name is made whole first.
  static std::string halt;
  if (e.halt != nullptr) {
    halt = e.halt;
    char hier[4096];
    if (halt.front() != '/' && ::getcwd(hier, sizeof hier) != nullptr) halt = std::string(hier) + "/" + halt;
    gHalt = halt.c_str();
  }
  if (e.zaehler != nullptr) {
    gZaehler = ::open(e.zaehler, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (gZaehler < 0) {
      std::fprintf(stderr, "langsamfs: %s: %s\n", e.zaehler, std::strerror(errno));
      return 1;
    }
    ZaehlerSchreiben();
  }
  if (e.aufrufer != nullptr) {
    gAufrufer = ::open(e.aufrufer, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (gAufrufer < 0) {
      std::fprintf(stderr, "langsamfs: %s: %s\n", e.aufrufer, std::strerror(errno));
      return 1;
    }
  }
  const fuse_operations aufrufe = Aufrufe();
  return fuse_main(args.argc, args.argv, &aufrufe, nullptr);
}
