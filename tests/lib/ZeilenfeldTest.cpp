// A name as a field of the line formats: the table of forms, every byte and every C1 character
// inside a name, and what bash itself reads back from the quoted form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/Namenszeichen.h"
#include "lib/Zeilenfeld.h"

namespace ordalis {
namespace {

using namespace std::literals;

// Reads a field back as a shell reads $'...'; a field without that form is the name itself.
std::string Zurueck(const std::string& feld) {
  if (feld.size() < 3 || feld.substr(0, 2) != "$'" || feld.back() != '\'') return feld;
  std::string name;
  for (std::size_t i = 2; i + 1 < feld.size(); ++i) {
    if (feld[i] != '\\') {
      name += feld[i];
      continue;
    }
    const char c = feld[++i];
    if (c == 't') name += '\t';
    else if (c == 'n') name += '\n';
    else if (c == 'r') name += '\r';
    else if (c == 'x') {
      name += static_cast<char>(std::stoi(feld.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else name += c;
  }
  return name;
}

// Whether the text holds a byte that a terminal or a line format would take as a control.
bool HatSteuerbyte(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F) return true;
    if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      return true;
  }
  return false;
}

// Whether the text holds a character that shows nothing beyond the control bytes (U+00AD ...).
bool HatUnsichtbares(const std::string& text) {
  const Text zeichen = AusUtf8(text);
  return std::any_of(zeichen.begin(), zeichen.end(), IstUnsichtbar);
}

TEST(AlsZeilenfeld, Forms) {
  struct Fall {
    std::string_view name, feld;
  };
  for (const Fall& f : {
           Fall{"", ""},
           Fall{"Briefe", "Briefe"},
           Fall{"A:b\\c", "A:b\\c"},                       // a backslash alone needs nothing
           Fall{"it's", "it's"},                           // nor a quote
           Fall{"Ärger 2024/Mai", "Ärger 2024/Mai"},
           Fall{"caf\xE9", "caf\xE9"},                     // bytes that are not UTF-8 stay
           Fall{"\xC2\xA0" "frei", "\xC2\xA0" "frei"},     // a no-break space is no control
           Fall{"Rechnung\t2024", "$'Rechnung\\t2024'"},
           Fall{"zwei\nZeilen", "$'zwei\\nZeilen'"},
           Fall{"Ende\r", "$'Ende\\r'"},
           Fall{"it's\x7F", "$'it\\'s\\x7F'"},
           Fall{"a\\b\x01", "$'a\\\\b\\x01'"},
           Fall{"\x1B[31mrot", "$'\\x1B[31mrot'"},
           Fall{"C1\xC2\x85", "$'C1\\xC2\\x85'"},
           Fall{"\xC2\x9F\xC2\xA0", "$'\\xC2\\x9F\xC2\xA0'"},
           Fall{"Null\0Byte"sv, "$'Null\\x00Byte'"},
           Fall{"$'x", "$'$\\'x'"},                        // looks quoted: quoted
           Fall{"$x", "$x"},
           Fall{"x$'", "x$'"},
           // Characters that show nothing, byte by byte; blanks and an emoji's look stay.
           Fall{"a\u200Bb", "$'a\\xE2\\x80\\x8Bb'"},
           Fall{"\u202Etxt.exe", "$'\\xE2\\x80\\xAEtxt.exe'"},
           Fall{"\uFEFFListe", "$'\\xEF\\xBB\\xBFListe'"},
           Fall{"Trenn\u00ADstrich", "$'Trenn\\xC2\\xADstrich'"},
           Fall{"\U0001D173", "$'\\xF0\\x9D\\x85\\xB3'"},
           Fall{"\u3000\u2003", "\u3000\u2003"},
           Fall{"\u2764\uFE0F", "\u2764\uFE0F"},
           Fall{"\xE2\x80", "\xE2\x80"},                      // a cut sequence is no character
           Fall{"\xE0\x80\x8B", "\xE0\x80\x8B"},            // nor an overlong one
       }) {
    SCOPED_TRACE(::testing::PrintToString(std::string(f.name)));
    EXPECT_EQ(AlsZeilenfeld(f.name), f.feld);
  }
}

// Every byte value, alone and between letters, and every C1 character: the field holds no control
// byte, and reads back into the name.
TEST(AlsZeilenfeld, EveryByteReadsBack) {
  std::vector<std::string> namen;
  for (int b = 0; b < 256; ++b) {
    const std::string z(1, static_cast<char>(b));
    namen.push_back(z);
    namen.push_back("a" + z + "b");
    namen.push_back("\xC2" + z);
    namen.push_back("x\xC2" + z + "y");
  }
  for (const std::string& name : namen) {
    SCOPED_TRACE(::testing::PrintToString(name));
    const std::string feld = AlsZeilenfeld(name);
    EXPECT_FALSE(HatSteuerbyte(feld)) << feld;
    EXPECT_EQ(Zurueck(feld), name);
    EXPECT_EQ(feld == name, !HatSteuerbyte(name) && !HatUnsichtbares(name));
  }
}

// Every character of Unicode between two letters: quoted exactly when it shows nothing, and read
// back into the name.
TEST(AlsZeilenfeld, EveryCharacterReadsBack) {
  int falsch = 0;
  for (Zeichen c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string name = "a" + NachUtf8(std::u32string(1, c)) + "b";
    const std::string feld = AlsZeilenfeld(name);
    if ((feld != name) != IstUnsichtbar(c) || Zurueck(feld) != name || HatSteuerbyte(feld)) {
      ADD_FAILURE() << ::testing::PrintToString(name) << " -> " << feld;
      if (++falsch > 20) return;
    }
  }
}

// The quoted form is the shell's: bash prints each field back as the exact name.
TEST(AlsZeilenfeld, BashReadsTheQuotedForm) {
  const std::vector<std::string> namen{"Rechnung\t2024", "zwei\nZeilen", "it's\x7F", "a\\b\x01", "\x1B[31mrot",
                                       "C1\xC2\x85" "f", "$'x", "caf\xE9\r", "\x01" "0\x02" "f",
                                       "a\u200Bb", "\u202Etxt.exe"};
  std::string skript = "printf '%s\\0'";
  for (const std::string& name : namen) {
    const std::string feld = AlsZeilenfeld(name);
    ASSERT_EQ(feld.substr(0, 2), "$'") << feld;
    skript += ' ' + feld;
  }
  const std::string datei = ::testing::TempDir() + "ordalis-zeilenfeld.sh";
  std::FILE* f = std::fopen(datei.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(skript.c_str(), f);
  std::fclose(f);
  std::FILE* bash = ::popen(("bash " + datei + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(bash, nullptr);
  std::string aus;
  char puffer[4096];
  for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, bash)) > 0;) aus.append(puffer, n);
  const int status = ::pclose(bash);
  std::remove(datei.c_str());
  if (status != 0 && aus.empty()) GTEST_SKIP() << "no bash";
  std::vector<std::string> gelesen;
  for (std::size_t a = 0, e; (e = aus.find('\0', a)) != std::string::npos; a = e + 1) gelesen.push_back(aus.substr(a, e - a));
  EXPECT_EQ(gelesen, namen);
}

}  // namespace
}  // namespace ordalis
