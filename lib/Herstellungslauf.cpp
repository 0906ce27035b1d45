/*
 * Carries a run from its input to its result: open the template, plan the lines, set up the
 * record, make the entries and close the record. Each stage before the making can end the run
 * early, with the result telling which one did. While entries are made, the callbacks in
 * Laufbegleitung feed the record, the counts kept here and the caller, in that nesting.
 */
#include "lib/Herstellungslauf.h"

#include <algorithm>
#include <utility>

#include "platform/Dateisystem.h"

namespace ordalis {

std::optional<Herstellungsplan> LaufPlanen(Laufeingabe& eingabe, const std::atomic<bool>* abbrechen) {
  const bool mitVorlage = eingabe.offeneVorlage != nullptr || !eingabe.vorlage.empty();
  // A template rules out ".txt", even when its own extension is not to be added.
  const bool txtEndung = eingabe.txtEndung && !mitVorlage;
  if (eingabe.liste) {
    std::string text = std::move(*eingabe.liste);
    // A moved-from string would still count as present. After the reset, a second call with the
    // same input plans from zeilen instead.
    eingabe.liste.reset();
    return ListePlanen(eingabe.basis, std::move(text), eingabe.dateien, txtEndung, eingabe.nulGetrennt, abbrechen);
  }
  const std::vector<Text>& zeilen = eingabe.zeilen;
  // Stays empty without a template or when the lines carry the extension already. An opened
  // template goes before the path.
  const Text endung = !mitVorlage || !eingabe.vorlagenEndung ? Text()
                      : eingabe.offeneVorlage != nullptr ? eingabe.offeneVorlage->Endung()
                                                         : VorlagenEndung(AusUtf8(eingabe.vorlage));
  // Each line with the template's extension as it is planned; the lines stay as typed.
  Text mitEndung;
  // With an extension, the returned reference points to one shared buffer that the next call
  // overwrites. This spares a second copy of the whole list, but a line must be used before the
  // next is asked for.
  const Zeilenquelle zeile = [&](std::size_t i) -> const Text& {
    if (endung.empty()) return zeilen[i];
    return mitEndung = MitVorlagenEndung(zeilen[i], endung);
  };
  if (eingabe.struktur)
    return StrukturPlanen(eingabe.basis, zeilen.size(), zeile, eingabe.dateien, txtEndung, abbrechen);
  return HerstellungPlanen(eingabe.basis, zeilen.size(), zeile, eingabe.dateien, txtEndung, true, abbrechen);
}

Laufergebnis Herstellen(Laufeingabe eingabe, const Laufoptionen& optionen) {
  Laufergebnis ergebnis;
  const auto angehalten = [&] { return optionen.anhalten != nullptr && optionen.anhalten->load(); };

  // A template is read now, before anything is planned: it may have changed or gone since it was
  // chosen.
  std::optional<OffeneVorlage> geoeffnet;
  // Points either to the caller's template or into geoeffnet, which therefore has to live until
  // the making is over.
  const OffeneVorlage* vorlage = eingabe.offeneVorlage;
  if (vorlage == nullptr && !eingabe.vorlage.empty()) {
    Vorlagenergebnis offen = VorlageOeffnen(eingabe.vorlage);
    if (!offen.vorlage) {
      ergebnis.vorlagenFehler = std::move(offen.fehler);
      return ergebnis;
    }
    geoeffnet = std::move(offen.vorlage);
    vorlage = &*geoeffnet;
  }

  ergebnis.plan = LaufPlanen(eingabe, optionen.anhalten);
  if (!ergebnis.plan) {
    ergebnis.abgebrochen = true;
    return ergebnis;
  }
  const Herstellungsplan& plan = *ergebnis.plan;
  const Planzahlen zahlen = PlanZaehlen(plan);
  // Existing, doubled and refused lines count too, so a list with nothing new but such lines still
  // goes on and has them reported.
  ergebnis.leer = zahlen.neu + zahlen.vorhanden + zahlen.doppelt + zahlen.ungueltig == 0;
  // Asked again, because a cancel may come after the plan was finished.
  ergebnis.abgebrochen = angehalten();
  if (ergebnis.leer || ergebnis.abgebrochen) return ergebnis;
  ergebnis.zeilen = zahlen.neu;
  if (optionen.geplant) optionen.geplant(zahlen.neu);

  // What the run makes is recorded as it is made, so that it can be undone; the record exists
  // before the first entry.
  const std::string ziel = NachUtf8(plan.basis);
  std::optional<Protokollschreiber> protokoll;
  Laufbegleitung begleitung;
  if (optionen.protokollOrdner) {
    protokoll.emplace(*optionen.protokollOrdner, ziel, plan.dateien, vorlage ? &vorlage->Angaben() : nullptr);
    begleitung = protokoll->Begleitung(optionen.anhalten);
  } else {
    begleitung.anhalten = optionen.anhalten;
  }
  // Has to follow the branch above, where the record's Begleitung replaces the whole object.
  if (vorlage) begleitung.vorlage = vorlage->Fd();

  // Never two threads at once (Laufbegleitung), so plain counts and flags do.
  std::size_t begonnen = 0;
  std::size_t eintraege = 0;
  // One flag for each line of the plan, not just the new ones, so that line numbers serve as
  // indexes.
  ergebnis.gemacht.assign(Zeilenzahl(plan), false);
  std::vector<bool>& gemacht = ergebnis.gemacht;
  // The record's own callback is moved into the new one before the member is replaced, so both
  // run, the record's first. The locals are captured by reference, which holds because
  // PlanAusfuehren is called within this function.
  begleitung.beginnt = [&, aufzeichnen = std::move(begleitung.beginnt)](std::size_t zeile, const std::string& pfad,
                                                                       unsigned faden) {
    ++begonnen;
    if (aufzeichnen) aufzeichnen(zeile, pfad, faden);
    if (optionen.beginnt) optionen.beginnt(zeile, pfad, faden);
  };
  begleitung.hergestellt = [&, eintragen = std::move(begleitung.hergestellt)](const GemachterEintrag& eintrag) {
    // A line that makes two entries sets its flag once but raises eintraege by two.
    if (eintrag.zeile < gemacht.size()) gemacht[eintrag.zeile] = true;
    ++eintraege;
    if (eintragen) eintragen(eintrag);
    if (optionen.hergestellt) optionen.hergestellt(eintrag);
  };
  ergebnis.fehler =
      PlanAusfuehren(plan, begleitung, optionen.faeden != 0 ? optionen.faeden : plattform::FaedenFuer(ziel));
  // A failing chain takes back what it made: its line counts as not made.
  for (const NichtHergestellt& f : ergebnis.fehler)
    if (f.zeile < gemacht.size()) gemacht[f.zeile] = false;
  // Counted only after the failed lines were cleared above, so partly made chains are left out.
  ergebnis.zeilenGemacht = static_cast<std::size_t>(std::count(gemacht.begin(), gemacht.end(), true));
  ergebnis.begonnen = begonnen;
  // Tells whether the flag is set by now, so a cancel arriving after the last line still marks the
  // run, and the record with it.
  ergebnis.abgebrochen = angehalten();
  ergebnis.eintraege = eintraege;
  if (protokoll) {
    ergebnis.aufzeichnung = protokoll->Abschliessen(ergebnis.abgebrochen);
    ergebnis.aufgezeichnet = protokoll->Eintraege();
    // With a record, its own count takes the place of the one kept here.
    ergebnis.eintraege = protokoll->Gemacht();
  }
  return ergebnis;
}

}  // namespace ordalis
