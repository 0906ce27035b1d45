// Entries stored in another Unicode spelling, found in a real temporary folder.
#include "lib/Schreibweisen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace ordalis {
namespace {

namespace fs = std::filesystem;

TEST(Schreibweisen, FindsTheStoredSpelling) {
  std::string wurzel = (fs::temp_directory_path() / "ordalis-schreibweisen-XXXXXX").string();
  ASSERT_NE(::mkdtemp(wurzel.data()), nullptr);
  // Decomposed, as macOS stores names; one in NFC; a mixed one; two spellings of one name.
  for (const char* ordner : {"A\xCC\x88rger", "\xC3\x9C" "bersicht", "Mu\xCC\x88" "ll", "a\xCC\x88" "o\xCC\x88",
                             "a\xCC\x88\xC3\xB6", "Caf\xC3\xA9"})
    fs::create_directory(wurzel + "/" + ordner);
  std::ofstream(wurzel + "/Notiz \xE2\x84\xAB") << "";  // ANGSTROM SIGN, NFC U+00C5

  Schreibweisen schreibweisen;
  struct Fall {
    std::string ordner, name;
    std::optional<std::string> gespeichert;
  };
  for (const Fall& f : {
           Fall{wurzel, "\xC3\x84rger", "A\xCC\x88rger"},                 // Ärger typed in NFC
           Fall{wurzel, "M\xC3\xBCll", "Mu\xCC\x88ll"},
           Fall{wurzel, "\xC3\xA4\xC3\xB6", "a\xCC\x88o\xCC\x88"},        // the smaller of two spellings
           Fall{wurzel, "Notiz \xC3\x85", "Notiz \xE2\x84\xAB"},
           Fall{wurzel, "\xC3\x9C" "bersicht", std::nullopt},             // stored as asked
           Fall{wurzel, "Caf\xC3\xA9", std::nullopt},
           Fall{wurzel, "A\xCC\x88rger", std::nullopt},                   // the stored name itself
           Fall{wurzel, "\xC3\x84rgernis", std::nullopt},
           Fall{wurzel, "Arger", std::nullopt},                           // ASCII: not looked for
           Fall{wurzel + "/fehlt", "\xC3\x84rger", std::nullopt},
       }) {
    SCOPED_TRACE(f.ordner + " " + f.name);
    EXPECT_EQ(schreibweisen.Finden(f.ordner, f.name), f.gespeichert);
  }
  // Read once: an entry made later is not seen by the same object, but by a new one.
  fs::create_directory(wurzel + "/O\xCC\x88l");
  EXPECT_EQ(schreibweisen.Finden(wurzel, "\xC3\x96l"), std::nullopt);
  EXPECT_EQ(Schreibweisen().Finden(wurzel, "\xC3\x96l"), "O\xCC\x88l");
  fs::remove_all(wurzel);
}

}  // namespace
}  // namespace ordalis
