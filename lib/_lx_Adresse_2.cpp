/*
 * Handles '/'-separated paths, both as text and on the disk: taking them apart, finding their
 * stored spelling, testing for existence, creating folders and files, and listing names by mask.
 * Folder creation goes through one function that makes the missing levels and removes its own
 * folders again on failure; file creation builds on it and undoes its folders the same way.
 * Filtered listings run through one recursive collector. The name lists it fills are one-based,
 * with an empty element 0.
 */
#include "lib/_lx_Adresse_2.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dateisystem.h"
#include "platform/Unicode.h"

namespace ordalis {

namespace {

constexpr Zeichen kTrenner = U'/';

// Maps one character to one character, so the length stays the same; GespeicherterName relies on
// that when it compares lengths first.
Text Klein(Text text) {
  for (Zeichen& c : text) c = plattform::Klein(c);
  return text;
}

bool IstAbsolut(const Text& pfad) { return !pfad.empty() && pfad.front() == kTrenner; }

// AusUtf8 with a quick way for the common name of ASCII bytes only: one allocation and a plain
// widening copy instead of a decoder step per character. Every other name goes through AusUtf8.
Text NameAusBytes(std::string_view bytes) {
  const auto* anfang = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* ende = anfang + bytes.size();
  unsigned char alle = 0;
  // OR-ing the bytes leaves bit 7 set if any of them has it, so one test after the loop tells
  // whether the name is pure ASCII.
  for (const unsigned char* b = anfang; b != ende; ++b) alle |= *b;
  if (alle >= 0x80) return AusUtf8(bytes);
  return Text(anfang, ende);
}

// "*", "**", ...: matches every name, so the names need not be lower-cased at all.
bool NurSterne(const Text& maske) {
  // An empty mask is not one of these; it matches nothing but an empty name.
  return !maske.empty() && std::all_of(maske.begin(), maske.end(), [](Zeichen c) { return c == U'*'; });
}

bool IstOrdner(const std::string& pfad) { return plattform::ArtVon(pfad) == plattform::EintragArt::Verzeichnis; }

Ergebnis Erfolg() { return {true, {}}; }
Ergebnis Fehler(std::error_code grund) { return {false, grund}; }

// Removes the folders a failed call created, innermost first; rmdir leaves any that are not empty.
void Zurueckbauen(const std::vector<Angelegt>& angelegt) {
  // Backwards, because a folder can be removed only after the folders made inside it are gone.
  for (auto it = angelegt.rbegin(); it != angelegt.rend(); ++it) plattform::LeeresVerzeichnisEntfernen(it->pfad);
}

// The folder chain on bytes; on success `angelegt` lists the folders made, outermost first,
// on failure they are removed again already.
Ergebnis KetteHerstellen(std::string pfad, std::vector<Angelegt>& angelegt) {
  // Dot components are refused because the levels are made by cutting the path at its separators:
  // for "/a/x/../b" that would create "/a/x" on the way.
  if (pfad.empty() || pfad.front() != '/' || HatPunktKomponente(pfad)) {
    return Fehler(std::make_error_code(std::errc::invalid_argument));
  }
  while (pfad.size() > 1 && pfad.back() == '/') pfad.pop_back();
  // The root cannot be made, only found.
  if (pfad == "/") return IstOrdner(pfad) ? Erfolg() : Fehler(std::make_error_code(std::errc::no_such_file_or_directory));

  // The common case costs one mkdir: the parent is there already.
  plattform::Identitaet identitaet;
  std::error_code fehler = plattform::VerzeichnisAnlegen(AT_FDCWD, pfad, &identitaet);
  if (!fehler) {
    angelegt.push_back({pfad, identitaet});
    return Erfolg();
  }
  // A folder that was there already counts as success but is not listed, so no later undo removes
  // it. Anything else in its place keeps file_exists, which DateiHerstellen turns into a different
  // reason.
  if (fehler == std::errc::file_exists) return IstOrdner(pfad) ? Erfolg() : Fehler(fehler);
  if (fehler != std::errc::no_such_file_or_directory) return Fehler(fehler);

  // Ends of the levels below the root; a doubled '/' makes no level of its own.
  std::vector<std::size_t> enden;
  // "/a//b/c" gives the ends 2, 5 and 7, for the levels "/a", "/a//b" and the whole path.
  for (std::size_t k = 1; k < pfad.size(); ++k) {
    if (pfad[k] == '/' && pfad[k - 1] != '/') enden.push_back(k);
  }
  enden.push_back(pfad.size());

  // Walk up from the parent to the deepest level that exists (or that this walk could make) ...
  std::size_t naechste = enden.size() - 1;  // the first level still to be made on the way down
  // With only "/a" present, "/a/b/c/d" has the ends 2, 4, 6 and 8. The walk fails at "/a/b/c",
  // lowers naechste to 2 and makes "/a/b"; the loop below then makes the levels at index 2 and 3.
  for (;;) {
    if (naechste == 0) return Fehler(fehler);  // not even the first level below the root has a parent
    const std::string stufe = pfad.substr(0, enden[naechste - 1]);
    fehler = plattform::VerzeichnisAnlegen(AT_FDCWD, stufe, &identitaet);
    if (!fehler) {
      // The walk stops at the first folder it makes, so this is the outermost entry of the list,
      // as Zurueckbauen needs it.
      angelegt.push_back({stufe, identitaet});
      break;
    }
    if (fehler == std::errc::file_exists) {
      if (!IstOrdner(stufe)) return Fehler(fehler);
      break;
    }
    // Returning here needs no undoing: the walk up has made nothing so far.
    if (fehler != std::errc::no_such_file_or_directory) return Fehler(fehler);
    --naechste;
  }
  // ... then make the levels below it, outermost first.
  for (std::size_t i = naechste; i < enden.size(); ++i) {
    const std::string stufe = pfad.substr(0, enden[i]);
    fehler = plattform::VerzeichnisAnlegen(AT_FDCWD, stufe, &identitaet);
    if (!fehler) {
      angelegt.push_back({stufe, identitaet});
    } else if (!(fehler == std::errc::file_exists && IstOrdner(stufe))) {  // made meanwhile by someone else: fine
      Zurueckbauen(angelegt);
      // Emptied so that the caller does not see folders that have just been removed.
      angelegt.clear();
      return Fehler(fehler);
    }
  }
  return Erfolg();
}

// The stored spelling of `teil` inside the folder `ordner` (see AdresseSchreibweise).
Text GespeicherterName(const std::string& ordner, const Text& teil) {
  // An empty part comes from a doubled '/'; like the dot names it has no spelling to look up.
  if (teil.empty() || teil == U"." || teil == U"..") return teil;
  const std::string gesucht = NachUtf8(teil);
  const Text gesuchtKlein = Klein(teil);
  bool genau = false;
  int treffer = 0;
  Text kandidat;
  plattform::VerzeichnisLesen(ordner, [&](const plattform::VerzeichnisEintrag& e) {
    // An exact match settles it and ends the reading, even if other spellings were met before.
    if (e.name == gesucht) {
      genau = true;
      return false;
    }
    Text name = AusUtf8(e.name);
    // Comparing the lengths first saves lower-casing names that cannot match.
    if (name.size() == gesuchtKlein.size() && Klein(name) == gesuchtKlein) {
      ++treffer;
      kandidat = std::move(name);
    }
    return true;
  });
  // With both "Akten" and "AKTEN" stored, "akten" fits two entries; which one is meant is open, so
  // the part stays as typed. The same holds when nothing fits or the folder yields no names.
  return !genau && treffer == 1 ? kandidat : teil;
}

// Carries the masks and the hit count through the whole recursion, so the maximum applies to all
// folders together. It refers to the caller's order instead of copying it; the order must outlive
// it.
struct Sammler {
  const SammelAuftrag& auftrag;
  TextListe einschliessen;  // lower-cased
  TextListe ausschliessen;  // lower-cased
  bool alleNamen = false;   // every name passes the masks
  std::int32_t anzahl = 0;

  // Reads the stop flag through its pointer afresh, so a change made during the run takes effect
  // at the next check.
  bool Weiter() const { return anzahl < auftrag.maximum && !(auftrag.stopp != nullptr && *auftrag.stopp); }

  bool Passt(const Text& name) const {
    if (alleNamen) return true;
    // The masks were lower-cased beforehand, so comparing with the lower-cased name ignores letter
    // case. One including mask must match and no excluding one may.
    const Text klein = Klein(name);
    const auto trifft = [&klein](const Text& maske) { return PasstZuMaske(klein, maske); };
    return std::any_of(einschliessen.begin(), einschliessen.end(), trifft) &&
           std::none_of(ausschliessen.begin(), ausschliessen.end(), trifft);
  }

  // One folder; `ordner` and `ordnerBytes` end with '/'.
  void Durchsuchen(const Text& ordner, const std::string& ordnerBytes) {
    if (!Weiter()) return;
    const Zeichen art = auftrag.art;
    std::vector<std::string> unterordner;
    plattform::VerzeichnisLesen(ordnerBytes, [&](const plattform::VerzeichnisEintrag& e) {
      // Subfolders are noted whatever the masks and the kind asked for say, so matches below a
      // folder that does not match are still found. Linked folders are not entered, which keeps a
      // link to a parent folder from causing an endless descent.
      if (auftrag.unterordner && e.istVerzeichnis && !e.istVerknuepfung) unterordner.emplace_back(e.name);
      // 'v' takes folders, 'd' whatever is not a folder, and another letter takes both.
      const bool artPasst = art == U'v' ? e.istVerzeichnis : art == U'd' ? !e.istVerzeichnis : true;
      if (artPasst) {
        Text name = NameAusBytes(e.name);
        if (Passt(name)) {
          ++anzahl;
          if (auftrag.vollePfade != nullptr) auftrag.vollePfade->push_back(ordner + name);
          if (auftrag.ordnerPfade != nullptr) auftrag.ordnerPfade->push_back(ordner);
          // Moves the name away, so this has to come after the full path was built from it.
          if (auftrag.namen != nullptr) auftrag.namen->push_back(std::move(name));
        }
      }
      // Runs for entries that do not match as well, and before Weiter() is asked, so a stop set in
      // the callback ends the listing at once.
      if (auftrag.reagieren) auftrag.reagieren();
      return Weiter();
    });
    if (auftrag.reagieren) auftrag.reagieren();
    for (const std::string& name : unterordner) {
      if (!Weiter()) break;
      // The byte path grows beside the text path from the names as they were read, so the system
      // gets the exact bytes back without a conversion.
      Durchsuchen(ordner + AusUtf8(name) + kTrenner, ordnerBytes + name + '/');
    }
  }
};

// Elements 1.. of a one-based mask list, lower-cased.
TextListe Masken(const TextListe& liste) {
  TextListe masken;
  // Drops the empty element 0, which would otherwise count as a mask; the result is zero-based.
  for (std::size_t i = 1; i < liste.size(); ++i) masken.push_back(Klein(liste[i]));
  return masken;
}

}  // namespace

bool HatPunktKomponente(std::string_view pfad) {
  std::size_t anfang = 0;
  // "<=" also admits the empty part after a final '/'; anfang then becomes size() + 1 and ends the
  // loop.
  while (anfang <= pfad.size()) {
    std::size_t ende = pfad.find('/', anfang);
    if (ende == std::string_view::npos) ende = pfad.size();
    const std::string_view teil = pfad.substr(anfang, ende - anfang);
    // Compares whole parts, so names such as "a..b" or "..." are allowed.
    if (teil == "." || teil == "..") return true;
    anfang = ende + 1;
  }
  return false;
}

// Splits at the last '/' and the last dot; the four parts joined give the path again.
// "/a/b.tar.gz" becomes "/a/", "b.tar", "." and "gz", while ".profile" has an empty name and the
// ending "profile".
Adressteile AdresseZerlegen(const Text& pfad) {
  const std::size_t trenner = pfad.rfind(kTrenner);
  const std::size_t anfang = trenner == Text::npos ? 0 : trenner + 1;
  std::size_t punkt = pfad.rfind(U'.');
  // A dot before the last '/' belongs to a folder: "/v1.2/Akten" has no ending.
  if (punkt != Text::npos && punkt < anfang) punkt = Text::npos;
  Adressteile teile;
  teile.ordner = pfad.substr(0, anfang);
  if (punkt == Text::npos) {
    teile.name = pfad.substr(anfang);
  } else {
    teile.name = pfad.substr(anfang, punkt - anfang);
    teile.punkt = U".";
    teile.endung = pfad.substr(punkt + 1);
  }
  return teile;
}

// The result keeps its final '/', and is empty for a path without one.
Text AdresseVerzeichnis(const Text& pfad) { return AdresseZerlegen(pfad).ordner; }

Text AdresseDateiname(const Text& pfad) {
  const std::size_t trenner = pfad.rfind(kTrenner);
  return trenner == Text::npos ? pfad : pfad.substr(trenner + 1);
}

Text AdresseName(const Text& pfad) { return AdresseZerlegen(pfad).name; }

Text AdresseLaufwerk(const Text& pfad) { return IstAbsolut(pfad) ? Text(1, kTrenner) : Text(); }

// A path of nothing but separators becomes empty, the root included, so callers that may get "/"
// have to put it back.
Text OhneBackslashAmEnde(const Text& pfad) {
  const std::size_t letztes = pfad.find_last_not_of(kTrenner);
  return letztes == Text::npos ? Text() : pfad.substr(0, letztes + 1);
}

// Several separators at the end shrink to one: "/a//" gives "/a/". Both "" and "/" give "/".
Text MitBackslashAmEnde(const Text& pfad) { return OhneBackslashAmEnde(pfad) + kTrenner; }

// Corrects the path part by part from the left, looking each part up in the folder as corrected so
// far. If "/Daten/Akten" is stored, "/daten/akten/" becomes "/Daten/Akten/". A part that is not
// found stays as typed, so paths that do not exist yet pass through.
Text AdresseSchreibweise(const Text& pfad) {
  const bool mitTrenner = !pfad.empty() && pfad.back() == kTrenner;
  const Text rest = OhneBackslashAmEnde(pfad);
  Text ergebnis = AdresseLaufwerk(pfad);
  std::size_t anfang = ergebnis.size();
  bool erster = true;
  while (anfang < rest.size()) {
    std::size_t ende = rest.find(kTrenner, anfang);
    if (ende == Text::npos) ende = rest.size();
    // Taken before the separator and the part are added: this is the folder in which the part is
    // looked up. A relative path starts in the working folder.
    const std::string ordner = ergebnis.empty() ? std::string(".") : NachUtf8(ergebnis);
    // The first part follows the root's own '/' or nothing at all; a separator here would give
    // "//home".
    if (!erster) ergebnis += kTrenner;
    ergebnis += GespeicherterName(ordner, rest.substr(anfang, ende - anfang));
    erster = false;
    anfang = ende + 1;
  }
  // For "/" alone the result already ends in the separator.
  if (mitTrenner && (ergebnis.empty() || ergebnis.back() != kTrenner)) ergebnis += kTrenner;
  return ergebnis;
}

Text OhneVerboteneZeichen(const Text& name, bool mitTrennern) {
  static constexpr std::u32string_view kVerboten = U":\"<>|?*";
  Text ergebnis;
  ergebnis.reserve(name.size());
  for (Zeichen c : name) {
    if (kVerboten.find(c) != std::u32string_view::npos) continue;
    // "a/b:c" gives "abc" with mitTrennern and "a/bc" without it.
    if (mitTrennern && (c == U'/' || c == U'\\')) continue;
    ergebnis.push_back(c);
  }
  return ergebnis;
}

bool Vorhanden(Zeichen art, const Text& pfad) {
  art = plattform::Klein(art);
  bool ordnerGefunden = false;
  bool dateiGefunden = false;
  // Only a path that ends in '*' is treated as a mask, and the mask is its last part; in other
  // paths '*' and '?' stand for themselves.
  if (!pfad.empty() && pfad.back() == U'*') {
    const Text ordner = AdresseVerzeichnis(pfad);
    const Text maske = Klein(AdresseDateiname(pfad));
    const bool alle = NurSterne(maske);
    plattform::VerzeichnisLesen(ordner.empty() ? std::string(".") : NachUtf8(ordner),
                                [&](const plattform::VerzeichnisEintrag& e) {
                                  if (!alle && !PasstZuMaske(Klein(AusUtf8(e.name)), maske)) return true;
                                  if (e.istVerzeichnis) {
                                    ordnerGefunden = true;
                                    // Reading goes on after a folder only if a file is wanted, and
                                    // below after a file only if a folder is wanted; otherwise the
                                    // answer is known.
                                    return art == U'd';
                                  }
                                  dateiGefunden = true;
                                  return art == U'v';
                                });
  } else {
    dateiGefunden = plattform::ArtVon(NachUtf8(pfad)) == plattform::EintragArt::Datei;
    // Only an absolute path without "/./" or "/../" names a folder.
    if (IstAbsolut(pfad) && pfad.find(U"/./") == Text::npos && pfad.find(U"/../") == Text::npos) {
      const Text ordner = OhneBackslashAmEnde(pfad);
      // OhneBackslashAmEnde makes the root empty, so it is put back here.
      ordnerGefunden = IstOrdner(ordner.empty() ? std::string("/") : NachUtf8(ordner));
    }
  }
  if (art == U'd') return dateiGefunden;
  if (art == U'v') return ordnerGefunden;
  return dateiGefunden || ordnerGefunden;
}

// 'o' is neither 'd' nor 'v', so either kind counts.
bool IstVorhanden(const Text& pfad) { return Vorhanden(U'o', pfad); }
bool VerzeichnisVorhanden(const Text& pfad) { return Vorhanden(U'v', pfad); }
bool DateiVorhanden(const Text& pfad) { return Vorhanden(U'd', pfad); }

Ergebnis VerzeichnisHerstellen(const Text& ordner, std::vector<Angelegt>* gemeldet) {
  std::vector<Angelegt> angelegt;
  const Ergebnis e = KetteHerstellen(NachUtf8(ordner), angelegt);
  // Adds to the caller's list without clearing it, and on success only; after a failure the chain
  // has already removed its folders.
  if (e && gemeldet != nullptr) gemeldet->insert(gemeldet->end(), angelegt.begin(), angelegt.end());
  return e;
}

std::error_code ImWegGrund(const std::string& pfad) {
  struct stat st;
  // stat() follows links, so ELOOP shows that the path runs in a circle of links; any other
  // outcome is reported as a part that is not a folder.
  const bool schleife = ::stat(pfad.c_str(), &st) != 0 && errno == ELOOP;
  return std::make_error_code(schleife ? std::errc::too_many_symbolic_link_levels : std::errc::not_a_directory);
}

Ergebnis DateiHerstellen(const Text& datei, std::vector<Angelegt>* gemeldet, int vorlage) {
  const std::string pfad = NachUtf8(datei);
  // A path ending in '/' has no file name and is refused before any folder is made.
  if (!IstAbsolut(datei) || HatPunktKomponente(pfad) || AdresseDateiname(datei).empty()) {
    return Fehler(std::make_error_code(std::errc::invalid_argument));
  }
  std::vector<Angelegt> angelegt;
  const Ergebnis kette = KetteHerstellen(NachUtf8(AdresseVerzeichnis(datei)), angelegt);
  // The chain ends at the file's folder: an entry there that is no folder (a file, a dangling
  // link) means a part of the file's path is not a folder, not that the file exists.
  if (!kette) {
    return kette.grund == std::errc::file_exists ? Fehler(ImWegGrund(NachUtf8(AdresseVerzeichnis(datei)))) : kette;
  }
  plattform::Identitaet identitaet;
  // Creation is exclusive, so an existing file makes the call fail and is not overwritten. The
  // folders made for the new file are then removed again.
  if (const std::error_code fehler = plattform::DateiExklusivAnlegen(AT_FDCWD, pfad, &identitaet, vorlage)) {
    Zurueckbauen(angelegt);
    return Fehler(fehler);
  }
  if (gemeldet != nullptr) {
    gemeldet->insert(gemeldet->end(), angelegt.begin(), angelegt.end());
    // The file comes after its folders, so undoing the list from its end removes it before them.
    gemeldet->push_back({pfad, identitaet});
  }
  return Erfolg();
}

bool PasstZuMaske(const Text& name, const Text& maske) {
  // Greedy with one remembered '*': on a mismatch the last '*' takes one character more.
  std::size_t n = 0, m = 0;
  std::size_t stern = Text::npos, nachStern = 0;
  while (n < name.size()) {
    // Tested before the comparison of characters, so a '*' in the mask stays a wildcard even where
    // the name holds a '*' too.
    if (m < maske.size() && maske[m] == U'*') {
      stern = m++;
      nachStern = n;
    } else if (m < maske.size() && (maske[m] == U'?' || maske[m] == name[n])) {
      ++m;
      ++n;
    } else if (stern != Text::npos) {
      m = stern + 1;
      // For "abab" and "*ab" the mask is used up at n = 2; the star then takes "a", next "ab", and
      // the second "ab" matches. Going back to the last star is enough, since an earlier one
      // taking more could not help.
      n = ++nachStern;
    } else {
      return false;
    }
  }
  while (m < maske.size() && maske[m] == U'*') ++m;
  // The name is used up here; whatever is left of the mask after its final stars would need more
  // characters.
  return m == maske.size();
}

void NamenSammeln(const SammelAuftrag& auftrag) {
  for (TextListe* liste : {auftrag.vollePfade, auftrag.ordnerPfade, auftrag.namen}) {
    // Starts the lists with element 0 alone. The lists asked for grow together with each hit, so
    // the same index means the same entry in all of them.
    if (liste != nullptr) liste->assign(1, Text());
  }
  Sammler sammler{auftrag, Masken(auftrag.einschliessen), Masken(auftrag.ausschliessen)};
  // No including mask means that all names are wanted.
  if (sammler.einschliessen.empty()) sammler.einschliessen.push_back(U"*");
  // An excluding mask rules the shortcut out, because names then have to be compared after all.
  sammler.alleNamen = sammler.ausschliessen.empty() &&
                      std::any_of(sammler.einschliessen.begin(), sammler.einschliessen.end(), NurSterne);
  // Durchsuchen joins names directly to the folder, so it has to end in '/'.
  const Text ordner = MitBackslashAmEnde(AdresseSchreibweise(auftrag.ordner));
  sammler.Durchsuchen(ordner, NachUtf8(ordner));
}

void VerzeichnisNamen(const Text& ordner, TextListe& namen) {
  SammelAuftrag auftrag;
  auftrag.art = U'v';
  auftrag.ordner = ordner;
  auftrag.namen = &namen;
  NamenSammeln(auftrag);
}

void DateiNamen(const Text& ordner, TextListe& namen) {
  SammelAuftrag auftrag;
  auftrag.art = U'd';
  auftrag.ordner = ordner;
  auftrag.namen = &namen;
  NamenSammeln(auftrag);
}

// Fills both lists in a single reading of the folder, without masks, maximum or stop flag.
// Subfolders are not entered.
void VerzeichnisUndDateiNamen(const Text& ordner, TextListe& ordnerNamen, TextListe& dateiNamen) {
  ordnerNamen.assign(1, Text());
  dateiNamen.assign(1, Text());
  plattform::VerzeichnisLesen(NachUtf8(MitBackslashAmEnde(AdresseSchreibweise(ordner))),
                              [&](const plattform::VerzeichnisEintrag& e) {
                                (e.istVerzeichnis ? ordnerNamen : dateiNamen).push_back(NameAusBytes(e.name));
                                return true;
                              });
}

}  // namespace ordalis
