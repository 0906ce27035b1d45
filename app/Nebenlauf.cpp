/*
 * Keeps the window's thread answering events while a piece of work runs on a second thread, and
 * lets the user cancel it. The work runs beside a local event loop, which ends when the work
 * returns; a timer meanwhile calls a callback that reads atomic counters and updates a progress
 * dialog. Cancelling by button, Escape, dialog or window close request only sets a flag, so the
 * loop goes on until the work itself returns.
 */
#include "app/Nebenlauf.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QEventLoop>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

namespace ordalis {

QString Anzahl(std::size_t n) {
  return QLocale(QLocale::German, QLocale::Germany).toString(static_cast<qulonglong>(n));
}

void AbbruchEinrichten(QProgressDialog& anzeige, QPushButton* knopf, const std::function<void()>& abbruch) {
  anzeige.setCancelButton(knopf);
  // Runs after setCancelButton because that call adds its own Escape shortcut; with two for the
  // same key Qt reports the press as ambiguous and activates neither.
  for (QShortcut* alt : anzeige.findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
    if (alt->key() == QKeySequence(QKeySequence::Cancel)) delete alt;
  auto* escape = new QShortcut(QKeySequence::Cancel, &anzeige);
  QObject::connect(escape, &QShortcut::activated, &anzeige, abbruch);
  QObject::connect(&anzeige, &QProgressDialog::canceled, &anzeige, abbruch);
  // One cancel can arrive by more than one of these signals, so abbruch must bear repeated calls.
  QObject::connect(&anzeige, &QDialog::rejected, &anzeige, abbruch);
}

// The window system's close request for one window, read from X11's events before Qt sees them.
class Schliessenwache::Filter : public QAbstractNativeEventFilter {
 public:
  Filter(QWidget* fenster, std::function<void()> abbruch) : abbruch_(std::move(abbruch)) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (fenster == nullptr || x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* verbindung = x11->connection();
    // The id is that of the top-level window, since close requests are addressed to it and not to
    // a child widget.
    fenster_ = static_cast<xcb_window_t>(fenster->window()->winId());
    protokolle_ = Atom(verbindung, "WM_PROTOCOLS");
    schliessen_ = Atom(verbindung, "WM_DELETE_WINDOW");
    if (protokolle_ == XCB_NONE || schliessen_ == XCB_NONE) return;
    qGuiApp->installNativeEventFilter(this);
    aktiv_ = true;
  }
  ~Filter() override {
    if (aktiv_) qGuiApp->removeNativeEventFilter(this);
  }
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  bool nativeEventFilter(const QByteArray& art, void* nachricht, qintptr*) override {
    if (art != "xcb_generic_event_t") return false;
    const auto* ereignis = static_cast<const xcb_generic_event_t*>(nachricht);
    // The top bit marks an event sent by another client, as close requests are: 0xA1 & 0x7f gives
    // 0x21, XCB_CLIENT_MESSAGE.
    if ((ereignis->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* botschaft = reinterpret_cast<const xcb_client_message_event_t*>(ereignis);
    if (botschaft->window != fenster_ || botschaft->type != protokolle_ || botschaft->format != 32 ||
        botschaft->data.data32[0] != schliessen_)
      return false;
    abbruch_();
    // Swallowing the event keeps Qt from closing the window; other messages under WM_PROTOCOLS
    // still reach Qt.
    return true;
  }

 private:
  static xcb_atom_t Atom(xcb_connection_t* verbindung, const char* name) {
    // The 1 asks only for an existing atom, so an unknown name yields XCB_NONE and the filter is
    // not installed.
    const xcb_intern_atom_cookie_t frage =
        xcb_intern_atom(verbindung, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(verbindung, frage, nullptr);
    const xcb_atom_t atom = antwort != nullptr ? antwort->atom : XCB_NONE;
    std::free(antwort);
    return atom;
  }

  std::function<void()> abbruch_;
  xcb_window_t fenster_ = XCB_NONE;
  xcb_atom_t protokolle_ = XCB_NONE;
  xcb_atom_t schliessen_ = XCB_NONE;
  bool aktiv_ = false;
};

Schliessenwache::Schliessenwache(QWidget* fenster, std::function<void()> abbruch)
    : filter_(std::make_unique<Filter>(fenster, std::move(abbruch))) {}

Schliessenwache::~Schliessenwache() = default;

void NebenherLaufen(const std::function<void()>& arbeit, const std::function<void()>& takt) {
  std::exception_ptr problem;
  QEventLoop schleife;
  std::thread faden([&] {
    try {
      arbeit();
    } catch (...) {
      // An exception leaving the thread's function would end the program, so it is carried over
      // and rethrown on the caller's thread after the join.
      problem = std::current_exception();
    }
    // Queued, so that work finished before exec() starts still ends the loop: the quit waits in
    // the event queue instead of being lost.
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
    // The exchange lets only the first cancel through.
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
    // The two counters are read separately, so the minimum keeps the count shown within the total.
    const std::size_t n = std::min(stand.erledigt.load(std::memory_order_relaxed), gesamt);
    // The bar takes int, so a total of 3,000,000,000 is capped at 1,000,000,000; a total of 0
    // keeps the range 0 to 0, a busy bar.
    const int hoechstens = static_cast<int>(std::min<std::size_t>(gesamt, 1'000'000'000));
    if (anzeige.maximum() != hoechstens) anzeige.setRange(0, hoechstens);
    const QString jetzt = text(n, gesamt);
    if (anzeige.labelText() != jetzt) anzeige.setLabelText(jetzt);
    if (gesamt > 0) anzeige.setValue(static_cast<int>(std::min<std::size_t>(n, 1'000'000'000)));
  };
  // A null window leaves the filter uninstalled when the work can't be cancelled.
  const Schliessenwache wache(abbrechbar ? fenster : nullptr, abbruch);
  NebenherLaufen(arbeit, zeigen);
  anzeige.hide();
}

}  // namespace ordalis
