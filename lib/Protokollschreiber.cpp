#include "lib/Protokollschreiber.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <numeric>

#include "lib/Protokollablage.h"
#include "platform/Dateisystem.h"
#include "platform/Laufwerk.h"

namespace ordalis {

namespace {

// Room kept at the end of the journal for its last line, whatever else runs out.
constexpr std::size_t kReserve = 128;
constexpr std::size_t kErsterPlatz = 64 * 1024;
constexpr std::size_t kHoechstensVoraus = 4 * 1024 * 1024;
constexpr std::size_t kSeite = 4096;
// How much written journal the process keeps mapped in memory before it gives the pages back.
constexpr std::size_t kAbgeben = 4 * 1024 * 1024;

bool OrdnerAnlegen(const std::string& ordner) {
  for (std::size_t i = 1; i <= ordner.size(); ++i) {
    if (i < ordner.size() && ordner[i] != '/') continue;
    const std::string stufe = ordner.substr(0, i);
    if (::mkdir(stufe.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(ordner.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path with each run of '/' as one and without a trailing '/' (the root stays "/").
void Normalisieren(std::string_view pfad, std::string& aus) {
  aus.clear();
  for (char c : pfad)
    if (!(c == '/' && !aus.empty() && aus.back() == '/')) aus += c;
  while (aus.size() > 1 && aus.back() == '/') aus.pop_back();
}

std::size_t Aufgerundet(std::size_t n) { return (n + kSeite - 1) / kSeite * kSeite; }

}  // namespace

Protokollschreiber::Protokollschreiber(std::string ordner, const std::string& ziel, bool dateien,
                                       const ProtokollVorlage* vorlage)
    : ordner_(std::move(ordner)) {
  kopf_.ziel = ziel.substr(0, ziel.rfind('/') + 1);
  kopf_.dateien = dateien;
  if (dateien && vorlage != nullptr) kopf_.vorlage = *vorlage;
  kopf_.zeit = static_cast<std::int64_t>(std::time(nullptr));
  std::string normal;
  Normalisieren(kopf_.ziel, normal);
  vorsilbe_ = normal == "/" ? normal : normal + "/";
  fehler_ = !Oeffnen();
  if (fehler_) return;
  try {
    sichern_ = std::thread(&Protokollschreiber::Sichern, this);
  } catch (const std::system_error&) {
    // Without it the journal reaches the disk when the system writes it back, or at the end.
  }
}

Protokollschreiber::~Protokollschreiber() {
  if (!abgeschlossen_) Abschliessen();
}

// The journal with its head, locked, under its visible name only once it is locked: a journal
// without a lock is one whose run died.
bool Protokollschreiber::Oeffnen() {
  const int ziel = kopf_.ziel.empty() ? -1 : ::open(kopf_.ziel.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const bool zielDa = ziel >= 0 && plattform::IdentitaetVon(ziel, kopf_.zielIdentitaet);
  if (ziel >= 0) ::close(ziel);
  if (!zielDa || ordner_.empty() || !OrdnerAnlegen(ordner_)) return false;
  // The drive, so that undo finds the target again after it was unplugged and plugged in again.
  if (const std::optional<plattform::Laufwerksort> ort = plattform::LaufwerksortVon(kopf_.ziel)) {
    kopf_.laufwerk = ort->kennung;
    kopf_.laufwerkPfad = ort->pfad;
  }
  const auto jetzt = std::chrono::system_clock::now().time_since_epoch();
  char name[64];
  std::snprintf(name, sizeof name, "%020lld-%d", static_cast<long long>(std::chrono::nanoseconds(jetzt).count()),
                static_cast<int>(::getpid()));
  datei_ = ordner_ + "/" + name + ".lauf";
  journal_ = ordner_ + "/" + name + ".teil";
  const std::string versteckt = ordner_ + "/." + name + ".teil";
  fd_ = ::open(versteckt.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  zeile_ = ProtokollKopf(kopf_);
  const bool ok = ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && Vergroessern(zeile_.size()) && Anhaengen(zeile_) &&
                  ::rename(versteckt.c_str(), journal_.c_str()) == 0;
  kopfLaenge_ = laenge_;
  if (!ok) {
    ::unlink(versteckt.c_str());
    if (daten_ != nullptr) ::munmap(daten_, platz_);
    daten_ = nullptr;
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  plattform::OrdnerSichern(ordner_);
  return true;
}

Laufbegleitung Protokollschreiber::Begleitung(const std::atomic<bool>* anhalten) {
  Laufbegleitung b;
  b.beginnt = [this](std::size_t zeile, const std::string& pfad, unsigned faden) { Beginnt(pfad, faden, zeile); };
  b.hergestellt = [this](const GemachterEintrag& e) { Eintragen(e); };
  b.anhalten = anhalten;
  return b;
}

// The path below the target folder, or empty when it is not below it.
std::string_view Protokollschreiber::Relativ(std::string_view pfad) {
  Normalisieren(pfad, normal_);
  if (normal_.size() <= vorsilbe_.size() || normal_.compare(0, vorsilbe_.size(), vorsilbe_) != 0) return {};
  return std::string_view(normal_).substr(vorsilbe_.size());
}

void Protokollschreiber::Beginnt(std::string_view pfad, unsigned faden, std::size_t zeile) {
  if (fehler_ || luecke_) return;
  const std::string_view relativ = Relativ(pfad);
  // A path with a "." or ".." component makes nothing.
  if (!RelativerPfad(relativ)) return;
  zeile_.clear();
  BeginnZeileAnhaengen(zeile_, faden, relativ);
  if (Anhaengen(zeile_)) Merken(zeile);
}

void Protokollschreiber::Eintragen(const GemachterEintrag& eintrag) {
  ++gemacht_;
  if (fehler_ || luecke_) return;
  const std::string_view relativ = Relativ(eintrag.pfad);
  if (relativ.empty()) return;
  zeile_.clear();
  EintragZeileAnhaengen(zeile_, eintrag.ordner, eintrag.identitaet, relativ);
  if (Anhaengen(zeile_)) {
    ++eintraege_;
    Merken(eintrag.zeile);
  }
}

// The plan's line of the line just appended.
void Protokollschreiber::Merken(std::size_t zeile) {
  zeilen_.push_back(static_cast<std::uint32_t>(std::min<std::size_t>(zeile, std::numeric_limits<std::uint32_t>::max())));
}

// Writes the whole record anew beside the journal: its head, the lines after it in the order of
// the plan's lines (stable, so each line's entries stay in the order made), then `ende`; puts it
// on the disk and in the journal's place. False when anything failed: the journal is then as it
// was, in the order made.
bool Protokollschreiber::Ordnen(const std::string& ende) {
  std::vector<std::size_t> anfang;  // where each line after the head starts
  anfang.reserve(zeilen_.size() + 1);
  std::size_t gelesen = 0;  // the pages before it are given back
  for (std::size_t i = kopfLaenge_; i < laenge_;) {
    anfang.push_back(i);
    const void* umbruch = std::memchr(daten_ + i, '\n', laenge_ - i);
    if (umbruch == nullptr) return false;
    i = static_cast<std::size_t>(static_cast<const char*>(umbruch) - daten_) + 1;
    if (i - gelesen >= kAbgeben) {
      const std::size_t bis = i / kSeite * kSeite;
      ::madvise(daten_ + gelesen, bis - gelesen, MADV_DONTNEED);
      gelesen = bis;
    }
  }
  if (anfang.size() != zeilen_.size() || zeilen_.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
  anfang.push_back(laenge_);
  std::vector<std::uint32_t> folge(zeilen_.size());
  std::iota(folge.begin(), folge.end(), std::uint32_t{0});
  std::stable_sort(folge.begin(), folge.end(), [this](std::uint32_t a, std::uint32_t b) { return zeilen_[a] < zeilen_[b]; });

  const std::string neu = journal_ + ".neu";
  const std::string versteckt = ordner_ + "/." + neu.substr(ordner_.size() + 1);
  const int fd = ::open(versteckt.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string puffer;
  bool ok = true;
  const auto schreiben = [&](bool alles) {
    if (!ok || (!alles && puffer.size() < kAbgeben)) return;
    ok = plattform::AllesSchreiben(fd, puffer);
    puffer.clear();
    // The journal's pages read for it need not stay in this process's memory either.
    ::madvise(daten_, Aufgerundet(laenge_), MADV_DONTNEED);
  };
  puffer.append(daten_, kopfLaenge_);
  for (const std::uint32_t k : folge) {
    puffer.append(daten_ + anfang[k], anfang[k + 1] - anfang[k]);
    schreiben(false);
  }
  puffer += ende;
  schreiben(true);
  ok = ok && ::fdatasync(fd) == 0;
  ::close(fd);
  if (ok && ::rename(versteckt.c_str(), journal_.c_str()) == 0) return true;
  ::unlink(versteckt.c_str());
  return false;
}

// Room for at least `mindestens` more bytes besides the reserve: given to the file first (a
// mapping of a file without its blocks would end the process on a full disk), then mapped again.
// Generous steps while there is room, the bare need when there is not; never beyond kProtokollRaum.
bool Protokollschreiber::Vergroessern(std::size_t mindestens) {
  const std::size_t noetig = Aufgerundet(laenge_ + mindestens + kReserve);
  if (noetig > kProtokollRaum) return false;
  std::size_t gewuenscht = std::max(
      noetig, std::min({std::max(platz_ * 2, kErsterPlatz), platz_ + kHoechstensVoraus, kProtokollRaum}));
  for (;;) {
    if (::posix_fallocate(fd_, static_cast<off_t>(platz_), static_cast<off_t>(gewuenscht - platz_)) == 0) break;
    if (gewuenscht == noetig) return false;
    gewuenscht = noetig;
  }
  void* daten = daten_ == nullptr ? ::mmap(nullptr, gewuenscht, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0)
                                  : ::mremap(daten_, platz_, gewuenscht, MREMAP_MAYMOVE);
  if (daten == MAP_FAILED) return false;
  daten_ = static_cast<char*>(daten);
  platz_ = gewuenscht;
  return true;
}

// Appends the line; when no room is left for it, the record ends in a gap line in the reserve.
bool Protokollschreiber::Anhaengen(const std::string& zeile) {
  if (laenge_ + zeile.size() + kReserve > platz_ && !Vergroessern(zeile.size())) {
    std::string luecke;
    LueckeZeileAnhaengen(luecke, eintraege_);
    if (daten_ != nullptr && laenge_ + luecke.size() <= platz_) {
      std::memcpy(daten_ + laenge_, luecke.data(), luecke.size());
      laenge_ += luecke.size();
    }
    luecke_ = true;
    return false;
  }
  std::memcpy(daten_ + laenge_, zeile.data(), zeile.size());
  laenge_ += zeile.size();
  // What is written stays in the file; its pages need not stay in this process's memory.
  if (laenge_ - abgegeben_ >= kAbgeben) {
    const std::size_t bis = laenge_ / kSeite * kSeite;
    ::madvise(daten_ + abgegeben_, bis - abgegeben_, MADV_DONTNEED);
    abgegeben_ = bis;
  }
  return true;
}

void Protokollschreiber::Sichern() {
  std::unique_lock<std::mutex> sperre(sperre_);
  while (!ende_) {
    wecken_.wait_for(sperre, std::chrono::milliseconds(100));
    if (ende_) return;
    sperre.unlock();
    ::fdatasync(fd_);
    sperre.lock();
  }
}

Aufzeichnung Protokollschreiber::Abschliessen(bool abgebrochen) {
  if (abgeschlossen_) return fehler_ ? Aufzeichnung::Fehlgeschlagen : Aufzeichnung::Keine;
  abgeschlossen_ = true;
  if (sichern_.joinable()) {
    {
      const std::lock_guard<std::mutex> sperre(sperre_);
      ende_ = true;
    }
    wecken_.notify_one();
    sichern_.join();
  }
  if (fehler_) return gemacht_ > 0 ? Aufzeichnung::Fehlgeschlagen : Aufzeichnung::Keine;
  zeile_.clear();
  if (!luecke_) EndeZeileAnhaengen(zeile_, eintraege_, abgebrochen ? "abgebrochen" : "fertig");
  // Made side by side: the record in the order of the lines, in the journal's place already.
  const bool geordnet =
      !luecke_ && eintraege_ > 0 && !std::is_sorted(zeilen_.begin(), zeilen_.end()) && Ordnen(zeile_);
  if (!luecke_ && !geordnet) {
    // The reserve holds it.
    std::memcpy(daten_ + laenge_, zeile_.data(), zeile_.size());
    laenge_ += zeile_.size();
  }
  ::munmap(daten_, platz_);
  daten_ = nullptr;
  if (eintraege_ == 0) {
    ::unlink(journal_.c_str());
    ::close(fd_);
    fd_ = -1;
    datei_.clear();
    fehler_ = gemacht_ > 0;
    return fehler_ ? Aufzeichnung::Fehlgeschlagen : Aufzeichnung::Keine;
  }
  // The journal, cut to what it holds and on the disk, becomes the record under its final name in
  // one step; when that fails it stays as the journal, which is read the same way.
  bool fertig = geordnet || (::ftruncate(fd_, static_cast<off_t>(laenge_)) == 0 && ::fdatasync(fd_) == 0);
  fertig = fertig && ::rename(journal_.c_str(), datei_.c_str()) == 0;
  if (fertig) plattform::OrdnerSichern(ordner_);
  else datei_ = journal_;
  ::close(fd_);
  fd_ = -1;
  AeltesteEntfernen(ordner_);
  return luecke_ ? Aufzeichnung::Unvollstaendig : Aufzeichnung::Vollstaendig;
}

}  // namespace ordalis
