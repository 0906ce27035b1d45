#include "lib/Rueckbau.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

#include "lib/Laufwerksregeln.h"
#include "lib/Pruefsumme.h"
#include "platform/Laufwerk.h"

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

enum class Zustand { Weg, WieGemacht, Geaendert, Verdeckt };

// The target folder of the records, opened: where it is now, when that is it by its identity.
class Ziel {
 public:
  Ziel(const Laufprotokoll& p, const std::string& jetzt) {
    for (const std::string& pfad : {jetzt, p.ziel}) {
      if (pfad.empty()) continue;
      Fd fd(::open(pfad.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      plattform::Identitaet id;
      if (fd.ok() && plattform::IdentitaetVon(fd.get(), id) && plattform::DasselbeObjekt(p.zielIdentitaet, id)) {
        Nehmen(std::move(fd), p, id);
        return;
      }
    }
    // Unplugged and plugged in again: the same folder of the same drive, wherever it is mounted
    // now. Where the file system keeps the numbers of its entries, the folder is the recorded one
    // but for its device.
    if (!p.laufwerk.empty()) {
      std::vector<std::string> orte{jetzt, p.ziel};
      for (const std::string& punkt : plattform::EinhaengepunkteVon(p.laufwerk))
        orte.push_back((punkt == "/" ? std::string() : punkt) + p.laufwerkPfad);
      for (const std::string& pfad : orte) {
        if (pfad.empty()) continue;
        const std::optional<plattform::Laufwerksort> ort = plattform::LaufwerksortVon(pfad);
        if (!ort || ort->kennung != p.laufwerk || ort->pfad != p.laufwerkPfad) continue;
        Fd fd(::open(pfad.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        plattform::Identitaet id;
        if (!fd.ok() || !plattform::IdentitaetVon(fd.get(), id)) continue;
        plattform::Identitaet erwartet = p.zielIdentitaet;
        erwartet.geraet = id.geraet;
        if (!OhneBleibendeNummern(LaufwerksregelnVon(pfad)) && !plattform::DasselbeObjekt(erwartet, id)) continue;
        Nehmen(std::move(fd), p, id);
        return;
      }
    }
    // A folder at the recorded place on a drive whose entries cannot be told again after a
    // replug, and no serial to tell the drive by.
    for (const std::string& pfad : {jetzt, p.ziel})
      if (!pfad.empty() && plattform::ArtVon(pfad) == plattform::EintragArt::Verzeichnis &&
          !LaufwerksregelnVon(pfad).dateisystem.empty())
        unsicher_ = true;
  }

  // Whether entries of the drive have no number that outlasts unplugging it (FAT, exFAT: every
  // driver numbers them as it meets them): there an entry is told by its name, kind and times.
  static bool OhneBleibendeNummern(const Laufwerksregeln& regeln) {
    return regeln.dateisystem == "FAT" || regeln.dateisystem == "exFAT";
  }

  bool ok() const { return fd_.ok(); }
  // Not found, but a folder is at its place on a drive after what may have been a replug.
  bool Unsicher() const { return unsicher_; }
  // Its real path, with a trailing '/'.
  const std::string& Pfad() const { return echt_; }

  // Entries are told by name, kind and times, not by their numbers (OhneBleibendeNummern).
  bool OhneNummern() const { return ohneNummern_; }
  void OhneNummernSetzen(bool ohne) { ohneNummern_ = ohne; }

  // The device an entry recorded on `geraet` lies on now: the target's now for the target's then.
  std::uint64_t GeraetJetzt(std::uint64_t geraet) const { return geraet == geraetDamals_ ? geraetJetzt_ : geraet; }

  // The folder of the relative path's last component, reached from the target: no link followed,
  // except one that leads to a folder inside the target. ENOENT when a component is missing; then
  // `ordner` is the deepest folder that was reached.
  bool Eltern(std::string_view pfad, Fd& ordner, std::string& name) const {
    const std::size_t schnitt = pfad.rfind('/');
    name.assign(schnitt == std::string_view::npos ? pfad : pfad.substr(schnitt + 1));
    Fd jetzt(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
    if (schnitt != std::string_view::npos) {
      for (std::size_t a = 0; a < schnitt;) {
        std::size_t b = pfad.find('/', a);
        if (b == std::string_view::npos || b > schnitt) b = schnitt;
        const std::string teil(pfad.substr(a, b - a));
        Fd naechster(::openat(jetzt.get(), teil.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!naechster.ok() && (errno == ELOOP || errno == ENOTDIR)) {
          Fd verknuepft(::openat(jetzt.get(), teil.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
          const std::string echt = verknuepft.ok() ? EchterPfad(verknuepft.get()) : std::string();
          if (!echt.empty() && echt.size() > echt_.size() && echt.compare(0, echt_.size(), echt_) == 0)
            naechster = std::move(verknuepft);
          else
            errno = ENOTDIR;
        }
        if (!naechster.ok()) {
          const int grund = errno;
          ordner = std::move(jetzt);
          errno = grund;
          return false;
        }
        jetzt = std::move(naechster);
        a = b + 1;
      }
    }
    ordner = std::move(jetzt);
    return true;
  }

 private:
  void Nehmen(Fd fd, const Laufprotokoll& p, const plattform::Identitaet& id) {
    fd_ = std::move(fd);
    geraetDamals_ = p.zielIdentitaet.geraet;
    geraetJetzt_ = id.geraet;
    echt_ = EchterPfad(fd_.get());
    if (echt_ != "/") echt_ += '/';
  }

  Fd fd_;
  std::string echt_;  // its real path with a trailing '/'
  std::uint64_t geraetDamals_ = 0;
  std::uint64_t geraetJetzt_ = 0;
  bool ohneNummern_ = false;
  bool unsicher_ = false;
};

// Whether `jetzt` is the recorded object, on the device it lies on now.
bool DasObjekt(const Ziel& ziel, const plattform::Identitaet& damals, const plattform::Identitaet& jetzt) {
  plattform::Identitaet erwartet = damals;
  erwartet.geraet = ziel.GeraetJetzt(damals.geraet);
  if (ziel.OhneNummern()) return erwartet.geraet == jetzt.geraet;
  return plattform::DasselbeObjekt(erwartet, jetzt);
}

// Whether two times of an entry are the same: to the nanosecond, on FAT and exFAT to the two
// seconds a FAT drive keeps (what a driver told while the drive was in may be finer than what it
// reads back after a replug).
bool GleicheZeit(const Ziel& ziel, std::int64_t a, std::int64_t b) {
  if (!ziel.OhneNummern()) return a == b;
  return (a > b ? a - b : b - a) < 2'000'000'000;
}

// Whether the folder `ordner` lies on another device than the recorded entry's: another file
// system is mounted on or above the entry's place.
bool AufAnderemGeraet(const Ziel& ziel, int ordner, const ProtokollEintrag& e) {
  plattform::Identitaet hier;
  return ordner >= 0 && plattform::IdentitaetVon(ordner, hier) && hier.geraet != ziel.GeraetJetzt(e.identitaet.geraet);
}

// Whether the file `name` in `eltern`, which is the recorded object, holds exactly the template's
// bytes: read through a descriptor that is still that object, never through a link.
bool WieDieVorlage(const Ziel& ziel, int eltern, const std::string& name, const plattform::Identitaet& damals,
                   const ProtokollVorlage& vorlage) {
  Fd datei(::openat(eltern, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  plattform::Identitaet jetzt;
  if (!datei.ok() || !plattform::IdentitaetVon(datei.get(), jetzt) || !DasObjekt(ziel, damals, jetzt) ||
      jetzt.ordner || jetzt.groesse != vorlage.groesse)
    return false;
  const std::optional<Dateipruefsumme> summe = DateiPruefsumme(datei.get());
  return summe && summe->groesse == vorlage.groesse && summe->hex == vorlage.pruefsumme;
}

// Whether the file `name` in `eltern` is as the run made it: the recorded object, still empty (or
// still the template's copy), not written to since. The change time is not looked at: moving the
// file aside to remove it changes it; `verschoben`: it was moved aside (on FAT and exFAT, where
// that may change its modification time too, only its size and bytes are looked at then).
bool DateiWieGemacht(const Ziel& ziel, int eltern, const std::string& name, const ProtokollEintrag& e,
                     const ProtokollVorlage* vorlage, const plattform::Identitaet& jetzt, bool verschoben = false) {
  if (!DasObjekt(ziel, e.identitaet, jetzt) || jetzt.verknuepfung || jetzt.ordner) return false;
  if (jetzt.groesse != e.identitaet.groesse) return false;
  // FAT drivers give an entry moved to another name the time of the move.
  if (!(verschoben && ziel.OhneNummern()) && !GleicheZeit(ziel, jetzt.geaendertNs, e.identitaet.geaendertNs))
    return false;
  // A file with content is never the run's, unless the run copied a template into it and it still
  // holds exactly those bytes.
  if (vorlage == nullptr) return jetzt.groesse == 0;
  return WieDieVorlage(ziel, eltern, name, e.identitaet, *vorlage);
}

// The folder of each entry in turn, reached from the target as Ziel::Eltern does; the last one is
// kept open, since undo takes the entries of one folder one after the other.
class Elternwege {
 public:
  explicit Elternwege(const Ziel& ziel) : ziel_(ziel) {}
  // As Ziel::Eltern; `ordner` stays valid until the next call.
  bool Eltern(std::string_view pfad, int& ordner, std::string& name) {
    const std::size_t schnitt = pfad.rfind('/');
    const std::string_view oben = schnitt == std::string_view::npos ? std::string_view() : pfad.substr(0, schnitt);
    if (offen_.ok() && oben == pfad_) {
      name.assign(schnitt == std::string_view::npos ? pfad : pfad.substr(schnitt + 1));
      ordner = offen_.get();
      return true;
    }
    Fd fd;
    const bool gut = ziel_.Eltern(pfad, fd, name);
    const int grund = errno;
    offen_ = std::move(fd);
    pfad_.assign(gut ? oben : std::string_view("/"));  // a folder reached short of the path is not kept
    ordner = offen_.get();
    errno = grund;
    return gut;
  }
  // Before the folder `pfad` is removed: not held open any more.
  void Loslassen(std::string_view pfad) {
    if (pfad_.size() >= pfad.size() && pfad_.compare(0, pfad.size(), pfad) == 0 &&
        (pfad_.size() == pfad.size() || pfad_[pfad.size()] == '/')) {
      offen_ = Fd();
      pfad_ = "/";
    }
  }

 private:
  const Ziel& ziel_;
  Fd offen_;
  std::string pfad_ = "/";  // the relative path of offen_ ("" for the target itself)
};

// The recorded entry as it is now; `eltern` and `name` receive its folder and its name.
Zustand Nachsehen(const Ziel& ziel, Elternwege& wege, const ProtokollEintrag& e, const ProtokollVorlage* vorlage,
                  int& eltern, std::string& name) {
  if (!wege.Eltern(e.pfad, eltern, name)) {
    if (errno != ENOENT) return Zustand::Geaendert;
    return AufAnderemGeraet(ziel, eltern, e) ? Zustand::Verdeckt : Zustand::Weg;
  }
  plattform::Identitaet jetzt;
  if (!plattform::IdentitaetVon(eltern, name, jetzt)) {
    if (errno != ENOENT) return Zustand::Geaendert;
    return AufAnderemGeraet(ziel, eltern, e) ? Zustand::Verdeckt : Zustand::Weg;
  }
  // Another device where the entry was made: what is there is the root of a mount on its place.
  if (!jetzt.verknuepfung && jetzt.geraet != ziel.GeraetJetzt(e.identitaet.geraet)) return Zustand::Verdeckt;
  if (!DasObjekt(ziel, e.identitaet, jetzt) || jetzt.verknuepfung || jetzt.ordner != e.ordner)
    return Zustand::Geaendert;
  if (e.ordner) return Zustand::WieGemacht;
  if (e.identitaet.statusNs != 0 && !GleicheZeit(ziel, jetzt.statusNs, e.identitaet.statusNs)) return Zustand::Geaendert;
  return DateiWieGemacht(ziel, eltern, name, e, vorlage, jetzt) ? Zustand::WieGemacht : Zustand::Geaendert;
}

// A name in a folder that no other program uses: where undo checks a file before removing it.
std::string PrivaterName() {
  static std::atomic<unsigned long> zaehler{0};
  return ".ordalis-entfernen-" + std::to_string(::getpid()) + '-' + std::to_string(++zaehler);
}

// The name an object that is not the run's stays under when its own is taken: "Bericht.odt" ->
// "Bericht (gerettet).odt", then "Bericht (gerettet 2).odt" ...
std::string Rettungsname(const std::string& name, unsigned nummer) {
  std::size_t punkt = name.rfind('.');
  if (punkt == 0 || punkt == std::string::npos) punkt = name.size();
  const std::string zusatz = nummer == 1 ? " (gerettet)" : " (gerettet " + std::to_string(nummer) + ")";
  return name.substr(0, punkt) + zusatz + name.substr(punkt);
}

enum class Entfernung { Entfernt, Weg, Behalten, Gerettet };

// Removes the file `name` of `eltern` only when the object under it is the run's and as made, by
// the way the header describes; `gerettetAls` receives the name a foreign object stays under.
Entfernung DateiEntfernen(const Ziel& ziel, int eltern, const std::string& name, const ProtokollEintrag& e,
                          const ProtokollVorlage* vorlage, std::string& gerettetAls) {
  std::string privat;
  for (int versuch = 0;; ++versuch) {
    privat = PrivaterName();
    const std::error_code fehler = plattform::UmbenennenOhneErsetzen(eltern, name, privat);
    if (!fehler) break;
    if (fehler == std::errc::no_such_file_or_directory) return Entfernung::Weg;
    if (fehler != std::errc::file_exists || versuch == 8) return Entfernung::Behalten;
  }
  plattform::Identitaet jetzt;
  if (plattform::IdentitaetVon(eltern, privat, jetzt) && DateiWieGemacht(ziel, eltern, privat, e, vorlage, jetzt, true) &&
      ::unlinkat(eltern, privat.c_str(), 0) == 0)
    return Entfernung::Entfernt;
  // Not the run's (or it could not be removed): back under its name, never over anything.
  std::error_code fehler = plattform::UmbenennenOhneErsetzen(eltern, privat, name);
  if (!fehler) return Entfernung::Behalten;
  for (unsigned nummer = 1; fehler == std::errc::file_exists && nummer < 100; ++nummer) {
    gerettetAls = Rettungsname(name, nummer);
    fehler = plattform::UmbenennenOhneErsetzen(eltern, privat, gerettetAls);
    if (!fehler) return Entfernung::Gerettet;
  }
  gerettetAls = privat;
  return Entfernung::Gerettet;
}

// A relative path in the form its drive compares it: each component in its Vergleichsform. A run
// records each line as it was typed, so on exFAT "RECHNUNG/x" may lie in the folder "Rechnung".
class Pfadform {
 public:
  explicit Pfadform(const Laufwerksregeln& regeln) : regeln_(regeln) {}
  std::string operator()(std::string_view pfad) {
    if (regeln_.faltart == Faltart::Keine && !regeln_.punkteFallenWeg) return std::string(pfad);
    std::string form;
    while (true) {
      const std::size_t ende = pfad.find('/');
      form += Vergleichsform(regeln_, pfad.substr(0, ende), puffer_);
      if (ende == std::string_view::npos) return form;
      form += '/';
      pfad.remove_prefix(ende + 1);
    }
  }

 private:
  const Laufwerksregeln& regeln_;
  std::string puffer_;
};

// Every name in the folder `name` of `eltern` is among the paths `weg` (in their Pfadform).
bool NurWeg(int eltern, const std::string& name, const std::string& pfad, const std::set<std::string>& weg,
            Pfadform& form) {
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
    if (weg.count(form(pfad + "/" + kind)) == 0) {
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

// What became of one entry.
enum class Ausgang : std::uint8_t { Offen, Weg, Entfernt, Gerettet, Geaendert, Verdeckt, Unsicher };
struct Befund {
  Ausgang ausgang = Ausgang::Offen;  // Offen: not reached (cancelled)
  std::string gerettetAls;
};

// The entries of one top folder of the target (or one entry directly in it), in their order.
void GruppeBehandeln(const Ziel& ziel, const std::vector<const Laufprotokoll*>& protokolle,
                     const std::vector<Stelle>& stellen, const std::vector<std::size_t>& gruppe,
                     const std::set<std::string>* erlaubt, const Laufwerksregeln& regeln, Elternwege& wege,
                     const Rueckbaubegleitung& begleitung, std::vector<Befund>& befunde) {
  Pfadform form(regeln);
  std::set<std::string> weg;  // the group's entries gone, in their Pfadform
  for (const std::size_t i : gruppe) {
    if (begleitung.abbrechen != nullptr && begleitung.abbrechen->load(std::memory_order_relaxed)) return;
    const Stelle& s = stellen[i];
    const Laufprotokoll& p = *protokolle[s.protokoll];
    const ProtokollEintrag& e = p.eintraege[s.eintrag];
    const ProtokollVorlage* vorlage = p.dateien && p.vorlage ? &*p.vorlage : nullptr;
    Befund& befund = befunde[i];
    if (!ziel.ok()) {
      befund.ausgang = ziel.Unsicher() ? Ausgang::Unsicher : Ausgang::Geaendert;
      continue;
    }
    int eltern = -1;
    std::string name;
    const Zustand z = Nachsehen(ziel, wege, e, vorlage, eltern, name);
    befund.ausgang = z == Zustand::Weg ? Ausgang::Weg : z == Zustand::Verdeckt ? Ausgang::Verdeckt : Ausgang::Geaendert;
    if (z == Zustand::WieGemacht) {
      if (erlaubt == nullptr) {
        if (!e.ordner || NurWeg(eltern, name, e.pfad, weg, form)) befund.ausgang = Ausgang::Entfernt;
      } else if (erlaubt->count(e.pfad) != 0) {
        if (!e.ordner) {
          switch (DateiEntfernen(ziel, eltern, name, e, vorlage, befund.gerettetAls)) {
            case Entfernung::Entfernt: befund.ausgang = Ausgang::Entfernt; break;
            case Entfernung::Weg: befund.ausgang = Ausgang::Weg; break;
            case Entfernung::Gerettet: befund.ausgang = Ausgang::Gerettet; break;
            case Entfernung::Behalten: break;
          }
        } else {
          wege.Loslassen(e.pfad);
          if (::unlinkat(eltern, name.c_str(), AT_REMOVEDIR) == 0) befund.ausgang = Ausgang::Entfernt;
        }
        if (befund.ausgang == Ausgang::Entfernt && begleitung.entfernt != nullptr)
          begleitung.entfernt->fetch_add(1, std::memory_order_relaxed);
      }
    }
    if (befund.ausgang == Ausgang::Weg || befund.ausgang == Ausgang::Entfernt) weg.insert(form(e.pfad));
  }
}

RueckgaengigErgebnis Rueckgaengig(const std::vector<const Laufprotokoll*>& protokolle, const std::string& zielJetzt,
                                  const RueckgaengigErgebnis* gezeigt,
                                  std::vector<std::vector<ProtokollEintrag>>* uebrig,
                                  const Rueckbaubegleitung& begleitung) {
  RueckgaengigErgebnis ergebnis;
  if (protokolle.empty()) return ergebnis;
  Ziel ziel(*protokolle.front(), zielJetzt);
  const Laufwerksregeln regeln = ziel.ok() ? LaufwerksregelnVon(ziel.Pfad()) : Laufwerksregeln{};
  ziel.OhneNummernSetzen(Ziel::OhneBleibendeNummern(regeln));
  std::set<std::string> erlaubt;
  if (gezeigt != nullptr) erlaubt.insert(gezeigt->entfernt.begin(), gezeigt->entfernt.end());

  // Entries below different top folders of the target do not wait for each other: on a share,
  // where every look-up waits for the network, several top folders are taken at once.
  const std::vector<Stelle> stellen = Reihenfolge(protokolle);
  std::vector<std::vector<std::size_t>> gruppen;
  {
    Pfadform form(regeln);
    std::map<std::string, std::size_t> gruppeVon;
    for (std::size_t i = 0; i < stellen.size(); ++i) {
      const std::string& pfad = protokolle[stellen[i].protokoll]->eintraege[stellen[i].eintrag].pfad;
      const auto [stelle, neu] = gruppeVon.try_emplace(form(std::string_view(pfad).substr(0, pfad.find('/'))),
                                                       gruppen.size());
      if (neu) gruppen.emplace_back();
      gruppen[stelle->second].push_back(i);
    }
  }
  std::vector<Befund> befunde(stellen.size());
  const unsigned faeden =
      ziel.ok() && gruppen.size() > 1 && plattform::FaedenFuer(ziel.Pfad()) == plattform::kNetzFaeden
          ? static_cast<unsigned>(std::min<std::size_t>(plattform::kNetzFaeden, gruppen.size()))
          : 1;
  std::atomic<std::size_t> naechste{0};
  const auto arbeiten = [&] {
    Elternwege wege(ziel);
    for (std::size_t g; (g = naechste.fetch_add(1)) < gruppen.size();)
      GruppeBehandeln(ziel, protokolle, stellen, gruppen[g], gezeigt != nullptr ? &erlaubt : nullptr, regeln, wege,
                      begleitung, befunde);
  };
  std::vector<std::thread> helfer;
  for (unsigned f = 1; f < faeden; ++f) {
    try {
      helfer.emplace_back(arbeiten);
    } catch (const std::system_error&) {
      break;  // fewer threads: the others take what is left
    }
  }
  arbeiten();
  for (std::thread& t : helfer) t.join();

  // Told in the order of the entries, as taken one after the other.
  std::vector<std::vector<bool>> bleibt(protokolle.size());
  for (std::size_t p = 0; p < protokolle.size(); ++p) bleibt[p].assign(protokolle[p]->eintraege.size(), false);
  for (std::size_t i = 0; i < stellen.size(); ++i) {
    const Stelle& s = stellen[i];
    const std::string& pfad = protokolle[s.protokoll]->eintraege[s.eintrag].pfad;
    const Befund& befund = befunde[i];
    switch (befund.ausgang) {
      case Ausgang::Weg: break;
      case Ausgang::Entfernt: ergebnis.entfernt.push_back(pfad); break;
      case Ausgang::Gerettet: {
        // The run's file went when the other object took its name: nothing of it is left.
        const std::size_t schnitt = pfad.rfind('/');
        ergebnis.gerettet.push_back(
            {pfad, (schnitt == std::string::npos ? std::string() : pfad.substr(0, schnitt + 1)) + befund.gerettetAls});
        break;
      }
      case Ausgang::Offen:
        ergebnis.abgebrochen = true;
        bleibt[s.protokoll][s.eintrag] = true;
        break;
      case Ausgang::Geaendert:
      case Ausgang::Verdeckt:
      case Ausgang::Unsicher:
        bleibt[s.protokoll][s.eintrag] = true;
        (befund.ausgang == Ausgang::Verdeckt   ? ergebnis.verdeckt
         : befund.ausgang == Ausgang::Unsicher ? ergebnis.unsicher
                                               : ergebnis.behalten)
            .push_back(pfad);
        break;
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

RueckgaengigErgebnis RueckgaengigPruefen(const std::vector<const Laufprotokoll*>& protokolle, const std::string& ziel,
                                         const Rueckbaubegleitung& begleitung) {
  return Rueckgaengig(protokolle, ziel, nullptr, nullptr, begleitung);
}

RueckgaengigErgebnis RueckgaengigMachen(const std::vector<const Laufprotokoll*>& protokolle,
                                        const RueckgaengigErgebnis& gezeigt,
                                        std::vector<std::vector<ProtokollEintrag>>& uebrig, const std::string& ziel,
                                        const Rueckbaubegleitung& begleitung) {
  return Rueckgaengig(protokolle, ziel, &gezeigt, &uebrig, begleitung);
}

}  // namespace ordalis
