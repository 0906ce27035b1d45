/*
 * Turns a run record (Laufprotokoll) into lines of tab-separated fields and reads such text back,
 * strictly enough that a damaged record is refused as a whole. The writing functions append to a
 * string and keep no state: first the head, then begun lines and entries as they come, then one
 * closing line. ProtokollText does all this at once for a finished record. ProtokollLesen goes
 * through the lines once, in the same order, and checks each against what came before it. Writer
 * and reader share the order and number of fields, so a change to one needs the same change in the
 * other, under a new head line.
 */
#include "lib/Protokollformat.h"

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <map>

namespace ordalis {

namespace {

// ProtokollKopf writes format 4 only; ProtokollLesen takes all four. Format 1 has identities
// without birth time and generation, and no closing line. Format 2 adds both. Format 3 is format 2
// with a template line that must be there. Format 4 makes that line optional and adds the laufwerk
// line and the status time of entries.
constexpr std::string_view kKopf1 = "Ordalis-Lauf 1";
constexpr std::string_view kKopf2 = "Ordalis-Lauf 2";
constexpr std::string_view kKopf3 = "Ordalis-Lauf 3";
constexpr std::string_view kKopf4 = "Ordalis-Lauf 4";

// Masks blanks, control characters, DEL and '%' as '%' and two hex digits: "a b%" becomes
// "a%20b%25". No tab or newline of a path is left, which is what lets Felder and ProtokollLesen
// split the text blindly. Bytes from 0x80 up, so all of UTF-8 beyond ASCII, stay as they are.
void MaskiertAnhaengen(std::string& aus, std::string_view text) {
  static constexpr char kZiffern[] = "0123456789ABCDEF";
  // Unsigned, because a signed char would make bytes from 0x80 up negative: they would pass the
  // test below and give a wrong index into kZiffern.
  for (unsigned char c : text) {
    if (c <= 0x20 || c == '%' || c == 0x7F) {
      const char hex[3] = {'%', kZiffern[c >> 4], kZiffern[c & 15]};
      aus.append(hex, 3);
    } else {
      aus += static_cast<char>(c);
    }
  }
}

template <typename Z>
void ZahlAnhaengen(std::string& aus, Z zahl) {
  // A 64-bit number takes at most 20 characters with its sign, so to_chars cannot run out of room.
  char puffer[24];
  const std::to_chars_result r = std::to_chars(puffer, puffer + sizeof puffer, zahl);
  aus.append(puffer, r.ptr);
}

int Hexziffer(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The masked text decoded; nothing for a bad mask or a NUL, which no path can hold.
std::optional<std::string> Demaskiert(std::string_view text) {
  std::string aus;
  aus.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      aus += text[i];
      continue;
    }
    // i + 2 is the place of the second digit: "a%20" has 4 characters and passes with i = 1, "a%2"
    // has 3 and is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hoch = Hexziffer(text[i + 1]);
    const int tief = Hexziffer(text[i + 2]);
    if (hoch < 0 || tief < 0 || (hoch == 0 && tief == 0)) return std::nullopt;
    aus += static_cast<char>(hoch * 16 + tief);
    i += 2;
  }
  return aus;
}

// The whole field as a number: digits only (a '-' first for a signed one), nothing else.
template <typename Z>
bool Zahl(std::string_view feld, Z& wert) {
  if (feld.empty() || (feld[0] == '-' && !std::is_signed_v<Z>)) return false;
  // from_chars takes neither blanks nor a '+' and reports a number too large for Z as an error;
  // comparing r.ptr with the end refuses trailing characters such as "12x".
  const std::from_chars_result r = std::from_chars(feld.data(), feld.data() + feld.size(), wert);
  return r.ec == std::errc() && r.ptr == feld.data() + feld.size();
}

// Empty fields are kept, so n tabs give n + 1 fields and even an empty line has a field 0. The
// views point into the caller's text and are valid only as long as it is.
std::vector<std::string_view> Felder(std::string_view zeile) {
  std::vector<std::string_view> felder;
  for (;;) {
    const std::size_t tab = zeile.find('\t');
    felder.push_back(zeile.substr(0, tab));
    if (tab == std::string_view::npos) return felder;
    zeile.remove_prefix(tab + 1);
  }
}

// 64 lower-case hex digits.
bool IstPruefsumme(std::string_view feld) {
  return feld.size() == 64 &&
         std::all_of(feld.begin(), feld.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A masked path below the target.
std::optional<std::string> RelativerPfadAus(std::string_view feld) {
  std::optional<std::string> pfad = Demaskiert(feld);
  if (!pfad || !RelativerPfad(*pfad)) return std::nullopt;
  return pfad;
}

// Reads two fields from f[ab] on, or four with mitGeburt; the caller must have checked the number
// of fields. Without mitGeburt, geburtNs and generation are left untouched.
bool IdentitaetLesen(const std::vector<std::string_view>& f, std::size_t ab, bool mitGeburt,
                     plattform::Identitaet& id) {
  if (!Zahl(f[ab], id.geraet) || !Zahl(f[ab + 1], id.inode)) return false;
  return !mitGeburt || (Zahl(f[ab + 2], id.geburtNs) && Zahl(f[ab + 3], id.generation));
}

void IdentitaetAnhaengen(std::string& aus, const plattform::Identitaet& id) {
  ZahlAnhaengen(aus, id.geraet);
  aus += '\t';
  ZahlAnhaengen(aus, id.inode);
  aus += '\t';
  ZahlAnhaengen(aus, id.geburtNs);
  aus += '\t';
  ZahlAnhaengen(aus, id.generation);
}

}  // namespace

bool RelativerPfad(std::string_view pfad) {
  if (pfad.empty() || pfad.front() == '/' || pfad.find('\0') != std::string_view::npos) return false;
  // The bound includes pfad.size() so that a separator at the end is noticed: for "a/" the second
  // round starts at 2, finds an empty component and refuses the path.
  for (std::size_t a = 0; a <= pfad.size();) {
    std::size_t b = pfad.find('/', a);
    if (b == std::string_view::npos) b = pfad.size();
    const std::string_view teil = pfad.substr(a, b - a);
    if (teil.empty() || teil == "." || teil == "..") return false;
    a = b + 1;
  }
  return true;
}

bool Vollstaendig(const Laufprotokoll& p) {
  return p.stand == Protokollstand::Fertig || p.stand == Protokollstand::Abgebrochen ||
         p.stand == Protokollstand::Rest;
}

// The order of the lines is what ProtokollLesen demands: laufwerk between ziel and zeit, vorlage
// after art, rest before the first entry.
std::string ProtokollKopf(const Laufprotokoll& p) {
  const bool mitVorlage = p.dateien && p.vorlage;
  std::string kopf(kKopf4);
  kopf += "\nziel\t";
  MaskiertAnhaengen(kopf, p.ziel);
  kopf += '\t';
  IdentitaetAnhaengen(kopf, p.zielIdentitaet);
  // Written only when both are known, since the reader refuses the line if either is empty.
  if (!p.laufwerk.empty() && !p.laufwerkPfad.empty()) {
    kopf += "\nlaufwerk\t";
    MaskiertAnhaengen(kopf, p.laufwerk);
    kopf += '\t';
    MaskiertAnhaengen(kopf, p.laufwerkPfad);
  }
  kopf += "\nzeit\t";
  ZahlAnhaengen(kopf, p.zeit);
  kopf += p.dateien ? "\nart\tD\n" : "\nart\tV\n";
  if (mitVorlage) {
    kopf += "vorlage\t";
    ZahlAnhaengen(kopf, p.vorlage->groesse);
    kopf += '\t';
    ZahlAnhaengen(kopf, p.vorlage->geaendertNs);
    kopf += '\t';
    // Not masked: the reader accepts nothing but 64 lower-case hex digits here.
    kopf += p.vorlage->pruefsumme;
    kopf += '\t';
    MaskiertAnhaengen(kopf, p.vorlage->pfad);
    kopf += '\n';
  }
  if (p.stand == Protokollstand::Rest) {
    kopf += "rest\t";
    ZahlAnhaengen(kopf, p.restZeit);
    kopf += '\n';
  }
  return kopf;
}

// Goes before the entries the line makes. If the run dies, ProtokollLesen finds from it which
// lines may have been left half done.
void BeginnZeileAnhaengen(std::string& aus, unsigned faden, std::string_view pfad) {
  aus += "a\t";
  ZahlAnhaengen(aus, faden);
  aus += '\t';
  MaskiertAnhaengen(aus, pfad);
  aus += '\n';
}

// Ten fields, the path last. A folder gets 0 for size and both times, which change anyway as soon
// as something is put into it.
void EintragZeileAnhaengen(std::string& aus, bool ordner, const plattform::Identitaet& id, std::string_view pfad) {
  aus += ordner ? "e\tV\t" : "e\tD\t";
  IdentitaetAnhaengen(aus, id);
  aus += '\t';
  ZahlAnhaengen(aus, ordner ? 0 : id.groesse);
  aus += '\t';
  ZahlAnhaengen(aus, ordner ? 0 : id.geaendertNs);
  aus += '\t';
  ZahlAnhaengen(aus, ordner ? 0 : id.statusNs);
  aus += '\t';
  MaskiertAnhaengen(aus, pfad);
  aus += '\n';
}

// anzahl must be the number of entry lines written before it; ProtokollLesen refuses the record if
// it counts another number, so a lost entry line does not go unnoticed.
void EndeZeileAnhaengen(std::string& aus, std::size_t anzahl, std::string_view warum) {
  aus += "ende\t";
  ZahlAnhaengen(aus, anzahl);
  aus += '\t';
  aus += warum;
  aus += '\n';
}

// Closes the record like the ende line: the count must match here too, and no line may follow.
void LueckeZeileAnhaengen(std::string& aus, std::size_t anzahl) {
  aus += "luecke\t";
  ZahlAnhaengen(aus, anzahl);
  aus += '\n';
}

// Entries only: begun lines (offen) are not written. Any stand but Rest and Abgebrochen gets the
// word "fertig".
std::string ProtokollText(const Laufprotokoll& p) {
  std::string text = ProtokollKopf(p);
  for (const ProtokollEintrag& e : p.eintraege) EintragZeileAnhaengen(text, e.ordner, e.identitaet, e.pfad);
  EndeZeileAnhaengen(text, p.eintraege.size(),
                     p.stand == Protokollstand::Rest          ? "rest"
                     : p.stand == Protokollstand::Abgebrochen ? "abgebrochen"
                                                              : "fertig");
  return text;
}

// One bad line makes the whole record unreadable; only an unfinished last line is forgiven, and
// only where no closing line was read. `journal` decides what a missing end means: a run that
// broke off, or a damaged file.
std::optional<Laufprotokoll> ProtokollLesen(std::string_view text, bool journal) {
  // The room a journal was given ahead and a line its run did not finish.
  bool abgeschnitten = false;
  if (journal) {
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  }
  if (!text.empty() && text.back() != '\n') {
    abgeschnitten = true;
    // Without any newline rfind gives npos, and npos + 1 is 0: the text becomes empty and is
    // refused below for its missing head. From here on the text is empty or ends in a newline, so
    // the loop's find always succeeds.
    text = text.substr(0, text.rfind('\n') + 1);
  }
  if (text.find('\0') != std::string_view::npos) return std::nullopt;

  Laufprotokoll p;
  bool erste = true;
  // Format 2 has no flag of its own: it is the case where none of the three is set.
  bool version1 = false;
  bool version3 = false;
  bool version4 = false;
  bool laufwerkGelesen = false;
  bool zielGelesen = false;
  bool zeitGelesen = false;
  bool artGelesen = false;
  bool endeGelesen = false;
  std::map<unsigned, std::pair<std::string, std::size_t>> begonnen;  // per thread: last line begun, entries then
  while (!text.empty()) {
    const std::size_t ende = text.find('\n');
    const std::string_view zeile = text.substr(0, ende);
    text.remove_prefix(ende + 1);
    if (erste) {
      erste = false;
      if (zeile == kKopf1)
        version1 = true;
      else if (zeile == kKopf3)
        version3 = true;
      else if (zeile == kKopf4)
        version4 = true;
      else if (zeile != kKopf2)
        return std::nullopt;
      continue;
    }
    if (endeGelesen) return std::nullopt;  // nothing after the end
    const std::vector<std::string_view> f = Felder(zeile);
    const std::string_view art = f[0];
    if (art == "e" && f.size() == (version1 ? 7u : version4 ? 10u : 9u)) {
      if (!zielGelesen || (f[1] != "V" && f[1] != "D")) return std::nullopt;
      ProtokollEintrag e;
      e.ordner = f[1] == "V";
      // Size and times follow the identity, which takes f[2] and f[3] in format 1 and f[2] to f[5]
      // later.
      const std::size_t nachId = version1 ? 4 : 6;
      std::optional<std::string> pfad = RelativerPfadAus(f.back());
      if (!pfad || !IdentitaetLesen(f, 2, !version1, e.identitaet) || !Zahl(f[nachId], e.identitaet.groesse) ||
          !Zahl(f[nachId + 1], e.identitaet.geaendertNs) || (version4 && !Zahl(f[nachId + 2], e.identitaet.statusNs)))
        return std::nullopt;
      e.identitaet.ordner = e.ordner;
      e.pfad = std::move(*pfad);
      p.eintraege.push_back(std::move(e));
    } else if (art == "a" && f.size() == 3 && !version1) {
      unsigned faden = 0;
      std::optional<std::string> pfad = RelativerPfadAus(f[2]);
      if (!zielGelesen || !Zahl(f[1], faden) || !pfad) return std::nullopt;
      // Replaces the thread's previous line, which counts as finished because the thread has gone
      // on to another. The number of entries so far marks where this line's own entries can start.
      begonnen[faden] = {std::move(*pfad), p.eintraege.size()};
    } else if (art == "ziel" && f.size() == (version1 ? 4u : 6u) && !zielGelesen) {
      std::optional<std::string> ziel = Demaskiert(f[1]);
      if (!ziel || ziel->empty() || ziel->front() != '/' || !IdentitaetLesen(f, 2, !version1, p.zielIdentitaet))
        return std::nullopt;
      p.ziel = std::move(*ziel);
      p.zielIdentitaet.ordner = true;
      zielGelesen = true;
    } else if (art == "laufwerk" && f.size() == 3 && version4 && zielGelesen && !zeitGelesen && !laufwerkGelesen) {
      std::optional<std::string> laufwerk = Demaskiert(f[1]);
      std::optional<std::string> pfad = Demaskiert(f[2]);
      if (!laufwerk || laufwerk->empty() || !pfad || pfad->empty() || pfad->front() != '/') return std::nullopt;
      p.laufwerk = std::move(*laufwerk);
      p.laufwerkPfad = std::move(*pfad);
      laufwerkGelesen = true;
    } else if (art == "zeit" && f.size() == 2 && !zeitGelesen) {
      if (!Zahl(f[1], p.zeit)) return std::nullopt;
      zeitGelesen = true;
    } else if (art == "art" && f.size() == 2 && !artGelesen && (f[1] == "V" || f[1] == "D")) {
      p.dateien = f[1] == "D";
      artGelesen = true;
    } else if (art == "vorlage" && f.size() == 5 && (version3 || version4) && artGelesen && p.dateien && !p.vorlage &&
               p.eintraege.empty()) {
      ProtokollVorlage v;
      std::optional<std::string> pfad = Demaskiert(f[4]);
      if (!pfad || pfad->empty() || pfad->front() != '/' || !Zahl(f[1], v.groesse) || !Zahl(f[2], v.geaendertNs) ||
          !IstPruefsumme(f[3]))
        return std::nullopt;
      v.pfad = std::move(*pfad);
      v.pruefsumme = f[3];
      p.vorlage = std::move(v);
    } else if (art == "rest" && f.size() == 2 && !version1 && p.eintraege.empty()) {
      if (!Zahl(f[1], p.restZeit)) return std::nullopt;
      p.stand = Protokollstand::Rest;
    } else if (art == "ende" && f.size() == 3 && !version1) {
      std::size_t anzahl = 0;
      if (!Zahl(f[1], anzahl) || anzahl != p.eintraege.size()) return std::nullopt;
      // The closing word must agree with the head: "rest" needs the rest line, which has already
      // set the stand, and the other two words exclude it.
      const bool rest = p.stand == Protokollstand::Rest;
      if (f[2] == "rest" && rest) {
      } else if (f[2] == "fertig" && !rest) {
        p.stand = Protokollstand::Fertig;
      } else if (f[2] == "abgebrochen" && !rest) {
        p.stand = Protokollstand::Abgebrochen;
      } else {
        return std::nullopt;
      }
      endeGelesen = true;
    } else if (art == "luecke" && f.size() == 2 && !version1) {
      std::size_t anzahl = 0;
      if (!Zahl(f[1], anzahl) || anzahl != p.eintraege.size() || p.stand == Protokollstand::Rest) return std::nullopt;
      p.stand = Protokollstand::Luecke;
      endeGelesen = true;
    } else {
      // The conditions above also test the format, the number of fields and the order, so a known
      // line in the wrong place, such as a second ziel, ends here like an unknown one.
      return std::nullopt;
    }
  }
  // Format 3 must have a template and formats 1 and 2 cannot; only format 4 leaves it open.
  if (!zielGelesen || !zeitGelesen || !artGelesen || (!version4 && version3 != p.vorlage.has_value()))
    return std::nullopt;
  if (endeGelesen) {
    // Something after the closing line, even an unfinished piece, means damage. The zeros of a
    // journal's spare room are already gone here.
    if (abgeschnitten) return std::nullopt;
    return p;
  }
  // Without an end: a record of the first format is complete unless it is a journal; a journal of
  // this format broke off with its run. Anything else was cut.
  if (!journal && (!version1 || abgeschnitten)) return std::nullopt;
  if (!journal) return p;
  p.stand = Protokollstand::Unterbrochen;
  // A line begun is finished once its own entry follows; otherwise it may have made something.
  for (auto& [faden, b] : begonnen) {
    bool fertig = false;
    // The folders of a chain come before the line's own path: after "a" for "x/y" and an entry for
    // "x" alone, "x/y" is still open.
    for (std::size_t i = b.second; i < p.eintraege.size() && !fertig; ++i) fertig = p.eintraege[i].pfad == b.first;
    if (!fertig) p.offen.push_back(std::move(b.first));
  }
  return p;
}

}  // namespace ordalis
