/*
 * Builds a grid of thirty buttons and turns a click into a list of numbers or letters for the name
 * editor. A grid index becomes a tag through FolgeTag, and that tag sets caption, accessible name
 * and shortcut hint and is stored on the button. On a click BuFolgeClick reads the tag back, and
 * ZahlenFolge builds the lines from it and the two text fields. ZahlenFolge uses no widgets, so it
 * can be called without the dialog.
 */
#include "dialogs/_Form_Zahlen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/Schrift.h"
#include "ui/Tasten.h"

namespace ordalis {

namespace {

constexpr int kFolgeKante = 40;  // the series buttons are square and touch each other
// Letter tags are negative so that they never collide with a count; FormCreate relies on this when
// it tests tag > 0.
constexpr int kTagGrossBuchstaben = -1;
constexpr int kTagKleinBuchstaben = -2;

int FolgeTag(int index) {
  if (index <= 20) return index;
  // Steps of ten after the first twenty: index 21 gives 30, index 28 gives 100.
  if (index <= 28) return (index - 20) * 10 + 20;
  return index == 29 ? kTagGrossBuchstaben : kTagKleinBuchstaben;
}

QString FolgeBeschriftung(int tag) {
  if (tag == kTagGrossBuchstaben) return QStringLiteral("AZ");
  if (tag == kTagKleinBuchstaben) return QStringLiteral("az");
  return QString::number(tag);
}

// What the button puts into the list, for screen readers: "1 bis 20 einfügen".
QString FolgeName(int tag) {
  if (tag == kTagGrossBuchstaben) return QStringLiteral("A bis Z einfügen");
  if (tag == kTagKleinBuchstaben) return QStringLiteral("a bis z einfügen");
  if (tag == 1) return QStringLiteral("1 einfügen");
  return QStringLiteral("1 bis %1 einfügen").arg(tag);
}

// The keys that lead into the grid of series buttons: to "1" and to "AZ".
const QKeySequence kZuDenZahlen(Qt::ALT | Qt::Key_Z);
const QKeySequence kZuDenBuchstaben(Qt::ALT | Qt::Key_B);

}  // namespace

QString ZahlenFolge(int tag, const QString& davor, const QString& dahinter) {
  QString folge;
  if (tag == kTagGrossBuchstaben || tag == kTagKleinBuchstaben) {
    // The 26 letters have consecutive codes, so k = 25 ends at Z or z.
    const char16_t erster = tag == kTagGrossBuchstaben ? u'A' : u'a';
    for (int k = 0; k < 26; ++k) folge += davor + QChar(char16_t(erster + k)) + dahinter + QStringLiteral("\r\n");
    return folge;
  }
  // The width comes from the largest number: tag 100 has three digits, so 1 is written as 001. For
  // 0 and for negative tags other than the letter tags the loop below does not run, and the result
  // is empty.
  const int stellen = tag >= 1 ? int(QString::number(tag).size()) : 0;
  for (int k = 1; k <= tag; ++k)
    folge += davor + QStringLiteral("%1").arg(k, stellen, 10, QChar(u'0')) + dahinter + QStringLiteral("\r\n");
  return folge;
}

Tzz::Tzz(QWidget* namenEditor, QWidget* parent)
    : NamenDialog(namenEditor, parent) {
  setObjectName("Tzz");
  setWindowTitle(QStringLiteral("Zahlen oder Buchstaben"));
  setFont(DialogSchrift(11));

  // Created in the tab order: "Abbrechen", then the two fields.
  BuAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BuAbbrechen->setObjectName("BuAbbrechen");
  BuAbbrechen->setFont(DialogSchrift(11, true));
  connect(BuAbbrechen, &QPushButton::clicked, this, &Tzz::BuAbbrechenClick);
  ErsterFokus(BuAbbrechen);

  LaDavor = new QLabel(QStringLiteral("davor"), this);
  LaDavor->setObjectName("LaDavor");
  EdDavor = new QLineEdit(QStringLiteral("davor"), this);
  EdDavor->setObjectName("EdDavor");
  LaDahinter = new QLabel(QStringLiteral("dahinter"), this);
  LaDahinter->setObjectName("LaDahinter");
  EdDahinter = new QLineEdit(QStringLiteral("dahinter"), this);
  EdDahinter->setObjectName("EdDahinter");
  LaDavor->setBuddy(EdDavor);
  EdDavor->setAccessibleName(QStringLiteral("Text davor"));
  LaDahinter->setBuddy(EdDahinter);
  EdDahinter->setAccessibleName(QStringLiteral("Text dahinter"));
  setTabOrder(BuAbbrechen, EdDavor);
  setTabOrder(EdDavor, EdDahinter);

  // Comes last because it measures and places the labels, fields and button created above.
  FormCreate();
}

void Tzz::FormCreate() {
  const QFont folgeSchrift = DialogSchrift(13);
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 10; ++c) {
      // Row 3, column 9 gives index 29, the button for A to Z.
      const int index = (r - 1) * 10 + c;
      const int tag = FolgeTag(index);
      auto* knopf = new QPushButton(FolgeBeschriftung(tag), this);
      FolgeKnoepfe[index] = knopf;
      knopf->setProperty("Tag", tag);
      // The lambda copies the pointer, so a click passes the button it was connected for, not the
      // last one of the loop.
      connect(knopf, &QPushButton::clicked, this, [this, knopf] { BuFolgeClick(knopf); });
      knopf->setFont(folgeSchrift);
      knopf->setGeometry(10 + (c - 1) * kFolgeKante, 10 + (r - 1) * kFolgeKante, kFolgeKante, kFolgeKante);
      // No tab stop, and never the default button that Enter in a field would press.
      knopf->setFocusPolicy(Qt::ClickFocus);
      knopf->setAutoDefault(false);
      knopf->setAccessibleName(FolgeName(tag));
      TasteImHinweis(*knopf, tag > 0 ? kZuDenZahlen : kZuDenBuchstaben);
      // Extends the tooltip the button already has, so it has to stay behind the call above.
      knopf->setToolTip(knopf->toolTip() + QStringLiteral(", dann Pfeiltasten"));
    }
  }
  // Reached by a key, walked by the arrow keys; still no Tab stops.
  PfeilRaster(QList<QAbstractButton*>(FolgeKnoepfe.begin() + 1, FolgeKnoepfe.end()), 10);
  FokusTaste(*FolgeKnoepfe[1], kZuDenZahlen);
  FokusTaste(*FolgeKnoepfe[29], kZuDenBuchstaben);

  // Button 30 is the bottom right corner of the grid, at x 370 and y 90. The row below therefore
  // starts at y0 = 140, and the right edge is 410.
  const QPushButton* letzter = FolgeKnoepfe[30];
  const int y0 = letzter->y() + kFolgeKante + 10;
  LaDavor->setGeometry(10, y0, LaDavor->sizeHint().width(), 15);
  EdDavor->setGeometry(10, y0 + 15, 100, 20);
  const int x2 = EdDavor->x() + EdDavor->width() + 10;
  LaDahinter->setGeometry(x2, y0, LaDahinter->sizeHint().width(), 15);
  EdDahinter->setGeometry(x2, y0 + 15, 100, 20);
  const int rechts = letzter->x() + letzter->width();
  // Aligned with the grid's right edge: it starts at 255, clear of EdDahinter, which ends at 220.
  BuAbbrechen->setGeometry(rechts - 155, y0 + 5, 155, 30);

  ClientBisRand(BuAbbrechen->x() + BuAbbrechen->width(), BuAbbrechen->y() + BuAbbrechen->height());
}

void Tzz::BuFolgeClick(QPushButton* sender) {
  // The texts are read at the moment of the click, and the series is handed out before accept
  // closes the dialog.
  NamenAbgeben(ZahlenFolge(sender->property("Tag").toInt(), EdDavor->text(), EdDahinter->text()));
  accept();
}

void Tzz::BuAbbrechenClick() { reject(); }

}  // namespace ordalis
