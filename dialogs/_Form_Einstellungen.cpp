/*
 * Builds the settings dialog from four check boxes, each with a separate label beside it, and
 * passes their states on. Changes of CheSchalterKopieSichtbar and CheTxt go out as signals at
 * once, while the dialog is still open, so "OK" only closes it and has nothing to apply.
 * MitEingabetaste and MitTxtEndung let a caller ask for a state when it is needed.
 */
#include "dialogs/_Form_Einstellungen.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "ui/Schrift.h"
#include "ui/Tasten.h"

namespace ordalis {

namespace {

// The box starts in the partial state and has no text of its own. With three states, clicks lead
// from partial to checked, then to unchecked, then back to partial.
QCheckBox* NeuerSchalter(QWidget* eltern, const char* name, int oben) {
  auto* box = new QCheckBox(eltern);
  box->setObjectName(name);
  box->setGeometry(10, oben, 15, 15);
  box->setTristate(true);
  box->setCheckState(Qt::PartiallyChecked);
  box->setFocusPolicy(Qt::ClickFocus);
  return box;
}

// A label at left 30 beside its box; with a width it wraps and grows downwards as far as its
// text needs, never less than the given height.
QLabel* NeuesEtikett(QWidget* eltern, const char* name, int oben, const QString& text, int breite = 0,
                     int hoehe = 0) {
  auto* etikett = new QLabel(text, eltern);
  etikett->setObjectName(name);
  // Width 0 means a single line: the label takes the size of its text and does not wrap.
  if (breite == 0) {
    etikett->move(30, oben);
    etikett->adjustSize();
  } else {
    etikett->setWordWrap(true);
    etikett->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    etikett->setGeometry(30, oben, breite, std::max(hoehe, etikett->heightForWidth(breite)));
  }
  return etikett;
}

}  // namespace

Tee::Tee(bool dateienGewuenscht, QWidget* parent)
    : Dialogfenster(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("Tee");
  setWindowTitle(QStringLiteral("Einstellungen"));
  // Must come before the labels are made: they inherit this font, and NeuesEtikett measures their
  // text with it straight away.
  setFont(DialogSchrift(11));

  BuOK = new QPushButton(QStringLiteral("OK"), this);
  BuOK->setObjectName("BuOK");
  BuOK->setGeometry(160, 176, 100, 35);
  BuOK->setFont(DialogSchrift(11, true));
  connect(BuOK, &QPushButton::clicked, this, &QDialog::accept);

  CheSchalterKopieSichtbar = NeuerSchalter(this, "CheSchalterKopieSichtbar", 15);
  Label2 = NeuesEtikett(this, "Label2", 15,
                        QStringLiteral("Der Schalter für das Kopieren in die-Zwischenablage soll vorhanden sein."));
  CheReturnTaste = NeuerSchalter(this, "CheReturnTaste", 45);
  Label4 = NeuesEtikett(this, "Label4", 45,
                        QStringLiteral("Wenn im Eingabe-Feld (für die neuen Namen) die Tasten-Kombination "
                                       "\"Steuerung und Zeilenschaltung\" gedrückt wird, soll das ein Ersatz "
                                       "sein für den Schalter \"jetzt herstellen\"."),
                        385, 45);
  CheAutoSelect = NeuerSchalter(this, "CheAutoSelect", 100);
  Label1 = NeuesEtikett(this, "Label1", 100,
                        QStringLiteral("Beim Programm-Start soll der Inhalt des Eingabe-Feldes (für die neuen "
                                       "Namen) automatisch ausgewählt werden. Er lässt sich dadurch schneller "
                                       "entfernen."),
                        385, 30);
  CheTxt = NeuerSchalter(this, "CheTxt", 145);
  LaTxt = NeuesEtikett(this, "LaTxt", 145,
                       QStringLiteral("Die Namen der neuen Dateien sollen immer mit \".TXT\" enden."));

  // Each box is named by its label and switched by its own key; between the boxes the arrow keys
  // move the focus. They stay out of the Tab order.
  const std::pair<QCheckBox*, QLabel*> zeilen[] = {
      {CheSchalterKopieSichtbar, Label2}, {CheReturnTaste, Label4}, {CheAutoSelect, Label1}, {CheTxt, LaTxt}};
  // Runs parallel to zeilen, so both must keep the same order and length: index 1 gives
  // CheReturnTaste the keys Alt+Z.
  const Qt::Key tasten[] = {Qt::Key_K, Qt::Key_Z, Qt::Key_A, Qt::Key_T};
  QList<QAbstractButton*> boxen;
  for (std::size_t i = 0; i < std::size(zeilen); ++i) {
    auto [box, etikett] = zeilen[i];
    etikett->setBuddy(box);
    // The visible text belongs to the label, so without this a screen reader would find no name on
    // the box itself.
    box->setAccessibleName(etikett->text());
    TasteGeben(*box, QKeySequence(Qt::ALT | tasten[i]));
    boxen << box;
  }
  PfeilRaster(boxen, 1);

  // Connected after the boxes have been given their starting state, so setting that state emits
  // neither signal.
  connect(CheSchalterKopieSichtbar, &QCheckBox::stateChanged, this, &Tee::CheSchalterKopieSichtbarClick);
  connect(CheTxt, &QCheckBox::stateChanged, this, &Tee::CheTxtClick);
  FormCreate(dateienGewuenscht);
}

void Tee::FormCreate(bool dateienGewuenscht) {
  // The box is hidden rather than left out, so CheTxt exists in either case and MitTxtEndung can
  // be called without a null check. A widget hidden explicitly stays hidden when the dialog is
  // shown.
  CheTxt->setHidden(!dateienGewuenscht);
  LaTxt->setHidden(!dateienGewuenscht);
  // QRect::bottom() is the last row inside the button, 176 + 35 - 1 = 210; the 1 added gives its
  // lower edge, and 10 more the height 221.
  setFixedSize(420, BuOK->geometry().bottom() + 1 + 10);
}

// Unchecked and partial are both reported as false, so a step between these two sends false again.
void Tee::CheSchalterKopieSichtbarClick() {
  emit kopierSchalterSichtbar(CheSchalterKopieSichtbar->checkState() == Qt::Checked);
}

void Tee::CheTxtClick() { emit txtEndung(CheTxt->checkState() == Qt::Checked); }

bool Tee::MitEingabetaste() const { return CheReturnTaste->isChecked(); }

bool Tee::MitTxtEndung() const { return CheTxt->isChecked(); }

// Comes to the same height as FormCreate, 176 + 35 + 10 = 221, as y() + height() is already the
// lower edge; a change of the margin or width belongs in both places.
void Tee::GroesseFestlegen() { setFixedSize(420, BuOK->y() + BuOK->height() + 10); }

}  // namespace ordalis
