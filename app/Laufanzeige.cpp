#include "app/Laufanzeige.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>

#include "app/Nebenlauf.h"
#include "lib/Herstellungslauf.h"
#include "lib/Protokollablage.h"

namespace ordalis {

namespace {

// How far the run beside the window is, told to the window's thread.
struct Stand {
  std::atomic<bool> anhalten{false};
  std::atomic<bool> geplant{false};      // the lines are looked up; `gesamt` holds
  std::atomic<std::size_t> gesamt{0};    // lines to make
  std::atomic<std::size_t> begonnen{0};  // lines begun
};

// Keeps the user's input from the window while the run goes, also before the dialog shows: keys,
// clicks, shortcuts and drops are dropped; Escape and closing the window cancel the run.
class Eingabesperre : public QObject {
 public:
  Eingabesperre(QWidget* fenster, std::function<void()> abbrechen)
      : fenster_(fenster), abbrechen_(std::move(abbrechen)) {
    if (fenster_ != nullptr) qApp->installEventFilter(this);
  }
  ~Eingabesperre() override {
    if (fenster_ != nullptr) qApp->removeEventFilter(this);
  }
  Eingabesperre(const Eingabesperre&) = delete;
  Eingabesperre& operator=(const Eingabesperre&) = delete;

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    const QEvent::Type art = ereignis->type();
    if (art == QEvent::Close && objekt == fenster_) {
      ereignis->ignore();
      abbrechen_();
      return true;
    }
    if (!ereignis->isInputEvent() && art != QEvent::Shortcut && art != QEvent::DragEnter &&
        art != QEvent::DragMove && art != QEvent::Drop)
      return false;
    auto* widget = qobject_cast<QWidget*>(objekt);
    if (widget == nullptr || widget->window() != fenster_) return false;
    if (art == QEvent::KeyPress && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_Escape) abbrechen_();
    return true;
  }

 private:
  QWidget* const fenster_;
  const std::function<void()> abbrechen_;
};

// The run itself, on its own thread.
void Ausfuehren(const Fensterlauf& lauf, Stand& stand, Laufausgang& ausgang) {
  Laufeingabe eingabe;
  eingabe.basis = lauf.basis;
  eingabe.zeilen = lauf.zeilen;
  eingabe.dateien = lauf.dateien;
  eingabe.txtEndung = lauf.txtEndung;
  eingabe.vorlage = lauf.vorlage;
  eingabe.vorlagenEndung = false;  // the lines carry it
  Laufoptionen optionen;
  optionen.protokollOrdner = ProtokollOrdner();
  optionen.anhalten = &stand.anhalten;
  optionen.geplant = [&stand](std::size_t neu) {
    stand.gesamt.store(neu);
    stand.geplant.store(true);
  };
  optionen.beginnt = [&stand](std::size_t, const std::string&, unsigned) {
    stand.begonnen.fetch_add(1, std::memory_order_relaxed);
  };
  Laufergebnis ergebnis = Herstellen(std::move(eingabe), optionen);
  ausgang.vorlagenFehler = std::move(ergebnis.vorlagenFehler);
  // Cancelled before the first line: as if nothing had been asked.
  ausgang.nichts = !ergebnis.plan || ergebnis.leer || (ergebnis.abgebrochen && ergebnis.begonnen == 0);
  ausgang.fehler = std::move(ergebnis.fehler);
  ausgang.abgebrochen = ergebnis.abgebrochen && ergebnis.begonnen < ergebnis.zeilen;
  ausgang.aufzeichnung = ergebnis.aufzeichnung;
  ausgang.aufgezeichnet = ergebnis.aufgezeichnet;
  ausgang.gemacht = ergebnis.eintraege;
  ausgang.zeilen = ergebnis.zeilen;
  ausgang.zeilenGemacht = ergebnis.zeilenGemacht;
}

}  // namespace

Laufausgang FensterlaufAusfuehren(const Fensterlauf& lauf, QWidget* fenster) {
  Stand stand;
  QProgressDialog anzeige(fenster);
  anzeige.setObjectName("Laufanzeige");
  // A short caption of its own: the main window's long one would be cut in the dialog's title bar.
  const QString titel = QStringLiteral("Herstellen (Ordalis)");
  anzeige.setWindowTitle(titel);
  anzeige.setMinimumWidth(anzeige.fontMetrics().horizontalAdvance(titel) + 160);  // the caption whole
  anzeige.setWindowModality(Qt::WindowModal);
  anzeige.setAutoClose(false);
  anzeige.setAutoReset(false);
  anzeige.setMinimumDuration(500);
  anzeige.setRange(0, 0);  // not known while the lines are looked up
  anzeige.setValue(0);     // starts the half second after which the dialog shows
  auto* abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), &anzeige);
  abbrechen->setObjectName("BuLaufAbbrechen");
  abbrechen->setAccessibleName(QStringLiteral("Abbrechen"));
  abbrechen->setToolTip(QStringLiteral("Herstellung abbrechen (Alt+A, Esc)"));
  if (auto* balken = anzeige.findChild<QProgressBar*>()) balken->setAccessibleName(QStringLiteral("Fortschritt"));
  const QLocale deutsch(QLocale::German, QLocale::Germany);
  // The button, Escape and closing the dialog all cancel.
  const auto abbruch = [&] {
    if (stand.anhalten.exchange(true)) return;
    anzeige.setLabelText(QStringLiteral("Wird abgebrochen \u2026"));
  };
  AbbruchEinrichten(anzeige, abbrechen, abbruch);
  const auto zeigen = [&] {
    if (stand.anhalten) return;
    if (!stand.geplant) {
      if (anzeige.labelText().isEmpty()) anzeige.setLabelText(QStringLiteral("Pr\u00FCfen \u2026"));
      return;
    }
    const std::size_t gesamt = stand.gesamt.load();
    const std::size_t n = std::min(stand.begonnen.load(std::memory_order_relaxed), gesamt);
    const int hoechstens = static_cast<int>(std::min<std::size_t>(gesamt, 1'000'000'000));
    if (anzeige.maximum() != hoechstens) anzeige.setRange(0, hoechstens);
    anzeige.setLabelText(QStringLiteral("Herstellen: %1 von %2")
                             .arg(deutsch.toString(static_cast<qulonglong>(n)),
                                  deutsch.toString(static_cast<qulonglong>(gesamt))));
    anzeige.setValue(static_cast<int>(std::min<std::size_t>(n, 1'000'000'000)));
  };
  const Eingabesperre sperre(fenster, abbruch);
  const Schliessenwache wache(fenster, abbruch);

  Laufausgang ausgang;
  NebenherLaufen([&] { Ausfuehren(lauf, stand, ausgang); }, zeigen);
  anzeige.hide();
  return ausgang;
}

}  // namespace ordalis
