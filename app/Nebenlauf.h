// Nebenlauf: work that may wait long on the disk (a share where every look-up waits for the
// network), done on a thread of its own while the window's thread repaints and answers. Once it
// has taken half a second, a small dialog over the window says how far it is ("Prüfen …", or
// "Entfernen: 123 von 653" with a bar a screen reader reads); when the work can be cancelled, the
// dialog has "Abbrechen" (Alt+A), and Escape or closing the dialog cancel too. The work itself
// looks at the stand's abbrechen flag and stops as it sees fit.
#pragma once

#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

class QProgressDialog;
class QPushButton;
class QWidget;

namespace ordalis {

// How far the work is, told by its thread; read by the window's thread.
struct Nebenstand {
  std::atomic<bool> abbrechen{false};     // set by the dialog: the work should stop
  std::atomic<std::size_t> erledigt{0};   // done so far
  std::atomic<std::size_t> gesamt{0};     // 0: not known (a busy bar)
};

// Runs `arbeit` on a thread of its own and returns once it has ended, calling `takt` on the
// window's thread at the start and every tenth of a second meanwhile, while the window's events
// are handled; an exception `arbeit` throws comes out here.
void NebenherLaufen(const std::function<void()>& arbeit, const std::function<void()>& takt);

// Runs `arbeit` beside the window's thread with the dialog (NebenherLaufen); an exception it throws
// comes out here. `text(erledigt, gesamt)` is the dialog's text, asked every tenth of a second;
// the dialog, titled `titel`, lies over `fenster` (none: on its own) and blocks its input.
void NebenherAusfuehren(QWidget* fenster, const QString& titel, Nebenstand& stand,
                        const std::function<void()>& arbeit,
                        const std::function<QString(std::size_t erledigt, std::size_t gesamt)>& text,
                        bool abbrechbar);

// Gives the progress dialog `knopf` as its cancel button and makes the button, Escape and closing
// the dialog call `abbruch`. (Qt's own Escape shortcut of the dialog is made once more with every
// cancel button set, and two shortcuts for one key never fire: it is replaced by one of ours.)
void AbbruchEinrichten(QProgressDialog& anzeige, QPushButton* knopf, const std::function<void()>& abbruch);

// While it lives, the close box of `fenster` calls `abbruch`: the window system asks the program to
// close the window (on X11, WM_DELETE_WINDOW), and Qt drops that request for a window that a modal
// dialog blocks, as the dialog of a run does. Without X11 (or without a window) it does nothing.
class Schliessenwache {
 public:
  Schliessenwache(QWidget* fenster, std::function<void()> abbruch);
  ~Schliessenwache();
  Schliessenwache(const Schliessenwache&) = delete;
  Schliessenwache& operator=(const Schliessenwache&) = delete;

 private:
  class Filter;
  std::unique_ptr<Filter> filter_;
};

// "1.234": a count as German text.
QString Anzahl(std::size_t n);

}  // namespace ordalis
