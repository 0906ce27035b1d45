/*
 * Packs the reason for a refused line into a number and turns it into German text on demand. The
 * factories fill Grund::wert, and GrundText reads it back according to its kind. System errors
 * pass through GrundAlsText, which can also be called directly with an error code.
 */
#include "lib/Grund.h"

#include <cerrno>

namespace ordalis {

namespace {

// Where a drive's Namensfehlerart lies in Grund::wert, above its character or name.
constexpr unsigned kFehlerartBits = 21;

}  // namespace

Grund Grund::Systemfehler(int fehler) { return Grund{Art::Systemfehler, static_cast<std::uint32_t>(fehler)}; }

// The value must stay below 2^21 or it would run into the kind above it. Any Unicode character
// fits, and 7 of the 28 bits remain for the kind. Kind 1 with ':' (58) gives 2097152 + 58 =
// 2097210.
Grund Grund::Laufwerk(const Namensfehler& fehler) {
  return Grund{Art::Laufwerk, (static_cast<std::uint32_t>(fehler.art) << kFehlerartBits) | fehler.wert};
}

Text GrundText(Grund grund) {
  switch (grund.art) {
    case Grund::Art::Keiner: return {};
    case Grund::Art::Systemfehler:
      // The number was stored as an errno, which is what the generic category expects.
      return GrundAlsText(std::error_code(static_cast<int>(grund.wert), std::generic_category()));
    case Grund::Art::NameMitPunkt: return U"Name enthält . oder ..";
    case Grund::Art::NichtAbsolut: return U"Kein absoluter Pfad";
    case Grund::Art::KeinName: return U"Nach dem Bereinigen bleibt kein Name";
    case Grund::Art::Steuerzeichen: return U"Steuerzeichen im Namen";
    case Grund::Art::KeinUtf8: return U"Kein gültiges UTF-8 im Namen";
    case Grund::Art::FatWurzelVoll: return U"Der oberste Ordner eines FAT-Laufwerks fasst nicht mehr Einträge";
    case Grund::Art::Laufwerk:
      // Undoes the packing of Grund::Laufwerk: the shift gives the kind, the mask the lower 21
      // bits.
      return FehlerText({static_cast<Namensfehlerart>(grund.wert >> kFehlerartBits),
                         static_cast<char32_t>(grund.wert & ((1u << kFehlerartBits) - 1))});
  }
  // Reached only by a value that is none of the named kinds.
  return {};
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
      {std::errc::is_a_directory, U"Ein Ordner dieses Namens ist vorhanden"},
      {std::errc::no_such_file_or_directory, U"Ein Teil des Pfades fehlt"},
      {std::errc::invalid_argument, U"Ungültiger Name"},
      {std::errc::illegal_byte_sequence, U"Ungültige Zeichen im Namen"},
      {std::errc::too_many_links, U"Zu viele Einträge im Ordner"},
      {std::errc::too_many_symbolic_link_levels, U"Zu viele symbolische Verknüpfungen"},
      {std::errc::io_error, U"Ein-/Ausgabefehler"},
      {std::errc::bad_file_descriptor, U"Nicht zum Schreiben geöffnet"},
      {std::errc::file_too_large, U"Datei zu groß"},
  };
  // Comparing with std::errc goes by meaning, so codes of the system category match as well as
  // generic ones.
  for (const Uebersetzung& u : uebersetzungen)
    if (grund == u.code) return u.text;
  // std::errc has no constant for an exceeded quota, so the bare number is compared.
  if (grund.value() == EDQUOT) return U"Speicherkontingent erschöpft";
  return AusUtf8(grund.message());
}

}  // namespace ordalis
