// DeutschVergleichen: a total comparison's local laws (result range, reflexivity, antisymmetry,
// letter case ignored), and SortierFolge: two names ordered as the comparison orders them, a
// permutation, ordered where the comparison is transitive.
#include <algorithm>
#include <cstdint>

#include "fuzz/FuzzEingabe.h"
#include "lib/_lx_Feld_3.h"
#include "lib/_lx_ZeichenEinfach_1.h"

namespace ordalis {
namespace {

bool NurAscii(const Text& t) {
  return std::all_of(t.begin(), t.end(), [](Zeichen c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace
}  // namespace ordalis

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ordalis;
  FuzzedDataProvider d(daten, groesse);
  // Half of the inputs are folded into printable ASCII, where the list order can be checked.
  const bool ascii = d.ConsumeBool();
  auto lesen = [&](std::size_t maxLaenge) {
    Text t = fuzz::TextLesen(d, maxLaenge);
    if (ascii) {
      for (Zeichen& c : t) c = 0x20 + c % 0x5F;
    }
    return t;
  };
  const Text a = lesen(40);
  Text b = lesen(40);
  if (d.ConsumeBool()) b = a + b;  // shared prefixes reach the deeper levels of the comparison

  const int ab = DeutschVergleichen(a, b);
  const int ba = DeutschVergleichen(b, a);
  ORDALIS_PRUEFEN(ab == -1 || ab == 0 || ab == 1);
  ORDALIS_PRUEFEN(ab == -ba);
  ORDALIS_PRUEFEN(DeutschVergleichen(a, a) == 0);
  ORDALIS_PRUEFEN(DeutschVergleichen(a, Text(a)) == 0);
  // Letter case never counts; for ASCII the simple case mapping is the whole story.
  if (NurAscii(a)) {
    ORDALIS_PRUEFEN(DeutschVergleichen(a, TextGross(a)) == 0);
    ORDALIS_PRUEFEN(DeutschVergleichen(TextKlein(a), a) == 0);
  }

  // Two names: the sorter puts the second first exactly when the comparison finds it smaller,
  // whichever way its keys or its exact comparison decide.
  ORDALIS_PRUEFEN((SortierFolge(TextListe{Text(), a, b})[1] == 2) == (ab > 0));
  ORDALIS_PRUEFEN((SortierFolge(TextListe{Text(), b, a})[1] == 2) == (ab < 0));

  // A small list cut from the rest of the input.
  TextListe liste{Text()};
  liste.push_back(a);
  liste.push_back(b);
  const auto weitere = d.ConsumeIntegralInRange<int>(0, 130);  // past 100 the first block splits
  for (int i = 0; i < weitere && d.remaining_bytes() > 0; ++i) {
    liste.push_back(d.ConsumeBool() ? liste[d.ConsumeIntegralInRange<std::size_t>(1, liste.size() - 1)]
                                    : lesen(12));
  }
  const TextListe vorher = liste;
  const std::vector<std::int32_t> folge = SortierFolge(liste);
  ORDALIS_PRUEFEN(liste == vorher);
  const auto n = static_cast<std::int32_t>(liste.size()) - 1;
  ORDALIS_PRUEFEN(static_cast<std::int32_t>(folge.size()) == n + 1);
  ORDALIS_PRUEFEN(folge[0] == n);
  std::vector<bool> gesehen(n + 1, false);
  for (std::int32_t i = 1; i <= n; ++i) {
    ORDALIS_PRUEFEN(folge[i] >= 1 && folge[i] <= n && !gesehen[folge[i]]);
    gesehen[folge[i]] = true;
  }
  // Printable ASCII holds none of the characters that make the comparison intransitive,
  // so there the result must be fully ordered.
  if (std::all_of(liste.begin(), liste.end(), NurAscii)) {
    for (std::int32_t i = 1; i < n; ++i) {
      ORDALIS_PRUEFEN(DeutschVergleichen(liste[folge[i]], liste[folge[i + 1]]) <= 0);
    }
  }
  return 0;
}
