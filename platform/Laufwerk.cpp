#include "platform/Laufwerk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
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
  std::string wurzel;  // the folder of the file system the mount shows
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
  e.wurzel = Entschluesselt(felder[3]);
  l.vonDerWurzel = e.wurzel == "/";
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

// Calls jeder with the program name (without its folder) and the arguments of each running FUSE
// driver that ordalis knows, from /proc/*/cmdline, until jeder returns true.
template <typename F>
bool JederTreiber(F jeder) {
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
    if (IstFuseTreiber(programm) && jeder(programm, argumente)) {
      gefunden = true;
      break;
    }
  }
  ::closedir(proc);
  return gefunden;
}

// The FUSE driver serving `geraet`: the program name and its -o options.
bool TreiberFinden(const std::string& geraet, Laufwerk& l) {
  return JederTreiber([&](std::string_view programm, const std::vector<std::string_view>& argumente) {
    if (std::find(argumente.begin() + 1, argumente.end(), geraet) == argumente.end()) return false;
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
    return true;
  });
}

// A property of the block device major:minor in udev's record of it ("ID_FS_TYPE" -> "exfat");
// empty when udev has none.
std::string UdevWert(unsigned major, unsigned minor, std::string_view schluessel) {
  const std::string udev = "/run/udev/data/b" + std::to_string(major) + ':' + std::to_string(minor);
  const int fd = ::open(udev.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string daten = "\n";
  AllesLesen(fd, daten, 1 << 16);
  ::close(fd);
  const std::string suche = "\nE:" + std::string(schluessel) + '=';
  const std::size_t stelle = daten.find(suche);
  if (stelle == std::string::npos) return {};
  const std::size_t anfang = stelle + suche.size();
  return daten.substr(anfang, daten.find('\n', anfang) - anfang);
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
  return UdevWert(major, minor, "ID_FS_TYPE");
}


// mountinfo, read whole; empty when there is none.
std::string MountinfoLesen() {
  const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  const bool gelesen = AllesLesen(fd, text);
  ::close(fd);
  return gelesen ? text : std::string();
}

// Calls jede for each mount line that can be read.
template <typename F>
void JedeEinhaengung(const std::string& text, F jede) {
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t ende = rest.find('\n');
    Einhaengung e;
    const bool gut = ZeileLesen(rest.substr(0, ende), e);
    rest.remove_prefix(ende == std::string_view::npos ? rest.size() : ende + 1);
    if (gut) jede(e);
  }
}

std::uint64_t KleinEndian(const unsigned char* b, int bytes) {
  std::uint64_t wert = 0;
  for (int i = bytes - 1; i >= 0; --i) wert = (wert << 8) | b[i];
  return wert;
}

std::string Hex(std::uint64_t wert, int ziffern) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llX", ziffern, static_cast<unsigned long long>(wert));
  return text;
}

// The drive's serial from its first sectors (FAT, exFAT, NTFS, ext2/3/4), else from udev's record.
std::string KennungFinden(const std::string& geraet, unsigned major, unsigned minor) {
  const int fd = ::open(geraet.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    unsigned char s[2048] = {};
    const bool gelesen = ::pread(fd, s, sizeof s, 0) == static_cast<ssize_t>(sizeof s);
    ::close(fd);
    if (gelesen) {
      const std::string_view sektor(reinterpret_cast<const char*>(s), 512);
      if (sektor.substr(3, 8) == "EXFAT   ") return "exfat:" + Hex(KleinEndian(s + 100, 4), 8);
      if (sektor.substr(3, 8) == "NTFS    ") return "ntfs:" + Hex(KleinEndian(s + 72, 8), 16);
      if (sektor.substr(82, 5) == "FAT32") return "vfat:" + Hex(KleinEndian(s + 67, 4), 8);
      if (sektor.substr(54, 3) == "FAT") return "vfat:" + Hex(KleinEndian(s + 39, 4), 8);
      if (KleinEndian(s + 1024 + 0x38, 2) == 0xEF53) {  // ext2/3/4: the UUID of the superblock
        const unsigned char* u = s + 1024 + 0x68;
        char text[40];
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", u[0],
                      u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15]);
        return std::string("uuid:") + text;
      }
    }
  }
  std::string uuid = UdevWert(major, minor, "ID_FS_UUID");
  if (uuid.empty()) return {};
  const std::string art = UdevWert(major, minor, "ID_FS_TYPE");
  if (art == "vfat" || art == "exfat" || art == "ntfs") {
    // The serial as udev writes it ("ABCD-1234"), in the form read from the boot sector.
    uuid.erase(std::remove(uuid.begin(), uuid.end(), '-'), uuid.end());
    for (char& c : uuid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return art + ':' + uuid;
  }
  return "uuid:" + uuid;
}

bool IstGeraet(const std::string& quelle) { return quelle.rfind("/dev/", 0) == 0; }

// The block device a mount shows: its source, or for a FUSE driver that names none there (fusefat
// says "fusefat") the device on the command line of the driver that serves the mount point.
struct Blockgeraet {
  std::string pfad;
  unsigned major = 0, minor = 0;
};
std::optional<Blockgeraet> BlockgeraetVon(const Einhaengung& e) {
  std::string pfad = e.laufwerk.quelle;
  if (!IstGeraet(pfad)) {
    if (e.laufwerk.typ.rfind("fuse", 0) != 0) return std::nullopt;
    pfad.clear();
    JederTreiber([&](std::string_view, const std::vector<std::string_view>& argumente) {
      if (std::find(argumente.begin() + 1, argumente.end(), e.laufwerk.einhaengepunkt) == argumente.end())
        return false;
      for (std::size_t i = 1; i < argumente.size() && pfad.empty(); ++i)
        if (IstGeraet(std::string(argumente[i]))) pfad = argumente[i];
      return !pfad.empty();
    });
  }
  struct stat st;
  if (pfad.empty() || ::stat(pfad.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return std::nullopt;
  return Blockgeraet{pfad, major(st.st_rdev), minor(st.st_rdev)};
}

}  // namespace

std::optional<Laufwerksort> LaufwerksortVon(const std::string& ordner) {
  struct stat st;
  if (::stat(ordner.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  // The mounts of its device that may show a drive; a share or tmpfs shows none, and its path is
  // not resolved.
  std::vector<Einhaengung> einhaengungen;
  JedeEinhaengung(MountinfoLesen(), [&](const Einhaengung& e) {
    if (e.major == major(st.st_dev) && e.minor == minor(st.st_dev) &&
        (IstGeraet(e.laufwerk.quelle) || e.laufwerk.typ.rfind("fuse", 0) == 0))
      einhaengungen.push_back(e);
  });
  std::vector<std::pair<Einhaengung, Blockgeraet>> geraete;
  for (const Einhaengung& e : einhaengungen)
    if (std::optional<Blockgeraet> g = BlockgeraetVon(e)) geraete.emplace_back(e, std::move(*g));
  char echt[PATH_MAX];
  if (geraete.empty() || ::realpath(ordner.c_str(), echt) == nullptr) return std::nullopt;
  const std::string pfad = echt;
  const Einhaengung* beste = nullptr;
  const Blockgeraet* geraet = nullptr;
  for (const auto& [e, g] : geraete)
    if (Enthaelt(e.laufwerk.einhaengepunkt, pfad) &&
        (beste == nullptr || e.laufwerk.einhaengepunkt.size() >= beste->laufwerk.einhaengepunkt.size())) {
      beste = &e;
      geraet = &g;
    }
  if (beste == nullptr) return std::nullopt;
  Laufwerksort ort;
  ort.kennung = KennungFinden(geraet->pfad, geraet->major, geraet->minor);
  if (ort.kennung.empty()) return std::nullopt;
  ort.einhaengepunkt = beste->laufwerk.einhaengepunkt;
  const std::string innen = pfad.substr(ort.einhaengepunkt == "/" ? 0 : ort.einhaengepunkt.size());
  ort.pfad = (beste->wurzel == "/" ? std::string() : beste->wurzel) + innen;
  if (ort.pfad.empty() || ort.pfad.back() != '/') ort.pfad += '/';
  return ort;
}

std::vector<std::string> EinhaengepunkteVon(const std::string& kennung) {
  std::vector<std::string> punkte;
  if (kennung.empty()) return punkte;
  JedeEinhaengung(MountinfoLesen(), [&](const Einhaengung& e) {
    if (e.wurzel != "/" || (!IstGeraet(e.laufwerk.quelle) && e.laufwerk.typ.rfind("fuse", 0) != 0)) return;
    const std::optional<Blockgeraet> geraet = BlockgeraetVon(e);
    if (geraet && KennungFinden(geraet->pfad, geraet->major, geraet->minor) == kennung)
      punkte.push_back(e.laufwerk.einhaengepunkt);
  });
  return punkte;
}


namespace {

// The size of a FAT12 or FAT16 root folder, from the boot sector of the mount's device.
void FatWurzelLesen(const Einhaengung& e, Laufwerk& l) {
  const std::optional<Blockgeraet> geraet = BlockgeraetVon(e);
  if (!geraet) return;
  const int fd = ::open(geraet->pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  unsigned char s[512] = {};
  const bool gelesen = ::pread(fd, s, sizeof s, 0) == static_cast<ssize_t>(sizeof s);
  ::close(fd);
  const std::string_view sektor(reinterpret_cast<const char*>(s), sizeof s);
  const bool fat32 = sektor.substr(82, 5) == "FAT32";
  if (!gelesen || (sektor.substr(54, 3) != "FAT" && !fat32)) return;
  l.fatClusterBytes = static_cast<unsigned>(KleinEndian(s + 11, 2) * s[13]);
  // FAT32 keeps its root folder in clusters like any other, and 0 as its size here.
  if (fat32) return;
  l.fatWurzelPlaetze = static_cast<unsigned>(KleinEndian(s + 17, 2));
  const std::string_view bezeichnung = sektor.substr(43, 11);
  l.fatBezeichnung = bezeichnung != "NO NAME    " && bezeichnung.find_first_not_of(' ') != std::string_view::npos;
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
  // ntfs-3g mounted straight from an image file shows the type "fuse" and the file as its source.
  struct stat quelle;
  const bool abbild = l.typ == "fuse" && ::stat(l.quelle.c_str(), &quelle) == 0 && S_ISREG(quelle.st_mode);
  if (l.typ == "fuseblk" || l.typ.rfind("fuseblk.", 0) == 0 || abbild) {
    TreiberFinden(l.quelle, l);
    l.inhalt = InhaltFinden(l.quelle, gefunden->major, gefunden->minor);
  }
  if (l.typ == "vfat" || l.typ == "msdos" || l.typ == "fuse.fusefat" || l.inhalt == "vfat") FatWurzelLesen(*gefunden, l);
  return l;
}

}  // namespace ordalis::plattform
