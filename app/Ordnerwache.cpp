#include "app/Ordnerwache.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileSystemWatcher>
#include <QSet>
#include <QThread>
#include <mutex>
#include <utility>

namespace ordalis {

namespace {

constexpr std::int64_t kUhrUnschaerfe = 50'000'000;  // ns a folder's change time may lag behind the clock

// Whether the folder changed since the time beginn (ns since 1970), or is gone.
bool GeaendertSeit(const QString& ordner, std::int64_t beginn) {
  struct stat st;
  if (::stat(QFile::encodeName(ordner).constData(), &st) != 0) return true;
  const std::int64_t geaendert = std::int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return geaendert >= beginn - kUhrUnschaerfe;
}

}  // namespace

// The set handed over last; `wartet` while the watching thread has not taken it yet.
struct Ordnerwache::Auftrag {
  std::mutex sperre;
  bool wartet = false;
  std::uint64_t nummer = 0;
  QStringList ordner;
  bool alle = true;
  std::int64_t beginn = 0;
};

// The watching thread's side. Its QFileSystemWatcher is made there, so that its notifier lives
// there too.
class Ordnerwache::Waechter : public QObject {
 public:
  Waechter(Ordnerwache& wache, std::shared_ptr<Auftrag> auftrag) : wache_(wache), auftrag_(std::move(auftrag)) {}

  void Uebernehmen() {
    std::uint64_t nummer = 0;
    QStringList ordnerListe;
    bool alle = true;
    std::int64_t beginn = 0;
    {
      const std::lock_guard<std::mutex> sperre(auftrag_->sperre);
      if (!auftrag_->wartet) return;
      auftrag_->wartet = false;
      nummer = auftrag_->nummer;
      ordnerListe = std::exchange(auftrag_->ordner, {});
      alle = auftrag_->alle;
      beginn = auftrag_->beginn;
    }
    if (beobachter_ == nullptr) {
      beobachter_ = new QFileSystemWatcher(this);
      connect(beobachter_, &QFileSystemWatcher::directoryChanged, this, [this] { emit wache_.geaendert(); });
    }
    const QStringList bisher = beobachter_->directories();
    const QSet<QString> soll(ordnerListe.begin(), ordnerListe.end());
    const QSet<QString> da(bisher.begin(), bisher.end());
    QStringList weg;
    for (const QString& ordner : bisher)
      if (!soll.contains(ordner)) weg << ordner;
    QStringList neu;
    for (const QString& ordner : ordnerListe)
      if (!da.contains(ordner)) neu << ordner;
    if (!weg.isEmpty()) beobachter_->removePaths(weg);
    bool luecke = !alle;
    if (!neu.isEmpty()) {
      const QStringList abgelehnt = beobachter_->addPaths(neu);
      luecke = luecke || !abgelehnt.isEmpty();
      // A folder that changed after the plan had looked into it, before it was watched, would go
      // unseen: its change time tells.
      for (const QString& ordner : neu) {
        if (!abgelehnt.contains(ordner) && GeaendertSeit(ordner, beginn)) {
          emit wache_.geaendert();
          return;
        }
      }
    }
    if (luecke) emit wache_.unvollstaendig(nummer);
  }

 private:
  Ordnerwache& wache_;
  const std::shared_ptr<Auftrag> auftrag_;
  QFileSystemWatcher* beobachter_ = nullptr;
};

Ordnerwache::Ordnerwache(QObject* eltern)
    : QObject(eltern), faden_(new QThread(this)), naechster_(std::make_shared<Auftrag>()) {
  faden_->setObjectName(QStringLiteral("Ordnerwache"));
  waechter_ = new Waechter(*this, naechster_);
  waechter_->moveToThread(faden_);
  // The watcher goes with its thread, on that thread.
  connect(faden_, &QThread::finished, waechter_, &QObject::deleteLater);
  faden_->start();
}

Ordnerwache::~Ordnerwache() {
  faden_->quit();
  faden_->wait();
}

void Ordnerwache::Setzen(std::uint64_t auftrag, const QStringList& ordner, bool alle, std::int64_t beginn) {
  bool wecken = false;
  {
    const std::lock_guard<std::mutex> sperre(naechster_->sperre);
    wecken = !naechster_->wartet;
    naechster_->wartet = true;
    naechster_->nummer = auftrag;
    naechster_->ordner = ordner;
    naechster_->alle = alle;
    naechster_->beginn = beginn;
  }
  if (wecken) QMetaObject::invokeMethod(waechter_, [w = waechter_] { w->Uebernehmen(); }, Qt::QueuedConnection);
}

}  // namespace ordalis
