// Finding existing names: the two search buttons and files or folders dropped onto the main
// window, each on real folders, down to the found-names picker and the name list.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <fcntl.h>
#include <unistd.h>

#include "Hilfen.h"
#include "app/_subs.h"
#include "dialogs/_Form_Dateien.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

// What the picker showed when it opened; it is then closed by "alle".
struct Picker {
  bool gezeigt = false;
  QStringList eintraege;
  int verzeichnisse = -1;
  QRect lage;
};

// Records the picker (and takes all its names); other modal boxes are left to the watcher.
std::function<void(QWidget*)> PickerMitAlle(Picker& picker) {
  return [&picker](QWidget* modal) {
    auto* dd = qobject_cast<Tdd*>(modal);
    if (dd == nullptr) return;
    picker.gezeigt = true;
    for (int i = 0; i < dd->DateiList->count(); ++i) picker.eintraege << dd->DateiList->item(i)->text();
    picker.verzeichnisse = dd->VerzeichnisEintraege();
    picker.lage = dd->frameGeometry();
    dd->AlleButton->click();
  };
}

// The picker's entries as "alle" puts them into the name list: markers off, one line each.
QString AlsListe(const QStringList& eintraege, int verzeichnisse) {
  QString liste;
  for (int i = 0; i < eintraege.size(); ++i) liste += (i < verzeichnisse ? eintraege[i].mid(4) : eintraege[i]) + '\n';
  return liste;
}

// Files, and folders with a trailing '/', below the folder.
void Anlegen(const Lauf& lauf, const QStringList& eintraege) {
  for (const QString& e : eintraege) lauf.Anlegen(e);
}

QMimeData* Daten(const QList<QUrl>& urls) {
  auto* daten = new QMimeData;
  daten->setUrls(urls);
  // File managers offer the paths as text too; the editors would take that.
  QStringList text;
  for (const QUrl& url : urls) text << url.toString();
  daten->setText(text.join('\n'));
  return daten;
}

// A drag that enters the widget and is dropped there, as the window system delivers it.
// True when the drag was accepted; aktion is the action granted then.
bool Ablegen(QWidget* ziel, QMimeData* daten, Qt::DropActions angeboten, Qt::DropAction* aktion = nullptr) {
  const QPoint stelle = ziel->rect().center();
  QDragEnterEvent hinein(stelle, angeboten, daten, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ziel, &hinein);
  if (aktion != nullptr) *aktion = hinein.dropAction();
  if (!hinein.isAccepted()) return false;
  QDropEvent fallen(QPointF(stelle), angeboten, daten, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ziel, &fallen);
  return fallen.isAccepted();
}

}  // namespace

class VorhandeneNamenTest : public QObject {
  Q_OBJECT

 private slots:
  // "hier vorhandene Namen ...": the folder in the path field; folders first, each list in German
  // order, files cut before their last dot; equal neighbours are listed once by the picker.
  void sucheHier_data() {
    QTest::addColumn<QStringList>("inhalt");
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<int>("verzeichnisse");
    QTest::newRow("Endungen am letzten Punkt")
        << QStringList{"ziel/b.txt", "ziel/A.doc", "ziel/archiv.tar.gz", "ziel/Zeug/"}
        << QStringList{"[ ] Zeug", "A", "archiv.tar", "b"} << 1;
    QTest::newRow("Versteckte") << QStringList{"ziel/.profile", "ziel/.versteckt/", "ziel/notiz.txt",
                                               "ziel/.muster.cfg"}
                                << QStringList{"[ ] .versteckt", ".muster", "", "notiz"} << 1;
    QTest::newRow("Umlaute, gleiche Namen") << QStringList{"ziel/Äpfel.txt", "ziel/Apfel.txt", "ziel/Apfel.doc",
                                                           "ziel/Zebra/", "ziel/Bär/", "ziel/Bar/"}
                                            << QStringList{"[ ] Bar", "[ ] Bär", "[ ] Zebra", "Apfel", "Äpfel"} << 3;
    QTest::newRow("nur Ordner, nichts darin gesucht") << QStringList{"ziel/x/innen.txt", "ziel/x/y/"}
                                                      << QStringList{"[ ] x"} << 1;
  }
  void sucheHier() {
    QFETCH(QStringList, inhalt);
    QFETCH(QStringList, eintraege);
    QFETCH(int, verzeichnisse);
    Lauf lauf;
    Anlegen(lauf, inhalt);
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.aa().RiHaupt->setPlainText("vorher\n");
    lauf.aa().RiHaupt->moveCursor(QTextCursor::End);
    Picker picker;
    ModalWaechter waechter(PickerMitAlle(picker));
    QTest::mouseClick(lauf.aa().BuSucheHier, Qt::LeftButton);
    QVERIFY(picker.gezeigt);
    QCOMPARE(waechter.Boxen().size(), 1);
    QCOMPARE(picker.eintraege, eintraege);
    QCOMPARE(picker.verzeichnisse, verzeichnisse);
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), "vorher\n" + AlsListe(eintraege, verzeichnisse));
    QVERIFY(!lauf.Beendet());
  }

  // Nothing to show: the information box with an empty caption, no picker, the list unchanged.
  // The path field is searched as it stands, also after the user changed it.
  void nichtsGefunden_data() {
    QTest::addColumn<QString>("pfadfeld");
    QTest::newRow("leerer Ordner") << "%ZIEL%/leer/";
    QTest::newRow("Ordner fehlt") << "%ZIEL%/fehlt/";
    QTest::newRow("Datei statt Ordner") << "%ZIEL%/datei.txt";
    // "ziel" holds entries relative to the working folder, but a relative path names no folder.
    QTest::newRow("relativer Pfad") << "ziel/";
  }
  void nichtsGefunden() {
    QFETCH(QString, pfadfeld);
    Lauf lauf;
    lauf.Anlegen("ziel/datei.txt");
    lauf.Anlegen("ziel/leer/");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(lauf.wurzel.path());
    lauf.aa().MePfad->setPlainText(QString(pfadfeld).replace("%ZIEL%", lauf.ziel));
    lauf.aa().RiHaupt->setPlainText("Liste");
    ModalWaechter waechter;
    QTest::mouseClick(lauf.aa().BuSucheHier, Qt::LeftButton);
    QDir::setCurrent(vorher);
    QCOMPARE(waechter.Boxen().size(), 1);
    const Box& box = waechter.Boxen().front();
    QVERIFY(box.istMeldung);
    QCOMPARE(box.titel, QString());
    QCOMPARE(box.symbol, QMessageBox::Information);
    QCOMPARE(box.text, QStringLiteral("Kein Verzeichnis und keine Datei wurden gefunden."));
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), QStringLiteral("Liste"));
  }

  // An empty path field: nothing happens at all.
  void leeresPfadfeld() {
    Lauf lauf;
    lauf.Anlegen("ziel/a.txt");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.aa().MePfad->clear();
    ModalWaechter waechter;
    QTest::mouseClick(lauf.aa().BuSucheHier, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(waechter.Boxen().size(), 0);
  }

  // "anderswo vorhandene Namen ...": the folder chooser with its title, starting in the home
  // folder; the chosen folder is searched as "here" is.
  void sucheAnderswo() {
    Lauf lauf;
    lauf.Anlegen("woanders/Akten/");
    lauf.Anlegen("woanders/brief.odt");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    Picker picker;
    QString titel;
    QString start;
    bool nurOrdner = false;
    ModalWaechter waechter([&](QWidget* modal) {
      if (auto* auswahl = qobject_cast<QFileDialog*>(modal)) {
        titel = auswahl->windowTitle();
        start = auswahl->directory().absolutePath();
        nurOrdner = auswahl->fileMode() == QFileDialog::Directory;
        auswahl->setDirectory(lauf.wurzel.path() + "/woanders");
        static_cast<QDialog*>(auswahl)->accept();  // QFileDialog::accept, as its "Choose" button
        return;
      }
      PickerMitAlle(picker)(modal);
    });
    QTest::mouseClick(lauf.aa().BuSucheAnders, Qt::LeftButton);
    QCOMPARE(waechter.Boxen().size(), 2);
    QCOMPARE(titel, QStringLiteral("Wo soll gesucht werden?"));
    QCOMPARE(start, QDir::homePath());
    QVERIFY(nurOrdner);
    QCOMPARE(picker.eintraege, (QStringList{"[ ] Akten", "brief"}));
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), QStringLiteral("Akten\nbrief\n"));
  }

  // Cancelling the folder chooser: nothing else happens.
  void sucheAnderswoAbgebrochen() {
    Lauf lauf;
    lauf.Anlegen("ziel/a.txt");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    lauf.aa().RiHaupt->setPlainText("Liste");
    ModalWaechter waechter;  // rejects the chooser
    QTest::mouseClick(lauf.aa().BuSucheAnders, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(waechter.Boxen().size(), 1);
    QCOMPARE(waechter.Boxen().front().titel, QStringLiteral("Wo soll gesucht werden?"));
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), QStringLiteral("Liste"));
  }

  // Files and folders dropped onto the main window. Paths relative to the temporary folder;
  // an entry starting with "http" is a URL as it stands.
  void ablegen_data() {
    QTest::addColumn<QStringList>("inhalt");
    QTest::addColumn<QStringList>("abgelegt");
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<int>("verzeichnisse");
    QTest::newRow("zwei Ordner: ihre Namen, Leerzeile, Unterordner als eine Liste")
        << QStringList{"b/y/", "a/x/", "a/z/", "a/notiz.txt", "b/.profile"} << QStringList{"b", "a"}
        << QStringList{"[ ] a", "[ ] b", "", "[ ] x", "[ ] y", "[ ] z", "", "notiz"} << 6;
    QTest::newRow("Ordner und Datei: kein Ordner durchsucht")
        << QStringList{"a/x/", "a/innen.txt", "brief.txt"} << QStringList{"brief.txt", "a"}
        << QStringList{"[ ] a", "brief"} << 1;
    QTest::newRow("nur Dateien, sortiert") << QStringList{"z.tar.gz", "Ärger.txt", "Arm"}
                                           << QStringList{"z.tar.gz", "Ärger.txt", "Arm"}
                                           << QStringList{"Arm", "Ärger", "z.tar"} << 0;
    QTest::newRow("leere Ordner") << QStringList{"leer/", "auch leer/"} << QStringList{"leer", "auch leer"}
                                  << QStringList{"[ ] auch leer", "[ ] leer", ""} << 3;
    QTest::newRow("nichts davon vorhanden") << QStringList{} << QStringList{"fehlt", "fehlt.txt"}
                                            << QStringList{""} << 1;
    QTest::newRow("Internetadresse neben einer Datei") << QStringList{"c.txt"}
                                                       << QStringList{"https://example.org/a.txt", "c.txt"}
                                                       << QStringList{"c"} << 0;
  }
  void ablegen() {
    QFETCH(QStringList, inhalt);
    QFETCH(QStringList, abgelegt);
    QFETCH(QStringList, eintraege);
    QFETCH(int, verzeichnisse);
    Lauf lauf;
    Anlegen(lauf, inhalt);
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    QList<QUrl> urls;
    for (const QString& a : abgelegt)
      urls << (a.startsWith("http") ? QUrl(a) : QUrl::fromLocalFile(lauf.wurzel.path() + '/' + a));
    std::unique_ptr<QMimeData> daten(Daten(urls));
    Picker picker;
    ModalWaechter waechter(PickerMitAlle(picker));
    Qt::DropAction aktion = Qt::IgnoreAction;
    QVERIFY(Ablegen(&lauf.aa(), daten.get(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &aktion));
    QCOMPARE(aktion, Qt::CopyAction);
    QTRY_VERIFY(picker.gezeigt);
    QCOMPARE(picker.eintraege, eintraege);
    QCOMPARE(picker.verzeichnisse, verzeichnisse);
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), AlsListe(eintraege, verzeichnisse));
    QCOMPARE(waechter.Boxen().size(), 1);
  }

  // Drags that are not taken: no local file among the URLs, text only, or an offer to move the
  // files away (the file manager would remove them).
  void nichtAngenommen_data() {
    QTest::addColumn<bool>("mitUrl");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("angeboten");
    QTest::newRow("Internetadresse") << true << "https://example.org/a" << int(Qt::CopyAction);
    QTest::newRow("nur Text") << false << "" << int(Qt::CopyAction);
    QTest::newRow("nur Verschieben") << true << "%ZIEL%/a.txt" << int(Qt::MoveAction);
  }
  void nichtAngenommen() {
    QFETCH(bool, mitUrl);
    QFETCH(QString, url);
    QFETCH(int, angeboten);
    Lauf lauf;
    lauf.Anlegen("ziel/a.txt");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    std::unique_ptr<QMimeData> daten(new QMimeData);
    daten->setText("Text");
    if (mitUrl)
      daten->setUrls({url.startsWith("http") ? QUrl(url)
                                             : QUrl::fromLocalFile(QString(url).replace("%ZIEL%", lauf.ziel))});
    ModalWaechter waechter;
    QVERIFY(!Ablegen(&lauf.aa(), daten.get(), Qt::DropActions(angeboten)));
    QCoreApplication::processEvents();
    QCOMPARE(waechter.Boxen().size(), 0);
    QVERIFY(QFile::exists(lauf.ziel + "/a.txt"));
  }

  // Dropped on the name editor (or the path field): the files count, the paths are not typed in.
  void aufDenEditor_data() {
    QTest::addColumn<QString>("steuerelement");
    QTest::newRow("Namenliste") << "RiHaupt";
    QTest::newRow("Pfadfeld") << "MePfad";
  }
  void aufDenEditor() {
    QFETCH(QString, steuerelement);
    Lauf lauf;
    lauf.Anlegen("a/x/");
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const QString pfad = lauf.aa().MePfad->toPlainText();
    auto* editor = lauf.aa().findChild<QPlainTextEdit*>(steuerelement);
    QVERIFY(editor != nullptr);
    std::unique_ptr<QMimeData> daten(Daten({QUrl::fromLocalFile(lauf.wurzel.path() + "/a")}));
    Picker picker;
    ModalWaechter waechter(PickerMitAlle(picker));
    QVERIFY(Ablegen(editor->viewport(), daten.get(), Qt::CopyAction));
    QTRY_VERIFY(picker.gezeigt);
    QCOMPARE(picker.eintraege, (QStringList{"[ ] a", "", "[ ] x"}));
    QCOMPARE(lauf.aa().RiHaupt->toPlainText(), QStringLiteral("a\n\nx\n"));
    QCOMPARE(lauf.aa().MePfad->toPlainText(), pfad);
  }

  // A file name that is not valid UTF-8 keeps its bytes: the dropped file is found and listed.
  void nameOhneUtf8() {
    Lauf lauf;
    QVERIFY(lauf.Starten({"%ZIEL%"}));
    const QByteArray name("gr\xFC\xDF.txt");  // Latin-1, as from an old USB stick
    const QByteArray pfad = QFile::encodeName(lauf.ziel) + '/' + name;
    const int datei = ::open(pfad.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    QVERIFY(datei >= 0);
    ::close(datei);
    // QTemporaryDir cannot remove a name that QString cannot hold.
    const std::unique_ptr<const char, void (*)(const char*)> entfernen(pfad.constData(),
                                                                       [](const char* p) { ::unlink(p); });
    std::unique_ptr<QMimeData> daten(new QMimeData);
    daten->setUrls({QUrl::fromEncoded("file://" + pfad.toPercentEncoding("/"))});
    Picker picker;
    ModalWaechter waechter(PickerMitAlle(picker));
    QVERIFY(Ablegen(&lauf.aa(), daten.get(), Qt::CopyAction));
    QTRY_VERIFY(picker.gezeigt);
    QCOMPARE(picker.eintraege, QStringList{NachQt(AusUtf8("gr\xFC\xDF"))});
    QCOMPARE(picker.verzeichnisse, 0);
  }

  // The routines behind the picker's lists, without windows.
  void routinen() {
    QCOMPARE(OhneEndung(U"archiv.tar.gz"), Text(U"archiv.tar"));
    QCOMPARE(OhneEndung(U".profile"), Text());
    QCOMPARE(OhneEndung(U"Zeug"), Text(U"Zeug"));
    QCOMPARE(OhneEndung(U"punkt."), Text(U"punkt"));
    QCOMPARE(LetzterTeil(U"/a/b.txt"), Text(U"b.txt"));
    QCOMPARE(LetzterTeil(U"/a/b/"), Text(U"b"));
    QCOMPARE(LetzterTeil(U"/"), Text());
    QVERIFY(DeutschSortiert(EinsBasiert({U"b", U"A", U"ä"})) == EinsBasiert({U"A", U"ä", U"b"}));
    QVERIFY(DeutschSortiert(TextListe{Text()}) == TextListe{Text()});
    QVERIFY(AbgelegteNamen({}).verzeichnisse == EinsBasiert({U""}));
  }
};

QTEST_MAIN(VorhandeneNamenTest)
#include "VorhandeneNamenTest.moc"
