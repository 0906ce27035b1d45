// Ordalis without a window, as a script or a terminal uses it: the built program started as a
// process without any display (QT_QPA_PLATFORM unset, no DISPLAY, no WAYLAND_DISPLAY), the names
// from a file or standard input, the result checked on disk, on standard output and standard
// error and in the exit status. Each test works in its own temporary folder with its own copy of
// the program, so a settings file written beside the program would show.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Befehlslauf.h"

using namespace ordalis::test;

namespace fs = std::filesystem;

namespace {

QString Zeigen(const std::set<std::string>& eintraege) {
  QStringList liste;
  for (const std::string& e : eintraege) liste << QString::fromStdString(e);
  return liste.join(' ');
}

// Every entry below the folder, relative, folders with a trailing '/', as bytes; links not entered.
std::set<std::string> Inhalt(const std::string& ordner) {
  std::set<std::string> inhalt;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ordner, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string relativ = it->path().lexically_relative(ordner).native();
    inhalt.insert(it->is_directory() ? relativ + '/' : relativ);
  }
  return inhalt;
}

// The text in UTF-16, low byte first (le) or high byte first, with a byte order mark in front (bom).
QByteArray Utf16(const QString& text, bool le, bool bom) {
  QByteArray bytes;
  for (const QChar c : (bom ? QString(QChar(0xFEFF)) : QString()) + text) {
    const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
    bytes.append(le ? lo : hi).append(le ? hi : lo);
  }
  return bytes;
}

void Schreiben(const std::string& datei, const QByteArray& inhalt) {
  std::ofstream aus(datei, std::ios::binary);
  aus.write(inhalt.constData(), inhalt.size());
}

}  // namespace

class KommandozeileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(ordner_.isValid());
    programm_ = ordner_.path() + "/bin/ordalis";
    QVERIFY(QDir().mkpath(ordner_.path() + "/bin"));
    QVERIFY(QFile::copy(ORDALIS_PROGRAMM, programm_));
  }

  // Neither a settings file beside the program nor one in the user's configuration folder.
  void cleanupTestCase() {
    QVERIFY(!QFile::exists(ordner_.path() + "/bin/ordalis_CHS1.CFG"));
    QVERIFY(!QDir(ordner_.path() + "/konfiguration").exists());
    // Names that are not UTF-8 are beyond QTemporaryDir.
    std::error_code ec;
    fs::remove_all(ordner_.path().toStdString(), ec);
  }

  // The names from a list file (--liste) and, the same list, from standard input (without
  // --liste and with "-"): every mode, the rules of the window's run, CR LF and LF; exit status 0
  // and nothing on either output. (Lists in other encodings: kodierungen.)
  void herstellen_data() {
    QTest::addColumn<QString>("weg");            // "Datei", "Eingabe" or "Strich" (--liste -)
    QTest::addColumn<QStringList>("argumente");  // %Z% the target
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<QStringList>("erwartet");  // what the target holds afterwards (folders with '/')
    const QByteArray liste = "Akte\r\n  Jahr\\Monat  \r\n\r\nA:b?c\r\nAkte\nBrief";
    const QStringList ordner{"Akte/", "Jahr/", "Jahr/Monat/", "Abc/", "Brief/"};
    for (const QString weg : {"Datei", "Eingabe", "Strich"}) {
      auto fall = [&](const char* name) -> QTestData& {
        return QTest::newRow(qPrintable(QString::fromUtf8(name) + ", " + weg)) << weg;
      };
      fall("Ordner, Vorgabe") << QStringList{"--herstellen", "%Z%"} << liste << ordner;
      fall("Ordner, V") << QStringList{"--herstellen", "v", "%Z%"} << liste << ordner;
      fall("Dateien") << QStringList{"--herstellen", "%Z%", "D"} << liste
                      << QStringList{"Akte", "Jahr/", "Jahr/Monat", "Abc", "Brief"};
      fall("Dateien mit .txt") << QStringList{"--herstellen", "%Z%", "d", "--txt"}
                               << QByteArray("Brief\nListe.TXT\ntxt\n")
                               << QStringList{"Brief.txt", "Liste.TXT", "txt.txt"};
      fall("--txt ohne D") << QStringList{"--txt", "--herstellen", "%Z%"} << QByteArray("Brief\n")
                           << QStringList{"Brief/"};
      fall("Byte-Reihenfolge-Zeichen am Anfang")
          << QStringList{"--herstellen", "%Z%"} << QByteArray("\xEF\xBB\xBF" "Erster\r\nZweiter\r\n")
          << QStringList{"Erster/", "Zweiter/"};
      fall("nur das erste Byte-Reihenfolge-Zeichen")
          << QStringList{"--herstellen", "%Z%"} << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a\n")
          << QStringList{QString::fromLatin1("\xEF\xBB\xBF" "a/")};
      fall("leer") << QStringList{"--herstellen", "%Z%"} << QByteArray() << QStringList{};
      fall("nur Leerzeilen") << QStringList{"--herstellen", "%Z%", "D"} << QByteArray("\n \r\n\t\n")
                             << QStringList{};
    }
  }
  void herstellen() {
    QFETCH(QString, weg);
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, eingabe);
    QFETCH(QStringList, erwartet);
    std::set<std::string> soll;
    for (const QString& e : erwartet) soll.insert(e.toLatin1().toStdString());
    const std::string ziel = NeuerOrdner();
    QStringList args = Ersetzt(argumente, ziel);
    QByteArray standard = eingabe;
    if (weg == "Datei") {
      const std::string datei = NeuerOrdner() + "/namen.txt";
      Schreiben(datei, eingabe);
      args << "--liste" << QString::fromStdString(datei);
      standard = "nicht diese Namen\n";
    } else if (weg == "Strich") {
      args << "--liste=-";
    }
    const Lauf lauf = Ausfuehren(args, standard);
    QCOMPARE(lauf.fehler, QByteArray());
    QCOMPARE(lauf.aus, QByteArray());
    QCOMPARE(lauf.status, 0);
    QCOMPARE(Inhalt(ziel), MitEltern(soll));
  }

  // Lists from Windows and old programs, from a list file and from standard input: Windows-1252,
  // UTF-16 with and without a byte order mark, lines ended by a lone CR, as a plain list, an
  // outline, a table and beneath a skeleton. The right names are made, status 0; an encoding
  // guessed from the bytes is said exactly once on standard error, for each list that needed it.
  void kodierungen_data() {
    QTest::addColumn<QString>("weg");            // "Datei" (--liste) or "Eingabe"
    QTest::addColumn<QStringList>("argumente");  // %Z% the target, %S% the skeleton file
    QTest::addColumn<QByteArray>("liste");
    QTest::addColumn<QByteArray>("skelett");     // written to %S%
    QTest::addColumn<QStringList>("erwartet");   // what the target holds afterwards, in UTF-8
    QTest::addColumn<QByteArray>("fehler");      // all of standard error; %Q% the list as messages name it
    const QByteArray cp1252 = "Br\xFC" "cke\r\nStra\xDF" "e\r\nGr\xF6\xDF" "e\r\n";
    const QString deutschUndChinesisch = QStringLiteral("Br\u00FCcke\r\nStra\u00DFe\r\n\u65E5\u672C\r\n\u8BD5\u8FC7\r\n");
    const QStringList deutschUndChinesischOrdner{QStringLiteral("Br\u00FCcke/"), QStringLiteral("Stra\u00DFe/"),
                                                 QStringLiteral("\u65E5\u672C/"), QStringLiteral("\u8BD5\u8FC7/")};
    const QByteArray gelesen1252 = "ordalis: %Q%: Liste als Windows-1252 gelesen\n";
    for (const QString weg : {"Datei", "Eingabe"}) {
      auto fall = [&](const char* name) -> QTestData& {
        return QTest::newRow(qPrintable(QString::fromUtf8(name) + ", " + weg)) << weg;
      };
      fall("Windows-1252") << QStringList{"--herstellen", "%Z%"} << cp1252 << QByteArray()
                           << QStringList{QStringLiteral("Br\u00FCcke/"), QStringLiteral("Stra\u00DFe/"),
                                          QStringLiteral("Gr\u00F6\u00DFe/")}
                           << gelesen1252;
      fall("Windows-1252, Dateien") << QStringList{"--herstellen", "%Z%", "D"} << QByteArray("\x80 Kasse\r\n")
                                    << QByteArray() << QStringList{QStringLiteral("\u20AC Kasse")} << gelesen1252;
      fall("UTF-16 LE mit BOM") << QStringList{"--herstellen", "%Z%"} << Utf16(deutschUndChinesisch, true, true)
                                << QByteArray() << deutschUndChinesischOrdner << QByteArray();
      fall("UTF-16 BE mit BOM") << QStringList{"--herstellen", "%Z%"} << Utf16(deutschUndChinesisch, false, true)
                                << QByteArray() << deutschUndChinesischOrdner << QByteArray();
      fall("UTF-16 LE ohne BOM") << QStringList{"--herstellen", "%Z%"}
                                 << Utf16(QStringLiteral("Rechnung\r\nGr\u00F6\u00DFe\r\n"), true, false) << QByteArray()
                                 << QStringList{"Rechnung/", QStringLiteral("Gr\u00F6\u00DFe/")}
                                 << QByteArray("ordalis: %Q%: Liste als UTF-16 LE gelesen\n");
      fall("nur CR") << QStringList{"--herstellen", "%Z%"} << QByteArray("Rechnung\rBriefe\rAlt\r") << QByteArray()
                     << QStringList{"Rechnung/", "Briefe/", "Alt/"} << QByteArray();
      fall("--kodierung windows-1252 für gültiges UTF-8")
          << QStringList{"--herstellen", "%Z%", "--kodierung", "windows-1252"} << QByteArray("\xC3\xA4\n") << QByteArray()
          << QStringList{QStringLiteral("\u00C3\u00A4/")} << QByteArray();
      fall("--kodierung utf-16 ohne BOM") << QStringList{"--herstellen", "%Z%", "--kodierung=UTF-16"}
                                          << Utf16(QStringLiteral("\u65E5\u672C"), true, false) << QByteArray()
                                          << QStringList{QStringLiteral("\u65E5\u672C/")} << QByteArray();
      fall("--gliederung, Windows-1252 mit CR") << QStringList{"--herstellen", "%Z%", "--gliederung"}
                                                << QByteArray("Kunde\r  Vertr\xE4ge\r    2027\r") << QByteArray()
                                                << QStringList{"Kunde/Vertr\u00E4ge/2027/"} << gelesen1252;
      fall("--spalten, Windows-1252") << QStringList{"--herstellen", "%Z%", "--spalten", "--trenner", ";"}
                                      << QByteArray("M\xFCller;Haus\r\n;Garten\r\n") << QByteArray()
                                      << QStringList{QStringLiteral("M\u00FCller/Haus/"), QStringLiteral("M\u00FCller/Garten/")}
                                      << gelesen1252;
      fall("--unter: Liste UTF-16, Skelett Windows-1252 mit CR")
          << QStringList{"--herstellen", "%Z%", "--unter", "%S%"} << Utf16(QStringLiteral("Kunde A\r\n"), true, true)
          << QByteArray("Rechnungen\rVertr\xE4ge\r") << QStringList{QStringLiteral("Kunde A/Rechnungen/"),
                                                                   QStringLiteral("Kunde A/Vertr\u00E4ge/")}
          << QByteArray("ordalis: %S%: Liste als Windows-1252 gelesen\n");
      fall("--unter: beide Windows-1252") << QStringList{"--herstellen", "%Z%", "--unter", "%S%"}
                                          << QByteArray("B\xE4r\n") << QByteArray("Vertr\xE4ge\n")
                                          << QStringList{QStringLiteral("B\u00E4r/Vertr\u00E4ge/")}
                                          << gelesen1252 + "ordalis: %S%: Liste als Windows-1252 gelesen\n";
      fall("--vorlage, Windows-1252") << QStringList{"--herstellen", "%Z%", "--vorlage", "%S%"}
                                      << QByteArray("Br\xFC" "cke\r\n") << QByteArray("Inhalt")
                                      << QStringList{QStringLiteral("Br\u00FCcke.txt")} << gelesen1252;
    }
  }
  void kodierungen() {
    QFETCH(QString, weg);
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, liste);
    QFETCH(QByteArray, skelett);
    QFETCH(QStringList, erwartet);
    QFETCH(QByteArray, fehler);
    const std::string ziel = NeuerOrdner();
    const std::string ablage = NeuerOrdner();
    const std::string skelettDatei = ablage + (argumente.contains("--vorlage") ? "/vorlage.txt" : "/skelett.txt");
    Schreiben(skelettDatei, skelett);
    QStringList args;
    for (QString a : argumente)
      args << a.replace("%Z%", QString::fromStdString(ziel)).replace("%S%", QString::fromStdString(skelettDatei));
    QByteArray standard = liste;
    QByteArray quelle = "Standardeingabe";
    if (weg == "Datei") {
      const std::string datei = ablage + "/namen.txt";
      Schreiben(datei, liste);
      args << "--liste" << QString::fromStdString(datei);
      standard = "nicht diese Namen\n";
      quelle = QByteArray::fromStdString(datei);
    }
    const Lauf lauf = Ausfuehren(args, standard);
    QCOMPARE(lauf.fehler, fehler.replace("%Q%", quelle).replace("%S%", QByteArray::fromStdString(skelettDatei)));
    QCOMPARE(lauf.aus, QByteArray());
    QCOMPARE(lauf.status, 0);
    std::set<std::string> soll;
    for (const QString& e : erwartet) soll.insert(e.toStdString());
    QCOMPARE(Inhalt(ziel), MitEltern(soll));
  }

  // A line that is not valid UTF-8 after reading (forced UTF-8, a UTF-8 list with a stray Latin-1
  // line, names ended by NUL, which are read byte for byte) is "ungueltig" in the preview and not
  // made: "Name<TAB>Kein gültiges UTF-8 im Namen", status 2; nothing is guessed, nothing garbled made.
  void keinUtf8_data() {
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QByteArray>("liste");
    QTest::addColumn<QByteArrayList>("abgelehnt");
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("--kodierung utf-8, Latin-1") << QStringList{"--kodierung", "utf-8"}
                                                << QByteArray("caf\xE9\r\nBr\xFC" "cke\r\n")
                                                << QByteArrayList{"caf\xE9", "Br\xFC" "cke"} << QStringList{};
    QTest::newRow("UTF-8 mit einer Latin-1-Zeile") << QStringList{}
                                                   << QByteArray("Gr\xC3\xB6\xC3\x9F" "e\ncaf\xE9\n\xC3\x84rger\n")
                                                   << QByteArrayList{"caf\xE9"}
                                                   << QStringList{QStringLiteral("Gr\u00F6\u00DFe/"),
                                                                  QStringLiteral("\u00C4rger/")};
    QTest::newRow("-0 liest Byte für Byte") << QStringList{"-0"} << QByteArray("Br\xFC" "cke\0gut\0", 11)
                                            << QByteArrayList{"Br\xFC" "cke"} << QStringList{"gut/"};
  }
  void keinUtf8() {
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, liste);
    QFETCH(QByteArrayList, abgelehnt);
    QFETCH(QStringList, erwartet);
    const bool null = argumente.contains("-0");
    const std::string ziel = NeuerOrdner();
    const Lauf vorschau = Ausfuehren(QStringList{"--vorschau", QString::fromStdString(ziel)} + argumente, liste);
    QCOMPARE(vorschau.fehler, QByteArray());
    QCOMPARE(vorschau.status, 0);
    for (const QByteArray& name : abgelehnt) {
      const QByteArray zeile = null ? "ungueltig" + QByteArray(1, '\0') + name + '\0' + "Kein gültiges UTF-8 im Namen" + '\0'
                                    : "ungueltig\t" + name + "\tKein gültiges UTF-8 im Namen\n";
      QVERIFY2(vorschau.aus.contains(zeile), vorschau.aus.constData());
    }
    const Lauf lauf = Ausfuehren(QStringList{"--herstellen", QString::fromStdString(ziel)} + argumente, liste);
    QByteArray fehler;
    for (const QByteArray& name : abgelehnt) fehler += name + "\tKein gültiges UTF-8 im Namen\n";
    fehler += "ordalis: " + QByteArray::number(abgelehnt.size()) + (abgelehnt.size() == 1 ? " Name" : " Namen") +
              " nicht hergestellt\n";
    QCOMPARE(lauf.fehler, fehler);
    QCOMPARE(lauf.status, 2);
    std::set<std::string> soll;
    for (const QString& e : erwartet) soll.insert(e.toStdString());
    QCOMPARE(Inhalt(ziel), soll);
  }

  // Names that cannot be made: each on standard error as "Name<TAB>Grund", a count last, exit
  // status 2; the other names are made all the same, existing ones left as they are.
  // --ausfuehrlich names each name made on standard output.
  void nichtHergestellt() {
    const std::string ziel = NeuerOrdner();
    Schreiben(ziel + "/datei", "Inhalt");
    QVERIFY(QDir().mkpath(QString::fromStdString(ziel + "/alt")));
    const std::string lang(256, 'x');
    const QByteArray liste = QByteArray("neu\ndatei/unter\nalt\n") + lang.c_str() + "\ndatei\nnoch eins\n";
    const Lauf lauf = Ausfuehren({"--herstellen", QString::fromStdString(ziel), "--ausfuehrlich"}, liste);
    QCOMPARE(lauf.status, 2);
    QCOMPARE(lauf.aus, QByteArray("neu\nnoch eins\n"));
    QCOMPARE(lauf.fehler.split('\n'), QByteArrayList({"datei/unter\tEin Teil des Pfades ist eine Datei",
                                                      QByteArray(lang.c_str()) + "\tName zu lang",
                                                      "ordalis: 2 Namen nicht hergestellt", ""}));
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"alt/", "datei", "neu/", "noch eins/"}));
    std::ifstream datei(ziel + "/datei");
    std::string inhalt;
    std::getline(datei, inhalt);
    QCOMPARE(inhalt, std::string("Inhalt"));
  }

  // Wrong calls and targets: a German message on standard error, exit status 1, nothing made.
  void falscherAufruf_data() {
    QTest::addColumn<QStringList>("argumente");  // %Z% an empty folder, %D% a file, %F% missing
    QTest::addColumn<QByteArray>("meldung");     // the start of the first line on standard error
    QTest::newRow("kein Ziel") << QStringList{"--herstellen"} << QByteArray("ordalis: Zielordner fehlt");
    QTest::newRow("zwei Ziele") << QStringList{"--herstellen", "%Z%", "%Z%"}
                                << QByteArray("ordalis: Mehr als ein Zielordner");
    QTest::newRow("Ziel fehlt") << QStringList{"--herstellen", "%F%"} << QByteArray("ordalis: %F%: Kein vorhandener");
    QTest::newRow("Ziel ist Datei") << QStringList{"--herstellen", "%D%"}
                                    << QByteArray("ordalis: %D%: Kein vorhandener");
    QTest::newRow("V und D") << QStringList{"--herstellen", "%Z%", "V", "D"}
                             << QByteArray("ordalis: V und D schließen sich aus");
    QTest::newRow("beide Arten") << QStringList{"--herstellen", "--vorschau", "%Z%"}
                                 << QByteArray("ordalis: --herstellen und --vorschau");
    QTest::newRow("keine Art") << QStringList{"--txt", "%Z%"} << QByteArray("ordalis: --herstellen oder --vorschau");
    QTest::newRow("unbekannt") << QStringList{"--herstellen", "%Z%", "--schnell"}
                               << QByteArray("ordalis: Unbekannte Angabe: --schnell");
    QTest::newRow("Liste fehlt") << QStringList{"--herstellen", "%Z%", "--liste", "%F%"}
                                 << QByteArray("ordalis: %F%: Ein Teil des Pfades fehlt");
    QTest::newRow("--liste ohne Datei") << QStringList{"--herstellen", "%Z%", "--liste"}
                                        << QByteArray("ordalis: --liste ohne DATEI");
    QTest::newRow("Liste und Struktur") << QStringList{"--herstellen", "%Z%", "--liste", "-", "--struktur", "%Z%"}
                                        << QByteArray("ordalis: --liste und --struktur");
    QTest::newRow("Gliederung und Struktur") << QStringList{"--herstellen", "%Z%", "--gliederung", "--struktur", "%Z%"}
                                             << QByteArray("ordalis: --gliederung und --struktur");
    QTest::newRow("unter und Struktur") << QStringList{"--herstellen", "%Z%", "--unter", "%D%", "--struktur", "%Z%"}
                                        << QByteArray("ordalis: --unter und --struktur");
    QTest::newRow("--unter ohne Datei") << QStringList{"--herstellen", "%Z%", "--unter"}
                                        << QByteArray("ordalis: --unter ohne DATEI");
    QTest::newRow("--unter zweimal") << QStringList{"--herstellen", "%Z%", "--unter", "%D%", "--unter=%D%"}
                                     << QByteArray("ordalis: --unter ist mehrfach angegeben");
    QTest::newRow("Skelett fehlt") << QStringList{"--herstellen", "%Z%", "--unter", "%F%"}
                                   << QByteArray("ordalis: %F%: Ein Teil des Pfades fehlt");
    QTest::newRow("Skelett und Liste aus der Standardeingabe")
        << QStringList{"--herstellen", "%Z%", "--unter", "-"}
        << QByteArray("ordalis: --unter und die Liste lesen beide die Standardeingabe");
    QTest::newRow("Spalten und Struktur") << QStringList{"--herstellen", "%Z%", "--spalten", "--struktur", "%Z%"}
                                          << QByteArray("ordalis: --spalten und --struktur schließen sich aus");
    QTest::newRow("Spalten und Gliederung") << QStringList{"--herstellen", "%Z%", "--gliederung", "--spalten"}
                                            << QByteArray("ordalis: --spalten und --gliederung schließen sich aus");
    QTest::newRow("Spalten und -0") << QStringList{"--herstellen", "%Z%", "--spalten", "-0"}
                                    << QByteArray("ordalis: --spalten und -0 schließen sich aus");
    QTest::newRow("Trenner ohne Spalten") << QStringList{"--herstellen", "%Z%", "--trenner", ";"}
                                          << QByteArray("ordalis: --trenner nur mit --spalten\n");
    QTest::newRow("Spalte ohne Spalten") << QStringList{"--herstellen", "%Z%", "--spalte=2"}
                                         << QByteArray("ordalis: --spalte nur mit --spalten\n");
    QTest::newRow("--trenner ohne Zeichen") << QStringList{"--herstellen", "%Z%", "--spalten", "--trenner"}
                                            << QByteArray("ordalis: --trenner ohne ZEICHEN\n");
    QTest::newRow("--spalte zweimal") << QStringList{"--herstellen", "%Z%", "--spalten", "--spalte", "1", "--spalte=2"}
                                      << QByteArray("ordalis: --spalte ist mehrfach angegeben\n");
    for (const char* trenner : {";;", "", "\"", "\n", "ä"})
      QTest::addRow("Trenner %s", QByteArray(trenner).toPercentEncoding().constData())
          << QStringList{"--herstellen", "%Z%", "--spalten", "--trenner", QString::fromUtf8(trenner)}
          << "ordalis: Ungültiger Trenner: " + QByteArray(trenner) + " (ein Zeichen wie ; oder \\t)\n";
    for (const char* spalte : {"0", "2,,3", "", "x", "2,", "1-3", "-1", "99999999999999999999999"})
      QTest::addRow("Spalten '%s'", spalte)
          << QStringList{"--herstellen", "%Z%", "--spalten", "--spalte=" + QString::fromUtf8(spalte)}
          << "ordalis: Ungültige Spalten: " + QByteArray(spalte) + " (Nummern ab 1, etwa 2,3)\n";
    for (const char* kodierung : {"latin1", "", "utf-16le", "UTF-8 "})
      QTest::addRow("Kodierung '%s'", kodierung)
          << QStringList{"--herstellen", "%Z%", "--kodierung=" + QString::fromUtf8(kodierung)}
          << "ordalis: Ungültige Kodierung: " + QByteArray(kodierung) + " (utf-8, utf-16 oder windows-1252)\n";
    QTest::newRow("--kodierung ohne Namen") << QStringList{"--herstellen", "%Z%", "--kodierung"}
                                            << QByteArray("ordalis: --kodierung ohne NAME\n");
    QTest::newRow("--kodierung zweimal") << QStringList{"--herstellen", "%Z%", "--kodierung", "utf-8", "--kodierung=utf-8"}
                                         << QByteArray("ordalis: --kodierung ist mehrfach angegeben\n");
    QTest::newRow("Kodierung und -0") << QStringList{"--herstellen", "%Z%", "-0", "--kodierung", "utf-8"}
                                      << QByteArray("ordalis: --kodierung und -0 schließen sich aus\n");
    QTest::newRow("Kodierung und Struktur") << QStringList{"--herstellen", "%Z%", "--kodierung=utf-16", "--struktur", "%Z%"}
                                            << QByteArray("ordalis: --kodierung und --struktur schließen sich aus\n");
    QTest::newRow("Quelle fehlt") << QStringList{"--herstellen", "%Z%", "--struktur", "%F%"}
                                  << QByteArray("ordalis: %F%: Ein Teil des Pfades fehlt");
    // A misspelt option alone starts no window.
    QTest::newRow("vertippt, allein") << QStringList{"--vorshau"} << QByteArray("ordalis: Unbekannte Angabe: --vorshau\n");
    QTest::newRow("vertippt, mit Ziel") << QStringList{"--herstelen", "%Z%"}
                                        << QByteArray("ordalis: Unbekannte Angabe: --herstelen\n");
    QTest::newRow("vertippt, mit V und Hilfe") << QStringList{"%Z%", "V", "--help", "--liste-"}
                                               << QByteArray("ordalis: Unbekannte Angabe: --liste-\n");
    QTest::newRow("unbekannt mit Wert") << QStringList{"--ordner=%Z%"} << QByteArray("ordalis: Unbekannte Angabe: --ordner=");
  }
  void falscherAufruf() {
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, meldung);
    const std::string ziel = NeuerOrdner();
    const std::string datei = NeuerOrdner() + "/datei";
    Schreiben(datei, "");
    const std::string fehlt = ziel + "/fehlt";
    auto einsetzen = [&](QString text) {
      return text.replace("%Z%", QString::fromStdString(ziel))
          .replace("%D%", QString::fromStdString(datei))
          .replace("%F%", QString::fromStdString(fehlt));
    };
    QStringList args;
    for (const QString& a : argumente) args << einsetzen(a);
    const Lauf lauf = Ausfuehren(args, "Name\n");
    QCOMPARE(lauf.status, 1);
    QCOMPARE(lauf.aus, QByteArray());
    QVERIFY2(lauf.fehler.startsWith(einsetzen(QString::fromUtf8(meldung)).toUtf8()), lauf.fehler.constData());
    QVERIFY(fs::is_empty(ziel));
  }

  // The preview: one line per input line, state, name as it would be made, the detail; nothing made.
  void vorschau() {
    const std::string ziel = NeuerOrdner();
    QVERIFY(fs::create_directory(ziel + "/Alt"));
    Schreiben(ziel + "/notiz", "");
    const QByteArray liste = "Neu\r\n\r\nA:b\\c\r\nAlt\r\nnotiz\r\nNeu\r\nnotiz/x\r\n???\r\n../raus\r\n";
    const Lauf lauf = Ausfuehren({"--vorschau", QString::fromStdString(ziel)}, liste);
    QCOMPARE(lauf.status, 0);
    QCOMPARE(lauf.fehler, QByteArray());
    QCOMPARE(lauf.aus.split('\n'), QByteArrayList({"neu\tNeu",
                                                   "leer\t",
                                                   "bereinigt\tAb/c\tA:b\\c",
                                                   "vorhanden\tAlt\tOrdner",
                                                   "vorhanden\tnotiz\tDatei",
                                                   "doppelt\tNeu\t1",
                                                   "ungueltig\tnotiz/x\tEin Teil des Pfades ist eine Datei",
                                                   "ungueltig\t\tNach dem Bereinigen bleibt kein Name",
                                                   "ungueltig\t../raus\tName enthält . oder ..",
                                                   ""}));
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"Alt/", "notiz"}));
  }

  // Lines with a control character left in the name, and lines that cleaning leaves without a
  // name: refused in the preview, reported by the run with status 2, nothing made for them. A name
  // or typed line with a control character is written in the shell's $'...' form, so each input
  // line stays one output line with its fields.
  void abgelehnteZeilen() {
    const QByteArray liste = "Rechnung\t2024\n???\nEnde\x7f\n\tgut\t\n\tA:b\t\nC1\xC2\x9F\n$'x\n";
    const std::string ziel = NeuerOrdner();
    const Lauf vorschau = Ausfuehren({"--vorschau", QString::fromStdString(ziel)}, liste);
    QCOMPARE(vorschau.status, 0);
    QCOMPARE(vorschau.fehler, QByteArray());
    QCOMPARE(vorschau.aus.split('\n'), QByteArrayList({"ungueltig\t$'Rechnung\\t2024'\tSteuerzeichen im Namen",
                                                       "ungueltig\t\tNach dem Bereinigen bleibt kein Name",
                                                       "ungueltig\t$'Ende\\x7F'\tSteuerzeichen im Namen",
                                                       "neu\tgut",
                                                       "bereinigt\tAb\t$'\\tA:b\\t'",
                                                       "ungueltig\t$'C1\\xC2\\x9F'\tSteuerzeichen im Namen",
                                                       "neu\t$'$\\'x'",
                                                       ""}));

    const Lauf lauf = Ausfuehren({"--herstellen", QString::fromStdString(ziel), "--ausfuehrlich"}, liste);
    QCOMPARE(lauf.status, 2);
    QCOMPARE(lauf.aus, QByteArray("gut\nAb\n$'$\\'x'\n"));
    QCOMPARE(lauf.fehler.split('\n'), QByteArrayList({"$'Rechnung\\t2024'\tSteuerzeichen im Namen",
                                                      "\tNach dem Bereinigen bleibt kein Name",
                                                      "$'Ende\\x7F'\tSteuerzeichen im Namen",
                                                      "$'C1\\xC2\\x9F'\tSteuerzeichen im Namen",
                                                      "ordalis: 4 Namen nicht hergestellt", ""}));
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"gut/", "Ab/", "$'x/"}));
  }

  // Unicode in a list: blanks of every kind go at the ends of a line; the two spellings of "Ärger"
  // are one name, and a folder stored decomposed (as macOS writes names) counts as there; a
  // character that shows nothing is written byte by byte in the $'...' form, so "a<U+200B>b" is
  // not taken for "ab".
  void unicodeZeilen() {
    const std::string ziel = NeuerOrdner();
    QVERIFY(fs::create_directory(ziel + "/O\xCC\x88l"));
    const QByteArray liste = "\xC2\xA0\xC3\x84rger\xE3\x80\x80\n"  // no-break space, Ärger, ideographic space
                             "A\xCC\x88rger\xE2\x80\x83\n"           // decomposed, em space
                             "\xC3\x96l\n"
                             "a\xE2\x80\x8B" "b\n"
                             "ab\n"
                             "f\x01g\n"
                             "\xE2\x80\xAEtxt.exe\n";
    const Lauf vorschau = Ausfuehren({"--vorschau", QString::fromStdString(ziel)}, liste);
    QCOMPARE(vorschau.status, 0);
    QCOMPARE(vorschau.fehler, QByteArray());
    QCOMPARE(vorschau.aus.split('\n'), QByteArrayList({"neu\t\xC3\x84rger",
                                                       "doppelt\t\xC3\x84rger\t1",
                                                       "vorhanden\tO\xCC\x88l\tOrdner",
                                                       "neu\t$'a\\xE2\\x80\\x8Bb'",
                                                       "neu\tab",
                                                       "ungueltig\t$'f\\x01g'\tSteuerzeichen im Namen",
                                                       "neu\t$'\\xE2\\x80\\xAEtxt.exe'",
                                                       ""}));

    const Lauf lauf = Ausfuehren({"--herstellen", QString::fromStdString(ziel), "--ausfuehrlich"}, liste);
    QCOMPARE(lauf.status, 2);
    QCOMPARE(lauf.aus, QByteArray("\xC3\x84rger\n$'a\\xE2\\x80\\x8Bb'\nab\n$'\\xE2\\x80\\xAEtxt.exe'\n"));
    QCOMPARE(lauf.fehler.split('\n'), QByteArrayList({"$'f\\x01g'\tSteuerzeichen im Namen",
                                                      "ordalis: 1 Name nicht hergestellt", ""}));
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"\xC3\x84rger/", "O\xCC\x88l/", "a\xE2\x80\x8B" "b/", "ab/",
                                                  "\xE2\x80\xAEtxt.exe/"}));
  }

  // --gliederung and --unter: the list as an outline (indentation, Markdown, real tree output
  // with its root and summary left out), a skeleton beneath every name, both together; the list
  // from a file or standard input, the skeleton from a file or, with a list file, from standard
  // input. What lands on disk is exactly the paths.
  void gliederungUndUnter_data() {
    QTest::addColumn<QStringList>("argumente");  // %L% the list file, %S% the skeleton file
    QTest::addColumn<QByteArray>("liste");       // in %L%, or on standard input without %L%
    QTest::addColumn<QByteArray>("skelett");     // in %S%, or on standard input with %L%
    QTest::addColumn<QStringList>("erwartet");   // the folders made, each with '/'
    const QByteArray eingerueckt = "Kunde\r\n\tRechnungen\r\n\tVerträge\r\n\t\t2027\r\n\r\nLieferant\r\n";
    const QStringList kunde{"Kunde/", "Kunde/Rechnungen/", "Kunde/Verträge/", "Kunde/Verträge/2027/", "Lieferant/"};
    QTest::newRow("Tabs, Standardeingabe") << QStringList{"--gliederung"} << eingerueckt << QByteArray() << kunde;
    QTest::newRow("Tabs, Liste") << QStringList{"--liste", "%L%", "--gliederung"} << eingerueckt << QByteArray()
                                 << kunde;
    QTest::newRow("Leerzeichen und Markdown")
        << QStringList{"--gliederung"} << QByteArray("- Kunde\n  - Rechnungen\n  * Verträge\n    1. 2027\n+ Lieferant\n")
        << QByteArray() << kunde;
    // As tree 2.x prints it, no-break spaces before each branch's blank included.
    QTest::newRow("tree mit Wurzel und Summe")
        << QStringList{"--gliederung"}
        << QByteArray(".\n├── Kunde\n│\u00a0\u00a0 ├── Rechnungen\n│\u00a0\u00a0 └── Verträge\n"
                      "│\u00a0\u00a0     └── 2027\n└── Lieferant\n\n5 directories, 0 files\n")
        << QByteArray() << kunde;
    QTest::newRow("tree, ASCII") << QStringList{"--gliederung"}
                                 << QByteArray("Projekte\n|-- Kunde\n|   |-- Rechnungen\n|   `-- Verträge\n"
                                               "|       `-- 2027\n`-- Lieferant\n")
                                 << QByteArray() << kunde;
    QTest::newRow("ohne --gliederung bleibt die Einrückung")
        << QStringList{} << QByteArray("Kunde\n\tRechnungen\n") << QByteArray() << QStringList{"Kunde/", "Rechnungen/"};
    const QStringList unter{"Kunde A/", "Kunde A/Rechnungen/", "Kunde A/Verträge/", "Kunde A/Verträge/2027/",
                            "Kunde B/", "Kunde B/Rechnungen/", "Kunde B/Verträge/", "Kunde B/Verträge/2027/"};
    QTest::newRow("unter") << QStringList{"--unter", "%S%"} << QByteArray("Kunde A\nKunde B/\n")
                           << QByteArray("Rechnungen\n\n/Verträge/2027\n") << unter;
    QTest::newRow("unter=, Skelett mit CR LF und BOM")
        << QStringList{"--unter=%S%"} << QByteArray("Kunde A\r\nKunde B\r\n")
        << QByteArray("\xEF\xBB\xBFRechnungen\r\nVerträge/2027\r\n") << unter;
    QTest::newRow("unter, Skelett aus der Standardeingabe")
        << QStringList{"--liste", "%L%", "--unter", "-"} << QByteArray("Kunde A\nKunde B\n")
        << QByteArray("Rechnungen\nVerträge/2027\n") << unter;
    QTest::newRow("unter mit Gliederung in Liste und Skelett")
        << QStringList{"--gliederung", "--unter", "%S%"} << QByteArray("Kunden\n\tKunde A\n")
        << QByteArray("Rechnungen\nVerträge\n    2027\n")
        << QStringList{"Kunden/", "Kunden/Rechnungen/", "Kunden/Verträge/", "Kunden/Verträge/2027/",
                       "Kunden/Kunde A/", "Kunden/Kunde A/Rechnungen/", "Kunden/Kunde A/Verträge/",
                       "Kunden/Kunde A/Verträge/2027/"};
    QTest::newRow("unter, leeres Skelett") << QStringList{"--unter", "%S%"} << QByteArray("Kunde A\n") << QByteArray()
                                           << QStringList{"Kunde A/"};
  }
  void gliederungUndUnter() {
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, liste);
    QFETCH(QByteArray, skelett);
    QFETCH(QStringList, erwartet);
    const std::string ziel = NeuerOrdner();
    const QString listenDatei = QString::fromStdString(NeuerOrdner() + "/liste.txt");
    const QString skelettDatei = QString::fromStdString(NeuerOrdner() + "/skelett.txt");
    Schreiben(listenDatei.toStdString(), liste);
    Schreiben(skelettDatei.toStdString(), skelett);
    QStringList args{"--herstellen", QString::fromStdString(ziel)};
    for (QString a : argumente) args << a.replace("%L%", listenDatei).replace("%S%", skelettDatei);
    const Lauf lauf = Ausfuehren(args, args.contains(listenDatei) ? skelett : liste);
    QCOMPARE(QString::fromUtf8(lauf.fehler), QString());
    QCOMPARE(lauf.status, 0);
    std::set<std::string> soll;
    for (const QString& e : erwartet) soll.insert(e.toStdString());
    const std::set<std::string> ist = Inhalt(ziel);
    QVERIFY2(ist == soll, qPrintable(Zeigen(ist)));
  }

  // The preview shows the paths of the outline, each as one line, with the skeleton beneath.
  void gliederungInDerVorschau() {
    const std::string ziel = NeuerOrdner();
    QVERIFY(fs::create_directory(ziel + "/Kunde"));
    const std::string skelett = NeuerOrdner() + "/skelett";
    Schreiben(skelett, "Akten\n");
    const Lauf lauf = Ausfuehren({"--vorschau", QString::fromStdString(ziel), "--gliederung", "--unter",
                                  QString::fromStdString(skelett)},
                                 "Kunde\n  A:b\n");
    QCOMPARE(lauf.fehler, QByteArray());
    QCOMPARE(lauf.status, 0);
    QCOMPARE(lauf.aus.split('\n'), QByteArrayList({"vorhanden\tKunde\tOrdner", "neu\tKunde/Akten",
                                                   "bereinigt\tKunde/Ab\tKunde/A:b",
                                                   "bereinigt\tKunde/Ab/Akten\tKunde/A:b/Akten", ""}));
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"Kunde/"}));
  }

  // A malformed outline, in the list or in the skeleton: one German message on standard error
  // that names the file (or standard input) and the line, status 1, nothing made and nothing
  // on standard output, for the run and the preview alike.
  void gliederungFehlerhaft_data() {
    QTest::addColumn<QStringList>("argumente");  // %L% the list file, %S% the skeleton file
    QTest::addColumn<QByteArray>("liste");       // in %L% and on standard input
    QTest::addColumn<QByteArray>("skelett");     // in %S%
    QTest::addColumn<QString>("meldung");        // %L%, %S% as above
    const QByteArray sprung = "Kunde\n\n\t\tRechnungen\n";
    const QString zuTief = QStringLiteral(" ist mehr als eine Ebene tiefer eingerückt als die Zeile davor.\n");
    for (const QString art : {"--herstellen", "--vorschau"}) {
      QTest::addRow("Sprung, Standardeingabe, %s", qPrintable(art))
          << QStringList{art, "--gliederung"} << sprung << QByteArray()
          << "ordalis: Standardeingabe: Zeile 3" + zuTief;
      QTest::addRow("Sprung, Liste, %s", qPrintable(art))
          << QStringList{art, "--gliederung", "--liste", "%L%"} << QByteArray("a\r\n  b\r\n      c\r\n")
          << QByteArray() << "ordalis: %L%: Zeile 3" + zuTief;
      QTest::addRow("Sprung im Skelett, %s", qPrintable(art))
          << QStringList{art, "--gliederung", "--unter", "%S%"} << QByteArray("Kunde\n") << sprung
          << "ordalis: %S%: Zeile 3" + zuTief;
    }
  }
  void gliederungFehlerhaft() {
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, liste);
    QFETCH(QByteArray, skelett);
    QFETCH(QString, meldung);
    const std::string ziel = NeuerOrdner();
    const QString listenDatei = QString::fromStdString(NeuerOrdner() + "/liste.txt");
    const QString skelettDatei = QString::fromStdString(NeuerOrdner() + "/skelett.txt");
    Schreiben(listenDatei.toStdString(), liste);
    Schreiben(skelettDatei.toStdString(), skelett);
    QStringList args{QString::fromStdString(ziel)};
    for (QString a : argumente) args << a.replace("%L%", listenDatei).replace("%S%", skelettDatei);
    const Lauf lauf = Ausfuehren(args, liste);
    QCOMPARE(QString::fromUtf8(lauf.fehler), meldung.replace("%L%", listenDatei).replace("%S%", skelettDatei));
    QCOMPARE(lauf.status, 1);
    QCOMPARE(lauf.aus, QByteArray());
    QVERIFY(fs::is_empty(ziel));
  }

  // --spalten: a CSV or TSV table, from a file or standard input, each column a level: the
  // separator by the file's ending or --trenner, the columns by --spalte, quoted cells with the
  // separator and doubled quotes, CR LF, a byte order mark, empty cells at the end, a skeleton
  // beneath. What lands on disk is exactly the paths and their parents.
  void spalten_data() {
    QTest::addColumn<QString>("datei");          // the list file's name; empty: standard input
    QTest::addColumn<QStringList>("argumente");  // besides --herstellen ZIEL --spalten [--liste DATEI]; %S% the skeleton
    QTest::addColumn<QByteArray>("tabelle");
    QTest::addColumn<QStringList>("erwartet");  // the paths made, parents left out
    QTest::newRow("CSV, Komma als Vorgabe") << "kunden.csv" << QStringList{}
                                           << QByteArray("Kunde,Projekt\r\nMüller,\"Haus, Garten\"\r\n")
                                           << QStringList{"Kunde/Projekt/", "Müller/Haus, Garten/"};
    QTest::newRow("Semikolon, mit BOM und leeren Zellen am Ende")
        << "kunden.csv" << QStringList{"--trenner", ";"}
        << QByteArray("\xEF\xBB\xBFKunde;Projekt;;\r\nMüller;\"Haus; Garten\";\r\n;;\r\n\r\nSchmidt;;\r\n")
        << QStringList{"Kunde/Projekt/", "Müller/Haus; Garten/", "Schmidt/"};
    QTest::newRow("TSV nach der Endung") << "kunden.tsv" << QStringList{}
                                         << QByteArray("Müller, Hans\tProjekt 1\nSchmidt\t\"Projekt; 2\"\n")
                                         << QStringList{"Müller, Hans/Projekt 1/", "Schmidt/Projekt; 2/"};
    QTest::newRow("TSV, Endung groß") << "KUNDEN.TSV" << QStringList{} << QByteArray("a,b\tc\n")
                                      << QStringList{"a,b/c/"};
    QTest::newRow(".tab") << "kunden.tab" << QStringList{} << QByteArray("a\tc\n") << QStringList{"a/c/"};
    QTest::newRow("Standardeingabe, Komma") << "" << QStringList{} << QByteArray("a,b;c\n") << QStringList{"a/b;c/"};
    QTest::newRow("Standardeingabe, \\t") << "" << QStringList{"--trenner", "\\t"} << QByteArray("a,b\tc\n")
                                            << QStringList{"a,b/c/"};
    QTest::newRow("--trenner=tab, .csv") << "kunden.csv" << QStringList{"--trenner=tab"} << QByteArray("a,b\tc\n")
                                         << QStringList{"a,b/c/"};
    // '|' is kept by the quotes, then removed from the name as a forbidden character.
    QTest::newRow("--trenner=|") << "" << QStringList{"--trenner=|"} << QByteArray("a|b,c|\"d|e\"\n")
                                 << QStringList{"a/b,c/de/"};
    QTest::newRow("Spalten gewählt und vertauscht")
        << "" << QStringList{"--spalte", "3,2"} << QByteArray("Nr,Kunde,Projekt\n1,Müller,Haus\n2,,Garten\n")
        << QStringList{"Projekt/Kunde/", "Haus/Müller/", "Garten/"};
    QTest::newRow("--spalte=2") << "" << QStringList{"--spalte=2"} << QByteArray("1,a,x\n2,b\n3\n")
                                << QStringList{"a/", "b/"};
    QTest::newRow("doppelte Anführungszeichen, dann bereinigt")
        << "" << QStringList{} << QByteArray("\"sagt \"\"Hallo\"\"\",x\n") << QStringList{"sagt Hallo/x/"};
    QTest::newRow("mit Gerüst darunter") << "kunden.csv" << QStringList{"--unter", "%S%"}
                                         << QByteArray("Müller,Haus\nSchmidt\n")
                                         << QStringList{"Müller/Haus/Akten/", "Müller/Haus/Fotos/", "Schmidt/Akten/",
                                                        "Schmidt/Fotos/"};
  }
  void spalten() {
    QFETCH(QString, datei);
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, tabelle);
    QFETCH(QStringList, erwartet);
    const std::string ziel = NeuerOrdner();
    const QString skelett = QString::fromStdString(NeuerOrdner() + "/skelett.txt");
    Schreiben(skelett.toStdString(), "Akten\nFotos\n");
    QStringList args{"--herstellen", QString::fromStdString(ziel), "--spalten"};
    if (!datei.isEmpty()) {
      const QString liste = QString::fromStdString(NeuerOrdner()) + "/" + datei;
      Schreiben(liste.toStdString(), tabelle);
      args << "--liste" << liste;
    }
    for (QString a : argumente) args << a.replace("%S%", skelett);
    const Lauf lauf = Ausfuehren(args, datei.isEmpty() ? tabelle : QByteArray());
    QCOMPARE(QString::fromUtf8(lauf.fehler), QString());
    QCOMPARE(lauf.status, 0);
    std::set<std::string> soll;
    for (const QString& e : erwartet) soll.insert(e.toStdString());
    const std::set<std::string> ist = Inhalt(ziel);
    QVERIFY2(ist == MitEltern(soll), qPrintable(Zeigen(ist)));
  }

  // A table that cannot become levels: one German message naming the table (or standard input)
  // and the line, status 1, nothing made and nothing on standard output, for the run and the
  // preview alike.
  void spaltenAbgelehnt_data() {
    QTest::addColumn<bool>("ausDatei");
    QTest::addColumn<QByteArray>("tabelle");
    QTest::addColumn<QString>("meldung");  // after "ordalis: QUELLE: "
    QTest::newRow("leere Zelle vor einer vollen") << true << QByteArray("Kunde,Projekt\r\n\r\n,Haus\r\n")
                                                  << "Zeile 3: Spalte 1 ist leer, Spalte 2 nicht.";
    QTest::newRow("nach Zeilenumbruch in Anführungszeichen") << false << QByteArray("\"a\nb\",c\nd,,e\n")
                                                             << "Zeile 3: Spalte 2 ist leer, Spalte 3 nicht.";
    QTest::newRow("Anführungszeichen mitten in der Zelle")
        << true << QByteArray("a\nZoll,5\"\n") << "Zeile 2: Anführungszeichen an falscher Stelle (in \"…\" wird \" verdoppelt).";
    QTest::newRow("nicht geschlossen") << false << QByteArray("a\n\"b,c\nd\n")
                                       << "Zeile 2: Anführungszeichen nicht geschlossen.";
  }
  void spaltenAbgelehnt() {
    QFETCH(bool, ausDatei);
    QFETCH(QByteArray, tabelle);
    QFETCH(QString, meldung);
    const QString datei = QString::fromStdString(NeuerOrdner() + "/kunden.csv");
    Schreiben(datei.toStdString(), tabelle);
    for (const char* art : {"--herstellen", "--vorschau"}) {
      const std::string ziel = NeuerOrdner();
      QStringList args{art, QString::fromStdString(ziel), "--spalten"};
      if (ausDatei) args << "--liste" << datei;
      const Lauf lauf = Ausfuehren(args, ausDatei ? QByteArray() : tabelle);
      QCOMPARE(QString::fromUtf8(lauf.fehler),
               "ordalis: " + (ausDatei ? datei : QStringLiteral("Standardeingabe")) + ": " + meldung + "\n");
      QCOMPARE(lauf.status, 1);
      QCOMPARE(lauf.aus, QByteArray());
      QVERIFY(fs::is_empty(ziel));
    }
  }

  // A line break inside a quoted cell stays in the name (as LF: the list's line ends are read as
  // LF before the table is): the preview shows it refused like every control character, the run
  // makes the other rows, reports that one and ends with status 2.
  void spaltenZeilenumbruchInZelle() {
    const QByteArray tabelle = "Kunde,Notiz\r\nMüller,\"zwei\r\nZeilen\"\r\nSchmidt,Akten\r\n";
    const std::string ziel = NeuerOrdner();
    const Lauf vorschau = Ausfuehren({"--vorschau", QString::fromStdString(ziel), "--spalten"}, tabelle);
    QCOMPARE(vorschau.fehler, QByteArray());
    QCOMPARE(vorschau.status, 0);
    QCOMPARE(vorschau.aus.split('\n'), QByteArrayList({"neu\tKunde/Notiz", "ungueltig\t$'Müller/zwei\\nZeilen'\t"
                                                       "Steuerzeichen im Namen", "neu\tSchmidt/Akten", ""}));
    const Lauf lauf = Ausfuehren({"--herstellen", QString::fromStdString(ziel), "--spalten"}, tabelle);
    QCOMPARE(lauf.status, 2);
    QCOMPARE(lauf.fehler, QByteArray("$'Müller/zwei\\nZeilen'\tSteuerzeichen im Namen\n"
                                     "ordalis: 1 Name nicht hergestellt\n"));
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"Kunde/", "Kunde/Notiz/", "Schmidt/", "Schmidt/Akten/"}));
  }

  // A source folder named with a line break gives one preview line, not two.
  void strukturMitZeilenumbruch() {
    const std::string quelle = NeuerOrdner();
    QVERIFY(fs::create_directories(quelle + "/zwei\nZeilen/innen"));
    QVERIFY(fs::create_directory(quelle + "/gut"));
    const Lauf lauf = Ausfuehren({"--vorschau", QString::fromStdString(NeuerOrdner()), "--struktur",
                                  QString::fromStdString(quelle)});
    QCOMPARE(lauf.status, 0);
    QCOMPARE(lauf.aus.split('\n'), QByteArrayList({"neu\tgut", "ungueltig\t$'zwei\\nZeilen'\tSteuerzeichen im Namen",
                                                   "ungueltig\t$'zwei\\nZeilen/innen'\tSteuerzeichen im Namen", ""}));
  }

  // -0 (--null): the names come ended by NUL, as find -print0 writes them, and go out so: the
  // preview as three fields per line (state, name, detail), each ended by NUL; the names made with
  // --ausfuehrlich each ended by NUL, written as they are.
  void nullGetrennt() {
    const std::string ziel = NeuerOrdner();
    QVERIFY(fs::create_directory(ziel + "/Alt"));
    const QByteArray liste("Alt\0neu\r\0\0Rech\tnung\0A:b\0$'x\0zwei\nZeilen", 39);
    for (const char* option : {"-0", "--null"}) {
      const Lauf vorschau = Ausfuehren({"--vorschau", QString::fromStdString(ziel), option}, liste);
      QCOMPARE(vorschau.status, 0);
      QCOMPARE(vorschau.fehler, QByteArray());
      QCOMPARE(vorschau.aus.split('\0'), QByteArrayList({"vorhanden", "Alt", "Ordner",
                                                         "neu", "neu", "",
                                                         "leer", "", "",
                                                         "ungueltig", "Rech\tnung", "Steuerzeichen im Namen",
                                                         "bereinigt", "Ab", "A:b",
                                                         "neu", "$'x", "",
                                                         "ungueltig", "zwei\nZeilen", "Steuerzeichen im Namen",
                                                         ""}));
    }
    const Lauf lauf = Ausfuehren({"--herstellen", QString::fromStdString(ziel), "-0", "--ausfuehrlich"}, liste);
    QCOMPARE(lauf.status, 2);
    QCOMPARE(lauf.aus, QByteArray("neu\0Ab\0$'x\0", 11));
    QCOMPARE(lauf.fehler.split('\n'), QByteArrayList({"$'Rech\\tnung'\tSteuerzeichen im Namen",
                                                      "$'zwei\\nZeilen'\tSteuerzeichen im Namen",
                                                      "ordalis: 2 Namen nicht hergestellt", ""}));
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"Alt/", "neu/", "Ab/", "$'x/"}));
  }

  // A folder's structure: every sub-folder, parents first, German order per level; no files, no
  // hidden folders (with --versteckte: those too), a link to a folder listed but not entered.
  // Copied with --herstellen, the new tree holds exactly the source's folders.
  void struktur() {
    const std::string quelle = NeuerOrdner();
    for (const char* ordner : {"Projekt/Briefe/2027", "Projekt/Ämter", "Projekt/Zoo", "Projekt/.git/objects",
                               "apfel", "Übersicht/Straße", ".versteckt"})
      QVERIFY(fs::create_directories(quelle + '/' + ordner));
    Schreiben(quelle + "/Projekt/Briefe/brief.txt", "");
    Schreiben(quelle + "/datei", "");
    fs::create_directory_symlink(quelle, quelle + "/Projekt/Schleife");
    fs::create_directory_symlink(quelle + "/apfel", quelle + "/Verweis");

    const Lauf vorschau = Ausfuehren({"--vorschau", QString::fromStdString(NeuerOrdner()), "--struktur",
                                      QString::fromStdString(quelle)});
    QCOMPARE(vorschau.status, 0);
    QCOMPARE(QString::fromUtf8(vorschau.aus).split('\n'),
             QStringList({"neu\tapfel", "neu\tProjekt", "neu\tProjekt/Ämter", "neu\tProjekt/Briefe",
                          "neu\tProjekt/Briefe/2027", "neu\tProjekt/Schleife", "neu\tProjekt/Zoo", "neu\tÜbersicht",
                          "neu\tÜbersicht/Straße", "neu\tVerweis", ""}));

    for (bool versteckte : {false, true}) {
      const char* variante = versteckte ? "mit --versteckte" : "ohne --versteckte";
      const std::string ziel = NeuerOrdner() + "/neu";
      QVERIFY(fs::create_directory(ziel));
      QStringList args{"--herstellen", QString::fromStdString(ziel), "--struktur=" + QString::fromStdString(quelle)};
      if (versteckte) args << "--versteckte";
      const Lauf lauf = Ausfuehren(args);
      QVERIFY2(lauf.fehler.isEmpty(), variante);
      QVERIFY2(lauf.status == 0, variante);
      // The source's folders, walked by the test itself; a link becomes a plain folder.
      std::set<std::string> soll;
      for (const std::string& eintrag : Inhalt(quelle)) {
        if (eintrag.back() != '/' && !fs::is_directory(quelle + '/' + eintrag)) continue;
        if (!versteckte && (eintrag.front() == '.' || eintrag.find("/.") != std::string::npos)) continue;
        soll.insert(eintrag.back() == '/' ? eintrag : eintrag + '/');
      }
      const std::set<std::string> ist = Inhalt(ziel);
      QVERIFY2(ist == soll, qPrintable(QString("%1: %2 statt %3").arg(variante, Zeigen(ist), Zeigen(soll))));
      QCOMPARE(soll.count("Projekt/Schleife/") + soll.count(".git/") + soll.count("Projekt/.git/objects/"),
               versteckte ? 2u : 1u);
    }
  }

  // A structure is copied name for name, byte for byte: nothing a typed line loses (the seven
  // characters, '\' as a separator, blanks at the ends) is cleaned away where the target can hold
  // it, and nothing is made that the source lacks.
  void strukturWieSie() {
    const std::string quelle = NeuerOrdner();
    const std::set<std::string> ordner = {"A\\B/", "Rechnung 2024?/", "trail /", "co:lon/", " lead/",
                                          " lead/a\"b|c*d<e>f/", "caf\xE9/", "x./", "   /"};
    for (const std::string& o : ordner) QVERIFY(fs::create_directory(quelle + '/' + o));
    const std::string ziel = NeuerOrdner();
    const Lauf vorschau = Ausfuehren({"--vorschau", QString::fromStdString(ziel), "--struktur",
                                      QString::fromStdString(quelle)});
    QCOMPARE(vorschau.status, 0);
    std::set<std::string> gezeigt;
    for (const QByteArray& zeile : vorschau.aus.split('\n'))
      if (!zeile.isEmpty()) gezeigt.insert(zeile.toStdString());
    std::set<std::string> soll;
    for (const std::string& o : ordner) soll.insert("neu\t" + o.substr(0, o.size() - 1));
    QVERIFY2(gezeigt == soll, qPrintable(Zeigen(gezeigt)));
    const Lauf lauf = Ausfuehren({"--herstellen", QString::fromStdString(ziel), "--struktur",
                                  QString::fromStdString(quelle), "--ausfuehrlich"});
    QCOMPARE(lauf.fehler, QByteArray());
    QCOMPARE(lauf.status, 0);
    QCOMPARE(lauf.aus.count('\n'), static_cast<qsizetype>(ordner.size()));
    QCOMPARE(Inhalt(ziel), ordner);
  }

  // Without any display the window cannot open: one German message that names the way without a
  // window, status 1, none of Qt's English messages. A usage request prints the usage instead.
  void ohneAnzeige_data() {
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("ohneFenster");  // the way named; "": the usage on standard output
    QTest::newRow("Ziel") << QStringList{"%Z%"} << "--herstellen ORDNER [V|D] --liste DATEI";
    QTest::newRow("ohne Angabe") << QStringList{} << "--herstellen ORDNER [V|D] --liste DATEI";
    QTest::newRow("Ziel und V") << QStringList{"%Z%", "V"} << "--herstellen ORDNER [V|D] --liste DATEI";
    QTest::newRow("Rückgängig im Fenster") << QStringList{"--rueckgaengig-fenster", "%Z%"} << "--rueckgaengig [ORDNER]";
    QTest::newRow("--help") << QStringList{"--help"} << "";
    QTest::newRow("/? mit Ziel") << QStringList{"%Z%", "/?"} << "";
  }
  void ohneAnzeige() {
    QFETCH(QStringList, argumente);
    QFETCH(QString, ohneFenster);
    const std::string ziel = NeuerOrdner();
    const Lauf lauf = Ausfuehren(Ersetzt(argumente, ziel));
    if (ohneFenster.isEmpty()) {
      QCOMPARE(lauf.status, 0);
      QCOMPARE(lauf.fehler, QByteArray());
      QVERIFY2(lauf.aus.startsWith("Aufruf: ordalis [ORDNER] [V|D]"), lauf.aus.constData());
      QVERIFY(lauf.aus.contains("--herstellen ORDNER"));
    } else {
      QCOMPARE(lauf.status, 1);
      QCOMPARE(lauf.aus, QByteArray());
      QCOMPARE(QString::fromUtf8(lauf.fehler),
               "ordalis: Kein Fenster möglich: keine grafische Anzeige erreichbar\nOhne Fenster: ordalis " + ohneFenster +
                   "; alles Weitere: ordalis --help\n");
    }
    QVERIFY(fs::is_empty(ziel));
  }

  // Standard output full or closed: the write error named on standard error, status 4 (the
  // preview, the usage of the command line and of undo, the names made).
  void ausgabeNichtSchreibbar_data() {
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("ausgabe");  // "voll": /dev/full, "zu": closed
    QTest::addColumn<QString>("grund");
    for (const QString ausgabe : {"voll", "zu"}) {
      const QString grund = ausgabe == "voll" ? QStringLiteral("Kein Platz mehr auf dem Datenträger")
                                              : QStringLiteral("Nicht zum Schreiben geöffnet");
      QTest::addRow("--vorschau, %s", qPrintable(ausgabe)) << QStringList{"--vorschau", "%Z%"} << ausgabe << grund;
      QTest::addRow("--help, %s", qPrintable(ausgabe)) << QStringList{"--herstellen", "--help"} << ausgabe << grund;
      QTest::addRow("Rückgängig --help, %s", qPrintable(ausgabe)) << QStringList{"--rueckgaengig", "-h"} << ausgabe << grund;
      QTest::addRow("--ausfuehrlich, %s", qPrintable(ausgabe))
          << QStringList{"--herstellen", "%Z%", "--ausfuehrlich"} << ausgabe << grund;
    }
  }
  void ausgabeNichtSchreibbar() {
    QFETCH(QStringList, argumente);
    QFETCH(QString, ausgabe);
    QFETCH(QString, grund);
    const std::string ziel = NeuerOrdner();
    QProcess programm;
    QProcessEnvironment umgebung = OhneAnzeige(ordner_.path() + "/konfiguration");
    umgebung.insert("XDG_STATE_HOME", ordner_.path() + "/zustand");
    programm.setProcessEnvironment(umgebung);
    if (ausgabe == "voll") {
      programm.setStandardOutputFile("/dev/full");
      programm.start(programm_, Ersetzt(argumente, ziel));
    } else {
      programm.start("/bin/sh", QStringList{"-c", "exec \"$0\" \"$@\" >&-", programm_} + Ersetzt(argumente, ziel));
    }
    QVERIFY(programm.waitForStarted());
    programm.write("Name\n");
    programm.closeWriteChannel();
    QVERIFY(programm.waitForFinished());
    QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
    const QString fehler = QString::fromUtf8(programm.readAllStandardError());
    QVERIFY2(fehler.endsWith("ordalis: Ausgabe nicht schreibbar: " + grund + "\n"), qPrintable(fehler));
    QCOMPARE(programm.exitCode(), 4);
  }

  // "--help" on the command line: the options on standard output, exit status 0, no window.
  void hilfe() {
    const Lauf lauf = Ausfuehren({"--herstellen", "--help"});
    QCOMPARE(lauf.status, 0);
    QCOMPARE(lauf.fehler, QByteArray());
    for (const char* option : {"--herstellen", "--vorschau", "--liste", "--struktur", "--versteckte", "--txt",
                               "--ausfuehrlich", "--gliederung", "--unter DATEI", "--spalten", "--trenner ZEICHEN",
                               "--spalte 2,3", "--kodierung NAME", "[--kodierung NAME]"})
      QVERIFY2(lauf.aus.contains(option), option);
  }

 private:
  std::string NeuerOrdner() {
    const std::string ordner = ordner_.path().toStdString() + "/o" + std::to_string(++ordnerZahl_);
    fs::create_directory(ordner);
    return ordner;
  }

  static QStringList Ersetzt(const QStringList& argumente, const std::string& ziel) {
    QStringList ergebnis;
    for (QString a : argumente) ergebnis << a.replace("%Z%", QString::fromStdString(ziel));
    return ergebnis;
  }

  // The folders above each expected entry belong to the expectation too.
  static std::set<std::string> MitEltern(const std::set<std::string>& soll) {
    std::set<std::string> alle = soll;
    for (const std::string& e : soll)
      for (std::size_t p = e.find('/'); p != std::string::npos && p + 1 < e.size(); p = e.find('/', p + 1))
        alle.insert(e.substr(0, p + 1));
    return alle;
  }

  Lauf Ausfuehren(const QStringList& argumente, const QByteArray& eingabe = {}) {
    return BefehlAusfuehren(programm_, argumente, OhneAnzeige(ordner_.path() + "/konfiguration"), eingabe);
  }

  QTemporaryDir ordner_;
  QString programm_;
  int ordnerZahl_ = 0;
};

QTEST_GUILESS_MAIN(KommandozeileTest)
#include "KommandozeileTest.moc"
