// Ordalis on a slow share: langsamfs (tests/hilfen) mounted twice, every file-system call delayed
// by 1 ms and by 5 ms (a round trip to a server), and what Ordalis makes there compared with the
// shell's way of making the same list on the same share in the same run: `xargs -d '\n' mkdir -p`
// for folders, `xargs -d '\n' touch` for files. The lists: 2,000 flat folders ("Bericht 0001"),
// 100 x 20 nested folders ("A001/B01" ... "A100/B20"), 2,000 empty files ("Bericht 0001.txt") and
// a skeleton of 2,100 folders ("Kunde 001/Akte 01" ...) copied from a local folder with --struktur
// (its floor: xargs mkdir -p on the skeleton's 2,100 paths).
//
// The share keeps names and attributes for a second, as a share's attribute cache does.
//
// BM_X{1,5}ms: `ordalis --herstellen ZIEL [D|--struktur QUELLE]`, the list on standard input, from
// the process start to its end; Boden_X: the xargs process. Goals: nested and skeleton at 5 ms at
// most 0.2 of xargs (top folders made side by side). Flat and files: not slower than the run line
// by line, whose ratio is the goal (kZeilenweise: measured when every run on a share went line by
// line, a few per cent added for noise). BM_FensterVerschachtelt: the window's run of the
// nested list (the lines from an editor, planned, carried out and recorded by FensterlaufAusfuehren
// with its progress dialog, as the create button does), against the command line's figure: at most
// 10 % slower. BM_RueckgaengigVerschachtelt: `ordalis --rueckgaengig ZIEL --ja` of the nested list,
// made just before (not timed), against making it: at most 1.5.
// One repetition a figure (xargs alone takes half a minute to a minute a list at 5 ms): the whole
// program runs about seven minutes; --benchmark_filter=1ms takes about two.
// Every pass gets a fresh folder on the share, made and removed in the backing folder (no delay,
// not timed); the records go to a scratch XDG_STATE_HOME.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Laufanzeige.h"
#include "bench/BenchHilfe.h"
#include "lib/Herstellungsplan.h"
#include "tests/hilfen/LangsamesDateisystem.h"
#include "ui/TextQt.h"

namespace ordalis {
namespace {

std::string gBasis;  // scratch folder, made in main
std::unique_ptr<test::LangsamesDateisystem> gFreigabe[2];  // 1 ms, 5 ms
int gDurchgang = 0;

enum class Liste { Flach, Verschachtelt, Dateien, Struktur };

struct Fall {
  std::vector<std::string> namen;
  std::vector<Text> zeilen;  // the names as the run takes them
  QString text;              // the names as the editor's text
  std::string liste;         // file: the names, one a line
  bool dateien = false;
  std::size_t erwartet = 0;  // entries below the target afterwards
};

std::string Nummer(int zahl, int stellen) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", stellen, zahl);
  return text;
}

std::vector<std::string> Namen(Liste liste) {
  std::vector<std::string> namen;
  switch (liste) {
    case Liste::Flach:
    case Liste::Dateien:
      for (int i = 1; i <= 2000; ++i)
        namen.push_back("Bericht " + Nummer(i, 4) + (liste == Liste::Dateien ? ".txt" : ""));
      break;
    case Liste::Verschachtelt:
      for (int i = 1; i <= 100; ++i)
        for (int j = 1; j <= 20; ++j) namen.push_back("A" + Nummer(i, 3) + "/B" + Nummer(j, 2));
      break;
    case Liste::Struktur:
      for (int i = 1; i <= 100; ++i) {
        namen.push_back("Kunde " + Nummer(i, 3));
        for (int j = 1; j <= 20; ++j) namen.push_back("Kunde " + Nummer(i, 3) + "/Akte " + Nummer(j, 2));
      }
      break;
  }
  return namen;
}

const Fall& FallVon(Liste liste) {
  static Fall faelle[4];
  static bool fertig[4] = {};
  const int i = static_cast<int>(liste);
  Fall& fall = faelle[i];
  if (!fertig[i]) {
    fall.namen = Namen(liste);
    fall.dateien = liste == Liste::Dateien;
    fall.erwartet = liste == Liste::Verschachtelt ? 2100 : fall.namen.size();
    fall.liste = gBasis + "/liste-" + std::to_string(i) + ".txt";
    std::ofstream aus(fall.liste, std::ios::binary);
    for (const std::string& n : fall.namen) {
      aus << n << '\n';
      fall.zeilen.push_back(AusUtf8(n));
      fall.text += QString::fromStdString(n) + QChar(u'\n');
    }
    fertig[i] = true;
  }
  return fall;
}

// The skeleton copied by --struktur: a local folder, made once.
const std::string& Skelett() {
  static std::string skelett;
  if (skelett.empty()) {
    skelett = gBasis + "/skelett";
    ::mkdir(skelett.c_str(), 0777);
    for (const std::string& n : FallVon(Liste::Struktur).namen) ::mkdir((skelett + "/" + n).c_str(), 0777);
  }
  return skelett;
}

// The goals of flat folders and files at 1 ms and 5 ms: the ratio to xargs of the run line by line,
// the higher of two runs with 5 % added (measured for folders 1.36 and 1.45 at 1 ms, 1.37 and 1.33
// at 5 ms; for files 0.88 and 0.82, 0.85 and 0.81).
constexpr double kZeilenweise[2][2] = {{1.52, 1.44}, {0.92, 0.89}};

using Uhr = std::chrono::steady_clock;

// One timed pass per iteration: `tun` on a fresh folder of the share (its path as Ordalis sees
// it), checked afterwards in the backing folder: `nachher` entries below it (the list's without).
// With `vorher`, that runs first on the folder, not timed, and the share's cache is let go of.
void Messen(benchmark::State& state, int verzoegerung, const Fall& fall,
            const std::function<bool(const std::string& ziel)>& tun,
            const std::function<bool(const std::string& ziel)>& vorher = {},
            std::optional<std::size_t> nachher = std::nullopt) {
  const test::LangsamesDateisystem& freigabe = *gFreigabe[verzoegerung == 1 ? 0 : 1];
  if (!freigabe.Bereit()) {
    state.SkipWithError(freigabe.Grund().c_str());
    for (auto _ : state) {
    }
    return;
  }
  for (auto _ : state) {
    const std::string name = "/lauf" + std::to_string(++gDurchgang);
    const std::string hinten = freigabe.Quelle() + name;
    ::mkdir(hinten.c_str(), 0777);
    const bool bereit = !vorher || vorher(freigabe.Pfad() + name);
    // As when the user comes back to it: what the share keeps for a second has gone.
    if (vorher) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ::sync();
    const double cpu = bench::CpuSekunden();
    const auto anfang = Uhr::now();
    const bool gut = tun(freigabe.Pfad() + name);
    const auto ende = Uhr::now();
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    state.SetIterationTime(std::chrono::duration<double>(ende - anfang).count());
    if (!bereit) state.SkipWithError("Vorbereitung misslungen");
    else if (!gut) state.SkipWithError("nicht alles hergestellt");
    else if (bench::Eintraege(hinten) != nachher.value_or(fall.erwartet)) state.SkipWithError("falsche Anzahl");
    bench::Entfernen(hinten);
  }
}

// The command line as a process; `etikett` as bench/run.sh reads it.
void Kommandozeile(benchmark::State& state, Liste liste, int verzoegerung, double ziel, const std::string& etikett) {
  const Fall& fall = FallVon(liste);
  Messen(state, verzoegerung, fall, [&](const std::string& zielordner) {
    std::vector<std::string> argumente{ORDALIS_PROGRAMM, "--herstellen", zielordner, fall.dateien ? "D" : "V"};
    if (liste == Liste::Struktur) {
      argumente.push_back("--struktur");
      argumente.push_back(Skelett());
    }
    return bench::Ausfuehren(argumente, liste == Liste::Struktur ? "" : fall.liste, gBasis);
  });
  if (ziel > 0) bench::ZielSetzen(state, ziel);
  state.SetLabel(etikett);
}

// xargs on the same list in the same kind of folder.
void Boden(benchmark::State& state, Liste liste, int verzoegerung) {
  const Fall& fall = FallVon(liste);
  Messen(state, verzoegerung, fall, [&](const std::string& zielordner) {
    return bench::Ausfuehren({"xargs", "-d", "\n", fall.dateien ? "touch" : "mkdir", fall.dateien ? "--" : "-p"},
                             fall.liste, zielordner);
  });
}

// The window's run, as the create button carries it out (FensterlaufAusfuehren with the editor's
// lines; without the settings save and the end).
void ImFenster(benchmark::State& state, Liste liste, int verzoegerung, const std::string& boden) {
  const Fall& fall = FallVon(liste);
  QWidget fenster;
  fenster.setWindowTitle(QStringLiteral("Ordalis"));
  QPlainTextEdit editor(&fenster);
  editor.setPlainText(fall.text);
  fenster.show();
  Messen(state, verzoegerung, fall, [&](const std::string& zielordner) {
    Fensterlauf lauf;
    lauf.basis = AusUtf8(zielordner + "/");
    lauf.zeilen = ZeilenAusEditor(editor);
    lauf.txtEndung = true;
    const Laufausgang ausgang = FensterlaufAusfuehren(lauf, &fenster);
    return ausgang.aufzeichnung == Aufzeichnung::Vollstaendig && ausgang.fehler.empty();
  });
  bench::ZielSetzen(state, 1.10);
  state.SetLabel(boden);
}

// The figures of one delay; D the milliseconds.
#define FIGUREN(D)                                                                                             \
  void BM_Flach##D##ms(benchmark::State& s) { Kommandozeile(s, Liste::Flach, D, kZeilenweise[0][D == 5], ""); } \
  void Boden_Flach##D##ms(benchmark::State& s) { Boden(s, Liste::Flach, D); }                                  \
  void BM_Verschachtelt##D##ms(benchmark::State& s) {                                                          \
    Kommandozeile(s, Liste::Verschachtelt, D, D == 5 ? 0.2 : 0, "");                                           \
  }                                                                                                            \
  void Boden_Verschachtelt##D##ms(benchmark::State& s) { Boden(s, Liste::Verschachtelt, D); }                  \
  void BM_Dateien##D##ms(benchmark::State& s) {                                                                \
    Kommandozeile(s, Liste::Dateien, D, kZeilenweise[1][D == 5], "");                                          \
  }                                                                                                            \
  void Boden_Dateien##D##ms(benchmark::State& s) { Boden(s, Liste::Dateien, D); }                              \
  void BM_Struktur##D##ms(benchmark::State& s) { Kommandozeile(s, Liste::Struktur, D, D == 5 ? 0.2 : 0, ""); } \
  void Boden_Struktur##D##ms(benchmark::State& s) { Boden(s, Liste::Struktur, D); }                            \
  BENCHMARK(BM_Flach##D##ms)->Apply(Einstellen<D>);                                                            \
  BENCHMARK(Boden_Flach##D##ms)->Apply(Einstellen<D>);                                                         \
  BENCHMARK(BM_Verschachtelt##D##ms)->Apply(Einstellen<D>);                                                    \
  BENCHMARK(Boden_Verschachtelt##D##ms)->Apply(Einstellen<D>);                                                 \
  BENCHMARK(BM_Dateien##D##ms)->Apply(Einstellen<D>);                                                          \
  BENCHMARK(Boden_Dateien##D##ms)->Apply(Einstellen<D>);                                                       \
  BENCHMARK(BM_Struktur##D##ms)->Apply(Einstellen<D>);                                                         \
  BENCHMARK(Boden_Struktur##D##ms)->Apply(Einstellen<D>)

// Undo of the nested list: each pass makes the list with the command line (not timed), then
// `ordalis --rueckgaengig ZIEL --ja` is timed, against making it (BM_Verschachtelt): at most 1.5.
void Rueckgaengig(benchmark::State& state, int verzoegerung, const std::string& boden) {
  const Fall& fall = FallVon(Liste::Verschachtelt);
  Messen(
      state, verzoegerung, fall,
      [](const std::string& ziel) {
        std::string liste;  // what undo names: read, as a terminal would
        return bench::Ausfuehren({ORDALIS_PROGRAMM, "--rueckgaengig", ziel, "--ja"}, "", gBasis, &liste);
      },
      [&](const std::string& ziel) {
        return bench::Ausfuehren({ORDALIS_PROGRAMM, "--herstellen", ziel}, fall.liste, gBasis);
      },
      0);
  bench::ZielSetzen(state, 1.5);
  state.SetLabel(boden);
}

// One pass, timed by hand, and one repetition: a pass takes 5 to 90 seconds, in which the
// machine's noise is small beside the share's delays.
template <int D>
void Einstellen(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

FIGUREN(1);
FIGUREN(5);

// The window's run of the nested list against the command line's.
void BM_FensterVerschachtelt1ms(benchmark::State& s) {
  ImFenster(s, Liste::Verschachtelt, 1, "Boden=BM_Verschachtelt1ms");
}
void BM_FensterVerschachtelt5ms(benchmark::State& s) {
  ImFenster(s, Liste::Verschachtelt, 5, "Boden=BM_Verschachtelt5ms");
}
BENCHMARK(BM_FensterVerschachtelt1ms)->Apply(Einstellen<1>);
BENCHMARK(BM_FensterVerschachtelt5ms)->Apply(Einstellen<5>);

// Undo of the nested list against making it.
void BM_RueckgaengigVerschachtelt1ms(benchmark::State& s) { Rueckgaengig(s, 1, "Boden=BM_Verschachtelt1ms"); }
void BM_RueckgaengigVerschachtelt5ms(benchmark::State& s) { Rueckgaengig(s, 5, "Boden=BM_Verschachtelt5ms"); }
BENCHMARK(BM_RueckgaengigVerschachtelt1ms)->Apply(Einstellen<1>);
BENCHMARK(BM_RueckgaengigVerschachtelt5ms)->Apply(Einstellen<5>);

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  QApplication anwendung(qtArgc, argv);  // for the window's run
  ordalis::gBasis = ordalis::bench::ScratchOrdner("freigabe");
  // The undo records of every pass go to the scratch folder, not to the user's.
  ::setenv("XDG_STATE_HOME", (ordalis::gBasis + "/zustand").c_str(), 1);
  ordalis::gFreigabe[0] = std::make_unique<ordalis::test::LangsamesDateisystem>(ORDALIS_LANGSAMFS, 1.0, 1.0, ordalis::gBasis);
  ordalis::gFreigabe[1] = std::make_unique<ordalis::test::LangsamesDateisystem>(ORDALIS_LANGSAMFS, 5.0, 1.0, ordalis::gBasis);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (auto& freigabe : ordalis::gFreigabe) freigabe.reset();
  ordalis::bench::Entfernen(ordalis::gBasis);
  return 0;
}
