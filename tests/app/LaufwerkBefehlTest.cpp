// The command line on USB-stick and Windows file systems, as a script uses it: the built program
// as a process without a display, the target an image of exFAT, FAT or NTFS mounted through its
// FUSE driver (tests/Laufwerksabbild.h). What --vorschau says of random lists is what
// --herstellen --ausfuehrlich makes and reports, what its record holds and what undo takes back;
// a folder structure is copied name for name, and what the drive cannot hold is said line by line.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "Befehlslauf.h"
#include "Ordnerinhalt.h"
#include "tests/Laufwerksabbild.h"

using namespace ordalis::test;

namespace fs = std::filesystem;

namespace {

bool Da(const std::string& pfad) {
  struct stat st;
  return ::lstat(pfad.c_str(), &st) == 0;
}

// A list of names typed as a user might on such a drive: case variants, umlauts, characters the
// typed lines lose, names the drive refuses, folders below others.
QByteArray ZufallsListe(std::mt19937& zufall) {
  static const char* const teile[] = {"Brief", "BRIEF", "brief", "Ärger", "ÄRGER", "ärger", "Akte", "AKTE", "Innen",
                                      "INNEN", "µ", "Μ", "x.", "CON", "nul.txt", "Rech?nung", "RECH:NUNG",
                                      "  Leer  ", "ǅ", "Ǆ", "straße", "STRASSE", "???", "ⱥ", "Ⱥ"};
  QByteArray liste;
  const int zeilen = std::uniform_int_distribution<int>(20, 60)(zufall);
  for (int z = 0; z < zeilen; ++z) {
    const int tiefe = std::uniform_int_distribution<int>(0, 3)(zufall);
    for (int t = 0; t < tiefe; ++t) {
      if (t > 0) liste += std::uniform_int_distribution<int>(0, 3)(zufall) == 0 ? "\\" : "/";
      liste += teile[std::uniform_int_distribution<std::size_t>(0, std::size(teile) - 1)(zufall)];
    }
    liste += '\n';
  }
  return liste;
}

}  // namespace

class LaufwerkBefehlTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(ordner_.isValid());
    umgebung_ = OhneAnzeige(ordner_.path() + "/konfiguration");
    umgebung_.insert("XDG_STATE_HOME", ordner_.path() + "/zustand");
  }
  void cleanupTestCase() { QVERIFY(!QDir(ordner_.path() + "/konfiguration").exists()); }

  // Random lists on each drive, folders and files: --herstellen --ausfuehrlich names exactly the
  // lines --vorschau calls neu or bereinigt, in their order, and reports exactly those it calls
  // ungueltig, with the same reason; what it made is on the drive, nothing else is, its record
  // holds each entry, and undo leaves the drive as it was.
  void zufallslistenWieVorschau_data() {
    QTest::addColumn<int>("art");
    for (const Abbildart art : {Abbildart::Exfat, Abbildart::Fat, Abbildart::NtfsWindowsNamen})
      QTest::newRow(Name(art)) << static_cast<int>(art);
  }
  void zufallslistenWieVorschau() {
    QFETCH(int, art);
    Laufwerksabbild abbild(static_cast<Abbildart>(art), 16);
    LAUFWERK_BEREIT(abbild);
    std::mt19937 zufall(20241 + art);
    for (int runde = 0; runde < 6; ++runde) {
      const bool dateien = runde % 3 == 2;
      const QString wie = QStringLiteral("Runde %1%2").arg(runde).arg(dateien ? ", Dateien" : "");
      // A folder of its own each time: for about a second after an entry is removed, the kernel
      // may still find it under another spelling of its name.
      const std::string ziel = abbild.Pfad() + "/Runde " + std::to_string(runde);
      fs::create_directories(ziel + "/Brief");
      fs::create_directories(ziel + "/Akte/Innen");
      { std::ofstream(ziel + "/notiz") << "Inhalt"; }
      const std::set<std::string> vorher = Inhalt(ziel);
      const QByteArray liste = ZufallsListe(zufall);
      QStringList art{QString::fromStdString(ziel)};
      if (dateien) art << "D";

      const Lauf vorschau = Ausfuehren(QStringList{"--vorschau"} + art, liste);
      QVERIFY2(vorschau.status == 0, qPrintable(wie + ": " + vorschau.fehler));
      QByteArrayList gemacht, gemeldet;
      for (const QByteArray& zeile : Zeilen(vorschau.aus)) {
        const QByteArrayList felder = zeile.split('\t');
        if (felder[0] == "neu" || felder[0] == "bereinigt") gemacht << felder[1];
        if (felder[0] == "ungueltig") gemeldet << felder[1] + '\t' + felder[2];
      }
      if (!gemeldet.isEmpty())
        gemeldet << QByteArray("ordalis: ") + QByteArray::number(gemeldet.size()) +
                        (gemeldet.size() == 1 ? " Name" : " Namen") + " nicht hergestellt";

      const Lauf lauf = Ausfuehren(QStringList{"--herstellen", "--ausfuehrlich"} + art, liste);
      QVERIFY2(Zeilen(lauf.aus) == gemacht, qPrintable(wie + ":\n" + lauf.aus + "\nstatt\n" + gemacht.join('\n')));
      QVERIFY2(Zeilen(lauf.fehler) == gemeldet,
               qPrintable(wie + ":\n" + lauf.fehler + "\nstatt\n" + gemeldet.join('\n')));
      QCOMPARE(lauf.status, gemeldet.isEmpty() ? 0 : 2);
      for (const QByteArray& name : gemacht) QVERIFY2(Da(ziel + '/' + name.toStdString()), name.constData());
      std::set<std::string> neu;
      for (const std::string& e : Inhalt(ziel))
        if (!vorher.count(e)) neu.insert(e);

      // The record holds every entry made, no more: undo lists them and takes them back.
      const Lauf zurueck = Ausfuehren({"--rueckgaengig", QString::fromStdString(ziel), "--ja"});
      if (neu.empty()) {
        QCOMPARE(zurueck.status, 1);
        continue;
      }
      QVERIFY2(zurueck.status == 0, qPrintable(wie + ": " + zurueck.fehler));
      QCOMPARE(static_cast<std::size_t>(Zeilen(zurueck.aus).size()), 1 + neu.size());
      QVERIFY2(Inhalt(ziel) == vorher, qPrintable(wie + ": " + Zeigen(Inhalt(ziel))));
    }
  }

  // A folder's structure copied onto exFAT: each name as it is where the drive can hold it, each
  // name it cannot hold said as ungueltig with the reason, in the preview and in the run's report;
  // two source folders the drive takes for one give one folder.
  void strukturAufExfat() {
    Laufwerksabbild abbild(Abbildart::Exfat, 16);
    LAUFWERK_BEREIT(abbild);
    const std::string quelle = ordner_.path().toStdString() + "/quelle";
    for (const char* o : {"A\\B", "Rechnung 2024?", "trail ", "co:lon/innen", "Brief", "BRIEF/Innen", " lead"})
      QVERIFY(fs::create_directories(quelle + '/' + o));
    const QStringList args{QString::fromStdString(abbild.Pfad()), "--struktur", QString::fromStdString(quelle)};
    const Lauf vorschau = Ausfuehren(QStringList{"--vorschau"} + args);
    QCOMPARE(vorschau.status, 0);
    const QByteArrayList zeilen = Zeilen(vorschau.aus);
    QCOMPARE(zeilen.size(), 9);
    const QByteArrayList ungueltig = {"A\\B\tZeichen \\ ist auf diesem Laufwerk nicht erlaubt",
                                      "co:lon\tZeichen : ist auf diesem Laufwerk nicht erlaubt",
                                      "co:lon/innen\tZeichen : ist auf diesem Laufwerk nicht erlaubt",
                                      "Rechnung 2024?\tZeichen ? ist auf diesem Laufwerk nicht erlaubt"};
    QByteArrayList rest;
    for (const QByteArray& z : zeilen)
      if (!ungueltig.contains(z.mid(z.startsWith("ungueltig\t") ? 10 : 0))) rest << z;
    QCOMPARE(rest.size(), 5);
    for (const char* z : {"neu\ttrail ", "neu\t lead", "neu\tBRIEF/Innen"}) QVERIFY2(rest.contains(z), z);
    // "Brief" and "BRIEF" in German order: the first is made, the second is the same folder.
    const qsizetype erster = std::max(zeilen.indexOf("neu\tBrief"), zeilen.indexOf("neu\tBRIEF"));
    QVERIFY(erster >= 0);
    const QByteArray zweiter = zeilen[erster] == "neu\tBrief" ? "BRIEF" : "Brief";
    QVERIFY(zeilen.contains("doppelt\t" + zweiter + "\t" + QByteArray::number(erster + 1)));

    const Lauf lauf = Ausfuehren(QStringList{"--herstellen"} + args);
    QCOMPARE(lauf.status, 2);
    QByteArrayList gemeldet;
    for (const QByteArray& z : zeilen)
      if (z.startsWith("ungueltig\t")) gemeldet << z.mid(10);
    QCOMPARE(Zeilen(lauf.fehler), gemeldet + QByteArrayList{"ordalis: 4 Namen nicht hergestellt"});
    const std::set<std::string> inhalt = Inhalt(abbild.Pfad());
    QCOMPARE(inhalt.size(), 4u);
    for (const char* o : {" lead/", "trail /"}) QVERIFY2(inhalt.count(o), o);
    QVERIFY(inhalt.count("Brief/Innen/") + inhalt.count("BRIEF/Innen/") == 1);
  }

  // Runs onto a stick, then the stick unplugged and plugged in again: at the same mount point
  // through the same device node, through another one (/dev/sdc1 instead of /dev/sdb1), or at
  // another mount point. Undo finds the folder by the drive's serial, named at its place now or
  // not named at all, and removes everything still as made, as if the stick had stayed.
  void rueckgaengigNachUmstecken_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("wie");
    QTest::addColumn<bool>("ordnerNennen");
    const std::pair<Laufwerksabbild::Umsteckart, const char*> arten[] = {
        {Laufwerksabbild::Umsteckart::GleicherOrt, "gleicher Ort"},
        {Laufwerksabbild::Umsteckart::AnderesGeraet, "anderes Gerät"},
        {Laufwerksabbild::Umsteckart::AndererOrt, "anderer Ort"}};
    for (const Abbildart art : {Abbildart::Exfat, Abbildart::Fat, Abbildart::Ntfs})
      for (const auto& [wie, name] : arten)
        for (const bool nennen : {true, false})
          QTest::addRow("%s, %s, Ordner %s", Name(art), name, nennen ? "genannt" : "nicht genannt")
              << static_cast<int>(art) << static_cast<int>(wie) << nennen;
  }
  void rueckgaengigNachUmstecken() {
    QFETCH(int, art);
    QFETCH(int, wie);
    QFETCH(bool, ordnerNennen);
    Laufwerksabbild abbild(static_cast<Abbildart>(art), 16);
    LAUFWERK_BEREIT(abbild);
    const std::string vorher = abbild.Pfad() + "/Projekte";
    QVERIFY(fs::create_directories(vorher + "/Alt"));
    { std::ofstream(vorher + "/notiz") << "Inhalt"; }
    const QString q = QString::fromStdString(vorher);
    QCOMPARE(Ausfuehren({"--herstellen", q}, "K01/U1\nK01/U2\nK02\nK03/X/Y\n").status, 0);
    QCOMPARE(Ausfuehren({"--herstellen", q, "D"}, "Brief\nK01/Notiz\n").status, 0);

    QVERIFY(abbild.Umstecken(static_cast<Laufwerksabbild::Umsteckart>(wie)));
    QCOMPARE(QString::fromStdString(abbild.Fehler()), QString());
    const std::string ziel = abbild.Pfad() + "/Projekte";
    QStringList rueckgaengig{"--rueckgaengig", "--ja"};
    if (ordnerNennen) rueckgaengig << QString::fromStdString(ziel);
    for (int lauf = 0; lauf < 2; ++lauf) {
      const Lauf zurueck = Ausfuehren(rueckgaengig);
      QVERIFY2(zurueck.status == 0, qPrintable(QStringLiteral("Rückgängig %1: %2").arg(lauf + 1).arg(zurueck.fehler)));
    }
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"Alt/", "notiz"}));
  }

  // NTFS gives a folder made again at the same place the number of the removed one, also after a
  // replug; its creation time tells it apart, and it stays. A made file that got a comment (as a
  // file manager sets it) stays too. The rest goes.
  void ntfsSpaeterGeaendert() {
    Laufwerksabbild abbild(Abbildart::Ntfs, 16);
    LAUFWERK_BEREIT(abbild);
    const std::string ziel = abbild.Pfad() + "/Buch";
    QVERIFY(fs::create_directories(ziel));
    const QString q = QString::fromStdString(ziel);
    QCOMPARE(Ausfuehren({"--herstellen", q}, "K05\nK06\n").status, 0);
    QCOMPARE(Ausfuehren({"--herstellen", q, "D"}, "Notiz\nLeer\n").status, 0);
    const char kommentar[] = "Entwurf";
    QVERIFY(::setxattr((ziel + "/Notiz").c_str(), "user.xdg.comment", kommentar, sizeof kommentar - 1, 0) == 0);
    QVERIFY(abbild.Umstecken(Laufwerksabbild::Umsteckart::GleicherOrt));
    struct stat alt {}, neu {};
    QVERIFY(::stat((ziel + "/K05").c_str(), &alt) == 0);
    QVERIFY(::rmdir((ziel + "/K05").c_str()) == 0);
    QVERIFY(::mkdir((ziel + "/K05").c_str(), 0755) == 0);
    QVERIFY(::stat((ziel + "/K05").c_str(), &neu) == 0);
    if (alt.st_ino != neu.st_ino) qWarning("the folder made again has another number: the case proves less here");

    const QByteArray geaendert = "\tgeändert, bleibt erhalten";
    const Lauf dateien = Ausfuehren({"--rueckgaengig", q, "--ja"});
    QCOMPARE(dateien.status, 2);
    QVERIFY2(Zeilen(dateien.fehler).contains("Notiz" + geaendert), dateien.fehler.constData());
    const Lauf ordner = Ausfuehren({"--rueckgaengig", q, "--ja"});
    QCOMPARE(ordner.status, 2);
    QVERIFY2(Zeilen(ordner.fehler).contains("K05" + geaendert), ordner.fehler.constData());
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"K05/", "Notiz"}));
  }

  // A record that tells no serial (an older Ordalis wrote it, or the stick could not be read) and
  // a stick plugged in again as another device: undo cannot tell its entries surely and says so,
  // keeping them all, and says how to remove them anyway.
  void ohneSeriennummerNachUmstecken() {
    Laufwerksabbild abbild(Abbildart::Exfat, 16);
    LAUFWERK_BEREIT(abbild);
    const std::string ziel = abbild.Pfad() + "/Projekte";
    QVERIFY(fs::create_directories(ziel));
    QCOMPARE(Ausfuehren({"--herstellen", QString::fromStdString(ziel)}, "K01\nK02\n").status, 0);
    // The record without its laufwerk line.
    const QString ablage = umgebung_.value("XDG_STATE_HOME") + "/ordalis";
    const QStringList aufzeichnungen = QDir(ablage).entryList({"*.lauf"}, QDir::Files, QDir::Name);
    QVERIFY(!aufzeichnungen.isEmpty());
    const std::string datei = (ablage + "/" + aufzeichnungen.last()).toStdString();
    std::string text = DateiLesen(datei);
    const std::size_t zeile = text.find("\nlaufwerk\t");
    QVERIFY(zeile != std::string::npos);
    text.erase(zeile, text.find('\n', zeile + 1) - zeile);
    { std::ofstream(datei, std::ios::binary | std::ios::trunc) << text; }

    QVERIFY(abbild.Umstecken(Laufwerksabbild::Umsteckart::AnderesGeraet));
    const Lauf zurueck = Ausfuehren({"--rueckgaengig", QString::fromStdString(ziel), "--ja"});
    QCOMPARE(zurueck.status, 2);
    const QByteArray unsicher = "\tnach dem erneuten Einstecken nicht sicher erkennbar, bleibt erhalten";
    QVERIFY2(Zeilen(zurueck.fehler).contains("K01" + unsicher) && Zeilen(zurueck.fehler).contains("K02" + unsicher),
             zurueck.fehler.constData());
    QVERIFY2(zurueck.fehler.contains("von Hand entfernen"), zurueck.fehler.constData());
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"K01/", "K02/"}));
  }

 private:
  Lauf Ausfuehren(const QStringList& argumente, const QByteArray& eingabe = {}) {
    return BefehlAusfuehren(ORDALIS_PROGRAMM, argumente, umgebung_, eingabe);
  }

  QTemporaryDir ordner_;
  QProcessEnvironment umgebung_;
};

QTEST_GUILESS_MAIN(LaufwerkBefehlTest)
#include "LaufwerkBefehlTest.moc"
