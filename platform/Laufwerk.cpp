#include "platform/Laufwerk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/Dateisystem.h"

namespace ordalis::plattform {

namespace {

// A field of mountinfo with its escapes ("\040" for a blank) turned back into bytes.
std::string Entschluesselt(std::string_view feld) {
  std::string bytes;
  for (std::size_t i = 0; i < feld.size(); ++i) {
    if (feld[i] == '\\' && i + 3 < feld.size()) {
      const std::string_view ziffern = feld.substr(i + 1, 3);
      if (ziffern.find_first_not_of("01234567") == std::string_view::npos) {
        bytes += static_cast<char>((ziffern[0] - '0') * 64 + (ziffern[1] - '0') * 8 + (ziffern[2] - '0'));
        i += 3;
        continue;
      }
    }
    bytes += feld[i];
  }
  return bytes;
}

struct Einhaengung {
  unsigned major = 0, minor = 0;
  Laufwerk laufwerk;
};

// One line of mountinfo: "36 35 98:0 /wurzel /punkt rw,noatime master:1 - ext3 /dev/root rw,errors=continue".
bool ZeileLesen(std::string_view zeile, Einhaengung& e) {
  std::vector<std::string_view> felder;
  while (!zeile.empty()) {
    const std::size_t ende = zeile.find(' ');
    felder.push_back(zeile.substr(0, ende));
    zeile.remove_prefix(ende == std::string_view::npos ? zeile.size() : ende + 1);
  }
  std::size_t strich = 6;
  while (strich < felder.size() && felder[strich] != "-") ++strich;
  if (strich + 2 >= felder.size()) return false;
  const std::string nummern(felder[2]);
  if (std::sscanf(nummern.c_str(), "%u:%u", &e.major, &e.minor) != 2) return false;
  Laufwerk& l = e.laufwerk;
  l.vonDerWurzel = felder[3] == "/";
  l.einhaengepunkt = Entschluesselt(felder[4]);
  l.typ = Entschluesselt(felder[strich + 1]);
  l.quelle = Entschluesselt(felder[strich + 2]);
  l.optionen = std::string(felder[5]);
  if (strich + 3 < felder.size()) l.optionen += ',' + Entschluesselt(felder[strich + 3]);
  return true;
}

// Whether the mount point holds the path: "/a" holds "/a" and "/a/b", not "/ab".
bool Enthaelt(const std::string& punkt, const std::string& pfad) {
  if (punkt == "/") return true;
  return pfad.compare(0, punkt.size(), punkt) == 0 && (pfad.size() == punkt.size() || pfad[punkt.size()] == '/');
}

bool IstFuseTreiber(std::string_view programm) {
  if (programm.substr(0, 6) == "mount.") programm.remove_prefix(6);
  for (std::string_view name : {"ntfs-3g", "lowntfs-3g", "ntfs", "exfat-fuse", "exfat", "fusefat"})
    if (programm == name) return true;
  return false;
}

// The FUSE driver serving `geraet`: the program name and its -o options, from /proc/*/cmdline.
bool TreiberFinden(const std::string& geraet, Laufwerk& l) {
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return false;
  bool gefunden = false;
  while (const dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    const int fd = ::open(("/proc/" + std::string(e->d_name) + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::string befehl;
    AllesLesen(fd, befehl, 1 << 16);
    ::close(fd);
    std::vector<std::string_view> argumente;
    for (std::string_view rest = befehl; !rest.empty();) {
      const std::size_t ende = rest.find('\0');
      argumente.push_back(rest.substr(0, ende));
      rest.remove_prefix(ende == std::string_view::npos ? rest.size() : ende + 1);
    }
    if (argumente.empty()) continue;
    std::string_view programm = argumente[0];
    programm.remove_prefix(programm.rfind('/') == std::string_view::npos ? 0 : programm.rfind('/') + 1);
    bool nenntGeraet = false;
    for (std::size_t i = 1; i < argumente.size(); ++i) nenntGeraet = nenntGeraet || argumente[i] == geraet;
    if (!nenntGeraet || !IstFuseTreiber(programm)) continue;
    l.programm = std::string(programm);
    for (std::size_t i = 1; i < argumente.size(); ++i) {
      std::string_view o = argumente[i];
      if (o == "-o" && i + 1 < argumente.size())
        o = argumente[++i];
      else if (o.substr(0, 2) == "-o")
        o.remove_prefix(2);
      else
        continue;
      l.optionen += ',';
      l.optionen += o;
    }
    gefunden = true;
    break;
  }
  ::closedir(proc);
  return gefunden;
}

// The file system on the device by its first sector, or by udev's record of it.
std::string InhaltFinden(const std::string& geraet, unsigned major, unsigned minor) {
  const int fd = ::open(geraet.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    char sektor[512] = {};
    const bool gelesen = ::pread(fd, sektor, sizeof sektor, 0) == static_cast<ssize_t>(sizeof sektor);
    ::close(fd);
    if (gelesen) {
      const std::string_view s(sektor, sizeof sektor);
      if (s.substr(3, 8) == "EXFAT   ") return "exfat";
      if (s.substr(3, 8) == "NTFS    ") return "ntfs";
      if (s.substr(54, 3) == "FAT" || s.substr(82, 5) == "FAT32") return "vfat";
    }
  }
  const std::string udev = "/run/udev/data/b" + std::to_string(major) + ':' + std::to_string(minor);
  const int ufd = ::open(udev.c_str(), O_RDONLY | O_CLOEXEC);
  if (ufd < 0) return {};
  std::string daten;
  AllesLesen(ufd, daten, 1 << 16);
  ::close(ufd);
  constexpr std::string_view kArt = "\nE:ID_FS_TYPE=";
  const std::size_t stelle = ("\n" + daten).find(kArt);
  if (stelle == std::string::npos) return {};
  const std::size_t anfang = stelle + kArt.size() - 1;
  return daten.substr(anfang, daten.find('\n', anfang) - anfang);
}

}  // namespace

std::optional<Laufwerk> LaufwerkVon(const std::string& pfad) {
  std::string ordner = pfad.empty() ? std::string("/") : pfad;
  struct stat st;
  while (::stat(ordner.c_str(), &st) != 0) {
    const std::size_t schnitt = ordner.find_last_not_of('/') == std::string::npos
                                    ? std::string::npos
                                    : ordner.rfind('/', ordner.find_last_not_of('/'));
    if (schnitt == std::string::npos) return std::nullopt;
    ordner.resize(schnitt == 0 ? 1 : schnitt);
  }
  char echt[PATH_MAX];
  if (::realpath(ordner.c_str(), echt) != nullptr) ordner = echt;

  const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  const bool gelesen = AllesLesen(fd, text);
  ::close(fd);
  if (!gelesen) return std::nullopt;
  // The mount of the device, the innermost above the folder; without one of that device (Btrfs
  // gives each subvolume a number of its own), the innermost above the folder.
  std::optional<Einhaengung> besteGeraet, besteOrt;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t ende = rest.find('\n');
    Einhaengung e;
    const bool gut = ZeileLesen(rest.substr(0, ende), e);
    rest.remove_prefix(ende == std::string_view::npos ? rest.size() : ende + 1);
    if (!gut || !Enthaelt(e.laufwerk.einhaengepunkt, ordner)) continue;
    auto innerer = [&](const std::optional<Einhaengung>& bisher) {
      return !bisher || e.laufwerk.einhaengepunkt.size() >= bisher->laufwerk.einhaengepunkt.size();
    };
    if (e.major == major(st.st_dev) && e.minor == minor(st.st_dev) && innerer(besteGeraet)) besteGeraet = e;
    if (innerer(besteOrt)) besteOrt = e;
  }
  std::optional<Einhaengung> gefunden = besteGeraet ? besteGeraet : besteOrt;
  if (!gefunden) return std::nullopt;
  Laufwerk& l = gefunden->laufwerk;
  if (l.typ == "fuseblk" || l.typ.rfind("fuseblk.", 0) == 0) {
    TreiberFinden(l.quelle, l);
    l.inhalt = InhaltFinden(l.quelle, gefunden->major, gefunden->minor);
  }
  return l;
}

}  // namespace ordalis::plattform
