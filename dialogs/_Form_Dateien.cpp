/*
 * Shows found folder and file names in one list and hands a chosen part of them out as text.
 * ListeFuellen puts the folders first and keeps their number in verzeichnisEintraege_; from then
 * on a row's position alone tells a folder from a file. The taking buttons differ only in the rows
 * they pass to NamenNehmen, which builds the text, emits it and accepts the dialog. The list must
 * therefore be refilled only through ListeFuellen, or the boundary no longer fits the items.
 */
#include "dialogs/_Form_Dateien.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

#include "ui/Schrift.h"
#include "ui/TextQt.h"
#include "ui/_lx_Control_1.h"

namespace ordalis {

namespace {

// NamenNehmen cuts off as many characters as this text has, so adding and removing the marker stay
// in step if it changes.
const QString kMarke = QStringLiteral("[ ] ");

QPushButton* NeuerKnopf(QWidget* eltern, const char* name, const QString& text, int links, int oben, int breite) {
  auto* knopf = new QPushButton(text, eltern);
  knopf->setObjectName(name);
  knopf->setFont(DialogSchrift(11, true));
  knopf->setGeometry(links, oben, breite, 30);
  return knopf;
}

// The rows von to bis - 1.
QList<int> Zeilen(int von, int bis) {
  QList<int> zeilen;
  zeilen.reserve(std::max(bis - von, 0));
  for (int i = von; i < bis; ++i) zeilen.append(i);
  return zeilen;
}

}  // namespace

Tdd::Tdd(QWidget* namenEditor, QWidget* parent)
    : NamenDialog(namenEditor, parent) {
  setObjectName("Tdd");
  setWindowTitle(QStringLiteral("gefundene Namen"));
  setFont(DialogSchrift(11));

  // Created in the tab order: "Abbrechen", the list, "nur Ausgewählte", "alle", the other two.
  AButton = NeuerKnopf(this, "AButton", QStringLiteral("Abbrechen"), 165, 530, 130);
  DateiList = new QListWidget(this);
  DateiList->setObjectName("DateiList");
  DateiList->setAccessibleName(QStringLiteral("gefundene Namen"));
  DateiList->setGeometry(10, 10, 280, 470);
  DateiList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DateiList->setSortingEnabled(false);
  // One line per item: the view never measures 100,000 items one by one.
  DateiList->setUniformItemSizes(true);
  // Enter that the list leaves to the dialog is dropped in Dialogfenster::keyPressEvent, so the
  // key has to be caught on its way to the list.
  DateiList->installEventFilter(this);
  OKButton = NeuerKnopf(this, "OKButton", QStringLiteral("nur Ausgewählte"), 10, 530, 120);
  AlleButton = NeuerKnopf(this, "AlleButton", QStringLiteral("alle"), 10, 490, 45);
  VButton = NeuerKnopf(this, "VButton", QStringLiteral("nur Verzeichnisse"), 65, 490, 125);
  DButton = NeuerKnopf(this, "DButton", QStringLiteral("nur Dateien"), 200, 490, 90);
  setTabOrder(AButton, DateiList);
  setTabOrder(DateiList, OKButton);
  setTabOrder(OKButton, AlleButton);
  setTabOrder(AlleButton, VButton);
  setTabOrder(VButton, DButton);

  connect(AlleButton, &QPushButton::clicked, this, &Tdd::AlleButtonClick);
  connect(VButton, &QPushButton::clicked, this, &Tdd::VButtonClick);
  connect(DButton, &QPushButton::clicked, this, &Tdd::DButtonClick);
  connect(OKButton, &QPushButton::clicked, this, &Tdd::OKButtonClick);
  connect(AButton, &QPushButton::clicked, this, &Tdd::AButtonClick);
  ErsterFokus(AButton);

  FormCreate();
}

// Stacks the rows from the list's height downwards: 10 + 470 + 10 = 490 for the first button row,
// 490 + 30 + 10 = 530 for the second. The client area becomes 165 + 130 + 10 = 305 wide and 530 +
// 30 + 10 = 570 high.
void Tdd::FormCreate() {
  DateiList->resize(DateiList->width(), 470);
  const int unterListe = DateiList->y() + DateiList->height() + 10;
  AlleButton->move(AlleButton->x(), unterListe);
  VButton->move(VButton->x(), unterListe);
  DButton->move(DButton->x(), unterListe);
  const int unterAlle = AlleButton->y() + AlleButton->height() + 10;
  OKButton->move(OKButton->x(), unterAlle);
  AButton->move(AButton->x(), unterAlle);
  ClientBisRand(AButton->x() + AButton->width(), AButton->y() + AButton->height());
}

int Tdd::ListeFuellen(const TextListe& verzeichnisNamen, const TextListe& dateiNamen) {
  // The whole list is built first and handed over at once: one model insertion, no per-item layout.
  QStringList eintraege;
  // Element 0 of both lists is not shown, hence the minus 2: sizes 5 and 3 reserve 6. The sizes
  // are unsigned, so without the lower bound of 2 two empty lists would wrap round to a huge
  // number.
  eintraege.reserve(qsizetype(std::max<std::size_t>(verzeichnisNamen.size() + dateiNamen.size(), 2) - 2));
  for (std::size_t i = 1; i < verzeichnisNamen.size(); ++i) {
    // Only neighbours are compared, so "A", "B", "A" keeps all three. The test i > 1 keeps the
    // first name from being compared with the unused element 0, which would drop an empty first
    // name if that element is empty too.
    if (i > 1 && verzeichnisNamen[i] == verzeichnisNamen[i - 1]) continue;
    eintraege.append(verzeichnisNamen[i].empty() ? QString() : kMarke + NachQt(verzeichnisNamen[i]));
  }
  // Has to be taken between the two loops, while the list holds nothing but folder entries.
  verzeichnisEintraege_ = int(eintraege.size());
  for (std::size_t i = 1; i < dateiNamen.size(); ++i) {
    if (i > 1 && dateiNamen[i] == dateiNamen[i - 1]) continue;
    eintraege.append(NachQt(dateiNamen[i]));
  }
  DateiList->setUpdatesEnabled(false);
  DateiList->clear();
  DateiList->addItems(eintraege);
  DateiList->setUpdatesEnabled(true);
  return DateiList->count();
}

void Tdd::GefundeneNamenZeigen(const TextListe& verzeichnisNamen, const TextListe& dateiNamen,
                               const QWidget& hauptfenster) {
  if (ListeFuellen(verzeichnisNamen, dateiNamen) > 0) {
    UeberFormZentrieren(*this, hauptfenster);
    exec();
  }
  // After exec() the focus has already been given back by done(); this call serves the case in
  // which nothing was shown.
  NamenEditorFokussieren();
}

// Each taking button: the items of the given rows, in list order, each followed by CR LF;
// folder entries lose their first four characters (the marker).
void Tdd::NamenNehmen(const QList<int>& zeilen) {
  QString namen;
  for (int zeile : zeilen) {
    const QString eintrag = DateiList->item(zeile)->text();
    // The row decides, so a file really named "[ ] x" keeps its full name. For an empty folder
    // entry mid() starts past the end and gives an empty text, leaving just the line break.
    namen += zeile < verzeichnisEintraege_ ? eintrag.mid(kMarke.size()) : eintrag;
    namen += QStringLiteral("\r\n");
  }
  NamenAbgeben(namen);
  accept();
}

void Tdd::AlleButtonClick() { NamenNehmen(Zeilen(0, DateiList->count())); }

void Tdd::VButtonClick() { NamenNehmen(Zeilen(0, verzeichnisEintraege_)); }

void Tdd::DButtonClick() { NamenNehmen(Zeilen(verzeichnisEintraege_, DateiList->count())); }

void Tdd::OKButtonClick() {
  // The selection model lists its ranges in the order they were made; the names go in list order.
  QList<int> zeilen;
  for (const QModelIndex& index : DateiList->selectionModel()->selectedIndexes()) zeilen.append(index.row());
  std::sort(zeilen.begin(), zeilen.end());
  NamenNehmen(zeilen);
}

void Tdd::AButtonClick() { reject(); }

bool Tdd::eventFilter(QObject* objekt, QEvent* ereignis) {
  // Without a selection the key goes on to the list and the picker stays open, whereas a click on
  // OKButton closes it even then.
  if (objekt == DateiList && IstEingabetaste(*ereignis) && DateiList->selectionModel()->hasSelection()) {
    OKButtonClick();
    return true;
  }
  return NamenDialog::eventFilter(objekt, ereignis);
}

}  // namespace ordalis
