#include "lib/Rueckbau.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string_view>

#include "lib/Pruefsumme.h"

namespace ordalis {

namespace {

// A file descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string EchterPfad(int fd) {
  char puffer[4096];
  const std::string eigen = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(eigen.c_str(), puffer, sizeof puffer);
  return n > 0 && static_cast<std::size_t>(n) < sizeof puffer ? std::string(puffer, static_cast<std::size_t>(n))
                                                              : std::string();
}

enum class Zustand { Weg, WieGemacht, Geaendert };

// The target folder of the records, opened: where it is now, when that is it by its identity.
class Ziel {
 public:
  Ziel(const Laufprotokoll& p, const std::string& jetzt) {
    for (const std::string& pfad : {jetzt, p.ziel}) {
      if (pfad.empty()) continue;
      Fd fd(::open(pfad.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      plattform::Identitaet id;
      if (fd.ok() && plattform::IdentitaetVon(fd.get(), id) && plattform::DasselbeObjekt(p.zielIdentitaet, id)) {
        fd_ = std::move(fd);
        echt_ = EchterPfad(fd_.get());
        if (echt_ != "/") echt_ += '/';
        return;
      }
    }
  }
  bool ok() const { return fd_.ok(); }

  // The folder of the relative path's last component, reached from the target: no link followed,
  // except one that leads to a folder inside the target. ENOENT when a component is missing.
  bool Eltern(std::string_view pfad, Fd& ordner, std::string& name) const {
    const std::size_t schnitt = pfad.rfind('/');
    name.assign(schnitt == std::string_view::npos ? pfad : pfad.substr(schnitt + 1));
    Fd jetzt(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
    if (schnitt != std::string_view::npos) {
      for (std::size_t a = 0; a < schnitt;) {
        std::size_t b = pfad.find('/', a);
        if (b == std::string_view::npos || b > schnitt) b = schnitt;
        const std::string teil(pfad.substr(a, b - a));
        Fd naechster(::openat(jetzt.get(), teil.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!naechster.ok() && (errno == ELOOP || errno == ENOTDIR)) {
          Fd verknuepft(::openat(jetzt.get(), teil.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
          const std::string echt = verknuepft.ok() ? EchterPfad(verknuepft.get()) : std::string();
          if (!echt.empty() && echt.size() > echt_.size() && echt.compare(0, echt_.size(), echt_) == 0)
            naechster = std::move(verknuepft);
          else
            errno = ENOTDIR;
        }
        if (!naechster.ok()) return false;
        jetzt = std::move(naechster);
        a = b + 1;
      }
    }
    ordner = std::move(jetzt);
    return true;
  }

 private:
  Fd fd_;
  std::string echt_;  // its real path with a trailing '/'
};

// Whether the file `name` in `eltern`, which is the recorded object, holds exactly the template's
// bytes: read through a descriptor that is still that object, never through a link.
bool WieDieVorlage(int eltern, const std::string& name, const plattform::Identitaet& damals,
                   const ProtokollVorlage& vorlage) {
  Fd datei(::openat(eltern, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  plattform::Identitaet jetzt;
  if (!datei.ok() || !plattform::IdentitaetVon(datei.get(), jetzt) || !plattform::DasselbeObjekt(damals, jetzt) ||
      jetzt.ordner || jetzt.groesse != vorlage.groesse)
    return false;
  const std::optional<Dateipruefsumme> summe = DateiPruefsumme(datei.get());
  return summe && summe->groesse == vorlage.groesse && summe->hex == vorlage.pruefsumme;
}

// The recorded entry as it is now; `eltern` and `name` receive its folder and its name.
Zustand Nachsehen(const Ziel& ziel, const ProtokollEintrag& e, const ProtokollVorlage* vorlage, Fd& eltern,
                  std::string& name) {
  if (!ziel.Eltern(e.pfad, eltern, name)) return errno == ENOENT ? Zustand::Weg : Zustand::Geaendert;
  plattform::Identitaet jetzt;
  if (!plattform::IdentitaetVon(eltern.get(), name, jetzt)) return errno == ENOENT ? Zustand::Weg : Zustand::Geaendert;
  if (!plattform::DasselbeObjekt(e.identitaet, jetzt) || jetzt.verknuepfung || jetzt.ordner != e.ordner)
    return Zustand::Geaendert;
  if (e.ordner) return Zustand::WieGemacht;
  if (jetzt.groesse != e.identitaet.groesse || jetzt.geaendertNs != e.identitaet.geaendertNs) return Zustand::Geaendert;
  // A file: still empty and unmodified. A file with content is never the run's, unless the run
  // copied a template into it and it still holds exactly those bytes.
  if (vorlage == nullptr) return jetzt.groesse == 0 ? Zustand::WieGemacht : Zustand::Geaendert;
  return WieDieVorlage(eltern.get(), name, e.identitaet, *vorlage) ? Zustand::WieGemacht : Zustand::Geaendert;
}

// Every name in the folder `name` of `eltern` is among the paths `weg`.
bool NurWeg(int eltern, const std::string& name, const std::string& pfad, const std::set<std::string>& weg) {
  const int fd = ::openat(eltern, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* verzeichnis = ::fdopendir(fd);
  if (verzeichnis == nullptr) {
    ::close(fd);
    return false;
  }
  bool nur = true;
  errno = 0;
  while (const dirent* e = ::readdir(verzeichnis)) {
    const std::string kind = e->d_name;
    if (kind == "." || kind == "..") continue;
    if (weg.count(pfad + "/" + kind) == 0) {
      nur = false;
      break;
    }
  }
  if (errno != 0) nur = false;
  ::closedir(verzeichnis);
  return nur;
}

struct Stelle {
  std::size_t protokoll;
  std::size_t eintrag;
  std::size_t tiefe;
};

// Every entry of the records in an order that removes what is inside a folder before the folder:
// a record's own entries latest first, as it made each folder before what is in it; entries of
// several records deepest first, at one depth the first record's first, each record's latest first.
std::vector<Stelle> Reihenfolge(const std::vector<const Laufprotokoll*>& protokolle) {
  std::vector<Stelle> stellen;
  for (std::size_t p = 0; p < protokolle.size(); ++p)
    for (std::size_t i = protokolle[p]->eintraege.size(); i-- > 0;) {
      const std::string& pfad = protokolle[p]->eintraege[i].pfad;
      stellen.push_back({p, i, static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/'))});
    }
  if (protokolle.size() > 1)
    std::stable_sort(stellen.begin(), stellen.end(), [](const Stelle& a, const Stelle& b) { return a.tiefe > b.tiefe; });
  return stellen;
}

// The lines in progress when a run died of which something is there now that the records do not
// hold: the line's path, or a folder on its way.
void OffeneFinden(const Ziel& ziel, const std::vector<const Laufprotokoll*>& protokolle, RueckgaengigErgebnis& ergebnis) {
  std::set<std::string> aufgezeichnet;
  for (const Laufprotokoll* p : protokolle)
    if (!p->offen.empty())
      for (const ProtokollEintrag& e : p->eintraege) aufgezeichnet.insert(e.pfad);
  for (const Laufprotokoll* p : protokolle) {
    if (p->stand == Protokollstand::Luecke) ergebnis.luecke = true;
    for (const std::string& offen : p->offen) {
      bool da = false;
      for (std::size_t ende = offen.find('/'); !da; ende = offen.find('/', ende + 1)) {
        const std::string stufe = offen.substr(0, ende);
        Fd eltern;
        std::string name;
        plattform::Identitaet id;
        if (!ziel.Eltern(stufe, eltern, name) || !plattform::IdentitaetVon(eltern.get(), name, id)) break;
        da = aufgezeichnet.count(stufe) == 0;
        if (ende == std::string::npos) break;
      }
      if (da) ergebnis.offen.push_back(offen);
    }
  }
}

RueckgaengigErgebnis Rueckgaengig(const std::vector<const Laufprotokoll*>& protokolle, const std::string& zielJetzt,
                                  const RueckgaengigErgebnis* gezeigt,
                                  std::vector<std::vector<ProtokollEintrag>>* uebrig) {
  RueckgaengigErgebnis ergebnis;
  if (protokolle.empty()) return ergebnis;
  const Ziel ziel(*protokolle.front(), zielJetzt);
  std::set<std::string> erlaubt;
  if (gezeigt != nullptr) erlaubt.insert(gezeigt->entfernt.begin(), gezeigt->entfernt.end());
  std::set<std::string> weg;
  std::vector<std::vector<bool>> bleibt(protokolle.size());
  for (std::size_t p = 0; p < protokolle.size(); ++p) bleibt[p].assign(protokolle[p]->eintraege.size(), false);
  for (const Stelle& s : Reihenfolge(protokolle)) {
    const ProtokollEintrag& e = protokolle[s.protokoll]->eintraege[s.eintrag];
    Fd eltern;
    std::string name;
    const Laufprotokoll& p = *protokolle[s.protokoll];
    const ProtokollVorlage* vorlage = p.dateien && p.vorlage ? &*p.vorlage : nullptr;
    const Zustand z = ziel.ok() ? Nachsehen(ziel, e, vorlage, eltern, name) : Zustand::Geaendert;
    if (z == Zustand::Weg) {
      weg.insert(e.pfad);
      continue;
    }
    bool entfernt = false;
    if (z == Zustand::WieGemacht) {
      if (gezeigt == nullptr)
        entfernt = !e.ordner || NurWeg(eltern.get(), name, e.pfad, weg);
      else if (erlaubt.count(e.pfad) != 0)
        entfernt = ::unlinkat(eltern.get(), name.c_str(), e.ordner ? AT_REMOVEDIR : 0) == 0;
    }
    if (entfernt) {
      weg.insert(e.pfad);
      ergebnis.entfernt.push_back(e.pfad);
    } else {
      bleibt[s.protokoll][s.eintrag] = true;
      ergebnis.behalten.push_back(e.pfad);
    }
  }
  if (ziel.ok()) OffeneFinden(ziel, protokolle, ergebnis);
  else
    for (const Laufprotokoll* p : protokolle) ergebnis.luecke = ergebnis.luecke || p->stand == Protokollstand::Luecke;
  if (uebrig != nullptr) {
    uebrig->assign(protokolle.size(), {});
    for (std::size_t p = 0; p < protokolle.size(); ++p)
      for (std::size_t i = 0; i < bleibt[p].size(); ++i)
        if (bleibt[p][i]) (*uebrig)[p].push_back(protokolle[p]->eintraege[i]);
  }
  return ergebnis;
}

}  // namespace

RueckgaengigErgebnis RueckgaengigPruefen(const std::vector<const Laufprotokoll*>& protokolle, const std::string& ziel) {
  return Rueckgaengig(protokolle, ziel, nullptr, nullptr);
}

RueckgaengigErgebnis RueckgaengigMachen(const std::vector<const Laufprotokoll*>& protokolle,
                                        const RueckgaengigErgebnis& gezeigt,
                                        std::vector<std::vector<ProtokollEintrag>>& uebrig, const std::string& ziel) {
  return Rueckgaengig(protokolle, ziel, &gezeigt, &uebrig);
}

}  // namespace ordalis
