// The time from a keystroke in the name editor holding 100,000 lines to the key being shown, with
// the preview (BM_Tastendruck) and without it (Boden_Tastendruck: the same main window with its
// preview removed). The keys come at a typist's pace, one every 150 ms, so that between them the
// preview takes the text and plans it on its worker (and the next key drops that plan), as while
// a user types. They fill in the list from its middle, a short name and Return at a time: a line
// typed on past the right edge would make every further key scroll the text sideways and paint
// all of it, and the margin, which narrows the text area, would make that start a few keys sooner. Each pass times one key, sent through the window's key preview to the editor,
// from its press to the end of the repaint it causes; cpu_ms is the window thread's CPU time of
// that part. Start-up and filling the editor are not timed.
#include <time.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <chrono>
#include <memory>

#include "app/Programm.h"
#include "app/Vorschau.h"
#include "bench/BenchHilfe.h"
#include "ui/TextQt.h"

namespace ordalis {
namespace {

constexpr int kZeilen = 100'000;
constexpr int kTaktMs = 150;
constexpr char kName[] = "notizen";  // typed after the line's end, each followed by Return

std::string gBasis;  // scratch folder, made in main

using Uhr = std::chrono::steady_clock;

double FadenCpuSekunden() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Notes that the editor's text area has been painted.
class Gemalt : public QObject {
 public:
  bool ja = false;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (ereignis->type() == QEvent::Paint) ja = true;
    return QObject::eventFilter(objekt, ereignis);
  }
};

void Warten(int ms) {
  const auto ende = Uhr::now() + std::chrono::milliseconds(ms);
  while (Uhr::now() < ende) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Tastendruck(benchmark::State& state, bool mitVorschau) {
  const std::string ordner = gBasis + (mitVorschau ? "/mit" : "/ohne");
  std::filesystem::create_directories(ordner + "/ziel");
  Programm programm(AusUtf8(ordner + "/ordalis"), {AusUtf8(ordner + "/ziel")});
  if (!programm.Starten()) {
    state.SkipWithError("Start fehlgeschlagen");
    return;
  }
  Taa& aa = programm.aa();
  if (!mitVorschau) delete aa.findChild<Vorschau*>(QStringLiteral("Vorschau"));
  QPlainTextEdit& editor = *aa.RiHaupt;
  QString text;
  for (int i = 0; i < kZeilen; ++i) text += QStringLiteral("Bericht %1\n").arg(i, 6, 10, QChar('0'));
  editor.setPlainText(text);
  QTextCursor cursor(editor.document()->findBlockByNumber(kZeilen / 2));
  cursor.movePosition(QTextCursor::EndOfBlock);
  editor.setTextCursor(cursor);
  editor.setFocus();
  Gemalt gemalt;
  editor.viewport()->installEventFilter(&gemalt);
  Warten(1000);  // the first plan of the whole list, and the first paint

  const int stand = editor.document()->revision();
  std::size_t stelle = sizeof kName - 1;  // Return first: the names go on lines of their own
  for (auto _ : state) {
    Warten(kTaktMs);
    gemalt.ja = false;
    const double cpu = FadenCpuSekunden();
    const auto anfang = Uhr::now();
    // A name, then Return: the list is filled in line by line.
    const char c = kName[stelle++ % (sizeof kName)];
    const Qt::Key taste = c == '\0' ? Qt::Key_Return : Qt::Key(Qt::Key_A + (c - 'a'));
    const QString zeichen = c == '\0' ? QStringLiteral("\r") : QString(QChar(c));
    QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, zeichen);
    QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, zeichen);
    QApplication::sendEvent(&editor, &druck);
    QApplication::sendEvent(&editor, &los);
    while (!gemalt.ja) QApplication::processEvents();
    const auto ende = Uhr::now();
    bench::CpuZeitSetzen(state, FadenCpuSekunden() - cpu);
    state.SetIterationTime(std::chrono::duration<double>(ende - anfang).count());
  }
  if (editor.document()->revision() - stand < int(state.iterations()))
    state.SkipWithError("Taste nicht angekommen");
  bench::ZielSetzen(state, 1.1);
}

void BM_Tastendruck(benchmark::State& s) { Tastendruck(s, true); }
void Boden_Tastendruck(benchmark::State& s) { Tastendruck(s, false); }

BENCHMARK(BM_Tastendruck)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Boden_Tastendruck)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ordalis

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  QApplication anwendung(qtArgc, argv);
  ordalis::gBasis = ordalis::bench::ScratchOrdner("vorschau");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ordalis::bench::Entfernen(ordalis::gBasis);
  return 0;
}
