// The command line, the usage message, the settings file name and the target path check at start-up.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>

#include "Hilfen.h"
#include "dialogs/_Form_Einstellungen.h"

using namespace ordalis;
using namespace ordalis::test;

// Follows the start-up from the argument list to the visible main window. The slots at the top
// call BefehlszeileLesen and EinstellungsDateiName directly; the later ones build a program
// object, start it and read the result off its widgets and off the boxes gathered by a
// ModalWaechter. Qt Test pairs a slot named with the suffix _data with the slot of the same name
// and runs that one once per row, so column names and QFETCH names must match. The watcher has to
// exist before the step that may open a box: before the constructor for the usage message, before
// Starten for the path check.
class BefehlszeileTest : public QObject {
  Q_OBJECT

 private slots:
  void befehlszeileLesen_data() {
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<bool>("verzeichnisse");
    QTest::addColumn<bool>("dateien");
    QTest::addColumn<int>("hilfen");
    // With no path among the arguments, the folder passed to BefehlszeileLesen comes back
    // unchanged, final slash included.
    const QString prog = QStringLiteral("/opt/ordalis/");
    QTest::newRow("nichts: beide, Programmordner") << QStringList{} << prog << true << true << 0;
    QTest::newRow("V allein") << QStringList{"/a", "V"} << "/a" << true << false << 0;
    QTest::newRow("D allein") << QStringList{"D", "/a"} << "/a" << false << true << 0;
    QTest::newRow("v klein") << QStringList{"v"} << prog << true << false << 0;
    QTest::newRow("V und d") << QStringList{"d", "/a", "V"} << "/a" << true << true << 0;
    QTest::newRow("x wird übergangen") << QStringList{"x", "/a"} << "/a" << true << true << 0;
    QTest::newRow("vd ist ein Pfad") << QStringList{"vd"} << "vd" << true << true << 0;
    // In UTF-8 this letter takes two bytes, but it has to count as one character. It is then
    // dropped like the unknown letter x; counted in bytes it would be as long as "vd" and end up
    // as the path.
    QTest::newRow("ä ist ein Zeichen") << QStringList{QStringLiteral("ä")} << prog << true << true << 0;
    QTest::newRow("letzter Pfad gilt") << QStringList{"/a", "/b c", "/d"} << "/d" << true << true << 0;
    // What a shell passes on when a path with a space is not quoted: two arguments. The later one
    // replaces the earlier, so "Verz" is left as the path.
    QTest::newRow("Pfad mit Leerzeichen, getrennt") << QStringList{"/media/Anderes", "Verz"} << "Verz" << true << true << 0;
    QTest::newRow("/? allein") << QStringList{"/?"} << prog << true << true << 1;
    // Each help argument calls the callback again, hence 2, and reading goes on: the path between
    // them still counts.
    QTest::newRow("-? und /? je einmal") << QStringList{"-?", "/a", "/?"} << "/a" << true << true << 2;
    QTest::newRow("-h und --help") << QStringList{"-h", "--help", "D"} << prog << false << true << 2;
    QTest::newRow("-x ist ein Pfad") << QStringList{"-x"} << "-x" << true << true << 0;
  }
  void befehlszeileLesen() {
    QFETCH(QStringList, argumente);
    QFETCH(QString, pfad);
    QFETCH(bool, verzeichnisse);
    QFETCH(bool, dateien);
    QFETCH(int, hilfen);
    int gezeigt = 0;
    // The usage message is handed in as a callback, so the test can count the calls without
    // opening a box.
    const Befehlszeile zeile = BefehlszeileLesen(Argumente(argumente), U"/opt/ordalis/", [&] { ++gezeigt; });
    QCOMPARE(NachQt(zeile.zielpfad), pfad);
    QCOMPARE(zeile.verzeichnisseGewuenscht, verzeichnisse);
    QCOMPARE(zeile.dateienGewuenscht, dateien);
    QCOMPARE(gezeigt, hilfen);
  }

  void einstellungsDateiName_data() {
    QTest::addColumn<QString>("programm");
    QTest::addColumn<QString>("name");
    QTest::newRow("ordalis") << "/usr/bin/ordalis" << "ordalis_CHS1.CFG";
    QTest::newRow("Endung fällt weg") << "/opt/Namen.exe" << "Namen_CHS1.CFG";
    // The extension goes first, leaving "-Ordalis-2!". Then "-" and "!" are stripped from the
    // ends, while the hyphen inside the name stays.
    QTest::newRow("Sonderzeichen an den Enden") << "/opt/-Ordalis-2!.bin" << "Ordalis-2_CHS1.CFG";
    // Stripping takes the underscores but stops at the spaces, which gives " mein Programm ". The
    // underscore in the expected name belongs to the suffix "_CHS1.CFG".
    QTest::newRow("Leerzeichen bleibt") << "/opt/_ mein Programm _" << " mein Programm _CHS1.CFG";
  }
  void einstellungsDateiName() {
    QFETCH(QString, programm);
    QFETCH(QString, name);
    QCOMPARE(NachQt(EinstellungsDateiName(AusQt(programm))), name);
  }

  // "/?" shows the usage message at once, titled with the program file's name up to its first dot,
  // then start-up goes on with the program folder as the target.
  void benutzungshinweis() {
    QTemporaryDir wurzel;
    ModalWaechter waechter;
    Programm programm(AusQt(wurzel.path() + "/ordalis.bin"), Argumente({"/?", "V"}));
    // Checked before Starten is called, so the box must come from the constructor. The title drops
    // ".bin", whereas the examples in the text keep the full file name.
    QCOMPARE(waechter.Boxen().size(), 1);
    const Box& box = waechter.Boxen().front();
    QCOMPARE(box.titel, QStringLiteral("ordalis"));
    QCOMPARE(box.symbol, QMessageBox::NoIcon);
    QCOMPARE(box.text,
             QStringLiteral("Damit das Programm richtig funktioniert, muss es mit der Nennung eines Pfades "
                            "gestartet werden.\nBeispiel: ordalis.bin \"/home\"\n\nWenn nur Verzeichnisse oder "
                            "nur Dateien hergestellt werden sollen, dann ist noch zusätzlich ein V oder ein D "
                            "notwendig.\nBeispiel: ordalis.bin \"/media/Anderes Verz\" V\n\nEmpfohlen wird die "
                            "Installation des Programms. Dabei werden alle Werte richtig eingestellt."));
    QVERIFY(programm.Starten());
    QCOMPARE(programm.aa().MePfad->toPlainText(), wurzel.path() + '/');
    QCOMPARE(programm.aa().windowTitle(), QStringLiteral("Ordalis (Version 9)"));
  }

  // The target path check: the path field shows the folder, or the start fails with its box.
  void zielpfadPruefung_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("pfadfeld");  // empty: the start fails
    // %W% stands for the temporary folder, whose path is not known until the test function runs
    // and replaces it in both columns.
    QTest::newRow("Verzeichnis") << "%W%/ziel" << "%W%/ziel/";
    QTest::newRow("Verzeichnis mit einem /") << "%W%/ziel/" << "%W%/ziel/";
    QTest::newRow("Verzeichnis mit mehreren /") << "%W%/ziel///" << "%W%/ziel/";
    QTest::newRow("Datei: ihr Ordner") << "%W%/ziel/liste.txt" << "%W%/ziel/";
    // An empty argument here means that no argument is passed at all, not an empty string.
    QTest::newRow("ohne Pfad: Programmordner") << "" << "%W%/";
    QTest::newRow("fehlender Pfad") << "%W%/fehlt" << "";
    // Relative paths name nothing, though they exist seen from the working folder (the temporary folder).
    QTest::newRow("relativer Ordner") << "ziel" << "";
    QTest::newRow("relative Datei") << "ziel/liste.txt" << "";
    // The test creates rel.txt in the working folder, so this row fails because the path is
    // relative and not because the file is absent.
    QTest::newRow("relative Datei im Arbeitsordner") << "rel.txt" << "";
    QTest::newRow("relative Datei mit ./") << "./rel.txt" << "";
    QTest::newRow("Pfad unter einer Datei") << "%W%/ziel/liste.txt/x" << "";
    QTest::newRow("vd ist ein Pfad") << "vd" << "";
    // A "." or ".." component, at the end too: the folder would be another than the one named.
    QTest::newRow("Ordner mit /./ darin") << "%W%/./ziel" << "";
    QTest::newRow("Ordner mit /.. am Ende") << "%W%/ziel/.." << "";
    QTest::newRow("Ordner mit /. am Ende") << "%W%/ziel/." << "";
    QTest::newRow("Ordner mit /../ am Ende") << "%W%/ziel/../" << "";
    QTest::newRow("Ordner mit /./ am Ende") << "%W%/ziel/./" << "";
    QTest::newRow("Datei hinter /./") << "%W%/./ziel/liste.txt" << "";
    QTest::newRow("Datei hinter /../") << "%W%/ziel/../ziel/liste.txt" << "";
    // Counterpart to the rows above: a component is refused when it is exactly "." or "..", not
    // when a name merely begins with dots.
    QTest::newRow("Punkte in Namen bleiben") << "%W%/ziel/..a./.b" << "%W%/ziel/..a./.b/";
  }
  void zielpfadPruefung() {
    QFETCH(QString, argument);
    QFETCH(QString, pfadfeld);
    QTemporaryDir wurzel;
    // mkpath creates the missing parents too, so this one call also provides the folder ziel used
    // by most rows.
    QDir().mkpath(wurzel.path() + "/ziel/..a./.b");
    QFile(wurzel.path() + "/ziel/liste.txt").open(QIODevice::WriteOnly);
    QFile(wurzel.path() + "/rel.txt").open(QIODevice::WriteOnly);
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(wurzel.path());
    // QVERIFY and QCOMPARE leave the function on failure, so the old working folder is restored by
    // a guard. Being declared after wurzel, the guard runs first, and the process has left the
    // temporary folder before it is deleted.
    const auto zurueck = qScopeGuard([&] { QDir::setCurrent(vorher); });
    argument.replace("%W%", wurzel.path());
    pfadfeld.replace("%W%", wurzel.path());
    const QStringList argumente = argument.isEmpty() ? QStringList{} : QStringList{argument};
    Programm programm(AusQt(wurzel.path() + "/ordalis"), Argumente(argumente));
    ModalWaechter waechter;
    const bool gestartet = programm.Starten();
    // The failure box and the tooltip quote the argument as given, while the path field shows the
    // folder found. For "%W%/ziel///" the tooltip keeps three slashes and the field ends in one.
    const QString erwartetesZiel = argument.isEmpty() ? wurzel.path() + '/' : argument;
    if (pfadfeld.isEmpty()) {
      QVERIFY(!gestartet);
      QCOMPARE(waechter.Boxen().size(), 1);
      QCOMPARE(waechter.Boxen().front().titel, QStringLiteral("Ordalis (Version 9): Abbruch"));
      QCOMPARE(waechter.Boxen().front().symbol, QMessageBox::NoIcon);
      QCOMPARE(waechter.Boxen().front().text,
               erwartetesZiel + "\n\nEin Verzeichnis oder eine Datei mit dem genannten Namen ist nicht "
                                "gefunden worden.");
      QVERIFY(!programm.aa().isVisible());
      return;
    }
    QVERIFY(gestartet);
    // QApplication::focusWidget() returns null while no window of the application is active, so
    // the focus check at the end depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&programm.aa()));
    QVERIFY(waechter.Boxen().isEmpty());
    QCOMPARE(programm.aa().MePfad->toPlainText(), pfadfeld);
    // The hint names the path as it was passed, and the button's key in a line of its own.
    QCOMPARE(programm.aa().BiZA->toolTip(),
             "in die Zwischenablage kopieren:\n\"" + erwartetesZiel + "\"\nTaste: Alt+K");
    QVERIFY(programm.aa().isVisible());
    QCOMPARE(QApplication::focusWidget(), programm.aa().RiHaupt);
  }

  // The mode letters decide which create button and whether the ".TXT" option is offered.
  void modusBuchstaben_data() {
    QTest::addColumn<QStringList>("buchstaben");
    QTest::addColumn<bool>("ordnerKnopf");
    QTest::addColumn<bool>("dateiKnopf");
    QTest::newRow("keiner") << QStringList{} << true << true;
    QTest::newRow("V") << QStringList{"V"} << true << false;
    QTest::newRow("d") << QStringList{"d"} << false << true;
    QTest::newRow("D und v") << QStringList{"D", "v"} << true << true;
    // "vd" is taken as the path (and replaced by the later one), not as the two letters.
    QTest::newRow("vd ist kein Buchstabe") << QStringList{"V", "vd", "%ZIEL%"} << true << false;
  }
  void modusBuchstaben() {
    QFETCH(QStringList, buchstaben);
    QFETCH(bool, ordnerKnopf);
    QFETCH(bool, dateiKnopf);
    Lauf lauf;
    ModalWaechter waechter;
    QVERIFY(lauf.Starten(QStringList{"%ZIEL%"} + buchstaben));
    QVERIFY(waechter.Boxen().isEmpty());
    QCOMPARE(lauf.aa().BuOKV->isVisible(), ordnerKnopf);
    QCOMPARE(lauf.aa().BuOKD->isVisible(), dateiKnopf);
    // Hidden buttons keep their places.
    QCOMPARE(lauf.aa().BuOKV->geometry(), QRect(10, 470, 200, 35));
    QCOMPARE(lauf.aa().BuOKD->geometry(), QRect(10, 425, 190, 35));
    // isHidden() reports whether the widget itself was hidden, so it gives an answer even while
    // its dialog is not open. isVisible() would then be false in either case.
    QCOMPARE(lauf.ee().CheTxt->isHidden(), !dateiKnopf);
    QCOMPARE(lauf.ee().findChild<QLabel*>("LaTxt")->isHidden(), !dateiKnopf);
    // The option keeps its value even where it is hidden.
    QCOMPARE(lauf.ee().CheTxt->checkState(), Qt::Checked);
  }

  // First start without a settings file: the defaults of the four options, their handlers run.
  void ersterStart() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const Tee& ee = lauf.ee();
    QCOMPARE(ee.CheSchalterKopieSichtbar->checkState(), Qt::Checked);
    QCOMPARE(ee.CheAutoSelect->checkState(), Qt::Unchecked);
    QCOMPARE(ee.CheReturnTaste->checkState(), Qt::Unchecked);
    QCOMPARE(ee.CheTxt->checkState(), Qt::Checked);
    // Goes through all check boxes of the dialog, so one added later is covered without changing
    // the test. A third state would make a comparison with Checked or Unchecked incomplete.
    for (const QCheckBox* box : ee.findChildren<QCheckBox*>()) QVERIFY(!box->isTristate());
    QVERIFY(lauf.aa().BiZA->isVisible());
    QCOMPARE(lauf.aa().BuOKD->text(), QStringLiteral(".TXT-Dateien jetzt herstellen"));
    QCOMPARE(lauf.programm->Werte().einstellungsDateiName, Text(U"ordalis_CHS1.CFG"));
    QVERIFY(lauf.aa().RiHaupt->toPlainText().isEmpty());
  }

  // Client area 355 x 515, centred in the work area, not resizable.
  void fenstergroesseUndLage() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const Taa& aa = lauf.aa();
    QCOMPARE(aa.size(), QSize(355, 515));
    // Equal minimum and maximum sizes are what keeps a Qt window from being resized.
    QCOMPARE(aa.minimumSize(), aa.maximumSize());
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect aussen = aa.frameGeometry();
    // The centring uses the outer frame, title bar and borders included, not the client area
    // compared above. Halving is integer division: an outer width of 355 in an area 1920 wide
    // gives 782 pixels on the left and 783 on the right.
    QCOMPARE(aussen.left(), flaeche.left() + (flaeche.width() - aussen.width()) / 2);
    QCOMPARE(aussen.top(), flaeche.top() + (flaeche.height() - aussen.height()) / 2);
  }
};

// Supplies main() with the application object the widgets need, then runs the slots. The moc
// include must follow because a Q_OBJECT class defined in a .cpp file has its generated code
// compiled with it.
QTEST_MAIN(BefehlszeileTest)
#include "BefehlszeileTest.moc"
