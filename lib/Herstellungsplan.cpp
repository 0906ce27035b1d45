#include "lib/Herstellungsplan.h"

#include <fcntl.h>
#include <sys/stat.h>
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

#include "lib/_lx_Adresse_2.h"
#include "lib/_lx_ZeichenEinfach_1.h"
#include "platform/Dateisystem.h"

namespace ordalis {

Text OhneSteuerzeichenAmRand(const Text& text) {
  std::size_t anfang = 0;
  std::size_t ende = text.size();
  while (anfang < ende && text[anfang] <= 32) ++anfang;
  while (ende > anfang && text[ende - 1] <= 32) --ende;
  return text.substr(anfang, ende - anfang);
}

namespace {

const Text kNameMitPunkt = U"Name enthält . oder ..";
const Text kNichtAbsolut = U"Kein absoluter Pfad";
const Text kKeinName = U"Nach dem Bereinigen bleibt kein Name";
const Text kSteuerzeichen = U"Steuerzeichen im Namen";

bool NurTrenner(const Text& name) { return name.find_first_not_of(U'/') == Text::npos; }

// The reason a name is refused by the rules alone, before anything on disk is asked: a control
// character in it, or nothing but separators (what the line named was all cleaned away).
const Text* RegelGrund(const Text& name) {
  if (std::any_of(name.begin(), name.end(), IstSteuerzeichen)) return &kSteuerzeichen;
  if (NurTrenner(name)) return &kKeinName;
  return nullptr;
}

// The name of a line, and whether cleaning changed more than the blanks at the ends.
std::optional<Text> NameBilden(const Text& zeile, bool dateilauf, bool txtEndung, bool* bereinigt) {
  const Text getrimmt = OhneSteuerzeichenAmRand(zeile);
  if (getrimmt.empty()) return std::nullopt;
  Text name = OhneVerboteneZeichen(getrimmt, false);
  for (Zeichen& c : name)
    if (c == U'\\') c = U'/';
  if (bereinigt != nullptr) *bereinigt = name != getrimmt;
  if (dateilauf && txtEndung && TextKlein(TextRechts(name, 4)) != U".txt") name += U".txt";
  return name;
}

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

struct Hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// An entry on the way of some line: what is there, and which line makes it or first names it
// (0: there before the run and not named yet). A folder keeps the entries looked up in it.
struct Knoten {
  Art art = Art::Fehlt;
  bool vonDiesemLauf = false;  // made by a line of this run: empty apart from what the run puts in
  bool gelesen = false;        // the folder was read as a whole (or that was tried)
  bool vollstaendig = false;   // ... and every entry is among the children
  int anfragen = 0;            // look-ups of names not known yet
  int schreibFehler = -1;      // errno of the write test, 0 when writable, -1 not tested
  int sperrFehler = 0;         // Gesperrt: errno of the failed look-up
  std::size_t zeile = 0;
  std::unique_ptr<std::unordered_map<std::string, Knoten, Hash, std::equal_to<>>> kinder;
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
// read as a whole), with what the planned run makes on top.
class Bestand {
 public:
  Bestand(std::size_t zeilen, const Abbruch& abbruch) : hoechstensGelesen_(4 * zeilen + 256), abbruch_(abbruch) {
    wurzel_.art = Art::Ordner;
  }

  Knoten& Wurzel() { return wurzel_; }

  // The entry named `name` inside the folder `eltern`; `pfad` is its whole path, `elternPfad`
  // the folder's (both may hold doubled separators).
  Knoten& Nachsehen(Knoten& eltern, std::string_view elternPfad, std::string_view pfad, std::string_view name) {
    if (!eltern.kinder) eltern.kinder = std::make_unique<std::unordered_map<std::string, Knoten, Hash, std::equal_to<>>>();
    auto& kinder = *eltern.kinder;
    if (const auto it = kinder.find(name); it != kinder.end()) return it->second;
    if (!eltern.vonDiesemLauf && !eltern.gelesen && ++eltern.anfragen > kEinzelnHoechstens) Lesen(eltern, elternPfad);
    Knoten& k = kinder.try_emplace(std::string(name)).first->second;
    // A folder this run makes holds nothing yet; a folder read whole has nothing else.
    if (eltern.vonDiesemLauf || eltern.vollstaendig) return k;
    const std::string ganz(pfad);
    struct stat st;
    if (::stat(ganz.c_str(), &st) == 0) {
      k.art = S_ISDIR(st.st_mode) ? Art::Ordner : Art::Datei;
    } else if (errno == EACCES) {
      k.art = Art::Gesperrt;
      k.sperrFehler = EACCES;
    } else if (::lstat(ganz.c_str(), &st) == 0) {
      k.art = Art::Datei;  // a dangling link still occupies the name
    }
    return k;
  }

  // errno of creating an entry inside the folder at pfad, 0 when it can be done.
  static int SchreibFehler(Knoten& ordner, std::string_view pfad) {
    if (ordner.vonDiesemLauf) return 0;
    if (ordner.schreibFehler < 0) ordner.schreibFehler = Zugriff(pfad, W_OK | X_OK);
    return ordner.schreibFehler;
  }
  // errno of looking up a name inside the folder at pfad, 0 when it may be searched.
  static int SuchFehler(const Knoten& ordner, std::string_view pfad) {
    return ordner.vonDiesemLauf || ordner.schreibFehler == 0 ? 0 : Zugriff(pfad, X_OK);
  }

 private:
  // Reads the folder as a whole, unless it holds far more entries than the list has lines.
  void Lesen(Knoten& ordner, std::string_view pfad) {
    ordner.gelesen = true;
    auto& kinder = *ordner.kinder;
    bool zuGross = false;
    const std::error_code fehler = plattform::VerzeichnisLesen(
        pfad.empty() ? std::string("/") : std::string(pfad), [&](const plattform::VerzeichnisEintrag& e) {
          if (kinder.size() >= hoechstensGelesen_ || abbruch_.Verlangt()) {
            zuGross = true;
            return false;
          }
          Knoten& k = kinder.try_emplace(std::string(e.name)).first->second;
          if (k.art == Art::Fehlt) k.art = e.istVerzeichnis ? Art::Ordner : Art::Datei;
          return true;
        });
    ordner.vollstaendig = !fehler && !zuGross;
  }

  static int Zugriff(std::string_view pfad, int art) {
    const std::string ganz = pfad.empty() ? std::string("/") : std::string(pfad);
    return ::faccessat(AT_FDCWD, ganz.c_str(), art, AT_EACCESS) == 0 ? 0 : errno;
  }

  static constexpr int kEinzelnHoechstens = 8;
  std::size_t hoechstensGelesen_;
  const Abbruch& abbruch_;
  Knoten wurzel_;
};

Text Grund(int fehler) { return GrundAlsText(std::error_code(fehler, std::generic_category())); }

// The whole path of a planned line in UTF-8, into pfad (its memory used again).
void PfadBilden(const std::string& basis, const Planzeile& z, std::string& pfad) {
  pfad.assign(basis).append(NachUtf8(z.name));
}

// Plans one line whose name is set already (z.name, z.vorhaben Neu or Bereinigt). Its path goes
// into z.pfad, or with pfad given into that buffer.
void ZeilePlanen(Bestand& bestand, const std::string& basis, bool dateien, std::size_t nummer, Planzeile& z,
                 long nameMax, std::vector<Teil>& teile, std::string* pfad) {
  std::string& bytes = pfad != nullptr ? *pfad : z.pfad;
  PfadBilden(basis, z, bytes);
  auto ungueltig = [&](Text grund) {
    z.vorhaben = Vorhaben::Ungueltig;
    z.grund = std::move(grund);
    z.gemeldet = true;
  };
  if (const Text* grund = RegelGrund(z.name)) return ungueltig(*grund);
  if (HatPunktKomponente(bytes)) return ungueltig(kNameMitPunkt);
  if (bytes.empty() || bytes.front() != '/') {
    // What a relative path names depends on the working folder; only an existing file counts there.
    if (plattform::ArtVon(bytes) == plattform::EintragArt::Datei) {
      z.vorhaben = Vorhaben::Vorhanden;
      return;
    }
    return ungueltig(kNichtAbsolut);
  }
  if (bytes.size() >= PATH_MAX || bytes.find('\0') != std::string::npos)
    return ungueltig(GrundAlsText(std::make_error_code(bytes.size() >= PATH_MAX ? std::errc::filename_too_long
                                                                                   : std::errc::invalid_argument)));

  TeileFinden(bytes, teile);
  const std::size_t n = teile.size();
  const bool mitTrennerAmEnde = bytes.back() == '/';
  const std::string_view alles = bytes;
  auto bis = [&](std::size_t j) { return alles.substr(0, j == 0 ? 0 : teile[j - 1].ende); };  // path of j components
  auto name = [&](std::size_t j) { return alles.substr(teile[j].anfang, teile[j].ende - teile[j].anfang); };

  // Down the path as far as it exists; `eltern` is the entry of the first k components.
  Knoten* eltern = &bestand.Wurzel();
  std::size_t k = 0;
  bool zuLang = false;
  for (; k < n; ++k) {
    if (eltern->art != Art::Ordner) break;
    if (static_cast<long>(name(k).size()) > nameMax) {
      zuLang = true;
      break;
    }
    Knoten& kn = bestand.Nachsehen(*eltern, bis(k), bis(k + 1), name(k));
    if (kn.art == Art::Gesperrt) return ungueltig(Grund(kn.sperrFehler));
    if (kn.art == Art::Fehlt) break;
    eltern = &kn;
  }

  if (k == n && (!mitTrennerAmEnde || eltern->art == Art::Ordner)) {
    // The entry is there: before the run, or made or named by an earlier line.
    if (eltern->zeile != 0) {
      z.vorhaben = Vorhaben::Doppelt;
      z.wieZeile = eltern->zeile;
      return;
    }
    z.vorhaben = Vorhaben::Vorhanden;
    z.ordner = eltern->art == Art::Ordner;
    if (eltern != &bestand.Wurzel()) eltern->zeile = nummer;
    return;
  }

  // Not there: the run tries to make it. k is the first missing component, inside `eltern`.
  if (dateien && mitTrennerAmEnde) return ungueltig(GrundAlsText(std::make_error_code(std::errc::invalid_argument)));
  // A file or a link where a folder must be.
  if (eltern->art != Art::Ordner) return ungueltig(GrundAlsText(ImWegGrund(std::string(bis(k)))));
  if (zuLang) {
    // The system looks for a name only in a folder it may search: without that, any name is refused so.
    if (const int fehler = Bestand::SuchFehler(*eltern, bis(k))) return ungueltig(Grund(fehler));
    return ungueltig(GrundAlsText(std::make_error_code(std::errc::filename_too_long)));
  }
  if (const int fehler = Bestand::SchreibFehler(*eltern, bis(k))) return ungueltig(Grund(fehler));
  for (std::size_t j = k + 1; j < n; ++j)
    if (static_cast<long>(name(j).size()) > nameMax)
      return ungueltig(GrundAlsText(std::make_error_code(std::errc::filename_too_long)));

  // Made: the missing folders, and the file at the end of a file run.
  z.einSchritt = k + 1 == n;
  Knoten* ordner = eltern;
  for (std::size_t j = k; j < n; ++j) {
    Knoten& kn = bestand.Nachsehen(*ordner, bis(j), bis(j + 1), name(j));
    kn.art = dateien && j + 1 == n ? Art::Datei : Art::Ordner;
    kn.vonDiesemLauf = true;
    kn.zeile = nummer;
    ordner = &kn;
  }
}

// How one thread of a run tells its begleitung: its number, and the lock all threads share.
struct Melder {
  const Laufbegleitung& begleitung;
  unsigned faden = 0;
  std::mutex* sperre = nullptr;  // none: a single thread

  bool IdentitaetGefragt() const { return static_cast<bool>(begleitung.hergestellt); }
  void Beginnt(std::size_t zeile, const std::string& pfad) const {
    if (!begleitung.beginnt) return;
    std::unique_lock<std::mutex> halten;
    if (sperre != nullptr) halten = std::unique_lock<std::mutex>(*sperre);
    begleitung.beginnt(zeile, pfad, faden);
  }
  void Gemacht(const std::string& pfad, bool ordner, const plattform::Identitaet& identitaet) const {
    if (!begleitung.hergestellt) return;
    std::unique_lock<std::mutex> halten;
    if (sperre != nullptr) halten = std::unique_lock<std::mutex>(*sperre);
    begleitung.hergestellt(GemachterEintrag{pfad, ordner, identitaet});
  }
};

// The run's way for one name, as a single call: the existence test, then the folder chain or the
// file with its folders; the reason of a failure as the report gives it.
std::optional<NichtHergestellt> EinzelnHerstellen(const Text& name, const Text& voll, bool dateien,
                                                  const Melder& melder) {
  if (const Text* grund = RegelGrund(name)) return NichtHergestellt{name, *grund};
  if (HatPunktKomponente(NachUtf8(voll))) return NichtHergestellt{name, kNameMitPunkt};
  if (IstVorhanden(voll)) return std::nullopt;
  if (voll.empty() || voll.front() != U'/') return NichtHergestellt{name, kNichtAbsolut};
  std::vector<Angelegt> angelegt;
  const Ergebnis e =
      dateien ? DateiHerstellen(voll, &angelegt, melder.begleitung.vorlage) : VerzeichnisHerstellen(voll, &angelegt);
  if (e) {
    for (std::size_t i = 0; i < angelegt.size(); ++i)
      melder.Gemacht(angelegt[i].pfad, !(dateien && i + 1 == angelegt.size()), angelegt[i].identitaet);
    return std::nullopt;
  }
  // "Exists" for a path that is not there: what exists is a file or a link on the way to it.
  const bool imWeg = e.grund == std::errc::file_exists && !IstVorhanden(voll);
  return NichtHergestellt{name, GrundAlsText(imWeg ? ImWegGrund(NachUtf8(voll)) : e.grund)};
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

std::optional<Herstellungsplan> Planen(const Text& basis, std::vector<Planzeile>& zeilen, bool dateien,
                                       bool txtEndung, bool pfade, Abbruch& abbruch) {
  Bestand bestand(zeilen.size(), abbruch);
  const std::string basisBytes = NachUtf8(basis);
  long nameMax = ::pathconf(basisBytes.c_str(), _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = NAME_MAX;
  std::vector<Teil> teile;
  std::string pfad;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    if (abbruch.Jetzt()) return std::nullopt;
    Planzeile& z = zeilen[i];
    if (z.vorhaben != Vorhaben::Leer)
      ZeilePlanen(bestand, basisBytes, dateien, i + 1, z, nameMax, teile, pfade ? nullptr : &pfad);
  }
  if (abbruch.Jetzt()) return std::nullopt;
  return Herstellungsplan{basis, dateien, txtEndung, std::move(zeilen)};
}

}  // namespace

std::optional<Text> NameAusZeile(const Text& zeile, bool dateilauf, bool txtEndung) {
  return NameBilden(zeile, dateilauf, txtEndung, nullptr);
}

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
  Abbruch abbruch(abbrechen, &anhalten);
  std::vector<Planzeile> plan(anzahl);
  for (std::size_t i = 0; i < anzahl; ++i) {
    if (abbruch.Jetzt()) return std::nullopt;
    bool bereinigt = false;
    if (std::optional<Text> name = NameBilden(zeile(i), dateien, txtEndung, &bereinigt)) {
      plan[i].name = std::move(*name);
      plan[i].vorhaben = bereinigt ? Vorhaben::Bereinigt : Vorhaben::Neu;
    }
  }
  return Planen(basis, plan, dateien, txtEndung, pfade, abbruch);
}

Planzahlen PlanZaehlen(const Herstellungsplan& plan) {
  Planzahlen zahlen;
  for (const Planzeile& z : plan.zeilen) {
    switch (z.vorhaben) {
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

// Carries out one line of the plan (basis: the plan's base path in UTF-8; pfad: a buffer); the
// name and reason when it was not made.
std::optional<NichtHergestellt> ZeileAusfuehren(const Herstellungsplan& plan, const std::string& basis,
                                                std::size_t i, Elternordner& eltern, std::string& pfad,
                                                const Melder& melder) {
  const Planzeile& z = plan.zeilen[i];
  if (!Auszufuehren(z)) return std::nullopt;
  if (z.pfad.empty()) PfadBilden(basis, z, pfad);
  const std::string& ganz = z.pfad.empty() ? pfad : z.pfad;
  melder.Beginnt(i, ganz);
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
    if (ec == std::errc::file_exists) return std::nullopt;
  }
  std::optional<NichtHergestellt> fehler = EinzelnHerstellen(z.name, plan.basis + z.name, plan.dateien, melder);
  if (fehler) fehler->zeile = i;
  return fehler;
}

bool Angehalten(const Laufbegleitung& begleitung) {
  return begleitung.anhalten != nullptr && begleitung.anhalten->load(std::memory_order_relaxed);
}

// The first folder of a planned line's name (below a base path that ends in '/': its first name,
// the separators before it skipped), compared without ASCII case.
struct ErsterOrdner {
  static std::u32string_view Von(const Planzeile& z) {
    std::u32string_view rest = z.name;
    rest.remove_prefix(std::min(rest.find_first_not_of(U'/'), rest.size()));
    return rest.substr(0, rest.find(U'/'));
  }
  static char32_t Klein(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }
  std::size_t operator()(std::u32string_view name) const {
    std::size_t h = 14695981039346656037ull;
    for (char32_t c : name) h = (h ^ Klein(c)) * 1099511628211ull;
    return h;
  }
  bool operator()(std::u32string_view a, std::u32string_view b) const {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char32_t x, char32_t y) { return Klein(x) == Klein(y); });
  }
};

// The lines to carry out, grouped by the first folder of their path below an empty target, with
// ASCII case ignored: what two groups make can never meet, so they can be made side by side.
// Empty when that does not hold or too little would be gained.
std::vector<std::vector<std::size_t>> UnabhaengigeGruppen(const Herstellungsplan& plan) {
  const std::string basis = NachUtf8(plan.basis);
  if (basis.empty() || basis.back() != '/') return {};
  // Side by side only where folders hold several lines: names in one folder wait for each other
  // in the system anyway. A list without two lines below a folder is done at once.
  std::size_t verschachtelt = 0;
  for (const Planzeile& z : plan.zeilen) {
    const std::u32string_view erster = ErsterOrdner::Von(z);
    verschachtelt += Auszufuehren(z) && erster.data() + erster.size() < z.name.data() + z.name.size();
  }
  if (verschachtelt < 2 || !plattform::LeerMitGetrenntenNamen(basis)) return {};
  std::vector<std::vector<std::size_t>> gruppen;
  std::unordered_map<std::u32string_view, std::size_t, ErsterOrdner, ErsterOrdner> nachName;
  for (std::size_t i = 0; i < plan.zeilen.size(); ++i) {
    const Planzeile& z = plan.zeilen[i];
    if (!Auszufuehren(z)) continue;
    const auto [it, neu] = nachName.try_emplace(ErsterOrdner::Von(z), gruppen.size());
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
  if (gruppen.empty()) {
    std::vector<NichtHergestellt> fehler;
    Elternordner eltern;
    std::string pfad;
    const Melder melder{begleitung};
    for (std::size_t i = 0; i < plan.zeilen.size(); ++i) {
      if (Angehalten(begleitung)) break;
      if (std::optional<NichtHergestellt> f = ZeileAusfuehren(plan, basis, i, eltern, pfad, melder))
        fehler.push_back(std::move(*f));
    }
    return fehler;
  }
  // Each thread takes the next group and makes its lines in their order; the report is put
  // together in the order of the lines.
  std::vector<std::optional<NichtHergestellt>> proZeile(plan.zeilen.size());
  std::atomic<std::size_t> naechste{0};
  std::mutex sperre;
  std::exception_ptr problem;
  auto arbeiten = [&](unsigned faden) {
    const Melder melder{begleitung, faden, &sperre};
    try {
      Elternordner eltern;
      std::string pfad;
      for (std::size_t g; (g = naechste.fetch_add(1)) < gruppen.size();) {
        for (std::size_t i : gruppen[g]) {
          if (Angehalten(begleitung)) return;
          proZeile[i] = ZeileAusfuehren(plan, basis, i, eltern, pfad, melder);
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
  std::vector<Planzeile> zeilen(namen.size());
  for (std::size_t i = 0; i < namen.size(); ++i) {
    zeilen[i].name = namen[i];
    zeilen[i].vorhaben = Vorhaben::Neu;
  }
  Abbruch nie(nullptr);
  return PlanAusfuehren(*Planen(basis, zeilen, dateien, false, true, nie));
}

Text GrundAlsText(std::error_code grund) {
  struct Uebersetzung {
    std::errc code;
    const char32_t* text;
  };
  static const Uebersetzung uebersetzungen[] = {
      {std::errc::filename_too_long, U"Name zu lang"},
      {std::errc::not_a_directory, U"Ein Teil des Pfades ist eine Datei"},
      {std::errc::permission_denied, U"Keine Berechtigung"},
      {std::errc::operation_not_permitted, U"Keine Berechtigung"},
      {std::errc::read_only_file_system, U"Nur lesbares Dateisystem"},
      {std::errc::no_space_on_device, U"Kein Platz mehr auf dem Datenträger"},
      {std::errc::file_exists, U"Inzwischen schon vorhanden"},
      {std::errc::is_a_directory, U"Ein Verzeichnis dieses Namens ist vorhanden"},
      {std::errc::no_such_file_or_directory, U"Ein Teil des Pfades fehlt"},
      {std::errc::invalid_argument, U"Ungültiger Name"},
      {std::errc::illegal_byte_sequence, U"Ungültige Zeichen im Namen"},
      {std::errc::too_many_links, U"Zu viele Einträge im Verzeichnis"},
      {std::errc::too_many_symbolic_link_levels, U"Zu viele symbolische Verknüpfungen"},
      {std::errc::io_error, U"Ein-/Ausgabefehler"},
      {std::errc::bad_file_descriptor, U"Nicht zum Schreiben geöffnet"},
      {std::errc::file_too_large, U"Datei zu groß"},
  };
  for (const Uebersetzung& u : uebersetzungen)
    if (grund == u.code) return u.text;
  if (grund.value() == EDQUOT) return U"Speicherkontingent erschöpft";
  return AusUtf8(grund.message());
}

}  // namespace ordalis
