#include "lib/Protokollablage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace ordalis {

namespace {

bool Endet(const std::string& text, std::string_view endung) {
  return text.size() >= endung.size() && text.compare(text.size() - endung.size(), endung.size(), endung) == 0;
}

bool IstJournal(const std::string& datei) { return Endet(datei, ".teil"); }

// The names of the folder's record files, oldest first, and the other files.
void Dateien(const std::string& ordner, std::vector<std::string>& protokolle, std::vector<std::string>* fremd) {
  DIR* verzeichnis = ::opendir(ordner.c_str());
  if (verzeichnis == nullptr) return;
  while (const dirent* e = ::readdir(verzeichnis)) {
    const std::string name = e->d_name;
    if (name.empty() || name.front() == '.' || Endet(name, ".beiseite")) continue;
    if (IstProtokollName(name))
      protokolle.push_back(name);
    else if (fremd != nullptr)
      fremd->push_back(ordner + "/" + name);
  }
  ::closedir(verzeichnis);
  std::sort(protokolle.begin(), protokolle.end());
  if (fremd != nullptr) std::sort(fremd->begin(), fremd->end());
}

enum class Oeffnung { Offen, Laeuft, Fremd };

// Opens a record file of the user's, locked as asked (without waiting).
Oeffnung Oeffnen(const std::string& datei, int sperre, int& fd) {
  fd = ::open(datei.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? Oeffnung::Laeuft : Oeffnung::Fremd;  // gone: taken by someone meanwhile
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    fd = -1;
    return Oeffnung::Fremd;
  }
  if (::flock(fd, sperre | LOCK_NB) != 0) {
    ::close(fd);
    fd = -1;
    return Oeffnung::Laeuft;
  }
  return Oeffnung::Offen;
}

// The text of a record file; nothing when it cannot be read or is larger than any record, which
// is told by its size before anything is read (and by what it gives, should it grow meanwhile).
std::optional<std::string> Inhalt(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kProtokollGroesstens)
    return std::nullopt;
  std::string text;
  if (!plattform::AllesLesen(fd, text, kProtokollGroesstens + 1) || text.size() > kProtokollGroesstens)
    return std::nullopt;
  return text;
}

std::optional<Laufprotokoll> Lesen(int fd, const std::string& datei) {
  const std::optional<std::string> text = Inhalt(fd);
  if (!text) return std::nullopt;
  std::optional<Laufprotokoll> p = ProtokollLesen(*text, IstJournal(datei));
  if (p) p->datei = datei;
  return p;
}

// Syncs the folder of a record file.
void OrdnerDerDateiSichern(const std::string& datei) {
  plattform::OrdnerSichern(datei.substr(0, datei.rfind('/') + 1));
}

// Whether the path still names the open file.
bool DieselbeDatei(int fd, const std::string& datei) {
  struct stat offen, jetzt;
  return ::fstat(fd, &offen) == 0 && ::lstat(datei.c_str(), &jetzt) == 0 && offen.st_dev == jetzt.st_dev &&
         offen.st_ino == jetzt.st_ino;
}

}  // namespace

std::string ProtokollOrdner() {
  const char* zustand = std::getenv("XDG_STATE_HOME");
  if (zustand != nullptr && zustand[0] == '/') return std::string(zustand) + "/ordalis";
  const char* heim = std::getenv("HOME");
  if (heim != nullptr && heim[0] == '/') return std::string(heim) + "/.local/state/ordalis";
  return {};
}

bool IstProtokollName(const std::string& name) {
  const bool lauf = Endet(name, ".lauf");
  if (!lauf && !Endet(name, ".teil")) return false;
  const std::string_view stamm = std::string_view(name).substr(0, name.size() - 5);
  if (stamm.size() < 22 || stamm[20] != '-') return false;
  const auto ziffern = [](std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return ziffern(stamm.substr(0, 20)) && ziffern(stamm.substr(21));
}

Protokollbestand ProtokolleLesen(const std::string& ordner) {
  Protokollbestand bestand;
  std::vector<std::string> namen;
  Dateien(ordner, namen, &bestand.fremd);
  for (auto it = namen.rbegin(); it != namen.rend(); ++it) {
    Protokollfund fund;
    fund.datei = ordner + "/" + *it;
    int fd = -1;
    const Oeffnung o = Oeffnen(fund.datei, LOCK_SH, fd);
    if (o == Oeffnung::Fremd) {
      bestand.fremd.push_back(fund.datei);
      continue;
    }
    if (o == Oeffnung::Laeuft) {
      // Its head tells its target; it was written before the file got its name. The rest may be
      // large and is not needed.
      fd = ::open(fund.datei.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
      if (fd < 0) continue;  // gone meanwhile
      fund.laeuft = true;
      std::string text;
      if (plattform::AllesLesen(fd, text, 65536)) {
        fund.protokoll = ProtokollLesen(text, true);
        if (fund.protokoll) fund.protokoll->datei = fund.datei;
      }
      ::close(fd);
    } else {
      const std::optional<std::string> text = Inhalt(fd);
      ::close(fd);
      // A journal of a run that died before it held anything: nothing to undo, nothing damaged.
      if (text && IstJournal(fund.datei) && text->find_first_not_of('\0') == std::string::npos) continue;
      if (text) fund.protokoll = ProtokollLesen(*text, IstJournal(fund.datei));
      if (fund.protokoll) fund.protokoll->datei = fund.datei;
    }
    bestand.funde.push_back(std::move(fund));
  }
  return bestand;
}

namespace {

constexpr std::string_view kNeu = ".neu";
constexpr std::string_view kRest = ".rest-";
constexpr std::size_t kZufall = 6;  // mkstemp's XXXXXX

// The record whose writer a hidden rewrite's file belongs to: "NAME" of ".NAME.neu" (NAME a
// journal) and of ".NAME.rest-XXXXXX" (NAME any record); empty when the name is neither.
std::string Eigner(const std::string& name) {
  if (name.size() < 2 || name.front() != '.') return {};
  std::string eigner;
  if (Endet(name, kNeu)) {
    eigner = name.substr(1, name.size() - 1 - kNeu.size());
    if (!IstJournal(eigner)) return {};
  } else if (name.size() > kRest.size() + kZufall &&
             name.compare(name.size() - kZufall - kRest.size(), kRest.size(), kRest) == 0) {
    eigner = name.substr(1, name.size() - 1 - kRest.size() - kZufall);
  }
  return IstProtokollName(eigner) ? eigner : std::string();
}

// Whether somebody holds the lock of the file.
bool Gesperrt(int ordner, const std::string& name) {
  const int fd = ::openat(ordner, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  const bool gesperrt = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (fd >= 0) ::close(fd);
  return gesperrt;
}

}  // namespace

void UeberbleibselEntfernen(const std::string& ordner) {
  DIR* verzeichnis = ::opendir(ordner.c_str());
  if (verzeichnis == nullptr) return;
  const int fd = ::dirfd(verzeichnis);
  const std::int64_t jetzt = static_cast<std::int64_t>(std::time(nullptr));
  while (const dirent* e = ::readdir(verzeichnis)) {
    const std::string name = e->d_name;
    const std::string eigner = Eigner(name);
    bool tot = !eigner.empty() && !Gesperrt(fd, eigner);
    // An older version's rest, named without its record: only its age tells.
    struct stat st;
    if (eigner.empty() && name.size() == kRest.size() + kZufall && name.compare(0, kRest.size(), kRest) == 0)
      tot = ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            jetzt - static_cast<std::int64_t>(st.st_mtim.tv_sec) > 3600;
    if (tot) ::unlinkat(fd, name.c_str(), 0);
  }
  ::closedir(verzeichnis);
}

void AeltesteEntfernen(const std::string& ordner) {
  UeberbleibselEntfernen(ordner);
  std::vector<std::string> namen;
  Dateien(ordner, namen, nullptr);
  // By when each record was last finished (the rename that finished it changes that), not by when
  // its run began: a long run's record, finished last, is the newest.
  struct Datei {
    std::string pfad;
    int fd;
    std::int64_t fertig;
  };
  std::vector<Datei> dateien;
  for (const std::string& name : namen) {
    Datei d{ordner + "/" + name, -1, 0};
    struct stat st;
    if (Oeffnen(d.pfad, LOCK_EX, d.fd) != Oeffnung::Offen) continue;
    if (::fstat(d.fd, &st) == 0) d.fertig = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    dateien.push_back(std::move(d));
  }
  // Within one tick of the file system's clock, by the begin in the name.
  std::sort(dateien.begin(), dateien.end(), [](const Datei& a, const Datei& b) {
    return a.fertig != b.fertig ? a.fertig > b.fertig : a.pfad > b.pfad;
  });
  for (std::size_t i = 0; i < dateien.size(); ++i) {
    if (i >= kProtokolleHoechstens && DieselbeDatei(dateien[i].fd, dateien[i].pfad)) ::unlink(dateien[i].pfad.c_str());
    ::close(dateien[i].fd);
  }
}

bool Beiseitelegen(const std::string& datei) {
  const std::string name = datei.substr(datei.rfind('/') + 1);
  if (!IstProtokollName(name)) {
    errno = EINVAL;
    return false;
  }
  int fd = -1;
  const Oeffnung o = Oeffnen(datei, LOCK_EX, fd);
  if (o != Oeffnung::Offen) {
    errno = o == Oeffnung::Laeuft ? EBUSY : EPERM;
    return false;
  }
  const bool ok = ::rename(datei.c_str(), (datei + ".beiseite").c_str()) == 0;
  ::close(fd);
  if (ok) OrdnerDerDateiSichern(datei);
  return ok;
}

std::optional<GesperrtesProtokoll> GesperrtesProtokoll::Sperren(const std::string& datei, Grund* grund) {
  Grund g = Grund::Gesperrt;
  int fd = -1;
  const Oeffnung o = Oeffnen(datei, LOCK_EX, fd);
  std::optional<Laufprotokoll> p;
  if (o == Oeffnung::Offen) p = Lesen(fd, datei);
  if (o == Oeffnung::Laeuft) g = ::access(datei.c_str(), F_OK) == 0 ? Grund::Laeuft : Grund::Fehlt;
  if (o == Oeffnung::Fremd || (o == Oeffnung::Offen && !p)) g = Grund::Beschaedigt;
  if (grund != nullptr) *grund = g;
  if (g != Grund::Gesperrt) {
    if (fd >= 0) ::close(fd);
    return std::nullopt;
  }
  return GesperrtesProtokoll(fd, std::move(*p));
}

GesperrtesProtokoll::GesperrtesProtokoll(GesperrtesProtokoll&& anderes) noexcept
    : fd_(anderes.fd_), protokoll_(std::move(anderes.protokoll_)) {
  anderes.fd_ = -1;
}

GesperrtesProtokoll& GesperrtesProtokoll::operator=(GesperrtesProtokoll&& anderes) noexcept {
  std::swap(fd_, anderes.fd_);
  std::swap(protokoll_, anderes.protokoll_);
  return *this;
}

GesperrtesProtokoll::~GesperrtesProtokoll() {
  if (fd_ >= 0) ::close(fd_);
}

bool GesperrtesProtokoll::Ersetzen(std::vector<ProtokollEintrag> behalten) {
  const std::string& datei = protokoll_.datei;
  if (fd_ < 0 || !DieselbeDatei(fd_, datei)) return false;
  if (behalten.empty()) {
    const bool ok = ::unlink(datei.c_str()) == 0;
    if (ok) OrdnerDerDateiSichern(datei);
    return ok;
  }
  Laufprotokoll rest = protokoll_;
  rest.eintraege = std::move(behalten);
  rest.offen.clear();
  rest.stand = Protokollstand::Rest;
  rest.restZeit = static_cast<std::int64_t>(std::time(nullptr));
  // A journal of a run that broke off becomes a finished record of what is left.
  std::string ziel = datei;
  if (IstJournal(ziel)) ziel.replace(ziel.size() - 5, 5, ".lauf");
  // Named after the record it replaces, whose lock tells while it is being written (UeberbleibselEntfernen).
  const std::size_t schnitt = datei.rfind('/') + 1;
  std::string temporaer = datei.substr(0, schnitt) + "." + datei.substr(schnitt) + std::string(kRest) + "XXXXXX";
  const int fd = ::mkstemp(temporaer.data());
  if (fd < 0) return false;
  const bool geschrieben = plattform::AllesSchreiben(fd, ProtokollText(rest)) && ::fdatasync(fd) == 0;
  bool ok = ::close(fd) == 0 && geschrieben && DieselbeDatei(fd_, datei) &&
            ::rename(temporaer.c_str(), ziel.c_str()) == 0;
  if (!ok) {
    ::unlink(temporaer.c_str());
    return false;
  }
  if (ziel != datei) ::unlink(datei.c_str());
  OrdnerDerDateiSichern(datei);
  protokoll_ = std::move(rest);
  protokoll_.datei = ziel;
  return true;
}

}  // namespace ordalis
