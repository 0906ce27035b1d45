#include "lib/Ordnerstruktur.h"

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

}  // namespace

Ordnerstruktur StrukturLesen(const std::string& quelle, bool versteckte, std::size_t hoechstens) {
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
  const std::string wurzel = quelle.empty() || quelle.back() == '/' ? quelle : quelle + '/';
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

}  // namespace ordalis
