// GrosseEinstellungsdatei: the bytes of a large settings file for the benchmarks: the header, 17
// blocks of which the first (the name editor) holds the given number of names of 96 characters
// with umlauts, the second the font size 8, the switch line "1 0 0 1" and the header again
// (Windows-1252, CR LF). 500,000 names make 49 MB.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "lib/_lx_IniControls_2.h"

namespace ordalis::bench {

inline std::string GrosseEinstellungsdatei(int namen) {
  static const Text kWoerter[] = {U"Bericht", U"über", U"die", U"Straße", U"Müller", U"Kapitel", U"Ärger",
                                  U"Verzeichnis", U"größer", U"Ordner", U"Jahr", U"2024", U"-", U"Weißer"};
  std::vector<std::vector<Text>> bloecke(17);
  std::uint64_t s = 4711;
  bloecke[0].reserve(static_cast<std::size_t>(namen));
  for (int i = 0; i < namen; ++i) {
    Text name;
    while (name.size() < 96) {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      name += kWoerter[(s >> 33) % std::size(kWoerter)];
      name += U' ';
    }
    name.resize(96);
    bloecke[0].push_back(std::move(name));
  }
  bloecke[1] = {U"8"};
  bloecke[6] = {U"mein Name 1", U"mein Name 2"};
  bloecke[10] = {U"davor"};
  bloecke[11] = {U"dahinter"};
  return IniSchreiben(bloecke, {1, 0, 0, 1});
}

}  // namespace ordalis::bench
