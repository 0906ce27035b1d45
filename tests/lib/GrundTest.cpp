// The reason of a refused line: its German text for every kind, and the drive's faults and the
// system's errors kept whole in four bytes.
#include "lib/Grund.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "lib/Laufwerksregeln.h"

namespace ordalis {
namespace {

TEST(Grund, TextOfEveryKind) {
  struct Fall {
    Grund grund;
    Text text;
  };
  const std::vector<Fall> faelle = {
      {{}, U""},
      {{Grund::Art::NameMitPunkt}, U"Name enthält . oder .."},
      {{Grund::Art::NichtAbsolut}, U"Kein absoluter Pfad"},
      {{Grund::Art::KeinName}, U"Nach dem Bereinigen bleibt kein Name"},
      {{Grund::Art::Steuerzeichen}, U"Steuerzeichen im Namen"},
      {{Grund::Art::KeinUtf8}, U"Kein gültiges UTF-8 im Namen"},
      {{Grund::Art::FatWurzelVoll}, U"Der oberste Ordner eines FAT-Laufwerks fasst nicht mehr Einträge"},
      {Grund::Systemfehler(ENAMETOOLONG), U"Name zu lang"},
      {Grund::Systemfehler(EACCES), U"Keine Berechtigung"},
      {Grund::Systemfehler(ENOTDIR), U"Ein Teil des Pfades ist eine Datei"},
      {Grund::Systemfehler(EDQUOT), U"Speicherkontingent erschöpft"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(NachUtf8(GrundText(f.grund)), NachUtf8(f.text));
  EXPECT_FALSE(Grund());
  EXPECT_TRUE(Grund::Systemfehler(EINVAL));
}

// Every fault of a name on the drive comes back as it went in, the largest character included.
TEST(Grund, DriveFaultsKeptWhole) {
  const std::vector<Namensfehler> fehler = {
      {Namensfehlerart::Zeichen, U':'},         {Namensfehlerart::Zeichen, U'\U0010FFFF'},
      {Namensfehlerart::Steuerzeichen, U'\x1f'}, {Namensfehlerart::KeinUtf8, 0},
      {Namensfehlerart::ZuLang, 0},             {Namensfehlerart::ZuVieleBytes, 0},
      {Namensfehlerart::PunktAmEnde, 0},        {Namensfehlerart::LeerAmEnde, 0},
      {Namensfehlerart::Geraetename, 0},        {Namensfehlerart::Geraetename, 29},
      {Namensfehlerart::Systemname, 10},
  };
  for (const Namensfehler& f : fehler) {
    const Grund grund = Grund::Laufwerk(f);
    EXPECT_EQ(grund.art, Grund::Art::Laufwerk);
    EXPECT_EQ(NachUtf8(GrundText(grund)), NachUtf8(FehlerText(f))) << static_cast<int>(f.art) << " " << static_cast<unsigned>(f.wert);
  }
  EXPECT_NE(Grund::Laufwerk({Namensfehlerart::Zeichen, U':'}), Grund::Laufwerk({Namensfehlerart::Zeichen, U'*'}));
  EXPECT_NE(Grund::Laufwerk({Namensfehlerart::Geraetename, 1}), Grund::Laufwerk({Namensfehlerart::Systemname, 1}));
}

}  // namespace
}  // namespace ordalis
