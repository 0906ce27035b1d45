// Herstellungsplan: what a creation run will do with each line of the name list, worked out
// before anything is made. The preview of the name editor, the command line and the run itself
// share it; the run (PlanAusfuehren, lib/Planausfuehrung.h) makes exactly the lines planned as new.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "lib/Text.h"
#include "platform/Dateisystem.h"

namespace ordalis {

// What the run does with one line.
enum class Vorhaben : std::uint8_t {
  Leer,       // a blank line: nothing
  Neu,        // made as typed (apart from blanks at the ends, NFC and an appended ".txt")
  Bereinigt,  // made under the cleaned name: forbidden characters removed, '\' turned into '/'
  Vorhanden,  // skipped: an entry of that name exists before the run (a folder or a file), also
              // one stored in another Unicode spelling of it (lib/Schreibweisen.h)
  Doppelt,    // skipped: an earlier line of the list makes the same entry
  Ungueltig,  // not made, for the reason given, and reported by the run
};

// On the target's drive (lib/Laufwerksregeln.h) every name is also checked by its rules and
// compared as the drive compares it: on exFAT, with "Briefe" there, "BRIEFE" is Vorhanden;
// "Rechnung" then "RECHNUNG" is Neu, Doppelt; "co:lon" is Ungueltig ("Zeichen : ist auf diesem
// Laufwerk nicht erlaubt"), and the run reports it without trying.

// A line whose name holds a byte that is not UTF-8 (a stand-in U+DC80..U+DCFF, see AusUtf8: a list
// read as UTF-8 that is none, lib/Listentext.h) is refused as well ("Kein gültiges UTF-8 im
// Namen"), and the run reports it without trying: on a Linux file system it would become a name
// that every other program shows garbled. Only StrukturPlanen copies such names, byte for byte.

struct Planzeile {
  Vorhaben vorhaben = Vorhaben::Leer;
  bool ordner = false;       // Vorhanden: the existing entry is a folder (else a file or a link)
  // Ungueltig: whether the run reports the line as not created; every refused line is, also one
  // with nothing left after cleaning ("Nach dem Bereinigen bleibt kein Name").
  bool gemeldet = false;
  // For PlanAusfuehren: whether a single call makes the entry (every folder above it is there or
  // made by an earlier line).
  bool einSchritt = false;
  // Ungueltig: refused by the rules of the target's drive, or a typed line that is not valid
  // UTF-8; the run reports it with `grund` without trying it (the drive might make something else
  // of it, or refuse it for another reason).
  bool nachRegeln = false;
  // Whether the part of its path that exists passes a symbolic link (which may lead anywhere).
  bool ueberVerknuepfung = false;
  std::size_t wieZeile = 0;  // Doppelt: the earlier line, counted from 1
  // The name as the run uses it, relative to the base path; a folder on its way that exists in
  // another Unicode spelling (Vorhanden) is written as it is stored.
  Text name;
  Text grund;                // Ungueltig: the reason in German, as the failure report gives it
  // The whole path in UTF-8, as PlanAusfuehren uses it; empty in a plan made without paths.
  std::string pfad;
};

struct Listenplan;

struct Herstellungsplan {
  Text basis;
  bool dateien = false;
  bool txtEndung = false;
  std::vector<Planzeile> zeilen;  // one per line of the list, in order; empty in a plan of a list text
  // A plan of a list text (ListePlanen) keeps the text and each line's outcome in a few bytes
  // instead of `zeilen`: PlanZeile gives a line in full, taking its name from the line again.
  std::shared_ptr<const Listenplan> liste;
};

// The totals of a plan: "neu" counts Neu and Bereinigt.
struct Planzahlen {
  std::size_t neu = 0;
  std::size_t vorhanden = 0;
  std::size_t doppelt = 0;
  std::size_t ungueltig = 0;
};

// Plans the run for the lines below basis (each name is appended to basis as it is: "/daten" +
// "neu" -> "/datenneu"). Reads each folder on the way once; makes nothing. When abbrechen is set
// meanwhile, stops within a line and returns nothing. anhalten, when given, is called once on the
// planning thread as soon as it notices, before it gives back what it had worked out: a caller
// may hold the thread there, so that the freeing waits for a quieter moment.
std::optional<Herstellungsplan> HerstellungPlanen(const Text& basis, const std::vector<Text>& zeilen, bool dateien,
                                                  bool txtEndung, const std::atomic<bool>* abbrechen = nullptr,
                                                  const std::function<void()>& anhalten = {});
// The same for anzahl lines taken one at a time, in order: zeile(i) gives line i, valid until the
// next call. A caller holding its text in another form need not make a string of every line first;
// with pfade false the lines keep no path (a plan only shown needs none, and takes less memory).
using Zeilenquelle = std::function<const Text&(std::size_t)>;
std::optional<Herstellungsplan> HerstellungPlanen(const Text& basis, std::size_t anzahl, const Zeilenquelle& zeile,
                                                  bool dateien, bool txtEndung, bool pfade,
                                                  const std::atomic<bool>* abbrechen = nullptr,
                                                  const std::function<void()>& anhalten = {});

// The plan for the folder paths of a structure (StrukturLesen, lib/Ordnerstruktur.h: relative,
// '/' between the levels): each path is made exactly as it is, byte for byte, never cleaned as a
// typed line is. No blank is trimmed, no character removed, a '\' belongs to its name: "A\B" is
// one folder, "trail " keeps its blank, "co:lon" its colon; only ".txt" is appended as for any line.
// What the target's drive cannot hold, a control character, a "." or ".." name is Ungueltig.
std::optional<Herstellungsplan> StrukturPlanen(const Text& basis, const std::vector<Text>& pfade, bool dateien,
                                               bool txtEndung, const std::atomic<bool>* abbrechen = nullptr);
// The same for anzahl paths taken one at a time, as HerstellungPlanen takes lines (with a
// template, each path with its extension).
std::optional<Herstellungsplan> StrukturPlanen(const Text& basis, std::size_t anzahl, const Zeilenquelle& pfad,
                                               bool dateien, bool txtEndung,
                                               const std::atomic<bool>* abbrechen = nullptr);

// The plan for the lines of a list text in UTF-8, as the command line reads a list: LF ends a
// line, a CR before it belongs to the line end, a last line without LF counts, an empty text has
// no line ("a\r\nb\n" -> "a", "b"; "a\n\n" -> "a", ""). With nulGetrennt NUL ends a line instead
// and a CR is part of it ("a\r\0b" -> "a\r", "b"). The outcome of each line is the one
// HerstellungPlanen gives for the same lines; the plan keeps the text and about 24 bytes a line
// besides, no name, no path and no reason text of its own (`zeilen` stays empty). PlanAusfuehren,
// PlanZaehlen, PlanZeile and Ausgeschrieben take it like any plan. Empty when `abbrechen` was set
// before planning ended.
std::optional<Herstellungsplan> ListePlanen(const Text& basis, std::string liste, bool dateien, bool txtEndung,
                                            bool nulGetrennt = false,
                                            const std::atomic<bool>* abbrechen = nullptr);

// The number of lines of the plan (zeilen.size(), or the lines of its list text).
std::size_t Zeilenzahl(const Herstellungsplan& plan);
// Line i of the plan (i < Zeilenzahl) as a Planzeile: a copy of zeilen[i], or for a plan of a
// list text made up from its line, name and reason included, without a path (a folder on the way
// stored in another Unicode spelling is looked up on disk again).
Planzeile PlanZeile(const Herstellungsplan& plan, std::size_t i);
// Line i of a plan's list text as it was read, without its line end ("a\r\n" -> "a"); empty for a
// plan made from Text lines.
std::string_view ListenZeile(const Herstellungsplan& plan, std::size_t i);
// The plan with every line in `zeilen`, as PlanZeile gives it; a plan of a list text gives up its
// short form (and its text). A plan with `zeilen` comes back as it is.
Herstellungsplan Ausgeschrieben(Herstellungsplan plan);

Planzahlen PlanZaehlen(const Herstellungsplan& plan);

// Whether carrying out the plan does anything with the line: make it (Neu, Bereinigt), or try and
// report it (Ungueltig and gemeldet).
bool Auszufuehren(const Planzeile& z);
// Line i as the run takes it: the plan's own, or for a plan of a list text made up in puffer
// (PlanZeile), with a name only where the run needs one (Auszufuehren).
const Planzeile& ZeileZumAusfuehren(const Herstellungsplan& plan, std::size_t i, Planzeile& puffer);

// The plan for names already taken from their lines (NameAusZeile), each put directly after basis
// as it is, with its path: the plan NamenHerstellen carries out (lib/Planausfuehrung.h).
Herstellungsplan NamenPlanen(const Text& basis, const std::vector<Text>& namen, bool dateien);

}  // namespace ordalis
