// Every window of a started program without a mouse and through the accessibility interface that
// screen readers use: every control has a name, every button and check box is pressed by keys
// sent to its window (its own key, the Tab key, or a key into a grid and the arrow keys), and
// the path field never takes a tab.
#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Hilfen.h"
#include "ui/Tasten.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

struct Fall {
  const char* fenster;  // "Taa" for the main window, else the dialog
  const char* knopf;    // its object name, or its caption where it has no name (the series buttons)
  const char* tasten;   // blank-separated; "Tab*": Tab until the control has the focus
  const char* hinweis;  // how the control's hint ends; empty: not checked
};

// The main window's button that opens each dialog.
const char* Oeffner(const QString& fenster) {
  if (fenster == QLatin1String("Tll")) return "BuAlteNamen";
  if (fenster == QLatin1String("Tss")) return "BuMeineStandardNamen";
  if (fenster == QLatin1String("Tzz")) return "BuZahlen";
  if (fenster == QLatin1String("Tdd")) return "BuSucheHier";
  if (fenster == QLatin1String("Tff")) return "BuSpezial";
  return "Button1";
}

// Every button and check box of every window.
const Fall kFaelle[] = {
    {"Taa", "BiZA", "Alt+K", "\nTaste: Alt+K"},
    {"Taa", "SpeedButton2", "Ctrl++", "Taste: Strg++"},
    {"Taa", "SpeedButton1", "Ctrl+-", "Taste: Strg+-"},
    {"Taa", "BuListeLoeschen", "Alt+L", "Taste: Alt+L"},
    {"Taa", "BuAlteNamen", "Alt+B", "Taste: Alt+B"},
    {"Taa", "BuMeineStandardNamen", "Alt+M", "Taste: Alt+M"},
    {"Taa", "BuSucheHier", "Alt+H", "Taste: Alt+H"},
    {"Taa", "BuSucheAnders", "Alt+A", "Taste: Alt+A"},
    {"Taa", "BuZahlen", "Alt+Z", "Taste: Alt+Z"},
    {"Taa", "BuSpezial", "Alt+S", "Taste: Alt+S"},
    {"Taa", "BuOKD", "Alt+D", "Taste: Alt+D"},
    {"Taa", "BuHilfe", "F1", "Taste: F1"},
    {"Taa", "Button1", "Alt+E", "Taste: Alt+E"},
    {"Taa", "BuOKV", "Alt+V", "Taste: Alt+V"},
    {"Taa", "BuProgEnde", "Esc", "Taste: Esc"},
    {"Tll", "AButton", "Tab*", ""},
    {"Tll", "Bu1", "Alt+1", "Taste: Alt+1"},
    {"Tll", "Bu2", "Alt+2", "Taste: Alt+2"},
    {"Tll", "Bu3", "Alt+3", "Taste: Alt+3"},
    {"Tll", "Bu4", "Tab*", "Taste: Alt+4"},
    {"Tss", "AButton", "Tab*", ""},
    {"Tss", "Bu1", "Alt+1", "Taste: Alt+1"},
    {"Tss", "Bu2", "Tab*", "Taste: Alt+2"},
    {"Tss", "Bu3", "Alt+3", "Taste: Alt+3"},
    {"Tss", "Bu4", "Alt+4", "Taste: Alt+4"},
    {"Tzz", "BuAbbrechen", "Tab*", ""},
    // Into the grid at "1" or "AZ", then the arrow keys; at an edge an arrow key does nothing.
    {"Tzz", "1", "Alt+Z Left Up Space", "Taste: Alt+Z, dann Pfeiltasten"},
    {"Tzz", "2", "Alt+Z Right Return", "Taste: Alt+Z, dann Pfeiltasten"},
    {"Tzz", "3", "Alt+Z Right Right Enter", "Taste: Alt+Z, dann Pfeiltasten"},
    {"Tzz", "4", "Alt+Z Right Right Right Space", ""},
    {"Tzz", "5", "Alt+Z Right Right Right Right Space", ""},
    {"Tzz", "6", "Alt+Z Down Right Right Right Right Right Up Space", ""},
    {"Tzz", "7", "Alt+Z Right Right Right Right Right Right Space", ""},
    {"Tzz", "8", "Alt+Z Right Right Right Right Right Right Right Space", ""},
    {"Tzz", "9", "Alt+Z Right Right Right Right Right Right Right Right Space", ""},
    {"Tzz", "10", "Alt+Z Right Right Right Right Right Right Right Right Right Right Right Space", ""},
    {"Tzz", "11", "Alt+Z Down Space", ""},
    {"Tzz", "12", "Alt+Z Down Right Space", ""},
    {"Tzz", "13", "Alt+Z Down Right Right Space", ""},
    {"Tzz", "14", "Alt+Z Down Right Right Right Space", ""},
    {"Tzz", "15", "Alt+Z Down Right Right Right Right Space", ""},
    {"Tzz", "16", "Alt+Z Down Right Right Right Right Right Space", ""},
    {"Tzz", "17", "Alt+Z Down Right Right Right Right Right Right Space", ""},
    {"Tzz", "18", "Alt+Z Down Right Right Right Right Right Right Right Space", ""},
    {"Tzz", "19", "Alt+Z Down Right Right Right Right Right Right Right Right Space", ""},
    {"Tzz", "20", "Alt+Z Down Right Right Right Right Right Right Right Right Right Space", ""},
    {"Tzz", "30", "Alt+Z Down Down Space", ""},
    {"Tzz", "40", "Alt+B Left Left Left Left Left Left Left Space", ""},
    {"Tzz", "50", "Alt+Z Down Down Right Right Space", ""},
    {"Tzz", "60", "Alt+Z Down Down Right Right Right Space", ""},
    {"Tzz", "70", "Alt+Z Down Down Right Right Right Right Space", ""},
    {"Tzz", "80", "Alt+B Left Left Left Space", ""},
    {"Tzz", "90", "Alt+B Left Left Space", ""},
    {"Tzz", "100", "Alt+B Left Space", ""},
    {"Tzz", "AZ", "Alt+B Down Space", "Taste: Alt+B, dann Pfeiltasten"},
    {"Tzz", "az", "Alt+B Right Right Space", "Taste: Alt+B, dann Pfeiltasten"},
    {"Tdd", "AButton", "Tab*", ""},
    {"Tdd", "OKButton", "Tab*", ""},
    {"Tdd", "AlleButton", "Tab*", ""},
    {"Tdd", "VButton", "Tab*", ""},
    {"Tdd", "DButton", "Tab*", ""},
    {"Tff", "BuAbbrechen", "Tab*", ""},
    {"Tff", "BuAlleKlein", "Tab*", ""},
    {"Tff", "BuAlleGross", "Tab*", ""},
    {"Tff", "BuJeder1", "Tab*", ""},
    {"Tff", "BuUmdrehen", "Tab*", ""},
    {"Tff", "BuDavor", "Tab*", ""},
    {"Tff", "BuDahinter", "Tab*", ""},
    {"Tff", "BuEntfernen", "Tab*", ""},
    {"Tff", "BuErsetzen", "Tab*", ""},
    {"Tff", "BuAlleB", "Tab*", ""},
    {"Tff", "BuAlleZ", "Tab*", ""},
    {"Tff", "BuAlleLeer", "Tab*", ""},
    {"Tff", "BuAlleS", "Tab*", ""},
    {"Tff", "BuGliederung", "Alt+G", "Taste: Alt+G"},
    {"Tff", "BuUmschreiben", "Alt+U", "Taste: Alt+U"},
    {"Tff", "BuSpalten", "Alt+S", "Taste: Alt+S"},
    {"Tff", "BuGeruest", "Alt+D", "Taste: Alt+D"},
    {"Tff", "BuZurueck", "Tab*", "Taste: Alt+R"},
    {"Tee", "BuOK", "Tab*", ""},
    {"Tee", "CheSchalterKopieSichtbar", "Alt+K", "Taste: Alt+K"},
    {"Tee", "CheReturnTaste", "Alt+Z", "Taste: Alt+Z"},
    // Between the options the arrow keys move, and Space switches the one with the focus.
    {"Tee", "CheAutoSelect", "Alt+K Down Down Space", "Taste: Alt+A"},
    {"Tee", "CheTxt", "Alt+T", "Taste: Alt+T"},
};

QWidget* FensterNamens(Taa& aa, const QString& name) {
  if (name == QLatin1String("Taa")) return &aa;
  return aa.findChild<QDialog*>(name, Qt::FindDirectChildrenOnly);
}

// A button by its object name, or by its caption where it has none.
QAbstractButton* Knopf(QWidget* fenster, const QString& name) {
  for (QAbstractButton* k : fenster->findChildren<QAbstractButton*>())
    if (k->window() == fenster && (k->objectName() == name || (k->objectName().isEmpty() && k->text() == name)))
      return k;
  return nullptr;
}

QString Kennung(const QAbstractButton* k) { return k->objectName().isEmpty() ? k->text() : k->objectName(); }

// The keys, each sent to the control that has the focus at that moment, as a keyboard does.
void TastenSenden(QWidget* fenster, const QString& tasten, QWidget* ziel) {
  for (const QString& wort : tasten.split(' ', Qt::SkipEmptyParts)) {
    if (wort == QLatin1String("Tab*")) {
      for (int i = 0; i < 40 && QApplication::focusWidget() != ziel; ++i) {
        QWidget* fokus = QApplication::focusWidget();
        QTest::keyClick(fokus != nullptr ? fokus : fenster, Qt::Key_Tab);
      }
      QVERIFY2(QApplication::focusWidget() == ziel, "Tab does not reach the control");
      QTest::keyClick(ziel, Qt::Key_Space);
      continue;
    }
    const QKeySequence folge = QKeySequence::fromString(wort, QKeySequence::PortableText);
    QVERIFY2(folge.count() == 1, qPrintable(wort));
    QWidget* fokus = QApplication::focusWidget();
    QTest::keyClick(fokus != nullptr ? fokus : fenster, folge[0].key(), folge[0].keyboardModifiers());
  }
}

// The controls a user works with: everything that can be pressed, typed into or chosen from.
bool IstBedienelement(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QLineEdit*>(w) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(w) != nullptr || qobject_cast<const QAbstractItemView*>(w) != nullptr;
}

QString ZugangsName(QWidget* w) {
  QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(w);
  return zugang != nullptr ? zugang->text(QAccessible::Name) : QString();
}

const char* const kFensterNamen[] = {"Taa", "Tll", "Tss", "Tzz", "Tdd", "Tff", "Tee"};

}  // namespace

class TastaturZugangTest : public QObject {
  Q_OBJECT

 private slots:
  void tasten_data() {
    QTest::addColumn<int>("fall");
    for (int i = 0; i < int(std::size(kFaelle)); ++i)
      QTest::newRow(qPrintable(QStringLiteral("%1::%2 mit %3").arg(kFaelle[i].fenster, kFaelle[i].knopf,
                                                                       kFaelle[i].tasten)))
          << i;
  }
  void tasten() {
    QFETCH(int, fall);
    const Fall& f = kFaelle[fall];
    Lauf lauf;
    lauf.Anlegen("ziel/Akten/");
    lauf.Anlegen("ziel/brief.txt");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    Taa& aa = lauf.aa();
    // "Liste leeren" on a list leaves an undo step, so the undo button of the functions is enabled.
    aa.RiHaupt->setPlainText("Liste\n");
    aa.BuListeLoeschen->click();
    aa.RiHaupt->setPlainText("Liste\n");
    QWidget* fenster = FensterNamens(aa, f.fenster);
    QVERIFY(fenster != nullptr);
    QAbstractButton* knopf = Knopf(fenster, f.knopf);
    QVERIFY(knopf != nullptr);
    if (*f.hinweis != '\0') QVERIFY2(knopf->toolTip().endsWith(f.hinweis), qPrintable(knopf->toolTip()));
    QSignalSpy klicks(knopf, &QAbstractButton::clicked);
    // A button that opens a menu ("Gerüst darunter …") has it closed again by Esc.
    QTimer menueZu;
    menueZu.setInterval(5);
    QObject::connect(&menueZu, &QTimer::timeout, [] {
      if (QWidget* menue = QApplication::activePopupWidget()) QTest::keyClick(menue, Qt::Key_Escape);
    });
    menueZu.start();

    const auto druecken = [&] {
      TastenSenden(fenster, f.tasten, knopf);
      // A button's own key presses it as a short click, as the mouse does.
      QTRY_COMPARE(klicks.count(), 1);
    };
    if (fenster == &aa) {
      ModalWaechter waechter;
      druecken();
    } else {
      bool geoeffnet = false;
      ModalWaechter waechter([&](QWidget* modal) {
        if (modal != fenster) return;
        geoeffnet = true;
        // The offscreen window system may hand the activation back to the main window, which
        // was clicked, after the dialog had it: keys go to the active window, as they would.
        for (int i = 0; i < 50 && QApplication::activeWindow() != fenster; ++i) {
          fenster->activateWindow();
          QTest::qWait(10);
        }
        QCOMPARE(QApplication::activeWindow(), fenster);
        druecken();
      });
      QTest::mouseClick(aa.findChild<QPushButton*>(Oeffner(f.fenster)), Qt::LeftButton);
      QVERIFY(geoeffnet);
    }
    QCOMPARE(klicks.count(), 1);
  }

  // The table holds every button and check box of every window, so none can be left out.
  void alleKnoepfeErfasst() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    for (const char* name : kFensterNamen) {
      QWidget* fenster = FensterNamens(lauf.aa(), name);
      QVERIFY2(fenster != nullptr, name);
      QStringList gefunden, erfasst;
      for (QAbstractButton* k : fenster->findChildren<QAbstractButton*>())
        if (k->window() == fenster && k->isVisibleTo(fenster)) gefunden << Kennung(k);
      for (const Fall& f : kFaelle)
        if (QLatin1String(f.fenster) == QLatin1String(name)) erfasst << f.knopf;
      gefunden.sort();
      erfasst.sort();
      QCOMPARE(gefunden, erfasst);
    }
  }

  // The key table of the README and the keys pressed above say the same: each key it gives a
  // window is pressed there by a row of kFaelle, or is the key its row's button names in its hint
  // (given with the button's shortcut, ui/Tasten.h, and the hint checked there), or is pressed by
  // the test that `anderswo` names. The windows made for one use (the run's
  // progress, the context menu, "Kalenderreihe") have their keys pressed in their own tests.
  void readmeTastenGedrueckt() {
    QFile readme(QStringLiteral(ORDALIS_QUELLEN) + "/README.md");
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(readme.readAll()).split('\n');
    const qsizetype kopf = zeilen.indexOf(QStringLiteral("| Fenster | Taste | Wirkung |"));
    QVERIFY(kopf >= 0);
    const QHash<QString, QStringList> fensterVon = {
        {QStringLiteral("Hauptfenster"), {"Taa"}},
        {QStringLiteral("meine / bisherige Namen"), {"Tll", "Tss"}},
        {QStringLiteral("Zahlen oder Buchstaben"), {"Tzz"}},
        {QStringLiteral("Einstellungen"), {"Tee"}},
        {QStringLiteral("Spezial-Funktionen"), {"Tff"}},
    };
    // Pressed by other tests: the path field's key here, the list's hints in FunktionenTest.
    const QStringList anderswo = {"Taa Alt+P", "Taa Alt+G", "Taa Alt+T"};
    int geprueft = 0;
    QString fenster;
    for (qsizetype i = kopf + 2; i < zeilen.size() && zeilen[i].startsWith('|'); ++i) {
      const QStringList zellen = zeilen[i].split(QStringLiteral(" | "));
      QVERIFY2(zellen.size() >= 3, qPrintable(zeilen[i]));
      const QString name = zellen[0].mid(1).trimmed();
      if (!name.isEmpty()) fenster = name;
      if (!fensterVon.contains(fenster)) continue;
      QStringList tasten;
      for (QString taste : zellen[1].split(QStringLiteral(", "))) {
        taste.replace(QStringLiteral("Strg"), QStringLiteral("Ctrl"));
        const QStringList bereich = taste.split(QStringLiteral(" bis "));
        if (bereich.size() == 2) {  // "Alt+1 bis Alt+4"
          for (QChar z = bereich[0].back(); z <= bereich[1].back(); z = QChar(z.unicode() + 1))
            tasten << bereich[0].chopped(1) + z;
        } else {
          tasten << taste;
        }
      }
      for (const QString& taste : tasten) {
        const QString portabel = QKeySequence::fromString(taste, QKeySequence::PortableText).toString();
        QVERIFY2(!portabel.isEmpty(), qPrintable(taste));
        const QString angezeigt = QKeySequence(portabel).toString(QKeySequence::NativeText);
        for (const QString& kurz : fensterVon[fenster]) {
          bool gedrueckt = anderswo.contains(kurz + ' ' + taste);
          for (const Fall& f : kFaelle) {
            if (QLatin1String(f.fenster) != kurz) continue;
            const QString erste = QString::fromLatin1(f.tasten).section(' ', 0, 0);
            gedrueckt = gedrueckt || QKeySequence::fromString(erste, QKeySequence::PortableText).toString() == portabel ||
                        QString::fromUtf8(f.hinweis).endsWith(QStringLiteral("Taste: ") + angezeigt);
          }
          QVERIFY2(gedrueckt, qPrintable(kurz + ": " + taste));
          ++geprueft;
        }
      }
    }
    QVERIFY(geprueft >= 30);
  }

  // Every control of every window has a name a screen reader can say.
  void jedesBedienelementHatEinenNamen() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    int geprueft = 0;
    for (const char* name : kFensterNamen) {
      QWidget* fenster = FensterNamens(lauf.aa(), name);
      QVERIFY2(fenster != nullptr, name);
      for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (w->window() != fenster || !IstBedienelement(w) || !w->isVisibleTo(fenster)) continue;
        ++geprueft;
        QVERIFY2(!ZugangsName(w).trimmed().isEmpty(),
                 qPrintable(QStringLiteral("%1::%2").arg(name, w->objectName())));
      }
    }
    QVERIFY(geprueft > 70);
  }

  // The names where a caption alone would not say it, or where there is none.
  void namen_data() {
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("steuerelement");
    QTest::addColumn<QString>("name");
    QTest::newRow("Pfadfeld") << "Taa" << "MePfad" << "Zielordner";
    QTest::newRow("Kopierknopf") << "Taa" << "BiZA" << "Zielpfad in die Zwischenablage kopieren";
    QTest::newRow("+") << "Taa" << "SpeedButton2" << "Schrift größer";
    QTest::newRow("-") << "Taa" << "SpeedButton1" << "Schrift kleiner";
    QTest::newRow("Editor") << "Taa" << "RiHaupt" << "neue Namen";
    QTest::newRow("(c)") << "Taa" << "BuHilfe" << "Hilfe und Version";
    QTest::newRow("meine Namen, Editor") << "Tss" << "Ri2" << "Namensatz 2";
    QTest::newRow("meine Namen, OK") << "Tss" << "Bu2" << "Namensatz 2 einfügen";
    QTest::newRow("bisherige Namen, Editor") << "Tll" << "Ri3" << "Liste 3";
    QTest::newRow("bisherige Namen, OK") << "Tll" << "Bu3" << "Liste 3 einfügen";
    QTest::newRow("Reihe 1") << "Tzz" << "1" << "1 einfügen";
    QTest::newRow("Reihe 20") << "Tzz" << "20" << "1 bis 20 einfügen";
    QTest::newRow("Reihe 100") << "Tzz" << "100" << "1 bis 100 einfügen";
    QTest::newRow("Reihe AZ") << "Tzz" << "AZ" << "A bis Z einfügen";
    QTest::newRow("Reihe az") << "Tzz" << "az" << "a bis z einfügen";
    QTest::newRow("davor") << "Tzz" << "EdDavor" << "Text davor";
    QTest::newRow("dahinter") << "Tzz" << "EdDahinter" << "Text dahinter";
    QTest::newRow("gefundene Namen") << "Tdd" << "DateiList" << "gefundene Namen";
    QTest::newRow("ersetzen") << "Tff" << "EdZeichenErs" << "Text zum Ersetzen";
    QTest::newRow("ersetzen durch") << "Tff" << "EdZeichenMit" << "ersetzen durch";
    QTest::newRow("Gliederung") << "Tff" << "BuGliederung" << "Gliederung in Pfade umwandeln";
    QTest::newRow("Spalten") << "Tff" << "BuSpalten" << "Spalten in Ordnerebenen umwandeln";
    QTest::newRow("Gerüst") << "Tff" << "BuGeruest" << "Gerüst aus meinen Namen unter jede Zeile";
    QTest::newRow(".TXT") << "Tee" << "CheTxt" << "Die Namen der neuen Dateien sollen immer mit \".TXT\" enden.";
  }
  void namen() {
    QFETCH(QString, fenster);
    QFETCH(QString, steuerelement);
    QFETCH(QString, name);
    Lauf lauf;
    lauf.Erzeugen({"%ZIEL%"});
    QWidget* f = FensterNamens(lauf.aa(), fenster);
    QVERIFY(f != nullptr);
    QWidget* w = f->findChild<QWidget*>(steuerelement);
    if (w == nullptr) w = Knopf(f, steuerelement);
    QVERIFY(w != nullptr);
    QCOMPARE(ZugangsName(w), name);
  }

  // A caption beside its control is tied to it: a screen reader reads it as the control's label.
  void beschriftungGehoertZumSteuerelement_data() {
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("steuerelement");
    QTest::addColumn<QString>("beschriftung");
    QTest::newRow("neue Namen") << "Taa" << "RiHaupt" << "Label1";
    QTest::newRow("Kopierschalter") << "Tee" << "CheSchalterKopieSichtbar" << "Label2";
    QTest::newRow("Strg+Eingabe") << "Tee" << "CheReturnTaste" << "Label4";
    QTest::newRow("Auswahl") << "Tee" << "CheAutoSelect" << "Label1";
    QTest::newRow(".TXT") << "Tee" << "CheTxt" << "LaTxt";
    QTest::newRow("davor") << "Tzz" << "EdDavor" << "LaDavor";
    QTest::newRow("dahinter") << "Tzz" << "EdDahinter" << "LaDahinter";
  }
  void beschriftungGehoertZumSteuerelement() {
    QFETCH(QString, fenster);
    QFETCH(QString, steuerelement);
    QFETCH(QString, beschriftung);
    Lauf lauf;
    lauf.Erzeugen({"%ZIEL%"});
    QWidget* f = FensterNamens(lauf.aa(), fenster);
    QVERIFY(f != nullptr);
    auto* w = f->findChild<QWidget*>(steuerelement);
    auto* etikett = f->findChild<QLabel*>(beschriftung);
    QVERIFY(w != nullptr && etikett != nullptr);
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(w);
    QVERIFY(zugang != nullptr);
    QStringList beschriftungen;
    for (const auto& [andere, art] : zugang->relations(QAccessible::Label))
      beschriftungen << andere->text(QAccessible::Name);
    QCOMPARE(beschriftungen, QStringList{etikett->text()});
  }

  // To a screen reader the main window is a window of its own, named by its caption.
  void hauptfensterIstEinFenster() {
    Lauf lauf;
    lauf.Erzeugen({"%ZIEL%"});
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(&lauf.aa());
    QVERIFY(zugang != nullptr);
    QCOMPARE(zugang->role(), QAccessible::Window);
    QCOMPARE(zugang->text(QAccessible::Name), QStringLiteral("Ordalis (Version 9)"));
    QVERIFY(zugang->childCount() > 15);
  }

  // Tab and Shift+Tab leave the path field; they never put a tab into the path.
  void tabVerlaesstDasPfadfeld_data() {
    QTest::addColumn<int>("modifikator");
    QTest::newRow("Tab") << int(Qt::NoModifier);
    QTest::newRow("Umschalt+Tab") << int(Qt::ShiftModifier);
  }
  void tabVerlaesstDasPfadfeld() {
    QFETCH(int, modifikator);
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    Taa& aa = lauf.aa();
    const QString pfad = aa.MePfad->toPlainText();
    QTest::keyClick(aa.RiHaupt, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), aa.MePfad);
    aa.MePfad->moveCursor(QTextCursor::End);
    for (int i = 0; i < 3; ++i) {
      aa.MePfad->setFocus();
      QTest::keyClick(aa.MePfad, modifikator == Qt::NoModifier ? Qt::Key_Tab : Qt::Key_Backtab,
                      Qt::KeyboardModifiers(modifikator));
      QVERIFY(QApplication::focusWidget() != aa.MePfad);
    }
    QCOMPARE(aa.MePfad->toPlainText(), pfad);
    QVERIFY(aa.MePfad->toolTip().endsWith("Taste: Alt+P"));
  }

  // The keys of the main window reach their buttons from the name editor too: the editor keeps
  // none of them for itself, and a line typed there stays as it is.
  void editorBehaeltKeineTaste() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    Taa& aa = lauf.aa();
    aa.RiHaupt->setPlainText("Akten");
    aa.RiHaupt->setFocus();
    const int groesse = aa.RiHaupt->font().pointSize();
    QTest::keyClick(aa.RiHaupt, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(aa.RiHaupt->font().pointSize(), groesse + 1);
    QTest::keyClick(aa.RiHaupt, Qt::Key_Minus, Qt::ControlModifier);
    QTRY_COMPARE(aa.RiHaupt->font().pointSize(), groesse);
    // The keys of the number pad do the same.
    QTest::keyClick(aa.RiHaupt, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QTRY_COMPARE(aa.RiHaupt->font().pointSize(), groesse + 1);
    QTest::keyClick(aa.RiHaupt, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QTRY_COMPARE(aa.RiHaupt->font().pointSize(), groesse);
    QCOMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("Akten"));
  }
};

QTEST_MAIN(TastaturZugangTest)
#include "TastaturZugangTest.moc"
