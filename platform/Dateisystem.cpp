#include "platform/Dateisystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace ordalis::plattform {

namespace {

std::error_code Systemfehler() { return {errno, std::generic_category()}; }

bool HatNul(const std::string& pfad) { return pfad.find('\0') != std::string::npos; }

std::error_code Ungueltig() { return std::make_error_code(std::errc::invalid_argument); }

}  // namespace

EintragArt ArtVon(const std::string& pfad) {
  if (HatNul(pfad)) return EintragArt::Fehlt;
  struct stat st;
  if (::stat(pfad.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? EintragArt::Verzeichnis : EintragArt::Datei;
  // A dangling link (or a link loop) still occupies the name.
  if (::lstat(pfad.c_str(), &st) == 0) return EintragArt::Datei;
  return EintragArt::Fehlt;
}

std::error_code VerzeichnisAnlegen(const std::string& pfad) { return VerzeichnisAnlegen(AT_FDCWD, pfad); }

std::error_code VerzeichnisAnlegen(int ordner, const std::string& name) {
  if (HatNul(name)) return Ungueltig();
  if (::mkdirat(ordner, name.c_str(), 0777) != 0) return Systemfehler();
  return {};
}

std::error_code LeeresVerzeichnisEntfernen(const std::string& pfad) {
  if (HatNul(pfad)) return Ungueltig();
  if (::rmdir(pfad.c_str()) != 0) return Systemfehler();
  return {};
}

std::error_code DateiExklusivAnlegen(const std::string& pfad) { return DateiExklusivAnlegen(AT_FDCWD, pfad); }

std::error_code DateiExklusivAnlegen(int ordner, const std::string& name) {
  if (HatNul(name)) return Ungueltig();
  const int fd = ::openat(ordner, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return Systemfehler();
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

bool LeerMitGetrenntenNamen(const std::string& ordner) {
  if (HatNul(ordner)) return false;
  const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  constexpr long kExt4 = 0xEF53, kXfs = 0x58465342, kBtrfs = 0x9123683E, kTmpfs = 0x01021994;
  constexpr int kFaltung = 0x40000000;  // FS_CASEFOLD_FL: names compared without case
  struct statfs system {};
  bool getrennt = ::fstatfs(fd, &system) == 0;
  const long art = static_cast<long>(system.f_type);
  getrennt = getrennt && (art == kExt4 || art == kXfs || art == kBtrfs || art == kTmpfs);
  // A file system that knows no flags has no case folding either.
  int merkmale = 0;
  if (getrennt && ::ioctl(fd, FS_IOC_GETFLAGS, &merkmale) == 0) getrennt = (merkmale & kFaltung) == 0;
  ::close(fd);
  if (!getrennt) return false;
  // Empty: not a single entry, hidden ones included.
  bool leer = true;
  const std::error_code fehler = VerzeichnisLesen(ordner, [&leer](const VerzeichnisEintrag&) { return leer = false; });
  return leer && !fehler;
}

}  // namespace ordalis::plattform
