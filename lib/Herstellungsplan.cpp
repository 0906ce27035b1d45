#include "lib/Herstellungsplan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "lib/Grund.h"
#include "lib/Laufwerksregeln.h"
#include "lib/Listentext.h"
#include "lib/Namensregeln.h"
#include "lib/Namenszeichen.h"
#include "lib/Schreibweisen.h"
#include "lib/_lx_Adresse_2.h"
#include "lib/_lx_ZeichenEinfach_1.h"
#include "platform/Dateisystem.h"
#include "platform/Unicode.h"

namespace ordalis {

namespace {

const Text kNichtDa = U"Das Laufwerk meldet den Namen als vorhanden, er ist aber nicht da";

// The components of an absolute path, as [anfang, ende) in the path; doubled separators make none.
struct Teil {
  std::size_t anfang, ende;
};
void TeileFinden(std::string_view pfad, std::vector<Teil>& teile) {
  teile.clear();
  std::size_t anfang = 0;
  while (anfang < pfad.size()) {
    std::size_t ende = pfad.find('/', anfang);
    if (ende == std::string_view::npos) ende = pfad.size();
    if (ende > anfang) teile.push_back({anfang, ende});
    anfang = ende + 1;
  }
}

enum class Art : std::uint8_t { Fehlt, Ordner, Datei, Gesperrt };

// An entry on the way of some line: what is there, and which line makes it or first names it
// (0: there before the run and not named yet). Entries are numbered in the order they are met;
// 0 is the root folder.
using Nummer = std::uint32_t;
struct Knoten {
  std::uint64_t name = 0;           // where its name lies in the name store
  std::size_t zeile = 0;
  Nummer eltern = 0;
  std::uint32_t kinder = 0;         // entries known inside
  std::uint32_t streuwert = 0;      // of parent and name
  std::uint16_t laenge = 0;         // of the name
  std::int16_t schreibFehler = -1;  // errno of the write test, 0 when writable, -1 not tested
  std::int16_t sperrFehler = 0;     // Gesperrt: errno of the failed look-up
  Art art = Art::Fehlt;
  std::uint8_t anfragen = 0;        // look-ups of names not known yet
  bool vonDiesemLauf = false;       // made by a line of this run: empty apart from what the run puts in
  bool gelesen = false;             // the folder was read as a whole (or that was tried)
  bool vollstaendig = false;        // ... and every entry is among the children
  bool verknuepfung = false;        // the entry is a symbolic link
};

// The request to stop planning, and the caller's hold before anything is given back.
class Abbruch {
 public:
  explicit Abbruch(const std::atomic<bool>* abbrechen, const std::function<void()>* anhalten = nullptr)
      : abbrechen_(abbrechen), anhalten_(anhalten) {}

  bool Verlangt() const { return abbrechen_ != nullptr && abbrechen_->load(std::memory_order_relaxed); }
  // Whether to stop here; the first time it says so, the caller's hold comes first.
  bool Jetzt() {
    if (!Verlangt()) return false;
    if (!angehalten_ && anhalten_ != nullptr && *anhalten_) (*anhalten_)();
    angehalten_ = true;
    return true;
  }

 private:
  const std::atomic<bool>* abbrechen_;
  const std::function<void()>* anhalten_;
  bool angehalten_ = false;
};

// What exists, read from the file system once per entry (a folder that many lines look into is
// read as a whole), with what the planned run makes on top. A list of a million names meets a
// million entries, so an entry costs little: the entries lie in blocks, their names one after the
// other in blocks of their own, and one table finds an entry by its parent and name. Names are
// kept and compared in the form the drive compares them (Vergleichsform): on exFAT "Briefe"
// finds the entry of "BRIEFE".
class Bestand {
 public:
  Bestand(std::size_t zeilen, const Abbruch& abbruch, const Laufwerksregeln& regeln)
      : hoechstensGelesen_(4 * zeilen + 256), abbruch_(abbruch), regeln_(regeln), schreibweisen_(&regeln) {
    tafel_.assign(1024, 0);
    (*this)[Neu()].art = Art::Ordner;
  }

  Knoten& operator[](Nummer n) { return knoten_[n >> kKnotenBits][n & (kKnotenBlock - 1)]; }
  const Knoten& operator[](Nummer n) const { return knoten_[n >> kKnotenBits][n & (kKnotenBlock - 1)]; }
  Schreibweisen& AndereSchreibweisen() { return schreibweisen_; }

  // The entry named `name` inside the folder `eltern`; `pfad` is its whole path, `elternPfad`
  // the folder's (both may hold doubled separators). Names are shorter than PATH_MAX.
  Nummer Nachsehen(Nummer eltern, std::string_view elternPfad, std::string_view pfad, std::string_view name) {
    name = Vergleichsform(regeln_, name, form_);
    const std::uint32_t streuwert = Streuwert(eltern, name);
    if (const Nummer n = Finden(eltern, name, streuwert)) return n;
    Knoten& e = (*this)[eltern];
    if (!e.vonDiesemLauf && !e.gelesen && ++e.anfragen > kEinzelnHoechstens) {
      Lesen(eltern, elternPfad);
      if (const Nummer n = Finden(eltern, name, streuwert)) return n;
    }
    const Nummer n = Anlegen(eltern, name, streuwert);
    // A folder this run makes holds nothing yet; a folder read whole has nothing else, but for the
    // short names of FAT and NTFS, which no listing shows.
    if (e.vonDiesemLauf || (e.vollstaendig && !(regeln_.kurznamen && KannKurznameSein(name)))) return n;
    Knoten& k = (*this)[n];
    const std::string ganz(pfad);
    // The entry itself first: one call for all but links, which are followed then.
    struct stat st;
    bool da = ::lstat(ganz.c_str(), &st) == 0;
    if (da && S_ISLNK(st.st_mode)) {
      k.verknuepfung = true;
      da = ::stat(ganz.c_str(), &st) == 0;
      if (!da && errno != EACCES) {
        k.art = Art::Datei;  // a dangling link still occupies the name
        return n;
      }
    }
    if (da) {
      k.art = S_ISDIR(st.st_mode) ? Art::Ordner : Art::Datei;
    } else if (errno == EACCES) {
      k.art = Art::Gesperrt;
      k.sperrFehler = EACCES;
    }
    return n;
  }

  // errno of creating an entry inside the folder at pfad, 0 when it can be done.
  static int SchreibFehler(Knoten& ordner, std::string_view pfad) {
    if (ordner.vonDiesemLauf) return 0;
    if (ordner.schreibFehler < 0) ordner.schreibFehler = static_cast<std::int16_t>(Zugriff(pfad, W_OK | X_OK));
    return ordner.schreibFehler;
  }
  // errno of looking up a name inside the folder at pfad, 0 when it may be searched.
  static int SuchFehler(const Knoten& ordner, std::string_view pfad) {
    return ordner.vonDiesemLauf || ordner.schreibFehler == 0 ? 0 : Zugriff(pfad, X_OK);
  }

 private:
  static std::uint32_t Streuwert(Nummer eltern, std::string_view name) {
    std::uint64_t h = std::hash<std::string_view>{}(name) ^ (eltern * 0x9E3779B97F4A7C15ull);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }

  std::string_view Name(const Knoten& k) const {
    return {namen_[k.name >> kNamenBits].get() + (k.name & (kNamenBlock - 1)), k.laenge};
  }

  // The entry's number, 0 when it is not known.
  Nummer Finden(Nummer eltern, std::string_view name, std::uint32_t streuwert) const {
    const std::size_t maske = tafel_.size() - 1;
    for (std::size_t i = streuwert & maske;; i = (i + 1) & maske) {
      const Nummer n = tafel_[i];
      if (n == 0) return 0;
      const Knoten& k = (*this)[n];
      if (k.streuwert == streuwert && k.eltern == eltern && Name(k) == name) return n;
    }
  }

  // A new entry: its block made when it is the first of one.
  Nummer Neu() {
    if ((anzahl_ & (kKnotenBlock - 1)) == 0) knoten_.push_back(std::make_unique<Knoten[]>(kKnotenBlock));
    return anzahl_++;
  }

  Nummer Anlegen(Nummer eltern, std::string_view name, std::uint32_t streuwert) {
    if (2 * std::size_t{anzahl_} >= tafel_.size()) Vergroessern();
    if (namen_.empty() || namenBelegt_ + name.size() > kNamenBlock) {
      namen_.push_back(std::make_unique_for_overwrite<char[]>(kNamenBlock));
      namenBelegt_ = 0;
    }
    const Nummer n = Neu();
    Knoten& k = (*this)[n];
    std::copy(name.begin(), name.end(), namen_.back().get() + namenBelegt_);
    k.name = (std::uint64_t{namen_.size() - 1} << kNamenBits) | namenBelegt_;
    k.laenge = static_cast<std::uint16_t>(name.size());
    namenBelegt_ += name.size();
    k.eltern = eltern;
    k.streuwert = streuwert;
    ++(*this)[eltern].kinder;
    Eintragen(n, streuwert);
    return n;
  }

  void Eintragen(Nummer n, std::uint32_t streuwert) {
    const std::size_t maske = tafel_.size() - 1;
    std::size_t i = streuwert & maske;
    while (tafel_[i] != 0) i = (i + 1) & maske;
    tafel_[i] = n;
  }

  void Vergroessern() {
    std::vector<Nummer> alt(2 * tafel_.size(), 0);
    alt.swap(tafel_);
    for (const Nummer n : alt)
      if (n != 0) Eintragen(n, (*this)[n].streuwert);
  }

  // Reads the folder as a whole, unless it holds far more entries than the list has lines.
  void Lesen(Nummer ordner, std::string_view pfad) {
    (*this)[ordner].gelesen = true;
    bool zuGross = false;
    std::string puffer;
    const std::error_code fehler = plattform::VerzeichnisLesen(
        pfad.empty() ? std::string("/") : std::string(pfad), [&](const plattform::VerzeichnisEintrag& e) {
          if ((*this)[ordner].kinder >= hoechstensGelesen_ || abbruch_.Verlangt()) {
            zuGross = true;
            return false;
          }
          const std::string_view name = Vergleichsform(regeln_, e.name, puffer);
          const std::uint32_t streuwert = Streuwert(ordner, name);
          Nummer n = Finden(ordner, name, streuwert);
          if (n == 0) n = Anlegen(ordner, name, streuwert);
          Knoten& k = (*this)[n];
          if (k.art == Art::Fehlt) k.art = e.istVerzeichnis ? Art::Ordner : Art::Datei;
          k.verknuepfung = k.verknuepfung || e.istVerknuepfung;
          return true;
        });
    (*this)[ordner].vollstaendig = !fehler && !zuGross && !VerbirgtNamen(pfad);
  }

  // Whether the folder holds names its listing does not show: the root of an NTFS volume.
  bool VerbirgtNamen(std::string_view pfad) const {
    return !regeln_.verborgeneNamenIn.empty() && IstOrdnerPfad(pfad, regeln_.verborgeneNamenIn);
  }

  static int Zugriff(std::string_view pfad, int art) {
    const std::string ganz = pfad.empty() ? std::string("/") : std::string(pfad);
    return ::faccessat(AT_FDCWD, ganz.c_str(), art, AT_EACCESS) == 0 ? 0 : errno;
  }

  static constexpr int kEinzelnHoechstens = 8;
  static constexpr unsigned kKnotenBits = 12;
  static constexpr Nummer kKnotenBlock = Nummer{1} << kKnotenBits;
  static constexpr unsigned kNamenBits = 16;
  static constexpr std::size_t kNamenBlock = std::size_t{1} << kNamenBits;
  std::size_t hoechstensGelesen_;
  const Abbruch& abbruch_;
  const Laufwerksregeln& regeln_;
  std::string form_;  // the Vergleichsform of the name looked up
  std::vector<std::unique_ptr<Knoten[]>> knoten_;
  Nummer anzahl_ = 0;
  std::vector<Nummer> tafel_;  // the entries by parent and name, open addressing; 0 is free
  std::vector<std::unique_ptr<char[]>> namen_;
  std::size_t namenBelegt_ = 0;  // bytes used in the last block of names
  Schreibweisen schreibweisen_;
};

// What planning finds for a line, apart from its name, its path and the reason as text.
struct Ausgang {
  std::size_t wieZeile = 0;
  Grund grund;  // Ungueltig
  Vorhaben vorhaben = Vorhaben::Leer;
  bool ordner = false;
  bool gemeldet = false;
  bool einSchritt = false;
  bool nachRegeln = false;
  bool ueberVerknuepfung = false;
  bool andereSchreibweise = false;  // a folder on the way is stored in another Unicode spelling
};
// A plan of a list text keeps one for each line.
static_assert(sizeof(Ausgang) <= 3 * sizeof(std::size_t));

void Uebertragen(const Ausgang& a, Planzeile& z) {
  z.vorhaben = a.vorhaben;
  z.ordner = a.ordner;
  z.gemeldet = a.gemeldet;
  z.einSchritt = a.einSchritt;
  z.nachRegeln = a.nachRegeln;
  z.ueberVerknuepfung = a.ueberVerknuepfung;
  z.wieZeile = a.wieZeile;
  if (a.vorhaben == Vorhaben::Ungueltig)
    z.grund = GrundText(a.grund);
  else
    z.grund.clear();
}

// The whole path of a planned line in UTF-8, into pfad (its memory used again).
void PfadBilden(const std::string& basis, const Planzeile& z, std::string& pfad) {
  pfad.assign(basis).append(NachUtf8(z.name));
}

// Plans the lines one after the other, each against what exists and what the lines before make.
class Planer {
 public:
  // wieSie: the names are as they are (a structure's), never taken in another spelling.
  Planer(const Text& basis, bool dateien, std::size_t zeilen, const Abbruch& abbruch, bool wieSie = false)
      : basis_(NachUtf8(basis)), regeln_(LaufwerksregelnVon(basis_)), bestand_(zeilen, abbruch, regeln_),
        dateien_(dateien), wieSie_(wieSie) {
    nameMax_ = ::pathconf(basis_.c_str(), _PC_NAME_MAX);
    if (nameMax_ <= 0) nameMax_ = NAME_MAX;
  }

  // Line `nummer` (counted from 1) with its name; its whole path in UTF-8 goes into bytes, with
  // the stored spelling of a folder on the way that is stored in another (andereSchreibweise).
  Ausgang Planen(std::size_t nummer, const Text& name, bool bereinigt, std::string& bytes);
  // The name of a line as in its path bytes.
  Text NameAus(std::string_view bytes) const { return AusUtf8(bytes.substr(basis_.size())); }

 private:
  // Whether the system refuses the name for its length before looking it up.
  bool ZuLang(std::string_view name) const {
    if (!regeln_.utf16) return static_cast<long>(name.size()) > nameMax_;
    const Namensfehlerart art = NamePruefen(regeln_, name).art;
    return art == Namensfehlerart::ZuLang || art == Namensfehlerart::ZuVieleBytes;
  }

  std::string basis_;
  Laufwerksregeln regeln_;
  Bestand bestand_;
  bool dateien_;
  bool wieSie_;
  long nameMax_;
  std::vector<Teil> teile_;
  std::optional<std::size_t> wurzelBelegt_;  // the entries of a FAT root folder taken, once asked
};

Ausgang Planer::Planen(std::size_t nummer, const Text& zeilenName, bool bereinigt, std::string& bytes) {
  Ausgang a;
  a.vorhaben = bereinigt ? Vorhaben::Bereinigt : Vorhaben::Neu;
  bytes.assign(basis_).append(NachUtf8(zeilenName));
  auto ungueltig = [&](Grund grund) {
    a.vorhaben = Vorhaben::Ungueltig;
    a.grund = grund;
    a.gemeldet = true;
    return a;
  };
  if (const Grund grund = RegelGrund(zeilenName)) return ungueltig(grund);
  if (!wieSie_ && HatUngueltigesUtf8(zeilenName)) {
    // A line of a list whose bytes are not UTF-8 (read so on purpose, or cut short) would make a
    // name no other program shows right; the run reports it without trying. A structure's names
    // are copied as the source has them.
    a.nachRegeln = true;
    return ungueltig({Grund::Art::KeinUtf8});
  }
  if (HatPunktKomponente(bytes)) return ungueltig({Grund::Art::NameMitPunkt});
  if (bytes.empty() || bytes.front() != '/') {
    // What a relative path names depends on the working folder; only an existing file counts there.
    if (plattform::ArtVon(bytes) == plattform::EintragArt::Datei) {
      a.vorhaben = Vorhaben::Vorhanden;
      return a;
    }
    return ungueltig({Grund::Art::NichtAbsolut});
  }
  if (bytes.size() >= PATH_MAX) return ungueltig(Grund::Systemfehler(ENAMETOOLONG));
  if (bytes.find('\0') != std::string::npos) return ungueltig(Grund::Systemfehler(EINVAL));

  std::vector<Teil>& teile = teile_;
  TeileFinden(bytes, teile);
  const std::size_t n = teile.size();
  const bool mitTrennerAmEnde = bytes.back() == '/';
  auto bis = [&](std::size_t j) { return std::string_view(bytes).substr(0, j == 0 ? 0 : teile[j - 1].ende); };
  auto name = [&](std::size_t j) {
    return std::string_view(bytes).substr(teile[j].anfang, teile[j].ende - teile[j].anfang);
  };

  // Down the path as far as it exists; `eltern` is the entry of the first k components. A missing
  // component of the name that exists in another spelling (NFD) takes that spelling in bytes, and
  // the way down goes on through it.
  Nummer eltern;
  std::size_t k;
  bool zuLang;
  for (std::size_t anders = 0;;) {
    eltern = 0;
    zuLang = false;
    for (k = 0; k < n; ++k) {
      if (bestand_[eltern].art != Art::Ordner) break;
      if (ZuLang(name(k))) {
        zuLang = true;
        break;
      }
      const Nummer kn = bestand_.Nachsehen(eltern, bis(k), bis(k + 1), name(k));
      if (bestand_[kn].art == Art::Gesperrt) return ungueltig(Grund::Systemfehler(bestand_[kn].sperrFehler));
      if (bestand_[kn].art == Art::Fehlt) break;
      a.ueberVerknuepfung = a.ueberVerknuepfung || bestand_[kn].verknuepfung;
      eltern = kn;
    }
    if (k == n || wieSie_ || k < anders || zuLang || bestand_[eltern].art != Art::Ordner || bestand_[eltern].vonDiesemLauf ||
        teile[k].anfang < basis_.size())
      break;
    const std::optional<std::string> gespeichert = bestand_.AndereSchreibweisen().Finden(bis(k), name(k));
    if (!gespeichert) break;
    bytes.replace(teile[k].anfang, teile[k].ende - teile[k].anfang, *gespeichert);
    TeileFinden(bytes, teile);
    a.andereSchreibweise = true;
    anders = k + 1;
  }

  Knoten& e = bestand_[eltern];
  if (k == n && (!mitTrennerAmEnde || e.art == Art::Ordner)) {
    // The entry is there: before the run, or made or named by an earlier line.
    if (e.zeile != 0) {
      a.vorhaben = Vorhaben::Doppelt;
      a.wieZeile = e.zeile;
      return a;
    }
    a.vorhaben = Vorhaben::Vorhanden;
    a.ordner = e.art == Art::Ordner;
    if (eltern != 0) e.zeile = nummer;
    return a;
  }

  // Not there: the run tries to make it. k is the first missing component, inside `eltern`.
  if (dateien_ && mitTrennerAmEnde) return ungueltig(Grund::Systemfehler(EINVAL));
  // A file or a link where a folder must be.
  if (e.art != Art::Ordner) return ungueltig(Grund::Systemfehler(ImWegGrund(std::string(bis(k))).value()));
  // A name the drive refuses is reported as such, and the run does not try it; so is a way
  // through one of the files NTFS keeps at its root.
  for (std::size_t j = 0; j < n; ++j) {
    Namensfehler fehler = NtfsSystemname(regeln_, bis(j), name(j));
    if (!fehler && j >= k) fehler = NamePruefen(regeln_, name(j));
    if (fehler) {
      a.nachRegeln = true;
      return ungueltig(Grund::Laufwerk(fehler));
    }
  }
  if (zuLang) {
    // The system looks for a name only in a folder it may search: without that, any name is refused so.
    if (const int fehler = Bestand::SuchFehler(e, bis(k))) return ungueltig(Grund::Systemfehler(fehler));
    return ungueltig(Grund::Systemfehler(ENAMETOOLONG));
  }
  if (const int fehler = Bestand::SchreibFehler(e, bis(k))) return ungueltig(Grund::Systemfehler(fehler));
  for (std::size_t j = k + 1; j < n; ++j)
    if (ZuLang(name(j))) return ungueltig(Grund::Systemfehler(ENAMETOOLONG));
  // A FAT12 or FAT16 root folder holds a fixed number of entries, the names made so far counted.
  std::size_t wurzelPlaetze = 0;
  if (regeln_.wurzelPlaetze > 0 && IstOrdnerPfad(bis(k), regeln_.wurzel)) {
    if (!wurzelBelegt_) wurzelBelegt_ = WurzelBelegt(regeln_);
    wurzelPlaetze = FatPlaetze(regeln_, name(k));
    if (*wurzelBelegt_ + wurzelPlaetze > regeln_.wurzelPlaetze) {
      a.nachRegeln = true;
      return ungueltig({Grund::Art::FatWurzelVoll});
    }
  }
  if (wurzelBelegt_) *wurzelBelegt_ += wurzelPlaetze;

  // Made: the missing folders, and the file at the end of a file run.
  a.einSchritt = k + 1 == n;
  Nummer ordner = eltern;
  for (std::size_t j = k; j < n; ++j) {
    const Nummer kn = bestand_.Nachsehen(ordner, bis(j), bis(j + 1), name(j));
    Knoten& neu = bestand_[kn];
    neu.art = dateien_ && j + 1 == n ? Art::Datei : Art::Ordner;
    neu.vonDiesemLauf = true;
    neu.zeile = nummer;
    ordner = kn;
  }
  return a;
}

// Whether something on the way to pfad (a folder above it) is not a folder: a file, a dangling link.
bool EtwasImWeg(const std::string& pfad) {
  struct stat st;
  for (std::size_t ende = pfad.find('/', 1); ende != std::string::npos; ende = pfad.find('/', ende + 1)) {
    if (::stat(pfad.substr(0, ende).c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return true;
    } else {
      return errno == ELOOP || (errno == ENOENT && ::lstat(pfad.substr(0, ende).c_str(), &st) == 0);
    }
  }
  return false;
}

// What a failure means where the drive says less than the truth, found out only when a line
// failed: a driver may answer "exists" for a name that is not there, or "no permission", once the
// drive or its FAT root folder is full. The drive's rules are looked up once, on the first failure.
class Fehlerdeutung {
 public:
  explicit Fehlerdeutung(const std::string& basis) : basis_(basis) {}

  // The reason for the line that failed with grund making pfad.
  Text Grund(std::error_code grund, const std::string& pfad) {
    const bool vorhanden = grund == std::errc::file_exists;
    const bool verweigert = grund == std::errc::permission_denied || grund == std::errc::operation_not_permitted;
    if (!vorhanden && !verweigert && grund != std::errc::no_space_on_device) return GrundAlsText(grund);
    const Laufwerksregeln& regeln = Regeln();
    const std::string_view ohneEnde(pfad.data(), pfad.find_last_not_of('/') + 1);
    const std::size_t schnitt = ohneEnde.rfind('/');
    const std::string_view eltern = ohneEnde.substr(0, schnitt);
    if (regeln.wurzelPlaetze > 0 && IstOrdnerPfad(eltern, regeln.wurzel) &&
        WurzelBelegt(regeln) + FatPlaetze(regeln, ohneEnde.substr(schnitt + 1)) > regeln.wurzelPlaetze)
      return GrundText({ordalis::Grund::Art::FatWurzelVoll});
    if ((vorhanden || !regeln.dateisystem.empty()) && Voll(std::string(eltern.empty() ? "/" : eltern)))
      return GrundAlsText(std::make_error_code(std::errc::no_space_on_device));
    return vorhanden ? kNichtDa : GrundAlsText(grund);
  }

 private:
  const Laufwerksregeln& Regeln() {
    std::call_once(einmal_, [this] { regeln_ = LaufwerksregelnVon(basis_); });
    return regeln_;
  }
  // Whether the drive that holds the folder has no block left.
  static bool Voll(const std::string& ordner) {
    struct statvfs platz;
    return ::statvfs(ordner.c_str(), &platz) == 0 && (platz.f_bavail == 0 || platz.f_bfree == 0);
  }

  std::string basis_;
  std::once_flag einmal_;
  Laufwerksregeln regeln_;
};

// How one thread of a run tells its begleitung: its number, and the lock all threads share.
struct Melder {
  const Laufbegleitung& begleitung;
  Fehlerdeutung& deutung;
  unsigned faden = 0;
  std::mutex* sperre = nullptr;  // none: a single thread
  mutable std::size_t zeile = 0;  // the line begun last on this thread

  bool IdentitaetGefragt() const { return static_cast<bool>(begleitung.hergestellt); }
  void Beginnt(std::size_t zeile, const std::string& pfad) const {
    this->zeile = zeile;
    if (!begleitung.beginnt) return;
    std::unique_lock<std::mutex> halten;
    if (sperre != nullptr) halten = std::unique_lock<std::mutex>(*sperre);
    begleitung.beginnt(zeile, pfad, faden);
  }
  void Gemacht(const std::string& pfad, bool ordner, const plattform::Identitaet& identitaet) const {
    if (!begleitung.hergestellt) return;
    std::unique_lock<std::mutex> halten;
    if (sperre != nullptr) halten = std::unique_lock<std::mutex>(*sperre);
    begleitung.hergestellt(GemachterEintrag{pfad, ordner, identitaet, zeile});
  }
};

// The run's way for one name, as a single call: the existence test, then the folder chain or the
// file with its folders; the reason of a failure as the report gives it.
std::optional<NichtHergestellt> EinzelnHerstellen(const Text& name, const Text& voll, bool dateien,
                                                  const Melder& melder) {
  if (const Grund grund = RegelGrund(name)) return NichtHergestellt{name, GrundText(grund)};
  if (HatPunktKomponente(NachUtf8(voll))) return NichtHergestellt{name, GrundText({Grund::Art::NameMitPunkt})};
  if (IstVorhanden(voll)) return std::nullopt;
  if (voll.empty() || voll.front() != U'/') return NichtHergestellt{name, GrundText({Grund::Art::NichtAbsolut})};
  std::vector<Angelegt> angelegt;
  const Ergebnis e =
      dateien ? DateiHerstellen(voll, &angelegt, melder.begleitung.vorlage) : VerzeichnisHerstellen(voll, &angelegt);
  if (e) {
    for (std::size_t i = 0; i < angelegt.size(); ++i)
      melder.Gemacht(angelegt[i].pfad, !(dateien && i + 1 == angelegt.size()), angelegt[i].identitaet);
    return std::nullopt;
  }
  // "Exists" for a path that is not there: what exists is a file or a link on the way to it, or
  // nothing, and the drive said what is not so.
  const std::string pfad = NachUtf8(voll);
  if (e.grund == std::errc::file_exists && !IstVorhanden(voll) && EtwasImWeg(pfad))
    return NichtHergestellt{name, GrundAlsText(ImWegGrund(pfad))};
  return NichtHergestellt{name, melder.deutung.Grund(e.grund, pfad)};
}

// Makes the entries of the lines made in one step. The folder they go into is opened once a
// second line in a row goes there, and each further one is made by its name in it, without the
// system walking the whole path again.
class Elternordner {
 public:
  Elternordner() = default;
  Elternordner(const Elternordner&) = delete;
  Elternordner& operator=(const Elternordner&) = delete;
  ~Elternordner() {
    if (fd_ >= 0) ::close(fd_);
  }

  // A folder (trailing separators ignored) or a file at the whole path; its identity into
  // `identitaet` when given.
  std::error_code Anlegen(const std::string& pfad, bool datei, plattform::Identitaet* identitaet, int vorlage) {
    const std::size_t ende = pfad.find_last_not_of('/') + 1;
    const std::size_t schnitt = pfad.rfind('/', ende - 1);
    const std::string_view eltern(pfad.data(), schnitt + 1);
    if (eltern != pfad_) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = -1;
      pfad_.assign(eltern);
      geoeffnet_ = false;
    } else if (!geoeffnet_) {
      geoeffnet_ = true;
      fd_ = ::open(pfad_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    const int ordner = fd_ >= 0 ? fd_ : AT_FDCWD;
    const std::size_t anfang = fd_ >= 0 ? schnitt + 1 : 0;
    name_.assign(pfad, anfang, ende - anfang);
    return datei ? plattform::DateiExklusivAnlegen(ordner, name_, identitaet, vorlage)
                 : plattform::VerzeichnisAnlegen(ordner, name_, identitaet);
  }

 private:
  std::string pfad_;  // with its trailing '/'
  int fd_ = -1;
  bool geoeffnet_ = false;  // opening was tried
  std::string name_;
};

}  // namespace

// A plan of a list text: the text, and for each line where it begins and what planning found.
struct Listenzeile {
  std::size_t anfang;
  Ausgang ausgang;
};
struct Listenplan {
  std::string text;
  char zeilenende = '\n';  // or NUL, and then a CR is part of the line
  std::vector<Listenzeile> zeilen;

  // The line beginning at anfang, without its line end; *naechste: where the next one begins.
  std::string_view ZeileAb(std::size_t anfang, std::size_t* naechste = nullptr) const {
    std::size_t ende = text.find(zeilenende, anfang);
    if (ende == std::string::npos) ende = text.size();
    if (naechste != nullptr) *naechste = ende + 1;
    std::string_view zeile = std::string_view(text).substr(anfang, ende - anfang);
    if (zeilenende == '\n' && !zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    return zeile;
  }
  std::string_view Zeile(std::size_t i) const { return ZeileAb(zeilen[i].anfang); }
};

namespace {

bool Auszufuehren(const Planzeile& z);

// Line i of a plan of a list text into z, its name taken from the line again (and a folder on its
// way stored in another spelling looked up again); with nurAuszufuehren only for a line that the
// run makes or reports.
void AusListe(const Herstellungsplan& plan, std::size_t i, Planzeile& z, bool nurAuszufuehren) {
  const Ausgang& a = plan.liste->zeilen[i].ausgang;
  Uebertragen(a, z);
  z.name.clear();
  if (z.vorhaben == Vorhaben::Leer || (nurAuszufuehren && !Auszufuehren(z))) return;
  if (std::optional<Text> name = NameBilden(AusUtf8(plan.liste->Zeile(i)), plan.dateien, plan.txtEndung, nullptr))
    z.name = a.andereSchreibweise ? GespeicherteSchreibweise(NachUtf8(plan.basis), *name) : std::move(*name);
}

// A plan without lines yet.
Herstellungsplan LeererPlan(const Text& basis, bool dateien, bool txtEndung) {
  Herstellungsplan plan;
  plan.basis = basis;
  plan.dateien = dateien;
  plan.txtEndung = txtEndung;
  return plan;
}

// The plan of anzahl lines; wieSie: the lines are names as they are (StrukturPlanen).
std::optional<Herstellungsplan> ZeilenPlanen(const Text& basis, std::size_t anzahl, const Zeilenquelle& zeile,
                                             bool dateien, bool txtEndung, bool pfade, bool wieSie,
                                             const std::atomic<bool>* abbrechen,
                                             const std::function<void()>& anhalten) {
  Abbruch abbruch(abbrechen, &anhalten);
  Herstellungsplan plan = LeererPlan(basis, dateien, txtEndung);
  plan.zeilen.resize(anzahl);
  Planer planer(basis, dateien, anzahl, abbruch, wieSie);
  std::string pfad;
  for (std::size_t i = 0; i < anzahl; ++i) {
    if (abbruch.Jetzt()) return std::nullopt;
    bool bereinigt = false;
    std::optional<Text> name = NameBilden(zeile(i), dateien, txtEndung, &bereinigt, wieSie);
    if (!name) continue;
    Planzeile& z = plan.zeilen[i];
    z.name = std::move(*name);
    std::string& bytes = pfade ? z.pfad : pfad;
    const Ausgang a = planer.Planen(i + 1, z.name, bereinigt, bytes);
    Uebertragen(a, z);
    if (a.andereSchreibweise) z.name = planer.NameAus(bytes);
  }
  if (abbruch.Jetzt()) return std::nullopt;
  return plan;
}

}  // namespace

std::optional<Herstellungsplan> HerstellungPlanen(const Text& basis, const std::vector<Text>& zeilen, bool dateien,
                                                  bool txtEndung, const std::atomic<bool>* abbrechen,
                                                  const std::function<void()>& anhalten) {
  return HerstellungPlanen(
      basis, zeilen.size(), [&zeilen](std::size_t i) -> const Text& { return zeilen[i]; }, dateien, txtEndung,
      true, abbrechen, anhalten);
}

std::optional<Herstellungsplan> HerstellungPlanen(const Text& basis, std::size_t anzahl, const Zeilenquelle& zeile,
                                                  bool dateien, bool txtEndung, bool pfade,
                                                  const std::atomic<bool>* abbrechen,
                                                  const std::function<void()>& anhalten) {
  return ZeilenPlanen(basis, anzahl, zeile, dateien, txtEndung, pfade, false, abbrechen, anhalten);
}

std::optional<Herstellungsplan> StrukturPlanen(const Text& basis, const std::vector<Text>& pfade, bool dateien,
                                               bool txtEndung, const std::atomic<bool>* abbrechen) {
  return StrukturPlanen(
      basis, pfade.size(), [&pfade](std::size_t i) -> const Text& { return pfade[i]; }, dateien, txtEndung,
      abbrechen);
}

std::optional<Herstellungsplan> StrukturPlanen(const Text& basis, std::size_t anzahl, const Zeilenquelle& pfad,
                                               bool dateien, bool txtEndung, const std::atomic<bool>* abbrechen) {
  return ZeilenPlanen(basis, anzahl, pfad, dateien, txtEndung, true, true, abbrechen, {});
}

std::optional<Herstellungsplan> ListePlanen(const Text& basis, std::string liste, bool dateien, bool txtEndung,
                                            bool nulGetrennt, const std::atomic<bool>* abbrechen) {
  auto listenplan = std::make_shared<Listenplan>();
  listenplan->text = std::move(liste);
  listenplan->zeilenende = nulGetrennt ? '\0' : '\n';
  const std::string_view text = listenplan->text;
  const char ende = listenplan->zeilenende;
  std::vector<Listenzeile>& zeilen = listenplan->zeilen;
  const std::size_t anzahl = static_cast<std::size_t>(std::count(text.begin(), text.end(), ende)) +
                             (!text.empty() && text.back() != ende ? 1 : 0);
  zeilen.reserve(anzahl);
  {
    Abbruch abbruch(abbrechen);
    Planer planer(basis, dateien, anzahl, abbruch);
    std::string pfad;
    for (std::size_t anfang = 0, naechste = 0; anfang < text.size(); anfang = naechste) {
      if (abbruch.Jetzt()) return std::nullopt;
      Listenzeile& z = zeilen.emplace_back(Listenzeile{anfang, {}});
      bool bereinigt = false;
      const std::optional<Text> name =
          NameBilden(AusUtf8(listenplan->ZeileAb(anfang, &naechste)), dateien, txtEndung, &bereinigt);
      if (name) z.ausgang = planer.Planen(zeilen.size(), *name, bereinigt, pfad);
    }
    if (abbruch.Jetzt()) return std::nullopt;
  }
  Herstellungsplan plan = LeererPlan(basis, dateien, txtEndung);
  plan.liste = std::move(listenplan);
  return plan;
}

std::size_t Zeilenzahl(const Herstellungsplan& plan) {
  return plan.liste ? plan.liste->zeilen.size() : plan.zeilen.size();
}

Planzeile PlanZeile(const Herstellungsplan& plan, std::size_t i) {
  if (!plan.liste) return plan.zeilen[i];
  Planzeile z;
  AusListe(plan, i, z, false);
  return z;
}

std::string_view ListenZeile(const Herstellungsplan& plan, std::size_t i) {
  return plan.liste ? plan.liste->Zeile(i) : std::string_view();
}

Herstellungsplan Ausgeschrieben(Herstellungsplan plan) {
  if (!plan.liste) return plan;
  plan.zeilen.resize(plan.liste->zeilen.size());
  for (std::size_t i = 0; i < plan.zeilen.size(); ++i) AusListe(plan, i, plan.zeilen[i], false);
  plan.liste.reset();
  return plan;
}

Planzahlen PlanZaehlen(const Herstellungsplan& plan) {
  Planzahlen zahlen;
  for (std::size_t i = 0; i < Zeilenzahl(plan); ++i) {
    switch (plan.liste ? plan.liste->zeilen[i].ausgang.vorhaben : plan.zeilen[i].vorhaben) {
      case Vorhaben::Neu:
      case Vorhaben::Bereinigt: ++zahlen.neu; break;
      case Vorhaben::Vorhanden: ++zahlen.vorhanden; break;
      case Vorhaben::Doppelt: ++zahlen.doppelt; break;
      case Vorhaben::Ungueltig: ++zahlen.ungueltig; break;
      case Vorhaben::Leer: break;
    }
  }
  return zahlen;
}

namespace {

// Whether carrying out the plan does anything with the line: make it, or try and report it.
bool Auszufuehren(const Planzeile& z) {
  return z.vorhaben == Vorhaben::Neu || z.vorhaben == Vorhaben::Bereinigt ||
         (z.vorhaben == Vorhaben::Ungueltig && z.gemeldet);
}

// Carries out line i of the plan, z (basis: the plan's base path in UTF-8; pfad: a buffer); the
// name and reason when it was not made.
std::optional<NichtHergestellt> ZeileAusfuehren(const Herstellungsplan& plan, const std::string& basis,
                                                std::size_t i, const Planzeile& z, Elternordner& eltern,
                                                std::string& pfad, const Melder& melder) {
  if (!Auszufuehren(z)) return std::nullopt;
  if (z.pfad.empty()) PfadBilden(basis, z, pfad);
  const std::string& ganz = z.pfad.empty() ? pfad : z.pfad;
  melder.Beginnt(i, ganz);
  if (z.vorhaben == Vorhaben::Ungueltig && z.nachRegeln) return NichtHergestellt{z.name, z.grund, i};
  if (z.vorhaben != Vorhaben::Ungueltig && z.einSchritt) {
    // Every folder above is there (or made by an earlier line): one call, which is the
    // existence test as well. Anything unexpected takes the whole way below.
    plattform::Identitaet identitaet;
    const std::error_code ec =
        eltern.Anlegen(ganz, plan.dateien, melder.IdentitaetGefragt() ? &identitaet : nullptr,
                       melder.begleitung.vorlage);
    if (!ec) {
      melder.Gemacht(ganz, !plan.dateien, identitaet);
      return std::nullopt;
    }
    // "Exists": made meanwhile by another program, when it is there. Another failure is the
    // line's, unless a folder on the way went missing or became a file meanwhile, which the whole
    // way below makes again or names. A driver may leave a broken entry behind when it fails,
    // which must not count as made.
    if (ec == std::errc::file_exists && plattform::ArtVon(ganz) != plattform::EintragArt::Fehlt) return std::nullopt;
    if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
      // A full FAT drive (fusefat) answers "no permission" and leaves an empty folder entry
      // behind, which only a disk check would remove.
      if (!plan.dateien && ec != std::errc::file_exists) ::rmdir(ganz.c_str());
      return NichtHergestellt{z.name, melder.deutung.Grund(ec, ganz), i};
    }
  }
  std::optional<NichtHergestellt> fehler = EinzelnHerstellen(z.name, plan.basis + z.name, plan.dateien, melder);
  if (fehler) fehler->zeile = i;
  return fehler;
}

bool Angehalten(const Laufbegleitung& begleitung) {
  return begleitung.anhalten != nullptr && begleitung.anhalten->load(std::memory_order_relaxed);
}

// Line i as ZeileAusfuehren takes it: the plan's own, or for a plan of a list text made up in
// puffer, with a name only where the run needs one.
const Planzeile& ZeileZumAusfuehren(const Herstellungsplan& plan, std::size_t i, Planzeile& puffer) {
  if (!plan.liste) return plan.zeilen[i];
  AusListe(plan, i, puffer, true);
  return puffer;
}

// The first folder of a planned line's name (below a base path that ends in '/': its first name,
// the separators before it skipped).
std::u32string_view ErsterOrdner(const Planzeile& z) {
  std::u32string_view rest = z.name;
  rest.remove_prefix(std::min(rest.find_first_not_of(U'/'), rest.size()));
  return rest.substr(0, rest.find(U'/'));
}

// The first folder as the coarsest file system may take it: without dots and blanks at the end
// (SMB to Windows drops them), without case and Unicode form (FAT, exFAT, NTFS, SMB, and
// case-folding folders of ext4). Two names with different keys are two entries everywhere.
Text Gruppenschluessel(std::u32string_view erster) {
  erster = erster.substr(0, erster.find_last_not_of(U". ") + 1);
  if (std::all_of(erster.begin(), erster.end(), [](char32_t c) { return c < 0x80; })) {
    Text klein(erster);
    for (char32_t& c : klein)
      if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    return klein;
  }
  return plattform::Faltung(erster);
}

// The lines to carry out, grouped by the first folder of their path (by Gruppenschluessel), when
// what two groups make can never meet, so that groups can be made side by side: no line passes a
// symbolic link on its way (it may lead into another group) and no first folder may be a short
// name of another. Then it holds below any target, empty or not, on any file system. Empty when
// that does not hold or too little would be gained.
std::vector<std::vector<std::size_t>> UnabhaengigeGruppen(const Herstellungsplan& plan) {
  const std::string basis = NachUtf8(plan.basis);
  if (basis.empty() || basis.back() != '/') return {};
  // Side by side only where folders hold several lines: names in one folder wait for each other
  // in the system anyway. A list without two lines below a folder is done at once.
  std::size_t verschachtelt = 0;
  Planzeile puffer;
  for (std::size_t i = 0; i < Zeilenzahl(plan) && verschachtelt < 2; ++i) {
    // A line of a list text without a separator gives a name without one.
    if (plan.liste && ListenZeile(plan, i).find_first_of("/\\") == std::string_view::npos) continue;
    const Planzeile& z = ZeileZumAusfuehren(plan, i, puffer);
    const std::u32string_view erster = ErsterOrdner(z);
    verschachtelt += Auszufuehren(z) && erster.data() + erster.size() < z.name.data() + z.name.size();
  }
  if (verschachtelt < 2) return {};
  std::vector<std::vector<std::size_t>> gruppen;
  std::unordered_map<Text, std::size_t> nachSchluessel;
  for (std::size_t i = 0; i < Zeilenzahl(plan); ++i) {
    const Planzeile& z = ZeileZumAusfuehren(plan, i, puffer);
    if (!Auszufuehren(z)) continue;
    const std::u32string_view erster = ErsterOrdner(z);
    if (z.ueberVerknuepfung || KannKurznameSein(NachUtf8(erster))) return {};
    const auto [it, neu] = nachSchluessel.try_emplace(Gruppenschluessel(erster), gruppen.size());
    if (neu) gruppen.emplace_back();
    gruppen[it->second].push_back(i);
  }
  if (std::count_if(gruppen.begin(), gruppen.end(), [](const auto& g) { return g.size() > 1; }) < 2) return {};
  return gruppen;
}

}  // namespace

std::vector<NichtHergestellt> PlanAusfuehren(const Herstellungsplan& plan, const Laufbegleitung& begleitung,
                                             unsigned faeden) {
  std::vector<std::vector<std::size_t>> gruppen;
  if (faeden > 1) gruppen = UnabhaengigeGruppen(plan);
  const std::string basis = NachUtf8(plan.basis);
  Fehlerdeutung deutung(basis);
  if (gruppen.empty()) {
    std::vector<NichtHergestellt> fehler;
    Elternordner eltern;
    std::string pfad;
    Planzeile puffer;
    const Melder melder{begleitung, deutung};
    for (std::size_t i = 0; i < Zeilenzahl(plan); ++i) {
      if (Angehalten(begleitung)) break;
      if (std::optional<NichtHergestellt> f =
              ZeileAusfuehren(plan, basis, i, ZeileZumAusfuehren(plan, i, puffer), eltern, pfad, melder))
        fehler.push_back(std::move(*f));
    }
    return fehler;
  }
  // Each thread takes the next group and makes its lines in their order; the report is put
  // together in the order of the lines.
  std::vector<std::optional<NichtHergestellt>> proZeile(Zeilenzahl(plan));
  std::atomic<std::size_t> naechste{0};
  std::mutex sperre;
  std::exception_ptr problem;
  auto arbeiten = [&](unsigned faden) {
    const Melder melder{begleitung, deutung, faden, &sperre};
    try {
      Elternordner eltern;
      std::string pfad;
      Planzeile puffer;
      for (std::size_t g; (g = naechste.fetch_add(1)) < gruppen.size();) {
        for (std::size_t i : gruppen[g]) {
          if (Angehalten(begleitung)) return;
          proZeile[i] = ZeileAusfuehren(plan, basis, i, ZeileZumAusfuehren(plan, i, puffer), eltern, pfad, melder);
        }
      }
    } catch (...) {
      const std::lock_guard<std::mutex> halten(sperre);
      if (!problem) problem = std::current_exception();
      naechste = gruppen.size();
    }
  };
  std::vector<std::thread> helfer;
  try {
    for (unsigned i = 1; i < std::min<std::size_t>(faeden, gruppen.size()); ++i) helfer.emplace_back(arbeiten, i);
  } catch (const std::system_error&) {
    // Fewer threads: the others do the work.
  }
  arbeiten(0);
  for (std::thread& h : helfer) h.join();
  if (problem) std::rethrow_exception(problem);
  std::vector<NichtHergestellt> fehler;
  for (std::optional<NichtHergestellt>& f : proZeile)
    if (f) fehler.push_back(std::move(*f));
  return fehler;
}

std::vector<NichtHergestellt> NamenHerstellen(const Text& basis, const std::vector<Text>& namen, bool dateien) {
  Herstellungsplan plan = LeererPlan(basis, dateien, false);
  plan.zeilen.resize(namen.size());
  {
    Abbruch nie(nullptr);
    Planer planer(basis, dateien, namen.size(), nie);
    for (std::size_t i = 0; i < namen.size(); ++i) {
      Planzeile& z = plan.zeilen[i];
      z.name = namen[i];
      const Ausgang a = planer.Planen(i + 1, z.name, false, z.pfad);
      Uebertragen(a, z);
      if (a.andereSchreibweise) z.name = planer.NameAus(z.pfad);
    }
  }
  return PlanAusfuehren(plan);
}

}  // namespace ordalis
