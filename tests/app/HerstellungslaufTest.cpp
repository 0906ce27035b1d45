// The creation run, driven through the main window's buttons on a real temporary folder.
#include <QCheckBox>
#include <QPushButton>

#include "DateiGrenze.h"
#include "Hilfen.h"
#include "lib/Grund.h"
#include "lib/Herstellungsplan.h"
#include "lib/Namensregeln.h"
#include "lib/Planausfuehrung.h"
#include "dialogs/_Form_Einstellungen.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

// Checks how a typed list of names becomes folders or files, at three levels: the function that
// turns one line into a name, whole runs started by the window's two buttons, and direct calls of
// the creating function and the one that words its errors. A window test puts entries on disk,
// starts the program, fills the fields, clicks, and then compares the directory tree, the message
// boxes and whether the program ended. These three results belong together: a run with names and
// no failure ends without a box, while a failure gives one box and leaves the window open.
QString Lang(int laenge, QChar zeichen = 'n') { return QString(laenge, zeichen); }

}  // namespace

// Qt Test calls the private slots one by one and feeds a slot the rows of the function with the
// same name plus "_data". The column names and types given there must match the QFETCH lines
// exactly, or the fetch fails at run time. The window tests build their own Lauf, so no entries or
// window state pass from one row to the next.
class HerstellungslaufTest : public QObject {
  Q_OBJECT

 private slots:
  // Two outcomes must stay apart here. A blank line gives no value at all, written "<keiner>",
  // whereas a line that held only forbidden characters gives an empty name, written "". The window
  // passes over the first silently and reports the second as a failure.
  void nameAusZeile_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<bool>("dateilauf");
    QTest::addColumn<bool>("txt");
    QTest::addColumn<QString>("name");  // "<keiner>": the line gives no name
    QTest::newRow("Leerzeile") << "" << false << false << "<keiner>";
    QTest::newRow("nur Steuerzeichen") << " \t\x01 " << true << true << "<keiner>";
    QTest::newRow("getrimmt, innen bleibt") << "\t Briefe  alt \x1f" << false << false << "Briefe  alt";
    QTest::newRow("geschütztes Leerzeichen am Rand fällt weg") << QStringLiteral("\u00A0a\u00A0") << false << false
                                                               << QStringLiteral("a");
    // Trimming covers Unicode spaces and control characters mixed together at both ends: em space
    // and tab in front, ideographic space and U+0085 behind. The ending is added after that, so it
    // lands directly on "Briefe".
    QTest::newRow("Unicode-Leerzeichen am Rand") << QStringLiteral("\u2003\tBriefe\u3000\u0085") << true << true
                                                 << QStringLiteral("Briefe.txt");
    QTest::newRow("nur Unicode-Leerzeichen") << QStringLiteral("\u00A0\u202F") << false << false << "<keiner>";
    QTest::newRow("geschütztes Leerzeichen innen bleibt") << QStringLiteral("a\u00A0b") << false << false
                                                          << QStringLiteral("a\u00A0b");
    // The input is the letter A followed by the combining diaeresis U+0308. The expected name
    // holds the single composed character, so both spellings of the word lead to the same entry on
    // disk.
    QTest::newRow("zerlegtes Ä wird eins") << QStringLiteral("A\u0308rger") << false << false << QStringLiteral("Ärger");
    // U+200B is a format character in Unicode, not a space, so trimming leaves it at the edge and
    // it becomes part of the name.
    QTest::newRow("Nullbreite ist kein Leerzeichen") << QStringLiteral("\u200BZeit") << false << false
                                                     << QStringLiteral("\u200BZeit");
    QTest::newRow("verbotene Zeichen") << "Rech?nung*" << false << false << "Rechnung";
    QTest::newRow("Doppelpunkt") << "a:b" << false << false << "ab";
    QTest::newRow("alle sieben") << "x:\"<>|?*y" << false << false << "xy";
    QTest::newRow("nur verbotene: leer") << "???" << false << false << "";
    QTest::newRow("nur verbotene, .txt: leer") << "???" << true << true << "";
    // Fixes the order of the steps: " a ? " is trimmed to "a ?", then the question mark is
    // removed, which leaves "a " with its space. Trimming after the removal would give "a" and
    // fail this row.
    QTest::newRow("nicht wieder getrimmt") << " a ? " << false << false << "a ";
    QTest::newRow("Backslash trennt") << "Jahr\\Monat" << false << false << "Jahr/Monat";
    QTest::newRow("Schrägstrich trennt") << "Jahr/Monat" << false << false << "Jahr/Monat";
    QTest::newRow("Liste wird Liste.txt") << "Liste" << true << true << "Liste.txt";
    // The test for an existing ending ignores case, and the spelling typed is kept. The next two
    // rows mark its limits: an ending in the middle does not count, and "txt" without a dot is an
    // ordinary name.
    QTest::newRow("Liste.TXT bleibt") << "Liste.TXT" << true << true << "Liste.TXT";
    QTest::newRow("Liste.txt.bak") << "Liste.txt.bak" << true << true << "Liste.txt.bak.txt";
    QTest::newRow("txt") << "txt" << true << true << "txt.txt";
    QTest::newRow("Jahr\\Monat, Datei") << "Jahr\\Monat" << true << true << "Jahr/Monat.txt";
    QTest::newRow("Option aus") << "Liste" << true << false << "Liste";
    QTest::newRow("Ordnerlauf: keine Endung") << "Liste" << false << true << "Liste";
  }
  void nameAusZeile() {
    QFETCH(QString, zeile);
    QFETCH(bool, dateilauf);
    QFETCH(bool, txt);
    QFETCH(QString, name);
    const std::optional<Text> ergebnis = NameAusZeile(AusQt(zeile), dateilauf, txt);
    // The marker stands in for the missing value so that one string comparison can tell "no name"
    // from an empty name. An empty string as the marker would let the two be confused unnoticed.
    QCOMPARE(ergebnis ? NachQt(*ergebnis) : QStringLiteral("<keiner>"), name);
  }

  // One run through the window: entries made before, the list, the button and the ".TXT" option,
  // and every entry below the temporary folder afterwards; a run with names ends the program.
  void lauf_data() {
    QTest::addColumn<QStringList>("vorher");
    QTest::addColumn<QString>("liste");
    // 'V' clicks BuOKV, which makes folders, and 'D' clicks BuOKD, which makes files. In the lists
    // of entries a trailing '/' marks a folder, so "ziel/Akte/" and "ziel/Akte" are different
    // expectations.
    QTest::addColumn<char>("knopf");
    QTest::addColumn<bool>("txt");
    QTest::addColumn<QStringList>("nachher");
    QTest::addColumn<bool>("endet");
    // The target folder is itself part of the listing, so a run that makes nothing still shows
    // this one entry.
    const QStringList nurZiel{"ziel/"};
    QTest::newRow("leere Liste") << QStringList{} << "" << 'V' << true << nurZiel << false;
    QTest::newRow("nur Leerzeilen, Datei") << QStringList{} << "  \n\t\n\n" << 'D' << true << nurZiel << false;
    // Both lines come down to "Briefe". The second finds the folder already there, which counts as
    // skipped and not as failed, so the run still ends without a box.
    QTest::newRow("getrimmt und doppelt") << QStringList{} << " Briefe \nBriefe" << 'V' << true
                                          << QStringList{"ziel/", "ziel/Briefe/"} << true;
    QTest::newRow("verbotene Zeichen") << QStringList{} << "Rech?nung*\na:b" << 'V' << true
                                       << QStringList{"ziel/", "ziel/Rechnung/", "ziel/ab/"} << true;
    QTest::newRow("Jahr\\Monat, Ordner") << QStringList{} << "Jahr\\Monat" << 'V' << true
                                         << QStringList{"ziel/", "ziel/Jahr/", "ziel/Jahr/Monat/"} << true;
    QTest::newRow("Jahr/Monat, Ordner") << QStringList{} << "Jahr/Monat" << 'V' << true
                                        << QStringList{"ziel/", "ziel/Jahr/", "ziel/Jahr/Monat/"} << true;
    // In a file run only the last part becomes a file. "Jahr" is made as a folder on the way, and
    // the ending goes to "Monat" alone.
    QTest::newRow("Jahr\\Monat, Datei mit .txt") << QStringList{} << "Jahr\\Monat" << 'D' << true
                                                 << QStringList{"ziel/", "ziel/Jahr/", "ziel/Jahr/Monat.txt"} << true;
    QTest::newRow("Jahr\\Monat, Datei ohne .txt") << QStringList{} << "Jahr\\Monat" << 'D' << false
                                                  << QStringList{"ziel/", "ziel/Jahr/", "ziel/Jahr/Monat"} << true;
    QTest::newRow(".txt-Regel") << QStringList{} << "Liste\nListe2.TXT\nListe.txt.bak\ntxt" << 'D' << true
                                << QStringList{"ziel/", "ziel/Liste.txt", "ziel/Liste.txt.bak.txt",
                                               "ziel/Liste2.TXT", "ziel/txt.txt"}
                                << true;
    QTest::newRow(".txt-Regel aus") << QStringList{} << "Liste\ntxt" << 'D' << false
                                    << QStringList{"ziel/", "ziel/Liste", "ziel/txt"} << true;
    QTest::newRow(".txt gilt nicht für Ordner") << QStringList{} << "Liste" << 'V' << true
                                                << QStringList{"ziel/", "ziel/Liste/"} << true;
    // An entry of the other kind under the same name also counts as present: "Akte" stays a
    // folder, no file is made, nothing is reported, and "Neu" is still made. The next row checks
    // the reverse case.
    QTest::newRow("Ordner sperrt Datei") << QStringList{"ziel/Akte/"} << "Akte\nNeu" << 'D' << false
                                         << QStringList{"ziel/", "ziel/Akte/", "ziel/Neu"} << true;
    QTest::newRow("Datei sperrt Ordner") << QStringList{"ziel/Akte"} << "Akte\nNeu" << 'V' << true
                                         << QStringList{"ziel/", "ziel/Akte", "ziel/Neu/"} << true;
    QTest::newRow("Ordner im vorhandenen Ordner") << QStringList{"ziel/Jahr/"} << "Jahr\\Monat\nJahr" << 'V'
                                                  << true << QStringList{"ziel/", "ziel/Jahr/", "ziel/Jahr/Monat/"}
                                                  << true;
    // Shift+Enter in a Qt text editor inserts the line separator U+2028 instead of starting a new
    // paragraph. It has to split names as '\n' does, or "a" and "b" would end up in one name.
    QTest::newRow("Umschalt-Zeilenumbruch trennt") << QStringList{} << QStringLiteral("a\u2028b") << 'V' << true
                                                   << QStringList{"ziel/", "ziel/a/", "ziel/b/"} << true;
  }
  void lauf() {
    QFETCH(QStringList, vorher);
    QFETCH(QString, liste);
    QFETCH(char, knopf);
    QFETCH(bool, txt);
    QFETCH(QStringList, nachher);
    QFETCH(bool, endet);
    Lauf lauf;
    // The entries must be on disk before the run, since the rows about existing files and folders
    // depend on finding them there.
    for (const QString& eintrag : vorher) lauf.Anlegen(eintrag);
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.ee().CheTxt->setChecked(txt);
    lauf.aa().RiHaupt->setPlainText(liste);
    // The guard has to exist before the click. click() runs the connected slot at once, so a modal
    // box would open inside that call and hold it up until something closes it.
    ModalWaechter waechter;
    (knopf == 'V' ? lauf.aa().BuOKV : lauf.aa().BuOKD)->click();
    // Comparing lists depends on their order, so the expected entries are put into plain string
    // order, in which capitals come before small letters.
    nachher.sort();
    QCOMPARE(lauf.Eintraege(), nachher);
    QCOMPARE(lauf.Beendet(), endet);
    // This holds for the empty list too: with nothing to do, the run gives no message and simply
    // leaves the window open.
    QVERIFY(waechter.Boxen().isEmpty());
  }

  // A file that exists is never emptied; a run that skips everything still ends.
  void vorhandeneDateiBleibt() {
    Lauf lauf;
    lauf.Anlegen("ziel/Liste.txt", "Inhalt");
    QVERIFY(lauf.Starten({"%ZIEL%", "D"}));
    // "Liste" becomes "Liste.txt", which exists and must keep its content. "liste.TXT" differs
    // only in case and is expected as a second file, so this test needs a file system that tells
    // case apart. It also relies on the ".TXT" option being on without having been set here.
    lauf.aa().RiHaupt->setPlainText("Liste\nliste.TXT\n");
    lauf.aa().BuOKD->click();
    QFile datei(lauf.ziel + "/Liste.txt");
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(datei.readAll(), QByteArray("Inhalt"));
    QCOMPARE(lauf.Eintraege(), (QStringList{"ziel/", "ziel/Liste.txt", "ziel/liste.TXT"}));
    QVERIFY(lauf.Beendet());
  }

  // With the trailing '/' removed from the path field, the name is glued to the last folder name.
  void angeklebterName() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    // The path field and the name are joined as plain text, with no separator added. A path ending
    // in "ziel" plus "neu" therefore gives "zielneu", a folder beside the target and not inside
    // it.
    lauf.aa().MePfad->setPlainText(lauf.ziel);
    lauf.aa().RiHaupt->setPlainText("neu");
    lauf.aa().BuOKV->click();
    QCOMPARE(lauf.Eintraege(), (QStringList{"ziel/", "zielneu/"}));
    QVERIFY(lauf.Beendet());
  }

  // Names that cannot be made are reported in one box, the others are made, the list stays and
  // the program stays open.
  void fehlschlaege_data() {
    QTest::addColumn<QStringList>("vorher");
    QTest::addColumn<QString>("liste");
    QTest::addColumn<char>("knopf");
    QTest::addColumn<QStringList>("nachher");
    QTest::addColumn<QStringList>("gemeldet");  // lines of the box that must be there
    QTest::addColumn<QString>("berichtigt");    // the list without the failing names
    // 300 characters exceed the 255 bytes that common Linux file systems allow for one name, so
    // creating it must fail.
    const QString lang = Lang(300);
    // The box shortens a long name to 59 characters: the first 29, an ellipsis and the last 29.
    const QString langGekuerzt = Lang(29) + QChar(0x2026) + Lang(29);
    QTest::newRow("zu langer Name, Ordner")
        << QStringList{} << "gut\n" + lang << 'V' << QStringList{"ziel/", "ziel/gut/"}
        << QStringList{QStringLiteral("Ein Name konnte nicht hergestellt werden:"),
                       QStringLiteral("\u201E%1\u201C: Name zu lang").arg(langGekuerzt)}
        << "gut";
    // The shortening works on the whole path, not on the long part: "neu/" plus 25 letters make
    // the first 29 characters, 27 letters plus "/x" the last 29. Since the middle part cannot be
    // made, no "neu" may be left behind either, so only "ziel/" is expected.
    QTest::newRow("zu langer Name in einer Kette")
        << QStringList{} << "neu\\" + lang + "\\x" << 'V' << QStringList{"ziel/"}
        << QStringList{QStringLiteral("\u201Eneu/%1\u201C: Name zu lang").arg(Lang(25) + QChar(0x2026) + Lang(27) + "/x")}
        << "neu";
    // The reported names are the finished ones, with '/' as separator and the ending added. No row
    // here sets the ".TXT" option, so "x.txt" and "z.txt" rely on it being on from the start.
    QTest::newRow("unter einer Datei")
        << QStringList{"ziel/Datei"} << "Datei\\x\nDatei/y\nz" << 'D'
        << QStringList{"ziel/", "ziel/Datei", "ziel/z.txt"}
        << QStringList{QStringLiteral("2 Namen konnten nicht hergestellt werden:"),
                       QStringLiteral("\u201EDatei/x.txt\u201C: Ein Teil des Pfades ist eine Datei"),
                       QStringLiteral("\u201EDatei/y.txt\u201C: Ein Teil des Pfades ist eine Datei")}
        << "z";
    // Only parts that are exactly "." or ".." are refused, and "a/../b" must not leave an "a"
    // behind. Three dots or a leading dot are ordinary names, which is why "..." and ".versteckt"
    // are made.
    QTest::newRow("Punkt-Bestandteile")
        << QStringList{} << "a\\..\\b\n./c\n.\n..\nok\n...\n.versteckt" << 'V'
        << QStringList{"ziel/", "ziel/.../", "ziel/.versteckt/", "ziel/ok/"}
        << QStringList{QStringLiteral("4 Namen konnten nicht hergestellt werden:"),
                       QStringLiteral("\u201Ea/../b\u201C: Name enthält . oder .."),
                       QStringLiteral("\u201E./c\u201C: Name enthält . oder .."),
                       QStringLiteral("\u201E.\u201C: Name enthält . oder .."),
                       QStringLiteral("\u201E..\u201C: Name enthält . oder ..")}
        << "ok\n...\n.versteckt";
    // Control characters at the edge are trimmed, as with the tabs around "gut", but inside a name
    // they make it fail. U+007F is not trimmed even at the end, so "Ende" is reported. The box
    // writes such a character as its code point in angle brackets, because it would be invisible
    // otherwise.
    QTest::newRow("Steuerzeichen im Namen")
        << QStringList{} << QStringLiteral("Rechnung\t2024\n\tgut\t\nEnde\u007f\nC1\u0085innen") << 'V'
        << QStringList{"ziel/", "ziel/gut/"}
        << QStringList{QStringLiteral("3 Namen konnten nicht hergestellt werden:"),
                       QStringLiteral("\u201ERechnung\u27E8U+0009\u27E92024\u201C: Steuerzeichen im Namen"),
                       QStringLiteral("\u201EEnde\u27E8U+007F\u27E9\u201C: Steuerzeichen im Namen"),
                       QStringLiteral("\u201EC1\u27E8U+0085\u27E9innen\u201C: Steuerzeichen im Namen")}
        << "gut";
  }
  void fehlschlaege() {
    QFETCH(QStringList, vorher);
    QFETCH(QString, liste);
    QFETCH(char, knopf);
    QFETCH(QStringList, nachher);
    QFETCH(QStringList, gemeldet);
    QFETCH(QString, berichtigt);
    Lauf lauf;
    for (const QString& eintrag : vorher) lauf.Anlegen(eintrag);
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.aa().RiHaupt->setPlainText(liste);
    ModalWaechter waechter;
    (knopf == 'V' ? lauf.aa().BuOKV : lauf.aa().BuOKD)->click();
    nachher.sort();
    QCOMPARE(lauf.Eintraege(), nachher);
    // However many names fail, they share one box. A box for each name would break the rows with
    // two or more failures.
    QCOMPARE(waechter.Boxen().size(), 1);
    const Box& box = waechter.Boxen().front();
    QCOMPARE(box.titel, QStringLiteral("Ordalis (Version 9)"));
    QCOMPARE(box.symbol, QMessageBox::Warning);
    const QStringList zeilen = box.text.split('\n');
    // Whole lines are compared, not parts of the text, so the count in the heading, the quoted
    // name and the reason must match exactly. The box may hold further lines.
    for (const QString& zeile : gemeldet) QVERIFY2(zeilen.contains(zeile), qPrintable(box.text));
    QVERIFY(!lauf.Beendet());
    // The list must come back character for character, including the lines that succeeded, so that
    // the user can correct it and click again.
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), liste);
    QVERIFY(lauf.aa().isVisible());

    // Once the list is corrected, the next run skips what the first one made and ends.
    lauf.aa().RiHaupt->setPlainText(berichtigt);
    (knopf == 'V' ? lauf.aa().BuOKV : lauf.aa().BuOKD)->click();
    // The guard is still the one from the first run, so a count of 1 means that the second run
    // opened no box.
    QCOMPARE(waechter.Boxen().size(), 1);
    QVERIFY(lauf.Beendet());
    // Only the chain row makes something new in the second run, because its first run left no
    // "neu" behind. The other rows add an empty string here, which the next line takes out again,
    // and expect the tree unchanged.
    nachher.append(berichtigt == "neu" ? "ziel/neu/" : QString());
    nachher.removeAll(QString());
    nachher.sort();
    QCOMPARE(lauf.Eintraege(), nachher);
  }

  // A line that cleaning leaves without a name makes nothing, and the run says so, naming the line
  // as typed, as the preview does; the program stays open. The ".TXT" option gives it no name
  // either: a hidden ".txt" is never made of it.
  void zeileOhneName_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<char>("knopf");
    QTest::addColumn<bool>("txt");
    QTest::addColumn<QString>("gemeldet");  // "": nothing reported, the run ends
    QTest::newRow("??? im Ordnerlauf") << "???" << 'V' << true << QStringLiteral("\u201E???\u201C");
    // The name in the box has lost the spaces around it but keeps its forbidden characters.
    // Cleaning leaves nothing of the line, so the cleaned form would show only empty quotation
    // marks.
    QTest::newRow("??? im Dateilauf ohne .txt") << " ?*? " << 'D' << false << QStringLiteral("\u201E?*?\u201C");
    // Cleaning removes '?' and turns the backslash into '/', which leaves "//". That is not empty
    // but has no part that could be a name, so it must be reported as well, here in its cleaned
    // form.
    QTest::newRow("nur Trenner") << "?/\\" << 'V' << true << QStringLiteral("\u201E//\u201C");
    QTest::newRow("??? im Dateilauf mit .txt") << "???" << 'D' << true << QStringLiteral("\u201E???\u201C");
  }
  void zeileOhneName() {
    QFETCH(QString, zeile);
    QFETCH(char, knopf);
    QFETCH(bool, txt);
    QFETCH(QString, gemeldet);
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.ee().CheTxt->setChecked(txt);
    // The second line, "Brief", shows that a line without a name does not stop the run: its entry
    // must exist although the first line is reported.
    lauf.aa().RiHaupt->setPlainText(zeile + "\nBrief");
    ModalWaechter waechter;
    (knopf == 'V' ? lauf.aa().BuOKV : lauf.aa().BuOKD)->click();
    QStringList nachher{"ziel/", knopf == 'V' ? "ziel/Brief/" : txt ? "ziel/Brief.txt" : "ziel/Brief"};
    if (gemeldet.isEmpty()) nachher << "ziel/.txt";
    nachher.sort();
    QCOMPARE(lauf.Eintraege(), nachher);
    QCOMPARE(lauf.Beendet(), gemeldet.isEmpty());
    if (gemeldet.isEmpty()) {
      QVERIFY(waechter.Boxen().isEmpty());
      return;
    }
    QCOMPARE(waechter.Boxen().size(), 1);
    // The check runs up to the line break after the reason, so heading, blank line, name and
    // reason must stand in exactly this order with nothing between them.
    QVERIFY2(waechter.Boxen().front().text.startsWith(QStringLiteral("Ein Name konnte nicht hergestellt werden:\n\n") +
                                                      gemeldet + QStringLiteral(": Nach dem Bereinigen bleibt kein Name\n")),
             qPrintable(waechter.Boxen().front().text));
  }

  // At most 20 names are listed, then the count of the rest.
  void vieleFehlschlaege() {
    Lauf lauf;
    lauf.Anlegen("ziel/Datei");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QStringList liste;
    // All 25 names lie below a file and must fail. The box lists "Datei/1" to "Datei/20" in the
    // order of the list and sums up the other 25 - 20 = 5 in one line.
    for (int i = 1; i <= 25; ++i) liste << QStringLiteral("Datei/%1").arg(i);
    lauf.aa().RiHaupt->setPlainText(liste.join('\n'));
    ModalWaechter waechter;
    lauf.aa().BuOKV->click();
    QCOMPARE(waechter.Boxen().size(), 1);
    const QString text = waechter.Boxen().front().text;
    QVERIFY(text.startsWith(QStringLiteral("25 Namen konnten nicht hergestellt werden:\n\n")));
    QVERIFY(text.contains(QStringLiteral("\u201EDatei/20\u201C: ")));
    QVERIFY(!text.contains(QStringLiteral("\u201EDatei/21\u201C")));
    QVERIFY(text.contains(QStringLiteral("\nund 5 weitere\n")));
    QVERIFY(!lauf.Beendet());
  }

  // Names not made and a record cut short by the file size limit: one box says both, and the
  // window stays with its list.
  void fehlschlagUndAufzeichnungInEinerMeldung() {
    Lauf lauf;
    lauf.Anlegen("ziel/Datei");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QStringList liste{QStringLiteral("Datei/innen")};
    // Each name has at least 31 characters, so 2000 of them come to more than 62,000, far above
    // the 4096 set below. As this run makes folders, the limit on file size cannot stop the
    // entries themselves, only the record written about them.
    for (int i = 0; i < 2000; ++i) liste << QStringLiteral("Ordner mit einem langen Namen %1").arg(i);
    lauf.aa().RiHaupt->setPlainText(liste.join('\n'));
    ModalWaechter waechter;
    {
      // The inner block ends the life of this object right after the click, so that the checks
      // below and their output do not depend on it.
      DateiGroessenGrenze grenze(4096);
      // Without this check the run could pass through with no limit in force, and the missing
      // message would be blamed on the wrong cause.
      QVERIFY(grenze.Gesetzt());
      lauf.aa().BuOKV->click();
    }
    QCOMPARE(waechter.Boxen().size(), 1);
    const QString text = waechter.Boxen().front().text;
    QVERIFY2(text.startsWith(QStringLiteral("Ein Name konnte nicht hergestellt werden:\n\n\u201EDatei/innen\u201C: ")),
             qPrintable(text));
    // The notice about the record follows the failed names after a blank line. The names come
    // first, as the check above demands.
    QVERIFY2(text.contains(QStringLiteral("\n\nDie Herstellung ist nicht vollständig aufgezeichnet")), qPrintable(text));
    QCOMPARE(waechter.Boxen().front().symbol, QMessageBox::Warning);
    QVERIFY(!lauf.Beendet());
  }

  // A path field edited to a relative path creates nothing anywhere else.
  void relativerPfad() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.aa().MePfad->setPlainText("relativ/");
    lauf.aa().RiHaupt->setPlainText("x");
    ModalWaechter waechter;
    lauf.aa().BuOKV->click();
    QCOMPARE(waechter.Boxen().size(), 1);
    QVERIFY(waechter.Boxen().front().text.contains(QStringLiteral("\u201Ex\u201C: Kein absoluter Pfad")));
    // A relative name is resolved against the working directory of the process, so that is where a
    // folder made by mistake would turn up.
    QVERIFY(!QFileInfo::exists("relativ"));
    QVERIFY(!lauf.Beendet());
  }

  // The reason given for a name that could not be made, with a file or a dangling link where a
  // folder of its path should be, in a file run and in a folder run.
  void grundImWeg_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dateien");
    QTest::addColumn<QString>("grund");
    const QString keinOrdner = QStringLiteral("Ein Teil des Pfades ist eine Datei");
    QTest::newRow("Datei, unter Datei") << "Datei/x.txt" << true << keinOrdner;
    QTest::newRow("Datei, tief unter Datei") << "Datei/a/b.txt" << true << keinOrdner;
    // Below a dangling link the system reports a missing path (ENOENT), not ENOTDIR as it does
    // below a file. The user is nevertheless to read the same reason, so the error number alone is
    // not enough to choose the text.
    QTest::newRow("Datei, unter loser Verknüpfung") << "lose/x.txt" << true << keinOrdner;
    QTest::newRow("Ordner, unter Datei") << "Datei/x" << false << keinOrdner;
    QTest::newRow("Ordner, unter loser Verknüpfung") << "lose/x" << false << keinOrdner;
    QTest::newRow("Ordner, tief unter loser Verknüpfung") << "lose/x/y" << false << keinOrdner;
  }
  void grundImWeg() {
    QFETCH(QString, name);
    QFETCH(bool, dateien);
    QFETCH(QString, grund);
    QTemporaryDir ordner;
    QFile datei(ordner.path() + "/Datei");
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();
    // The first argument is the target, the second the link. "fehlt" is never created, so "lose"
    // points nowhere.
    QVERIFY(QFile::link(ordner.path() + "/fehlt", ordner.path() + "/lose"));
    // Called without the window, so the name arrives as given, with no cleaning and no added
    // ending. The path needs its trailing '/', because the name is appended to it directly.
    const std::vector<NichtHergestellt> fehler =
        NamenHerstellen(AusQt(ordner.path() + '/'), {AusQt(name)}, dateien);
    QCOMPARE(fehler.size(), std::size_t{1});
    QCOMPARE(NachQt(fehler.front().name), name);
    QCOMPARE(NachQt(fehler.front().grund), grund);
    // QDir::System is needed because QDir otherwise leaves dangling links out of the listing, and
    // "lose" would seem to have vanished.
    QCOMPARE(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"Datei", "lose"}));
    // Creating through a dangling link could bring its target into being. The listing and this
    // check make sure that did not happen.
    QVERIFY(!QFileInfo::exists(ordner.path() + "/fehlt"));
  }

  void grundAlsText_data() {
    QTest::addColumn<int>("fehler");
    QTest::addColumn<QString>("text");
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Name zu lang";
    QTest::newRow("ENOTDIR") << ENOTDIR << "Ein Teil des Pfades ist eine Datei";
    QTest::newRow("EACCES") << EACCES << "Keine Berechtigung";
    QTest::newRow("EROFS") << EROFS << "Nur lesbares Dateisystem";
    QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("Kein Platz mehr auf dem Datenträger");
    QTest::newRow("EEXIST") << EEXIST << "Inzwischen schon vorhanden";
    QTest::newRow("EBADF") << EBADF << QStringLiteral("Nicht zum Schreiben geöffnet");
    QTest::newRow("EFBIG") << EFBIG << QStringLiteral("Datei zu groß");
    QTest::newRow("ELOOP") << ELOOP << QStringLiteral("Zu viele symbolische Verknüpfungen");
    // A number without a wording of its own falls back to the system's message. The expected text
    // is fetched at run time, since it differs between systems.
    QTest::newRow("unbekannt: die Meldung des Systems")
        << ENOTSOCK << QString::fromStdString(std::generic_category().message(ENOTSOCK));
  }
  void grundAlsText() {
    QFETCH(int, fehler);
    QFETCH(QString, text);
    QCOMPARE(NachQt(GrundAlsText(std::error_code(fehler, std::generic_category()))), text);
    // The same error number can arrive in either category, and two error codes are equal only if
    // their categories match too. Both must therefore lead to the same text, or a known error
    // would fall through to the system's message.
    QCOMPARE(NachQt(GrundAlsText(std::error_code(fehler, std::system_category()))), text);
  }
};

// With Qt Widgets in use, this macro creates the QApplication that the windows need. The .moc file
// is included at the end because the Q_OBJECT class is defined in this source file, and the
// generated code needs to see the full class.
QTEST_MAIN(HerstellungslaufTest)
#include "HerstellungslaufTest.moc"
