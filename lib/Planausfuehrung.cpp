#include "lib/Planausfuehrung.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "lib/Grund.h"
#include "lib/Laufwerksregeln.h"
#include "lib/Namensregeln.h"
#include "lib/_lx_Adresse_2.h"
#include "platform/Dateisystem.h"
#include "platform/Unicode.h"

namespace ordalis {

namespace {

const Text kNichtDa = U"Das Laufwerk meldet den Namen als vorhanden, er ist aber nicht da";

// The whole path of a planned line in UTF-8, into pfad (its memory used again).
void PfadBilden(const std::string& basis, const Planzeile& z, std::string& pfad) {
  pfad.assign(basis).append(NachUtf8(z.name));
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
    const std::optional<std::uint64_t> frei = plattform::FreieBytes(ordner);
    return frei && *frei == 0;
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
  return PlanAusfuehren(NamenPlanen(basis, namen, dateien));
}

}  // namespace ordalis
