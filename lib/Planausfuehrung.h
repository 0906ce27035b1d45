// Planausfuehrung: carries out a plan (lib/Herstellungsplan.h): makes the lines planned as new,
// line by line or in groups side by side, and reports the lines not made with their reason.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "lib/Herstellungsplan.h"
#include "lib/Text.h"
#include "platform/Dateisystem.h"

namespace ordalis {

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
