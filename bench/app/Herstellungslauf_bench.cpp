// The creation run on 100,000 names, flat and nested (1,000 folders x 100), making folders and
// making files, each in a fresh folder on the disk, against the shell's own way of making the same
// list: `xargs -d '\n' mkdir -p` for folders, `xargs -d '\n' touch` for files (for nested files
// the 1,000 parent folders first with `xargs -d '\n' mkdir -p`, since touch makes no folders).
//
// BM_LaufX times the run's own work, what the create button's handler does up to the settings
// save: the lines taken from an editor (QPlainTextEdit) holding the list, planned, made and
// recorded by the run (Herstellen, lib/Herstellungslauf.h) as the window's run does it, into a
// records' folder of the benchmark's own. Boden_LaufX times the
// xargs processes from their start to their end. BM_ProgrammX times the whole program from its
// process start to its end: start-up with the main window (offscreen), the list put into RiHaupt,
// the button clicked, the run, the settings saved; it is compared with the same floor.
// Every pass gets a fresh folder; making, syncing and removing it is not timed.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/Programm.h"
#include "bench/BenchHilfe.h"
#include "lib/Herstellungslauf.h"
#include "ui/TextQt.h"

namespace ordalis {
namespace {

constexpr int kFlach = 100'000;
constexpr int kOben = 1'000;
constexpr int kUnten = 100;

std::string gBasis;       // scratch folder, made in main
std::string gSelbst;      // this program's file, for the whole-program child
int gDurchgang = 0;

enum class Form { Flach, Verschachtelt };

// Flat names as people give them, every tenth with umlauts; nested names "Jahr 1xxx/Monat 1yy".
// File names end in ".txt", so the ".txt" option (on by default) leaves them as they are.
std::vector<std::string> Namen(Form form, bool dateien) {
  std::vector<std::string> namen;
  namen.reserve(kFlach);
  char name[64];
  if (form == Form::Flach) {
    for (int i = 0; i < kFlach; ++i) {
      std::snprintf(name, sizeof name, i % 10 ? "Bericht %06d%s" : "Übersicht Größe %06d%s", i,
                    dateien ? ".txt" : "");
      namen.emplace_back(name);
    }
  } else {
    for (int i = 0; i < kOben; ++i)
      for (int j = 0; j < kUnten; ++j) {
        std::snprintf(name, sizeof name, "Jahr %d/Monat %d%s", 1000 + i, 100 + j, dateien ? ".txt" : "");
        namen.emplace_back(name);
      }
  }
  return namen;
}

// The parent folders of the nested names, each once, in their order.
std::vector<std::string> Eltern(const std::vector<std::string>& namen) {
  std::vector<std::string> eltern;
  std::set<std::string> gesehen;
  for (const std::string& n : namen) {
    const std::size_t schnitt = n.rfind('/');
    if (schnitt == std::string::npos) continue;
    std::string e = n.substr(0, schnitt);
    if (gesehen.insert(e).second) eltern.push_back(std::move(e));
  }
  return eltern;
}

std::string ListeSchreiben(const std::vector<std::string>& namen, const std::string& datei) {
  std::ofstream aus(datei, std::ios::binary);
  for (const std::string& n : namen) aus << n << '\n';
  return datei;
}

struct Fall {
  std::vector<std::string> namen;
  QString text;               // the names as the editor's text
  std::string liste;          // the names, one a line
  std::string elternListe;    // nested files: their parent folders, one a line
};

const Fall& FallVon(Form form, bool dateien) {
  static Fall faelle[2][2];
  static bool fertig[2][2] = {};
  const int f = form == Form::Flach ? 0 : 1, d = dateien ? 1 : 0;
  Fall& fall = faelle[f][d];
  if (!fertig[f][d]) {
    fall.namen = Namen(form, dateien);
    for (const std::string& n : fall.namen) fall.text += QString::fromStdString(n) + QChar(u'\n');
    const std::string stamm = gBasis + "/liste-" + std::to_string(f) + std::to_string(d);
    fall.liste = ListeSchreiben(fall.namen, stamm + ".txt");
    if (form == Form::Verschachtelt && dateien) fall.elternListe = ListeSchreiben(Eltern(fall.namen), stamm + "-eltern.txt");
    fertig[f][d] = true;
  }
  return fall;
}

std::string NeuerOrdner() {
  const std::string ordner = gBasis + "/" + std::to_string(++gDurchgang);
  if (::mkdir(ordner.c_str(), 0777) != 0) std::perror("mkdir");
  ::sync();  // earlier passes' write-back must not fall into the timed part
  return ordner;
}

void Aufraeumen(const std::string& ordner) {
  bench::Entfernen(ordner);
  ::sync();
}

using Uhr = std::chrono::steady_clock;
double Sekunden(Uhr::time_point a, Uhr::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::size_t Erwartet(Form form) { return form == Form::Flach ? kFlach : kOben * (kUnten + 1); }

void Lauf(benchmark::State& state, Form form, bool dateien) {
  const Fall& fall = FallVon(form, dateien);
  QPlainTextEdit editor;
  editor.setPlainText(fall.text);
  for (auto _ : state) {
    const std::string ordner = NeuerOrdner();
    Laufoptionen optionen;
    optionen.protokollOrdner = gBasis + "/protokolle";
    const double cpu = bench::CpuSekunden();
    const auto anfang = Uhr::now();
    Laufeingabe eingabe;
    eingabe.basis = AusUtf8(ordner + "/");
    eingabe.zeilen = ZeilenAusEditor(editor);
    eingabe.dateien = dateien;
    eingabe.txtEndung = true;
    const Laufergebnis lauf = Herstellen(std::move(eingabe), optionen);
    const auto ende = Uhr::now();
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    state.SetIterationTime(Sekunden(anfang, ende));
    if (!lauf.fehler.empty()) state.SkipWithError("nicht alle Namen hergestellt");
    else if (lauf.aufzeichnung != Aufzeichnung::Vollstaendig) state.SkipWithError("nicht aufgezeichnet");
    else if (bench::Eintraege(ordner) != Erwartet(form)) state.SkipWithError("falsche Anzahl");
    Aufraeumen(ordner);
  }
  bench::ZielSetzen(state, 1.25);
}

void Boden(benchmark::State& state, Form form, bool dateien) {
  const Fall& fall = FallVon(form, dateien);
  const std::vector<std::string> mkdir{"xargs", "-d", "\n", "mkdir", "-p"};
  const std::vector<std::string> touch{"xargs", "-d", "\n", "touch"};
  for (auto _ : state) {
    const std::string ordner = NeuerOrdner();
    const double cpu = bench::CpuSekunden();
    const auto anfang = Uhr::now();
    bool gut = true;
    if (!fall.elternListe.empty()) gut = bench::Ausfuehren(mkdir, fall.elternListe, ordner);
    gut = gut && bench::Ausfuehren(dateien ? touch : mkdir, fall.liste, ordner);
    const auto ende = Uhr::now();
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    state.SetIterationTime(Sekunden(anfang, ende));
    if (!gut) state.SkipWithError("xargs schlug fehl");
    else if (bench::Eintraege(ordner) != Erwartet(form)) state.SkipWithError("falsche Anzahl");
    Aufraeumen(ordner);
  }
}

// The whole program in a child process (see ProgrammLaufen), from its start to its end.
void GanzesProgramm(benchmark::State& state, Form form, bool dateien, const char* boden) {
  const Fall& fall = FallVon(form, dateien);
  double start = 0, fuellen = 0, lauf = 0;
  for (auto _ : state) {
    const std::string ordner = NeuerOrdner();
    const std::string programmOrdner = ordner + "-programm";
    ::mkdir(programmOrdner.c_str(), 0777);
    std::string ausgabe;
    const double cpu = bench::CpuSekunden();
    const auto anfang = Uhr::now();
    const bool gut = bench::Ausfuehren({gSelbst, "--programm", programmOrdner + "/ordalis", ordner, dateien ? "D" : "V",
                                 fall.liste},
                                "", ordner, &ausgabe);
    const auto ende = Uhr::now();
    bench::CpuZeitSetzen(state, bench::CpuSekunden() - cpu);
    state.SetIterationTime(Sekunden(anfang, ende));
    if (!gut) state.SkipWithError("das Programm endete nicht regulär");
    else if (bench::Eintraege(ordner) != Erwartet(form)) state.SkipWithError("falsche Anzahl");
    if (std::sscanf(ausgabe.c_str(), "%lf %lf %lf", &start, &fuellen, &lauf) != 3) start = fuellen = lauf = 0;
    Aufraeumen(ordner);
    Aufraeumen(programmOrdner);
  }
  // The parts of the last pass, in milliseconds: start-up to the shown window, the list put into
  // the editor, the click to the end of the message loop.
  state.counters["start_ms"] = start;
  state.counters["fuellen_ms"] = fuellen;
  state.counters["lauf_ms"] = lauf;
  state.SetLabel(boden);
}

void BM_LaufFlachOrdner(benchmark::State& s) { Lauf(s, Form::Flach, false); }
void Boden_LaufFlachOrdner(benchmark::State& s) { Boden(s, Form::Flach, false); }
void BM_LaufFlachDateien(benchmark::State& s) { Lauf(s, Form::Flach, true); }
void Boden_LaufFlachDateien(benchmark::State& s) { Boden(s, Form::Flach, true); }
void BM_LaufVerschachteltOrdner(benchmark::State& s) { Lauf(s, Form::Verschachtelt, false); }
void Boden_LaufVerschachteltOrdner(benchmark::State& s) { Boden(s, Form::Verschachtelt, false); }
void BM_LaufVerschachteltDateien(benchmark::State& s) { Lauf(s, Form::Verschachtelt, true); }
void Boden_LaufVerschachteltDateien(benchmark::State& s) { Boden(s, Form::Verschachtelt, true); }
void BM_ProgrammFlachOrdner(benchmark::State& s) { GanzesProgramm(s, Form::Flach, false, "Boden_LaufFlachOrdner"); }
void BM_ProgrammFlachDateien(benchmark::State& s) { GanzesProgramm(s, Form::Flach, true, "Boden_LaufFlachDateien"); }
void BM_ProgrammVerschachteltOrdner(benchmark::State& s) {
  GanzesProgramm(s, Form::Verschachtelt, false, "Boden_LaufVerschachteltOrdner");
}
void BM_ProgrammVerschachteltDateien(benchmark::State& s) {
  GanzesProgramm(s, Form::Verschachtelt, true, "Boden_LaufVerschachteltDateien");
}

#define LAUF(name) BENCHMARK(name)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
LAUF(BM_LaufFlachOrdner);
LAUF(Boden_LaufFlachOrdner);
LAUF(BM_LaufFlachDateien);
LAUF(Boden_LaufFlachDateien);
LAUF(BM_LaufVerschachteltOrdner);
LAUF(Boden_LaufVerschachteltOrdner);
LAUF(BM_LaufVerschachteltDateien);
LAUF(Boden_LaufVerschachteltDateien);
LAUF(BM_ProgrammFlachOrdner);
LAUF(BM_ProgrammFlachDateien);
LAUF(BM_ProgrammVerschachteltOrdner);
LAUF(BM_ProgrammVerschachteltDateien);

// The child: ordalis started as `ordalis ZIEL V|D` with its program file (and so its settings
// file) in a folder of its own; the list read into RiHaupt, the offered button clicked.
// Prints the milliseconds of start-up, filling and run. A message box (a name not made) ends it
// with status 3 instead of waiting for a click.
int ProgrammLaufen(int argc, char** argv) {
  if (argc != 6) return 2;
  const auto anfang = Uhr::now();
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  QApplication anwendung(qtArgc, argv);
  DeutscheUebersetzungLaden();
  ordalis::Programm programm(AusUtf8(argv[2]), {AusUtf8(argv[3]), AusUtf8(argv[4])});
  if (!programm.Starten()) return 1;
  const auto gestartet = Uhr::now();
  QFile liste(QString::fromUtf8(argv[5]));
  if (!liste.open(QIODevice::ReadOnly)) return 2;
  programm.aa().RiHaupt->setPlainText(QString::fromUtf8(liste.readAll()));
  const auto gefuellt = Uhr::now();
  QPushButton* knopf = argv[4][0] == 'D' ? programm.aa().BuOKD : programm.aa().BuOKV;
  QTimer::singleShot(0, knopf, &QPushButton::click);
  QTimer wache;
  QObject::connect(&wache, &QTimer::timeout, [] {
    if (QApplication::activeModalWidget() != nullptr) std::_Exit(3);
  });
  wache.start(100);
  const int status = QApplication::exec();
  const auto ende = Uhr::now();
  std::printf("%.1f %.1f %.1f\n", Sekunden(anfang, gestartet) * 1e3, Sekunden(gestartet, gefuellt) * 1e3,
              Sekunden(gefuellt, ende) * 1e3);
  return status;
}

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--programm") == 0) return ordalis::ProgrammLaufen(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  QApplication anwendung(qtArgc, argv);  // for the editor of the run's own work
  std::error_code fehler;
  ordalis::gSelbst = std::filesystem::read_symlink("/proc/self/exe", fehler).string();
  ordalis::gBasis = ordalis::bench::ScratchOrdner("lauf");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ordalis::bench::Entfernen(ordalis::gBasis);
  return 0;
}
