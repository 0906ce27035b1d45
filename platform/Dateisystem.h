// Dateisystem: the few POSIX file-system services the library needs, on UTF-8 byte paths.
// Each reports failure as a result, never by throwing or printing.
#pragma once

#include <functional>
#include <string>
#include <system_error>

namespace ordalis::plattform {

enum class EintragArt { Fehlt, Verzeichnis, Datei };

// What the path names, following symbolic links; a link whose target is missing is a Datei.
EintragArt ArtVon(const std::string& pfad);

// One mkdir (mode 0777 before the umask). Returns an empty error_code on success.
std::error_code VerzeichnisAnlegen(const std::string& pfad);

// Removes the folder only when it is empty (rmdir).
std::error_code LeeresVerzeichnisEntfernen(const std::string& pfad);

// Creates an empty file only when nothing of that name exists (O_CREAT | O_EXCL, mode 0666
// before the umask); an existing entry gives std::errc::file_exists and is left untouched.
std::error_code DateiExklusivAnlegen(const std::string& pfad);

// Calls eintrag(name, istVerzeichnis) for each entry except "." and ".." in the order the file
// system delivers them; istVerzeichnis follows symbolic links. eintrag returns false to stop.
// Returns the error when the folder cannot be opened (then eintrag is never called).
std::error_code VerzeichnisLesen(const std::string& ordner,
                                 const std::function<bool(const std::string& name, bool istVerzeichnis)>& eintrag);

}  // namespace ordalis::plattform
