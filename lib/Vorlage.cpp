/*
 * Prepares a template file and works out the names of its copies. Opening checks the path, tests
 * through the descriptor that it is a regular file, reads it for the check sum and hands the
 * descriptor to an object that closes it at its end. A refusal comes back as a reason with no
 * template set. The name functions find a path's extension and add it to lines that lack it.
 */
#include "lib/Vorlage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "lib/Grund.h"
#include "lib/Namensregeln.h"
#include "lib/Namenszeichen.h"
#include "lib/Pruefsumme.h"
#include "lib/_lx_ZeichenEinfach_1.h"

namespace ordalis {

namespace {

// '/' needs no mention: VorlagenEndung looks only at the part after the last one.
bool WirdBereinigt(Zeichen c) {
  return IstRandleerzeichen(c) || c == 127 || c == U'\\' || Text(U":\"<>|?*").find(c) != Text::npos;
}

Text SystemGrund(int fehler) {
  if (fehler == ENOENT) return U"Nicht vorhanden";
  return GrundAlsText(std::error_code(fehler, std::generic_category()));
}

}  // namespace

Text VorlagenEndung(const Text& pfad) {
  const std::size_t schnitt = pfad.rfind(U'/');
  const Text name = schnitt == Text::npos ? pfad : pfad.substr(schnitt + 1);
  const std::size_t punkt = name.rfind(U'.');
  // Position 0 is the dot of a hidden name such as ".profile"; a dot in last place has no
  // extension after it.
  if (punkt == Text::npos || punkt == 0 || punkt + 1 == name.size()) return {};
  const Text endung = name.substr(punkt);
  if (std::any_of(endung.begin() + 1, endung.end(), WirdBereinigt)) return {};
  return endung;
}

Text MitVorlagenEndung(const Text& zeile, const Text& endung) {
  if (endung.empty()) return zeile;
  // The cleaned name only decides whether the extension is missing; the result is built from the
  // line itself.
  const std::optional<Text> name = NameAusZeile(zeile, true, false);
  if (!name || name->empty() || name->back() == U'/') return zeile;
  if (TextKlein(TextRechts(*name, static_cast<std::int32_t>(endung.size()))) == TextKlein(endung)) return zeile;
  return OhneLeerzeichenAmRand(zeile) + endung;
}

// Leaves -1 behind, so the destructor of the emptied object does not close the descriptor that
// moved here.
OffeneVorlage::OffeneVorlage(OffeneVorlage&& andere) noexcept
    : fd_(std::exchange(andere.fd_, -1)), angaben_(std::move(andere.angaben_)), endung_(std::move(andere.endung_)) {}

// Swapping hands the old descriptor to the other object, whose destructor closes it. Assigning an
// object to itself changes nothing.
OffeneVorlage& OffeneVorlage::operator=(OffeneVorlage&& andere) noexcept {
  std::swap(fd_, andere.fd_);
  std::swap(angaben_, andere.angaben_);
  std::swap(endung_, andere.endung_);
  return *this;
}

OffeneVorlage::~OffeneVorlage() {
  if (fd_ >= 0) ::close(fd_);
}

Vorlagenergebnis VorlageOeffnen(const std::string& pfad) {
  Vorlagenergebnis ergebnis;
  // c_str() would end at an embedded zero byte and open a different, shorter path.
  if (pfad.empty() || pfad.find('\0') != std::string::npos) {
    ergebnis.fehler = SystemGrund(pfad.empty() ? ENOENT : EINVAL);
    return ergebnis;
  }
  // O_NONBLOCK: a pipe of that name would otherwise hold the open until someone writes to it.
  const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    ergebnis.fehler = SystemGrund(errno);
    return ergebnis;
  }
  // Closes the descriptor on every refusal after the open. The reason is an argument and so is
  // worked out before close() can change errno.
  const auto abweisen = [&](Text grund) {
    ::close(fd);
    ergebnis.fehler = std::move(grund);
    return std::move(ergebnis);
  };
  struct stat st;
  // Asks the open descriptor, not the path, so the answer holds for the very file that is read,
  // even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) return abweisen(SystemGrund(errno));
  if (S_ISDIR(st.st_mode)) return abweisen(U"Ist ein Ordner");
  if (!S_ISREG(st.st_mode)) return abweisen(U"Keine gewöhnliche Datei");
  const std::optional<Dateipruefsumme> summe = DateiPruefsumme(fd);
  if (!summe) return abweisen(SystemGrund(errno));
  ProtokollVorlage angaben;
  std::error_code egal;
  angaben.pfad = std::filesystem::absolute(pfad, egal).lexically_normal().native();
  // Without a usable absolute form the path stays as it was given.
  if (egal) angaben.pfad = pfad;
  angaben.groesse = summe->groesse;
  angaben.geaendertNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  angaben.pruefsumme = summe->hex;
  // From here the object owns the descriptor, and abweisen must not be used any more.
  ergebnis.vorlage.emplace(OffeneVorlage(fd, std::move(angaben), VorlagenEndung(AusUtf8(pfad))));
  return ergebnis;
}

}  // namespace ordalis
