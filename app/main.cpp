// Ordalis: creates many folders or empty files at once in one target folder.
//   ordalis [FOLDER] [V|D]    V: folders only, D: files only; /?, -?, -h, --help: usage message
//   ordalis --herstellen|--vorschau FOLDER ...   without a window (app/Kommandozeile.h)
//   ordalis --rueckgaengig [FOLDER] [--ja] | --verlauf   undo of the last run (app/Rueckgaengig.h)
//   ordalis --rueckgaengig-fenster [FOLDER]     the same with a small window (app/RueckgaengigFenster.h)
// Exit status 0 after every normal end, 1 when the target path names nothing or no display can be
// reached (app/Anzeige.h; with a usage request the usage goes to standard output); without a window
// also 2 when a name could not be made, 3 when the run's record is missing or incomplete, 4 when
// an output could not be written, 128 + the signal after SIGINT or SIGTERM; undo: 2 when
// something was kept.
#include <QApplication>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/Anzeige.h"
#include "app/Kommandozeile.h"
#include "app/Programm.h"
#include "app/Rueckgaengig.h"
#include "app/RueckgaengigFenster.h"

int main(int argc, char** argv) {
  // A write beyond the file size limit then fails with EFBIG and is reported like a full disk,
  // instead of the signal ending the program with the user's list unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  // Without a window: decided before anything of Qt starts, so no display is ever needed. Undo's
  // small window is decided first: its wrong calls are answered without a window.
  const std::vector<std::string> rohArgumente(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::string aufruf = argc > 0 ? argv[0] : "ordalis";
  const std::string name = aufruf.substr(aufruf.rfind('/') + 1);
  if (ordalis::RueckgaengigFensterGewuenscht(rohArgumente)) {
    ordalis::OhneAnzeigeBeenden(name, "--rueckgaengig [ORDNER]", false);
    QApplication anwendung(argc, argv);
    ordalis::AnzeigeGefunden();
    return ordalis::RueckgaengigMitFenster(ordalis::RueckgaengigAuftragLesen(rohArgumente).ordner);
  }
  const bool rueckgaengig = ordalis::RueckgaengigGewuenscht(rohArgumente);
  if (rueckgaengig || ordalis::OhneFensterGewuenscht(rohArgumente)) {
    const int status = rueckgaengig ? ordalis::RueckgaengigAusfuehren(rohArgumente, name, stdin, stdout, stderr)
                                    : ordalis::OhneFensterAusfuehren(rohArgumente, name, stdin, stdout, stderr);
    const bool geschrieben = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    return geschrieben ? status : std::max(status, 4);
  }
  // The arguments as bytes, before Qt takes its own options out of argv.
  std::vector<ordalis::Text> argumente;
  for (int i = 1; i < argc; ++i) argumente.push_back(ordalis::AusUtf8(argv[i]));
  std::error_code fehler;
  std::string programmDatei = std::filesystem::read_symlink("/proc/self/exe", fehler).string();
  if (fehler) programmDatei = std::filesystem::absolute(argv[0], fehler).string();

  const bool hilfe = std::any_of(rohArgumente.begin(), rohArgumente.end(), [](const std::string& a) {
    return a == "/?" || a == "-?" || a == "-h" || a == "--help";
  });
  ordalis::OhneAnzeigeBeenden(name, "--herstellen ORDNER [V|D] --liste DATEI", hilfe);
  QApplication anwendung(argc, argv);
  ordalis::AnzeigeGefunden();
  ordalis::Programm programm(ordalis::AusUtf8(programmDatei), argumente);
  if (!programm.Starten()) return 1;
  return QApplication::exec();
}
