/*
 * Writes a line for what a run created, reads such records back and undoes a run from them. Paths
 * go through Eintragen, directly or by way of a queue and a thread, to Aufnehmen, which looks up
 * the identity and lets JournalAnhaengen copy the line into a mapped ".teil" file. Abschliessen
 * comes last: it joins the thread, cuts the journal and renames it to ".lauf". Reading passes from
 * ProtokollDateien through DateiLesen to Lesen. Check and removal share Rueckgaengig, which walks
 * the entries backwards and compares them with the disk through Nachsehen.
 */
#include "lib/Laufprotokoll.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>

namespace ordalis {

namespace {

// Finished records and left-over journals count together towards this limit, which Abschliessen
// applies after a successful rename.
constexpr std::size_t kHoechstens = 20;
// Lesen compares the first line with this as a whole, so changing the text makes the existing
// records count as damaged.
constexpr const char* kKopf = "Ordalis-Lauf 1";

// Appends the text with bytes below 0x21, '%' and DEL as %XX, so that a field holds no TAB or
// line break.
void MaskiertAnhaengen(std::string& aus, std::string_view text) {
  // '%' has to be masked too, or Demaskiert could not tell it from an escape. Bytes from 0x80 up
  // pass unchanged, which keeps UTF-8 names readable: "Jahr 1" becomes "Jahr%201".
  static constexpr char kZiffern[] = "0123456789ABCDEF";
  for (unsigned char c : text) {
    if (c <= 0x20 || c == '%' || c == 0x7F) {
      const char hex[3] = {'%', kZiffern[c >> 4], kZiffern[c & 15]};
      aus.append(hex, 3);
    } else {
      aus += static_cast<char>(c);
    }
  }
}

std::string Maskiert(const std::string& text) {
  std::string aus;
  aus.reserve(text.size());
  MaskiertAnhaengen(aus, text);
  return aus;
}

template <typename Z>
void ZahlAnhaengen(std::string& aus, Z zahl) {
  // The longest 64-bit number takes 20 characters with its sign, so to_chars cannot run out of
  // room and its error code needs no check.
  char puffer[24];
  const std::to_chars_result r = std::to_chars(puffer, puffer + sizeof puffer, zahl);
  aus.append(puffer, r.ptr);
}

std::optional<std::string> Demaskiert(const std::string& text) {
  std::string aus;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      aus += text[i];
      continue;
    }
    // Two characters must follow the '%': "%4" has size 2, and 0 + 2 >= 2 refuses it, while "%41"
    // has size 3 and passes.
    if (i + 2 >= text.size()) return std::nullopt;
    const std::string hex = text.substr(i + 1, 2);
    char* ende = nullptr;
    const long wert = std::strtol(hex.c_str(), &ende, 16);
    if (ende != hex.c_str() + 2) return std::nullopt;
    aus += static_cast<char>(wert);
    i += 2;
  }
  return aus;
}

// Keeps empty fields, so "a\t\tb" gives three. The result has at least one element even for an
// empty line, which is why Lesen may look at f[0] without a check.
std::vector<std::string> Felder(const std::string& zeile) {
  std::vector<std::string> felder;
  std::size_t anfang = 0;
  for (;;) {
    const std::size_t tab = zeile.find('\t', anfang);
    felder.push_back(zeile.substr(anfang, tab == std::string::npos ? std::string::npos : tab - anfang));
    if (tab == std::string::npos) return felder;
    anfang = tab + 1;
  }
}

bool Zahl(const std::string& text, std::int64_t& wert) {
  if (text.empty()) return false;
  char* ende = nullptr;
  // strtoll reports an overflow through errno and leaves it alone on success, so an old value must
  // be cleared first. On failure `wert` stays as it was.
  errno = 0;
  const long long z = std::strtoll(text.c_str(), &ende, 10);
  if (errno != 0 || *ende != '\0') return false;
  wert = z;
  return true;
}

bool Zahl(const std::string& text, std::uint64_t& wert) {
  // strtoull would take "-1" and wrap it round to 18446744073709551615, so a minus sign is refused
  // beforehand.
  if (text.empty() || text[0] == '-') return false;
  char* ende = nullptr;
  errno = 0;
  const unsigned long long z = std::strtoull(text.c_str(), &ende, 10);
  if (errno != 0 || *ende != '\0') return false;
  wert = z;
  return true;
}

// Appends the entry's line: "e", V or D, device, inode, size, modification time, the masked path.
void EintragAnhaengen(std::string& aus, bool ordner, std::uint64_t geraet, std::uint64_t inode, std::int64_t groesse,
                      std::int64_t geaendertNs, std::string_view pfad) {
  aus.append(ordner ? "e\tV\t" : "e\tD\t");
  ZahlAnhaengen(aus, geraet);
  aus += '\t';
  ZahlAnhaengen(aus, inode);
  aus += '\t';
  ZahlAnhaengen(aus, groesse);
  aus += '\t';
  ZahlAnhaengen(aus, geaendertNs);
  aus += '\t';
  MaskiertAnhaengen(aus, pfad);
  aus += '\n';
}

std::string KopfText(const Laufprotokoll& p) {
  return std::string(kKopf) + "\nziel\t" + Maskiert(p.ziel) + '\t' + std::to_string(p.zielGeraet) + '\t' +
         std::to_string(p.zielInode) + "\nzeit\t" + std::to_string(p.zeit) + "\nart\t" + (p.dateien ? "D" : "V") +
         '\n';
}

// The whole record as one text, for rewriting what an undo left over. It uses the same two
// builders as the journal, so Lesen meets one format from both.
std::string Inhalt(const Laufprotokoll& p) {
  std::string text = KopfText(p);
  for (const ProtokollEintrag& e : p.eintraege)
    EintragAnhaengen(text, e.ordner, e.geraet, e.inode, e.groesse, e.geaendertNs, e.pfad);
  return text;
}

// A record's text; nothing when it is damaged. A last line cut off by a crash is passed over.
std::optional<Laufprotokoll> Lesen(const std::string& text) {
  std::istringstream ein(text);
  std::string zeile;
  if (!std::getline(ein, zeile) || zeile != kKopf) return std::nullopt;
  Laufprotokoll p;
  bool zielGelesen = false;
  while (std::getline(ein, zeile)) {
    // A journal that was not cut to its length ends in the zero bytes posix_fallocate gave it.
    // They hold no newline, so they too arrive here as an unfinished last line and are dropped.
    if (ein.eof()) break;  // no line end: cut off
    const std::vector<std::string> f = Felder(zeile);
    // A line whose first field and number of fields fit none of these branches is passed over. A
    // line that fits but holds a bad value makes the whole record damaged.
    if (f[0] == "ziel" && f.size() == 4) {
      const std::optional<std::string> ziel = Demaskiert(f[1]);
      if (!ziel || ziel->empty() || ziel->front() != '/' || !Zahl(f[2], p.zielGeraet) || !Zahl(f[3], p.zielInode))
        return std::nullopt;
      p.ziel = *ziel;
      zielGelesen = true;
    } else if (f[0] == "zeit" && f.size() == 2) {
      if (!Zahl(f[1], p.zeit)) return std::nullopt;
    } else if (f[0] == "art" && f.size() == 2) {
      p.dateien = f[1] == "D";
    } else if (f[0] == "e" && f.size() == 7) {
      ProtokollEintrag e;
      e.ordner = f[1] == "V";
      const std::optional<std::string> pfad = Demaskiert(f[6]);
      // The path is joined to the target folder later, so it has to be relative and not empty.
      if (!pfad || pfad->empty() || pfad->front() == '/' || !Zahl(f[2], e.geraet) || !Zahl(f[3], e.inode) ||
          !Zahl(f[4], e.groesse) || !Zahl(f[5], e.geaendertNs))
        return std::nullopt;
      // Never a way out of the target folder.
      for (std::size_t a = 0; a <= pfad->size();) {
        // The loop also runs at a == size, which catches a trailing '/': for "a/" the second pass
        // starts at 2 and finds an empty part, so the record is refused.
        std::size_t b = pfad->find('/', a);
        if (b == std::string::npos) b = pfad->size();
        const std::string teil = pfad->substr(a, b - a);
        if (teil.empty() || teil == "." || teil == "..") return std::nullopt;
        a = b + 1;
      }
      e.pfad = *pfad;
      p.eintraege.push_back(std::move(e));
    }
  }
  // Without the target's identity an undo could not tell whether it is in the right folder.
  if (!zielGelesen) return std::nullopt;
  return p;
}

// write may take less than it was given, so the loop goes on from the count reached. An
// interruption by a signal is tried again; any other error, or no progress, ends it with false.
bool AllesSchreiben(int fd, const std::string& text) {
  std::size_t geschrieben = 0;
  while (geschrieben < text.size()) {
    const ssize_t n = ::write(fd, text.data() + geschrieben, text.size() - geschrieben);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    geschrieben += static_cast<std::size_t>(n);
  }
  return true;
}

bool OrdnerAnlegen(const std::string& ordner) {
  // Starts at 1, so the leading '/' is not taken for a folder to make. "/a/b" gives "/a", then
  // "/a/b". An empty path skips the loop and fails at the stat below.
  for (std::size_t i = 1; i <= ordner.size(); ++i) {
    if (i < ordner.size() && ordner[i] != '/') continue;
    const std::string stufe = ordner.substr(0, i);
    if (::mkdir(stufe.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir reports when a plain file has the name, so the end result is looked
  // at once more.
  struct stat st;
  return ::stat(ordner.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes the file whole or not at all: a temporary file beside it, synced, renamed over it.
bool AtomarSchreiben(const std::string& datei, const std::string& text) {
  // The temporary file lies in the same folder because rename cannot cross file systems. Its
  // random ending matches neither ".lauf" nor ".teil", so one left by a crash is not listed as a
  // record.
  std::string temporaer = datei + ".XXXXXX";
  const int fd = ::mkstemp(temporaer.data());
  if (fd < 0) return false;
  const bool ok = AllesSchreiben(fd, text) && ::fsync(fd) == 0;
  // close stands first in the condition so that it runs whether writing worked or not; the rename
  // is reached only after a complete, synced and closed file.
  if (::close(fd) != 0 || !ok || ::rename(temporaer.c_str(), datei.c_str()) != 0) {
    ::unlink(temporaer.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> DateiLesen(const std::string& datei) {
  // With O_NOFOLLOW a symbolic link under a record's name fails to open and counts as an
  // unreadable file.
  const int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::string text;
  char puffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(puffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

bool IstProtokollDatei(const std::string& name) {
  const auto endet = [&](const char* endung) {
    const std::string e(endung);
    // Strictly longer, so a file named just ".lauf" is not a record.
    return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
  };
  return endet(".lauf") || endet(".teil");
}

// The record files of the folder, oldest first (their names begin with the time).
std::vector<std::string> ProtokollDateien(const std::string& ordner) {
  std::vector<std::string> namen;
  DIR* verzeichnis = ::opendir(ordner.c_str());
  if (verzeichnis == nullptr) return namen;
  while (const dirent* e = ::readdir(verzeichnis))
    if (IstProtokollDatei(e->d_name)) namen.emplace_back(e->d_name);
  ::closedir(verzeichnis);
  std::sort(namen.begin(), namen.end());
  return namen;
}

// Joins runs of '/' and drops those at the end, except for the root: "//a//b/" becomes "/a/b" and
// "/" stays. This is text work alone; "..", "." and links are not resolved.
std::string Normalisiert(std::string_view pfad) {
  std::string aus;
  aus.reserve(pfad.size());
  for (char c : pfad)
    if (!(c == '/' && !aus.empty() && aus.back() == '/')) aus += c;
  while (aus.size() > 1 && aus.back() == '/') aus.pop_back();
  return aus;
}

std::int64_t Nanosekunden(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// A file descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  // After the swap the former descriptor belongs to the moved-from object and is closed when that
  // one dies. In Nachsehen this closes each folder as the walk steps into the next.
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Weg stands for a name that does not exist. Other failures to reach an entry count as Geaendert,
// so that in doubt it is kept.
enum class Zustand { Weg, WieGemacht, Geaendert };

// The recorded entry as it is now, reached from the target folder without following any link;
// `eltern` receives the folder that holds it.
Zustand Nachsehen(int ziel, const ProtokollEintrag& e, Fd& eltern, std::string& name) {
  const std::size_t schnitt = e.pfad.rfind('/');
  name = schnitt == std::string::npos ? e.pfad : e.pfad.substr(schnitt + 1);
  // A duplicate, because the walk closes its current folder at each step and the caller's
  // descriptor must stay open for the next entries.
  Fd ordner(::fcntl(ziel, F_DUPFD_CLOEXEC, 0));
  if (schnitt != std::string::npos) {
    // Opens one level at a time relative to the last one, since O_NOFOLLOW covers only the final
    // part of a path. For "Jahr/Monat/Tag" `schnitt` is 10: Jahr is opened, Monat inside it, and
    // `name` is "Tag".
    for (std::size_t a = 0; a < schnitt;) {
      std::size_t b = e.pfad.find('/', a);
      if (b == std::string::npos || b > schnitt) b = schnitt;
      const std::string teil = e.pfad.substr(a, b - a);
      Fd naechster(::openat(ordner.get(), teil.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      // A link or a file where a folder was gives an error other than ENOENT, hence Geaendert.
      if (!naechster.ok()) return errno == ENOENT ? Zustand::Weg : Zustand::Geaendert;
      ordner = std::move(naechster);
      a = b + 1;
    }
  }
  struct stat st;
  if (::fstatat(ordner.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Zustand::Weg : Zustand::Geaendert;
  eltern = std::move(ordner);
  const bool gleich = static_cast<std::uint64_t>(st.st_dev) == e.geraet &&
                      static_cast<std::uint64_t>(st.st_ino) == e.inode;
  // A folder's size and time change with its contents, so identity and type decide here; whether
  // it is empty shows at removal or in NurWeg.
  if (e.ordner) return gleich && S_ISDIR(st.st_mode) ? Zustand::WieGemacht : Zustand::Geaendert;
  return gleich && S_ISREG(st.st_mode) && st.st_size == e.groesse && Nanosekunden(st) == e.geaendertNs
             ? Zustand::WieGemacht
             : Zustand::Geaendert;
}

// The target folder, when it is still the one the run used.
Fd ZielOeffnen(const Laufprotokoll& p) {
  // The target itself may be reached through a link, as it could when the run recorded it. fstat
  // checks the opened descriptor, so the folder compared is the very one the undo then works in.
  Fd ziel(::open(p.ziel.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat st;
  if (!ziel.ok() || ::fstat(ziel.get(), &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != p.zielGeraet ||
      static_cast<std::uint64_t>(st.st_ino) != p.zielInode)
    return Fd();
  return ziel;
}

// Every name in the folder `ordner` (an entry of the record) is among the paths `weg`.
bool NurWeg(int eltern, const std::string& name, const std::string& pfad, const std::set<std::string>& weg) {
  const int fd = ::openat(eltern, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // On success the stream owns the descriptor and closedir closes it; on failure it has to be
  // closed by hand.
  DIR* verzeichnis = ::fdopendir(fd);
  if (verzeichnis == nullptr) {
    ::close(fd);
    return false;
  }
  bool nur = true;
  while (const dirent* e = ::readdir(verzeichnis)) {
    const std::string kind = e->d_name;
    if (kind == "." || kind == "..") continue;
    // The walk goes backwards, so what the run made in this folder has already been judged and, if
    // removable, is in `weg`. One foreign name is enough to keep the folder.
    if (weg.count(pfad + "/" + kind) == 0) {
      nur = false;
      break;
    }
  }
  ::closedir(verzeichnis);
  return nur;
}

// With `entfernen` false this plays the undo through without touching the disk: `weg` then holds
// what would be gone, which lets NurWeg foresee whether a folder would be empty.
RueckgaengigErgebnis Rueckgaengig(const Laufprotokoll& p, bool entfernen, std::vector<ProtokollEintrag>* uebrig) {
  RueckgaengigErgebnis ergebnis;
  const Fd ziel = ZielOeffnen(p);
  std::set<std::string> weg;
  std::vector<const ProtokollEintrag*> behalten;
  // Folders were recorded before their contents, so the reverse order reaches the contents first
  // and a folder can be empty by its turn.
  for (auto it = p.eintraege.rbegin(); it != p.eintraege.rend(); ++it) {
    const ProtokollEintrag& e = *it;
    // With the target missing or replaced, no entry can be judged, so all are kept.
    if (!ziel.ok()) {
      behalten.push_back(&e);
      ergebnis.behalten.push_back(e.pfad);
      continue;
    }
    Fd eltern;
    std::string name;
    const Zustand z = Nachsehen(ziel.get(), e, eltern, name);
    // Appears in neither result list nor in the remaining record, but goes into `weg` like a
    // removed entry.
    if (z == Zustand::Weg) {
      weg.insert(e.pfad);
      continue;
    }
    bool entfernt = false;
    if (z == Zustand::WieGemacht) {
      // AT_REMOVEDIR acts as rmdir and fails on a folder that still holds something, so foreign
      // files keep their folder and the entry lands among the kept ones.
      if (entfernen)
        entfernt = ::unlinkat(eltern.get(), name.c_str(), e.ordner ? AT_REMOVEDIR : 0) == 0;
      else
        entfernt = !e.ordner || NurWeg(eltern.get(), name, e.pfad, weg);
    }
    if (entfernt) {
      weg.insert(e.pfad);
      ergebnis.entfernt.push_back(e.pfad);
    } else {
      behalten.push_back(&e);
      ergebnis.behalten.push_back(e.pfad);
    }
  }
  // Turned round once more, since the rest is saved as a record and the next undo again relies on
  // folders standing before their contents.
  if (uebrig != nullptr)
    for (auto it = behalten.rbegin(); it != behalten.rend(); ++it) uebrig->push_back(**it);
  return ergebnis;
}

}  // namespace

// The path comes back without a trailing '/'. When it is empty, JournalAnhaengen fails at the
// first entry and the writer reports the record as not written.
std::string ProtokollOrdner() {
  const char* zustand = std::getenv("XDG_STATE_HOME");
  if (zustand != nullptr && zustand[0] == '/') return std::string(zustand) + "/ordalis";
  const char* heim = std::getenv("HOME");
  if (heim != nullptr && heim[0] == '/') return std::string(heim) + "/.local/state/ordalis";
  return {};
}

Protokollschreiber::Protokollschreiber(std::string ordner, const std::string& ziel, bool dateien, bool nebenher)
    : ordner_(std::move(ordner)) {
  // "/home/a/Projekte/Neu" gives "/home/a/Projekte/". Without any '/' rfind returns npos, npos + 1
  // is 0, and the empty target leads to `ohneZiel_` below.
  protokoll_.ziel = ziel.substr(0, ziel.rfind('/') + 1);
  protokoll_.dateien = dateien;
  protokoll_.zeit = static_cast<std::int64_t>(std::time(nullptr));
  const std::string normal = Normalisiert(protokoll_.ziel);
  // The root already ends in '/'; a second one would match no normalised path.
  vorsilbe_ = normal == "/" ? normal : normal + "/";
  struct stat st;
  if (!protokoll_.ziel.empty() && ::stat(protokoll_.ziel.c_str(), &st) == 0) {
    protokoll_.zielGeraet = static_cast<std::uint64_t>(st.st_dev);
    protokoll_.zielInode = static_cast<std::uint64_t>(st.st_ino);
  } else {
    ohneZiel_ = fehler_ = true;
  }
  // Comes last in the constructor: from here on the thread uses the fields without a lock, so they
  // must be filled first.
  if (nebenher && !ohneZiel_) {
    try {
      faden_ = std::thread(&Protokollschreiber::Nebenher, this);
    } catch (const std::system_error&) {
      // No thread: Eintragen does the work itself.
    }
  }
}

Protokollschreiber::~Protokollschreiber() {
  // Also needed for the thread, as destroying a std::thread that is still joinable ends the
  // process.
  if (!abgeschlossen_) Abschliessen();
}

// Has to come before Abschliessen, which closes and unmaps what Aufnehmen works on.
void Protokollschreiber::Eintragen(const std::string& pfad, bool ordner) {
  if (ohneZiel_) return;
  if (!faden_.joinable()) return Aufnehmen(pfad, ordner);
  // The lock spans both appends so that text and end positions match: after "/a/b" and "/a/c" the
  // ends are 4 and 8. The thread is not woken here; its own timeout brings it round.
  const std::lock_guard<std::mutex> sperre(sperre_);
  offenText_ += pfad;
  offen_.push_back({offenText_.size(), ordner});
}

// The thread of a writer `nebenher`: takes what the run made meanwhile, about every half
// millisecond, until Abschliessen tells it the run is over and it has taken the rest.
void Protokollschreiber::Nebenher() {
  std::string text;
  std::vector<Offen> stapel;
  std::unique_lock<std::mutex> sperre(sperre_);
  for (;;) {
    ende_.wait_for(sperre, std::chrono::microseconds(500), [this] { return fertig_; });
    // Read under the same lock as the swaps. Once it is true, this batch holds everything handed
    // over before Abschliessen, so the thread may return after it.
    const bool letzte = fertig_;
    // Swapping keeps the lock short, and since clear leaves the capacity in place, the two pairs
    // of buffers are used by turns without new allocations once they have grown.
    text.swap(offenText_);
    stapel.swap(offen_);
    sperre.unlock();
    try {
      std::size_t anfang = 0;
      for (const Offen& e : stapel) {
        Aufnehmen(std::string_view(text).substr(anfang, e.ende - anfang), e.ordner);
        anfang = e.ende;
      }
    } catch (const std::bad_alloc&) {
      // An exception that left the thread's function would end the process, so a lack of memory
      // costs just the record.
      fehler_ = true;
    }
    text.clear();
    stapel.clear();
    if (letzte) return;
    sperre.lock();
  }
}

void Protokollschreiber::Aufnehmen(std::string_view pfad, bool ordner) {
  if (fehler_) return;
  const std::string ganz = Normalisiert(pfad);
  // Drops the target folder itself and what lies outside it, as their paths cannot be written
  // relative to the target.
  if (ganz.size() <= vorsilbe_.size() || ganz.compare(0, vorsilbe_.size(), vorsilbe_) != 0) return;
  const std::size_t schnitt = ganz.rfind('/');
  const std::string_view eltern = std::string_view(ganz).substr(0, schnitt + 1);
  // Entries made one after another often share a folder, so its descriptor is kept until another
  // folder comes. After a failed open the path is cleared, and the next entry tries again.
  if (eltern != elternPfad_) {
    if (elternFd_ >= 0) ::close(elternFd_);
    elternPfad_ = eltern;
    elternFd_ = ::open(elternPfad_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (elternFd_ < 0) elternPfad_.clear();
  }
  struct stat st;
  // An entry that can no longer be looked up is left out without setting `fehler_`; with no
  // identity, an undo could not check it.
  if (elternFd_ < 0 || ::fstatat(elternFd_, ganz.c_str() + schnitt + 1, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  zeile_.clear();
  // No journal is open yet, so the head goes out in the same piece as the first entry. A run that
  // makes nothing therefore creates no file.
  if (journalFd_ < 0) zeile_ = KopfText(protokoll_);
  EintragAnhaengen(zeile_, ordner, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   ordner ? 0 : static_cast<std::int64_t>(st.st_size), ordner ? 0 : Nanosekunden(st),
                   std::string_view(ganz).substr(vorsilbe_.size()));
  if (!JournalAnhaengen(zeile_)) fehler_ = true;
  ++eintraege_;
}

// Room for at least `mindestens` more bytes: the file is given its blocks first (a mapping of a
// file without them would end the process on a full disk), then mapped again.
bool Protokollschreiber::JournalVergroessern(std::size_t mindestens) {
  // Doubling keeps remappings rare: 1 MiB, then 2, then 4. With 1,048,500 bytes used, a line of
  // 100 no longer fits in 1,048,576 and the file grows to 2,097,152.
  std::size_t platz = std::max<std::size_t>(journalPlatz_ * 2, 1 << 20);
  while (platz < journalLaenge_ + mindestens) platz *= 2;
  if (::posix_fallocate(journalFd_, 0, static_cast<off_t>(platz)) != 0) return false;
  // Must use the old `journalPlatz_`, so it comes before that is set anew. If mapping then fails,
  // pointer and size are both reset and Abschliessen has nothing to unmap.
  if (journalDaten_ != nullptr) ::munmap(journalDaten_, journalPlatz_);
  void* daten = ::mmap(nullptr, platz, PROT_READ | PROT_WRITE, MAP_SHARED, journalFd_, 0);
  journalDaten_ = daten == MAP_FAILED ? nullptr : static_cast<char*>(daten);
  journalPlatz_ = journalDaten_ != nullptr ? platz : 0;
  return journalDaten_ != nullptr;
}

// The line of an entry; the journal's first one comes after the head of the record.
bool Protokollschreiber::JournalAnhaengen(const std::string& zeile) {
  if (journalFd_ < 0) {
    if (ordner_.empty() || !OrdnerAnlegen(ordner_)) return false;
    const auto jetzt = std::chrono::system_clock::now().time_since_epoch();
    char name[64];
    // Padding to 20 digits makes the order by name the order by time, on which ProtokollDateien
    // relies. The process number keeps apart two runs that start at the same moment.
    std::snprintf(name, sizeof name, "/%020lld-%d", static_cast<long long>(std::chrono::nanoseconds(jetzt).count()),
                  static_cast<int>(::getpid()));
    protokoll_.datei = ordner_ + name + ".lauf";
    journal_ = ordner_ + name + ".teil";
    // A shared writable mapping needs a descriptor open for reading as well as writing. O_EXCL
    // refuses a name that already exists instead of writing into another run's journal.
    journalFd_ = ::open(journal_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (journalFd_ < 0) return false;
  }
  if (journalLaenge_ + zeile.size() > journalPlatz_ && !JournalVergroessern(zeile.size())) return false;
  std::memcpy(journalDaten_ + journalLaenge_, zeile.data(), zeile.size());
  journalLaenge_ += zeile.size();
  return true;
}

bool Protokollschreiber::Abschliessen() {
  if (abgeschlossen_) return !fehler_;
  // Set before the work, so that a second call, such as the destructor's, returns the result and
  // closes nothing twice.
  abgeschlossen_ = true;
  if (faden_.joinable()) {
    {
      const std::lock_guard<std::mutex> sperre(sperre_);
      fertig_ = true;
    }
    ende_.notify_one();
    // After the join the journal fields belong to the calling thread again; the steps below must
    // not come earlier.
    faden_.join();
  }
  if (elternFd_ >= 0) ::close(elternFd_);
  if (journalDaten_ != nullptr) ::munmap(journalDaten_, journalPlatz_);
  // The journal, cut to what it holds and on the disk, becomes the record under its final name in
  // one step; when that fails it stays as the record as far as it got.
  bool fertig = journalFd_ >= 0 && !fehler_ && ::ftruncate(journalFd_, static_cast<off_t>(journalLaenge_)) == 0 &&
                ::fdatasync(journalFd_) == 0;
  if (journalFd_ >= 0) ::close(journalFd_);
  // Nothing was recorded, so there is nothing to rename. The result is still false when the target
  // could not be found.
  if (eintraege_ == 0) return !fehler_;
  fertig = fertig && ::rename(journal_.c_str(), protokoll_.datei.c_str()) == 0;
  if (!fertig) {
    fehler_ = true;
    return false;
  }
  const std::vector<std::string> dateien = ProtokollDateien(ordner_);
  // The sum on the left avoids size() - 20, which would wrap round with fewer than 20 files. With
  // 23 files the indexes 0, 1 and 2 go, the oldest ones.
  for (std::size_t i = 0; i + kHoechstens < dateien.size(); ++i) ::unlink((ordner_ + "/" + dateien[i]).c_str());
  return true;
}

std::vector<Laufprotokoll> ProtokolleLesen(const std::string& ordner) {
  std::vector<Laufprotokoll> protokolle;
  const std::vector<std::string> dateien = ProtokollDateien(ordner);
  for (auto it = dateien.rbegin(); it != dateien.rend(); ++it) {
    const std::string datei = ordner + "/" + *it;
    const std::optional<std::string> text = DateiLesen(datei);
    if (!text) continue;
    std::optional<Laufprotokoll> p = Lesen(*text);
    // A record with no entries offers nothing to undo and is left out, though
    // BeschaedigteProtokolle does not count it as damaged.
    if (!p || p->eintraege.empty()) continue;
    // The text does not hold its own place; RueckgaengigMachen needs it to rewrite or delete the
    // file.
    p->datei = datei;
    protokolle.push_back(std::move(*p));
  }
  return protokolle;
}

std::vector<std::string> BeschaedigteProtokolle(const std::string& ordner) {
  std::vector<std::string> beschaedigt;
  for (const std::string& name : ProtokollDateien(ordner)) {
    const std::string datei = ordner + "/" + name;
    const std::optional<std::string> text = DateiLesen(datei);
    if (!text || !Lesen(*text)) beschaedigt.push_back(datei);
  }
  return beschaedigt;
}

std::optional<Laufprotokoll> NeuestesProtokoll(const std::string& ordner, const std::string* ziel) {
  // Both sides are normalised, so "/a/b" finds a record of "/a/b/". The comparison is by text, so
  // a target named through a link is not matched with its real path.
  const std::string gesucht = ziel != nullptr ? Normalisiert(*ziel) : std::string();
  for (Laufprotokoll& p : ProtokolleLesen(ordner))
    if (ziel == nullptr || Normalisiert(p.ziel) == gesucht) return std::move(p);
  return std::nullopt;
}

RueckgaengigErgebnis RueckgaengigPruefen(const Laufprotokoll& protokoll) { return Rueckgaengig(protokoll, false, nullptr); }

RueckgaengigErgebnis RueckgaengigMachen(const Laufprotokoll& protokoll) {
  std::vector<ProtokollEintrag> uebrig;
  // Judges the entries afresh and does not rely on an earlier RueckgaengigPruefen, since the disk
  // may have changed in between.
  RueckgaengigErgebnis ergebnis = Rueckgaengig(protokoll, true, &uebrig);
  if (!protokoll.datei.empty()) {
    if (uebrig.empty()) {
      ::unlink(protokoll.datei.c_str());
    } else {
      // Copied for its head: with the target's identity and the time kept, a later undo can take
      // up the remaining entries.
      Laufprotokoll rest = protokoll;
      rest.eintraege = std::move(uebrig);
      // A journal of a run that broke off becomes a finished record of what is left.
      std::string datei = protokoll.datei;
      if (datei.size() > 5 && datei.compare(datei.size() - 5, 5, ".teil") == 0) {
        datei.replace(datei.size() - 5, 5, ".lauf");
        // The journal goes only once the new record is in place; if writing fails, it stays and
        // the run can still be found.
        if (AtomarSchreiben(datei, Inhalt(rest))) ::unlink(protokoll.datei.c_str());
      } else {
        AtomarSchreiben(datei, Inhalt(rest));
      }
    }
  }
  return ergebnis;
}

std::string ProtokollZeile(const Laufprotokoll& p) {
  const std::time_t zeit = static_cast<std::time_t>(p.zeit);
  std::tm ortszeit{};
  ::localtime_r(&zeit, &ortszeit);
  char wann[32];
  std::strftime(wann, sizeof wann, "%Y-%m-%d %H:%M", &ortszeit);
  std::size_t ordner = 0;
  // The flag adds 0 or 1, which counts the folders; the remaining entries are files.
  for (const ProtokollEintrag& e : p.eintraege) ordner += e.ordner;
  const std::size_t dateien = p.eintraege.size() - ordner;
  std::string zeile = std::string(wann) + "  " + p.ziel + "  ";
  // "Ordner" is the same in singular and plural, so only files need a case for one: 12 folders and
  // 1 file give "12 Ordner, 1 Datei".
  if (ordner > 0) zeile += std::to_string(ordner) + " Ordner";
  if (ordner > 0 && dateien > 0) zeile += ", ";
  if (dateien > 0) zeile += std::to_string(dateien) + (dateien == 1 ? " Datei" : " Dateien");
  return zeile;
}

}  // namespace ordalis
