// Undo that holds against what happens to a run from outside: another program that renames its
// files over the run's new names, a folder the user makes again at the same place, signals that
// stop or kill the run, runs that go on at the same time, a state folder that runs out of space,
// records that were cut, crafted or belong to someone else, outputs that cannot be written. The
// built program runs as a process of its own, started by fork and exec so that its limits, its
// user, its outputs and its signals are those of the case; the result is checked on disk, on both
// outputs and in the exit status. Where the disk is not the point, the folders lie on a tmpfs in a
// private mount namespace of this test.
#include <dirent.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "EigenerNamensraum.h"
#include "Ordnerinhalt.h"

extern char** environ;

using namespace ordalis::test;

namespace fs = std::filesystem;

namespace {

QString gNamensraumGrund;  // why the test has no mount namespace of its own; empty when it has

constexpr uid_t kNiemand = 65534;  // the user "nobody", and its group

const QByteArray kAbgebrochen = "ordalis: Abgebrochen; das Hergestellte ist aufgezeichnet\n";
const QByteArray kInArbeit = "\tbei Abbruch in Arbeit, bleibt erhalten";
const QByteArray kGeaendert = "\tgeändert, bleibt erhalten";

// The paths named on standard error with the given reason ("Pfad<TAB>Grund").
std::set<std::string> Genannt(const QByteArray& fehler, const QByteArray& grund) {
  std::set<std::string> namen;
  for (const QByteArray& zeile : Zeilen(fehler))
    if (zeile.endsWith(grund)) namen.insert(zeile.chopped(grund.size()).toStdString());
  return namen;
}

// How many entries the folder holds directly, counted up to `genug` at most.
std::size_t EintraegeBis(const std::string& ordner, std::size_t genug) {
  DIR* verzeichnis = ::opendir(ordner.c_str());
  if (verzeichnis == nullptr) return 0;
  std::size_t n = 0;
  while (n < genug) {
    const dirent* e = ::readdir(verzeichnis);
    if (e == nullptr) break;
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++n;
  }
  ::closedir(verzeichnis);
  return n;
}

// "Abschnitt 000001" ... one name a line.
std::string FlacheListe(int anzahl) {
  std::string liste;
  char zeile[32];
  for (int i = 0; i < anzahl; ++i) liste.append(zeile, std::snprintf(zeile, sizeof zeile, "Abschnitt %06d\n", i));
  return liste;
}

// "K000/N000" ...: `aussen` folders of `innen` folders each.
std::string GeschachtelteListe(int aussen, int innen) {
  std::string liste;
  char zeile[32];
  for (int k = 0; k < aussen; ++k)
    for (int n = 0; n < innen; ++n) liste.append(zeile, std::snprintf(zeile, sizeof zeile, "K%03d/N%03d\n", k, n));
  return liste;
}

// Whether the process is stopped (SIGSTOP).
bool Angehalten(pid_t pid) {
  const std::string stat = DateiLesen("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t klammer = stat.rfind(')');
  return klammer != std::string::npos && klammer + 2 < stat.size() && stat[klammer + 2] == 'T';
}

// How the program is started: its arguments and the text on its standard input.
struct Aufruf {
  Aufruf(QStringList argumente, std::string eingabe = {})
      : argumente(std::move(argumente)), eingabe(std::move(eingabe)) {}
  Aufruf& NachDevFull() {
    ausgabe = "/dev/full";
    return *this;
  }
  Aufruf& MitDateiGrenze(rlim_t bytes) {
    dateiGrenze = bytes;
    return *this;
  }
  Aufruf& AlsNiemand() {
    alsNiemand = true;
    return *this;
  }

  QStringList argumente;
  std::string eingabe;
  std::string ausgabe;                 // a file as standard output; empty: collected
  rlim_t dateiGrenze = RLIM_INFINITY;  // RLIMIT_FSIZE, as "ulimit -f" sets it
  bool alsNiemand = false;             // runs as the user nobody
};

struct Ende {
  int status = -1;  // the exit status; -1 when ended by a signal or not in time
  int signal = 0;   // the signal that ended it
  QByteArray aus;
  QByteArray fehler;
};

// One started process of the program, killed when it is dropped while it still runs.
class Prozess {
 public:
  Prozess(const Aufruf& aufruf, const std::vector<std::string>& umgebung, const std::string& ablage, int nummer) {
    const std::string vorsilbe = ablage + "/" + std::to_string(nummer);
    const std::string eingabe = vorsilbe + "-ein";
    DateiSchreiben(eingabe, aufruf.eingabe);
    ausDatei_ = aufruf.ausgabe.empty() ? vorsilbe + "-aus" : std::string();
    fehlerDatei_ = vorsilbe + "-fehler";
    const std::string aus = aufruf.ausgabe.empty() ? ausDatei_ : aufruf.ausgabe;
    // Everything the child needs is made before the fork: after it, only system calls.
    std::vector<std::string> worte{"ordalis"};
    for (const QString& a : aufruf.argumente) worte.push_back(a.toStdString());
    std::vector<char*> argv, envp;
    for (std::string& w : worte) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = umgebung;
    for (std::string& u : env) envp.push_back(u.data());
    envp.push_back(nullptr);
    const rlim_t grenze = aufruf.dateiGrenze;
    const bool niemand = aufruf.alsNiemand;
    pid_ = ::fork();
    if (pid_ != 0) return;
    // As a shell starts a program: every signal at its default action, SIGXFSZ too (deadly under
    // "ulimit -f" unless the program sees to it), none blocked.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int s : {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGPIPE, SIGXFSZ, SIGCHLD}) ::sigaction(s, &standard, nullptr);
    sigset_t keine;
    ::sigemptyset(&keine);
    ::sigprocmask(SIG_SETMASK, &keine, nullptr);
    const int ein = ::open(eingabe.c_str(), O_RDONLY);
    const int a = ::open(aus.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int f = ::open(fehlerDatei_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (ein < 0 || a < 0 || f < 0 || ::dup2(ein, 0) < 0 || ::dup2(a, 1) < 0 || ::dup2(f, 2) < 0) ::_exit(125);
    if (niemand && (::setgroups(0, nullptr) != 0 || ::setgid(kNiemand) != 0 || ::setuid(kNiemand) != 0)) {
      static const char kMeldung[] = "setuid nobody failed\n";
      (void)!::write(2, kMeldung, sizeof kMeldung - 1);
      ::_exit(126);
    }
    struct rlimit r {};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = grenze;
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(125);
    ::execve(ORDALIS_PROGRAMM, argv.data(), envp.data());
    ::_exit(127);
  }
  ~Prozess() {
    if (Laeuft()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &roh_, 0);
    }
  }
  Prozess(const Prozess&) = delete;
  Prozess& operator=(const Prozess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Gestartet() const { return pid_ > 0; }
  bool Laeuft() {
    if (beendet_ || pid_ <= 0) return false;
    beendet_ = ::waitpid(pid_, &roh_, WNOHANG) == pid_;
    return !beendet_;
  }
  // Sends the signal while the process has not been reaped (its pid is still its own).
  void Senden(int signal) {
    if (Laeuft()) ::kill(pid_, signal);
  }
  Ende Warten(int sekunden = 100) {
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
    while (Laeuft() && std::chrono::steady_clock::now() < bis)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Ende ende;
    if (Laeuft()) return ende;
    if (WIFEXITED(roh_)) ende.status = WEXITSTATUS(roh_);
    if (WIFSIGNALED(roh_)) ende.signal = WTERMSIG(roh_);
    if (!ausDatei_.empty()) ende.aus = QByteArray::fromStdString(DateiLesen(ausDatei_));
    ende.fehler = QByteArray::fromStdString(DateiLesen(fehlerDatei_));
    return ende;
  }

 private:
  pid_t pid_ = -1;
  int roh_ = 0;
  bool beendet_ = false;
  std::string ausDatei_;
  std::string fehlerDatei_;
};

// Hands each inotify event of `fd` to `jedes` until `halt` is set and nothing came for
// `wartenMs` milliseconds.
void EreignisseLesen(int fd, const std::atomic<bool>& halt, int wartenMs,
                     const std::function<void(const inotify_event&)>& jedes) {
  alignas(inotify_event) char puffer[64 * 1024];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int bereit = ::poll(&p, 1, wartenMs);
    if (bereit == 0 && halt) return;
    if (bereit <= 0) continue;
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    for (ssize_t i = 0; i < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(puffer + i);
      i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      jedes(*e);
    }
  }
}

// Renames a file with content over every second file made in `ziel`, as soon as inotify tells of
// it; the files come from `vorrat` (on the same file system), one for each such name.
class Umbenenner {
 public:
  Umbenenner(std::string ziel, std::string vorrat, int vorraete)
      : ziel_(std::move(ziel)), vorrat_(std::move(vorrat)), vorraete_(vorraete) {
    fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd_ >= 0 && ::inotify_add_watch(fd_, ziel_.c_str(), IN_CREATE) >= 0) faden_ = std::thread([this] { Laufen(); });
  }
  ~Umbenenner() { Anhalten(); }
  bool Bereit() const { return faden_.joinable(); }
  // Takes the events still waiting, stops, and returns how many files it renamed over new names.
  int Anhalten() {
    halt_ = true;
    if (faden_.joinable()) faden_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return umbenannt_;
  }

 private:
  void Laufen() {
    EreignisseLesen(fd_, halt_, 50, [this](const inotify_event& e) {
      if ((e.mask & IN_CREATE) == 0 || (e.mask & IN_ISDIR) != 0 || e.len == 0 || naechster_ >= vorraete_) return;
      if (gesehen_++ % 2 == 1) return;
      const std::string von = vorrat_ + "/v" + std::to_string(naechster_++);
      if (::rename(von.c_str(), (ziel_ + "/" + e.name).c_str()) == 0) ++umbenannt_;
    });
  }

  std::string ziel_;
  std::string vorrat_;
  int vorraete_;
  int gesehen_ = 0;
  int naechster_ = 0;
  int umbenannt_ = 0;
  int fd_ = -1;
  std::atomic<bool> halt_{false};
  std::thread faden_;
};

// Another program that saves its own files over the run's names while undo removes them: it
// watches the target with inotify and, as undo reaches a name, renames a file with content (each
// with bytes of its own, made ready in `vorrat` on the same file system) over a name. Voraus: over
// the name three ahead in undo's order, told by every name undo removes or moves away, so that its
// rename falls between undo's look at that name and its removal. BeimOeffnen: over the very name
// undo opens (to read a copy's bytes) once it has begun to remove, or moves away.
class Zuvorkommer {
 public:
  enum class Art { Voraus, BeimOeffnen };
  // `namen`: the names undo removes, in its order (the run's last first).
  Zuvorkommer(std::string ziel, std::string vorrat, std::vector<std::string> namen, Art art)
      : ziel_(std::move(ziel)), vorrat_(std::move(vorrat)), namen_(std::move(namen)), art_(art) {
    for (std::size_t i = 0; i < namen_.size(); ++i) {
      stelle_[namen_[i]] = i;
      // Ready before undo starts: at an event only the rename is left to do.
      DateiSchreiben(Vorrat(i), Inhalt(i));
    }
    getroffen_.assign(namen_.size(), false);
    fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const std::uint32_t was = IN_DELETE | IN_MOVED_FROM | (art_ == Art::BeimOeffnen ? IN_OPEN : 0u);
    if (fd_ >= 0 && ::inotify_add_watch(fd_, ziel_.c_str(), was) >= 0) faden_ = std::thread([this] { Laufen(); });
  }
  ~Zuvorkommer() { Anhalten(); }
  bool Bereit() const { return faden_.joinable(); }
  // Stops and returns the bytes of every file it renamed over a name.
  std::set<std::string> Anhalten() {
    halt_ = true;
    if (faden_.joinable()) faden_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return gespeichert_;
  }

 private:
  std::string Vorrat(std::size_t i) const { return vorrat_ + "/s" + std::to_string(i); }
  static std::string Inhalt(std::size_t i) { return "gespeichert von einem anderen Programm " + std::to_string(i); }
  void Speichern(std::size_t i) {
    if (i >= namen_.size() || getroffen_[i]) return;
    getroffen_[i] = true;
    if (::rename(Vorrat(i).c_str(), (ziel_ + "/" + namen_[i]).c_str()) == 0) gespeichert_.insert(Inhalt(i));
  }
  void Laufen() {
    EreignisseLesen(fd_, halt_, 20, [this](const inotify_event& e) {
      if (e.len == 0 || (e.mask & IN_ISDIR) != 0) return;
      // Undo reads the copies while it finds out what it will remove; once it removes the first
      // one, it reads each again right before removing it.
      entfernt_ = entfernt_ || (e.mask & (IN_DELETE | IN_MOVED_FROM)) != 0;
      const auto gefunden = stelle_.find(e.name);
      if (gefunden == stelle_.end()) return;
      if (art_ == Art::Voraus)
        Speichern(gefunden->second + 3);
      else if ((e.mask & IN_OPEN) == 0 || entfernt_)
        Speichern(gefunden->second);
    });
  }

  std::string ziel_;
  std::string vorrat_;
  std::vector<std::string> namen_;
  Art art_;
  std::map<std::string, std::size_t> stelle_;
  std::vector<bool> getroffen_;
  bool entfernt_ = false;  // undo removed or moved away a first entry
  std::set<std::string> gespeichert_;
  int fd_ = -1;
  std::atomic<bool> halt_{false};
  std::thread faden_;
};

}  // namespace

class RueckgaengigHaltTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(basis_.isValid());
    QVERIFY(::chmod(basis_.path().toLocal8Bit().constData(), 0755) == 0);
    arbeit_ = basis_.path().toStdString() + "/arbeit";
    fs::create_directory(arbeit_);
    if (gNamensraumGrund.isEmpty())
      QVERIFY2(::mount("ordalis-test", arbeit_.c_str(), "tmpfs", 0, "mode=0755") == 0, std::strerror(errno));
  }
  void cleanupTestCase() {
    if (gNamensraumGrund.isEmpty()) ::umount2(arbeit_.c_str(), MNT_DETACH);
  }

  void init() {
    fall_ = arbeit_ + "/fall" + std::to_string(++fallZahl_);
    fs::create_directory(fall_);
    fs::create_directory(fall_ + "/ablage");
    zustand_ = fall_ + "/zustand";
  }
  void cleanup() {
    for (auto it = eingehaengt_.rbegin(); it != eingehaengt_.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
    eingehaengt_.clear();
    std::error_code egal;
    fs::remove_all(fall_, egal);
  }

  // Another program renames a file with content over every second new name as soon as it
  // appears: undo removes every file still as the run made it and keeps every one with content,
  // each named as changed.
  void fremdUmbenannt() {
    constexpr int kNamen = 2000;
    const std::string ziel = Ordner("ziel");
    const std::string vorrat = Ordner("vorrat");
    for (int i = 0; i < kNamen; ++i) DateiSchreiben(vorrat + "/v" + std::to_string(i), "Inhalt " + std::to_string(i));
    Umbenenner umbenenner(ziel, vorrat, kNamen);
    QVERIFY(umbenenner.Bereit());
    const Ende lauf = Ausfuehren({{"--herstellen", Q(ziel), "D"}, FlacheListe(kNamen)});
    const int umbenannt = umbenenner.Anhalten();
    QCOMPARE(lauf.status, 0);
    std::set<std::string> mitInhalt;
    for (const fs::directory_entry& e : fs::directory_iterator(ziel))
      if (e.file_size() > 0) mitInhalt.insert(e.path().filename().native());
    QCOMPARE(Inhalt(ziel).size(), std::size_t(kNamen));
    QCOMPARE(mitInhalt.size(), std::size_t(umbenannt));
    QVERIFY2(umbenannt > 0 && umbenannt < kNamen, "no name was replaced, or every one");

    const Ende zurueck = Ausfuehren({{"--rueckgaengig", Q(ziel), "--ja"}});
    const std::set<std::string> nachher = Inhalt(ziel);
    QVERIFY2(nachher == mitInhalt, qPrintable(QStringLiteral("%1 entries left, the %2 files with content expected: %3")
                                                  .arg(nachher.size())
                                                  .arg(mitInhalt.size())
                                                  .arg(Zeigen(nachher))));
    QCOMPARE(zurueck.status, 2);
    QVERIFY(Genannt(zurueck.fehler, kGeaendert) == mitInhalt);
  }

  // A folder the user removed and made again after the run (the file system gives it the inode
  // number of the removed one), and a made file that was written to later: both are kept and named.
  void spaeterGeaendert_data() {
    QTest::addColumn<QString>("was");
    QTest::newRow("Ordner entfernt und neu gemacht, auf der Platte") << "Ordner";
    QTest::newRow("leere Datei beschrieben") << "Datei";
  }
  void spaeterGeaendert() {
    QFETCH(QString, was);
    const bool ordner = was == "Ordner";
    // ext4 gives a folder made right after rmdir the inode number of the removed one; tmpfs does not.
    const std::string ziel = ordner ? PlattenOrdner() : Ordner("ziel");
    QStringList argumente{"--herstellen", Q(ziel)};
    if (!ordner) argumente << "D";
    QCOMPARE(Ausfuehren({argumente, "A\nB\n"}).status, 0);
    if (ordner) {
      const ino_t vorher = InodeVon(ziel + "/A");
      // Later than the run by more than the file system clock's tick.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      QVERIFY(::rmdir((ziel + "/A").c_str()) == 0);
      QVERIFY(::mkdir((ziel + "/A").c_str(), 0755) == 0);
      if (InodeVon(ziel + "/A") != vorher)
        qWarning("the folder made again has another inode number: the case proves less here");
    } else {
      DateiSchreiben(ziel + "/A", "beschrieben");
    }
    const Ende zurueck = Ausfuehren({{"--rueckgaengig", Q(ziel), "--ja"}});
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{ordner ? "A/" : "A"}));
    QCOMPARE(zurueck.status, 2);
    QCOMPARE(Genannt(zurueck.fehler, kGeaendert), std::set<std::string>{"A"});
    if (!ordner) QCOMPARE(DateiLesen(ziel + "/A"), std::string("beschrieben"));
  }

  // SIGINT or SIGTERM while a large run makes its names: it stops, says so, exits with 128 plus
  // the signal, and its record holds everything it made: one undo empties the target again.
  void abgebrochen_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("geschachtelt");
    QTest::newRow("SIGINT, 100000 Namen") << int(SIGINT) << false;
    QTest::newRow("SIGTERM, 100000 Namen") << int(SIGTERM) << false;
    QTest::newRow("SIGINT, 1000 x 100 Ordner") << int(SIGINT) << true;
    QTest::newRow("SIGTERM, 1000 x 100 Ordner") << int(SIGTERM) << true;
  }
  void abgebrochen() {
    QFETCH(int, signal);
    QFETCH(bool, geschachtelt);
    const std::string ziel = Ordner("ziel");
    const std::string liste = geschachtelt ? GeschachtelteListe(1000, 100) : FlacheListe(100000);
    auto lauf = Starten({{"--herstellen", Q(ziel)}, liste});
    QVERIFY2(WartenAufEintraege(*lauf, ziel, geschachtelt ? 3 : 50), "the run ended before it was signalled");
    lauf->Senden(signal);
    const Ende ende = lauf->Warten();
    QCOMPARE(ende.signal, 0);
    QCOMPARE(ende.status, 128 + signal);
    QVERIFY2(ende.fehler.contains(kAbgebrochen), ende.fehler.constData());
    const std::size_t gemacht = Inhalt(ziel).size();
    QVERIFY(gemacht > 0);
    QVERIFY2(gemacht < 100000 + (geschachtelt ? 1000 : 0), "the run did not stop");

    const Ende zurueck = Ausfuehren({{"--rueckgaengig", "--ja"}});
    QVERIFY2(zurueck.status == 0, zurueck.fehler.left(2000).constData());
    QVERIFY2(fs::is_empty(ziel), qPrintable(Zeigen(Inhalt(ziel))));
  }

  // SIGKILL at some moment of a large run: undo removes everything recorded; what is left can only
  // be what was being made at that instant (one entry when the run goes line by line, one per
  // thread below an empty target), each named, and then the status is 2. The run killed right
  // after its first entries is the one undone, never the small run before it into another folder.
  void getoetet_data() {
    QTest::addColumn<bool>("geschachtelt");
    QTest::addColumn<QString>("wann");
    for (const bool geschachtelt : {false, true})
      for (const char* wann : {"sofort", "nach den ersten Einträgen", "mitten im Lauf"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
            geschachtelt ? "1000 x 100 Ordner, leeres Ziel" : "100000 Namen, Ziel nicht leer",
            QString::fromUtf8(wann))))
            << geschachtelt << QString::fromUtf8(wann);
  }
  void getoetet() {
    QFETCH(bool, geschachtelt);
    QFETCH(QString, wann);
    const std::string frueher = Ordner("frueher");
    const bool mitFrueherem = wann != "sofort";
    if (mitFrueherem) QCOMPARE(Ausfuehren({{"--herstellen", Q(frueher)}, "alt1\nalt2\n"}).status, 0);
    const std::string ziel = Ordner("ziel");
    // Below a target that is not empty the run goes line by line; below an empty one, side by side.
    std::set<std::string> vorher;
    if (!geschachtelt) {
      DateiSchreiben(ziel + "/vorher.txt", "da");
      vorher.insert("vorher.txt");
    }
    const std::size_t grenze = geschachtelt ? 4 : 1;
    const std::string liste = geschachtelt ? GeschachtelteListe(1000, 100) : FlacheListe(100000);
    auto lauf = Starten({{"--herstellen", Q(ziel)}, liste});
    if (wann == "sofort")
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    else if (wann == "mitten im Lauf")
      QVERIFY2(WartenAufEintraege(*lauf, ziel, geschachtelt ? 300 : 30000), "the run ended before it was killed");
    else
      QVERIFY2(WartenAufEintraege(*lauf, ziel, vorher.size() + 1), "the run ended before it was killed");
    lauf->Senden(SIGKILL);
    QCOMPARE(lauf->Warten().signal, SIGKILL);
    const std::size_t gemacht = Inhalt(ziel).size() - vorher.size();

    const Ende zurueck = Ausfuehren({{"--rueckgaengig", "--ja"}});
    if (mitFrueherem) QCOMPARE(Inhalt(frueher), (std::set<std::string>{"alt1/", "alt2/"}));
    std::set<std::string> uebrig;
    for (const std::string& e : Inhalt(ziel))
      if (vorher.count(e) == 0) uebrig.insert(e.back() == '/' ? e.substr(0, e.size() - 1) : e);
    // Named as in work: the lines being made (their whole paths), one per thread at most. Each entry
    // left is the entry of such a line or one of its folders.
    const std::set<std::string> inArbeit = Genannt(zurueck.fehler, kInArbeit);
    QVERIFY2(inArbeit.size() <= grenze, zurueck.fehler.left(2000).constData());
    std::set<std::string> unerklaert;
    for (const std::string& e : uebrig)
      if (std::none_of(inArbeit.begin(), inArbeit.end(),
                       [&](const std::string& zeile) { return zeile == e || zeile.rfind(e + "/", 0) == 0; }))
        unerklaert.insert(e);
    QVERIFY2(unerklaert.empty(), qPrintable(QStringLiteral("%1 entries left of %2 made, not named as in work: %3")
                                                .arg(unerklaert.size())
                                                .arg(gemacht)
                                                .arg(Zeigen(unerklaert))));
    if (!uebrig.empty())
      QCOMPARE(zurueck.status, 2);
    else if (gemacht > 0)
      QVERIFY2(zurueck.status == 0 || zurueck.status == 2, zurueck.fehler.left(2000).constData());
    else
      QVERIFY2(zurueck.status >= 0 && zurueck.status <= 2, zurueck.fehler.left(2000).constData());
    for (const std::string& e : vorher) QVERIFY2(fs::exists(ziel + "/" + e), e.c_str());
  }

  // A run that runs (here held by SIGSTOP) is left alone: undo says it still runs and removes
  // nothing of it, its record stays byte for byte, 21 small runs meanwhile do not drop it; once
  // it has ended, its undo removes everything it made.
  void laufenderLauf() {
    const std::string gross = Ordner("gross");
    auto lauf = Starten({{"--herstellen", Q(gross)}, FlacheListe(50000)});
    QVERIFY2(WartenAufEintraege(*lauf, gross, 100), "the run ended before it was stopped");
    QVERIFY(Anhalten(*lauf));
    const std::set<std::string> gemacht = Inhalt(gross);
    const std::vector<std::string> teil = Aufzeichnungen(".teil");
    QCOMPARE(teil.size(), std::size_t(1));
    const std::string aufzeichnung = DateiLesen(teil.front());

    QVERIFY(Ausfuehren({{"--verlauf"}}).aus.contains("(läuft)"));
    for (const QStringList& argumente :
         {QStringList{"--rueckgaengig", "--ja"}, QStringList{"--rueckgaengig", Q(gross), "--ja"}}) {
      const Ende zurueck = Ausfuehren({argumente});
      QCOMPARE(zurueck.status, 1);
      QVERIFY2(zurueck.fehler.contains("Herstellung läuft noch; nichts entfernt"), zurueck.fehler.constData());
    }
    QVERIFY(Inhalt(gross) == gemacht);
    QVERIFY(DateiLesen(teil.front()) == aufzeichnung);

    for (int i = 0; i < 21; ++i)
      QCOMPARE(Ausfuehren({{"--herstellen", Q(Ordner("klein" + std::to_string(i)))}, "x\n"}).status, 0);
    QVERIFY2(fs::exists(teil.front()), "the running run's record was dropped");
    QVERIFY(DateiLesen(teil.front()) == aufzeichnung);

    lauf->Senden(SIGCONT);
    QCOMPARE(lauf->Warten().status, 0);
    QCOMPARE(Inhalt(gross).size(), std::size_t(50000));
    const Ende zurueck = Ausfuehren({{"--rueckgaengig", Q(gross), "--ja"}});
    QVERIFY2(zurueck.status == 0, zurueck.fehler.left(2000).constData());
    QVERIFY2(fs::is_empty(gross), qPrintable(Zeigen(Inhalt(gross))));
  }

  // Two runs of the same 200 x 100 folders into one empty target at the same time, each held
  // (SIGSTOP) while the other goes on, so that each has made folders that the other filled in part.
  // Undo, once per run (a third time with --reste when the second says so), gives back the empty
  // target: the first undo's rest never blocks the other run.
  void zweiLaeufeZugleich() {
    const std::string ziel = Ordner("ziel");
    const std::string liste = GeschachtelteListe(200, 100);
    auto a = Starten({{"--herstellen", Q(ziel)}, liste});
    QVERIFY2(WartenAufEintraege(*a, ziel, 20), "the first run ended before it was held");
    QVERIFY(Anhalten(*a));
    auto b = Starten({{"--herstellen", Q(ziel)}, liste});
    QVERIFY2(WartenAufEintraege(*b, ziel, 40), "the second run ended before it was held");
    QVERIFY(Anhalten(*b));
    a->Senden(SIGCONT);
    const Ende endeA = a->Warten();
    b->Senden(SIGCONT);
    const Ende endeB = b->Warten();
    QVERIFY2(endeA.status == 0, endeA.fehler.left(2000).constData());
    QVERIFY2(endeB.status == 0, endeB.fehler.left(2000).constData());
    QCOMPARE(Inhalt(ziel).size(), std::size_t(200 * 101));

    QByteArray meldungen;
    Ende zurueck;
    for (int mal = 1; mal <= 3 && !fs::is_empty(ziel); ++mal) {
      QStringList argumente{"--rueckgaengig", Q(ziel), "--ja"};
      if (mal == 3 && zurueck.fehler.contains("--reste")) argumente << "--reste";
      zurueck = Ausfuehren({argumente});
      meldungen += "--- " + argumente.join(' ').toUtf8() + ": " + QByteArray::number(zurueck.status) + "\n" +
                   zurueck.fehler.right(300);
    }
    QVERIFY2(fs::is_empty(ziel), qPrintable(Zeigen(Inhalt(ziel)) + "\n" + QString::fromUtf8(meldungen)));
    QCOMPARE(zurueck.status, 0);
  }

  // The state folder on a small tmpfs that is full: the names are made, the run ends with status
  // 3 and leaves no empty journal; once there is room again, the older run is undone.
  void zustandOhnePlatz_data() {
    QTest::addColumn<qint64>("frei");
    QTest::newRow("kein Byte frei") << qint64(0);
    QTest::newRow("eine Seite frei") << qint64(4096);
  }
  void zustandOhnePlatz() {
    QFETCH(qint64, frei);
    if (!gNamensraumGrund.isEmpty()) QSKIP(qPrintable(gNamensraumGrund));
    QVERIFY(KleinerZustand("512k"));
    const std::string alt = Ordner("alt");
    QCOMPARE(Ausfuehren({{"--herstellen", Q(alt)}, "a\nb/c\n"}).status, 0);
    QVERIFY(Auffuellen(Q(zustand_), frei));
    const std::string neu = Ordner("neu");
    const Ende lauf = Ausfuehren({{"--herstellen", Q(neu)}, FlacheListe(1000)});
    QCOMPARE(lauf.status, 3);
    QVERIFY2(lauf.fehler.contains("ordalis: Nicht") && lauf.fehler.contains("aufgezeichnet"), lauf.fehler.constData());
    QCOMPARE(Inhalt(neu).size(), std::size_t(1000));
    for (const std::string& teil : Aufzeichnungen(".teil")) QVERIFY2(fs::file_size(teil) > 0, teil.c_str());

    fs::remove(zustand_ + "/fueller");
    const Ende zurueck = Ausfuehren({{"--rueckgaengig", Q(alt), "--ja"}});
    QCOMPARE(zurueck.status, 0);
    QVERIFY(fs::is_empty(alt));
  }

  // About 1.5 MiB free for the record of 30,000 names, or a file size limit of 1500 KiB for the
  // record of 100,000: the record is complete, or the run says it is not (status 3) and undo
  // says so too (status 2). Never status 0 with names of the run left.
  void aufzeichnungZuKlein_data() {
    QTest::addColumn<bool>("grenze");  // ulimit -f instead of a full file system
    QTest::addColumn<int>("namen");
    QTest::newRow("1.5 MiB frei, 30000 Namen") << false << 30000;
    QTest::newRow("ulimit -f 1500 KiB, 100000 Namen") << true << 100000;
  }
  void aufzeichnungZuKlein() {
    QFETCH(bool, grenze);
    QFETCH(int, namen);
    if (!grenze) {
      if (!gNamensraumGrund.isEmpty()) QSKIP(qPrintable(gNamensraumGrund));
      QVERIFY(KleinerZustand("4m"));
      QVERIFY(Auffuellen(Q(zustand_), 1536 * 1024));
    }
    const std::string ziel = Ordner("ziel");
    const Ende lauf = Ausfuehren(Aufruf({"--herstellen", Q(ziel)}, FlacheListe(namen))
                                     .MitDateiGrenze(grenze ? rlim_t(1500 * 1024) : RLIM_INFINITY));
    QCOMPARE(lauf.signal, 0);
    QCOMPARE(Inhalt(ziel).size(), std::size_t(namen));
    if (grenze)
      QCOMPARE(lauf.status, 3);
    else
      QVERIFY2(lauf.status == 0 || lauf.status == 3, lauf.fehler.constData());
    if (lauf.status == 3) QVERIFY2(lauf.fehler.contains("aufgezeichnet"), lauf.fehler.constData());

    const Ende zurueck = Ausfuehren({{"--rueckgaengig", Q(ziel), "--ja"}});
    const std::size_t uebrig = Inhalt(ziel).size();
    if (lauf.status == 0) {
      QVERIFY2(zurueck.status == 0, zurueck.fehler.left(2000).constData());
      QCOMPARE(uebrig, std::size_t(0));
    } else {
      QCOMPARE(zurueck.status, 2);
      QVERIFY2(zurueck.fehler.contains("Aufzeichnung unvollständig"), zurueck.fehler.left(2000).constData());
    }
  }

  // A finished record cut inside a line, or inside its last line: --verlauf names it, undo removes
  // nothing (not the older run either) and tells how to set it aside; set aside, it no longer
  // blocks the older run.
  void abgeschnitten_data() {
    QTest::addColumn<bool>("letzteZeile");
    QTest::newRow("in einer Eintragszeile") << false;
    QTest::newRow("in der letzten Zeile") << true;
  }
  void abgeschnitten() {
    QFETCH(bool, letzteZeile);
    const std::string alt = Ordner("alt");
    const std::string neu = Ordner("neu");
    QCOMPARE(Ausfuehren({{"--herstellen", Q(alt)}, "a\nb\n"}).status, 0);
    QCOMPARE(Ausfuehren({{"--herstellen", Q(neu)}, FlacheListe(10)}).status, 0);
    const std::vector<std::string> laeufe = Aufzeichnungen(".lauf");
    QCOMPARE(laeufe.size(), std::size_t(2));
    const std::string datei = laeufe.back();
    const std::string text = DateiLesen(datei);
    QVERIFY(text.size() > 2 && text.back() == '\n');
    std::size_t anfang = 0;
    std::size_t ende = 0;
    if (letzteZeile) {
      ende = text.size() - 1;
      anfang = text.rfind('\n', ende - 1) + 1;
    } else {
      std::vector<std::size_t> eintraege;
      for (std::size_t p = 0; p < text.size(); p = text.find('\n', p) + 1)
        if (text.compare(p, 2, "e\t") == 0) eintraege.push_back(p);
      QVERIFY(eintraege.size() >= 2);
      anfang = eintraege[eintraege.size() / 2];
      ende = text.find('\n', anfang);
    }
    QVERIFY(ende - anfang >= 2);
    DateiSchreiben(datei, text.substr(0, anfang + (ende - anfang) / 2));
    BeschaedigtPruefen(datei, {{alt, {"a/", "b/"}}, {neu, Inhalt(neu)}});
  }

  // Files in the state folder that are no records of the user's: they do not block undo, do not
  // count toward the 20 records kept, and are never deleted.
  void fremdeDateien() {
    const std::string ordner = zustand_ + "/ordalis";
    fs::create_directories(ordner);
    fs::permissions(ordner, fs::perms::owner_all);
    DateiSchreiben(ordner + "/notizen.txt", "meine Notizen\n");
    DateiSchreiben(ordner + "/notizen.lauf", "auch meine Notizen\n");
    std::vector<std::string> ziele;
    for (int i = 0; i < 20; ++i) {
      ziele.push_back(Ordner("o" + std::to_string(i)));
      QCOMPARE(Ausfuehren({{"--herstellen", Q(ziele.back())}, "x\n"}).status, 0);
    }
    QCOMPARE(Zeilen(Ausfuehren({{"--verlauf"}}).aus).size(), 20);
    const Ende neuester = Ausfuehren({{"--rueckgaengig", "--ja"}});
    QVERIFY2(neuester.status == 0, neuester.fehler.constData());
    QVERIFY(fs::is_empty(ziele.back()));
    const Ende aeltester = Ausfuehren({{"--rueckgaengig", Q(ziele.front()), "--ja"}});
    QVERIFY2(aeltester.status == 0, aeltester.fehler.constData());
    QVERIFY(fs::is_empty(ziele.front()));
    QCOMPARE(DateiLesen(ordner + "/notizen.txt"), std::string("meine Notizen\n"));
    QCOMPARE(DateiLesen(ordner + "/notizen.lauf"), std::string("auch meine Notizen\n"));
  }

  // A record owned by root and unreadable for the user, newer than the user's own run: the user's
  // undo passes over it with a note and undoes the own run; root's file stays.
  void fremderBesitzer() {
    if (::geteuid() != 0) QSKIP("not root: the program cannot be run as another user");
    const std::string ziel = Ordner("ziel");
    fs::create_directory(zustand_);
    if (::chown(zustand_.c_str(), kNiemand, kNiemand) != 0 || ::chown(ziel.c_str(), kNiemand, kNiemand) != 0)
      QSKIP(qPrintable(
          QStringLiteral(
              "files cannot be given to the user nobody (%1); in a user namespace only the test's own id is mapped")
              .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    const Ende probe = Ausfuehren(Aufruf({"--verlauf"}).AlsNiemand());
    if (probe.status == 126 || probe.status == 127)
      QSKIP(qPrintable("the program cannot be run as the user nobody here: " + QString::fromUtf8(probe.fehler)));
    QCOMPARE(Ausfuehren(Aufruf({"--herstellen", Q(ziel)}, "a\nb\n").AlsNiemand()).status, 0);
    const std::vector<std::string> laeufe = Aufzeichnungen(".lauf");
    QCOMPARE(laeufe.size(), std::size_t(1));
    const std::string fremd = FremdeAufzeichnung(DateiLesen(laeufe.front()));
    QCOMPARE(::chmod(fremd.c_str(), 0600), 0);

    const Ende zurueck = Ausfuehren(Aufruf({"--rueckgaengig", "--ja"}).AlsNiemand());
    QVERIFY2(zurueck.status == 0, zurueck.fehler.constData());
    QVERIFY(fs::is_empty(ziel));
    QVERIFY2(zurueck.fehler.contains(Q(fremd).toUtf8() + ": keine Aufzeichnung dieses Benutzers, übergangen"),
             zurueck.fehler.constData());
    QVERIFY(fs::exists(fremd));
  }

  // A crafted entry line: a path that becomes ".." by a masked NUL, one that has a masked '/',
  // a number followed by a masked NUL and more. The record is damaged: nothing is removed, not the
  // file that was moved out of the target, nor the entries still as made.
  void gefaelscht_data() {
    QTest::addColumn<QString>("eintrag");  // the line of the made entry that is changed
    QTest::addColumn<int>("feld");         // the field replaced; -1: the last one, the path
    QTest::addColumn<QString>("neu");      // @: the field as it was
    QTest::newRow("NUL im Pfad") << "opfer.txt" << -1 << "..%00/opfer.txt";
    QTest::newRow("maskierter Schrägstrich") << "opfer.txt" << -1 << "..%2Fopfer.txt";
    QTest::newRow("Zahl mit NUL und Rest") << "a" << 3 << "@%00x";
  }
  void gefaelscht() {
    QFETCH(QString, eintrag);
    QFETCH(int, feld);
    QFETCH(QString, neu);
    const std::string ziel = Ordner("ziel");
    QCOMPARE(Ausfuehren({{"--herstellen", Q(ziel), "D"}, "a\nb\nopfer.txt\n"}).status, 0);
    // Moved out of the target, the file keeps what identifies it.
    QVERIFY(::rename((ziel + "/opfer.txt").c_str(), (fall_ + "/opfer.txt").c_str()) == 0);
    const std::vector<std::string> laeufe = Aufzeichnungen(".lauf");
    QCOMPARE(laeufe.size(), std::size_t(1));
    QByteArrayList zeilen = QByteArray::fromStdString(DateiLesen(laeufe.front())).split('\n');
    bool geaendert = false;
    for (QByteArray& zeile : zeilen) {
      QByteArrayList felder = zeile.split('\t');
      if (felder.size() < 5 || felder.front() != "e" || felder.back() != eintrag.toUtf8()) continue;
      QByteArray& f = feld < 0 ? felder.back() : felder[feld];
      f = neu.toUtf8().replace("@", f);
      zeile = felder.join('\t');
      geaendert = true;
    }
    QVERIFY(geaendert);
    DateiSchreiben(laeufe.front(), zeilen.join('\n').toStdString());

    const Ende zurueck = Ausfuehren({{"--rueckgaengig", "--ja"}});
    QCOMPARE(zurueck.status, 1);
    QVERIFY2(zurueck.fehler.contains(Q(laeufe.front()).toUtf8() + ": Aufzeichnung beschädigt; nichts entfernt"),
             zurueck.fehler.constData());
    QVERIFY(fs::exists(fall_ + "/opfer.txt"));
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"a", "b"}));
  }

  // The target moved after the run (mv T T2): undo of T2 finds the run by the folder and removes
  // what it made.
  void verschoben() {
    const std::string ziel = Ordner("ziel");
    QCOMPARE(Ausfuehren({{"--herstellen", Q(ziel)}, "a\nb/c\n"}).status, 0);
    const std::string neu = fall_ + "/verschoben";
    QVERIFY(::rename(ziel.c_str(), neu.c_str()) == 0);
    const Ende zurueck = Ausfuehren({{"--rueckgaengig", Q(neu), "--ja"}});
    QVERIFY2(zurueck.status == 0, zurueck.fehler.constData());
    QVERIFY2(fs::is_empty(neu), qPrintable(Zeigen(Inhalt(neu))));
  }

  // "L/neu" where L is a link: to a folder inside the target, undo removes A/neu; to a folder
  // outside it, undo does not follow the link and the made folder stays.
  void ueberVerweis_data() {
    QTest::addColumn<bool>("innen");
    QTest::newRow("Verweis auf einen Ordner im Ziel") << true;
    QTest::newRow("Verweis hinaus") << false;
  }
  void ueberVerweis() {
    QFETCH(bool, innen);
    const std::string ziel = Ordner("ziel");
    const std::string aussen = Ordner("aussen");
    fs::create_directory(ziel + "/A");
    fs::create_directory_symlink(innen ? "A" : aussen, ziel + "/L");
    QCOMPARE(Ausfuehren({{"--herstellen", Q(ziel)}, "L/neu\n"}).status, 0);
    const std::string gemacht = (innen ? ziel + "/A" : aussen) + "/neu";
    QVERIFY(fs::is_directory(gemacht));
    const Ende zurueck = Ausfuehren({{"--rueckgaengig", "--ja"}});
    if (innen) {
      QVERIFY2(zurueck.status == 0, zurueck.fehler.constData());
      QVERIFY(!fs::exists(gemacht));
    } else {
      QVERIFY(zurueck.status != 0);
      QVERIFY(fs::is_directory(gemacht));
    }
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"A/", "L"}));
  }

  // Everything the newest run made was removed by hand: one undo takes the run before it.
  void vonHandEntfernt() {
    const std::string alt = Ordner("alt");
    const std::string neu = Ordner("neu");
    QCOMPARE(Ausfuehren({{"--herstellen", Q(alt)}, "a\nb\n"}).status, 0);
    QCOMPARE(Ausfuehren({{"--herstellen", Q(neu)}, "c\nd/e\n"}).status, 0);
    fs::remove_all(neu + "/c");
    fs::remove_all(neu + "/d");
    const Ende zurueck = Ausfuehren({{"--rueckgaengig", "--ja"}});
    QVERIFY2(zurueck.status == 0, zurueck.fehler.constData());
    QVERIFY(fs::is_empty(alt));
  }

  // Standard output cannot be written (/dev/full): status 4. Undo then removes nothing, as it could
  // not list what it removes; a run makes its names all the same.
  void ausgabeVoll_data() {
    QTest::addColumn<bool>("vorherLauf");
    QTest::addColumn<QStringList>("argumente");  // %ZIEL%: the target
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<QStringList>("danach");  // the target's entries afterwards
    QTest::newRow("--rueckgaengig --ja") << true << QStringList{"--rueckgaengig", "--ja"} << QByteArray()
                                         << QStringList{"a/", "b/"};
    QTest::newRow("--herstellen --ausfuehrlich") << false << QStringList{"--herstellen", "%ZIEL%", "--ausfuehrlich"}
                                                 << QByteArray("a\nb\n") << QStringList{"a/", "b/"};
    QTest::newRow("--vorschau") << false << QStringList{"--vorschau", "%ZIEL%"} << QByteArray("a\nb\n")
                                << QStringList{};
    QTest::newRow("--verlauf") << true << QStringList{"--verlauf"} << QByteArray() << QStringList{"a/", "b/"};
  }
  void ausgabeVoll() {
    QFETCH(bool, vorherLauf);
    QFETCH(QStringList, argumente);
    QFETCH(QByteArray, eingabe);
    QFETCH(QStringList, danach);
    if (!fs::exists("/dev/full")) QSKIP("no /dev/full on this machine");
    const std::string ziel = Ordner("ziel");
    if (vorherLauf) QCOMPARE(Ausfuehren({{"--herstellen", Q(ziel)}, "a\nb\n"}).status, 0);
    argumente.replaceInStrings("%ZIEL%", Q(ziel));
    const Ende ende = Ausfuehren(Aufruf(argumente, eingabe.toStdString()).NachDevFull());
    QCOMPARE(ende.status, 4);
    std::set<std::string> erwartet;
    for (const QString& e : danach) erwartet.insert(e.toStdString());
    QCOMPARE(Inhalt(ziel), erwartet);
  }

  // Another program saves its own files over the run's names while undo runs: no file of it is
  // ever removed. What undo removes is the object it checked; a file that took a name before undo
  // reached it stays under that name and is named; one that took it while undo had the run's file
  // aside leaves the run's file to go and stays as well.
  void fremdWaehrendRueckgaengig_data() {
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("vorlageBytes");  // 0: empty files
    QTest::addColumn<bool>("beimOeffnen");
    QTest::newRow("20000 leere Dateien, drei Namen voraus") << 20000 << 0 << false;
    QTest::newRow("50 Kopien einer Vorlage, beim Öffnen") << 50 << 64 * 1024 << true;
    QTest::newRow("8 Kopien von 8 MiB, beim Öffnen") << 8 << 8 * 1024 * 1024 << true;
  }
  void fremdWaehrendRueckgaengig() {
    QFETCH(int, anzahl);
    QFETCH(int, vorlageBytes);
    QFETCH(bool, beimOeffnen);
    const std::string ziel = Ordner("ziel");
    const std::string vorrat = Ordner("vorrat");
    QStringList argumente{"--herstellen", Q(ziel), "D"};
    std::string endung;
    if (vorlageBytes > 0) {
      const std::string vorlage = Ordner("vorlagen") + "/Brief.odt";
      std::string bytes(static_cast<std::size_t>(vorlageBytes), '\0');
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
      DateiSchreiben(vorlage, bytes);
      argumente << "--vorlage" << Q(vorlage);
      endung = ".odt";
    }
    const std::string liste = FlacheListe(anzahl);
    QCOMPARE(Ausfuehren({argumente, liste}).status, 0);
    QCOMPARE(Inhalt(ziel).size(), std::size_t(anzahl));
    // Undo removes the run's last entry first.
    std::vector<std::string> namen;
    for (const QByteArray& zeile : Zeilen(QByteArray::fromStdString(liste))) namen.push_back(zeile.toStdString() + endung);
    std::reverse(namen.begin(), namen.end());

    Zuvorkommer zuvor(ziel, vorrat, namen, beimOeffnen ? Zuvorkommer::Art::BeimOeffnen : Zuvorkommer::Art::Voraus);
    QVERIFY(zuvor.Bereit());
    const Ende zurueck = Ausfuehren({{"--rueckgaengig", Q(ziel), "--ja"}});
    const std::set<std::string> gespeichert = zuvor.Anhalten();
    QVERIFY2(!gespeichert.empty(), "the other program saved nothing while undo ran");

    std::set<std::string> da;
    for (const fs::directory_entry& e : fs::directory_iterator(ziel)) da.insert(DateiLesen(e.path().native()));
    std::size_t verloren = 0;
    for (const std::string& inhalt : gespeichert) verloren += da.count(inhalt) == 0;
    QVERIFY2(verloren == 0, qPrintable(QStringLiteral("%1 of %2 files saved by the other program lost")
                                           .arg(verloren)
                                           .arg(gespeichert.size())));
    // Nothing else is left: every entry there is one of the other program's files.
    QCOMPARE(Inhalt(ziel).size(), gespeichert.size());
    QVERIFY2(zurueck.status == 0 || zurueck.status == 2, zurueck.fehler.left(2000).constData());
  }

  // A made empty file whose mode or extended attributes were changed later (a file manager's
  // comment, as Dolphin sets it) is changed, if not written to: it stays and is named.
  void dateiAnders_data() {
    QTest::addColumn<QString>("was");
    QTest::newRow("Kommentar") << "xattr";
    QTest::newRow("Rechte") << "chmod";
  }
  void dateiAnders() {
    QFETCH(QString, was);
    const std::string ziel = PlattenOrdner();
    QCOMPARE(Ausfuehren({{"--herstellen", Q(ziel), "D"}, "A\nB\n"}).status, 0);
    const std::string a = ziel + "/A";
    if (was == "xattr") {
      const char kommentar[] = "Entwurf für Anna";
      if (::setxattr(a.c_str(), "user.xdg.comment", kommentar, sizeof kommentar - 1, 0) != 0)
        QSKIP(qPrintable(QStringLiteral("no user attributes on the disk here: %1").arg(std::strerror(errno))));
    } else {
      QVERIFY(::chmod(a.c_str(), 0600) == 0);
    }
    const Ende zurueck = Ausfuehren({{"--rueckgaengig", Q(ziel), "--ja"}});
    QCOMPARE(Inhalt(ziel), std::set<std::string>{"A"});
    QCOMPARE(zurueck.status, 2);
    QCOMPARE(Genannt(zurueck.fehler, kGeaendert), std::set<std::string>{"A"});
  }

  // A file system mounted on a made folder hides what the run made in it: undo removes the rest,
  // names the hidden entries and keeps them in the record, and once the mount is gone an undo of
  // the rests removes them.
  void eingehaengtUeber() {
    if (!gNamensraumGrund.isEmpty()) QSKIP(qPrintable(gNamensraumGrund));
    const std::string ziel = Ordner("ziel");
    QCOMPARE(Ausfuehren({{"--herstellen", Q(ziel)}, "R\nH/x\nH/y/z\n"}).status, 0);
    const std::string h = ziel + "/H";
    QVERIFY2(::mount("ordalis-darueber", h.c_str(), "tmpfs", 0, "mode=0755") == 0, std::strerror(errno));
    eingehaengt_.push_back(h);
    const Ende zurueck = Ausfuehren({{"--rueckgaengig", Q(ziel), "--ja"}});
    QCOMPARE(zurueck.status, 2);
    const QByteArray verdeckt = "\tnicht erreichbar, ein anderes Laufwerk ist darüber eingehängt; bleibt erhalten";
    QCOMPARE(Genannt(zurueck.fehler, verdeckt), (std::set<std::string>{"H", "H/x", "H/y", "H/y/z"}));
    QVERIFY(!fs::exists(ziel + "/R"));

    QVERIFY(::umount2(h.c_str(), 0) == 0);
    eingehaengt_.pop_back();
    QCOMPARE(Inhalt(ziel), (std::set<std::string>{"H/", "H/x/", "H/y/", "H/y/z/"}));
    const Ende reste = Ausfuehren({{"--rueckgaengig", "--reste", Q(ziel), "--ja"}});
    QVERIFY2(reste.status == 0, reste.fehler.constData());
    QVERIFY2(fs::is_empty(ziel), qPrintable(Zeigen(Inhalt(ziel))));
  }

 private:
  static QString Q(const std::string& text) { return QString::fromStdString(text); }

  static ino_t InodeVon(const std::string& pfad) {
    struct stat st {};
    return ::stat(pfad.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  std::string Ordner(const std::string& name) {
    const std::string ordner = fall_ + "/" + name;
    fs::create_directories(ordner);
    return ordner;
  }

  // A folder of this case on the disk, not on the test's tmpfs.
  std::string PlattenOrdner() {
    const std::string ordner = basis_.path().toStdString() + "/platte" + std::to_string(fallZahl_);
    fs::remove_all(ordner);
    fs::create_directory(ordner);
    return ordner;
  }

  // The state folder on a tmpfs of the given size of its own (only in the test's mount namespace).
  bool KleinerZustand(const char* groesse) {
    fs::create_directory(zustand_);
    const std::string optionen = std::string("size=") + groesse;
    if (::mount("ordalis-zustand", zustand_.c_str(), "tmpfs", 0, optionen.c_str()) != 0) return false;
    eingehaengt_.push_back(zustand_);
    return true;
  }

  // The record files of the state folder with the given ending, oldest first.
  std::vector<std::string> Aufzeichnungen(const std::string& endung) const {
    std::vector<std::string> dateien;
    std::error_code egal;
    for (const fs::directory_entry& e : fs::directory_iterator(zustand_ + "/ordalis", egal)) {
      const std::string name = e.path().filename().native();
      if (name.size() > endung.size() && name.compare(name.size() - endung.size(), endung.size(), endung) == 0 &&
          name.find('-') == 20)
        dateien.push_back(e.path().native());
    }
    std::sort(dateien.begin(), dateien.end());
    return dateien;
  }

  // A record file of root's with a name newer than every record so far, holding the text.
  std::string FremdeAufzeichnung(const std::string& text) const {
    const auto jetzt = std::chrono::system_clock::now().time_since_epoch();
    char name[64];
    std::snprintf(name, sizeof name, "/%020lld-1.lauf",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(jetzt).count()));
    const std::string datei = zustand_ + "/ordalis" + name;
    DateiSchreiben(datei, text);
    return datei;
  }

  // The damaged record `datei` (the newest) is named by --verlauf and stops undo, which removes
  // nothing of the folders `ordner` (each with its entries); set aside with --beiseitelegen, it no
  // longer stops the undo of the run before it, the first of `ordner`.
  void BeschaedigtPruefen(const std::string& datei,
                          const std::vector<std::pair<std::string, std::set<std::string>>>& ordner) {
    const Ende verlauf = Ausfuehren({{"--verlauf"}});
    QVERIFY2((verlauf.aus + verlauf.fehler).contains(Q(datei).toUtf8()), (verlauf.aus + verlauf.fehler).constData());
    const Ende zurueck = Ausfuehren({{"--rueckgaengig", "--ja"}});
    QCOMPARE(zurueck.status, 1);
    QVERIFY2(zurueck.fehler.contains("ordalis: " + Q(datei).toUtf8() + ": Aufzeichnung beschädigt; nichts entfernt\n"),
             zurueck.fehler.constData());
    QVERIFY2(zurueck.fehler.contains("ordalis: zur Seite legen: ordalis --beiseitelegen " + Q(datei).toUtf8()),
             zurueck.fehler.constData());
    for (const auto& [pfad, inhalt] : ordner) QVERIFY2(Inhalt(pfad) == inhalt, pfad.c_str());

    const Ende beiseite = Ausfuehren({{"--beiseitelegen", Q(datei)}});
    QVERIFY2(beiseite.status == 0, beiseite.fehler.constData());
    QVERIFY(!fs::exists(datei));
    QVERIFY(fs::exists(datei + ".beiseite"));
    const Ende danach = Ausfuehren({{"--rueckgaengig", "--ja"}});
    QVERIFY2(danach.status == 0, danach.fehler.constData());
    QVERIFY(fs::is_empty(ordner.front().first));
    for (std::size_t i = 1; i < ordner.size(); ++i) QVERIFY(Inhalt(ordner[i].first) == ordner[i].second);
  }

  std::vector<std::string> Umgebung() const {
    std::vector<std::string> umgebung;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string paar = *e;
      const std::string name = paar.substr(0, paar.find('='));
      if (name != "QT_QPA_PLATFORM" && name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "XDG_STATE_HOME" &&
          name != "XDG_CONFIG_HOME")
        umgebung.push_back(paar);
    }
    umgebung.push_back("XDG_STATE_HOME=" + zustand_);
    umgebung.push_back("XDG_CONFIG_HOME=" + fall_ + "/konfiguration");
    return umgebung;
  }

  std::unique_ptr<Prozess> Starten(const Aufruf& aufruf) {
    return std::make_unique<Prozess>(aufruf, Umgebung(), fall_ + "/ablage", ++aufrufZahl_);
  }

  Ende Ausfuehren(const Aufruf& aufruf) { return Starten(aufruf)->Warten(); }

  // Stops the process with SIGSTOP; false when it did not stop within two seconds.
  static bool Anhalten(Prozess& lauf) {
    lauf.Senden(SIGSTOP);
    for (int i = 0; i < 2000 && !Angehalten(lauf.Pid()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Angehalten(lauf.Pid());
  }

  // Waits while the run goes until the folder holds `anzahl` entries; false when the run ended first.
  static bool WartenAufEintraege(Prozess& lauf, const std::string& ordner, std::size_t anzahl) {
    while (EintraegeBis(ordner, anzahl) < anzahl) {
      if (!lauf.Laeuft()) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }

  QTemporaryDir basis_;
  std::string arbeit_;  // a tmpfs of the test's own, or a folder on the disk without a namespace
  std::string fall_;    // the folder of the case running
  std::string zustand_;
  std::vector<std::string> eingehaengt_;
  int fallZahl_ = 0;
  int aufrufZahl_ = 0;
};

int main(int argc, char** argv) {
  gNamensraumGrund = EigenerMountNamensraum();
  QCoreApplication anwendung(argc, argv);
  RueckgaengigHaltTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "RueckgaengigHaltTest.moc"
