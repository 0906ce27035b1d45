#include "platform/Dateisystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  DIR* verzeichnis = ::opendir(ordner.c_str());
  if (verzeichnis == nullptr) return Systemfehler();
  const int fd = ::dirfd(verzeichnis);
  std::error_code fehler;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(verzeichnis);
    if (e == nullptr) {
      if (errno != 0) fehler = Systemfehler();
      break;
    }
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
    if (!eintrag(info)) break;
  }
  ::closedir(verzeichnis);
  return fehler;
}

}  // namespace ordalis::plattform
