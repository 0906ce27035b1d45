/*
 * Undoes the last recorded creation with dialogs instead of a terminal. RueckgaengigMitFenster
 * drives it: the search for the run goes on beside the window's thread, then the dialog shows what
 * would go and what stays, and on consent the removal goes on beside the window's thread as well.
 * One Rueckgaengigvorhaben carries the run, its preview and its locked records through all these
 * steps, so it has to live until the removal is done. The outcome is told in a message box and
 * returned as exit status: 0 all removed, 1 nothing undertaken, 2 something kept.
 */
#include "app/RueckgaengigFenster.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Nebenlauf.h"
#include "app/Programm.h"
#include "app/Rueckgaengig.h"
#include "lib/Namenszeichen.h"
#include "ui/Schrift.h"
#include "ui/TextQt.h"
#include "ui/_lx_Dialog_1.h"

namespace ordalis {

const QString kRueckgaengigTitel = QStringLiteral("Letzte Herstellung rückgängig (Ordalis)");
// The caption of the small dialog that shows how far undo is.
const QString kRueckgaengigKurztitel = QStringLiteral("Rückgängig (Ordalis)");

namespace {

// A path as the list and the boxes show it, with what shows nothing written out.
QString Pfad(const std::string& pfad) { return NachQt(Sichtbar(AusUtf8(pfad))); }

// The count with its noun in the right number: 1 gives "1 Eintrag", 12 gives "12 Einträge". Zero
// would take the plural too, so ErgebnisZeigen words that case itself.
QString Eintraege(std::size_t n) {
  return n == 1 ? QStringLiteral("1 Eintrag") : QStringLiteral("%1 Einträge").arg(Anzahl(n));
}

// At most kRueckgaengigHoechstens names, parents first, one a line, then "und N weitere".
QStringList Namenszeilen(const std::vector<std::string>& tiefsteZuerst) {
  const Namensauszug auszug = Auszug(tiefsteZuerst, kRueckgaengigHoechstens);
  QStringList zeilen;
  for (const std::string& name : auszug.namen) zeilen << Pfad(name);
  // This line comes on top of the limit: with three names too many the result has
  // kRueckgaengigHoechstens + 1 lines, the last being "und 3 weitere".
  if (auszug.weitere > 0) zeilen << QStringLiteral("und %1 weitere").arg(auszug.weitere);
  return zeilen;
}

// The files of the records' folder that are not the user's records, as a paragraph of a box or
// the window; empty when there are none.
QString FremdZeilen(const std::vector<std::string>& fremd) {
  if (fremd.empty()) return {};
  // Namenszeilen expects the deepest entry first and turns the order round. Handing the files over
  // reversed cancels that, so a, b, c go in as c, b, a and are shown as a, b, c.
  return QStringLiteral("Keine Aufzeichnung dieses Benutzers, übergangen:\n") +
         Namenszeilen({fremd.rbegin(), fremd.rend()}).join('\n');
}

void Ergebnis(QMessageBox::Icon symbol, const QString& text) { MeldungFensterZeigen(symbol, kRueckgaengigTitel, text); }

// What was kept after the entfernt entries went: a warning listing them, or the all-clear; zusatz
// below the text.
int ErgebnisZeigen(std::size_t entfernt, const RueckgaengigErgebnis& ergebnis, const QString& zusatz = {}) {
  // The return value is the exit status of the program, with the same meaning as in
  // RueckgaengigAusfuehren: 0 only when everything went, otherwise 2.
  if (ergebnis.AllesEntfernt()) {
    Ergebnis(QMessageBox::Information,
             QStringLiteral("Die Herstellung ist rückgängig gemacht: %1 entfernt.").arg(Eintraege(entfernt)) +
                 zusatz);
    return 0;
  }
  // From here on each reason for keeping something adds its own paragraph, and only when it
  // applies, so one box can name several reasons at once.
  QString text = entfernt == 0 ? QStringLiteral("Nichts entfernt.") : QStringLiteral("%1 entfernt.").arg(Eintraege(entfernt));
  if (!ergebnis.behalten.empty())
    text += QStringLiteral("\n\nGeändert, bleibt erhalten:\n") + Namenszeilen(ergebnis.behalten).join('\n');
  if (!ergebnis.verdeckt.empty())
    text += QStringLiteral("\n\nNicht erreichbar, ein anderes Laufwerk ist darüber eingehängt; bleibt erhalten:\n") +
            Namenszeilen(ergebnis.verdeckt).join('\n');
  if (!ergebnis.unsicher.empty())
    text += QStringLiteral("\n\nNach dem erneuten Einstecken des Laufwerks nicht sicher erkennbar, bleibt erhalten "
                           "(leere Ordner und Dateien lassen sich von Hand entfernen):\n") +
            Namenszeilen(ergebnis.unsicher).join('\n');
  if (!ergebnis.gerettet.empty()) {
    text += QStringLiteral("\n\nVon einem anderen Programm ersetzt; dessen Datei liegt jetzt unter anderem Namen:");
    // Listed in full, unlike the groups cut by Namenszeilen: the new name is what the user needs
    // to find the file again.
    for (const GerettetesObjekt& g : ergebnis.gerettet)
      text += QStringLiteral("\n") + Pfad(g.pfad) + QStringLiteral(" → ") + Pfad(g.jetztAls);
  }
  if (!ergebnis.offen.empty())
    text += QStringLiteral("\n\nBei Abbruch der Herstellung in Arbeit, bleibt erhalten:\n") +
            Namenszeilen(ergebnis.offen).join('\n');
  if (ergebnis.abgebrochen)
    text += QStringLiteral("\n\nAbgebrochen: der Rest ist aufgezeichnet und kann rückgängig gemacht werden.");
  if (ergebnis.luecke)
    text += QStringLiteral("\n\nDie Aufzeichnung ist unvollständig: was die Herstellung danach noch "
                           "herstellte, bleibt erhalten.");
  Ergebnis(QMessageBox::Warning, text + zusatz);
  return 2;
}

}  // namespace

// Only builds the question and removes nothing; the caller acts on the result of exec. The
// arguments are read during construction and not kept. The widgets belong to the dialog through
// their parent and are deleted with it.
RueckgaengigFenster::RueckgaengigFenster(const Laufprotokoll& protokoll, const RueckgaengigErgebnis& vorschau,
                                         const std::vector<std::string>& fremd, QWidget* parent)
    : Dialogfenster(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName("RueckgaengigFenster");
  setWindowTitle(kRueckgaengigTitel);
  // Set before the list is filled and measured below, because the row height there depends on the
  // font inherited from the dialog.
  setFont(DialogSchrift(11));

  const QString zeit =
      QDateTime::fromSecsSinceEpoch(protokoll.zeit).toString(QStringLiteral("dd.MM.yyyy, HH:mm"));
  const QString herstellung = protokoll.stand == Protokollstand::Abgebrochen ? QStringLiteral("Abgebrochene Herstellung")
                                                                             : QStringLiteral("Herstellung");
  // The three values go into one arg call, which fills all places in a single pass. Chained calls
  // would replace a "%1" that is part of a folder's name.
  LaLauf = new QLabel(QStringLiteral("%1 vom %2 in\n%3").arg(herstellung, zeit, Pfad(protokoll.ziel)), this);
  LaLauf->setObjectName("LaLauf");
  LaLauf->setFont(DialogSchrift(11, true));
  LaLauf->setWordWrap(true);

  const std::size_t n = vorschau.entfernt.size();
  LaEntfernen = new QLabel((n == 1 ? QStringLiteral("Entfernt wird %1:") : QStringLiteral("Entfernt werden %1:"))
                               .arg(Eintraege(n)),
                           this);
  LaEntfernen->setObjectName("LaEntfernen");
  LaEntfernen->setWordWrap(true);

  LiEntfernen = new QListWidget(this);
  LiEntfernen->setObjectName("LiEntfernen");
  LiEntfernen->setAccessibleName(QStringLiteral("Wird entfernt"));
  LiEntfernen->setSelectionMode(QAbstractItemView::NoSelection);
  LiEntfernen->addItems(Namenszeilen(vorschau.entfernt));
  LiEntfernen->setMinimumWidth(380);
  // The list grows with its rows up to 12 and scrolls beyond that. With rows of 17 pixels and a
  // frame of 1, three rows give 17 * 3 + 2 + 4 = 57 pixels. The rows must be in the list already,
  // as the first one sets the height for all.
  const int zeilen = std::min(LiEntfernen->count(), 12);
  LiEntfernen->setFixedHeight(LiEntfernen->sizeHintForRow(0) * zeilen + 2 * LiEntfernen->frameWidth() + 4);
  LaEntfernen->setBuddy(LiEntfernen);

  const std::size_t geaendert = vorschau.behalten.size();
  QString behalten = geaendert == 1 ? QStringLiteral("1 Eintrag ist geändert und bleibt erhalten.")
                                    : QStringLiteral("%1 Einträge sind geändert und bleiben erhalten.").arg(Anzahl(geaendert));
  // Without changed entries the sentence "0 Einträge sind geändert" is dropped again, so that the
  // text starts empty for the next part.
  if (geaendert == 0) behalten.clear();
  // Covered entries add a second sentence, with a space only if the first is there: 2 changed and
  // 1 covered give "2 Einträge sind geändert und bleiben erhalten. 1 Eintrag ist nicht erreichbar
  // ...". With neither, the label is hidden and takes no room.
  if (const std::size_t verdeckt = vorschau.verdeckt.size(); verdeckt > 0)
    behalten += (behalten.isEmpty() ? QString() : QStringLiteral(" ")) +
                (verdeckt == 1 ? QStringLiteral("1 Eintrag ist nicht erreichbar (ein anderes Laufwerk ist darüber "
                                                "eingehängt) und bleibt erhalten.")
                               : QStringLiteral("%1 Einträge sind nicht erreichbar (ein anderes Laufwerk ist darüber "
                                                "eingehängt) und bleiben erhalten.")
                                     .arg(verdeckt));
  LaBehalten = new QLabel(behalten, this);
  LaBehalten->setObjectName("LaBehalten");
  LaBehalten->setWordWrap(true);
  LaBehalten->setVisible(!behalten.isEmpty());

  LaFremd = new QLabel(FremdZeilen(fremd), this);
  LaFremd->setObjectName("LaFremd");
  LaFremd->setWordWrap(true);
  LaFremd->setVisible(!fremd.empty());

  BuEntfernen = new QPushButton(QStringLiteral("&Entfernen"), this);
  BuEntfernen->setObjectName("BuEntfernen");
  BuEntfernen->setAccessibleName(QStringLiteral("Entfernen"));
  BuAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
  BuAbbrechen->setObjectName("BuAbbrechen");
  BuAbbrechen->setAccessibleName(QStringLiteral("Abbrechen"));
  BuAbbrechen->setFont(DialogSchrift(11, true));
  for (QPushButton* knopf : {BuEntfernen, BuAbbrechen}) knopf->setMinimumSize(110, 30);
  connect(BuEntfernen, &QPushButton::clicked, this, &QDialog::accept);
  connect(BuAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  knoepfe->addWidget(BuEntfernen);
  knoepfe->addWidget(BuAbbrechen);
  auto* spalte = new QVBoxLayout(this);
  spalte->setContentsMargins(10, 10, 10, 10);
  spalte->addWidget(LaLauf);
  spalte->addSpacing(4);
  spalte->addWidget(LaEntfernen);
  spalte->addWidget(LiEntfernen);
  spalte->addWidget(LaBehalten);
  spalte->addWidget(LaFremd);
  spalte->addSpacing(4);
  spalte->addLayout(knoepfe);
  // The dialog keeps to the size its contents ask for and cannot be resized, which is why the list
  // above gets a fixed height of its own.
  spalte->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(LiEntfernen, BuEntfernen);
  setTabOrder(BuEntfernen, BuAbbrechen);
  // The focus starts on the button that changes nothing, so a key pressed too early does not
  // remove anything.
  BuAbbrechen->setFocus();
}

// The records stay locked from the search until this function returns, also while the question is
// open, so the answer applies to the records that were shown.
int RueckgaengigMitFenster(const std::optional<std::string>& ordner) {
  // Has to come first, since Qt needs its application object before any widget is made.
  AnwendungEinrichten();
  // Looked up beside the window's thread: on a share that takes its time.
  Rueckgaengigvorhaben vorhaben;
  Nebenstand pruefen;
  // The small dialog and the search share pruefen: a cancel sets its abbrechen, which
  // RueckgaengigVorbereiten watches. The work writes to vorhaben by reference, so vorhaben may be
  // read only after this call. No numbers are shown, as no total is known while looking.
  NebenherAusfuehren(
      nullptr, kRueckgaengigKurztitel, pruefen,
      [&] { vorhaben = RueckgaengigVorbereiten(ordner, false, &pruefen.abbrechen); },
      [](std::size_t, std::size_t) { return QStringLiteral("Pr\u00FCfen \u2026"); }, true);
  // Asked first: a cancelled search offers no run either and would otherwise be reported as if
  // there were none.
  if (vorhaben.abgebrochen) return 1;
  // Named in the window, or below the text of the box shown instead.
  const QString fremd = vorhaben.fremd.empty() ? QString() : QStringLiteral("\n\n") + FremdZeilen(vorhaben.fremd);
  // A damaged record and a running run both leave protokoll empty, so they are told before the
  // general message that there is nothing to undo. The file list is appended after arg, which
  // leaves a "%1" in a file name untouched.
  if (!vorhaben.beschaedigt.empty()) {
    Ergebnis(QMessageBox::Warning, QStringLiteral("Die Aufzeichnung \u201E%1\u201C ist beschädigt. Nichts entfernt.")
                                       .arg(Pfad(vorhaben.beschaedigt)) + fremd);
    return 1;
  }
  if (!vorhaben.laeuft.empty()) {
    Ergebnis(QMessageBox::Information, QStringLiteral("Die Herstellung in \u201E%1\u201C läuft noch. Nichts entfernt.")
                                           .arg(Pfad(vorhaben.laeuft)) + fremd);
    return 1;
  }
  if (!vorhaben.protokoll) {
    const QString wo = ordner ? QStringLiteral(" in \u201E%1\u201C").arg(Pfad(*ordner)) : QString();
    Ergebnis(QMessageBox::Information,
             QStringLiteral("Es gibt keine Herstellung%1, die rückgängig gemacht werden kann.").arg(wo) + fremd);
    return 1;
  }
  // Nothing to ask: what is kept becomes a rest all the same, so that it is no run in the way.
  if (vorhaben.vorschau.entfernt.empty()) return ErgebnisZeigen(0, RueckgaengigDurchfuehren(vorhaben), fremd);

  RueckgaengigFenster fenster(*vorhaben.protokoll, vorhaben.vorschau, vorhaben.fremd);
  // Abbrechen and closing the window both end here, with the records as they were.
  if (fenster.exec() != QDialog::Accepted) return 1;
  // Removed beside the window's thread, "Entfernen: 123 von 653"; cancelled, what was not reached
  // stays recorded.
  Nebenstand entfernen;
  // The total comes from the preview, while erledigt is counted up by the removal through the
  // begleitung. The begleitung holds pointers into entfernen, which therefore has to outlive the
  // call below.
  entfernen.gesamt = vorhaben.vorschau.entfernt.size();
  Rueckbaubegleitung begleitung;
  begleitung.abbrechen = &entfernen.abbrechen;
  begleitung.entfernt = &entfernen.erledigt;
  RueckgaengigErgebnis ergebnis;
  NebenherAusfuehren(
      nullptr, kRueckgaengigKurztitel, entfernen, [&] { ergebnis = RueckgaengigDurchfuehren(vorhaben, begleitung); },
      [](std::size_t n, std::size_t gesamt) {
        return QStringLiteral("Entfernen: %1 von %2").arg(Anzahl(n), Anzahl(gesamt));
      },
      true);
  // Counts what really went, not what the preview promised: if one of 5 entries was changed while
  // the question was open, the box says "4 Einträge entfernt.", lists the fifth and the status is
  // 2. The foreign files are left out here because the window has already named them.
  return ErgebnisZeigen(ergebnis.entfernt.size(), ergebnis);
}

}  // namespace ordalis
