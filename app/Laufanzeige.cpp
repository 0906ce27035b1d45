#include "app/Laufanzeige.h"

#include <QEventLoop>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

namespace ordalis {

Laufausgang PlanMitAnzeigeAusfuehren(const Herstellungsplan& plan, Laufbegleitung begleitung, unsigned faeden,
                                     QWidget* fenster) {
  const std::size_t gesamt = PlanZaehlen(plan).neu;
  std::atomic<bool> anhalten{false};
  std::atomic<std::size_t> begonnen{0};
  begleitung.anhalten = &anhalten;
  const auto weiter = begleitung.beginnt;
  begleitung.beginnt = [&begonnen, weiter](std::size_t zeile, const std::string& pfad, unsigned faden) {
    begonnen.fetch_add(1, std::memory_order_relaxed);
    if (weiter) weiter(zeile, pfad, faden);
  };

  QProgressDialog anzeige(fenster);
  anzeige.setObjectName("Laufanzeige");
  anzeige.setWindowTitle(fenster != nullptr ? fenster->windowTitle() : QString());
  anzeige.setWindowModality(Qt::WindowModal);
  anzeige.setAutoClose(false);
  anzeige.setAutoReset(false);
  anzeige.setMinimumDuration(500);
  anzeige.setRange(0, static_cast<int>(std::min<std::size_t>(gesamt, 1'000'000'000)));
  auto* abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), &anzeige);
  abbrechen->setObjectName("BuLaufAbbrechen");
  abbrechen->setAccessibleName(QStringLiteral("Abbrechen"));
  abbrechen->setToolTip(QStringLiteral("Herstellung abbrechen (Alt+A, Esc)"));
  anzeige.setCancelButton(abbrechen);
  if (auto* balken = anzeige.findChild<QProgressBar*>()) balken->setAccessibleName(QStringLiteral("Fortschritt"));
  const QLocale deutsch(QLocale::German, QLocale::Germany);
  const auto zeigen = [&] {
    if (anhalten) return;
    const std::size_t n = std::min(begonnen.load(std::memory_order_relaxed), gesamt);
    anzeige.setLabelText(QStringLiteral("Herstellen: %1 von %2")
                             .arg(deutsch.toString(static_cast<qulonglong>(n)),
                                  deutsch.toString(static_cast<qulonglong>(gesamt))));
    anzeige.setValue(static_cast<int>(n));
  };
  // The button, Escape and closing the dialog all cancel.
  const auto abbruch = [&] {
    if (anhalten.exchange(true)) return;
    anzeige.setLabelText(QStringLiteral("Wird abgebrochen …"));
  };
  QObject::connect(&anzeige, &QProgressDialog::canceled, abbruch);
  QObject::connect(&anzeige, &QDialog::rejected, abbruch);

  Laufausgang ausgang;
  std::exception_ptr problem;
  QEventLoop schleife;
  std::thread lauf([&] {
    try {
      ausgang.fehler = PlanAusfuehren(plan, begleitung, faeden);
    } catch (...) {
      problem = std::current_exception();
    }
    QMetaObject::invokeMethod(&schleife, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QTimer takt;
  QObject::connect(&takt, &QTimer::timeout, zeigen);
  takt.start(100);
  zeigen();
  schleife.exec();
  lauf.join();
  takt.stop();
  anzeige.hide();
  ausgang.abgebrochen = anhalten.load() && begonnen.load() < gesamt;
  if (problem) std::rethrow_exception(problem);
  return ausgang;
}

}  // namespace ordalis
