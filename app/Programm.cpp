#include "app/Programm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTranslator>

#include "app/Kommandozeile.h"
#include "dialogs/_Form_Dateien.h"
#include "dialogs/_Form_Einstellungen.h"
#include "dialogs/_Form_Funktionen.h"
#include "dialogs/_Form_Letzte.h"
#include "dialogs/_Form_Standard.h"
#include "dialogs/_Form_Zahlen.h"
#include "lib/_lx_Adresse_2.h"
#include "lib/_lx_ZeichenEinfach_1.h"
#include "lib/_lx_ZeichenKomplex_1.h"
#include "ui/Bilder.h"
#include "ui/Tasten.h"
#include "ui/TextQt.h"
#include "ui/_lx_Dialog_1.h"
#include "ui/_lx_EditPopup_1.h"

namespace ordalis {

const QString kDesktopKennung = QStringLiteral("de.ordalis.Ordalis");

Befehlszeile BefehlszeileLesen(const std::vector<Text>& argumente, const Text& programmOrdner,
                               const std::function<void()>& hilfeZeigen) {
  Befehlszeile zeile;
  for (const Text& argument : argumente) {
    if (argument.size() == 1) {
      const Text gross = TextGross(argument);
      if (gross == U"V") zeile.verzeichnisseGewuenscht = true;
      if (gross == U"D") zeile.dateienGewuenscht = true;
    } else if (argument == U"/?" || argument == U"-?" || argument == U"-h" || argument == U"--help") {
      hilfeZeigen();
    } else {
      zeile.zielpfad = argument;
    }
  }
  if (!zeile.verzeichnisseGewuenscht && !zeile.dateienGewuenscht)
    zeile.verzeichnisseGewuenscht = zeile.dateienGewuenscht = true;
  if (zeile.zielpfad.empty()) zeile.zielpfad = programmOrdner;
  return zeile;
}

Text EinstellungsDateiName(const Text& programmDatei) {
  return BeidseitsAbschneiden(AdresseName(programmDatei), Text(1, zkSonder)) + U"_CHS1.CFG";
}

QString Benutzungshinweis(const Text& programmDatei) {
  const QString datei = NachQt(AdresseDateiname(programmDatei));
  return QStringLiteral(
             "Damit das Programm richtig funktioniert, muss es mit der Nennung eines Pfades gestartet werden.\n"
             "Beispiel: %1 \"/home\"\n"
             "\n"
             "Wenn nur Verzeichnisse oder nur Dateien hergestellt werden sollen, dann ist noch "
             "zusätzlich ein V oder ein D notwendig.\n"
             "Beispiel: %1 \"/media/Anderes Verz\" V\n"
             "\n"
             "Empfohlen wird die Installation des Programms. Dabei werden alle Werte richtig eingestellt.")
      .arg(datei);
}

void DeutscheUebersetzungLaden() {
  const QString name = QStringLiteral("qtbase_de");
  if (qApp->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* uebersetzung = new QTranslator(qApp);
  uebersetzung->setObjectName(name);
  // German whatever the locale: the program speaks German everywhere, Qt's own dialogs too.
  if (uebersetzung->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(uebersetzung);
  else
    delete uebersetzung;
}

void AnwendungEinrichten() {
  DeutscheUebersetzungLaden();
  // The icon installed under the desktop entry's id, so the window and the task bar show the same;
  // the program's own picture when it is not installed.
  if (QApplication::windowIcon().isNull())
    QApplication::setWindowIcon(QIcon::fromTheme(kDesktopKennung, ProgrammSymbol()));
  QGuiApplication::setDesktopFileName(kDesktopKennung);
  // The windows' own font for the message boxes too (a box does not take its owner's font).
  QFont schrift = QApplication::font();
  schrift.setFamilies({QStringLiteral("Liberation Sans")});
  schrift.setStyleHint(QFont::SansSerif);
  QApplication::setFont(schrift);
}

namespace {

// The target path can name only what it seems to name: it is absolute and has no "." or ".."
// component, the last one included. "/a/b" -> true; "b.txt", "/a/b/..", "/a/./b.txt" -> false.
bool ZielpfadZulaessig(const Text& pfad) {
  if (pfad.empty() || pfad.front() != U'/') return false;
  // With a '/' added, a "." or ".." at the end shows as "/./" or "/../" too.
  const Text mitTrenner = pfad + U'/';
  return mitTrenner.find(U"/./") == Text::npos && mitTrenner.find(U"/../") == Text::npos;
}

void ZielpfadFehlerZeigen(const QString& titel, const Text& pfad) {
  MeldungFensterZeigen(QMessageBox::NoIcon, titel + QStringLiteral(": Abbruch"),
                       NachQt(pfad) +
                           QStringLiteral("\n\nEin Verzeichnis oder eine Datei mit dem genannten Namen "
                                          "ist nicht gefunden worden."));
}

}  // namespace

Programm::Programm(const Text& programmDatei, const std::vector<Text>& argumente) {
  AnwendungEinrichten();
  werte_.programmOrdner = AdresseVerzeichnis(programmDatei);
  werte_.einstellungsDateiName = EinstellungsDateiName(programmDatei);
  EinstellungsDatei = EinstellungsDateiPfad(werte_.programmOrdner, werte_.einstellungsDateiName);
  ListeBeimStart.clear();

  // Until the main window exists, the application's title is the program file's name up to its first dot.
  const Text dateiname = AdresseDateiname(programmDatei);
  const QString vorlaeufigerTitel = NachQt(dateiname.substr(0, dateiname.find(U'.')));
  const Befehlszeile zeile = BefehlszeileLesen(argumente, werte_.programmOrdner, [&] {
    // The seven lines as the message's text; the options without a window below them.
    QMessageBox box(QMessageBox::NoIcon, vorlaeufigerTitel, Benutzungshinweis(programmDatei), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setInformativeText(QString::fromUtf8(kKommandozeilenHilfe));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  });
  werte_.zielpfad = zeile.zielpfad;
  werte_.verzeichnisseGewuenscht = zeile.verzeichnisseGewuenscht;
  werte_.dateienGewuenscht = zeile.dateienGewuenscht;

  // The windows in their order, each with the edit context menu at once; the dialogs are the
  // main window's children.
  aa_ = std::make_unique<Taa>(werte_);
  Taa* aa = aa_.get();
  aa->EditorMenueErgaenzen(*EditPopupSetzen(*aa));
  ll_ = std::make_unique<Tll>(aa->RiHaupt, aa);
  EditPopupSetzen(*ll_);
  ss_ = std::make_unique<Tss>(aa->RiHaupt, aa);
  EditPopupSetzen(*ss_);
  zz_ = std::make_unique<Tzz>(aa->RiHaupt, aa);
  EditPopupSetzen(*zz_);
  dd_ = std::make_unique<Tdd>(aa->RiHaupt, aa);
  EditPopupSetzen(*dd_);
  ff_ = std::make_unique<Tff>(aa);
  EditPopupSetzen(*ff_);
  ee_ = std::make_unique<Tee>(werte_.dateienGewuenscht, aa);
  EditPopupSetzen(*ee_);
  fenster_ = Fenster{aa, ll_.get(), ss_.get(), zz_.get(), dd_.get(), ff_.get(), ee_.get()};
  aa->FensterKennen(fenster_);

  for (NamenDialog* dialog : std::initializer_list<NamenDialog*>{ll_.get(), ss_.get(), zz_.get(), dd_.get()})
    QObject::connect(dialog, &NamenDialog::namenGewaehlt, aa, &Taa::NamenEinfuegen);
  ff_->NamenlisteKennen(aa->RiHaupt, {[aa] { aa->RueckgaengigMerken(); }, [aa] { aa->LetzteFunktionRueckgaengig(); },
                                      [aa] { return aa->RueckgaengigStapel.size() > 1; },
                                      [aa] { aa->NachFunktionMerken(); }});
  // "Gerüst darunter …" takes the sets of "meine Namen" as they stand when it is pressed.
  ff_->NamensaetzeKennen([ss = ss_.get()](int nummer) {
    const QPlainTextEdit* const saetze[] = {ss->Ri1, ss->Ri2, ss->Ri3, ss->Ri4};
    return ZeilenAusEditor(*saetze[nummer - 1]);
  });
  QObject::connect(aa, &Taa::rueckgaengigMoeglich, ff_.get(), &Tff::ZurueckFreigeben);
  QObject::connect(ee_.get(), &Tee::kopierSchalterSichtbar, aa_.get(), &Taa::KopierSchalterZeigen);
  QObject::connect(ee_.get(), &Tee::txtEndung, aa_.get(), &Taa::DateiSchalterBeschriften);
  QObject::connect(aa_.get(), &Taa::beendenAngefordert, qApp, &QCoreApplication::quit);

  // A settings file that cannot be read ends the program: starting with the defaults would
  // overwrite the user's names at the first save.
  const IniErgebnis geladen = EinstellungenLadenSpeichern(fenster_, true);
  if (!geladen.ok) {
    einstellungenGeladen_ = false;
    MeldungFensterZeigen(QMessageBox::Critical, aa->windowTitle() + QStringLiteral(": Abbruch"),
                         geladen.fehler + QStringLiteral("\n\nDas Programm wird beendet."));
  }
}

Programm::~Programm() {
  // The dialogs are children of the main window: they go first, the last made first.
  ee_.reset();
  ff_.reset();
  dd_.reset();
  zz_.reset();
  ss_.reset();
  ll_.reset();
  aa_.reset();
}

bool Programm::Starten() {
  if (!einstellungenGeladen_) return false;
  Taa& aa = *aa_;
  const Text& pfad = werte_.zielpfad;
  if (!ZielpfadZulaessig(pfad)) {
    ZielpfadFehlerZeigen(aa.windowTitle(), pfad);
    return false;
  }
  if (DateiVorhanden(pfad)) {
    aa.MePfad->setPlainText(NachQt(AdresseVerzeichnis(pfad)));
  } else if (VerzeichnisVorhanden(pfad)) {
    aa.MePfad->setPlainText(NachQt(MitBackslashAmEnde(pfad)));
  } else {
    ZielpfadFehlerZeigen(aa.windowTitle(), pfad);
    return false;
  }
  aa.BiZA->setToolTip(QStringLiteral("in die Zwischenablage kopieren:\n\"%1\"").arg(NachQt(pfad)));
  TasteImHinweis(*aa.BiZA, aa.BiZA->shortcut());

  aa.show();
  aa.RiHaupt->setFocus();
  QTextCursor cursor = aa.RiHaupt->textCursor();
  cursor.setPosition(0);
  if (ee_->CheAutoSelect->isChecked()) cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  aa.RiHaupt->setTextCursor(cursor);
  aa.raise();
  aa.activateWindow();
  return true;
}

}  // namespace ordalis
