// Dateisystem: the few POSIX file-system services the library needs, on UTF-8 byte paths.
// Each reports failure as a result, never by throwing or printing. A path holding a NUL byte names
// nothing (the system would silently cut it there) and is refused with std::errc::invalid_argument.
#pragma once

#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace ordalis::plattform {

enum class EintragArt { Fehlt, Verzeichnis, Datei };

// What the path names, following symbolic links; a link whose target is missing is a Datei,
// and so is every other kind of entry (device, pipe, socket). "/a/datei/" is Fehlt.
EintragArt ArtVon(const std::string& pfad);

// What lstat and then, for a symbolic link, stat find at the path, for a planner that looks each
// name up once: the kind (a link followed; a link whose target cannot be looked up for another
// reason than EACCES is a Datei, it occupies the name), whether the path itself is a link, and
// the errno of the failed look-up when the kind is Fehlt (EACCES: a folder on the way may not be
// searched; ENOENT: nothing there).
struct EintragBefund {
  EintragArt art = EintragArt::Fehlt;
  bool verknuepfung = false;
  int fehler = 0;
};
EintragBefund EintragNachsehen(const std::string& pfad);

// The errno for which the effective user may not search the folder (with schreiben: nor make
// entries in it), 0 when it may: EACCES, ENOENT, ENOTDIR, EROFS (schreiben only).
int ZugriffsFehler(const std::string& ordner, bool schreiben);

// The longest name in bytes the file system at the path takes (pathconf), NAME_MAX where it does
// not tell (or the path is not there).
long NamenslaengeHoechstens(const std::string& pfad);

// The bytes an unprivileged program may still write on the file system that holds pfad (statvfs:
// f_bavail blocks of f_frsize); nothing when it cannot be asked.
std::optional<std::uint64_t> FreieBytes(const std::string& pfad);

// What tells one file-system object from every other, also from one made later at the same place
// with the same inode number: device and inode, and the birth time where the file system keeps
// one (ext4, XFS, Btrfs, tmpfs; NTFS through ntfs-3g, which tells its creation time as the
// attribute system.ntfs_crtime), else the inode's generation where it tells it. Size and
// modification time say whether a file was written to; the change time (ctime) whether it was
// changed in any way at all: written, renamed, linked, its mode or an extended attribute set.
struct Identitaet {
  std::uint64_t geraet = 0;
  std::uint64_t inode = 0;
  std::int64_t geburtNs = 0;     // birth time in nanoseconds since 1970; 0: not known
  std::uint64_t generation = 0;  // 0: not known (or not needed, the birth time is known)
  std::int64_t groesse = 0;
  std::int64_t geaendertNs = 0;  // modification time in nanoseconds since 1970
  bool ordner = false;
  bool verknuepfung = false;
  std::int64_t statusNs = 0;  // change time (ctime) in nanoseconds since 1970; 0: not known
};

// The identity of the open object (any descriptor, O_PATH included); false when it cannot be told.
bool IdentitaetVon(int fd, Identitaet& identitaet);

// The identity of the entry `name` in the open folder `ordner`, the entry itself (a link is not
// followed); false with errno set when it cannot be told (ENOENT: no such entry).
bool IdentitaetVon(int ordner, const std::string& name, Identitaet& identitaet);

// Whether `jetzt` is the very object recorded as `damals`: the same device and inode, and the same
// birth time and generation wherever both were known.
bool DasselbeObjekt(const Identitaet& damals, const Identitaet& jetzt);

// Renames the entry `von` of the open folder `ordner` to `nach` in the same folder, never over
// anything: std::errc::file_exists when `nach` is taken. Where the file system cannot rename
// without replacing (renameat2 RENAME_NOREPLACE is refused: drivers built on the older FUSE
// interface, exFAT, FAT, NTFS), a hard link and the removal of `von` do it where links can be
// made; else `nach` is looked up right before a plain rename, which leaves a gap of one call in
// which an entry made under `nach` would be replaced.
std::error_code UmbenennenOhneErsetzen(int ordner, const std::string& von, const std::string& nach);

// One mkdir (mode 0777 before the umask). Returns an empty error_code on success,
// std::errc::file_exists when any entry of that name exists (a dangling link included).
std::error_code VerzeichnisAnlegen(const std::string& pfad);

// The same in the open folder `ordner` (a descriptor, O_PATH is enough), by the new entry's name.
// With `identitaet`, the made folder's identity, looked up right after making it without following
// a link (on the calling thread, before anything else is made; opening the folder first would
// resolve its name just the same); all 0 when it cannot be told.
std::error_code VerzeichnisAnlegen(int ordner, const std::string& name, Identitaet* identitaet = nullptr);

// Removes the folder only when it is empty (rmdir).
std::error_code LeeresVerzeichnisEntfernen(const std::string& pfad);

// Creates an empty file only when nothing of that name exists (O_CREAT | O_EXCL, mode 0666
// before the umask); an existing entry, a dangling link included, gives std::errc::file_exists
// and is left untouched.
std::error_code DateiExklusivAnlegen(const std::string& pfad);

// The same in the open folder `ordner` (a descriptor, O_PATH is enough), by the new file's name.
// With `identitaet`, the made file's identity, taken from the descriptor that made it.
// With `vorlage` (an open regular file, -1 for none), the new file is made exclusively just the
// same and then gets a copy of the template's content (InhaltKopieren) before its identity is
// taken, so size and modification time are those of the copy. When the copy fails, the new file is
// removed again (while its name still holds it) and the copy's error is returned.
std::error_code DateiExklusivAnlegen(int ordner, const std::string& name, Identitaet* identitaet = nullptr,
                                     int vorlage = -1);

// Copies the whole content of the open regular file `quelle` (from its start to its end, whatever
// its offset) into the empty file `ziel`, opened for writing: shared blocks where the file system
// can (FICLONE: Btrfs, XFS, bcachefs), else copy_file_range, else read and write. Neither file's
// offset is used or moved, so several threads may copy from one `quelle` at once. A failure
// (ENOSPC, EDQUOT, EIO ...) is returned; `ziel` may then hold part of the content.
std::error_code InhaltKopieren(int quelle, int ziel);

struct VerzeichnisEintrag {
  std::string_view name;         // the stored bytes; valid only during the call
  bool istVerzeichnis = false;   // a folder, following symbolic links
  bool istVerknuepfung = false;  // the entry itself is a symbolic link
};

// Calls eintrag for each entry except "." and ".." in the order the file system delivers them;
// eintrag returns false to stop. Returns the error when the folder cannot be opened (then eintrag
// is never called) or the listing breaks off.
std::error_code VerzeichnisLesen(const std::string& ordner,
                                 const std::function<bool(const VerzeichnisEintrag&)>& eintrag);

// Threads worth giving to work on folders: one per core, at most four (beyond that the file
// system, not the processor, sets the pace).
unsigned OrdnerFaeden();

// Calls worth making at once on the folder and below it: on a network or FUSE file system
// (NFS, SMB/CIFS, sshfs and every other FUSE file system, 9p, Ceph, AFS and the like) each call
// waits for a round trip, and calls into different folders overlap there, so kNetzFaeden; on any
// other file system OrdnerFaeden(). The folder's file system type comes from statfs.
inline constexpr unsigned kNetzFaeden = 8;
unsigned FaedenFuer(const std::string& ordner);

// Reads from fd to its end, or until text holds at least `hoechstens` bytes, appending to text; a
// regular file is read into room of its size at once. False with errno set on a read error.
bool AllesLesen(int fd, std::string& text, std::size_t hoechstens = std::string::npos);

// Writes all of text to fd, writes cut short continued. False with errno set when it fails.
bool AllesSchreiben(int fd, std::string_view text);

// Syncs the folder itself, so that names made, renamed or removed in it outlast a crash; quietly
// nothing when it cannot be opened.
void OrdnerSichern(const std::string& ordner);

}  // namespace ordalis::plattform
