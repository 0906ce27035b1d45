// 100,000 found names (50,000 folders, 50,000 files) through the picker Tdd: filled, shown
// modally and taken back with "alle" (and put into the main window's name editor), against a
// floor that only turns the same names into QStrings and joins them with CR LF. The whole path
// must stay under 2 s.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "app/_Form_Anfang.h"
#include "bench/BenchHilfe.h"
#include "dialogs/_Form_Dateien.h"
#include "ui/TextQt.h"

namespace ordalis {
namespace {

constexpr int kJeArt = 50'000;

struct Namen {
  TextListe verzeichnisse{Text()};
  TextListe dateien{Text()};
  Namen() {
    for (int i = 0; i < kJeArt; ++i) {
      verzeichnisse.push_back(AusQt(QStringLiteral("Ordner %1").arg(i, 5, 10, QChar('0'))));
      dateien.push_back(AusQt(QStringLiteral("Übersicht_%1").arg(i, 5, 10, QChar('0'))));
    }
  }
};

}  // namespace

const Namen& Gefunden() {
  static const Namen namen;
  return namen;
}

namespace {

// Filled and taken with "alle", without showing the picker.
void BM_FundlisteFuellenAlle(benchmark::State& state) {
  Tdd dd;
  QString genommen;
  QObject::connect(&dd, &Tdd::namenGewaehlt, [&](const QString& namen) { genommen = namen; });
  for (auto _ : state) {
    dd.ListeFuellen(Gefunden().verzeichnisse, Gefunden().dateien);
    dd.AlleButton->click();
    benchmark::DoNotOptimize(genommen.data());
  }
  state.counters["Zeilen"] = double(genommen.count(QStringLiteral("\r\n")));
  bench::ZielSetzen(state, 10);
}

// GefundeneNamenZeigen as the program calls it: filled, centred, shown modally (the list view
// lays out and paints), "alle" pressed once the picker is open.
void BM_FundlisteZeigenAlle(benchmark::State& state) {
  QWidget hauptfenster;
  hauptfenster.resize(355, 515);
  hauptfenster.show();
  Tdd dd(nullptr, &hauptfenster);
  QString genommen;
  QObject::connect(&dd, &Tdd::namenGewaehlt, [&](const QString& namen) { genommen = namen; });
  for (auto _ : state) {
    QTimer::singleShot(0, &dd, [&] { dd.AlleButton->click(); });
    dd.GefundeneNamenZeigen(Gefunden().verzeichnisse, Gefunden().dateien, hauptfenster);
    benchmark::DoNotOptimize(genommen.data());
  }
  state.counters["Zeilen"] = double(genommen.count(QStringLiteral("\r\n")));
  bench::ZielSetzen(state, 10);
}

// The whole way of the names: the picker shown over the main window, "alle", and the names put
// into the empty name editor by NamenEinfuegen.
void BM_FundlisteInsEditor(benchmark::State& state) {
  Taa aa{Programmwerte{}};
  aa.show();
  Tdd dd(aa.RiHaupt, &aa);
  QObject::connect(&dd, &Tdd::namenGewaehlt, &aa, &Taa::NamenEinfuegen);
  for (auto _ : state) {
    state.PauseTiming();
    aa.RiHaupt->clear();
    state.ResumeTiming();
    QTimer::singleShot(0, &dd, [&] { dd.AlleButton->click(); });
    dd.GefundeneNamenZeigen(Gefunden().verzeichnisse, Gefunden().dateien, aa);
  }
  state.counters["Zeilen"] = double(aa.RiHaupt->blockCount() - 1);
  bench::ZielSetzen(state, 40);
}

// The same names as QStrings, joined with CR LF: the work no picker can avoid.
void Boden_Fundliste(benchmark::State& state) {
  for (auto _ : state) {
    QStringList liste;
    liste.reserve(2 * kJeArt);
    for (std::size_t i = 1; i < Gefunden().verzeichnisse.size(); ++i) liste.append(NachQt(Gefunden().verzeichnisse[i]));
    for (std::size_t i = 1; i < Gefunden().dateien.size(); ++i) liste.append(NachQt(Gefunden().dateien[i]));
    QString genommen = liste.join(QStringLiteral("\r\n"));
    benchmark::DoNotOptimize(genommen.data());
  }
}

void Boden_FundlisteFuellenAlle(benchmark::State& state) { Boden_Fundliste(state); }
void Boden_FundlisteZeigenAlle(benchmark::State& state) { Boden_Fundliste(state); }
void Boden_FundlisteInsEditor(benchmark::State& state) { Boden_Fundliste(state); }

BENCHMARK(BM_FundlisteFuellenAlle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_FundlisteFuellenAlle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FundlisteZeigenAlle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_FundlisteZeigenAlle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FundlisteInsEditor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_FundlisteInsEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication anwendung(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ordalis::Gefunden();  // the names are made once, outside every measurement
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
