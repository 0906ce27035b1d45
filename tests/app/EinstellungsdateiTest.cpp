// What the settings file keeps and the name history's shift, on windows built here with the
// controls' object names: defaults of a first start, the file written then, the history rules,
// the font size, and a failed save.

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DateiGrenze.h"
#include "app/Einstellungen.h"
#include "lib/_lx_IniControls_2.h"
#include "ui/TextQt.h"

using namespace ordalis;

namespace {

QByteArray Lesen(const QString& pfad) { return test::DateiLesen(pfad); }

// The settings code is handed the windows, not the controls, so the object name set here is what
// identifies a control to it. The window becomes the parent and deletes the control.
template <typename T>
T* Neu(QWidget* fenster, const char* name) {
  auto* w = new T(fenster);
  w->setObjectName(QLatin1String(name));
  return w;
}

// The six windows with the controls the settings file keeps, and nothing else.
struct Fenster {
  // The windows must stay declared before the pointers below: members are initialised in
  // declaration order, and each control needs its window to exist. The controls die with their
  // windows, so the struct deletes nothing itself.
  QWidget aa, ll, ss, zz, ff, ee;
  QPlainTextEdit* RiHaupt = Neu<QPlainTextEdit>(&aa, "RiHaupt");
  QPlainTextEdit* verlauf[4] = {Neu<QPlainTextEdit>(&ll, "Ri1"), Neu<QPlainTextEdit>(&ll, "Ri2"),
                                Neu<QPlainTextEdit>(&ll, "Ri3"), Neu<QPlainTextEdit>(&ll, "Ri4")};
  // These editors carry the same object names, Ri1 to Ri4, as the history editors above. Only the
  // parent window, ss or ll, tells them apart.
  QPlainTextEdit* saetze[4] = {Neu<QPlainTextEdit>(&ss, "Ri1"), Neu<QPlainTextEdit>(&ss, "Ri2"),
                               Neu<QPlainTextEdit>(&ss, "Ri3"), Neu<QPlainTextEdit>(&ss, "Ri4")};
  QLineEdit* EdDavor = Neu<QLineEdit>(&zz, "EdDavor");
  QLineEdit* EdDahinter = Neu<QLineEdit>(&zz, "EdDahinter");
  QLineEdit* funktionen[5] = {Neu<QLineEdit>(&ff, "EdZeichenVor"), Neu<QLineEdit>(&ff, "EdZeichenHint"),
                              Neu<QLineEdit>(&ff, "EdZeichenEnt"), Neu<QLineEdit>(&ff, "EdZeichenErs"),
                              Neu<QLineEdit>(&ff, "EdZeichenMit")};
  QCheckBox* optionen[4] = {Neu<QCheckBox>(&ee, "CheSchalterKopieSichtbar"), Neu<QCheckBox>(&ee, "CheAutoSelect"),
                            Neu<QCheckBox>(&ee, "CheReturnTaste"), Neu<QCheckBox>(&ee, "CheTxt")};
  // Loading fills this with the list as read, with CR LF between lines. Saving compares it with
  // the current list and, if the history shifts, puts it into verlauf[0].
  Text listeBeimStart;

  // Gives the controls a known state before loading. The boxes start partially checked, a state
  // that is neither of the two loaded ones, so loading has to change each box and stateChanged
  // fires. A box that already had the loaded value would emit nothing.
  Fenster() {
    QFont schrift = RiHaupt->font();
    schrift.setPointSize(8);
    RiHaupt->setFont(schrift);
    for (QCheckBox* box : optionen) {
      box->setTristate(true);
      box->setCheckState(Qt::PartiallyChecked);
    }
  }
  // The order is that of the fields of EinstellungsFenster. The pointers are valid only as long as
  // this Fenster lives.
  EinstellungsFenster Zeiger() { return {&aa, &ll, &ss, &zz, &ff, &ee}; }
  // Loading and saving go through the same function; the bool selects the direction, true for
  // loading. Both share listeBeimStart, so a save is judged against the list of the load before it
  // unless a test sets the field in between.
  IniErgebnis Laden(const Text& pfad) { return EinstellungenLadenSpeichern(Zeiger(), pfad, true, listeBeimStart); }
  IniErgebnis Speichern(const Text& pfad) { return EinstellungenLadenSpeichern(Zeiger(), pfad, false, listeBeimStart); }
  QStringList Verlauf() const {
    QStringList r;
    for (QPlainTextEdit* e : verlauf) r.append(e->toPlainText());
    return r;
  }
};

}  // namespace

class EinstellungsdateiTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir ordner_;
  // Qt Test runs all functions and data rows on one object, so the counter gives each call a file
  // name of its own, first ordalis1_CHS1.CFG, then ordalis2_CHS1.CFG. No row finds settings left
  // by another.
  int nummer_ = 0;
  Text NeuerPfad() { return AusQt(ordner_.filePath(QStringLiteral("ordalis%1_CHS1.CFG").arg(++nummer_))); }

 private slots:
  void firstStartGivesTheDefaultsAndWritesThem() {
    const Text pfad = NeuerPfad();
    Fenster f;
    // The spies must exist before the load, since they count only signals emitted after their
    // construction.
    QSignalSpy kopie(f.optionen[0], &QCheckBox::stateChanged);
    QSignalSpy txt(f.optionen[3], &QCheckBox::stateChanged);
    const IniErgebnis e = f.Laden(pfad);
    QVERIFY2(e.ok, qPrintable(e.fehler));
    // Loading alone already creates the missing file; nothing has been saved at this point.
    QVERIFY(QFileInfo::exists(NachQt(pfad)));
    QCOMPARE(f.RiHaupt->toPlainText(), QString());
    QCOMPARE(f.RiHaupt->font().pointSize(), 8);
    QCOMPARE(f.Verlauf(), QStringList(4, QString()));
    QCOMPARE(f.saetze[0]->toPlainText(), QStringLiteral("mein Name 1\nmein Name 2"));
    for (int i = 1; i < 4; ++i) QCOMPARE(f.saetze[i]->toPlainText(), QString());
    QCOMPARE(f.EdDavor->text(), QStringLiteral("davor"));
    QCOMPARE(f.EdDahinter->text(), QStringLiteral("dahinter"));
    for (QLineEdit* ed : f.funktionen) QCOMPARE(ed->text(), QString());
    const Qt::CheckState erwartet[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked, Qt::Checked};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(f.optionen[i]->checkState(), erwartet[i]);
      QVERIFY(!f.optionen[i]->isTristate());
    }
    QCOMPARE(kopie.count(), 1);  // the handlers ran once each
    QCOMPARE(txt.count(), 1);
    QCOMPARE(f.listeBeimStart, Text());

    // The current list and the start list are both empty here, so this save leaves the history
    // alone and writes pure defaults.
    QVERIFY(f.Speichern(pfad).ok);
    // The expected file is located relative to this source file, so the source tree must be
    // reachable when the test runs.
    QCOMPARE(Lesen(NachQt(pfad)),
             Lesen(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(
                 QStringLiteral("../data/IniControls/einstellungen_erststart.cfg"))));
  }

  // Everything stored comes back in a second program run; the font size of 40 too.
  void storedValuesComeBack() {
    const Text pfad = NeuerPfad();
    {
      // The block destroys the first set of windows before the second one loads, so the values
      // checked below can only have come from the file.
      Fenster f;
      QVERIFY(f.Laden(pfad).ok);
      f.RiHaupt->setPlainText(QStringLiteral("Kapitel 1\nKapitel 2\n\n"));
      QFont schrift = f.RiHaupt->font();
      schrift.setPointSize(40);
      f.RiHaupt->setFont(schrift);
      for (int i = 0; i < 4; ++i) f.saetze[i]->setPlainText(QStringLiteral("Satz %1").arg(i));
      // The blank at the end is deliberate: edit field texts must come back untrimmed.
      f.EdDavor->setText(QStringLiteral("Teil "));
      f.EdDahinter->clear();
      // The Chinese character does not exist in Windows-1252, so these texts also test that the
      // file can hold characters outside that code page.
      for (int i = 0; i < 5; ++i) f.funktionen[i]->setText(QStringLiteral("F%1 Ärger 中").arg(i));
      f.optionen[0]->setChecked(false);
      f.optionen[1]->setChecked(true);
      f.optionen[2]->setChecked(true);
      f.optionen[3]->setChecked(false);
      QVERIFY(f.Speichern(pfad).ok);
      QCOMPARE(f.RiHaupt->toPlainText(), QStringLiteral("Kapitel 1\nKapitel 2"));  // line ends gone
    }
    Fenster g;
    QVERIFY(g.Laden(pfad).ok);
    QCOMPARE(g.RiHaupt->toPlainText(), QStringLiteral("Kapitel 1\nKapitel 2"));
    // The editor shows plain line feeds, while the start list keeps CR LF.
    QCOMPARE(g.listeBeimStart, Text(U"Kapitel 1\r\nKapitel 2"));
    QCOMPARE(g.RiHaupt->font().pointSize(), 40);
    QCOMPARE(g.Verlauf(), (QStringList{QString(), QString(), QString(), QString()}));  // empty start list moved in
    for (int i = 0; i < 4; ++i) QCOMPARE(g.saetze[i]->toPlainText(), QStringLiteral("Satz %1").arg(i));
    QCOMPARE(g.EdDavor->text(), QStringLiteral("Teil "));
    QCOMPARE(g.EdDahinter->text(), QString());
    for (int i = 0; i < 5; ++i) QCOMPARE(g.funktionen[i]->text(), QStringLiteral("F%1 Ärger 中").arg(i));
    QVERIFY(!g.optionen[0]->isChecked());
    QVERIFY(g.optionen[1]->isChecked());
    QVERIFY(g.optionen[2]->isChecked());
    QVERIFY(!g.optionen[3]->isChecked());
  }

  void historyShift_data() {
    QTest::addColumn<QString>("beimStart");
    QTest::addColumn<QString>("aktuell");
    QTest::addColumn<QStringList>("verlauf");
    const QStringList vorher = {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4")};
    const QStringList geschoben = {QStringLiteral("A"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3")};
    QTest::newRow("changed list") << "A" << "B" << geschoben;
    QTest::newRow("same list with empty lines after it") << "A" << "A\n\n" << vorher;
    // Trimming covers line breaks, blanks and tabs at both ends, so both sides reduce to "A" and
    // count as the same list.
    QTest::newRow("blank lines around both") << "\r\n A \r\n" << "\n\nA\t" << vorher;
    // An empty current list does not shift the history, although it differs from "A". The reverse
    // case, an empty start list, does shift it.
    QTest::newRow("empty current list") << "A" << "" << vorher;
    QTest::newRow("blanks only") << "A" << "  \n " << vorher;
    QTest::newRow("letter case differs") << "a" << "A" << QStringList{QStringLiteral("a"), QStringLiteral("h1"),
                                                                      QStringLiteral("h2"), QStringLiteral("h3")};
    QTest::newRow("empty start list moves in") << "" << "B"
                                                 << QStringList{QString(), QStringLiteral("h1"), QStringLiteral("h2"),
                                                                QStringLiteral("h3")};
    // Trimming serves the comparison only. The list moves in with its leading line break and its
    // blanks; just the line break at its end is gone, and the editor shows CR LF as a line feed.
    QTest::newRow("start list moves in unchanged") << "\r\n x \r\ny\r\n" << "z"
                                                     << QStringList{QStringLiteral("\n x \ny"), QStringLiteral("h1"),
                                                                    QStringLiteral("h2"), QStringLiteral("h3")};
  }

  void historyShift() {
    QFETCH(QString, beimStart);
    QFETCH(QString, aktuell);
    QFETCH(QStringList, verlauf);
    const Text pfad = NeuerPfad();
    Fenster f;
    QVERIFY(f.Laden(pfad).ok);
    for (int i = 0; i < 4; ++i) f.verlauf[i]->setPlainText(QStringLiteral("h%1").arg(i + 1));
    // Set after the load, which would otherwise overwrite it with the list from the file.
    f.listeBeimStart = AusQt(beimStart);
    f.RiHaupt->setPlainText(aktuell);
    QVERIFY(f.Speichern(pfad).ok);
    QCOMPARE(f.Verlauf(), verlauf);

    // A second load shows that the shifted history reached the file and not just the editors.
    Fenster g;
    QVERIFY(g.Laden(pfad).ok);
    QCOMPARE(g.Verlauf(), verlauf);
    // For example "A\n\n" is expected back as "A", but "\n\nA\t" stays whole because it ends in a
    // tab.
    QString gespeichert = aktuell;  // the list itself is stored; only its line breaks at the end go
    while (gespeichert.endsWith(QLatin1Char('\n'))) gespeichert.chop(1);
    QCOMPARE(g.RiHaupt->toPlainText(), gespeichert);
  }

  // Only line breaks at the end of a blank list are removed; the blanks stay for the next start.
  void blankListIsStoredAsItIs() {
    const Text pfad = NeuerPfad();
    Fenster f;
    QVERIFY(f.Laden(pfad).ok);
    f.RiHaupt->setPlainText(QStringLiteral("  \n \n\n"));
    QVERIFY(f.Speichern(pfad).ok);
    Fenster g;
    QVERIFY(g.Laden(pfad).ok);
    QCOMPARE(g.RiHaupt->toPlainText(), QStringLiteral("  \n "));
  }

  void damagedFontSizeKeepsTheEditorUsable_data() {
    QTest::addColumn<QByteArray>("groesse");
    QTest::addColumn<int>("punkte");
    QTest::newRow("40") << QByteArray("40") << 40;
    QTest::newRow("2") << QByteArray("2") << 2;
    // Unusable sizes must give 8 points, while small ones such as 2 are kept as they are.
    QTest::newRow("0") << QByteArray("0") << 8;
    QTest::newRow("100000") << QByteArray("100000") << 8;
    QTest::newRow("digits beyond 64 bits") << QByteArray("99999999999999999999999") << 8;
    QTest::newRow("no digits") << QByteArray("gross") << 8;
    QTest::newRow("minus ignored") << QByteArray("-12") << 12;
  }

  void damagedFontSizeKeepsTheEditorUsable() {
    QFETCH(QByteArray, groesse);
    QFETCH(int, punkte);
    const Text pfad = NeuerPfad();
    QFile datei(NachQt(pfad));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    // The file stops after the font size, and loading must still succeed. The header comes from
    // the program's own constant, so the test follows it if it changes.
    datei.write(QByteArray::fromStdString(IniTextNachBytes(kIniKopf)) + "\r\n2\r\n1\r\nx\r\n1\r\n" + groesse + "\r\n");
    // Closing flushes the buffered bytes, so the load below sees the whole file.
    datei.close();
    Fenster f;
    QVERIFY(f.Laden(pfad).ok);
    // Shows that the file was really read. A size of 8 alone could also come from the defaults.
    QCOMPARE(f.RiHaupt->toPlainText(), QStringLiteral("x"));
    QCOMPARE(f.RiHaupt->font().pointSize(), punkte);
  }

  // A window without one of the controls: nothing is read or written.
  void missingControlTouchesNothing() {
    const Text pfad = NeuerPfad();
    Fenster f;
    // Deleting a child also removes it from its parent, so the window no longer finds it and will
    // not delete it twice. The array entry dangles from here on and must not be used.
    delete f.funktionen[2];
    QVERIFY(!f.Laden(pfad).ok);
    // A load normally creates a missing file, so its absence shows that the controls are checked
    // first.
    QVERIFY(!QFileInfo::exists(NachQt(pfad)));
    const IniErgebnis e = f.Speichern(pfad);
    QVERIFY(!e.ok);
    QVERIFY2(e.fehler.contains(QStringLiteral("EdZeichenEnt")), qPrintable(e.fehler));
    QVERIFY(!QFileInfo::exists(NachQt(pfad)));
  }

  // A save that cannot be written reports it, keeps the old file and leaves the history as it was.
  void failedSaveKeepsFileAndHistory() {
    const Text pfad = NeuerPfad();
    Fenster f;
    QVERIFY(f.Laden(pfad).ok);
    QVERIFY(f.Speichern(pfad).ok);
    const QByteArray alt = Lesen(NachQt(pfad));
    // The start list "A" differs from the new list of B's, so a successful save would shift the
    // history.
    f.listeBeimStart = Text(1, U'A');
    f.verlauf[0]->setPlainText(QStringLiteral("h1"));
    // 20000 characters cannot fit under the 4096 byte limit set below, so the write fails
    // part-way.
    f.RiHaupt->setPlainText(QString(20000, QLatin1Char('B')));

    IniErgebnis e;
    {
      // The limit must end with this block, or the second save would fail too. The result is
      // declared outside so that it can be checked afterwards.
      test::DateiGroessenGrenze grenze(4096);
      QVERIFY(grenze.Gesetzt());
      e = f.Speichern(pfad);
    }

    QVERIFY(!e.ok);
    QVERIFY(!e.fehler.isEmpty());
    QCOMPARE(Lesen(NachQt(pfad)), alt);
    QCOMPARE(f.Verlauf(), (QStringList{QStringLiteral("h1"), QString(), QString(), QString()}));
    // The next save shifts once.
    QVERIFY(f.Speichern(pfad).ok);
    // A single "A" in front of "h1" shows that the failed attempt left no shift behind; otherwise
    // "A" would stand there twice.
    QCOMPARE(f.Verlauf(), (QStringList{QStringLiteral("A"), QStringLiteral("h1"), QString(), QString()}));
  }
};

// Creates the QApplication that the widgets need before the tests run. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(EinstellungsdateiTest)
#include "EinstellungsdateiTest.moc"
