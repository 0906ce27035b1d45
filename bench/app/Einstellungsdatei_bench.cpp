// The settings file of 50 MB (500,000 names of 96 characters with umlauts in the name editor,
// Windows-1252, CR LF) loaded into and saved from the program's controls by
// EinstellungenLadenSpeichern, on windows that hold just those controls (offscreen).
//
// The floors are what any load or save must pay: the file read, its bytes turned into a QString,
// put into the editor in one step and the editor's text read back once (the load keeps it as the
// list at start-up); the editor's text taken out, turned into bytes and written in one step.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Einstellungen.h"
#include "bench/BenchHilfe.h"
#include "bench/GrosseEinstellungsdatei.h"
#include "lib/_lx_IniControls_2.h"
#include "ui/TextQt.h"

namespace ordalis {
namespace {

constexpr int kNamen = 500'000;

template <typename T>
T* Neu(QWidget* fenster, const char* name) {
  auto* w = new T(fenster);
  w->setObjectName(QLatin1String(name));
  return w;
}

struct Umgebung {
  std::string ordner = bench::ScratchOrdner("einstellungen");
  Text pfad = AusUtf8(ordner + "/ordalis_CHS1.CFG");
  Text speicherPfad = AusUtf8(ordner + "/gespeichert_CHS1.CFG");
  QWidget aa, ll, ss, zz, ff, ee;
  QPlainTextEdit* RiHaupt = Neu<QPlainTextEdit>(&aa, "RiHaupt");
  Text listeBeimStart;
  std::int64_t groesse = 0;

  Umgebung() {
    for (QWidget* f : {&ll, &ss})
      for (const char* n : {"Ri1", "Ri2", "Ri3", "Ri4"}) Neu<QPlainTextEdit>(f, n);
    for (const char* n : {"EdDavor", "EdDahinter"}) Neu<QLineEdit>(&zz, n);
    for (const char* n : {"EdZeichenVor", "EdZeichenHint", "EdZeichenEnt", "EdZeichenErs", "EdZeichenMit"})
      Neu<QLineEdit>(&ff, n);
    for (const char* n : {"CheSchalterKopieSichtbar", "CheAutoSelect", "CheReturnTaste", "CheTxt"})
      Neu<QCheckBox>(&ee, n);

    const std::string bytes = bench::GrosseEinstellungsdatei(kNamen);
    groesse = static_cast<std::int64_t>(bytes.size());
    QFile datei(NachQt(pfad));
    if (!datei.open(QIODevice::WriteOnly) || datei.write(bytes.data(), groesse) != groesse) std::abort();
  }
  ~Umgebung() { bench::Entfernen(ordner); }
  EinstellungsFenster Fenster() { return {&aa, &ll, &ss, &zz, &ff, &ee}; }
};

// Made on first use, removed in main while the application still exists.
std::unique_ptr<Umgebung> gUmgebung;

Umgebung& U() {
  if (!gUmgebung) gUmgebung = std::make_unique<Umgebung>();
  return *gUmgebung;
}

void Zaehler(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * U().groesse);
  state.counters["MB"] = static_cast<double>(U().groesse) / 1e6;
}

void BM_Laden(benchmark::State& state) {
  Umgebung& u = U();
  for (auto _ : state) {
    const IniErgebnis e = EinstellungenLadenSpeichern(u.Fenster(), u.pfad, true, u.listeBeimStart);
    if (!e.ok || u.RiHaupt->document()->blockCount() != kNamen) state.SkipWithError("not loaded");
  }
  Zaehler(state);
  bench::ZielSetzen(state, 1.5);
}

void Boden_Laden(benchmark::State& state) {
  Umgebung& u = U();
  for (auto _ : state) {
    QFile datei(NachQt(u.pfad));
    if (!datei.open(QIODevice::ReadOnly)) state.SkipWithError("no file");
    const QByteArray bytes = datei.readAll();
    u.RiHaupt->setPlainText(QString::fromLatin1(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    u.listeBeimStart = TextAusEditor(*u.RiHaupt);
  }
  Zaehler(state);
}

void BM_Speichern(benchmark::State& state) {
  Umgebung& u = U();
  EinstellungenLadenSpeichern(u.Fenster(), u.pfad, true, u.listeBeimStart);
  for (auto _ : state) {
    if (!EinstellungenLadenSpeichern(u.Fenster(), u.speicherPfad, false, u.listeBeimStart).ok)
      state.SkipWithError("not saved");
  }
  Zaehler(state);
  // The save reads the editor twice: once to compare the list with the one at start-up, once to
  // write it.
  bench::ZielSetzen(state, 2.0);
}

void Boden_Speichern(benchmark::State& state) {
  Umgebung& u = U();
  EinstellungenLadenSpeichern(u.Fenster(), u.pfad, true, u.listeBeimStart);
  for (auto _ : state) {
    const QByteArray bytes = u.RiHaupt->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toLatin1();
    QFile datei(NachQt(u.speicherPfad));
    if (!datei.open(QIODevice::WriteOnly) || datei.write(bytes) != bytes.size()) state.SkipWithError("not written");
  }
  Zaehler(state);
}

BENCHMARK(BM_Laden)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_Laden)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Speichern)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_Speichern)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ordalis::gUmgebung.reset();
  return 0;
}
