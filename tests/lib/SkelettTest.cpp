// SkelettDarunter: every list line followed by the skeleton beneath it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/Skelett.h"

namespace ordalis {
namespace {

// Converts UTF-8 literals, so that the umlauts in the cases reach SkelettDarunter as Text.
std::vector<Text> T(std::initializer_list<const char*> zeilen) {
  std::vector<Text> aus;
  for (const char* z : zeilen) aus.push_back(AusUtf8(z));
  return aus;
}

TEST(SkelettDarunterTest, Cases) {
  struct Fall {
    const char* name;
    std::vector<Text> liste, skelett, erwartet;
  };
  // Two list lines and two skeleton lines give 2 + 2 * 2 = 6 lines. A list line itself is kept as
  // typed, even "/abs/b//"; only the joined lines lose surplus slashes, and "/" with "x" gives
  // "/x", which stays absolute. A blank list line gets no skeleton beneath it.
  const Fall faelle[] = {
      {"two clients", T({"Kunde A", "Kunde B"}), T({"Rechnungen", "Verträge/2027"}),
       T({"Kunde A", "Kunde A/Rechnungen", "Kunde A/Verträge/2027", "Kunde B", "Kunde B/Rechnungen",
          "Kunde B/Verträge/2027"})},
      {"blank lines kept as they are", T({"a", "", "  ", "b"}), T({"x"}), T({"a", "a/x", "", "  ", "b", "b/x"})},
      {"empty skeleton lines skipped", T({"a"}), T({"", "x", "  ", "y"}), T({"a", "a/x", "a/y"})},
      {"no doubled separators", T({"a/", "/abs/b//", "/"}), T({"/x", "y/z"}),
       T({"a/", "a/x", "a/y/z", "/abs/b//", "/abs/b/x", "/abs/b/y/z", "/", "/x", "/y/z"})},
      {"paths in the list", T({"2027/Kunde A"}), T({"Q1", "Q2"}), T({"2027/Kunde A", "2027/Kunde A/Q1", "2027/Kunde A/Q2"})},
      {"empty skeleton", T({"a", "b"}), T({}), T({"a", "b"})},
      {"empty list", T({}), T({"x"}), T({})},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(SkelettDarunter(f.liste, f.skelett), f.erwartet);
  }
}

}  // namespace
}  // namespace ordalis
