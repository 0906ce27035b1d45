// Qt's own texts in German whatever the locale: the program is set up under LANG=C, as on a
// server or in a minimal container, and the file chooser still speaks German.
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "app/Programm.h"

using namespace ordalis;

class UebersetzungTest : public QObject {
  Q_OBJECT

 public:
  // Before the application object exists: it takes the locale from the environment.
  static void initMain() {
    qputenv("LANG", "C");
    qputenv("LC_ALL", "C");
    qunsetenv("LANGUAGE");
  }

 private slots:
  void initTestCase() {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")))
      QSKIP("qtbase_de.qm is not installed (Debian: qt6-translations-l10n)");
    QCOMPARE(QLocale::system().language(), QLocale::C);
  }

  // Before the set-up Qt speaks English; after it German, and setting up again loads nothing twice.
  void dateiauswahlDeutsch() {
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Open"));
    AnwendungEinrichten();
    AnwendungEinrichten();
    QCOMPARE(qApp->findChildren<QTranslator*>().size(), 1);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Öffnen"));

    // The file chooser as the program shows it (Qt's own, not the desktop's).
    QFileDialog auswahl(nullptr, QStringLiteral("Vorlage"), QDir::tempPath());
    auswahl.setOption(QFileDialog::DontUseNativeDialog);
    auswahl.setFileMode(QFileDialog::ExistingFile);
    auswahl.setAcceptMode(QFileDialog::AcceptOpen);
    auto* knoepfe = auswahl.findChild<QDialogButtonBox*>();
    QVERIFY(knoepfe != nullptr);
    QPushButton* abbrechen = knoepfe->button(QDialogButtonBox::Cancel);
    QVERIFY(abbrechen != nullptr);
    QCOMPARE(abbrechen->text().remove('&'), QStringLiteral("Abbrechen"));
    QPushButton* oeffnen = knoepfe->button(QDialogButtonBox::Open);
    QVERIFY(oeffnen != nullptr);
    QCOMPARE(oeffnen->text().remove('&'), QStringLiteral("Öffnen"));
  }
};

QTEST_MAIN(UebersetzungTest)
#include "UebersetzungTest.moc"
