// Ordnerwache: the preview's watch on the folders of its plan, kept on a thread of its own.
// Watching a folder looks it up (inotify_add_watch), and so does the check of its change time;
// on a share each look-up waits for the network, so a list's folders would hold the window for
// seconds. Here the window's thread only hands the folders over and hears back, both queued; it
// never waits for a look-up. Folders handed over while a look-up is under way wait, and only the
// last set handed over is then watched.
#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <memory>

class QThread;

namespace ordalis {

class Ordnerwache : public QObject {
  Q_OBJECT

 public:
  explicit Ordnerwache(QObject* eltern = nullptr);
  // Ends the watch; a look-up under way is waited for.
  ~Ordnerwache() override;

  // Watches these folders from now on, and no others: those of the plan number `auftrag`, begun
  // at `beginn` (ns since 1970). alle false: the plan has more folders than are given.
  void Setzen(std::uint64_t auftrag, const QStringList& ordner, bool alle, std::int64_t beginn);

 signals:
  // A watched folder changed, or one changed after the plan had looked into it and before it
  // was watched, or is gone.
  void geaendert();
  // Not every folder of plan number auftrag is watched: too many, or the system refused a watch.
  void unvollstaendig(std::uint64_t auftrag);

 private:
  struct Auftrag;
  class Waechter;

  QThread* faden_;
  Waechter* waechter_;  // lives on faden_
  std::shared_ptr<Auftrag> naechster_;  // the set handed over last, with its lock
};

}  // namespace ordalis
