// The special-functions dialog Tff, driven through its widgets while it is shown modally: every
// function on the name list, the menu of the name sets, the undo snapshots, the layout and the
// markers.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>

#include "Hilfen.h"
#include "Kontextmenue.h"
#include "app/_Form_Anfang.h"
#include "app/_subs.h"
#include "dialogs/_Form_Funktionen.h"
#include "ui/TextQt.h"
#include "ui/_lx_EditPopup_1.h"

using namespace ordalis;

namespace {

// A name list with its undo stack, joined to the dialog as the main window joins them: the
// snapshots go through the program's own RueckgaengigMerken and LetzteFunktionRueckgaengig; the
// four name sets of "meine Namen" as plain lines.
struct Liste {
  QPlainTextEdit editor;
  TextListe stapel{Text()};
  std::vector<Text> saetze[4];
  Tff ff;

  Liste() {
    ff.NamensaetzeKennen([this](int nummer) { return saetze[nummer - 1]; });
    ff.NamenlisteKennen(&editor, {[this] { RueckgaengigMerken(stapel, TextAusEditor(editor)); },
                                  [this] {
                                    if (auto letzter = LetzteFunktionRueckgaengig(stapel))
                                      editor.setPlainText(NachQt(*letzter));
                                  },
                                  [this] { return stapel.size() > 1; }});
  }
  // The lines exactly as they stand (toPlainText would turn no-break spaces into blanks).
  QString Inhalt() const { return NachQt(TextAusEditor(editor)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
  std::size_t Schnappschuesse() const { return stapel.size() - 1; }
};

// Shows the dialog modally as the program does and runs the action once it is open. True when
// the dialog was the active modal window and the action closed it; a dialog that is still open
// afterwards is closed here, so a test never hangs.
bool Bedienen(QDialog& dialog, const std::function<void()>& handlung) {
  bool offen = false;
  bool geschlossen = false;
  QTimer::singleShot(0, &dialog, [&] {
    offen = QApplication::activeModalWidget() == &dialog && dialog.isVisible();
    handlung();
    geschlossen = !dialog.isVisible();
    if (!geschlossen) dialog.reject();
  });
  dialog.exec();
  return offen && geschlossen;
}

// Types the text into a field of the open dialog, replacing what it held.
void Tippen(QLineEdit* feld, const QString& text) {
  feld->selectAll();
  QTest::keyClick(feld, Qt::Key_Delete);
  QTest::keyClicks(feld, text);
}

// Leading and trailing characters of code 32 or below removed, as a snapshot is.
QString Getrimmt(QString text) {
  while (!text.isEmpty() && text.front().unicode() <= 32) text.remove(0, 1);
  while (!text.isEmpty() && text.back().unicode() <= 32) text.chop(1);
  return text;
}

QPushButton* Knopf(const Tff& ff, const char* name) { return ff.findChild<QPushButton*>(name); }

// While it lives, every message box that opens over the dialog is recorded ("symbol|text") and
// closed by antwort (which must close it at once), without it by its OK button; the dialog itself
// is left alone.
class Meldungen {
 public:
  explicit Meldungen(std::function<void(QMessageBox&)> antwort = {}) {
    uhr_.setInterval(5);
    QObject::connect(&uhr_, &QTimer::timeout, [this, antwort = std::move(antwort)] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      gesehen << QString::number(box->icon()) + '|' + box->text();
      if (antwort)
        antwort(*box);
      else
        box->button(QMessageBox::Ok)->click();
    });
    uhr_.start();
  }
  QStringList gesehen;

 private:
  QTimer uhr_;
};

// Presses Alt and the key in the open dialog, as a keyboard does (to the active window), and
// waits until the button's short click has closed the dialog.
void AltTaste(Tff& ff, Qt::Key taste) {
  QApplication::setActiveWindow(&ff);
  QVERIFY(QTest::qWaitForWindowActive(&ff));
  QWidget* fokus = QApplication::focusWidget();
  QTest::keyClick(fokus != nullptr ? fokus : &ff, taste, Qt::AltModifier);
  QVERIFY(QTest::qWaitFor([&ff] { return !ff.isVisible(); }));
}

// Opens "Spezial-Funktionen" from the program's window with Alt+S, pressed in the control that
// has the focus as a keyboard does, and runs the action once the dialog is the active modal
// window. True when it was and the action closed it; a dialog still open afterwards is closed here.
// The program's window is active before and after, as the window system makes it.
bool SpezialBedienen(test::Lauf& lauf, const std::function<void(Tff&)>& handlung) {
  QApplication::setActiveWindow(&lauf.aa());
  if (!QTest::qWaitForWindowActive(&lauf.aa())) return false;
  Tff& ff = lauf.programm->ff();
  bool offen = false;
  bool geschlossen = false;
  QTimer uhr;
  uhr.setInterval(5);
  QObject::connect(&uhr, &QTimer::timeout, [&] {
    if (offen || QApplication::activeModalWidget() != &ff || !ff.isVisible()) return;
    offen = true;
    handlung(ff);
    geschlossen = !ff.isVisible();
    if (!geschlossen) ff.reject();
  });
  uhr.start();
  QWidget* fokus = QApplication::focusWidget();
  QTest::keyClick(fokus != nullptr ? fokus : &lauf.aa(), Qt::Key_S, Qt::AltModifier);
  if (!QTest::qWaitFor([&] { return offen && !ff.isVisible(); })) return false;
  QApplication::setActiveWindow(&lauf.aa());
  return QTest::qWaitForWindowActive(&lauf.aa()) && geschlossen;
}

// Types the text into the widget key by key, as a keyboard does; unlike QTest::keyClicks also
// letters beyond ASCII (ö, ß).
void Schreiben(QWidget* w, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), {});
}

// The program started on its target, "Größe Müller" typed into the name list and "Umlaute
// umschreiben" run on it from the keyboard (Alt+S, Alt+U). False when any of it failed.
bool GetipptUndUmgeschrieben(test::Lauf& lauf) {
  if (!lauf.Starten({"%ZIEL%"})) return false;
  QPlainTextEdit* editor = lauf.aa().RiHaupt;
  editor->setFocus();
  Schreiben(editor, QStringLiteral("Größe Müller"));
  return SpezialBedienen(lauf, [](Tff& ff) { AltTaste(ff, Qt::Key_U); }) &&
         editor->toPlainText() == QStringLiteral("Groesse Mueller");
}

// A new last line typed: Ctrl+End, Return, the text.
void ZeileAnfuegen(QPlainTextEdit* editor, const QString& text) {
  QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, text);
}

// The editor's own undo (Ctrl+Z) pressed until it has nothing left, at most 100 times; the text
// after each press.
QStringList AllesZuruecknehmen(QPlainTextEdit* editor) {
  QStringList texte;
  for (int i = 0; i < 100 && editor->document()->isUndoAvailable(); ++i) {
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    texte << editor->toPlainText();
  }
  return texte;
}

// The editor's own redo (Ctrl+Shift+Z) pressed until it has nothing left, at most 100 times.
void AllesWiederholen(QPlainTextEdit* editor) {
  for (int i = 0; i < 100 && editor->document()->isRedoAvailable(); ++i)
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// What the menu of "Gerüst darunter …" offered: each entry's text, "(aus) " before one that
// cannot be chosen, and the menu's accessible name.
struct Menueblick {
  QStringList eintraege;
  QString name;
};

// Presses Alt+D in the open dialog and, once the menu of the name sets is open, notes what it
// offers and hands it to the action (which must close it, by a key as a user would).
Menueblick GeruestMenue(Tff& ff, const std::function<void(QMenu*)>& handlung) {
  Menueblick blick;
  bool bedient = false;
  QTimer uhr;
  uhr.setInterval(5);
  QObject::connect(&uhr, &QTimer::timeout, [&] {
    auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menue == nullptr || !menue->isVisible() || bedient) return;
    bedient = true;
    for (const QAction* eintrag : menue->actions())
      blick.eintraege << (eintrag->isEnabled() ? QString() : QStringLiteral("(aus) ")) + eintrag->text();
    blick.name = menue->accessibleName();
    handlung(menue);
  });
  uhr.start();
  QApplication::setActiveWindow(&ff);
  if (!QTest::qWaitForWindowActive(&ff)) return blick;
  QWidget* fokus = QApplication::focusWidget();
  QTest::keyClick(fokus != nullptr ? fokus : &ff, Qt::Key_D, Qt::AltModifier);
  if (!QTest::qWaitFor([&] { return bedient && QApplication::activePopupWidget() == nullptr; })) blick.eintraege.clear();
  return blick;
}

}  // namespace

class FunktionenTest : public QObject {
  Q_OBJECT

 private slots:
  // Each function on a list, with the texts typed into the fields: the list afterwards, one
  // snapshot of the list before, trimmed, and the dialog closed.
  void funktion_data() {
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QStringList>("felder");  // EdZeichenVor, -Hint, -Ent, -Ers, -Mit
    QTest::addColumn<QString>("erwartet");
    const QStringList leer = {"", "", "", "", ""};
    QTest::newRow("klein") << "BuAlleKlein" << "Müller ÄRGER\nSTRASSE 2B" << leer << "müller ärger\nstrasse 2b";
    QTest::newRow("groß, ß bleibt") << "BuAlleGross" << "Müller ärger\nstraße" << leer << "MÜLLER ÄRGER\nSTRAßE";
    QTest::newRow("jeder erste") << "BuJeder1" << "mÜLLER-lüdenscheidt 2te\no'neil ab\n\nx1y" << leer
                                 << "Müller-Lüdenscheidt 2Te\nO'Neil Ab\n\nX1Y";
    QTest::newRow("umdrehen") << "BuUmdrehen" << "abc\n\nÄöü 12" << leer << "cba\n\n21 üöÄ";
    QTest::newRow("davor, auch leere Zeilen") << "BuDavor" << "a\n\nb" << QStringList{"> ", "", "", "", ""}
                                              << "> a\n> \n> b";
    QTest::newRow("davor leer") << "BuDavor" << "a\n\nb" << leer << "a\n\nb";
    QTest::newRow("dahinter") << "BuDahinter" << "a\n\nb" << QStringList{"", ".txt", "", "", ""}
                              << "a.txt\n.txt\nb.txt";
    QTest::newRow("dahinter, letzter Zeilenumbruch") << "BuDahinter" << "a\nb\n"
                                                     << QStringList{"", "!", "", "", ""} << "a!\nb!";
    QTest::newRow("dahinter leer") << "BuDahinter" << "a\nb" << leer << "a\nb";
    QTest::newRow("entfernen ohne Groß/klein") << "BuEntfernen" << "Anna\nBart"
                                               << QStringList{"", "", "A", "", ""} << "nn\nBrt";
    QTest::newRow("entfernen, Text mit Blank") << "BuEntfernen" << "Kapitel 1\nKapitel 2"
                                               << QStringList{"", "", "kapitel ", "", ""} << "1\n2";
    QTest::newRow("entfernen leer leert die Liste") << "BuEntfernen" << "a\nb" << leer << "";
    QTest::newRow("ersetzen") << "BuErsetzen" << "Peter\nERNA\nerer" << QStringList{"", "", "", "er", "_"}
                              << "Pet_\n_NA\n__";
    QTest::newRow("ersetzen leer: alles, Zeilenumbrüche auch")
        << "BuErsetzen" << "ab\nc" << QStringList{"", "", "", "", "x"} << "xxxxxxx";
    QTest::newRow("ersetzen leer durch leer") << "BuErsetzen" << "ab\nc" << leer << "";
    QTest::newRow("Buchstaben") << "BuAlleB" << "Abc 12-x\nÄß9" << leer << " 12-\n9";
    QTest::newRow("Zahlen") << "BuAlleZ" << "a12b\n3 c" << leer << "ab\n c";
    QTest::newRow("Leerzeichen, nicht Tab") << "BuAlleLeer" << "a b\tc\n d " << leer << "ab\tc\nd";
    QTest::newRow("Sonderzeichen, Zeilen bleiben") << "BuAlleS" << "a-b_c d!\n(x)\n\n1.2\u00A0" << leer
                                                   << "abc d\nx\n\n12";
    QTest::newRow("Umlaute umschreiben")
        << "BuUmschreiben" << "Größe Œuvre Łódź\nÄRGER Ärger STRAßE\n\nÉcole 東京 Москва" << leer
        << "Groesse Oeuvre Lodz\nAERGER Aerger STRASSE\n\nEcole 東京 Москва";
    QTest::newRow("Gliederung, Tabs")
        << "BuGliederung" << "Kunde\n\tRechnungen\n\tVerträge\n\t\t2027\n\nLieferant" << leer
        << "Kunde\nKunde/Rechnungen\nKunde/Verträge\nKunde/Verträge/2027\nLieferant";
    QTest::newRow("Gliederung, Markdown")
        << "BuGliederung" << "- Kunde\n  - Rechnungen\n  1. Verträge\n- Lieferant" << leer
        << "Kunde\nKunde/Rechnungen\nKunde/Verträge\nLieferant";
    QTest::newRow("Spalten, Tabs")
        << "BuSpalten" << "Kunde A\tProjekt 1\t\nKunde B\t\t\n\n Kunde C \t Projekt 2\tAkten" << leer
        << "Kunde A/Projekt 1\nKunde B\n\nKunde C/Projekt 2/Akten";
    QTest::newRow("Spalten, ohne Tab bleibt die Zeile") << "BuSpalten" << "Kunde A\nKunde B/Akten" << leer
                                                         << "Kunde A\nKunde B/Akten";
    QTest::newRow("Spalten, leere erste Zelle wie darüber")
        << "BuSpalten" << "Müller\tHaus\n\tGarten\nSchmidt\tHof" << leer << "Müller/Haus\nMüller/Garten\nSchmidt/Hof";
    QTest::newRow("Gliederung, tree")
        << "BuGliederung"
        << ".\n├── Kunde\n│\u00a0\u00a0 └── Rechnungen\n└── Lieferant\n\n3 directories, 0 files" << leer
        << "Kunde\nKunde/Rechnungen\nLieferant";
  }
  void funktion() {
    QFETCH(QString, knopf);
    QFETCH(QString, liste);
    QFETCH(QStringList, felder);
    QFETCH(QString, erwartet);
    Liste l;
    l.editor.setPlainText(liste);
    const char* namen[] = {"EdZeichenVor", "EdZeichenHint", "EdZeichenEnt", "EdZeichenErs", "EdZeichenMit"};
    QVERIFY(Bedienen(l.ff, [&] {
      for (int i = 0; i < 5; ++i) Tippen(l.ff.findChild<QLineEdit*>(namen[i]), felder[i]);
      QTest::mouseClick(Knopf(l.ff, knopf.toLatin1().constData()), Qt::LeftButton);
    }));
    QCOMPARE(l.Inhalt(), erwartet);
    QCOMPARE(l.Schnappschuesse(), std::size_t{1});
    QCOMPARE(NachQt(l.stapel.back()), Getrimmt(liste).replace('\n', QStringLiteral("\r\n")));
    QVERIFY(l.ff.BuZurueck->isEnabled());
    // The undo brings the list back.
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), Getrimmt(liste));
    QVERIFY(!l.ff.BuZurueck->isEnabled());
  }

  // A malformed outline: a warning that names the line, the dialog closed, the list as it was and
  // no snapshot taken.
  void gliederungAbgelehnt_data() {
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("zeile");
    QTest::newRow("Sprung um zwei Ebenen") << "Kunde\n\n\t\tRechnungen" << "Zeile 3";
    QTest::newRow("Einrückung vor der ersten") << "  Kunde\nLieferant" << "Zeile 2";
    QTest::newRow("tree-Zeile ohne Zweig") << "├── a\nb" << "Zeile 2";
  }
  void gliederungAbgelehnt() {
    QFETCH(QString, liste);
    QFETCH(QString, zeile);
    Liste l;
    l.editor.setPlainText(liste);
    Meldungen meldungen;
    QVERIFY(Bedienen(l.ff, [&] { AltTaste(l.ff, Qt::Key_G); }));
    QCOMPARE(meldungen.gesehen.size(), 1);
    const QString meldung = meldungen.gesehen.front();
    QVERIFY2(meldung.startsWith(QString::number(QMessageBox::Warning) + "|Die Liste ist keine Gliederung: " + zeile + " "),
             qPrintable(meldung));
    QVERIFY2(meldung.endsWith(".\nDie Liste bleibt, wie sie ist."), qPrintable(meldung));
    QCOMPARE(l.Inhalt(), liste);
    QCOMPARE(l.Schnappschuesse(), std::size_t{0});
  }

  // An empty cell before a filled one, not filled by the row above: a warning that names the line
  // and both columns, the dialog closed, the list as it was and no snapshot taken.
  void spaltenAbgelehnt_data() {
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("leere erste Zelle in der ersten Zeile") << "\tProjekt 1\nKunde A\tProjekt 2"
                                                           << "Zeile 1: Spalte 1 ist leer, Spalte 2 nicht.";
    QTest::newRow("Lücke in der Mitte") << "a\t \tc\t" << "Zeile 1: Spalte 2 ist leer, Spalte 3 nicht.";
  }
  void spaltenAbgelehnt() {
    QFETCH(QString, liste);
    QFETCH(QString, meldung);
    Liste l;
    l.editor.setPlainText(liste);
    Meldungen meldungen;
    QVERIFY(Bedienen(l.ff, [&] { AltTaste(l.ff, Qt::Key_S); }));
    QCOMPARE(meldungen.gesehen,
             QStringList{QString::number(QMessageBox::Warning) + "|" + meldung + "\nDie Liste bleibt, wie sie ist."});
    QCOMPARE(l.Inhalt(), liste);
    QCOMPARE(l.Schnappschuesse(), std::size_t{0});
  }

  // "Gerüst darunter …": a menu of the four sets, each with its first lines and its digit; an
  // empty set (nothing but blanks) cannot be chosen. The digit or the arrow keys with Enter choose
  // a set, whose lines go beneath every line of the list; the undo takes it back.
  void geruestDarunter_data() {
    QTest::addColumn<QList<int>>("tasten");
    QTest::addColumn<QString>("erwartet");
    const QString zwei = "Kunde A\nKunde A/Rechnungen\nKunde A/Verträge/2027\n\nKunde B\nKunde B/Rechnungen\n"
                         "Kunde B/Verträge/2027";
    QTest::newRow("Ziffer") << QList<int>{Qt::Key_2} << zwei;
    QTest::newRow("Pfeiltasten und Eingabe") << QList<int>{Qt::Key_Down, Qt::Key_Return} << zwei;
    QTest::newRow("Pfeiltasten überspringen die leere") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
                                                        << "Kunde A\nKunde A/A & B\n\nKunde B\nKunde B/A & B";
    QTest::newRow("lange Liste") << QList<int>{Qt::Key_4}
                                 << "Kunde A\nKunde A/Eingang\nKunde A/Ausgang\nKunde A/Archiv/2026\n"
                                    "Kunde A/Archiv/2027\nKunde A/Sonstiges\n\nKunde B\nKunde B/Eingang\n"
                                    "Kunde B/Ausgang\nKunde B/Archiv/2026\nKunde B/Archiv/2027\nKunde B/Sonstiges";
  }
  void geruestDarunter() {
    QFETCH(QList<int>, tasten);
    QFETCH(QString, erwartet);
    Liste l;
    l.saetze[0] = {U"", U"  "};
    l.saetze[1] = {U"Rechnungen", U"", U"Verträge/2027"};
    l.saetze[2] = {U"A & B"};
    l.saetze[3] = {U"Eingang", U"Ausgang", U"Archiv/2026", U"Archiv/2027", U"Sonstiges"};
    l.editor.setPlainText("Kunde A\n\nKunde B\n");
    Menueblick blick;
    QVERIFY(Bedienen(l.ff, [&] {
      blick = GeruestMenue(l.ff, [&](QMenu* menue) {
        for (int taste : tasten) QTest::keyClick(menue, Qt::Key(taste));
      });
    }));
    QCOMPARE(blick.eintraege, (QStringList{"(aus) Liste &1: leer", "Liste &2: Rechnungen, Verträge/2027",
                                           "Liste &3: A && B",
                                           "Liste &4: Eingang, Ausgang, Archiv/2026, Archiv/2027, \u2026"}));
    QCOMPARE(blick.name, QStringLiteral("Gerüst aus meinen Namen"));
    QCOMPARE(l.Inhalt(), erwartet);
    QCOMPARE(l.Schnappschuesse(), std::size_t{1});
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("Kunde A\n\nKunde B"));
  }

  // Esc, or the digit of an empty set, leaves the menu without a choice: the dialog stays open,
  // the list unchanged, no snapshot; without any set known every entry is empty.
  void geruestOhneWahl() {
    Liste l;
    l.saetze[1] = {U"Akten"};
    l.editor.setPlainText("Kunde A");
    Menueblick blick;
    bool offen = false;
    QVERIFY(Bedienen(l.ff, [&] {
      blick = GeruestMenue(l.ff, [&](QMenu* menue) {
        QTest::keyClick(menue, Qt::Key_1);
        QTest::keyClick(menue, Qt::Key_Escape);
      });
      offen = l.ff.isVisible();
      l.ff.reject();
    }));
    QVERIFY(offen);
    QCOMPARE(blick.eintraege.size(), 4);
    QCOMPARE(l.Inhalt(), QStringLiteral("Kunde A"));
    QCOMPARE(l.Schnappschuesse(), std::size_t{0});

    Tff ohne;
    QPlainTextEdit editor;
    ohne.NamenlisteKennen(&editor, {});
    QVERIFY(Bedienen(ohne, [&] {
      blick = GeruestMenue(ohne, [&](QMenu* menue) { QTest::keyClick(menue, Qt::Key_Escape); });
      ohne.reject();
    }));
    QCOMPARE(blick.eintraege, (QStringList{"(aus) Liste &1: leer", "(aus) Liste &2: leer", "(aus) Liste &3: leer",
                                           "(aus) Liste &4: leer"}));
  }

  // The new column's keys reach their buttons from anywhere in the dialog; the accessible names.
  void spalteStruktur() {
    Liste l;
    l.editor.setPlainText("Straße\n\tÄrger");
    QCOMPARE(l.ff.BuGliederung->accessibleName(), QStringLiteral("Gliederung in Pfade umwandeln"));
    QCOMPARE(l.ff.BuUmschreiben->accessibleName(), QStringLiteral("Umlaute umschreiben"));
    QVERIFY(l.ff.BuGliederung->toolTip().endsWith("Taste: Alt+G"));
    QVERIFY(l.ff.BuUmschreiben->toolTip().endsWith("Taste: Alt+U"));
    QVERIFY(Bedienen(l.ff, [&] { AltTaste(l.ff, Qt::Key_G); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("Straße\nStraße/Ärger"));
    QVERIFY(Bedienen(l.ff, [&] { AltTaste(l.ff, Qt::Key_U); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("Strasse\nStrasse/Aerger"));
    QCOMPARE(l.Schnappschuesse(), std::size_t{2});
    // "letzte Funktion rückgängig" takes each back in turn.
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("Straße\nStraße/Ärger"));
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("Straße\n\tÄrger"));
  }

  // Alt+S and Alt+D name their buttons in the hints, the accessible names say what they do;
  // Alt+S turns the columns into levels, the undo takes it back.
  void spaltenUndGeruestTasten() {
    Liste l;
    l.editor.setPlainText("Kunde\tProjekt\tAkten");
    QCOMPARE(l.ff.BuSpalten->accessibleName(), QStringLiteral("Spalten in Ordnerebenen umwandeln"));
    QCOMPARE(l.ff.BuGeruest->accessibleName(), QStringLiteral("Gerüst aus meinen Namen unter jede Zeile"));
    QVERIFY(l.ff.BuSpalten->toolTip().endsWith("Taste: Alt+S"));
    QVERIFY(l.ff.BuGeruest->toolTip().endsWith("Taste: Alt+D"));
    QVERIFY(Bedienen(l.ff, [&] { AltTaste(l.ff, Qt::Key_S); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("Kunde/Projekt/Akten"));
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("Kunde\tProjekt\tAkten"));
  }

  // Alt+R presses "letzte Funktion rückgängig", whose caption stays as it is; its hint names the key.
  void zurueckTaste() {
    Liste l;
    l.editor.setPlainText("eins");
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuAlleGross, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("EINS"));
    QCOMPARE(l.ff.BuZurueck->text(), QStringLiteral("letzte Funktion rückgängig"));
    QVERIFY2(l.ff.BuZurueck->toolTip().endsWith("Taste: Alt+R"), qPrintable(l.ff.BuZurueck->toolTip()));
    QVERIFY(Bedienen(l.ff, [&] { AltTaste(l.ff, Qt::Key_R); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("eins"));
    QCOMPARE(l.Schnappschuesse(), std::size_t{0});
  }

  // Each opening starts with the focus on "Abbrechen", wherever the last one left it.
  void ersterFokus_data() {
    QTest::addColumn<QString>("zuletzt");  // the control that had the focus when the dialog closed
    for (const char* name : {"BuAlleKlein", "BuUmdrehen", "EdZeichenVor", "BuErsetzen", "BuGeruest", "BuZurueck"})
      QTest::newRow(name) << name;
  }
  void ersterFokus() {
    QFETCH(QString, zuletzt);
    Liste l;
    l.stapel.push_back(U"x");
    QWidget* ziel = l.ff.findChild<QWidget*>(zuletzt);
    QVERIFY(ziel != nullptr);
    QWidget* zuerst = nullptr;
    QWidget* danach = nullptr;
    for (QWidget** fokus : {&zuerst, &danach})
      QVERIFY(Bedienen(l.ff, [&] {
        QApplication::setActiveWindow(&l.ff);
        if (!QTest::qWaitForWindowActive(&l.ff)) return;
        *fokus = QApplication::focusWidget();
        ziel->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), ziel);
        l.ff.reject();
      }));
    QCOMPARE(zuerst, l.ff.BuAbbrechen);
    QCOMPARE(danach, l.ff.BuAbbrechen);
  }

  // A snapshot is taken even when nothing changes, and it is trimmed of blanks and line breaks.
  void schnappschussGetrimmt() {
    Liste l;
    l.editor.setPlainText("\n  eins\nZWEI  \n\n");
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuDavor, Qt::LeftButton); }));  // empty field
    QCOMPARE(l.Inhalt(), QStringLiteral("\n  eins\nZWEI  \n"));
    QCOMPARE(l.Schnappschuesse(), std::size_t{1});
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("eins\nZWEI"));
  }

  // Two undos in a row restore the state before the last two functions; a function on an empty
  // or blank list pushes nothing, so the undo goes back to the snapshot before it.
  void zweiMalRueckgaengig() {
    Liste l;
    QVERIFY(!l.ff.BuZurueck->isEnabled());
    l.editor.setPlainText("eins\nzwei");
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuAlleGross, Qt::LeftButton); }));
    QVERIFY(Bedienen(l.ff, [&] {
      Tippen(l.ff.EdZeichenHint, "!");
      QTest::mouseClick(l.ff.BuDahinter, Qt::LeftButton);
    }));
    QCOMPARE(l.Inhalt(), QStringLiteral("EINS!\nZWEI!"));
    QCOMPARE(l.Schnappschuesse(), std::size_t{2});
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("EINS\nZWEI"));
    QVERIFY(l.ff.BuZurueck->isEnabled());
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("eins\nzwei"));
    QVERIFY(!l.ff.BuZurueck->isEnabled());

    // A blank list: the function runs, nothing is pushed.
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuAlleKlein, Qt::LeftButton); }));
    QCOMPARE(l.Schnappschuesse(), std::size_t{1});
    l.editor.setPlainText(" \n\t\n");
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuUmdrehen, Qt::LeftButton); }));
    QCOMPARE(l.Schnappschuesse(), std::size_t{1});
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("eins\nzwei"));
    // With nothing left the button is disabled: a click neither changes the list nor closes.
    QVERIFY(!l.ff.BuZurueck->isEnabled());
    QVERIFY(!Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("eins\nzwei"));
  }

  // "Abbrechen" and Escape close the dialog and change nothing; the fields keep their texts.
  void abbrechen() {
    Liste l;
    l.editor.setPlainText("eins");
    QVERIFY(Bedienen(l.ff, [&] {
      Tippen(l.ff.EdZeichenVor, "vor");
      QTest::mouseClick(l.ff.BuAbbrechen, Qt::LeftButton);
    }));
    QVERIFY(Bedienen(l.ff, [&] { QTest::keyClick(&l.ff, Qt::Key_Escape); }));
    QCOMPARE(l.Inhalt(), QStringLiteral("eins"));
    QCOMPARE(l.Schnappschuesse(), std::size_t{0});
    QCOMPARE(l.ff.EdZeichenVor->text(), QStringLiteral("vor"));
  }

  // With the main window: "Liste leeren" pushes onto the same stack, so the dialog's undo button
  // is enabled when it opens and brings the cleared list back.
  void listeLeerenTeiltDenStapel() {
    Taa aa{Programmwerte{}};
    Tff ff;
    ff.NamenlisteKennen(aa.RiHaupt, {[&aa] { aa.RueckgaengigMerken(); }, [&aa] { aa.LetzteFunktionRueckgaengig(); },
                                     [&aa] { return aa.RueckgaengigStapel.size() > 1; }});
    QObject::connect(&aa, &Taa::rueckgaengigMoeglich, &ff, &Tff::ZurueckFreigeben);
    aa.RiHaupt->setPlainText("Briefe\nAkten");
    QTest::mouseClick(aa.BuListeLoeschen, Qt::LeftButton);
    QCOMPARE(aa.RiHaupt->toPlainText(), QString());
    bool freigegeben = false;
    QVERIFY(Bedienen(ff, [&] {
      freigegeben = ff.BuZurueck->isEnabled();
      QTest::mouseClick(ff.BuZurueck, Qt::LeftButton);
    }));
    QVERIFY(freigegeben);
    QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("Briefe\nAkten"));
    QVERIFY(!ff.BuZurueck->isEnabled());
  }

  // In the program's window a function is one step of the name editor's own undo: Ctrl+Z takes it
  // back, Ctrl+Shift+Z brings it again, the context menu offers "Rückgängig", and what was typed
  // before and after it stays in the history.
  void funktionImEditorRueckgaengig() {
    test::Lauf lauf;
    QVERIFY(GetipptUndUmgeschrieben(lauf));
    QPlainTextEdit* editor = lauf.aa().RiHaupt;

    auto* menue = qobject_cast<TLXEditPop*>(test::KontextmenueOeffnen(editor));
    QVERIFY(menue != nullptr);
    QVERIFY(menue->Item(TLXEditPop::kRueckgaengig)->isEnabled());
    QTest::keyClick(menue, Qt::Key_Escape);

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Größe Müller"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Groesse Mueller"));

    ZeileAnfuegen(editor, QStringLiteral("Akte"));
    // Back step by step: the new line, then the function, then the typing before it.
    const QStringList zurueck = AllesZuruecknehmen(editor);
    const qsizetype funktion = zurueck.indexOf(QStringLiteral("Groesse Mueller"));
    QVERIFY2(funktion >= 0 && funktion + 1 < zurueck.size(), qPrintable(zurueck.join(" | ")));
    QCOMPARE(zurueck[funktion + 1], QStringLiteral("Größe Müller"));
    QCOMPARE(zurueck.last(), QString());
    AllesWiederholen(editor);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Groesse Mueller\nAkte"));
  }

  // A list that looks like an outline (tree output, indentation, a Markdown list) or like table
  // cells gets a hint beside the totals, clear of them; its key in the main window (or a click)
  // turns it as the function of "Spezial-Funktionen" does, as one step of the editor's undo. A plain
  // list gets none.
  void strukturHinweis_data() {
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("hinweis");  // the hint's object name, "" for none
    QTest::addColumn<int>("taste");
    QTest::addColumn<QString>("nachher");
    QTest::newRow("tree") << QStringLiteral(".\n├── Archiv\n│   └── 2024\n└── Briefe\n\n3 directories, 0 files")
                          << "BuGliederungHinweis" << int(Qt::Key_G) << "Archiv\nArchiv/2024\nBriefe";
    QTest::newRow("Markdown") << "- Einkauf\n  - Angebote\n- Verkauf" << "BuGliederungHinweis" << int(Qt::Key_G)
                              << "Einkauf\nEinkauf/Angebote\nVerkauf";
    QTest::newRow("Tabellenzellen") << QStringLiteral("Müller\tHaus\n\tGarten") << "BuTabelleHinweis"
                                    << int(Qt::Key_T) << QStringLiteral("Müller/Haus\nMüller/Garten");
    QTest::newRow("einfache Liste") << "Briefe\nRechnungen" << "" << 0 << "";
    QTest::newRow("Pfade") << "Jahr/Monat\nJahr/Tag" << "" << 0 << "";
  }
  void strukturHinweis() {
    QFETCH(QString, liste);
    QFETCH(QString, hinweis);
    QFETCH(int, taste);
    QFETCH(QString, nachher);
    test::Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    Taa& aa = lauf.aa();
    QApplication::setActiveWindow(&aa);
    QVERIFY(QTest::qWaitForWindowActive(&aa));
    auto* zahlen = aa.findChild<QLabel*>(QStringLiteral("LaVorschau"));
    aa.RiHaupt->setFocus();
    aa.RiHaupt->setPlainText(liste);
    QTRY_VERIFY(zahlen->text().contains(QStringLiteral("neu")));
    for (QPushButton* knopf : {aa.BuGliederungHinweis, aa.BuTabelleHinweis})
      QTRY_COMPARE(knopf->isVisible(), knopf->objectName() == hinweis);
    if (hinweis.isEmpty()) return;
    auto* knopf = aa.findChild<QPushButton*>(hinweis);
    QVERIFY(!knopf->accessibleName().isEmpty());
    QVERIFY(knopf->toolTip().contains(QKeySequence(Qt::ALT | Qt::Key(taste)).toString(QKeySequence::NativeText)));
    QVERIFY2(zahlen->x() + zahlen->width() <= knopf->x(), qPrintable(zahlen->text()));
    QVERIFY(zahlen->fontMetrics().horizontalAdvance(zahlen->text()) <= zahlen->width());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(taste), Qt::AltModifier);
    QTRY_COMPARE(aa.RiHaupt->toPlainText(), nachher);
    QTRY_VERIFY(!aa.BuGliederungHinweis->isVisible() && !aa.BuTabelleHinweis->isVisible());
    QCOMPARE(QApplication::focusWidget(), aa.RiHaupt);
    QTest::keyClick(aa.RiHaupt, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(aa.RiHaupt->toPlainText(), liste);
    // The hint comes back with the structure, and a click turns it too.
    QTRY_VERIFY(knopf->isVisible());
    QTest::mouseClick(knopf, Qt::LeftButton);
    QCOMPARE(aa.RiHaupt->toPlainText(), nachher);
  }

  // "letzte Funktion rückgängig" brings back the list from before the function. When the list has
  // changed since, it asks first (Return answers "Nein", the default): "Nein" keeps the list and
  // the snapshot, "Ja" brings the list back. A change taken back again counts as none. The list
  // it replaced stays in the editor's undo: Ctrl+Z brings it back.
  void letzteFunktionNachAenderung_data() {
    QTest::addColumn<bool>("getippt");        // a new line "Akte" typed after the function
    QTest::addColumn<bool>("zurueckgenommen");  // ... and taken back with Ctrl+Z
    QTest::addColumn<bool>("ja");             // the answer, if asked
    QTest::addColumn<bool>("frage");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("unverändert: ohne Frage") << false << false << false << false << "Größe Müller";
    QTest::newRow("getippt, Nein: die Liste bleibt") << true << false << false << true << "Groesse Mueller\nAkte";
    QTest::newRow("getippt, Ja: wie vor der Funktion") << true << false << true << true << "Größe Müller";
    QTest::newRow("getippt und zurückgenommen: ohne Frage") << true << true << false << false << "Größe Müller";
  }
  void letzteFunktionNachAenderung() {
    QFETCH(bool, getippt);
    QFETCH(bool, zurueckgenommen);
    QFETCH(bool, ja);
    QFETCH(bool, frage);
    QFETCH(QString, erwartet);
    test::Lauf lauf;
    QVERIFY(GetipptUndUmgeschrieben(lauf));
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    if (getippt) ZeileAnfuegen(editor, QStringLiteral("Akte"));
    for (int i = 0; zurueckgenommen && i < 100 && editor->toPlainText() != QStringLiteral("Groesse Mueller"); ++i)
      QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    const QString vorher = editor->toPlainText();

    QString knoepfe;
    Meldungen meldungen([&](QMessageBox& box) {
      knoepfe = box.button(QMessageBox::Yes)->text() + '/' + box.button(QMessageBox::No)->text() +
                (box.defaultButton() == box.button(QMessageBox::No) ? "/Nein vorgegeben" : "");
      if (ja)
        box.button(QMessageBox::Yes)->click();
      else
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QVERIFY(SpezialBedienen(lauf, [](Tff& ff) { QTest::mouseClick(ff.BuZurueck, Qt::LeftButton); }));
    QCOMPARE(editor->toPlainText(), erwartet);
    QCOMPARE(meldungen.gesehen,
             frage ? QStringList{"4|Die Liste wurde nach der Funktion geändert. Änderungen verwerfen?"} : QStringList());
    if (frage) QCOMPARE(knoepfe, QStringLiteral("&Ja/&Nein/Nein vorgegeben"));
    // "Nein" keeps the snapshot for a later try.
    QCOMPARE(lauf.aa().RueckgaengigStapel.size(), std::size_t{erwartet == vorher ? 2u : 1u});
    if (erwartet != vorher) {
      QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(editor->toPlainText(), vorher);
    }
  }

  // 100,000 lines are set in one piece and read back whole.
  void grosseListe() {
    Liste l;
    QStringList zeilen;
    for (int i = 0; i < 100000; ++i) zeilen << QStringLiteral("Name %1").arg(i);
    l.editor.setPlainText(zeilen.join('\n'));
    QVERIFY(Bedienen(l.ff, [&] { QTest::mouseClick(l.ff.BuAlleGross, Qt::LeftButton); }));
    QCOMPARE(l.editor.document()->blockCount(), 100000);
    QCOMPARE(l.editor.document()->findBlockByNumber(99999).text(), QStringLiteral("NAME 99999"));
  }

  // The computed layout: panels side by side from 10 with 20 between, 165 high; every caption
  // padded and fully inside its button; the two bold buttons below.
  void layout() {
    Tff ff;
    QCOMPARE(ff.windowTitle(), QStringLiteral("Spezial-Funktionen"));
    QCOMPARE(ff.PaBuch->geometry().topLeft(), QPoint(10, 10));
    for (QFrame* panel : {ff.PaBuch, ff.PaEdit, ff.PaEntf, ff.PaStruktur}) QCOMPARE(panel->height(), 165);
    QCOMPARE(ff.PaEdit->x(), ff.PaBuch->x() + ff.PaBuch->width() + 20);
    QCOMPARE(ff.PaEntf->x(), ff.PaEdit->x() + ff.PaEdit->width() + 20);
    QCOMPARE(ff.PaStruktur->x(), ff.PaEntf->x() + ff.PaEntf->width() + 20);
    QCOMPARE(ff.size(), QSize(ff.PaStruktur->x() + ff.PaStruktur->width() + 10, 195 + 30 + 10));
    QCOMPARE(ff.BuZurueck->geometry(), QRect(10, 195, 180, 30));
    QCOMPARE(ff.BuAbbrechen->geometry(), QRect(ff.PaEdit->x() + (ff.PaEdit->width() - 120) / 2, 195, 120, 30));
    QVERIFY(ff.BuZurueck->font().bold() && ff.BuAbbrechen->font().bold());
    QVERIFY(!ff.LaDummiFuerTextWidth->isVisible());

    for (QFrame* panel : {ff.PaBuch, ff.PaEdit, ff.PaEntf, ff.PaStruktur}) {
      int breiteste = 0;
      for (QPushButton* knopf : panel->findChildren<QPushButton*>()) {
        const QString text = knopf->text();
        QVERIFY2(text.startsWith("  ") && !text.startsWith("   ") && text.endsWith("   ") &&
                     !text.endsWith("    "),
                 qPrintable(knopf->objectName()));
        QCOMPARE(knopf->width(), knopf->fontMetrics().horizontalAdvance(text));
        QCOMPARE(knopf->height(), 30);
        QCOMPARE(knopf->y() % 45, 0);
        QVERIFY2(knopf->geometry().right() < panel->width(), qPrintable(knopf->objectName()));
        breiteste = std::max(breiteste, knopf->width());
      }
      QCOMPARE(panel->width(), breiteste + (panel == ff.PaEdit ? 125 : 45));
    }
    QCOMPARE(ff.BuAlleKlein->pos(), QPoint(45, 0));
    QCOMPARE(ff.BuAlleS->pos(), QPoint(45, 135));
    QCOMPARE(ff.BuGliederung->pos(), QPoint(45, 0));
    QCOMPARE(ff.BuUmschreiben->pos(), QPoint(45, 45));
    QCOMPARE(ff.BuSpalten->pos(), QPoint(45, 90));
    QCOMPARE(ff.BuGeruest->pos(), QPoint(45, 135));
    QCOMPARE(ff.BuDahinter->pos(), QPoint(125, 45));
    QCOMPARE(ff.BuErsetzen->pos(), QPoint(205, 135));
    QCOMPARE(ff.EdZeichenEnt->geometry(), QRect(45, 95, 65, 20));
    QCOMPARE(ff.EdZeichenMit->geometry(), QRect(125, 140, 65, 20));
  }

  // Each row starts with a black 35 x 30 marker: a white symbol, or a two-colour picture.
  void marken() {
    Tff ff;
    const QList<std::pair<QFrame*, QStringList>> erwartet = {
        {ff.PaBuch, {"k", "G", "Gk", ""}},
        {ff.PaEdit, {">", "<", "", "E"}},
        {ff.PaEntf, {"B", "Z", "L", "S"}},
        {ff.PaStruktur, {"/", "ae", "", ""}}};
    for (const auto& [panel, zeichen] : erwartet) {
      for (int zeile = 0; zeile < int(zeichen.size()); ++zeile) {
        const QString wo = panel->objectName() + QString::number(zeile + 1);
        QLabel* marke = panel->findChild<QLabel*>("Marke" + wo);
        QVERIFY2(marke != nullptr, qPrintable(wo));
        QCOMPARE(marke->geometry(), QRect(0, zeile * 45, 35, 30));
        QCOMPARE(marke->palette().color(QPalette::Window), QColor(Qt::black));
        if (!zeichen[zeile].isEmpty()) {
          QCOMPARE(marke->text(), zeichen[zeile]);
          QCOMPARE(marke->palette().color(QPalette::WindowText), QColor(Qt::white));
          QCOMPARE(marke->font().pixelSize(), 24);
          continue;
        }
        const QImage bild = marke->pixmap().toImage();
        QCOMPARE(bild.size(), QSize(35, 30));
        int weiss = 0;
        for (int y = 0; y < bild.height(); ++y)
          for (int x = 0; x < bild.width(); ++x) {
            const QRgb punkt = bild.pixel(x, y) & 0xFFFFFF;
            QVERIFY2(punkt == 0 || punkt == 0xFFFFFF, qPrintable(wo));
            weiss += punkt != 0;
          }
        QVERIFY2(weiss > 50 && weiss < 35 * 30 / 2, qPrintable(wo));
      }
    }
  }

  // Tab order: "Abbrechen" first (it has the focus when the dialog opens), the panels from left
  // to right with each field before its button, the undo button last (when it is enabled).
  void tabReihenfolge() {
    Liste l;
    l.stapel.push_back(U"x");
    QStringList reihe;
    QVERIFY(Bedienen(l.ff, [&] {
      QApplication::setActiveWindow(&l.ff);
      if (!QTest::qWaitForWindowActive(&l.ff)) return;
      for (int i = 0; i < 24; ++i) {
        QWidget* fokus = QApplication::focusWidget();
        reihe << (fokus != nullptr ? fokus->objectName() : QString());
        QTest::keyClick(fokus, Qt::Key_Tab);
      }
      l.ff.reject();
    }));
    QCOMPARE(reihe, (QStringList{"BuAbbrechen", "BuAlleKlein", "BuAlleGross", "BuJeder1", "BuUmdrehen",
                                 "EdZeichenVor", "BuDavor", "EdZeichenHint", "BuDahinter", "EdZeichenEnt",
                                 "BuEntfernen", "EdZeichenErs", "EdZeichenMit", "BuErsetzen", "BuAlleB",
                                 "BuAlleZ", "BuAlleLeer", "BuAlleS", "BuGliederung", "BuUmschreiben", "BuSpalten",
                                 "BuGeruest", "BuZurueck", "BuAbbrechen"}));
  }

  // The pure pieces: lines as the functions see them, and the text put back in one step.
  void zeilenUndSetzen() {
    QPlainTextEdit editor;
    QCOMPARE(ListenZeilen(editor).size(), std::size_t{0});
    editor.setPlainText("a\n\nb\n");
    QCOMPARE(ListenZeilen(editor), (std::vector<Text>{U"a", U"", U"b"}));
    // The same lines as the editor's blocks, with no-break spaces, line separators inside a
    // paragraph and characters beyond U+FFFF.
    editor.setPlainText(QStringLiteral("\u00A0a \u2028b\n\n\U0001F600c\n\n"));
    std::vector<Text> bloecke = ZeilenAusEditor(editor);
    bloecke.pop_back();
    QCOMPARE(ListenZeilen(editor), bloecke);
    QCOMPARE(ListenZeilen(editor), (std::vector<Text>{U"\u00A0a ", U"b", U"", U"\U0001F600c", U""}));
    ListeSetzen(editor, U"x\r\ny\rz\n\r\n");
    QCOMPARE(editor.toPlainText(), QStringLiteral("x\ny\nz\n"));
    ListeSetzen(editor, U"");
    QCOMPARE(editor.toPlainText(), QString());
    QCOMPARE(JederErsteGross(U"ÉCOLE d'été"), Text(U"École D'Été"));
  }
};

QTEST_MAIN(FunktionenTest)
#include "FunktionenTest.moc"
