/*
 * Turns the bytes of a control-state file into lines for each control, and back. Reading runs
 * through one IniZeilen cursor: IniLesen takes the header, the block count, the blocks and the
 * switch line strictly in file order, so each read depends on what the earlier ones consumed.
 * IniSchreiben writes the same order. Readers and writers share Utf8Anfang as the test of the
 * encoding, so a writer can tell how its own bytes would be read. The other functions convert
 * editor texts, bounds lines and list indices without touching the cursor.
 */
#include "lib/_lx_IniControls_2.h"

#include <algorithm>
#include <limits>

#include "lib/Listentext.h"

namespace ordalis {

namespace {

bool NurAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

// Where the UTF-8 text of a file begins (after its byte-order mark), or kKeinUtf8 for Windows-1252.
constexpr std::size_t kKeinUtf8 = std::string_view::npos;
// Pure ASCII without a mark also gives kKeinUtf8: both encodings decode it alike, and the writers
// may then leave such bytes without a mark. After a mark the rest is not validated.
std::size_t Utf8Anfang(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return 3;
  return !NurAscii(bytes) && IstGueltigesUtf8(bytes) ? 0 : kKeinUtf8;
}

// Every character must have passed PasstInCp1252; for another one Cp1252Byte is negative and the
// cast would yield an unrelated byte.
void Cp1252Anhaengen(std::string& aus, std::u32string_view text) {
  for (char32_t c : text) aus.push_back(static_cast<char>(Cp1252Byte(c)));
}

bool PasstInCp1252(std::u32string_view text) {
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return Cp1252Byte(c) >= 0; });
}

// A value line as written: CR and LF become blanks.
Text EineZeile(const Text& zeile) {
  Text r = zeile;
  for (char32_t& c : r)
    if (c == U'\r' || c == U'\n') c = U' ';
  return r;
}

// Gives one part more than there are TABs, so the result is never empty. After a trailing TAB
// anfang equals the length, which substr accepts and turns into a last empty part.
std::vector<Text> AnTabTeilen(std::u32string_view text) {
  std::vector<Text> teile;
  std::size_t anfang = 0;
  for (;;) {
    const std::size_t tab = text.find(U'\t', anfang);
    if (tab == std::u32string_view::npos) {
      teile.emplace_back(text.substr(anfang));
      return teile;
    }
    teile.emplace_back(text.substr(anfang, tab - anfang));
    anfang = tab + 1;
  }
}

Text ZahlText(std::int64_t wert) {
  const std::string s = std::to_string(wert);
  return Text(s.begin(), s.end());
}

}  // namespace

std::int32_t ZahlAusText(std::u32string_view text) {
  // Beyond 2^31 the value cannot come back into range, so it stops growing there.
  constexpr std::int64_t kDecke = std::int64_t{1} << 32;
  std::int64_t wert = 0;
  for (char32_t c : text) {
    if (c < U'0' || c > U'9') continue;
    // wert is at most 2^32 before the multiplication, so the product stays far inside 64 bits
    // however many digits follow. In "99999999999" the tenth digit reaches the ceiling, the
    // eleventh leaves it there, and the clamp below gives 2147483647.
    wert = std::min(wert * 10 + (c - U'0'), kDecke);
  }
  // The sign comes before the clamp, so "-2147483648" keeps its full value.
  if (!text.empty() && text[0] == U'-') wert = -wert;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(wert, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The encoding is settled once for the whole input, because a single line could be judged
// differently from the file it stands in.
IniZeilen::IniZeilen(std::string_view bytes) : bytes_(bytes) {
  const std::size_t anfang = Utf8Anfang(bytes);
  utf8_ = anfang != kKeinUtf8;
  if (utf8_) pos_ = anfang;
}

// eigene_ is declared before bytes_, so it is complete when the view is set on it. Swapping the
// two members would leave the view on a string not yet built.
IniZeilen::IniZeilen(const Text& text) : eigene_(NachUtf8(text)), bytes_(eigene_), utf8_(true) {}

IniZeilen::Gelesen IniZeilen::ZeilenLesen(std::int32_t k, bool verbinden) {
  Gelesen g;
  if (k < 0) return g;
  const std::size_t ende = bytes_.size();
  // The count may be far larger than the file; the list grows with what is really there.
  for (std::int32_t i = 0; i < k; ++i) {
    // The lines gathered so far are dropped, but pos_ stays at the end. Every later request for
    // one or more lines therefore fails too, and IniLesen gives defaults to all that follows.
    if (pos_ >= ende) return Gelesen{};
    std::size_t lf = bytes_.find('\n', pos_);
    std::size_t naechste;
    if (lf == std::string_view::npos) {
      lf = ende;
      naechste = ende;
    } else {
      naechste = lf + 1;
      // The test lf > pos_ keeps the look back inside this line. Only one CR is cut: "a\r\r\n"
      // gives "a\r".
      if (lf > pos_ && bytes_[lf - 1] == '\r') --lf;
    }
    const std::string_view zeile = bytes_.substr(pos_, lf - pos_);
    // Cutting before decoding cannot split a character, since the byte of LF does not occur inside
    // a longer UTF-8 sequence.
    g.zeilen.push_back(utf8_ ? AusUtf8(zeile) : AusCp1252(zeile));
    pos_ = naechste;
  }
  g.ok = true;
  if (verbinden) g.text = IniZeilenVerbinden(g.zeilen);
  return g;
}

Text IniTextAusBytes(std::string_view bytes) {
  const std::size_t anfang = Utf8Anfang(bytes);
  return anfang == kKeinUtf8 ? AusCp1252(bytes) : AusUtf8(bytes.substr(anfang));
}

// The test on the finished bytes also catches a text that begins with the characters "ï»¿": their
// bytes are those of the mark and would be skipped on reading.
std::string IniTextNachBytes(std::u32string_view text) {
  if (!PasstInCp1252(text)) return "\xEF\xBB\xBF" + NachUtf8(text);
  std::string aus;
  aus.reserve(text.size());
  Cp1252Anhaengen(aus, text);
  // Bytes that happen to be valid UTF-8 ("Ã¤" is C3 A4) would read back as other characters.
  if (Utf8Anfang(aus) != kKeinUtf8) return "\xEF\xBB\xBF" + NachUtf8(text);
  return aus;
}

IniLadeWerte IniLesen(std::string_view bytes, const std::vector<IniArt>& arten,
                      const std::vector<Text>& standardTexte, const std::vector<std::int32_t>& standardZahlen) {
  IniZeilen datei(bytes);
  datei.ZeilenLesen(1);  // the header, unchecked
  const IniZeilen::Gelesen nZeile = datei.ZeilenLesen(1);
  const std::int32_t n = nZeile.ok ? ZahlAusText(nZeile.text) : 0;

  IniLadeWerte werte;
  const std::size_t anzahl = arten.size();
  werte.zeilen.resize(anzahl);
  werte.ausDatei.assign(anzahl, false);
  for (std::size_t i = 0; i < anzahl; ++i) {
    // Compared as signed 64-bit numbers: a negative n converted to an unsigned type would be huge
    // and make every control read a block.
    if (static_cast<std::int64_t>(i) + 1 <= n) {
      const IniZeilen::Gelesen zaehler = datei.ZeilenLesen(1);
      if (zaehler.ok) {
        // A count of 0 succeeds with no lines, so the control becomes empty instead of getting its
        // default. A negative count consumes only its own line, and the next control takes the
        // following line as its count.
        IniZeilen::Gelesen block = datei.ZeilenLesen(ZahlAusText(zaehler.text), false);
        if (block.ok) {
          werte.zeilen[i] = std::move(block.zeilen);
          werte.ausDatei[i] = true;
          continue;
        }
      }
    }
    const Text& standard = standardTexte[i];
    if (arten[i] == IniArt::Liste || arten[i] == IniArt::Editor || arten[i] == IniArt::Zeile)
      werte.zeilen[i] = AnTabTeilen(standard);
    else
      werte.zeilen[i] = {standard};
  }

  const IniZeilen::Gelesen schalterZeile = datei.ZeilenLesen(1);
  // rest is a view into schalterZeile.text, which therefore has to live until the loop is done.
  std::u32string_view rest = schalterZeile.text;
  werte.zahlen.reserve(standardZahlen.size());
  for (std::int32_t standard : standardZahlen) {
    // An empty rest means no field is left. With two controls, "1\t" gives 1 and then the second
    // default; with three, "1\t\t0" gives 1, 0, 0, because an empty field before a TAB is read as
    // a number.
    if (rest.empty()) {
      werte.zahlen.push_back(standard);
      continue;
    }
    const std::size_t tab = rest.find(U'\t');
    werte.zahlen.push_back(ZahlAusText(rest.substr(0, tab)));
    rest = tab == std::u32string_view::npos ? std::u32string_view{} : rest.substr(tab + 1);
  }
  return werte;
}

std::string IniSchreiben(const std::vector<std::vector<Text>>& bloecke,
                         const std::vector<std::optional<std::int32_t>>& schalter) {
  Text felder;
  for (std::size_t i = 0; i < schalter.size(); ++i) {
    if (i > 0) felder += U'\t';
    if (schalter[i]) felder += ZahlText(*schalter[i]);
  }
  // The bytes are written line by line; a large file is never held as one text as well.
  bool cp1252 = true;
  // Only an estimate for reserve; a wrong value costs a reallocation, not correctness.
  std::size_t laenge = 2 * kIniKopf.size() + felder.size() + 64;
  for (const std::vector<Text>& block : bloecke) {
    laenge += 16;
    for (const Text& z : block) {
      cp1252 = cp1252 && PasstInCp1252(z);
      laenge += z.size() + 2;
    }
  }
  // Runs at most twice: a second round has cp1252 false and returns without the test.
  for (;;) {
    std::string aus = cp1252 ? std::string() : std::string("\xEF\xBB\xBF");
    aus.reserve(cp1252 ? laenge : 2 * laenge);
    const auto zeile = [&aus, cp1252](std::u32string_view z) {
      // Declared outside the if because z is left pointing into it until the line is appended.
      Text ersetzt;
      if (z.find_first_of(U"\r\n") != std::u32string_view::npos) {
        ersetzt = EineZeile(Text(z));
        z = ersetzt;
      }
      if (cp1252)
        Cp1252Anhaengen(aus, z);
      else
        aus += NachUtf8(z);
      aus += "\r\n";
    };
    zeile(kIniKopf);
    zeile(ZahlText(static_cast<std::int64_t>(bloecke.size())));
    for (const std::vector<Text>& block : bloecke) {
      // The count matches the lines in the file because zeile blanks inner line breaks: {"a\nb"}
      // is written as "1" and "a b".
      zeile(ZahlText(static_cast<std::int64_t>(block.size())));
      for (const Text& z : block) zeile(z);
    }
    zeile(felder);
    zeile(kIniKopf);
    // As in IniTextNachBytes: Windows-1252 bytes that would read as UTF-8 are written as UTF-8.
    if (!cp1252 || Utf8Anfang(aus) == kKeinUtf8) return aus;
    cp1252 = false;
  }
}

std::string IniLeereDatei() { return IniSchreiben({}, {}); }

Text OhneZeilenendenAmSchluss(std::u32string_view text) {
  std::size_t ende = text.size();
  while (ende > 0 && (text[ende - 1] == U'\r' || text[ende - 1] == U'\n')) --ende;
  return Text(text.substr(0, ende));
}

std::vector<Text> IniEditorZeilen(std::u32string_view text) {
  const Text kurz = OhneZeilenendenAmSchluss(text);
  std::vector<Text> zeilen;
  // Without this exit an empty text would be stored as one empty line instead of a block of count
  // 0.
  if (kurz.empty()) return zeilen;
  std::size_t anfang = 0;
  for (std::size_t i = 0; i < kurz.size(); ++i) {
    if (kurz[i] != U'\r' && kurz[i] != U'\n') continue;
    zeilen.emplace_back(kurz, anfang, i - anfang);
    // Skips the LF of a CR LF pair so that it ends one line, not two: "a\r\n\rb" gives "a", "",
    // "b".
    if (kurz[i] == U'\r' && i + 1 < kurz.size() && kurz[i + 1] == U'\n') ++i;
    anfang = i + 1;
  }
  zeilen.emplace_back(kurz, anfang);
  return zeilen;
}

Text IniZeilenVerbinden(const std::vector<Text>& zeilen) {
  Text text;
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    if (i > 0) text += U"\r\n";
    text += zeilen[i];
  }
  return text;
}

Text IniRahmenZeile(const IniRahmenWerte& werte, std::u32string_view maske) {
  std::vector<Text> felder = AnTabTeilen(maske);
  // Pads a short mask with empty fields and drops those after the fourth. Only whether a field is
  // empty matters, not what it holds.
  felder.resize(4);
  Text zeile;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0) zeile += U'\t';
    if (!felder[i].empty()) zeile += ZahlText(werte[i]);
  }
  return zeile;
}

IniRahmenWerte IniRahmenAusWert(std::u32string_view wert, std::u32string_view maske, const IniRahmenWerte& aktuell) {
  std::vector<Text> werte = AnTabTeilen(wert);
  std::vector<Text> felder = AnTabTeilen(maske);
  werte.resize(4);
  felder.resize(4);
  // Starts from the current bounds so that masked-out numbers survive: value "1\t2\t\t" with mask
  // "1\t1\t\t" turns {9, 9, 30, 40} into {1, 2, 30, 40}.
  IniRahmenWerte neu = aktuell;
  for (std::size_t i = 0; i < 4; ++i)
    if (!felder[i].empty()) neu[i] = ZahlAusText(werte[i]);
  return neu;
}

std::int32_t IniListenIndex(std::int32_t zahl, std::int32_t anzahl) {
  // A negative number selects nothing, as a list box does with any index below 0.
  if (zahl < 0) return -1;
  if (zahl <= anzahl - 1) return zahl;
  return anzahl > 0 ? 0 : -1;
}

std::optional<Text> IniAnzahlFehler(std::size_t stringControls, std::size_t standardTexte,
                                    std::size_t boolControls, std::size_t standardZahlen) {
  if (stringControls != standardTexte) return Text(U"das Array für die String-Werte hat eine falsche Anzahl");
  if (boolControls != standardZahlen) return Text(U"das Array für die Boolean-Werte hat eine falsche Anzahl");
  return std::nullopt;
}

}  // namespace ordalis
