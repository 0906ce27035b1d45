#include "app/Nebenlauf.h"

#include <QEventLoop>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <thread>

namespace ordalis {

QString Anzahl(std::size_t n) {
  return QLocale(QLocale::German, QLocale::Germany).toString(static_cast<qulonglong>(n));
}

void AbbruchEinrichten(QProgressDialog& anzeige, QPushButton* knopf, const std::function<void()>& abbruch) {
  anzeige.setCancelButton(knopf);
  for (QShortcut* alt : anzeige.findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
    if (alt->key() == QKeySequence(QKeySequence::Cancel)) delete alt;
  auto* escape = new QShortcut(QKeySequence::Cancel, &anzeige);
  QObject::connect(escape, &QShortcut::activated, &anzeige, abbruch);
  QObject::connect(&anzeige, &QProgressDialog::canceled, &anzeige, abbruch);
  QObject::connect(&anzeige, &QDialog::rejected, &anzeige, abbruch);
}

void NebenherLaufen(const std::function<void()>& arbeit, const std::function<void()>& takt) {
  std::exception_ptr problem;
  QEventLoop schleife;
  std::thread faden([&] {
    try {
      arbeit();
    } catch (...) {
      problem = std::current_exception();
    }
    QMetaObject::invokeMethod(&schleife, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QTimer uhr;
  QObject::connect(&uhr, &QTimer::timeout, takt);
  uhr.start(100);
  takt();
  schleife.exec();
  faden.join();
  uhr.stop();
  if (problem) std::rethrow_exception(problem);
}

void NebenherAusfuehren(QWidget* fenster, const QString& titel, Nebenstand& stand,
                        const std::function<void()>& arbeit,
                        const std::function<QString(std::size_t, std::size_t)>& text, bool abbrechbar) {
  QProgressDialog anzeige(fenster);
  anzeige.setObjectName("Nebenlauf");
  anzeige.setWindowTitle(titel);
  anzeige.setMinimumWidth(anzeige.fontMetrics().horizontalAdvance(titel) + 160);  // the caption whole
  anzeige.setWindowModality(fenster != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  anzeige.setAutoClose(false);
  anzeige.setAutoReset(false);
  anzeige.setMinimumDuration(500);
  anzeige.setRange(0, 0);
  anzeige.setValue(0);  // starts the half second after which the dialog shows
  if (auto* balken = anzeige.findChild<QProgressBar*>()) balken->setAccessibleName(QStringLiteral("Fortschritt"));
  const auto abbruch = [&] {
    if (!abbrechbar || stand.abbrechen.exchange(true)) return;
    anzeige.setLabelText(QStringLiteral("Wird abgebrochen \u2026"));
  };
  if (abbrechbar) {
    auto* abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), &anzeige);
    abbrechen->setObjectName("BuNebenlaufAbbrechen");
    abbrechen->setAccessibleName(QStringLiteral("Abbrechen"));
    abbrechen->setToolTip(QStringLiteral("Abbrechen (Alt+A, Esc)"));
    AbbruchEinrichten(anzeige, abbrechen, abbruch);
  } else {
    anzeige.setCancelButton(nullptr);
  }
  const auto zeigen = [&] {
    if (stand.abbrechen) return;
    const std::size_t gesamt = stand.gesamt.load();
    const std::size_t n = std::min(stand.erledigt.load(std::memory_order_relaxed), gesamt);
    const int hoechstens = static_cast<int>(std::min<std::size_t>(gesamt, 1'000'000'000));
    if (anzeige.maximum() != hoechstens) anzeige.setRange(0, hoechstens);
    const QString jetzt = text(n, gesamt);
    if (anzeige.labelText() != jetzt) anzeige.setLabelText(jetzt);
    if (gesamt > 0) anzeige.setValue(static_cast<int>(std::min<std::size_t>(n, 1'000'000'000)));
  };
  NebenherLaufen(arbeit, zeigen);
  anzeige.hide();
}

}  // namespace ordalis
