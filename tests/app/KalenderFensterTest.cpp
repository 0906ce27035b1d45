// The calendar series dialog Tkk, driven through its widgets and keys over a real main window
// whose name editor receives the series; what it keeps in the user's configuration folder (a
// folder of the test's own); and its place in the name editor's context menu of the program.
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include "Hilfen.h"
#include "Kontextmenue.h"
#include "NamenquellenHilfen.h"
#include "dialogs/_Form_Kalender.h"
#include "dialogs/_Form_Zahlen.h"
#include "ui/Zusatzeinstellungen.h"
#include "ui/_lx_EditPopup_1.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

struct KalenderFenster {
  Hauptfenster haupt;
  Tkk kk{&haupt.Editor(), &haupt.aa};
  KalenderFenster() { QObject::connect(&kk, &Tkk::namenGewaehlt, &haupt.aa, &Taa::NamenEinfuegen); }
};

// The keys, each to the widget that has the focus then, as a keyboard sends them.
void Taste(Qt::Key taste, Qt::KeyboardModifiers umschalter = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), taste, umschalter);
}

// A kind by its key: the radio button takes the focus at once and is checked a moment later, as
// a click on it would.
void ArtWaehlen(Tkk& kk, Qt::Key taste) {
  Taste(taste, Qt::AltModifier);
  QRadioButton* knopf = taste == Qt::Key_Q ? kk.RbQuartale
                        : taste == Qt::Key_W ? kk.RbWochen
                        : taste == Qt::Key_T ? kk.RbTage
                                             : kk.RbMonate;
  (void)QTest::qWaitFor([knopf] { return knopf->isChecked(); }, 2000);
}

void Eintippen(const QString& text) {
  QWidget* fokus = QApplication::focusWidget();
  QTest::keyClick(fokus, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(fokus, Qt::Key_Delete);
  QTest::keyClicks(fokus, text);
}

QString ZugangsName(QWidget* w) {
  QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(w);
  return zugang != nullptr ? zugang->text(QAccessible::Name) : QString();
}

// The letter after '&' in a caption: "Kalender&wochen" -> 'W'.
QChar Kuerzel(const QString& beschriftung) {
  const qsizetype stelle = beschriftung.indexOf('&');
  return stelle < 0 || stelle + 1 >= beschriftung.size() ? QChar() : beschriftung[stelle + 1].toUpper();
}

}  // namespace

class KalenderFensterTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test with a configuration folder of its own and nothing kept in it.
  void init() {
    konfiguration_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", konfiguration_->path().toUtf8());
  }

  // Every control has a name for screen readers and a key of its own, underlined in its caption
  // or in its label's; no two share a letter; every caption fits.
  void aufbau() {
    KalenderFenster f;
    Tkk& kk = f.kk;
    QCOMPARE(kk.windowTitle(), QStringLiteral("Kalenderreihe"));
    QCOMPARE(kk.minimumSize(), kk.maximumSize());
    QCOMPARE(AbgeschnitteneBeschriftungen(kk), QStringList());
    QStringList tasten;
    int bedienelemente = 0;
    for (QWidget* w : kk.findChildren<QWidget*>()) {
      const bool knopf = qobject_cast<QAbstractButton*>(w) != nullptr;
      const bool feld = qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
                        qobject_cast<QComboBox*>(w) != nullptr;
      // The line edit inside the year's spin box is part of it.
      if ((!knopf && !feld) || w->window() != &kk || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr)
        continue;
      ++bedienelemente;
      QVERIFY2(!ZugangsName(w).trimmed().isEmpty(), qPrintable(w->objectName()));
      if (w == kk.BuAbbrechen) continue;  // Escape
      QString beschriftung;
      if (knopf) {
        beschriftung = static_cast<QAbstractButton*>(w)->text();
      } else {
        for (QLabel* etikett : kk.findChildren<QLabel*>())
          if (etikett->buddy() == w) beschriftung = etikett->text();
      }
      const QChar t = Kuerzel(beschriftung);
      QVERIFY2(!t.isNull(), qPrintable(w->objectName()));
      tasten << t;
    }
    QCOMPARE(bedienelemente, 11);
    QStringList einmal = tasten;
    einmal.removeDuplicates();
    QCOMPARE(einmal.size(), tasten.size());
  }

  // Each kind chosen by its key, the year typed, month and form chosen by the arrow keys, the
  // texts typed, "Einfügen" by its key: the series lands at the caret in place of the selection.
  void einfuegen_data() {
    QTest::addColumn<int>("artTaste");
    QTest::addColumn<int>("jahr");
    QTest::addColumn<int>("monatRunter");  // Down presses from Januar
    QTest::addColumn<int>("formRunter");   // Down presses from the first form
    QTest::addColumn<QString>("davor");
    QTest::addColumn<QString>("dahinter");
    QTest::addColumn<QStringList>("zeilen");  // how many, the first, the third, the last
    QTest::newRow("Monate, 01 Januar") << int(Qt::Key_M) << 2027 << 0 << 0 << "" << ""
                                       << QStringList{"12", "01 Januar", "03 März", "12 Dezember"};
    QTest::newRow("Monate, 2027-01") << int(Qt::Key_M) << 2027 << 0 << 1 << "" << ""
                                     << QStringList{"12", "2027-01", "2027-03", "2027-12"};
    QTest::newRow("Monate, Januar 2027") << int(Qt::Key_M) << 2027 << 0 << 2 << "" << ""
                                         << QStringList{"12", "Januar 2027", "März 2027", "Dezember 2027"};
    QTest::newRow("Monate, 2027-01 Januar, mit Texten")
        << int(Qt::Key_M) << 2027 << 0 << 3 << "Ablage/" << " Belege"
        << QStringList{"12", "Ablage/2027-01 Januar Belege", "Ablage/2027-03 März Belege",
                       "Ablage/2027-12 Dezember Belege"};
    QTest::newRow("Quartale, Q1 2027") << int(Qt::Key_Q) << 2027 << 0 << 0 << "" << ""
                                       << QStringList{"4", "Q1 2027", "Q3 2027", "Q4 2027"};
    QTest::newRow("Quartale, 2027 Q1") << int(Qt::Key_Q) << 2027 << 0 << 1 << "Bilanz " << ""
                                       << QStringList{"4", "Bilanz 2027 Q1", "Bilanz 2027 Q3", "Bilanz 2027 Q4"};
    QTest::newRow("Wochen 2026: 53") << int(Qt::Key_W) << 2026 << 0 << 0 << "" << ""
                                     << QStringList{"53", "KW 01", "KW 03", "KW 53"};
    QTest::newRow("Wochen 2027: 52") << int(Qt::Key_W) << 2027 << 0 << 0 << "Woche/" << ""
                                     << QStringList{"52", "Woche/KW 01", "Woche/KW 03", "Woche/KW 52"};
    QTest::newRow("Tage, Februar 2024") << int(Qt::Key_T) << 2024 << 1 << 0 << "" << ""
                                        << QStringList{"29", "2024-02-01", "2024-02-03", "2024-02-29"};
    QTest::newRow("Tage, Februar 2100") << int(Qt::Key_T) << 2100 << 1 << 0 << "" << "/"
                                        << QStringList{"28", "2100-02-01/", "2100-02-03/", "2100-02-28/"};
    QTest::newRow("Tage, Dezember 2027") << int(Qt::Key_T) << 2027 << 11 << 0 << "" << ""
                                         << QStringList{"31", "2027-12-01", "2027-12-03", "2027-12-31"};
  }
  void einfuegen() {
    QFETCH(int, artTaste);
    QFETCH(int, jahr);
    QFETCH(int, monatRunter);
    QFETCH(int, formRunter);
    QFETCH(QString, davor);
    QFETCH(QString, dahinter);
    QFETCH(QStringList, zeilen);
    KalenderFenster f;
    f.haupt.Setzen("oben\nWEG\nunten", 5, 8);
    QString vorschau;
    const Oeffnung o = ModalOeffnen(f.kk, f.haupt.aa, [&] {
      ArtWaehlen(f.kk, Qt::Key(artTaste));
      Taste(Qt::Key_J, Qt::AltModifier);
      Eintippen(QString::number(jahr));
      Taste(Qt::Key_N, Qt::AltModifier);
      if (monatRunter > 0) {
        QCOMPARE(QApplication::focusWidget(), f.kk.CbMonat);
        for (int i = 0; i < 12; ++i) Taste(Qt::Key_Up);
        for (int i = 0; i < monatRunter; ++i) Taste(Qt::Key_Down);
      }
      Taste(Qt::Key_F, Qt::AltModifier);
      if (f.kk.CbForm->isEnabled()) {
        QCOMPARE(QApplication::focusWidget(), f.kk.CbForm);
        for (int i = 0; i < 4; ++i) Taste(Qt::Key_Up);
        for (int i = 0; i < formRunter; ++i) Taste(Qt::Key_Down);
      }
      Taste(Qt::Key_D, Qt::AltModifier);
      Eintippen(davor);
      Taste(Qt::Key_H, Qt::AltModifier);
      Eintippen(dahinter);
      vorschau = f.kk.LaVorschau->text();
      Taste(Qt::Key_E, Qt::AltModifier);
    });
    QVERIFY(o.modal);
    QVERIFY(o.vonSelbstZu);
    QCOMPARE(vorschau, QStringLiteral("%1 Zeilen: \u201E%2\u201C bis \u201E%3\u201C").arg(zeilen[0], zeilen[1], zeilen[3]));
    const QStringList text = f.haupt.Editor().toPlainText().split('\n');
    const int n = zeilen[0].toInt();
    QCOMPARE(text.size(), n + 3);  // oben, the series, an empty rest of the line, unten
    QCOMPARE(text.front(), QStringLiteral("oben"));
    QCOMPARE(text[1], zeilen[1]);
    QCOMPARE(text[3], zeilen[2]);
    QCOMPARE(text[n], zeilen[3]);
    QCOMPARE(text[n + 1], QString());
    QCOMPARE(text.back(), QStringLiteral("unten"));
    // The caret after the series, the focus back in the editor.
    QCOMPARE(f.haupt.Editor().textCursor().position(), 5 + KalenderFolge(f.kk.Art(), jahr, monatRunter + 1,
                                                                         f.kk.CbForm->currentIndex(), davor, dahinter)
                                                               .remove('\r')
                                                               .size());
    QCOMPARE(f.haupt.Fokus(), &f.haupt.Editor());
  }

  // Escape and "Abbrechen" close without a series and without keeping anything.
  void abbrechen() {
    for (bool escape : {true, false}) {
      KalenderFenster f;
      f.haupt.Setzen("Liste", 5, 5);
      const Oeffnung o = ModalOeffnen(f.kk, f.haupt.aa, [&] {
        ArtWaehlen(f.kk, Qt::Key_W);
        if (escape)
          Taste(Qt::Key_Escape);
        else
          QTest::mouseClick(f.kk.BuAbbrechen, Qt::LeftButton);
      });
      QVERIFY(o.vonSelbstZu);
      QCOMPARE(f.haupt.Editor().toPlainText(), QStringLiteral("Liste"));
      QCOMPARE(f.haupt.Fokus(), &f.haupt.Editor());
      QVERIFY(!QFile::exists(ZusatzDatei()));
    }
  }

  // The choice comes back in the next dialog from the configuration folder; each kind keeps its
  // own form. The settings file of the windows is not touched.
  void gemerkt() {
    QCOMPARE(ZusatzDatei(), konfiguration_->path() + "/ordalis/ordalis.conf");
    {
      KalenderFenster f;
      QCOMPARE(f.kk.SeJahr->value(), QDate::currentDate().year());
      QVERIFY(f.kk.RbMonate->isChecked());
      QCOMPARE(f.kk.CbForm->currentIndex(), 0);
      ModalOeffnen(f.kk, f.haupt.aa, [&] {
        Taste(Qt::Key_J, Qt::AltModifier);
        Eintippen("2031");
        Taste(Qt::Key_F, Qt::AltModifier);
        Taste(Qt::Key_Down);
        Taste(Qt::Key_Down);  // "Januar 2031"
        ArtWaehlen(f.kk, Qt::Key_Q);
        Taste(Qt::Key_F, Qt::AltModifier);
        Taste(Qt::Key_Down);  // "2031 Q1"
        ArtWaehlen(f.kk, Qt::Key_M);
        QCOMPARE(f.kk.CbForm->currentText(), QStringLiteral("Januar 2031"));
        ArtWaehlen(f.kk, Qt::Key_T);
        Taste(Qt::Key_N, Qt::AltModifier);
        for (int i = 0; i < 12; ++i) Taste(Qt::Key_Up);
        for (int i = 0; i < 4; ++i) Taste(Qt::Key_Down);  // Mai
        Taste(Qt::Key_D, Qt::AltModifier);
        Eintippen("Tag ");
        Taste(Qt::Key_H, Qt::AltModifier);
        Eintippen("/");
        Taste(Qt::Key_E, Qt::AltModifier);
      });
      QCOMPARE(f.haupt.Editor().toPlainText().split('\n').value(0), QStringLiteral("Tag 2031-05-01/"));
    }
    QVERIFY(QFile::exists(ZusatzDatei()));
    QSettings datei(ZusatzDatei(), QSettings::IniFormat);
    QCOMPARE(datei.value("Kalender/Jahr").toInt(), 2031);
    KalenderFenster wieder;
    QVERIFY(wieder.kk.RbTage->isChecked());
    QCOMPARE(wieder.kk.SeJahr->value(), 2031);
    QCOMPARE(wieder.kk.CbMonat->currentText(), QStringLiteral("Mai"));
    QCOMPARE(wieder.kk.EdDavor->text(), QStringLiteral("Tag "));
    QCOMPARE(wieder.kk.EdDahinter->text(), QStringLiteral("/"));
    QVERIFY(!wieder.kk.CbForm->isEnabled());
    wieder.kk.RbMonate->click();
    QCOMPARE(wieder.kk.CbForm->currentText(), QStringLiteral("Januar 2031"));
    wieder.kk.RbQuartale->click();
    QCOMPARE(wieder.kk.CbForm->currentText(), QStringLiteral("2031 Q1"));
    QVERIFY(!QDir(konfiguration_->path()).exists(QStringLiteral("ordalis/ordalis_CHS1.CFG")));
  }

  // The insertion is taken back as one step by the editor's own undo, as a series of "Zahlen
  // oder Buchstaben" is; neither touches the undo stack of the special functions.
  void rueckgaengigWieBeiZahlen() {
    KalenderFenster f;
    Tzz zz(&f.haupt.Editor(), &f.haupt.aa);
    QObject::connect(&zz, &Tzz::namenGewaehlt, &f.haupt.aa, &Taa::NamenEinfuegen);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&f.kk, &zz}) {
      f.haupt.Setzen("oben\nunten", 5, 5);
      f.haupt.Editor().document()->clearUndoRedoStacks();
      const std::size_t stapel = f.haupt.aa.RueckgaengigStapel.size();
      ModalOeffnen(*dialog, f.haupt.aa, [&] {
        if (dialog == &f.kk)
          Taste(Qt::Key_E, Qt::AltModifier);
        else
          QTest::mouseClick(zz.FolgeKnoepfe[3], Qt::LeftButton);
      });
      QVERIFY(f.haupt.Editor().toPlainText().split('\n').size() > 4);
      QCOMPARE(f.haupt.aa.RueckgaengigStapel.size(), stapel);
      QTest::keyClick(&f.haupt.Editor(), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(f.haupt.Editor().toPlainText(), QStringLiteral("oben\nunten"));
    }
  }

  // In the program the name editor's context menu opens the dialog (below its own items, not in
  // the path field's menu); the dialog is made for the opening and gone afterwards.
  void ausDemKontextmenue() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    Taa& aa = lauf.aa();
    aa.RiHaupt->setPlainText(QStringLiteral("Anfang\n"));
    QTextCursor cursor = aa.RiHaupt->textCursor();
    cursor.movePosition(QTextCursor::End);
    aa.RiHaupt->setTextCursor(cursor);

    QMenu* menue = KontextmenueOeffnen(aa.RiHaupt);
    QVERIFY(menue != nullptr);
    QAction* kalender = MenueEintrag(menue, QStringLiteral("Kalenderrei&he \u2026"));
    QVERIFY(kalender != nullptr);
    QVERIFY(kalender->isVisible());
    QCOMPARE(kalender->data().toInt(), 12);  // after the ten and a separator
    QVERIFY(menue->actions().indexOf(kalender) > menue->actions().indexOf(static_cast<TLXEditPop*>(menue)->Item(10)));
    menue->close();

    bool gesehen = false;
    ModalWaechter waechter([&](QWidget* modal) {
      auto* kk = qobject_cast<Tkk*>(modal);
      if (kk == nullptr) return;
      gesehen = true;
      kk->RbQuartale->click();
      kk->SeJahr->setValue(2030);
      kk->BuEinfuegen->click();
    });
    menue = KontextmenueOeffnen(aa.RiHaupt);
    QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(kalender).center());
    QTRY_VERIFY(gesehen);
    QTRY_COMPARE(aa.RiHaupt->toPlainText(), QStringLiteral("Anfang\nQ1 2030\nQ2 2030\nQ3 2030\nQ4 2030\n"));
    QCOMPARE(aa.findChildren<Tkk*>().size(), 0);

    QMenu* pfadMenue = KontextmenueOeffnen(aa.MePfad);
    QVERIFY(pfadMenue != nullptr);
    QVERIFY(!MenueEintrag(pfadMenue, QStringLiteral("Kalenderrei&he \u2026"))->isVisible());
    pfadMenue->close();
  }

 private:
  std::unique_ptr<QTemporaryDir> konfiguration_;
};

QTEST_MAIN(KalenderFensterTest)
#include "KalenderFensterTest.moc"
