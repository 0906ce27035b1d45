// The command line's run on a slow share (langsamfs: a FUSE file system, each call delayed, where
// Ordalis makes many calls at once) against the same run on a plain local folder: for random lists
// over random folders, files and links, --herstellen makes the same entries, prints the same names
// and failure report, ends with the same status and records the same undo record, whose
// identities name the entries made on the share; --rueckgaengig then takes back the same on both.
// Runs made side by side make entries in another order than a run line by line, but record them
// in the order of the lines: the records and what undo names are compared as they are.
#include <sys/stat.h>

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Befehlslauf.h"
#include "Ordnerinhalt.h"
#include "lib/Protokollformat.h"
#include "platform/Dateisystem.h"
#include "tests/hilfen/LangsamesDateisystem.h"

using namespace ordalis;
using namespace ordalis::test;

namespace fs = std::filesystem;

namespace {

// A small random tree of folders, files and links (relative: to nothing, or to a folder made
// before), the same for the same seed.
void ZufallsBaum(const std::string& wurzel, unsigned saat) {
  std::mt19937 zufall(saat);
  const char* namen[] = {"a", "b", "ab", "A", "a.txt", "b.txt"};
  std::vector<std::string> ordner{""};
  const int anzahl = static_cast<int>(zufall() % 9);
  for (int i = 0; i < anzahl; ++i) {
    const std::string oben = ordner[zufall() % ordner.size()];
    const std::string pfad = oben + namen[zufall() % 6];
    const std::string ganz = wurzel + "/" + pfad;
    if (fs::exists(fs::symlink_status(ganz))) continue;
    switch (zufall() % 4) {
      case 0: std::ofstream(ganz) << ""; break;
      case 1: {
        // From the link's folder up to the root, then down to a folder made before.
        std::string ziel = "nirgends";
        if (zufall() % 2 != 0) {
          ziel.clear();
          for (char c : oben)
            if (c == '/') ziel += "../";
          ziel += ordner[zufall() % ordner.size()];
          if (ziel.empty()) ziel = ".";
        }
        fs::create_symlink(ziel, ganz);
        break;
      }
      default:
        fs::create_directory(ganz);
        ordner.push_back(pfad + "/");
    }
  }
}

// Up to 30 lines of up to 8 characters: folders below each other, repeats, names that differ only
// in case, characters that are removed, '\', '.' and "..", blanks, a TAB (refused), umlauts.
QByteArray ZufallsListe(std::mt19937& zufall) {
  const char* zeichen[] = {"a", "b", "A", "/", "/", "\\", ".", "?", " ", "x", "\xc3\xa4", "\t"};
  QByteArray liste;
  const unsigned zeilen = zufall() % 30;
  for (unsigned z = 0; z < zeilen; ++z) {
    const unsigned laenge = zufall() % 8;
    for (unsigned i = 0; i < laenge; ++i) liste += zeichen[zufall() % std::size(zeichen)];
    liste += '\n';
  }
  return liste;
}

// What a run and its undo gave, as one text to compare, with the target's path replaced by ZIEL.
struct Ausgang {
  QString text;
  bool gemacht = false;    // the run made something
  bool gemeldet = false;   // the run reported a name not made
};

QString Ersetzt(const QByteArray& ausgabe, const std::string& ziel) {
  return QString::fromUtf8(ausgabe).replace(QString::fromStdString(ziel), QStringLiteral("ZIEL"));
}

// The single finished record in the records' folder, read.
std::optional<Laufprotokoll> Aufzeichnung(const std::string& zustand) {
  std::error_code fehler;
  for (const auto& e : fs::directory_iterator(zustand + "/ordalis", fehler)) {
    if (e.path().extension() != ".lauf") continue;
    std::ifstream datei(e.path(), std::ios::binary);
    std::stringstream text;
    text << datei.rdbuf();
    return ProtokollLesen(text.str(), false);
  }
  return std::nullopt;
}

// The record: kind, state, target; whether every folder comes before what is in it; and each
// entry, in the record's order (that of the lines, also for runs made side by side), with whether
// its identity names the object now at its place (what undo relies on).
QString AufzeichnungText(const std::optional<Laufprotokoll>& p, const std::string& ziel) {
  if (!p) return QStringLiteral("keine Aufzeichnung\n");
  QString text = QStringLiteral("art %1 stand %2 ziel %3\n")
                     .arg(p->dateien ? 'D' : 'V')
                     .arg(static_cast<int>(p->stand))
                     .arg(p->ziel == ziel + "/" ? QStringLiteral("ZIEL") : QString::fromStdString(p->ziel));
  std::set<std::string> schon;
  bool geordnet = true;
  QStringList eintraege;
  for (const ProtokollEintrag& e : p->eintraege) {
    const std::size_t schnitt = e.pfad.rfind('/');
    geordnet = geordnet && (schnitt == std::string::npos || schnitt == 0 || schon.count(e.pfad.substr(0, schnitt)) > 0 ||
                            fs::exists(ziel + "/" + e.pfad.substr(0, schnitt)));
    schon.insert(e.pfad);
    plattform::Identitaet jetzt;
    const bool da = plattform::IdentitaetVon(AT_FDCWD, ziel + "/" + e.pfad, jetzt);
    const bool bekannt = e.identitaet.inode != 0 && e.identitaet.geraet != 0;
    eintraege << QStringLiteral("e %1 %2 %3")
                     .arg(e.ordner ? 'V' : 'D')
                     .arg(QString::fromStdString(e.pfad))
                     .arg(da && bekannt && plattform::DasselbeObjekt(e.identitaet, jetzt) && jetzt.ordner == e.ordner
                              ? QStringLiteral("dasselbe")
                              : QStringLiteral("ANDERES"));
  }
  text += QStringLiteral("geordnet %1\n").arg(geordnet ? QStringLiteral("ja") : QStringLiteral("NEIN"));
  return text + eintraege.join('\n') + '\n';
}

// What undo printed, in its order (from the record's), the time of the run left out.
QString RueckgaengigText(const QByteArray& ausgabe, const std::string& ziel) {
  QStringList zeilen = Ersetzt(ausgabe, ziel).split('\n');
  static const QRegularExpression zeit(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"));
  for (QString& z : zeilen) z.replace(zeit, QStringLiteral("ZEIT"));
  return zeilen.join('\n');
}

// Runs the list into ziel (records in zustand), then undoes it; `inhalt` is where the entries
// are read without delay (the backing folder of a share).
Ausgang HerstellenUndZuruecknehmen(const std::string& ziel, const std::string& inhalt, const std::string& zustand,
                                   const QByteArray& liste, bool dateien, bool txt) {
  QProcessEnvironment umgebung = OhneAnzeige(QString::fromStdString(zustand + "/konfiguration"));
  umgebung.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString(zustand));
  QStringList argumente{QStringLiteral("--herstellen"), QString::fromStdString(ziel),
                        dateien ? QStringLiteral("D") : QStringLiteral("V"), QStringLiteral("--ausfuehrlich")};
  if (txt) argumente << QStringLiteral("--txt");
  const std::set<std::string> vorher = Inhalt(inhalt);
  const Lauf lauf = BefehlAusfuehren(QStringLiteral(ORDALIS_PROGRAMM), argumente, umgebung, liste);
  const std::set<std::string> nachher = Inhalt(inhalt);
  const QString aufgezeichnet = AufzeichnungText(Aufzeichnung(zustand), ziel);
  const Lauf zurueck = BefehlAusfuehren(QStringLiteral(ORDALIS_PROGRAMM),
                                        {QStringLiteral("--rueckgaengig"), QString::fromStdString(ziel),
                                         QStringLiteral("--ja")},
                                        umgebung);
  Ausgang a;
  a.gemacht = nachher != vorher;
  a.gemeldet = lauf.status == 2;
  a.text = QStringLiteral("status %1\nausgabe\n%2fehler\n%3inhalt %4\n")
               .arg(lauf.status)
               .arg(Ersetzt(lauf.aus, ziel), Ersetzt(lauf.fehler, ziel), Zeigen(nachher));
  a.text += aufgezeichnet;
  a.text += QStringLiteral("rueckgaengig %1\nausgabe\n%2\nfehler\n%3wie vorher %4\n")
                .arg(zurueck.status)
                .arg(RueckgaengigText(zurueck.aus, ziel), Ersetzt(zurueck.fehler, ziel))
                .arg(Inhalt(inhalt) == vorher ? QStringLiteral("ja") : Zeigen(Inhalt(inhalt)));
  return a;
}

// The first line in which the two texts differ, both ways, for the failure message.
QString ErsteAbweichung(const QString& freigabe, const QString& platte) {
  const QStringList a = freigabe.split('\n'), b = platte.split('\n');
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    const QString x = a.value(i, QStringLiteral("<Ende>")), y = b.value(i, QStringLiteral("<Ende>"));
    if (x != y) return QStringLiteral("Zeile %1: Freigabe „%2“, Platte „%3“").arg(i + 1).arg(x, y);
  }
  return {};
}

}  // namespace

class FreigabeHerstellenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    freigabe_ = std::make_unique<LangsamesDateisystem>(ORDALIS_LANGSAMFS, 0.2);
    if (!freigabe_->Bereit()) QSKIP(freigabe_->Grund().c_str());
    QVERIFY(lokal_.isValid());
    // Ordalis treats it as a share: many calls at once.
    QCOMPARE(plattform::FaedenFuer(freigabe_->Pfad()), plattform::kNetzFaeden);
  }
  void cleanupTestCase() { freigabe_.reset(); }

  void wieAufDerPlatte() {
    std::mt19937 zufall(20261218);
    int gemacht = 0, gemeldet = 0;
    for (int fall = 0; fall < 40; ++fall) {
      const unsigned saat = zufall();
      const bool dateien = fall % 2 == 1;
      const bool txt = fall % 4 == 1;
      const QByteArray liste = ZufallsListe(zufall);
      const std::string name = "/fall" + std::to_string(fall);
      const std::string lokal = lokal_.path().toStdString() + name;
      for (const std::string& ziel : {lokal, freigabe_->Quelle() + name}) {
        fs::create_directory(ziel);
        ZufallsBaum(ziel, saat);
      }

      const Ausgang platte = HerstellenUndZuruecknehmen(lokal, lokal, lokal + "-zustand", liste, dateien, txt);
      const Ausgang share = HerstellenUndZuruecknehmen(freigabe_->Pfad() + name, freigabe_->Quelle() + name,
                                                       lokal + "-zustand-freigabe", liste, dateien, txt);
      if (share.text != platte.text)
        QFAIL(qPrintable(QStringLiteral("Fall %1 %2%3, Liste %4\n%5")
                             .arg(fall)
                             .arg(dateien ? QStringLiteral("Dateien") : QStringLiteral("Ordner"),
                                  txt ? QStringLiteral(" .txt") : QString(),
                                  QString::fromUtf8(liste).replace('\n', '|'),
                                  ErsteAbweichung(share.text, platte.text))));
      gemacht += platte.gemacht;
      gemeldet += platte.gemeldet;
    }
    // The lists made something and reported refused names often enough to mean something.
    QVERIFY2(gemacht > 30, qPrintable(QString::number(gemacht)));
    QVERIFY2(gemeldet > 20, qPrintable(QString::number(gemeldet)));
  }

 private:
  std::unique_ptr<LangsamesDateisystem> freigabe_;
  QTemporaryDir lokal_;
};

QTEST_GUILESS_MAIN(FreigabeHerstellenTest)
#include "FreigabeHerstellenTest.moc"
