// Shared helpers of the window tests: a program started on a fresh temporary folder, and a
// watcher that records and closes every modal box, so no test ever waits for a person.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/Programm.h"
#include "ui/TextQt.h"

namespace ordalis::test {

// What a modal box showed when it was found.
struct Box {
  QString titel;
  QString text;
  QMessageBox::Icon symbol = QMessageBox::NoIcon;
  bool istMeldung = false;
};

// While it lives, every modal widget that opens is recorded and closed: message boxes by their
// OK button (a question without one by its Esc button, "Nein"), other dialogs by reject().
// beimOeffnen runs first, while the box is still open; a box it closes itself is left alone. A
// message box that opens while beimOeffnen runs (a question after a button it pressed) is dealt
// with the same way, inside it; other dialogs opened then are left to beimOeffnen.
class ModalWaechter {
 public:
  explicit ModalWaechter(std::function<void(QWidget*)> beimOeffnen = {}) : beimOeffnen_(std::move(beimOeffnen)) {
    uhr_.setInterval(5);
    QObject::connect(&uhr_, &QTimer::timeout, [this] { Pruefen(); });
    uhr_.start();
  }
  const QList<Box>& Boxen() const { return boxen_; }

 private:
  void Pruefen(bool nurMeldungen = false) {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || inArbeit_.contains(modal)) return;
    if (nurMeldungen && qobject_cast<QMessageBox*>(modal) == nullptr) return;
    inArbeit_.append(modal);
    Box box;
    box.titel = modal->windowTitle();
    if (auto* meldung = qobject_cast<QMessageBox*>(modal)) {
      box.text = meldung->text();
      box.symbol = meldung->icon();
      box.istMeldung = true;
    }
    boxen_.append(box);
    if (beimOeffnen_) {
      // A timer does not fire again while its own handler runs: one of this call's own looks out
      // for what beimOeffnen opens.
      QTimer innen;
      innen.setInterval(5);
      QObject::connect(&innen, &QTimer::timeout, [this] { Pruefen(true); });
      innen.start();
      beimOeffnen_(modal);
    }
    // beimOeffnen may have closed it itself (a button of the dialog).
    if (modal != nullptr && modal->isVisible()) {
      if (auto* meldung = qobject_cast<QMessageBox*>(modal)) {
        QAbstractButton* knopf = meldung->button(QMessageBox::Ok);
        if (knopf == nullptr) knopf = meldung->escapeButton();
        if (knopf != nullptr)
          knopf->click();
        else
          meldung->reject();
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      }
    }
    inArbeit_.removeAll(modal);
  }

  std::function<void(QWidget*)> beimOeffnen_;
  QTimer uhr_;
  QList<Box> boxen_;
  QList<QPointer<QWidget>> inArbeit_;  // the boxes being dealt with, outermost first
};

inline std::vector<Text> Argumente(const QStringList& liste) {
  std::vector<Text> argumente;
  for (const QString& a : liste) argumente.push_back(AusQt(a));
  return argumente;
}

// A program as started from a program file "ordalis" in the temporary folder, on the folder
// "ziel" inside it, which exists.
struct Lauf {
  QTemporaryDir wurzel;
  QString ziel = wurzel.path() + QStringLiteral("/ziel");
  std::unique_ptr<Programm> programm;
  std::unique_ptr<QSignalSpy> ende;

  Lauf() { QDir().mkpath(ziel); }

  // Start-up up to the settings load, with the arguments; "%ZIEL%" in an argument stands for
  // the target folder.
  void Erzeugen(const QStringList& argumente) {
    QStringList echte;
    for (QString a : argumente) echte << a.replace(QStringLiteral("%ZIEL%"), ziel);
    programm = std::make_unique<Programm>(AusQt(wurzel.path() + QStringLiteral("/ordalis")), Argumente(echte));
    ende = std::make_unique<QSignalSpy>(&programm->aa(), &Taa::beendenAngefordert);
  }
  // The whole start-up; false when the target path check failed.
  bool Starten(const QStringList& argumente) {
    Erzeugen(argumente);
    return Anzeigen();
  }
  // The rest of start-up after Erzeugen. The window system activates a shown window only once
  // events are processed (as the message loop does at once in the real program); focus exists
  // only in an active window, so this waits for it.
  bool Anzeigen() {
    if (!programm->Starten()) return false;
    return QTest::qWaitForWindowActive(&programm->aa());
  }
  Taa& aa() const { return programm->aa(); }
  Tee& ee() const { return programm->ee(); }
  bool Beendet() const { return ende->count() > 0; }

  // Every entry below the temporary folder, relative to it, folders with a trailing '/', sorted;
  // the program's own "ordalis" is not there (it is never written), and its settings file
  // "ordalis_CHS1.CFG" beside it is left out (tests of the save read it themselves).
  QStringList Eintraege() const {
    QStringList liste;
    QDirIterator it(wurzel.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      const QString relativ = QDir(wurzel.path()).relativeFilePath(it.filePath());
      if (relativ == QStringLiteral("ordalis_CHS1.CFG")) continue;
      liste << (it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? relativ + '/' : relativ);
    }
    liste.sort();
    return liste;
  }

  void Anlegen(const QString& relativ, const QByteArray& inhalt = {}) const {
    const QString pfad = wurzel.path() + '/' + relativ;
    if (relativ.endsWith('/')) {
      QDir().mkpath(pfad);
      return;
    }
    QDir().mkpath(QFileInfo(pfad).path());
    QFile datei(pfad);
    if (datei.open(QIODevice::WriteOnly)) datei.write(inhalt);
  }
};

}  // namespace ordalis::test
