#include "app/Herstellungslauf.h"

#include <cerrno>
#include <string>
#include <unordered_set>

#include "app/_subs.h"
#include "lib/_lx_Adresse_2.h"
#include "lib/_lx_ZeichenEinfach_1.h"
#include "platform/Dateisystem.h"

namespace ordalis {

std::optional<Text> NameAusZeile(const Text& zeile, bool dateilauf, bool txtEndung) {
  Text name = OhneSteuerzeichenAmRand(zeile);
  if (name.empty()) return std::nullopt;
  name = OhneVerboteneZeichen(name, false);
  for (Zeichen& c : name)
    if (c == U'\\') c = U'/';
  if (dateilauf && txtEndung && TextKlein(TextRechts(name, 4)) != U".txt") name += U".txt";
  return name;
}

namespace {

bool HatPunktTeil(const Text& pfad) {
  std::size_t anfang = 0;
  while (anfang <= pfad.size()) {
    std::size_t ende = pfad.find(U'/', anfang);
    if (ende == Text::npos) ende = pfad.size();
    const std::size_t laenge = ende - anfang;
    if ((laenge == 1 && pfad[anfang] == U'.') ||
        (laenge == 2 && pfad[anfang] == U'.' && pfad[anfang + 1] == U'.'))
      return true;
    anfang = ende + 1;
  }
  return false;
}

}  // namespace

std::vector<NichtHergestellt> NamenHerstellen(const Text& basis, const std::vector<Text>& namen,
                                              bool dateien) {
  std::vector<NichtHergestellt> fehler;
  // Folders (UTF-8, with their trailing '/') that this run has seen made or found. Below them a
  // name takes a single mkdir/open, which is the existence test as well: it fails with "exists"
  // exactly when an entry of that name is there (a dangling link included), as IstVorhanden finds.
  // When that call fails for any other reason, the test and the library's walk over every level
  // run after all and their result counts, so the outcome is the same either way.
  std::unordered_set<std::string> bekannteOrdner;
  Text voll;
  for (const Text& name : namen) {
    voll.assign(basis).append(name);
    if (HatPunktTeil(voll)) {
      fehler.push_back({name, U"Name enthält . oder .."});
      continue;
    }
    const std::string bytes = NachUtf8(voll);
    const std::size_t schnitt = bytes.rfind('/');
    const bool mitName = schnitt != std::string::npos && schnitt + 1 < bytes.size();
    const std::string eltern = mitName ? bytes.substr(0, schnitt + 1) : std::string();
    if (mitName && bekannteOrdner.count(eltern) != 0) {
      const std::error_code ec = dateien ? plattform::DateiExklusivAnlegen(bytes)
                                         : plattform::VerzeichnisAnlegen(bytes);
      if (ec == std::errc::file_exists) continue;
      if (!ec) {
        if (!dateien) bekannteOrdner.insert(bytes + '/');
        continue;
      }
    }
    if (IstVorhanden(voll)) continue;
    if (voll.empty() || voll.front() != U'/') {
      fehler.push_back({name, U"Kein absoluter Pfad"});
      continue;
    }
    const Ergebnis e = dateien ? DateiHerstellen(voll) : VerzeichnisHerstellen(voll);
    if (!e) {
      // "Exists" for a path that is not there: what exists is a file or a link on the way to it.
      const bool imWeg = e.grund == std::errc::file_exists && !IstVorhanden(voll);
      fehler.push_back({name, GrundAlsText(imWeg ? std::make_error_code(std::errc::not_a_directory) : e.grund)});
      continue;
    }
    if (mitName) bekannteOrdner.insert(eltern);
    if (!dateien) bekannteOrdner.insert(bytes.back() == '/' ? bytes : bytes + '/');
  }
  return fehler;
}

Text GrundAlsText(std::error_code grund) {
  struct Uebersetzung {
    std::errc code;
    const char32_t* text;
  };
  static const Uebersetzung uebersetzungen[] = {
      {std::errc::filename_too_long, U"Name zu lang"},
      {std::errc::not_a_directory, U"Ein Teil des Pfades ist eine Datei"},
      {std::errc::permission_denied, U"Keine Berechtigung"},
      {std::errc::operation_not_permitted, U"Keine Berechtigung"},
      {std::errc::read_only_file_system, U"Nur lesbares Dateisystem"},
      {std::errc::no_space_on_device, U"Kein Platz mehr auf dem Datenträger"},
      {std::errc::file_exists, U"Inzwischen schon vorhanden"},
      {std::errc::is_a_directory, U"Ein Verzeichnis dieses Namens ist vorhanden"},
      {std::errc::no_such_file_or_directory, U"Ein Teil des Pfades fehlt"},
      {std::errc::invalid_argument, U"Ungültiger Name"},
      {std::errc::illegal_byte_sequence, U"Ungültige Zeichen im Namen"},
      {std::errc::too_many_links, U"Zu viele Einträge im Verzeichnis"},
      {std::errc::too_many_symbolic_link_levels, U"Zu viele symbolische Verknüpfungen"},
      {std::errc::io_error, U"Ein-/Ausgabefehler"},
  };
  for (const Uebersetzung& u : uebersetzungen)
    if (grund == u.code) return u.text;
  if (grund.value() == EDQUOT) return U"Speicherkontingent erschöpft";
  return AusUtf8(grund.message());
}

}  // namespace ordalis
