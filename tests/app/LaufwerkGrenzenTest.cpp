// The command line where a drive says less than the truth: names that NTFS finds though no
// listing shows them, a drive that is full (its driver then answers "exists" or "no permission"
// for names it never made), the fixed root folder of FAT16, names in another Unicode spelling on a
// drive that compares without case, and NTFS mounted straight from an image file. The built
// program as a process, the target an image mounted through its FUSE driver
// (tests/Laufwerksabbild.h). Never may a line count as made or as there that the drive did not
// make, and where the preview can know a limit, it says so already.
#include <sys/xattr.h>

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Befehlslauf.h"
#include "Ordnerinhalt.h"
#include "tests/Laufwerksabbild.h"

using namespace ordalis::test;

namespace fs = std::filesystem;

namespace {

const QByteArray kVoll = "Kein Platz mehr auf dem Datenträger";
const QByteArray kWurzelVoll = "Der oberste Ordner eines FAT-Laufwerks fasst nicht mehr Einträge";

// Writes a file into the folder until the drive has no room left.
void Fuellen(const std::string& ordner) {
  std::ofstream datei(ordner + "/Fuellung", std::ios::binary);
  const std::string block(1 << 16, 'x');
  for (int i = 0; i < 4096 && datei.write(block.data(), static_cast<std::streamsize>(block.size())); ++i) {
  }
}

// What the preview says of each line, split into the lines made and the lines refused (with their
// reason), as --herstellen --ausfuehrlich prints and reports them.
struct Vorhersage {
  QByteArrayList gemacht, gemeldet;
};
Vorhersage AusVorschau(const QByteArray& ausgabe) {
  Vorhersage v;
  for (const QByteArray& zeile : Zeilen(ausgabe)) {
    const QByteArrayList felder = zeile.split('\t');
    if (felder[0] == "neu" || felder[0] == "bereinigt") v.gemacht << felder[1];
    if (felder[0] == "ungueltig") v.gemeldet << felder[1] + '\t' + felder[2];
  }
  return v;
}

}  // namespace

class LaufwerkGrenzenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(ordner_.isValid());
    umgebung_ = OhneAnzeige(ordner_.path() + "/konfiguration");
    umgebung_.insert("XDG_STATE_HOME", ordner_.path() + "/zustand");
  }

  // NTFS gives a long name a short one, as Windows writes it ("LANGER~1"), which the drive finds
  // but no listing shows. After a dozen lines into the same folder it is read whole; the short
  // name is still looked up: the line is "vorhanden", and a name below it goes into that folder.
  void kurznameAufNtfs() {
    Laufwerksabbild abbild(Abbildart::Ntfs, 16);
    LAUFWERK_BEREIT(abbild);
    const std::string ziel = abbild.Pfad() + "/Projekte";
    const std::string lang = ziel + "/Langer Ordnername";
    QVERIFY(fs::create_directories(lang));
    QCOMPARE(::setxattr(lang.c_str(), "system.ntfs_dos_name", "LANGER~1", 8, 0), 0);
    QByteArray liste;
    std::set<std::string> erwartet{"Langer Ordnername/", "Langer Ordnername/Innen/"};
    for (int i = 1; i <= 12; ++i) {
      liste += "Akte " + QByteArray::number(i) + "\n";
      erwartet.insert("Akte " + std::to_string(i) + "/");
    }
    liste += "LANGER~1\nLANGER~1/Innen\n";
    const QString q = QString::fromStdString(ziel);

    const QByteArrayList vorschau = Zeilen(Ausfuehren({"--vorschau", q}, liste).aus);
    QCOMPARE(vorschau.size(), 14);
    QCOMPARE(vorschau[12], QByteArray("vorhanden\tLANGER~1\tOrdner"));
    QCOMPARE(vorschau[13], QByteArray("neu\tLANGER~1/Innen"));
    const Lauf lauf = Ausfuehren({"--herstellen", q}, liste);
    QVERIFY2(lauf.status == 0, lauf.fehler.constData());
    QCOMPARE(Inhalt(ziel), erwartet);
  }

  // A full drive: every line it did not make is reported with the cause, never skipped as if it
  // were there (ntfs-3g answers "exists" to every name once it is full; fusefat answers "no
  // permission" and leaves an empty entry behind, which does not stay). A single line too.
  void vollesLaufwerk_data() {
    QTest::addColumn<int>("art");
    for (const Abbildart art : {Abbildart::NtfsWindowsNamen, Abbildart::Fat})
      QTest::newRow(Name(art)) << static_cast<int>(art);
  }
  void vollesLaufwerk() {
    QFETCH(int, art);
    Laufwerksabbild abbild(static_cast<Abbildart>(art), 16);
    LAUFWERK_BEREIT(abbild);
    const std::string ziel = abbild.Pfad() + "/Ablage";
    QVERIFY(fs::create_directory(ziel));
    Fuellen(abbild.Pfad());
    QByteArray liste;
    for (int i = 1; i <= 30; ++i) liste += "Ordner " + QByteArray::number(i) + "\n";
    const QString q = QString::fromStdString(ziel);

    const Lauf lauf = Ausfuehren({"--herstellen", q, "--ausfuehrlich"}, liste);
    const QByteArrayList gemacht = Zeilen(lauf.aus);
    QByteArrayList gemeldet = Zeilen(lauf.fehler);
    QVERIFY(!gemeldet.isEmpty());
    const QByteArray summe = gemeldet.takeLast();
    QCOMPARE(summe, "ordalis: " + QByteArray::number(gemeldet.size()) + " Namen nicht hergestellt");
    QCOMPARE(lauf.status, 2);
    QCOMPARE(gemacht.size() + gemeldet.size(), 30);
    for (const QByteArray& z : gemeldet) QVERIFY2(z.endsWith('\t' + kVoll), z.constData());
    std::set<std::string> erwartet;
    for (const QByteArray& name : gemacht) erwartet.insert(name.toStdString() + "/");
    QCOMPARE(Inhalt(ziel), erwartet);

    const Lauf einzeln = Ausfuehren({"--herstellen", q}, "Einzeln\n");
    QCOMPARE(einzeln.status, 2);
    QCOMPARE(Zeilen(einzeln.fehler),
             (QByteArrayList{"Einzeln\t" + kVoll, "ordalis: 1 Name nicht hergestellt"}));
    QCOMPARE(Inhalt(ziel), erwartet);
  }

  // Each folder takes a cluster of FAT: with three clusters free, the preview says that three of
  // five new folders fit and the other two find the drive full, and the run does just that.
  void fatFreieCluster() {
    Laufwerksabbild abbild(Abbildart::Fat, 16);
    LAUFWERK_BEREIT(abbild);
    const std::string ziel = abbild.Pfad() + "/Ablage";
    QVERIFY(fs::create_directory(ziel));
    // Three files of one byte take a cluster each; the rest is filled; then the three go.
    for (const char* name : {"/k1", "/k2", "/k3"}) std::ofstream(abbild.Pfad() + name) << 'x';
    Fuellen(abbild.Pfad());
    for (const char* name : {"/k1", "/k2", "/k3"}) QVERIFY(fs::remove(abbild.Pfad() + name));
    const QByteArray liste = "A\nB\nC\nD\nE\n";
    const QString q = QString::fromStdString(ziel);

    const Vorhersage v = AusVorschau(Ausfuehren({"--vorschau", q}, liste).aus);
    QCOMPARE(v.gemacht, (QByteArrayList{"A", "B", "C"}));
    QCOMPARE(v.gemeldet, (QByteArrayList{"D\t" + kVoll, "E\t" + kVoll}));
    const Lauf lauf = Ausfuehren({"--herstellen", q, "--ausfuehrlich"}, liste);
    QCOMPARE(Zeilen(lauf.aus), v.gemacht);
    QCOMPARE(Zeilen(lauf.fehler), v.gemeldet + QByteArrayList{"ordalis: 2 Namen nicht hergestellt"});
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"A/", "B/", "C/"}));
  }

  // FAT16 keeps its root folder apart, 512 entries of 32 bytes; a long name takes one for each 13
  // characters and one more. The preview counts them: "Ordner mit langem Namen 1" to "… 99" take 3
  // (297 for 99 names), from "… 100" on 4, so 53 more fit and line 153 on is refused, by the run
  // as by the preview. A folder below is not limited.
  void fat16Wurzel() {
    Laufwerksabbild abbild(Abbildart::Fat16, 16);
    LAUFWERK_BEREIT(abbild);
    QByteArray liste;
    for (int i = 1; i <= 300; ++i) liste += "Ordner mit langem Namen " + QByteArray::number(i) + "\n";
    liste += "Ordner mit langem Namen 1/Darunter\n";
    const QString q = QString::fromStdString(abbild.Pfad());

    const Lauf vorschau = Ausfuehren({"--vorschau", q}, liste);
    const Vorhersage v = AusVorschau(vorschau.aus);
    QCOMPARE(v.gemacht.size(), 153);
    QCOMPARE(v.gemacht[151], QByteArray("Ordner mit langem Namen 152"));
    QCOMPARE(v.gemacht.back(), QByteArray("Ordner mit langem Namen 1/Darunter"));
    QCOMPARE(v.gemeldet.size(), 148);
    QCOMPARE(v.gemeldet.front(), "Ordner mit langem Namen 153\t" + kWurzelVoll);

    const Lauf lauf = Ausfuehren({"--herstellen", q, "--ausfuehrlich"}, liste);
    QCOMPARE(Zeilen(lauf.aus), v.gemacht);
    QCOMPARE(Zeilen(lauf.fehler), v.gemeldet + QByteArrayList{"ordalis: 148 Namen nicht hergestellt"});
    QCOMPARE(lauf.status, 2);
    QCOMPARE(Inhalt(abbild.Pfad()).size(), std::size_t{153});
    // 509 entries taken: a name of 13 characters at most (2 entries) still fits, a longer one not.
    const QByteArray danach = "Ordner mit langem Namen 301\nKurz\n";
    QCOMPARE(Zeilen(Ausfuehren({"--vorschau", q}, danach).aus),
             (QByteArrayList{"ungueltig\tOrdner mit langem Namen 301\t" + kWurzelVoll, "neu\tKurz"}));
    QCOMPARE(Ausfuehren({"--herstellen", q}, danach).status, 2);
    QVERIFY(Inhalt(abbild.Pfad()).count("Kurz/"));
  }

  // On a drive that compares names without case, a name stored in another Unicode spelling (the
  // letter and its mark apart, as macOS writes them) is the same name in any case: no second
  // folder that looks the same is made beside it, a name below goes into it. (lowntfs-3g shows
  // every name in lower case, so the names here are.)
  void gleichAussehend_data() {
    QTest::addColumn<int>("art");
    for (const Abbildart art : {Abbildart::Exfat, Abbildart::NtfsOhneFall})
      QTest::newRow(Name(art)) << static_cast<int>(art);
  }
  void gleichAussehend() {
    QFETCH(int, art);
    Laufwerksabbild abbild(static_cast<Abbildart>(art), 16);
    LAUFWERK_BEREIT(abbild);
    const std::string ziel = abbild.Pfad();
    const std::string aerger = "a\xCC\x88rger", oel = "o\xCC\x88l", angstroem = "a\xCC\x8Angstro\xCC\x88m";
    for (const std::string& o : {aerger, oel, angstroem}) QVERIFY(fs::create_directory(ziel + '/' + o));
    const QByteArray liste = "ÄRGER/neu\nÖL\nöl\nÅNGSTRÖM/innen\nÄrger\n";
    const QString q = QString::fromStdString(ziel);

    const QByteArrayList vorschau = Zeilen(Ausfuehren({"--vorschau", q}, liste).aus);
    QCOMPARE(vorschau, (QByteArrayList{"neu\t" + QByteArray::fromStdString(aerger) + "/neu",
                                       "vorhanden\t" + QByteArray::fromStdString(oel) + "\tOrdner",
                                       "doppelt\t" + QByteArray::fromStdString(oel) + "\t2",
                                       "neu\t" + QByteArray::fromStdString(angstroem) + "/innen",
                                       "vorhanden\t" + QByteArray::fromStdString(aerger) + "\tOrdner"}));
    const Lauf lauf = Ausfuehren({"--herstellen", q}, liste);
    QVERIFY2(lauf.status == 0, lauf.fehler.constData());
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{aerger + "/", aerger + "/neu/", oel + "/", angstroem + "/",
                                                   angstroem + "/innen/"}));
  }

  // ntfs-3g mounted straight from an image file (the mount's type is plain "fuse"): its rules hold
  // as through a loop device, and the files NTFS keeps at its root are known in advance.
  void ntfsAusDatei() {
    Laufwerksabbild abbild(Abbildart::NtfsAusDatei, 16);
    LAUFWERK_BEREIT(abbild);
    const QByteArray liste = "CON\na.\nNUL.txt\n$Extend/x\n$mft/y\nGut\n";
    const QByteArrayList ungueltig = {"CON\tName CON ist auf diesem Laufwerk nicht erlaubt",
                                      "a.\tPunkt am Ende ist auf diesem Laufwerk nicht erlaubt",
                                      "NUL.txt\tName NUL ist auf diesem Laufwerk nicht erlaubt",
                                      "$Extend/x\tName $Extend ist auf diesem Laufwerk nicht erlaubt",
                                      "$mft/y\tName $MFT ist auf diesem Laufwerk nicht erlaubt"};
    const QString q = QString::fromStdString(abbild.Pfad());

    const Vorhersage v = AusVorschau(Ausfuehren({"--vorschau", q}, liste).aus);
    QCOMPARE(v.gemeldet, ungueltig);
    QCOMPARE(v.gemacht, QByteArrayList{"Gut"});
    const Lauf lauf = Ausfuehren({"--herstellen", q}, liste);
    QCOMPARE(lauf.status, 2);
    QCOMPARE(Zeilen(lauf.fehler), ungueltig + QByteArrayList{"ordalis: 5 Namen nicht hergestellt"});
    QCOMPARE(Inhalt(abbild.Pfad()), std::set<std::string>{"Gut/"});
  }

 private:
  Lauf Ausfuehren(const QStringList& argumente, const QByteArray& eingabe = {}) {
    return BefehlAusfuehren(ORDALIS_PROGRAMM, argumente, umgebung_, eingabe);
  }

  QTemporaryDir ordner_;
  QProcessEnvironment umgebung_;
};

QTEST_GUILESS_MAIN(LaufwerkGrenzenTest)
#include "LaufwerkGrenzenTest.moc"
