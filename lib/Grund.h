// Grund: why a line of the name list is not made, as a plan keeps it for each of its lines: four
// bytes, no text (a plan of a million lines keeps a million of them), and its German text made
// only when the line is shown or reported.
#pragma once

#include <cstdint>
#include <system_error>

#include "lib/Laufwerksregeln.h"
#include "lib/Text.h"

namespace ordalis {

struct Grund {
  enum class Art : std::uint8_t {
    Keiner,         // not refused
    Systemfehler,   // wert: the errno, as the system would answer making the entry
    NameMitPunkt,   // a "." or ".." component: "Name enthält . oder .."
    NichtAbsolut,   // "Kein absoluter Pfad"
    KeinName,       // nothing but separators: "Nach dem Bereinigen bleibt kein Name"
    Steuerzeichen,  // "Steuerzeichen im Namen"
    KeinUtf8,       // "Kein gültiges UTF-8 im Namen"
    FatWurzelVoll,  // "Der oberste Ordner eines FAT-Laufwerks fasst nicht mehr Einträge"
    Laufwerk,       // refused by the target drive's rules: wert holds the Namensfehler
  };
  Art art : 4;
  std::uint32_t wert : 28;

  constexpr Grund(Art art = Art::Keiner, std::uint32_t wert = 0) : art(art), wert(wert) {}

  // An errno: Grund::Systemfehler(ENAMETOOLONG).
  static Grund Systemfehler(int fehler);
  // A fault of a name on the target's drive (lib/Laufwerksregeln.h), with its character or name.
  static Grund Laufwerk(const Namensfehler& fehler);

  explicit operator bool() const { return art != Art::Keiner; }
  friend bool operator==(const Grund& a, const Grund& b) { return a.art == b.art && a.wert == b.wert; }
};
static_assert(sizeof(Grund) == sizeof(std::uint32_t));

// The reason in German, as the preview and the failure report give it: Grund{Grund::Art::KeinName}
// -> "Nach dem Bereinigen bleibt kein Name"; Grund::Systemfehler(ENAMETOOLONG) -> "Name zu lang";
// Grund::Laufwerk({Namensfehlerart::Zeichen, U':'}) -> "Zeichen : ist auf diesem Laufwerk nicht
// erlaubt" (FehlerText). Keiner gives "".
Text GrundText(Grund grund);

// A short German reason for a failure of the file system: ENAMETOOLONG -> "Name zu lang";
// unknown codes give the system's own message.
Text GrundAlsText(std::error_code grund);

}  // namespace ordalis
