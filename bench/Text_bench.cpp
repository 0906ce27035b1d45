// AlleEntfernen, AlleErsetzen and BeidseitsAbschneiden on a text of 100,000 lines (10 million
// characters, CR LF line ends, with blank lines at both ends) against plain std::u32string loops
// that do the same job: find and append, and stripping the pattern from both ends.
#include <cstdint>
#include <string_view>

#include "bench/BenchHilfe.h"
#include "lib/_lx_ZeichenEinfach_1.h"
#include "lib/_lx_ZeichenKomplex_1.h"

namespace ordalis {
namespace {

constexpr int kZeilen = 100'000;
constexpr std::size_t kZeilenLaenge = 98;  // + CR LF = 100 characters
// The floors match exactly, so the word "ER" in the text stays while "der", "oder" and "Müller"
// are hit. The replacement is as long as the pattern and does not contain it.
const Text kMuster = U"er";
const Text kErsatz = U"ÉR";
const Text kZeilenende = U"\r\n";

Text Erzeugen() {
  static const Text kWoerter[] = {U"Bericht", U"über", U"die", U"Straße", U"Müller", U"Kapitel", U"12",
                                  U"Ärger", U"oder", U"Verzeichnis", U"größer", U"Ordner", U"-", U"Jahr",
                                  U"Dateien", U"ER", U"der", U"Weißer", U"See", U"2024"};
  // A fixed seed gives the same text in every run, so figures stay comparable.
  std::uint64_t s = 12345;
  Text text = U"\r\n\r\n\r\n";
  // 10,000,016 characters, enough for the 6 + 10,000,000 + 4 that follow, so the text never has to
  // grow.
  text.reserve(kZeilen * (kZeilenLaenge + 2) + 16);
  for (int z = 0; z < kZeilen; ++z) {
    Text zeile;
    while (zeile.size() < kZeilenLaenge) {
      // The unsigned product wraps modulo 2^64 by design. The word is picked from the upper bits
      // because the low bits of such a generator repeat after short periods.
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      zeile += kWoerter[(s >> 33) % std::size(kWoerter)];
      zeile += U' ';
    }
    // The last word or its space may overshoot; the cut, even through a word, keeps each line at
    // exactly 98.
    zeile.resize(kZeilenLaenge);
    text += zeile;
    text += kZeilenende;
  }
  // With the last line's own end this makes three CR LF at the end, as many as at the start.
  text += U"\r\n\r\n";
  return text;
}

const Text& Eingabe() {
  static const Text text = Erzeugen();
  return text;
}

void Durchsatz(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Eingabe().size() * sizeof(Zeichen)));
}

// `muster` must not be empty: find would then return `von` forever. The search resumes behind each
// hit, so inserted text is not searched again. For "der er": "d" and the replacement, von = 3,
// then " " and the replacement, von = 6.
Text Ersetzen(const Text& text, std::u32string_view muster, std::u32string_view ersatz) {
  Text r;
  r.reserve(text.size());
  std::size_t von = 0;
  for (std::size_t p = text.find(muster); p != Text::npos; p = text.find(muster, von)) {
    r.append(text, von, p - von);
    r.append(ersatz);
    von = p + muster.size();
  }
  // After a hit at the very end `von` equals the size, which append accepts and adds nothing.
  r.append(text, von);
  return r;
}

void BM_AlleEntfernen(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(AlleEntfernen(Eingabe(), kMuster, true));
  Durchsatz(state);
  bench::ZielSetzen(state, 3.0);
}

void Boden_AlleEntfernen(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Ersetzen(Eingabe(), kMuster, U""));
  Durchsatz(state);
}

void BM_AlleErsetzen(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(AlleErsetzen(Eingabe(), kMuster, kErsatz, true));
  Durchsatz(state);
  bench::ZielSetzen(state, 3.0);
}

void Boden_AlleErsetzen(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Ersetzen(Eingabe(), kMuster, kErsatz));
  Durchsatz(state);
}

void BM_BeidseitsAbschneiden(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BeidseitsAbschneiden(Eingabe(), kZeilenende));
  Durchsatz(state);
  bench::ZielSetzen(state, 3.0);
}

void Boden_BeidseitsAbschneiden(benchmark::State& state) {
  const std::u32string_view m = kZeilenende;
  for (auto _ : state) {
    std::u32string_view t = Eingabe();
    while (t.starts_with(m)) t.remove_prefix(m.size());
    while (t.ends_with(m)) t.remove_suffix(m.size());
    // The only copy in a pass: stripping just moves the view's ends, then the remaining 9,999,998
    // characters are copied.
    benchmark::DoNotOptimize(Text(t));
  }
  Durchsatz(state);
}

BENCHMARK(BM_AlleEntfernen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_AlleEntfernen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AlleErsetzen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_AlleErsetzen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BeidseitsAbschneiden)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Boden_BeidseitsAbschneiden)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ordalis

BENCHMARK_MAIN();
