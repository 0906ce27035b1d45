#include "app/Anzeige.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Kommandozeile.h"

namespace ordalis {

namespace {

struct Zurueckgehalten {
  QtMsgType art;
  std::string kategorie;
  QString text;
};

struct Wache {
  std::string programmName;
  std::string ohneFenster;
  bool hilfe = false;
  QtMessageHandler vorher = nullptr;
  std::vector<Zurueckgehalten> meldungen;
};

Wache* gWache = nullptr;

void Beobachten(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
  if (art == QtFatalMsg) {
    // Qt gives up on the display and would abort: the program ends in its own words instead.
    int status = 1;
    if (gWache->hilfe) {
      status = OhneFensterAusfuehren({"--help"}, gWache->programmName, stdin, stdout, stderr);
    } else {
      const std::string& p = gWache->programmName;
      std::fprintf(stderr,
                   "%s: Kein Fenster möglich: keine grafische Anzeige erreichbar\n"
                   "Ohne Fenster: %s %s; alles Weitere: %s --help\n",
                   p.c_str(), p.c_str(), gWache->ohneFenster.c_str(), p.c_str());
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
  }
  // The platform's messages say the same in English, before it gives up; kept until it is known
  // whether it does.
  if (ort.category != nullptr && std::strncmp(ort.category, "qt.qpa", 6) == 0) {
    gWache->meldungen.push_back({art, ort.category, text});
    return;
  }
  gWache->vorher(art, ort, text);
}

}  // namespace

void OhneAnzeigeBeenden(const std::string& programmName, const std::string& ohneFenster, bool hilfe) {
  static Wache wache;
  wache = Wache{programmName, ohneFenster, hilfe, nullptr, {}};
  gWache = &wache;
  wache.vorher = qInstallMessageHandler(Beobachten);
}

void AnzeigeGefunden() {
  if (gWache == nullptr) return;
  qInstallMessageHandler(gWache->vorher);
  for (const Zurueckgehalten& m : gWache->meldungen)
    gWache->vorher(m.art, QMessageLogContext(nullptr, 0, nullptr, m.kategorie.c_str()), m.text);
  gWache = nullptr;
}

}  // namespace ordalis
