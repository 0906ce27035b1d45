// Every special function of Tff on a name list of 100,000 lines (about 30 characters each, with
// umlauts, digits, blanks and special characters), pressed through the dialog's button: the undo
// snapshot, reading the list, the function and setting the list again. The goal is an absolute
// one: under one second each (counter "Sekunden" per press).
//
// The floor Boden_X is the part every function must pay in any case: the list read from the
// editor once and a list of the same size set once.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "app/_subs.h"
#include "bench/BenchHilfe.h"
#include "dialogs/_Form_Funktionen.h"
#include "ui/TextQt.h"

namespace ordalis {
namespace {

constexpr int kZeilen = 100'000;

QString Liste() {
  static const QString kWoerter[] = {"Bericht", "über", "die", "Straße", "Müller-Lüdenscheidt", "Kapitel", "12",
                                     "Ärger", "(oder)", "Verzeichnis", "größer", "Ordner_neu", "-", "Jahr",
                                     "Dateien", "ER", "d'Arc", "Weißer", "See!", "2024"};
  std::uint64_t s = 4711;
  QString text;
  text.reserve(kZeilen * 32);
  for (int z = 0; z < kZeilen; ++z) {
    QString zeile;
    while (zeile.size() < 28) {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      zeile += kWoerter[(s >> 33) % std::size(kWoerter)];
      zeile += ' ';
    }
    text += zeile.trimmed();
    text += '\n';
  }
  return text;
}

struct Umgebung {
  QPlainTextEdit editor;
  TextListe stapel{Text()};
  Tff ff;
  QString liste = Liste();

  Umgebung() {
    ff.NamenlisteKennen(&editor, {[this] { RueckgaengigMerken(stapel, TextAusEditor(editor)); },
                                  [this] {
                                    if (auto letzter = LetzteFunktionRueckgaengig(stapel))
                                      editor.setPlainText(NachQt(*letzter));
                                  },
                                  [this] { return stapel.size() > 1; }});
    ff.EdZeichenVor->setText(QStringLiteral("neu "));
    ff.EdZeichenHint->setText(QStringLiteral(".txt"));
    ff.EdZeichenEnt->setText(QStringLiteral("er"));
    ff.EdZeichenErs->setText(QStringLiteral("ß"));
    ff.EdZeichenMit->setText(QStringLiteral("ss"));
  }
};

// Made on first use, after the application object, and never destroyed: widgets must not outlive it.
Umgebung& U() {
  static Umgebung* u = new Umgebung;
  return *u;
}

void Vorbereiten(Umgebung& u) {
  u.stapel.resize(1);
  u.editor.setPlainText(u.liste);
}

void BM_Funktion(benchmark::State& state, const char* knopf) {
  Umgebung& u = U();
  QPushButton* k = u.ff.findChild<QPushButton*>(knopf);
  double sekunden = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Vorbereiten(u);
    state.ResumeTiming();
    const auto anfang = std::chrono::steady_clock::now();
    k->click();
    sekunden = std::max(sekunden, std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count());
  }
  state.counters["Sekunden"] = sekunden;  // the slowest press
  bench::ZielSetzen(state, 3.0);
}

void Boden_Funktion(benchmark::State& state, const char*) {
  Umgebung& u = U();
  for (auto _ : state) {
    state.PauseTiming();
    Vorbereiten(u);
    state.ResumeTiming();
    const std::vector<Text> zeilen = ListenZeilen(u.editor);
    benchmark::DoNotOptimize(zeilen.data());
    ListeSetzen(u.editor, AusQt(u.liste));
  }
}

constexpr const char* kKnoepfe[] = {"BuAlleKlein", "BuAlleGross", "BuJeder1",    "BuUmdrehen",
                                    "BuDavor",     "BuDahinter",  "BuEntfernen", "BuErsetzen",
                                    "BuAlleB",     "BuAlleZ",     "BuAlleLeer",  "BuAlleS"};

// BM_<button> and its floor Boden_<button>, one pair per function.
void Anmelden() {
  for (const char* knopf : kKnoepfe) {
    benchmark::RegisterBenchmark((std::string("BM_") + knopf).c_str(), BM_Funktion, knopf)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("Boden_") + knopf).c_str(), Boden_Funktion, knopf)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ordalis::Anmelden();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
