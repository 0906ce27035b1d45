// The preview of the name editor with its target on a slow share (langsamfs: a FUSE file system,
// 20 ms per call): typing never waits for the share. The preview's plan works on the share beside
// the window; while the share hangs in the middle of one of the plan's calls, every key typed
// lands in the editor at once and the window goes on restarting the plan, and once the share
// answers again the plan of the text as typed is shown. The share notes which thread made each
// call: the window's own thread makes none while the preview plans, shows and watches a list.
#include <unistd.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTextBlock>
#include <filesystem>
#include <thread>

#include "Hilfen.h"
#include "app/Vorschau.h"
#include "tests/hilfen/LangsamesDateisystem.h"

using namespace ordalis;
using namespace ordalis::test;

class FreigabeVorschauTest : public QObject {
  Q_OBJECT

 private slots:
  void tippenWartetNichtAufDieFreigabe() {
    LangsamesDateisystem freigabe(ORDALIS_LANGSAMFS, 20);
    if (!freigabe.Bereit()) QSKIP(freigabe.Grund().c_str());
    // 2,000 names, every twentieth of them on the share already.
    QStringList zeilen;
    for (int i = 0; i < 2000; ++i) {
      zeilen << QStringLiteral("Bericht %1").arg(i, 4, 10, QChar('0'));
      if (i % 20 == 0) std::filesystem::create_directory(freigabe.Quelle() + "/" + zeilen.back().toStdString());
    }
    Lauf lauf;
    lauf.Erzeugen({QString::fromStdString(freigabe.Pfad())});
    auto& vorschau = *lauf.aa().findChild<Vorschau*>(QStringLiteral("Vorschau"));
    auto& zahlen = *lauf.aa().findChild<QLabel*>(QStringLiteral("LaVorschau"));
    QSignalSpy geplant(&vorschau, &Vorschau::geplant);
    QVERIFY(lauf.Anzeigen());
    QTRY_VERIFY(geplant.count() > 0);  // the empty list's plan

    // The share hangs from here on; the list's plan starts and is caught in its first call.
    freigabe.Halten(true);
    const SpaetestensLoesen wache(freigabe);
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    editor->setPlainText(zeilen.join('\n'));
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTRY_VERIFY(freigabe.Zaehlen().laufend >= 1);
    const qsizetype gezeigt = geplant.count();

    QString erwartet = zeilen.back();
    for (char taste = 'a'; taste <= 'l'; ++taste) {
      QTest::keyClick(editor, taste);
      erwartet += QLatin1Char(taste);
      // The key is in the editor while the plan's call is still held on the share ...
      QCOMPARE(editor->document()->lastBlock().text(), erwartet);
      QVERIFY2(freigabe.Gehalten(), "Taste erst nach dem Ende des Haltens angekommen");
      // ... and the window goes on past the pause after the key, which drops the plan and starts
      // the next one, without a single call of its own on the share.
      QTest::qWait(100);
      QVERIFY2(freigabe.Gehalten(), "das Fenster hat auf die Freigabe gewartet");
      QVERIFY(freigabe.Zaehlen().laufend >= 1);
    }
    QCOMPARE(editor->toPlainText(), zeilen.mid(0, 1999).join('\n') + '\n' + erwartet);
    QCOMPARE(geplant.count(), gezeigt);  // nothing shown while the share hangs

    // The share answers again: the plan of the text as typed, with what is on the share.
    freigabe.Halten(false);
    QTRY_COMPARE_WITH_TIMEOUT(zahlen.toolTip(), QStringLiteral("1.900 neu \u00B7 100 vorhanden"), 60000);
    QCOMPARE(vorschau.AbsatzText(editor->document()->lastBlock()),
             QChar(0x201E) + erwartet + QChar(0x201C) + QStringLiteral(" wird neu angelegt"));
    QCOMPARE(vorschau.AbsatzText(editor->document()->findBlockByNumber(20)),
             QStringLiteral("\u201EBericht 0020\u201C ist schon vorhanden (Ordner)"));
  }

  // A list of 2,000 lines in ten folders on the share, the last line typed: the plan is worked out,
  // shown and its folders watched, and every call on the share in the meantime is the planner's
  // or the watch's, none the window's.
  void fensterFragtDieFreigabeNicht() {
    LangsamesDateisystem freigabe(ORDALIS_LANGSAMFS, 20);
    if (!freigabe.Bereit()) QSKIP(freigabe.Grund().c_str());
    QStringList zeilen;
    for (int i = 1; i <= 10; ++i) {
      const QString kunde = QStringLiteral("Kunde %1").arg(i, 2, 10, QChar('0'));
      std::filesystem::create_directory(freigabe.Quelle() + "/" + kunde.toStdString());
      for (int j = 1; j <= 200; ++j) zeilen << kunde + QStringLiteral("/Akte %1").arg(j, 3, 10, QChar('0'));
    }
    Lauf lauf;
    lauf.Erzeugen({QString::fromStdString(freigabe.Pfad())});
    auto& zahlen = *lauf.aa().findChild<QLabel*>(QStringLiteral("LaVorschau"));
    QSignalSpy geplant(lauf.aa().findChild<Vorschau*>(QStringLiteral("Vorschau")), &Vorschau::geplant);
    QVERIFY(lauf.Anzeigen());
    QTRY_VERIFY(geplant.count() > 0);

    const pid_t fenster = ::gettid();
    const std::size_t vorher = freigabe.AufrufeVon(fenster).size();
    const unsigned long long begonnen = freigabe.Zaehlen().begonnen;
    QPlainTextEdit* editor = lauf.aa().RiHaupt;
    editor->setPlainText(zeilen.mid(0, 1999).join('\n') + '\n');
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, zeilen.back());
    QTRY_COMPARE_WITH_TIMEOUT(zahlen.toolTip(), QStringLiteral("2.000 neu"), 60000);
    // Another program makes one of the folders through the share: the watch on the plan's folders,
    // set up beside the window, sees it, and the preview follows.
    std::thread([&freigabe] { std::filesystem::create_directory(freigabe.Pfad() + "/Kunde 01/Akte 001"); }).join();
    QTRY_COMPARE_WITH_TIMEOUT(zahlen.toolTip(), QStringLiteral("1.999 neu \u00B7 1 vorhanden"), 60000);
    const std::vector<std::string> aufrufe = freigabe.AufrufeVon(fenster);
    QStringList vomFenster;
    for (std::size_t i = vorher; i < aufrufe.size(); ++i) vomFenster << QString::fromStdString(aufrufe[i]);
    // The plans looked into all ten folders on the share, on their own thread ...
    QVERIFY(freigabe.Zaehlen().begonnen - begonnen > 10 * 8 + std::size_t(vomFenster.size()));
    // ... and so did the watch: the window's thread asked the share nothing.
    QVERIFY2(vomFenster.isEmpty(), qPrintable(vomFenster.join(QStringLiteral(", "))));
  }
};

QTEST_MAIN(FreigabeVorschauTest)
#include "FreigabeVorschauTest.moc"
