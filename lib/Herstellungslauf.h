// Herstellungslauf: one creation run from its lines to its record, as the window's create buttons
// and "ordalis --herstellen" carry it out. The template is opened and read (lib/Vorlage.h), the
// lines planned (lib/Herstellungsplan.h: HerstellungPlanen, StrukturPlanen or ListePlanen), what
// the run makes recorded for undo as it is made (lib/Protokollschreiber.h), the plan carried out
// on as many threads as suit the target (plattform::FaedenFuer), and the record finished. No Qt:
// the window calls it on a thread beside its own, the command line on its only one.
//
// A run does nothing at all, and leaves no record, when the template cannot be read
// (vorlagenFehler), when it is cancelled while its lines are looked up (no plan), when every line
// is blank (leer), or when it is cancelled between planning and making. Once making has begun, a
// cancel stops it after the lines in flight; what it made stays and is recorded, the record ending
// as cancelled (abgebrochen).
//
//   Laufeingabe eingabe;
//   eingabe.basis = AusUtf8("/home/anna/Akten/");
//   eingabe.zeilen = {U"Briefe", U"Rech?nung", U"a\tb"};
//   Laufoptionen optionen;
//   optionen.protokollOrdner = ProtokollOrdner();
//   const Laufergebnis ergebnis = Herstellen(std::move(eingabe), optionen);
//   // /home/anna/Akten/Briefe/ and /home/anna/Akten/Rechnung/ made and recorded;
//   // ergebnis.zeilenGemacht == 2, ergebnis.gemacht == {true, true, false},
//   // ergebnis.fehler == {{U"a\tb", U"Steuerzeichen im Namen", 2}},
//   // ergebnis.aufzeichnung == Aufzeichnung::Vollstaendig.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/Herstellungsplan.h"
#include "lib/Planausfuehrung.h"
#include "lib/Protokollschreiber.h"
#include "lib/Text.h"
#include "lib/Vorlage.h"

namespace ordalis {

// What a run makes: its target, its lines and what they become.
struct Laufeingabe {
  Text basis;  // the target and the names' prefix: "/daten/" + "neu" -> "/daten/neu"
  // The lines as typed, cleaned as the plan cleans them (HerstellungPlanen); with struktur the
  // folder paths of a structure, made exactly as they are (StrukturPlanen).
  std::vector<Text> zeilen;
  bool struktur = false;
  // Instead of zeilen: a list text in UTF-8, one line a name (ListePlanen); with nulGetrennt NUL
  // ends a line. Planned from the text as it is, in a few bytes a line; its lines get no
  // template's extension (a run from a template takes its lines in zeilen).
  std::optional<std::string> liste;
  bool nulGetrennt = false;
  bool dateien = false;
  bool txtEndung = false;  // a file run: ".txt" appended (left out with a template)
  // A file run from a template: its path (UTF-8), opened and read by the run, or the template
  // opened already (which then takes the place of the path and stays the caller's).
  std::string vorlage;
  const OffeneVorlage* offeneVorlage = nullptr;
  // With a template: each line gets its extension as it is planned (MitVorlagenEndung); false
  // when the lines carry it already.
  bool vorlagenEndung = true;
};

// How a run goes, and what it tells while it goes.
struct Laufoptionen {
  // The records' folder (lib/Protokollablage.h: ProtokollOrdner); nothing: the run is not recorded.
  std::optional<std::string> protokollOrdner;
  // Once set, planning stops at once and making after the lines in flight.
  const std::atomic<bool>* anhalten = nullptr;
  // Once planned, before anything is made: the lines to make (new in the plan).
  std::function<void(std::size_t neu)> geplant;
  // Each line begun and each entry made, as Laufbegleitung tells them (one call at a time, from
  // the threads of the run), after the record has them.
  std::function<void(std::size_t zeile, const std::string& pfad, unsigned faden)> beginnt;
  std::function<void(const GemachterEintrag&)> hergestellt;
  unsigned faeden = 0;  // threads to make on; 0: as many as suit the target
};

struct Laufergebnis {
  Text vorlagenFehler;  // why the template cannot be read (VorlageOeffnen); nothing was made
  // The plan carried out; nothing with a template error or when cancelled while planning.
  std::optional<Herstellungsplan> plan;
  bool leer = false;         // every line blank: nothing was tried
  bool abgebrochen = false;  // anhalten was set before the run's end
  std::size_t zeilen = 0;    // lines to make (new in the plan)
  std::size_t begonnen = 0;  // lines begun (made or tried, also the refused ones reported)
  std::vector<NichtHergestellt> fehler;  // as PlanAusfuehren gives them, each with its line
  // Per line of the plan: whether it made what it names (a failing chain takes back what it
  // made, and its line counts as not made); zeilenGemacht counts them.
  std::vector<bool> gemacht;
  std::size_t zeilenGemacht = 0;
  Aufzeichnung aufzeichnung = Aufzeichnung::Keine;  // Keine also for a run not recorded
  std::size_t aufgezeichnet = 0;  // entries the record holds
  std::size_t eintraege = 0;      // entries made
};

// The plan of the run's lines, as Herstellen makes it: a list text is handed over to the plan
// (eingabe.liste is left empty), the lines stay. Nothing when abbrechen was set before it ended.
std::optional<Herstellungsplan> LaufPlanen(Laufeingabe& eingabe, const std::atomic<bool>* abbrechen = nullptr);

// Carries out the whole run: template, plan, record, making, the record finished.
Laufergebnis Herstellen(Laufeingabe eingabe, const Laufoptionen& optionen = {});

}  // namespace ordalis
