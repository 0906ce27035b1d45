// Kommandozeile: Ordalis without a window. "--herstellen" makes the names of a list (or the
// folder structure of another folder) in a target folder with the same plan and the same rules
// as the window's create buttons; "--vorschau" prints that plan instead. No Qt: it runs over SSH
// and in containers without any display, and it neither reads nor writes the settings file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace ordalis {

// The options of the run without a window and of undo (app/Rueckgaengig.h), one line each, as
// "--help" prints them after Benutzungshinweis and the usage box shows them below it.
extern const char* const kKommandozeilenHilfe;

// Whether the arguments (argv without the program) ask for the run without a window: one of them
// is "--herstellen" or "--vorschau", or another option of that run ("--struktur", "--liste",
// "--txt", "--ausfuehrlich", "--versteckte", "--null", "-0", "--gliederung", "--unter",
// "--spalten", "--trenner", "--spalte", "--vorlage", "--kodierung", also as "--option=..."), or any other
// argument that begins with "--" but "--help" and "--": the window takes none of them (a relative
// path names nothing there), and a misspelt option is then answered as "Unbekannte Angabe"
// instead of a window. {"--vorshau", "/a"} -> true; {"/a", "V", "--help"} -> false.
bool OhneFensterGewuenscht(const std::vector<std::string>& argumente);

// Runs the command line without a window and returns the exit status:
//   --herstellen ORDNER [V|D] [--txt | --vorlage VORLAGE] [--ausfuehrlich] [-0]
//                [--liste DATEI [--gliederung | --spalten [--trenner Z] [--spalte 2,3]] [--unter SKELETT]
//                 [--kodierung NAME] | --struktur QUELLE [--versteckte]]
//   --vorschau   (the same)
// The names come from DATEI, from standard input without --liste or with "-", or from the folders
// below QUELLE. A list and a skeleton are read by ListentextLesen (lib/Listentext.h): UTF-8,
// UTF-16 by its byte order mark or its NUL bytes, else Windows-1252, or as --kodierung NAME says
// (utf-8, utf-16, windows-1252; another is wrong arguments); an encoding guessed from the bytes is
// said once per list on fehler ("ordalis: Standardeingabe: Liste als Windows-1252 gelesen"); a byte
// order mark at the start is dropped; CR LF, LF and a lone CR end a line. With -0 or --null NUL
// ends a line instead, a CR is part of it, and the bytes are read as they are (UTF-8, only a
// byte order mark dropped; --kodierung is then wrong arguments, as with --struktur). A line that is
// not valid UTF-8 is refused ("Kein gültiges UTF-8 im Namen"). With --gliederung the lines are an
// outline and become its paths (GliederungLesen, lib/Gliederung.h) before anything is planned; with
// --unter each line is followed by itself joined with each line of SKELETT (SkelettDarunter,
// lib/Skelett.h; SKELETT read like the list, "-" standard input, an outline too with --gliederung):
// "Kunde A" under "Rechnungen" -> "Kunde A", "Kunde A/Rechnungen". A malformed outline is named
// with its line on fehler ("ordalis: liste.txt: Zeile 4 ist ..."), status 1, nothing made.
// With --spalten the list is a CSV or TSV table whose columns become levels (TabelleAlsEbenen,
// lib/Spalten.h): the separator is Z ("\t" or "tab" for TAB; one ASCII character but '"'),
// without --trenner TAB for a list named *.tsv or *.tab and ',' for any other list or standard
// input; --spalte takes the columns numbered from 1 in the order given. "Kunde;Projekt" with
// --trenner ';' -> "Kunde/Projekt". A refused table (an empty cell before a filled one, a quote out
// of place) is named with its line like an outline; a line break inside a quoted cell stays in the
// name, which the plan then refuses as a control character. Not with --struktur, --gliederung, -0.
// --vorlage makes each file a copy of VORLAGE instead of empty (it implies D; V and --txt are
// refused with it): each line gets the template's extension unless its name ends in it
// (MitVorlagenEndung, lib/Vorlage.h), in the preview too, and the record keeps the template's check
// sum for undo. A template that cannot be opened and read (VorlageOeffnen) is named with the
// reason on fehler ("ordalis: brief.odt: Vorlage nicht lesbar: Nicht vorhanden; nichts hergestellt"),
// status 1, nothing made.
// --herstellen writes nothing on
// success (with --ausfuehrlich each name made, to ausgabe), each name not made as
// "Name<TAB>Grund" and a last count to fehler; it records what it made for undo
// (app/Rueckgaengig.h) and says so once on fehler when the record cannot be written.
// --vorschau writes one line per input line to ausgabe: "Zustand<TAB>Name[<TAB>Angabe]",
// Zustand one of neu, bereinigt, vorhanden, doppelt, ungueltig, leer. Every name and typed line
// in these lines is written as AlsZeilenfeld gives it (lib/Zeilenfeld.h: "$'a\tb'" for a name with
// a TAB). With -0 the names on ausgabe are written as they are, each ended by NUL; --vorschau
// then writes three fields per input line, Zustand, Name and Angabe (empty where there is none),
// each ended by NUL; fehler stays as it is. Status 0: done (every name made or already there);
// 1: wrong arguments, a target that is not an existing folder, an unreadable list, skeleton,
// template or source, a malformed outline or table, a source with too many folders; 2: at least one name not made, or a folder of the source not
// readable; 4: an output could not be written (said on fehler with the reason).
int OhneFensterAusfuehren(const std::vector<std::string>& argumente, const std::string& programmName,
                          std::FILE* eingabe, std::FILE* ausgabe, std::FILE* fehler);

}  // namespace ordalis
