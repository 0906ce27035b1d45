// Programm: the program body: the program-wide values, the command line with its usage message,
// the windows of one run and the start-up sequence up to the message loop.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/_Form_Anfang.h"
#include "app/_subs.h"
#include "lib/Text.h"

namespace ordalis {

// The id of the installed desktop entry and icon: "de.ordalis.Ordalis".
extern const QString kDesktopKennung;

struct Befehlszeile {
  Text zielpfad;
  bool verzeichnisseGewuenscht = false;
  bool dateienGewuenscht = false;
};

// Reads the arguments from first to last: exactly one character, upper-cased: "V" folders wanted,
// "D" files wanted, any other ignored; "/?", "-?", "-h" and "--help" call hilfeZeigen at once;
// anything else becomes the target path (the last one wins). Afterwards: neither letter means
// both, no path means the program folder. {"vd"} -> path "vd"; {"v", "D"} -> both, programmOrdner.
Befehlszeile BefehlszeileLesen(const std::vector<Text>& argumente, const Text& programmOrdner,
                               const std::function<void()>& hilfeZeigen);

// The program file's name without folder and extension, trimmed at both ends of every character
// that is neither letter, digit nor blank, then "_CHS1.CFG": "/opt/-Ordalis-2!.bin" -> "Ordalis-2_CHS1.CFG".
Text EinstellungsDateiName(const Text& programmDatei);

// The seven lines of the usage message, with the program file's name in its two examples. The
// usage box shows them as its text and the options without a window (kKommandozeilenHilfe) below.
QString Benutzungshinweis(const Text& programmDatei);

// Loads Qt's own German texts (standard buttons and dialogs, the file chooser) into the
// application, whatever the locale (LANG=C too); once, however often it is called. Without
// qtbase_de.qm in Qt's translations folder (Debian: qt6-translations-l10n) Qt speaks English.
void DeutscheUebersetzungLaden();

// What every window of the program shares: Qt's German texts (DeutscheUebersetzungLaden), the
// application's icon (the installed one, else the program's own picture), its desktop entry, and
// the windows' font for the message boxes too.
void AnwendungEinrichten();

class Programm {
 public:
  // Start-up up to the settings load: the application's icon (the installed one, else the
  // program's own picture) and desktop entry; title, program folder and settings file name from
  // the program file's full path; the command line (each usage request shows the usage message at
  // once); the seven windows in the order Taa, Tll, Tss, Tzz, Tdd, Tff, Tee, each given the edit
  // context menu as soon as it exists, and joined: the name dialogs hand their names to the main
  // window's NamenEinfuegen, Tff shares the main window's undo stack; the settings file's path
  // (EinstellungsDateiPfad) and its load. A settings file that cannot be read is named with the
  // reason in an error box, and Starten then ends at once.
  Programm(const Text& programmDatei, const std::vector<Text>& argumente);
  ~Programm();

  // The rest of start-up (false at once when the settings could not be loaded): the target path
  // check (false after its error box, when the path is relative, has a "." or ".." component,
  // the last one included, or is neither an existing file nor an existing folder), the copy
  // button's hint, the main window shown with the editor focused. A request to end quits the
  // application's message loop.
  bool Starten();

  const Programmwerte& Werte() const { return werte_; }
  Taa& aa() const { return *aa_; }
  Tll& ll() const { return *ll_; }
  Tss& ss() const { return *ss_; }
  Tzz& zz() const { return *zz_; }
  Tdd& dd() const { return *dd_; }
  Tff& ff() const { return *ff_; }
  Tee& ee() const { return *ee_; }
  const Fenster& Alle() const { return fenster_; }

 private:
  Programmwerte werte_;
  std::unique_ptr<Taa> aa_;
  std::unique_ptr<Tll> ll_;
  std::unique_ptr<Tss> ss_;
  std::unique_ptr<Tzz> zz_;
  std::unique_ptr<Tdd> dd_;
  std::unique_ptr<Tff> ff_;
  std::unique_ptr<Tee> ee_;
  Fenster fenster_;
  bool einstellungenGeladen_ = true;
};

}  // namespace ordalis
