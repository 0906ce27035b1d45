#include "lib/Herstellungsplan.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "lib/Bestand.h"
#include "lib/Grund.h"
#include "lib/Laufwerksregeln.h"
#include "lib/Listentext.h"
#include "lib/Namensregeln.h"
#include "lib/Namenszeichen.h"
#include "lib/Schreibweisen.h"
#include "lib/_lx_Adresse_2.h"
#include "platform/Dateisystem.h"
#include "platform/Unicode.h"

namespace ordalis {

namespace {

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

using Art = Bestand::Art;
using Knoten = Bestand::Knoten;
using Nummer = Bestand::Nummer;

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

// Plans the lines one after the other, each against what exists and what the lines before make.
class Planer {
 public:
  // wieSie: the names are as they are (a structure's), never taken in another spelling.
  Planer(const Text& basis, bool dateien, std::size_t zeilen, const Abbruch& abbruch, bool wieSie = false)
      : basis_(NachUtf8(basis)), regeln_(LaufwerksregelnVon(basis_)), bestand_(zeilen, abbruch, regeln_),
        dateien_(dateien), wieSie_(wieSie) {
    nameMax_ = plattform::NamenslaengeHoechstens(basis_);
  }

  const Laufwerksregeln& Regeln() const { return regeln_; }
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
  std::optional<std::optional<std::uint64_t>> freieCluster_;  // left for new folders on FAT, once asked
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
  // Each new folder takes a cluster of FAT: with fewer left, the drive is full before the line is
  // made. (Fewer may fit, never more: the folders' listings grow into clusters too.)
  const std::size_t neueOrdner = n - k - (dateien_ ? 1 : 0);
  if (regeln_.clusterBytes > 0 && neueOrdner > 0) {
    if (!freieCluster_) freieCluster_ = FreieCluster(regeln_, basis_);
    if (*freieCluster_ && **freieCluster_ < neueOrdner) {
      a.nachRegeln = true;
      return ungueltig(Grund::Systemfehler(ENOSPC));
    }
    if (*freieCluster_) **freieCluster_ -= neueOrdner;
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
  Laufwerksregeln regeln;  // of the target's drive, as planning found them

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

// Line i of a plan of a list text into z, its name taken from the line again (and a folder on its
// way stored in another spelling looked up again); with nurAuszufuehren only for a line that the
// run makes or reports.
void AusListe(const Herstellungsplan& plan, std::size_t i, Planzeile& z, bool nurAuszufuehren) {
  const Ausgang& a = plan.liste->zeilen[i].ausgang;
  Uebertragen(a, z);
  z.name.clear();
  if (z.vorhaben == Vorhaben::Leer || (nurAuszufuehren && !Auszufuehren(z))) return;
  if (std::optional<Text> name = NameBilden(AusUtf8(plan.liste->Zeile(i)), plan.dateien, plan.txtEndung, nullptr))
    z.name = a.andereSchreibweise ? GespeicherteSchreibweise(NachUtf8(plan.basis), *name, plan.liste->regeln) : std::move(*name);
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
    listenplan->regeln = planer.Regeln();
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

bool Auszufuehren(const Planzeile& z) {
  return z.vorhaben == Vorhaben::Neu || z.vorhaben == Vorhaben::Bereinigt ||
         (z.vorhaben == Vorhaben::Ungueltig && z.gemeldet);
}

const Planzeile& ZeileZumAusfuehren(const Herstellungsplan& plan, std::size_t i, Planzeile& puffer) {
  if (!plan.liste) return plan.zeilen[i];
  AusListe(plan, i, puffer, true);
  return puffer;
}

Herstellungsplan NamenPlanen(const Text& basis, const std::vector<Text>& namen, bool dateien) {
  Herstellungsplan plan = LeererPlan(basis, dateien, false);
  plan.zeilen.resize(namen.size());
  Abbruch nie(nullptr);
  Planer planer(basis, dateien, namen.size(), nie);
  for (std::size_t i = 0; i < namen.size(); ++i) {
    Planzeile& z = plan.zeilen[i];
    z.name = namen[i];
    const Ausgang a = planer.Planen(i + 1, z.name, false, z.pfad);
    Uebertragen(a, z);
    if (a.andereSchreibweise) z.name = planer.NameAus(z.pfad);
  }
  return plan;
}

}  // namespace ordalis
