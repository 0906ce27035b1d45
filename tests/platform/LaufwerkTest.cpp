// Which drive holds a folder, found out on real mounts: an image of each Windows file system
// mounted through its FUSE driver, a folder of the ordinary file system, a folder below a mount
// that does not exist yet, a bind mount of a folder inside a drive. And the rules the planner
// takes from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lib/Laufwerksregeln.h"
#include "platform/Laufwerk.h"
#include "tests/Laufwerksabbild.h"

namespace ordalis {
namespace {

namespace fs = std::filesystem;
using test::Abbildart;
using test::Laufwerksabbild;

bool HatOption(const std::string& optionen, const std::string& option) {
  return ("," + optionen + ",").find("," + option + ",") != std::string::npos;
}

TEST(LaufwerkVon, EachFuseDriver) {
  struct Fall {
    Abbildart art;
    const char* typ;
    const char* programm;
    const char* inhalt;
    const char* option;  // among the options, or ""
    const char* dateisystem;
    Faltart faltart;
    bool windowsZeichen;
  };
  const Fall faelle[] = {
      {Abbildart::Exfat, "fuseblk", "mount.exfat-fuse", "exfat", "", "exFAT", Faltart::Exfat, true},
      {Abbildart::Fat, "fuse.fusefat", "", "", "", "FAT", Faltart::Unicode, true},
      {Abbildart::Ntfs, "fuseblk", "ntfs-3g", "ntfs", "", "NTFS", Faltart::Keine, false},
      {Abbildart::NtfsWindowsNamen, "fuseblk", "ntfs-3g", "ntfs", "windows_names", "NTFS", Faltart::Keine, true},
      {Abbildart::NtfsOhneFall, "fuseblk", "lowntfs-3g", "ntfs", "ignore_case", "NTFS", Faltart::Unicode, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(test::Name(f.art));
    Laufwerksabbild abbild(f.art, 16);
    LAUFWERK_BEREIT(abbild);
    // The mount point, a folder that does not exist yet below it (the nearest one above counts).
    for (const std::string& pfad : {abbild.Pfad(), abbild.Pfad() + "/neu/tiefer/"}) {
      SCOPED_TRACE(pfad);
      const std::optional<plattform::Laufwerk> l = plattform::LaufwerkVon(pfad);
      ASSERT_TRUE(l.has_value());
      EXPECT_EQ(l->typ, f.typ);
      EXPECT_EQ(l->einhaengepunkt, abbild.Pfad());  // "Stick A": a blank, "\040" in mountinfo
      EXPECT_TRUE(l->vonDerWurzel);
      EXPECT_EQ(l->programm, f.programm);
      EXPECT_EQ(l->inhalt, f.inhalt);
      if (*f.option != '\0') EXPECT_TRUE(HatOption(l->optionen, f.option)) << l->optionen;
      EXPECT_FALSE(HatOption(l->optionen, "windows_names") && f.art != Abbildart::NtfsWindowsNamen) << l->optionen;
      if (l->typ == "fuseblk") EXPECT_EQ(l->quelle, abbild.Geraet());
      const Laufwerksregeln r = RegelnFuer(*l);
      EXPECT_EQ(r.dateisystem, f.dateisystem);
      EXPECT_EQ(r.faltart, f.faltart);
      EXPECT_EQ(r.windowsZeichen, f.windowsZeichen);
      EXPECT_EQ(r.verborgeneNamenIn, r.dateisystem == "NTFS" ? abbild.Pfad() : "");
    }
  }
}

// A folder of an NTFS drive mounted on its own shows the drive from that folder: the names hidden
// in the volume's root are not in it.
TEST(LaufwerkVon, FolderOfADriveMountedElsewhere) {
  Laufwerksabbild abbild(Abbildart::NtfsWindowsNamen, 16);
  LAUFWERK_BEREIT(abbild);
  fs::create_directory(abbild.Pfad() + "/innen");
  const std::string woanders = abbild.Pfad() + "/../woanders";
  fs::create_directory(woanders);
  ASSERT_EQ(test::BefehlLaufen({"mount", "--bind", abbild.Pfad() + "/innen", woanders}).status, 0);
  const std::optional<plattform::Laufwerk> l = plattform::LaufwerkVon(woanders);
  const Laufwerksregeln r = LaufwerksregelnVon(woanders);
  test::BefehlLaufen({"umount", woanders});
  ASSERT_TRUE(l.has_value());
  EXPECT_EQ(l->typ, "fuseblk");
  EXPECT_FALSE(l->vonDerWurzel);
  EXPECT_EQ(r.dateisystem, "NTFS");
  EXPECT_TRUE(r.geraetenamen);
  EXPECT_EQ(r.verborgeneNamenIn, "");
}

// The temporary folder lies on an ordinary Linux file system: no rules.
TEST(LaufwerkVon, OrdinaryFolder) {
  const std::optional<plattform::Laufwerk> l = plattform::LaufwerkVon(fs::temp_directory_path().string());
  ASSERT_TRUE(l.has_value());
  EXPECT_FALSE(l->typ.empty());
  EXPECT_EQ(l->programm, "");
  EXPECT_EQ(LaufwerksregelnVon(fs::temp_directory_path().string()).dateisystem, "");
  EXPECT_EQ(LaufwerksregelnVon("/").dateisystem, "");
}

}  // namespace
}  // namespace ordalis
