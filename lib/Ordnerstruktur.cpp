#include "lib/Ordnerstruktur.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "lib/_lx_Feld_3.h"
#include "platform/Dateisystem.h"

namespace ordalis {

namespace {

struct Unterordner {
  Text name;
  std::string bytes;
  bool verknuepfung = false;
};

// The folders lying directly in ordner, in German order.
std::error_code UnterordnerLesen(const std::string& ordner, bool versteckte, std::vector<Unterordner>& liste) {
  liste.clear();
  const std::error_code fehler = plattform::VerzeichnisLesen(ordner, [&](const plattform::VerzeichnisEintrag& e) {
    if (e.istVerzeichnis && (versteckte || e.name.front() != '.'))
      liste.push_back({AusUtf8(e.name), std::string(e.name), e.istVerknuepfung});
    return true;
  });
  if (liste.size() > 1) {
    TextListe namen{Text()};
    namen.reserve(liste.size() + 1);
    for (const Unterordner& u : liste) namen.push_back(u.name);
    const std::vector<std::int32_t> folge = SortierFolge(namen);
    std::vector<Unterordner> sortiert;
    sortiert.reserve(liste.size());
    for (std::size_t k = 1; k < folge.size(); ++k) sortiert.push_back(std::move(liste[folge[k] - 1]));
    liste = std::move(sortiert);
  }
  return fehler;
}

// The scan by several threads: each folder is one task, read and sorted by whichever thread takes
// it, and its sub-folders become tasks in turn. What each folder holds is kept, so that the tree
// can be walked in order once everything is read: the result is that of the reading one by one.
class Baum {
 public:
  struct Knoten {
    Unterordner ordner;
    std::string bytes;  // relative, without a trailing '/'
    bool unlesbar = false;
    std::size_t erstesKind = 0;  // the sub-folders in German order: knoten_[erstesKind, + anzahlKinder)
    std::size_t anzahlKinder = 0;
  };

  Baum(std::string wurzel, bool versteckte, std::size_t hoechstens)
      : wurzel_(std::move(wurzel)), versteckte_(versteckte), hoechstens_(hoechstens) {}

  // Reads everything below the source, whose sub-folders are `oben`, on up to `faeden` threads.
  // False when there are more than `hoechstens` folders: then the tree is incomplete.
  bool Lesen(std::vector<Unterordner>& oben, unsigned faeden) {
    Anhaengen(nullptr, oben);
    std::vector<std::thread> helfer;
    try {
      for (unsigned i = 1; i < faeden && !offen_.empty(); ++i) helfer.emplace_back([this] { Arbeiten(); });
    } catch (const std::system_error&) {
      // Fewer threads: the others do the work.
    }
    Arbeiten();
    for (std::thread& h : helfer) h.join();
    if (fehler_) std::rethrow_exception(fehler_);
    return knoten_.size() <= hoechstens_;
  }

  // Every folder in order: each followed at once by what lies below it.
  void Ausgeben(Ordnerstruktur& struktur) const {
    struktur.pfade.reserve(knoten_.size());
    struct Stufe {
      std::size_t naechstes, ende;
      Text pfad;  // of the folder whose sub-folders these are, empty for the source
    };
    std::vector<Stufe> weg{{0, std::min(anzahlOben_, knoten_.size()), Text()}};
    while (!weg.empty()) {
      Stufe& stufe = weg.back();
      if (stufe.naechstes == stufe.ende) {
        weg.pop_back();
        continue;
      }
      const Knoten& k = knoten_[stufe.naechstes++];
      Text pfad = stufe.pfad.empty() ? k.ordner.name : stufe.pfad + U'/' + k.ordner.name;
      struktur.pfade.push_back(pfad);
      if (k.unlesbar) struktur.unlesbar.push_back(pfad);
      if (k.anzahlKinder > 0) weg.push_back({k.erstesKind, k.erstesKind + k.anzahlKinder, std::move(pfad)});
    }
  }

 private:
  // Takes the sub-folders of `eltern` (of the source when null) into the tree and offers those to
  // be read, the first last, so that it is taken next. Called under the lock.
  void Anhaengen(Knoten* eltern, std::vector<Unterordner>& liste) {
    const std::size_t erstes = knoten_.size();
    for (Unterordner& u : liste) {
      std::string bytes = eltern == nullptr ? u.bytes : eltern->bytes + '/' + u.bytes;
      knoten_.push_back({std::move(u), std::move(bytes)});
    }
    if (eltern != nullptr) {
      eltern->erstesKind = erstes;
      eltern->anzahlKinder = liste.size();
    } else {
      anzahlOben_ = liste.size();
    }
    for (std::size_t i = knoten_.size(); i > erstes; --i)
      if (!knoten_[i - 1].ordner.verknuepfung) offen_.push_back(&knoten_[i - 1]);
    if (knoten_.size() > hoechstens_) abbrechen_ = true;
  }

  void Arbeiten() {
    std::vector<Unterordner> liste;
    std::unique_lock<std::mutex> sperre(sperre_);
    for (;;) {
      wecker_.wait(sperre, [this] { return !offen_.empty() || beschaeftigt_ == 0 || abbrechen_; });
      if (offen_.empty() || abbrechen_) break;
      Knoten& k = *offen_.back();
      offen_.pop_back();
      ++beschaeftigt_;
      sperre.unlock();
      std::exception_ptr problem;
      bool unlesbar = false;
      try {
        unlesbar = static_cast<bool>(UnterordnerLesen(wurzel_ + k.bytes, versteckte_, liste));
      } catch (...) {
        problem = std::current_exception();
      }
      sperre.lock();
      --beschaeftigt_;
      if (!problem) {
        try {
          k.unlesbar = unlesbar;
          Anhaengen(&k, liste);
        } catch (...) {
          problem = std::current_exception();
        }
      }
      if (problem) {
        if (!fehler_) fehler_ = problem;
        abbrechen_ = true;
        break;
      }
      if (!offen_.empty() || beschaeftigt_ == 0) wecker_.notify_all();
    }
    sperre.unlock();
    wecker_.notify_all();
  }

  const std::string wurzel_;
  const bool versteckte_;
  const std::size_t hoechstens_;
  std::mutex sperre_;
  std::condition_variable wecker_;
  std::deque<Knoten> knoten_;  // every folder found: its entries stay where they are
  std::size_t anzahlOben_ = 0;  // knoten_[0, anzahlOben_) lie in the source itself
  std::vector<Knoten*> offen_;  // folders to read, the next one last
  std::size_t beschaeftigt_ = 0;  // folders being read
  bool abbrechen_ = false;
  std::exception_ptr fehler_;
};

// The folders below the source, one by one, depth first.
Ordnerstruktur NacheinanderLesen(const std::string& wurzel, bool versteckte, std::size_t hoechstens) {
  Ordnerstruktur struktur;
  // Depth first without recursion (trees can be deep): each folder still to be listed, with its
  // relative path in both forms.
  struct Offen {
    std::string bytes;  // relative, without a trailing '/'; empty for the source itself
    Text pfad;
    bool verknuepfung = false;  // listed, never entered
  };
  std::vector<Offen> offen{{}};
  std::vector<Unterordner> liste;
  while (!offen.empty()) {
    Offen ordner = std::move(offen.back());
    offen.pop_back();
    const bool istQuelle = ordner.bytes.empty();
    if (!istQuelle) {
      if (struktur.pfade.size() == hoechstens) {
        struktur.zuViele = true;
        break;
      }
      struktur.pfade.push_back(ordner.pfad);
      if (ordner.verknuepfung) continue;
    }
    if (const std::error_code fehler = UnterordnerLesen(wurzel + ordner.bytes, versteckte, liste)) {
      if (istQuelle) {
        struktur.fehler = fehler;
        break;
      }
      struktur.unlesbar.push_back(ordner.pfad);
    }
    // Pushed last to first, so the first in German order comes off the stack next.
    for (auto u = liste.rbegin(); u != liste.rend(); ++u)
      offen.push_back({istQuelle ? std::move(u->bytes) : ordner.bytes + '/' + u->bytes,
                       istQuelle ? std::move(u->name) : ordner.pfad + U'/' + u->name, u->verknuepfung});
  }
  return struktur;
}

}  // namespace

Ordnerstruktur StrukturLesen(const std::string& quelle, bool versteckte, std::size_t hoechstens) {
  const std::string wurzel = quelle.empty() || quelle.back() == '/' ? quelle : quelle + '/';
  std::vector<Unterordner> oben;
  Ordnerstruktur struktur;
  if ((struktur.fehler = UnterordnerLesen(wurzel, versteckte, oben))) return struktur;
  Baum baum(wurzel, versteckte, hoechstens);
  // A tree over the limit is read again one by one, which stops exactly at the limit.
  if (!baum.Lesen(oben, plattform::FaedenFuer(wurzel)))
    return NacheinanderLesen(wurzel, versteckte, hoechstens);
  baum.Ausgeben(struktur);
  return struktur;
}

}  // namespace ordalis
