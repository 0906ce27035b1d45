// Laufwerk: which file system and driver hold a folder, found out without touching anything in
// it (a probe that makes and removes a name would show in a file manager watching the folder).
//
// The folder's mount is the line of /proc/self/mountinfo with the device number stat gives, the
// longest mount point above the folder among several: it tells the file system's type and its
// options. A FUSE mount of a block device says only "fuseblk" and keeps the driver's options to
// itself (ntfs-3g's windows_names shows nowhere in mountinfo), so for it the serving program is
// looked for among the command lines in /proc: the process whose arguments name the mount's
// device and whose program is a known FUSE driver (ntfs-3g, lowntfs-3g, exfat-fuse, also called
// as mount.*), with its -o options. What the device holds comes from its first sector where it
// may be read (root, group disk), else from udev's record of the device (ID_FS_TYPE).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ordalis::plattform {

struct Laufwerk {
  std::string typ;             // as mountinfo names it: "ext4", "vfat", "exfat", "ntfs3", "fuseblk", "fuse.fusefat"
  std::string quelle;          // the mount's source: "/dev/sdb1"
  std::string einhaengepunkt;  // where it is mounted: "/media/anna/STICK"
  bool vonDerWurzel = true;    // the mount shows the file system from its root, not one of its folders
  // The mount's options, the file system's and, for a FUSE driver found, its -o options, in this
  // order, comma-separated: "rw,nosuid,...,allow_other,windows_names".
  std::string optionen;
  std::string programm;        // FUSE: the driver's program name without its folder ("ntfs-3g"), else empty
  std::string inhalt;          // fuseblk (and "fuse" of an image file): the file system it holds, "exfat", "ntfs" or "vfat"; empty when unknown
  // FAT12 and FAT16 (from the boot sector, where the device may be read): the root folder's fixed
  // number of 32-byte entries (512 as mkfs.vfat makes it), of which a volume label takes one; 0
  // for FAT32, other file systems and a device that cannot be read.
  unsigned fatWurzelPlaetze = 0;
  bool fatBezeichnung = false;
  // FAT12, FAT16 and FAT32 (from the boot sector as well): the bytes of a cluster, of which every
  // folder takes at least one; 0 when unknown.
  unsigned fatClusterBytes = 0;
};

// The drive that holds the path, or the nearest folder above it that exists; nothing when no
// mount of it is found (no /proc).
std::optional<Laufwerk> LaufwerkVon(const std::string& pfad);

// Where a folder lies on a drive that tells its serial, so that it is found again after the drive
// was unplugged and plugged in again, on another device node or at another mount point.
struct Laufwerksort {
  // The drive: its file system and serial, as its boot sector or superblock holds it (read where
  // the device may be read: root, group disk), else as udev recorded it: "exfat:1234ABCD",
  // "vfat:ABCD1234", "ntfs:0123456789ABCDEF", "uuid:<the file system's UUID>" for the others.
  std::string kennung;
  std::string pfad;            // the folder's path on the drive, from its root, with a trailing '/'
  std::string einhaengepunkt;  // where the drive is mounted now
};

// The place of the existing folder `ordner` (absolute); nothing when its drive tells no serial
// (a network share, tmpfs, a device that cannot be read and that udev does not know).
std::optional<Laufwerksort> LaufwerksortVon(const std::string& ordner);

// Where the drive `kennung` is mounted now, its root shown there: the mount points, several when
// it is mounted more than once.
std::vector<std::string> EinhaengepunkteVon(const std::string& kennung);

}  // namespace ordalis::plattform
