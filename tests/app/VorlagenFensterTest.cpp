// Files from a template in the window: the template chosen from the name editor's context menu in
// the file chooser (the desktop's templates folder first), the file button, the preview and a run,
// undone as "--rueckgaengig" does; the main window offscreen on real folders. Every run's record
// goes to a state folder and every setting to a configuration folder of the test's own.
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Hilfen.h"
#include "Kontextmenue.h"
#include "Ordnerinhalt.h"
#include "NamenquellenHilfen.h"
#include "app/Rueckgaengig.h"
#include "dialogs/_Form_Einstellungen.h"
#include "app/Vorschau.h"
#include "ui/Zusatzeinstellungen.h"

using namespace ordalis;
using namespace ordalis::test;

namespace fs = std::filesystem;

namespace {

const QByteArray kInhalt = QByteArray("PK\x03\x04 eine Vorlage\n", 21).repeated(300);

// Chooses the item of the name editor's context menu as a click does.
void MenueWaehlen(QPlainTextEdit* editor, const QString& text) {
  QMenu* menue = KontextmenueOeffnen(editor);
  QVERIFY(menue != nullptr);
  QAction* eintrag = MenueEintrag(menue, text);
  QVERIFY2(eintrag != nullptr && eintrag->isVisible() && eintrag->isEnabled(), qPrintable(text));
  QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(eintrag).center());
}

}  // namespace

class VorlagenFensterTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ordner_ = std::make_unique<QTemporaryDir>();
    QVERIFY(ordner_->isValid());
    wurzel_ = ordner_->path().toStdString();
    ziel_ = wurzel_ + "/ziel";
    vorlagen_ = wurzel_ + "/Meine Vorlagen";
    vorlage_ = vorlagen_ + "/Rechnung.odt";
    fs::create_directories(ziel_);
    fs::create_directories(vorlagen_);
    DateiSchreiben(vorlage_, kInhalt);
    // The desktop's templates folder, as xdg-user-dirs names it.
    fs::create_directories(wurzel_ + "/konfiguration");
    DateiSchreiben(wurzel_ + "/konfiguration/user-dirs.dirs",
                   QByteArray("XDG_TEMPLATES_DIR=\"") + Q(vorlagen_).toUtf8() + "\"\n");
    qputenv("XDG_CONFIG_HOME", Q(wurzel_ + "/konfiguration").toUtf8());
    qputenv("XDG_STATE_HOME", Q(wurzel_ + "/zustand").toUtf8());
  }

  // The window: the template chosen from the name editor's context menu in the chooser, which
  // opens in the templates folder; the file button says it makes copies and names the file, the
  // preview shows each name with the extension, the run makes the copies and is recorded for
  // undo; the template is kept in the configuration folder and offered again.
  void fenster() {
    DateiSchreiben(ziel_ + "/Alt.odt", "mein Brief");
    Lauf lauf;
    QVERIFY(lauf.Starten({Q(ziel_), "D"}));
    Taa& aa = lauf.aa();
    aa.RiHaupt->setPlainText(QStringLiteral("Kunde A\nAlt\nJahr\\Monat\n"));

    QString startOrdner;
    QList<QUrl> seiten;
    {
      ModalWaechter waechter([&](QWidget* modal) {
        auto* auswahl = qobject_cast<QFileDialog*>(modal);
        if (auswahl == nullptr) return;
        startOrdner = auswahl->directory().absolutePath();
        seiten = auswahl->sidebarUrls();
        auswahl->selectFile(Q(vorlage_));
        static_cast<QDialog*>(auswahl)->accept();
      });
      MenueWaehlen(aa.RiHaupt, QStringLiteral("Dateien aus &Vorlage \u2026"));
      QTRY_COMPARE(aa.Vorlage(), Q(vorlage_));
    }
    QCOMPARE(startOrdner, Q(vorlagen_));
    QVERIFY(!seiten.isEmpty());
    QCOMPARE(seiten.front(), QUrl::fromLocalFile(Q(vorlagen_)));
    QCOMPARE(aa.BuOKD->text(), QStringLiteral("Kopien der Vorlage herstellen"));
    QVERIFY(aa.BuOKD->toolTip().contains(Q(vorlage_)));
    QVERIFY(aa.BuOKD->toolTip().endsWith(QStringLiteral("Taste: Alt+D")));
    QVERIFY(QFontMetrics(aa.BuOKD->font()).horizontalAdvance(aa.BuOKD->text()) + 6 <= aa.BuOKD->width());
    QCOMPARE(QSettings(ZusatzDatei(), QSettings::IniFormat).value("Vorlage/Datei").toString(), Q(vorlage_));

    // The preview of each line, with the template's extension.
    auto* vorschau = aa.findChild<Vorschau*>(QStringLiteral("Vorschau"));
    QVERIFY(vorschau != nullptr);
    const auto text = [&](int zeile) { return vorschau->AbsatzText(aa.RiHaupt->document()->findBlockByNumber(zeile)); };
    QTRY_COMPARE(text(0), QStringLiteral("\u201EKunde A.odt\u201C wird neu angelegt"));
    QCOMPARE(text(1), QStringLiteral("\u201EAlt.odt\u201C ist schon vorhanden (Datei)"));
    QCOMPARE(text(2), QStringLiteral("\u201EJahr/Monat.odt\u201C wird neu angelegt (bereinigt aus \u201EJahr\\Monat\u201C)"));

    aa.BuOKD->click();
    QVERIFY(lauf.Beendet());
    QCOMPARE(Inhalt(ziel_), (std::set<std::string>{"Alt.odt", "Jahr/", "Jahr/Monat.odt", "Kunde A.odt"}));
    QVERIFY(DateiLesen(ziel_ + "/Kunde A.odt") == kInhalt.toStdString());
    QVERIFY(DateiLesen(ziel_ + "/Jahr/Monat.odt") == kInhalt.toStdString());
    QCOMPARE(DateiLesen(ziel_ + "/Alt.odt"), std::string("mein Brief"));

    QCOMPARE(Rueckgaengig(), 0);
    QCOMPARE(Inhalt(ziel_), (std::set<std::string>{"Alt.odt"}));

    // The next session offers the same template first.
    Lauf zweiter;
    QVERIFY(zweiter.Starten({Q(ziel_), "D"}));
    QCOMPARE(zweiter.aa().Vorlage(), QString());
    QCOMPARE(zweiter.aa().BuOKD->text(), QStringLiteral(".TXT-Dateien jetzt herstellen"));
    QString ausgewaehlt;
    ModalWaechter nochmal([&](QWidget* modal) {
      if (auto* auswahl = qobject_cast<QFileDialog*>(modal)) ausgewaehlt = auswahl->selectedFiles().value(0);
    });
    MenueWaehlen(zweiter.aa().RiHaupt, QStringLiteral("Dateien aus &Vorlage \u2026"));
    QTRY_COMPARE(ausgewaehlt, Q(vorlage_));
    QCOMPARE(zweiter.aa().Vorlage(), QString());  // the chooser was cancelled
  }

  // A template that is gone when the button is pressed: a message names it, nothing is made, the
  // window stays. A file that is no template is not taken. "ohne Vorlage" makes empty files again,
  // with the ".TXT" option as it was.
  void nichtLesbarUndOhneVorlage() {
    Lauf lauf;
    QVERIFY(lauf.Starten({Q(ziel_)}));
    Taa& aa = lauf.aa();
    aa.RiHaupt->setPlainText(QStringLiteral("Kunde A\n"));
    QCOMPARE(::mkfifo((wurzel_ + "/rohr").c_str(), 0600), 0);
    QString waehlen = Q(wurzel_ + "/rohr");
    ModalWaechter waechter([&](QWidget* modal) {
      if (auto* auswahl = qobject_cast<QFileDialog*>(modal)) {
        auswahl->selectFile(waehlen);
        static_cast<QDialog*>(auswahl)->accept();
      }
    });
    MenueWaehlen(aa.RiHaupt, QStringLiteral("Dateien aus &Vorlage \u2026"));
    QTRY_COMPARE(waechter.Boxen().size(), 2);
    QCOMPARE(waechter.Boxen()[1].text,
             QStringLiteral("Die Vorlage \u201E%1\u201C l\u00E4sst sich nicht lesen: Keine gew\u00F6hnliche Datei.")
                 .arg(waehlen));
    QCOMPARE(aa.Vorlage(), QString());

    waehlen = Q(vorlage_);
    MenueWaehlen(aa.RiHaupt, QStringLiteral("Dateien aus &Vorlage \u2026"));
    QTRY_COMPARE(aa.Vorlage(), Q(vorlage_));
    fs::remove(vorlage_);
    aa.BuOKD->click();
    QTRY_COMPARE(waechter.Boxen().size(), 4);
    QCOMPARE(waechter.Boxen()[3].text, QStringLiteral("Die Vorlage \u201E%1\u201C l\u00E4sst sich nicht lesen: Nicht "
                                                      "vorhanden.\n\nEs wurde nichts hergestellt.")
                                           .arg(Q(vorlage_)));
    QVERIFY(!lauf.Beendet());
    QVERIFY(fs::is_empty(ziel_));

    // The ".TXT" option switched meanwhile changes nothing while the template is there.
    QVERIFY(lauf.ee().CheTxt->isChecked());
    lauf.ee().CheTxt->click();
    QCOMPARE(aa.BuOKD->text(), QStringLiteral("Kopien der Vorlage herstellen"));
    MenueWaehlen(aa.RiHaupt, QStringLiteral("&ohne Vorlage (leere Dateien)"));
    QCOMPARE(aa.Vorlage(), QString());
    QCOMPARE(aa.BuOKD->text(), QStringLiteral("Dateien jetzt herstellen"));
    QCOMPARE(aa.BuOKD->toolTip(), QStringLiteral("Taste: Alt+D"));
    aa.BuOKD->click();
    QVERIFY(lauf.Beendet());
    QCOMPARE(Inhalt(ziel_), (std::set<std::string>{"Kunde A"}));
    QCOMPARE(fs::file_size(ziel_ + "/Kunde A"), std::uintmax_t{0});
  }

  // Only where files are offered: with V the menu has no template items, "ohne Vorlage" waits
  // for a template.
  void nurWoDateienAngebotenWerden() {
    for (const char* art : {"V", "D"}) {
      Lauf lauf;
      QVERIFY(lauf.Starten({Q(ziel_), art}));
      QMenu* menue = KontextmenueOeffnen(lauf.aa().RiHaupt);
      QVERIFY(menue != nullptr);
      QAction* mit = MenueEintrag(menue, QStringLiteral("Dateien aus &Vorlage \u2026"));
      QAction* ohne = MenueEintrag(menue, QStringLiteral("&ohne Vorlage (leere Dateien)"));
      if (QByteArray(art) == "V") {
        QVERIFY(mit == nullptr && ohne == nullptr);
      } else {
        QVERIFY(mit != nullptr && mit->isVisible() && mit->isEnabled());
        QVERIFY(ohne != nullptr && ohne->isVisible() && !ohne->isEnabled());
      }
      menue->close();
    }
  }

 private:
  static QString Q(const std::string& s) { return QString::fromStdString(s); }

  // "ordalis --rueckgaengig ZIEL --ja" as the program runs it; its status.
  int Rueckgaengig() const {
    std::FILE* aus = std::tmpfile();
    std::FILE* fehler = std::tmpfile();
    const int status = RueckgaengigAusfuehren({"--rueckgaengig", ziel_, "--ja"}, "ordalis", stdin, aus, fehler);
    std::fclose(aus);
    std::fclose(fehler);
    return status;
  }

  std::unique_ptr<QTemporaryDir> ordner_;
  std::string wurzel_, ziel_, vorlagen_, vorlage_;
};

QTEST_MAIN(VorlagenFensterTest)
#include "VorlagenFensterTest.moc"
