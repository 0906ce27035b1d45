// A small drive of a Windows file system for a test: an image made by its mkfs in a fresh
// temporary folder, put on a loop device and mounted through its FUSE driver (exFAT through
// exfat-fuse, FAT through fusefat, NTFS through ntfs-3g or lowntfs-3g), at a mount point whose
// name holds a blank. The destructor unmounts it and removes everything again, also when the
// test failed; the image is unlinked (held open for a replug) and the loop device frees itself
// once the driver lets go of it, so a killed test leaves at most the mount. No test framework here: the caller skips with
// Hindernis() (the machine forbids mounting: not root, no /dev/loop-control, no /dev/fuse, no
// free loop device) and fails with Fehler() (a program missing or failing).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace ordalis::test {

// Fat16: FAT16 with its root folder of 512 entries, as mkfs.vfat makes it on a small drive (the
// others' FAT is FAT12 at 16 MiB and less); NtfsAusDatei: NTFS through ntfs-3g -o windows_names,
// mounted straight from the image file without a loop device (no replug then).
enum class Abbildart { Exfat, Fat, Ntfs, NtfsWindowsNamen, NtfsOhneFall, Fat16, NtfsAusDatei };

inline const char* Name(Abbildart art) {
  switch (art) {
    case Abbildart::Exfat: return "exFAT (exfat-fuse)";
    case Abbildart::Fat: return "FAT (fusefat)";
    case Abbildart::Ntfs: return "NTFS (ntfs-3g)";
    case Abbildart::NtfsWindowsNamen: return "NTFS (ntfs-3g -o windows_names)";
    case Abbildart::NtfsOhneFall: return "NTFS (lowntfs-3g -o ignore_case)";
    case Abbildart::Fat16: return "FAT16 (fusefat)";
    case Abbildart::NtfsAusDatei: return "NTFS (ntfs-3g -o windows_names, aus der Datei)";
  }
  return "";
}

inline constexpr Abbildart kAlleAbbildarten[] = {Abbildart::Exfat, Abbildart::Fat, Abbildart::Ntfs,
                                                 Abbildart::NtfsWindowsNamen, Abbildart::NtfsOhneFall};

struct Befehlsergebnis {
  int status = -1;       // the exit status; -1: could not be started or ended by a signal
  std::string ausgabe;   // standard output and standard error together
};

// Runs the program (found in PATH, /usr/sbin and /sbin too) with its arguments and waits for it.
inline Befehlsergebnis BefehlLaufen(const std::vector<std::string>& befehl) {
  Befehlsergebnis ergebnis;
  int rohr[2];
  if (befehl.empty() || ::pipe2(rohr, O_CLOEXEC) != 0) return ergebnis;
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::dup2(rohr[1], 1);
    ::dup2(rohr[1], 2);
    const std::string pfad = std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin") +
                             ":/usr/sbin:/sbin";
    ::setenv("PATH", pfad.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : befehl) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(rohr[1]);
  char puffer[4096];
  for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0 || (n < 0 && errno == EINTR);)
    if (n > 0) ergebnis.ausgabe.append(puffer, static_cast<std::size_t>(n));
  ::close(rohr[0]);
  int status = 0;
  if (kind > 0 && ::waitpid(kind, &status, 0) == kind && WIFEXITED(status)) ergebnis.status = WEXITSTATUS(status);
  return ergebnis;
}

class Laufwerksabbild {
 public:
  explicit Laufwerksabbild(Abbildart art, int mib = 32) {
    if (::geteuid() != 0) {
      hindernis_ = "nicht root: Abbilder lassen sich nur als root einhängen";
      return;
    }
    if (::access("/dev/loop-control", F_OK) != 0) {
      hindernis_ = "kein /dev/loop-control: keine Loop-Geräte";
      return;
    }
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
      hindernis_ = "kein /dev/fuse: kein FUSE";
      return;
    }
    ::close(fuse);
    std::string muster = (std::filesystem::temp_directory_path() / "ordalis-laufwerk-XXXXXX").string();
    if (::mkdtemp(muster.data()) == nullptr) {
      fehler_ = "kein temporärer Ordner";
      return;
    }
    ordner_ = muster;
    pfad_ = ordner_ + "/Stick A";
    const std::string abbild = ordner_ + "/abbild.img";
    std::filesystem::create_directory(pfad_);
    if (!Laufen({"truncate", "-s", std::to_string(mib) + "M", abbild})) return;
    switch (art) {
      case Abbildart::Exfat:
        if (!Laufen({"mkfs.exfat", abbild})) return;
        break;
      case Abbildart::Fat:
        if (!Laufen({"mkfs.vfat", abbild})) return;
        break;
      case Abbildart::Fat16:
        if (!Laufen({"mkfs.vfat", "-F", "16", abbild})) return;
        break;
      default:
        if (!Laufen({"mkntfs", "-F", "-q", "-f", abbild})) return;
    }
    art_ = art;
    if (art == Abbildart::NtfsAusDatei) {
      abbild_ = abbild;
      Einhaengen();
      return;
    }
    const Befehlsergebnis loop = BefehlLaufen({"losetup", "-f", "--show", abbild});
    if (loop.status != 0) {
      hindernis_ = "kein Loop-Gerät frei: " + loop.ausgabe;
      return;
    }
    geraet_ = loop.ausgabe.substr(0, loop.ausgabe.find('\n'));
    // Kept open (and inherited by losetup) for a replug, the image needs no name.
    abbildFd_ = ::open(abbild.c_str(), O_RDWR);
    std::filesystem::remove(abbild);
    Einhaengen();
  }

  enum class Umsteckart { GleicherOrt, AnderesGeraet, AndererOrt };
  // Unplugs the drive and plugs it in again: unmounted and mounted again through the same loop
  // device at the same mount point, through another loop device (another device node, as
  // /dev/sdc1 instead of /dev/sdb1), or at another mount point ("Stick B" beside "Stick A"). False
  // with Fehler() set when that fails.
  bool Umstecken(Umsteckart wie) {
    if (!eingehaengt_ || abbildFd_ < 0) return false;
    std::string neuesGeraet;
    if (wie == Umsteckart::AnderesGeraet) {
      // Taken while the old one is still in use, so that it is another one.
      const Befehlsergebnis loop =
          BefehlLaufen({"losetup", "-f", "--show", "/proc/self/fd/" + std::to_string(abbildFd_)});
      if (loop.status != 0) {
        fehler_ = "kein zweites Loop-Gerät: " + loop.ausgabe;
        return false;
      }
      neuesGeraet = loop.ausgabe.substr(0, loop.ausgabe.find('\n'));
    }
    if (!Aushaengen()) {
      fehler_ = "nicht ausgehängt: " + pfad_;
      return false;
    }
    if (neuesGeraet.empty()) {
      // The same loop device again, once the driver has let go of it and it freed itself.
      Befehlsergebnis loop;
      for (int i = 0; i < 100; ++i) {
        loop = BefehlLaufen({"losetup", geraet_, "/proc/self/fd/" + std::to_string(abbildFd_)});
        if (loop.status == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (loop.status != 0) {
        fehler_ = "Loop-Gerät nicht wieder frei: " + loop.ausgabe;
        return false;
      }
      neuesGeraet = geraet_;
    }
    geraet_ = neuesGeraet;
    if (wie == Umsteckart::AndererOrt) {
      pfad_ = ordner_ + "/Stick B";
      std::filesystem::create_directory(pfad_);
    }
    return Einhaengen();
  }

  ~Laufwerksabbild() {
    if (eingehaengt_ && !Aushaengen()) BefehlLaufen({"umount", "-l", pfad_});
    if (abbildFd_ >= 0) ::close(abbildFd_);
    if (!ordner_.empty()) {
      std::error_code egal;
      std::filesystem::remove_all(ordner_, egal);
    }
  }
  Laufwerksabbild(const Laufwerksabbild&) = delete;
  Laufwerksabbild& operator=(const Laufwerksabbild&) = delete;

  const std::string& Hindernis() const { return hindernis_; }
  const std::string& Fehler() const { return fehler_; }
  // The mount point, without a trailing '/'.
  const std::string& Pfad() const { return pfad_; }
  const std::string& Geraet() const { return geraet_; }

 private:
  bool Einhaengen() {
    std::vector<std::string> einhaengen;
    switch (art_) {
      case Abbildart::Exfat: einhaengen = {"mount.exfat-fuse", geraet_, pfad_}; break;
      case Abbildart::Fat:
      case Abbildart::Fat16: einhaengen = {"fusefat", "-o", "rw+", geraet_, pfad_}; break;
      case Abbildart::NtfsAusDatei: einhaengen = {"ntfs-3g", "-o", "windows_names", abbild_, pfad_}; break;
      case Abbildart::Ntfs: einhaengen = {"ntfs-3g", geraet_, pfad_}; break;
      case Abbildart::NtfsWindowsNamen: einhaengen = {"ntfs-3g", "-o", "windows_names", geraet_, pfad_}; break;
      case Abbildart::NtfsOhneFall: einhaengen = {"lowntfs-3g", "-o", "ignore_case", geraet_, pfad_}; break;
    }
    if (!Laufen(einhaengen)) {
      if (!geraet_.empty()) BefehlLaufen({"losetup", "-d", geraet_});
      return false;
    }
    eingehaengt_ = true;
    // Ready once the mount point lies on a device of its own.
    for (int i = 0; i < 500 && !Eingehaengt(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Eingehaengt()) {
      fehler_ = std::string(Name(art_)) + ": nicht eingehängt";
      return false;
    }
    // Detached while in use, the loop device goes away by itself when the driver closes it.
    if (!geraet_.empty()) BefehlLaufen({"losetup", "-d", geraet_});
    return true;
  }
  // Unmounts and waits until the driver has let go of the device.
  bool Aushaengen() {
    bool weg = false;
    for (int i = 0; i < 50 && !(weg = BefehlLaufen({"umount", pfad_}).status == 0); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!weg) return false;
    eingehaengt_ = false;
    // The FUSE driver writes back and ends after the unmount.
    for (int i = 0; i < 200 && std::filesystem::exists("/sys/block/" + geraet_.substr(geraet_.rfind('/') + 1) + "/loop");
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
  }
  bool Laufen(const std::vector<std::string>& befehl) {
    const Befehlsergebnis e = BefehlLaufen(befehl);
    if (e.status != 0) fehler_ = befehl[0] + " (Status " + std::to_string(e.status) + "): " + e.ausgabe;
    return e.status == 0;
  }
  bool Eingehaengt() const {
    struct stat innen, aussen;
    return ::stat(pfad_.c_str(), &innen) == 0 && ::stat(ordner_.c_str(), &aussen) == 0 &&
           innen.st_dev != aussen.st_dev;
  }

  std::string hindernis_, fehler_;
  std::string ordner_, pfad_, geraet_;
  std::string abbild_;  // NtfsAusDatei: the image file, which the driver opens itself
  Abbildart art_ = Abbildart::Exfat;
  int abbildFd_ = -1;
  bool eingehaengt_ = false;
};

}  // namespace ordalis::test

// In a test body: skips the test when the machine forbids mounting, fails it when the drive could
// not be made otherwise. For GoogleTest and Qt Test, whichever the file includes first.
#if defined(GTEST_SKIP)
#define LAUFWERK_BEREIT(abbild)                                               \
  do {                                                                        \
    if (!(abbild).Hindernis().empty()) GTEST_SKIP() << (abbild).Hindernis(); \
    ASSERT_EQ((abbild).Fehler(), "");                                         \
  } while (false)
#elif defined(QSKIP)
#define LAUFWERK_BEREIT(abbild)                                                 \
  do {                                                                          \
    if (!(abbild).Hindernis().empty()) QSKIP((abbild).Hindernis().c_str());     \
    QCOMPARE(QString::fromStdString((abbild).Fehler()), QString());             \
  } while (false)
#endif
