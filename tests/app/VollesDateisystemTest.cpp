// Saving on a file system that is full: the program folder lies on a small tmpfs of its own,
// mounted in a private mount namespace of this test (as root, or as the root of a new user
// namespace), so nothing outside the test sees it. Whatever does not fit, the previous settings
// file stays byte for byte, an error box names the file, and the program stays open.
#include <errno.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <QPushButton>

#include "DateiGrenze.h"
#include "EigenerNamensraum.h"
#include "Hilfen.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

QString gMountGrund;  // why no tmpfs can be mounted; empty when it can

QString Cfg(const Lauf& lauf) { return lauf.wurzel.path() + QStringLiteral("/ordalis_CHS1.CFG"); }

// Creates empty files until no inode is left.
void InodesVerbrauchen(const QString& ordner) {
  for (int i = 0;; ++i) {
    QFile f(ordner + QStringLiteral("/leer%1").arg(i));
    if (!f.open(QIODevice::WriteOnly)) return;
  }
}

}  // namespace

class VollesDateisystemTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    if (!gMountGrund.isEmpty()) QSKIP(qPrintable(gMountGrund));
  }

  // The file system full to the last byte, with a page left, or without an inode; the new file
  // fits into the write buffer (a few bytes, about 8 KiB) or not (about 24 KiB). Escape and
  // "Abbrechen" both save.
  void speichernAufVollemDateisystem_data() {
    QTest::addColumn<qint64>("frei");
    QTest::addColumn<bool>("ohneInode");
    QTest::addColumn<int>("namen");
    QTest::addColumn<bool>("escape");
    QTest::newRow("kein Byte frei, zwei Namen, Escape") << qint64(0) << false << 2 << true;
    QTest::newRow("kein Byte frei, zwei Namen, Abbrechen") << qint64(0) << false << 2 << false;
    QTest::newRow("4 KiB frei, 8 KiB zu schreiben") << qint64(4096) << false << 600 << true;
    QTest::newRow("4 KiB frei, 24 KiB zu schreiben") << qint64(4096) << false << 2400 << true;
    QTest::newRow("kein Inode frei") << qint64(65536) << true << 2 << true;
  }
  void speichernAufVollemDateisystem() {
    QFETCH(qint64, frei);
    QFETCH(bool, ohneInode);
    QFETCH(int, namen);
    QFETCH(bool, escape);
    Lauf lauf;
    const QByteArray wurzel = QFile::encodeName(lauf.wurzel.path());
    const QByteArray optionen = ohneInode ? QByteArrayLiteral("size=512k,nr_inodes=64") : QByteArrayLiteral("size=512k");
    QVERIFY2(::mount("ordalis-test", wurzel.constData(), "tmpfs", 0, optionen.constData()) == 0, std::strerror(errno));
    const auto aushaengen = qScopeGuard([&] { ::umount2(wurzel.constData(), MNT_DETACH); });
    QVERIFY(QDir().mkpath(lauf.ziel));

    // A first run leaves a small settings file with a list and a history.
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.aa().RiHaupt->setPlainText(QStringLiteral("Briefe\nRechnungen"));
    lauf.aa().BuProgEnde->click();
    QVERIFY(lauf.Beendet());
    lauf.programm.reset();
    const QByteArray vorher = DateiLesen(Cfg(lauf));
    QVERIFY(vorher.contains("Rechnungen"));
    QVERIFY(vorher.size() < 1024);

    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QString liste;
    for (int i = 0; i < namen; ++i) liste += QStringLiteral("Kapitel %1\n").arg(i, 3, 10, QLatin1Char('0'));
    lauf.aa().RiHaupt->setPlainText(liste);
    if (ohneInode)
      InodesVerbrauchen(lauf.wurzel.path());
    else
      QVERIFY(Auffuellen(lauf.wurzel.path(), frei));
    {
      ModalWaechter waechter;
      if (escape)
        QTest::keyClick(lauf.aa().RiHaupt, Qt::Key_Escape);
      else
        lauf.aa().BuProgEnde->click();
      QCOMPARE(waechter.Boxen().size(), 1);
      const Box& box = waechter.Boxen().front();
      QCOMPARE(box.symbol, QMessageBox::Critical);
      QVERIFY2(box.text.contains(Cfg(lauf)), qPrintable(box.text));
      QVERIFY(box.text.contains(QStringLiteral("Das Programm bleibt offen.")));
    }
    QVERIFY(!lauf.Beendet());
    QVERIFY(lauf.aa().isVisible());
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), liste.chopped(1));
    QCOMPARE(DateiLesen(Cfg(lauf)), vorher);
    QStringList reste = QDir(lauf.wurzel.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(reste.filter(QStringLiteral("CHS1")), QStringList{"ordalis_CHS1.CFG"});

    // Room again: the same end saves.
    QDir(lauf.wurzel.path()).remove(QStringLiteral("fueller"));
    for (const QString& leer : QDir(lauf.wurzel.path()).entryList({"leer*"}, QDir::Files))
      QDir(lauf.wurzel.path()).remove(leer);
    lauf.aa().BuProgEnde->click();
    QVERIFY(lauf.Beendet());
    QVERIFY(DateiLesen(Cfg(lauf)).contains("Kapitel 001"));
  }
};

int main(int argc, char** argv) {
  gMountGrund = EigenerMountNamensraum();
  QApplication anwendung(argc, argv);
  VollesDateisystemTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "VollesDateisystemTest.moc"
