// Vorlage: files made from a template instead of empty ones. The template is opened once and read
// for its check sum before anything is made; every new file is then made exclusively as an empty
// one is and gets a copy of its content (Laufbegleitung::vorlage, lib/Planausfuehrung.h). Each
// name gets the template's extension unless it ends in it already.
#pragma once

#include <optional>
#include <string>

#include "lib/Protokollformat.h"
#include "lib/Text.h"

namespace ordalis {

// The extension the copies of a template get: from the last dot of its file name (the last part of
// the path) on, the dot included, compared and kept as written. None for a name without a dot, a
// hidden name with no other dot, a name ending in a dot, or an extension with a character that
// cleaning would take out of a name (code 32 or below or another blank such as U+00A0, DEL, the
// seven forbidden characters, '\').
// "/v/Brief.odt" -> ".odt"; "Archiv.tar.gz" -> ".gz"; ".profile" -> ""; ".vorlage.ods" -> ".ods";
// "Makefile" -> "".
Text VorlagenEndung(const Text& pfad);

// The line of a name list as a template run takes it: the line without its blanks at the ends and
// with the extension after it, unless the line's name (NameAusZeile) ends in the extension already,
// compared without letter case. A blank line, a line whose name is empty or ends in '/' after
// cleaning, and every line with an empty extension stay as they are, so they are refused or
// passed over as in a run without a template.
// (" Kunde A ", ".odt") -> "Kunde A.odt"; ("Bericht.ODT", ".odt") -> "Bericht.ODT";
// ("Bericht.odt.bak", ".odt") -> "Bericht.odt.bak.odt"; ("Akten/", ".odt") -> "Akten/".
Text MitVorlagenEndung(const Text& zeile, const Text& endung);

struct Vorlagenergebnis;
Vorlagenergebnis VorlageOeffnen(const std::string& pfad);

// A template opened for a run: read once from its start for the check sum; its descriptor stays
// open for the copies until the object goes.
class OffeneVorlage {
 public:
  OffeneVorlage(OffeneVorlage&& andere) noexcept;
  OffeneVorlage& operator=(OffeneVorlage&& andere) noexcept;
  OffeneVorlage(const OffeneVorlage&) = delete;
  OffeneVorlage& operator=(const OffeneVorlage&) = delete;
  ~OffeneVorlage();

  int Fd() const { return fd_; }
  // Path (absolute), size and modification time when it was read, and the check sum of the bytes read.
  const ProtokollVorlage& Angaben() const { return angaben_; }
  const Text& Endung() const { return endung_; }

 private:
  friend Vorlagenergebnis VorlageOeffnen(const std::string& pfad);
  OffeneVorlage(int fd, ProtokollVorlage angaben, Text endung)
      : fd_(fd), angaben_(std::move(angaben)), endung_(std::move(endung)) {}

  int fd_ = -1;
  ProtokollVorlage angaben_;
  Text endung_;
};

// The template, or why it cannot be one, in German: "Nicht vorhanden", "Ist ein Ordner", "Keine
// gewöhnliche Datei" (a device, a pipe, a socket), or the reason the system gave for opening or
// reading it (GrundAlsText: "Keine Berechtigung", "Ein-/Ausgabefehler").
struct Vorlagenergebnis {
  std::optional<OffeneVorlage> vorlage;
  Text fehler;
};

// Opens the template at pfad (UTF-8; a relative path from the working folder; a link is followed)
// for reading and reads it whole for its check sum. Never blocks on a pipe.
Vorlagenergebnis VorlageOeffnen(const std::string& pfad);

}  // namespace ordalis
