// Herstellungsplan: what a creation run will do with each line of the name list, worked out
// before anything is made. The preview of the name editor, the command line and the run itself
// share it; the run (NamenHerstellen) makes exactly the lines planned as new.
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

// A name that could not be created, with the reason in German, and the index of its line in the plan.
struct NichtHergestellt {
  Text name;
  Text grund;
  std::size_t zeile = 0;
};

// An entry the run made itself: its whole path in UTF-8, and the identity of the made object,
// taken from the object itself on the thread that made it, before anything else is made.
struct GemachterEintrag {
  const std::string& pfad;
  bool ordner;
  const plattform::Identitaet& identitaet;
  std::size_t zeile = 0;  // the plan's line that made it
};

// What a run tells while it goes, and how it is stopped before its end.
struct Laufbegleitung {
  // Before a line is carried out: its index in the plan, its whole path and the number of the
  // thread that carries it out (0 up to the number of threads); what the line makes follows from
  // that same thread.
  std::function<void(std::size_t zeile, const std::string& pfad, unsigned faden)> beginnt;
  // Every entry the run made itself, as it is made: the folders of a chain outermost first, then
  // the file. Never called by two threads at once.
  std::function<void(const GemachterEintrag&)> hergestellt;
  // Once set, no further line is begun; the lines begun are finished. The lines not begun are
  // neither made nor reported.
  const std::atomic<bool>* anhalten = nullptr;
  // A file run from a template: an open regular file whose content every new file gets
  // (plattform::DateiExklusivAnlegen); a file whose copy fails is not made and is reported with the
  // copy's reason. -1: empty files.
  int vorlage = -1;
};

// Carries out the plan: makes the lines planned as new, each as a folder or an empty file (a copy
// of begleitung.vorlage when there is one) with its missing folders, and returns the names not created, in the order of the lines. An existing
// file is never emptied; a failing chain leaves behind nothing it made; an entry that appeared
// since the plan was made is skipped. `begleitung` is told of each line begun and each entry made.
//
// With faeden > 1, lines are made on up to that many threads where the outcome cannot depend on
// it: grouped by their first folder as the coarsest file system compares it (without case,
// Unicode form and dots and blanks at the end, so that names a FAT, exFAT or NTFS drive takes for
// one stay in one group), and only while no line passes a symbolic link and no first folder may
// be a short name ("PROJEK~1"); else line by line. The entries made and the report are those of
// the run line by line; `begleitung` is then called from those threads, one at a time, each
// folder still before what is in it. A line refused by the drive's rules (Planzeile::nachRegeln)
// is reported, not tried.
std::vector<NichtHergestellt> PlanAusfuehren(const Herstellungsplan& plan, const Laufbegleitung& begleitung = {},
                                             unsigned faeden = 1);

// Plans and carries out the run for names already taken from their lines (NameAusZeile).
// Each name is put directly after basis (no separator is added: "/daten" + "neu" -> "/datenneu").
// A name whose path exists already (file or folder) is skipped; otherwise a folder (dateien
// false) or an empty file is made together with its missing folders. Never created, and reported:
// a name with a control character, a name of nothing but separators (also an empty one), a path
// with a "." or ".." component, a relative path. An existing file is never emptied; a failing chain
// leaves behind nothing it made. Returns the names not created.
std::vector<NichtHergestellt> NamenHerstellen(const Text& basis, const std::vector<Text>& namen, bool dateien);

}  // namespace ordalis
