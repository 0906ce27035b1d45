/*
 * Builds a series of calendar names from a kind, a year, a month, a form and two surrounding
 * texts, previews it and hands it to the name editor. Zeilen picks the library call, and
 * KalenderFolge joins its lines; preview and insertion both go through Folge, so what is shown is
 * what is inserted. A new kind, year or month runs through FormenZeigen, which refills the list of
 * forms and then the preview, while a new form or text goes straight to the preview. The settings
 * are loaded before the signals are connected, and they are saved on insertion.
 */
#include "dialogs/_Form_Kalender.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <vector>

#include "lib/Kalender.h"
#include "ui/Schrift.h"
#include "ui/Tasten.h"
#include "ui/TextQt.h"
#include "ui/Zusatzeinstellungen.h"

namespace ordalis {

namespace {

const QString kGruppe = QStringLiteral("Kalender");

// monat counts for Tage alone and form for Monate and Quartale alone. The clamp keeps the cast
// within the known forms: the -1 of a list box without a selection becomes form 0.
std::vector<Text> Zeilen(Kalenderart art, int jahr, int monat, int form, const Text& davor, const Text& dahinter) {
  switch (art) {
    case Kalenderart::Monate: return Monate(jahr, static_cast<Monatsform>(std::clamp(form, 0, 3)), davor, dahinter);
    case Kalenderart::Quartale:
      return Quartale(jahr, static_cast<Quartalsform>(std::clamp(form, 0, 1)), davor, dahinter);
    case Kalenderart::Wochen: return Kalenderwochen(jahr, davor, dahinter);
    case Kalenderart::Tage: return TageDesMonats(jahr, monat, davor, dahinter);
  }
  // Reached just for a value outside the four kinds, which gives an empty series.
  return {};
}

// These counts have to agree with the clamps in Zeilen: 4 forms are 0 to 3, 2 forms are 0 to 1. A
// form added to one place alone would be unreachable, or would repeat the last one.
int FormenZahl(Kalenderart art) {
  return art == Kalenderart::Monate ? 4 : art == Kalenderart::Quartale ? 2 : 1;
}

template <typename T>
T* Neu(QWidget* eltern, const char* name) {
  auto* w = new T(eltern);
  w->setObjectName(name);
  return w;
}

// A list box takes a letter typed into it as the start of an entry to look for, Alt held or not:
// Alt+F, meant for a control that is disabled just now, would pick "Februar". Keys with Alt are
// only the dialog's; Alt+Down and Alt+Up still open and close the list.
class OhneAltSuche : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true swallows the key before the list box sees it. Alt+F is stopped, while a plain F
  // still finds "Februar". The shortcuts of enabled controls go on working, since Qt tries them
  // before it delivers the key press.
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (ereignis->type() != QEvent::KeyPress) return QObject::eventFilter(objekt, ereignis);
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    return (taste->modifiers() & Qt::AltModifier) && taste->key() != Qt::Key_Down && taste->key() != Qt::Key_Up;
  }
};

// The & in a label's text works as a key only if the label has a buddy, which then gets the focus.
QLabel* NeuesEtikett(QWidget* eltern, const char* name, const QString& text, QWidget* fuer) {
  auto* etikett = new QLabel(text, eltern);
  etikett->setObjectName(name);
  etikett->setBuddy(fuer);
  return etikett;
}

}  // namespace

// Every line ends with CR LF, the last one included; an empty series gives an empty string.
QString KalenderFolge(Kalenderart art, int jahr, int monat, int form, const QString& davor, const QString& dahinter) {
  QString folge;
  for (const Text& zeile : Zeilen(art, jahr, monat, form, AusQt(davor), AusQt(dahinter)))
    folge += NachQt(zeile) + QStringLiteral("\r\n");
  return folge;
}

// The order at the end is deliberate: FormCreate needs the finished widgets for its size hints,
// the settings are loaded while no handler is connected, and a single ArtGeaendert then fills the
// forms and the preview from the loaded state.
Tkk::Tkk(QWidget* namenEditor, QWidget* parent) : NamenDialog(namenEditor, parent) {
  setObjectName("Tkk");
  setWindowTitle(QStringLiteral("Kalenderreihe"));
  setFont(DialogSchrift(11));

  // Made in the tab order: the kinds, year, month, form, the two texts, the buttons.
  RbMonate = Neu<QRadioButton>(this, "RbMonate");
  RbMonate->setText(QStringLiteral("&Monate"));
  RbQuartale = Neu<QRadioButton>(this, "RbQuartale");
  RbQuartale->setText(QStringLiteral("&Quartale"));
  RbWochen = Neu<QRadioButton>(this, "RbWochen");
  RbWochen->setText(QStringLiteral("Kalender&wochen"));
  RbTage = Neu<QRadioButton>(this, "RbTage");
  RbTage->setText(QStringLiteral("&Tage eines Monats"));
  auto* arten = new QButtonGroup(this);
  int nummer = 0;
  for (QRadioButton* knopf : {RbMonate, RbQuartale, RbWochen, RbTage}) arten->addButton(knopf, nummer++);

  SeJahr = Neu<QSpinBox>(this, "SeJahr");
  SeJahr->setRange(1, 9999);
  LaJahr = NeuesEtikett(this, "LaJahr", QStringLiteral("&Jahr"), SeJahr);
  CbMonat = Neu<QComboBox>(this, "CbMonat");
  // The entries run from January, so index + 1 is the month; the code below converts in both
  // directions.
  for (int monat = 1; monat <= 12; ++monat) CbMonat->addItem(NachQt(Monatsname(monat)));
  LaMonat = NeuesEtikett(this, "LaMonat", QStringLiteral("Mo&nat"), CbMonat);
  CbForm = Neu<QComboBox>(this, "CbForm");
  LaForm = NeuesEtikett(this, "LaForm", QStringLiteral("&Form"), CbForm);
  EdDavor = Neu<QLineEdit>(this, "EdDavor");
  LaDavor = NeuesEtikett(this, "LaDavor", QStringLiteral("&davor"), EdDavor);
  EdDahinter = Neu<QLineEdit>(this, "EdDahinter");
  LaDahinter = NeuesEtikett(this, "LaDahinter", QStringLiteral("da&hinter"), EdDahinter);
  LaVorschau = Neu<QLabel>(this, "LaVorschau");
  LaVorschau->setWordWrap(true);
  LaVorschau->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LaVorschau->setForegroundRole(QPalette::PlaceholderText);
  BuEinfuegen = new QPushButton(QStringLiteral("&Einfügen"), this);
  BuEinfuegen->setObjectName("BuEinfuegen");
  BuEinfuegen->setFont(DialogSchrift(11, true));
  BuAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BuAbbrechen->setObjectName("BuAbbrechen");
  TasteImHinweis(*BuEinfuegen, QKeySequence(Qt::ALT | Qt::Key_E));
  TasteImHinweis(*BuAbbrechen, QKeySequence(Qt::Key_Escape));

  SeJahr->setAccessibleName(QStringLiteral("Jahr"));
  CbMonat->setAccessibleName(QStringLiteral("Monat"));
  CbForm->setAccessibleName(QStringLiteral("Form"));
  EdDavor->setAccessibleName(QStringLiteral("Text davor"));
  EdDahinter->setAccessibleName(QStringLiteral("Text dahinter"));
  LaVorschau->setAccessibleName(QStringLiteral("Vorschau"));

  auto* ohneAltSuche = new OhneAltSuche(this);
  CbMonat->installEventFilter(ohneAltSuche);
  CbForm->installEventFilter(ohneAltSuche);

  const QList<QWidget*> reihe = {RbMonate, SeJahr,      CbMonat,     CbForm,
                                 EdDavor,  EdDahinter, BuEinfuegen, BuAbbrechen};
  for (qsizetype i = 1; i < reihe.size(); ++i) QWidget::setTabOrder(reihe[i - 1], reihe[i]);

  FormCreate();
  EinstellungenLaden();

  // A change of kind toggles two buttons, one off and one on. Reacting to the second alone avoids
  // doing the work twice.
  connect(arten, &QButtonGroup::idToggled, this, [this](int, bool an) {
    if (an) ArtGeaendert();
  });
  connect(SeJahr, &QSpinBox::valueChanged, this, &Tkk::FormenZeigen);
  connect(CbMonat, &QComboBox::currentIndexChanged, this, &Tkk::FormenZeigen);
  // The choice is kept separately for months and quarters, so a switch to another kind and back
  // brings the earlier form up again. While FormenZeigen rebuilds the list, clear reports index -1
  // and the first new entry index 0; without the test of formenFuellen_ that 0 would overwrite the
  // remembered form.
  connect(CbForm, &QComboBox::currentIndexChanged, this, [this](int form) {
    if (formenFuellen_ || form < 0) return;
    if (Art() == Kalenderart::Monate) monatsform_ = form;
    if (Art() == Kalenderart::Quartale) quartalsform_ = form;
    VorschauZeigen();
  });
  connect(EdDavor, &QLineEdit::textChanged, this, &Tkk::VorschauZeigen);
  connect(EdDahinter, &QLineEdit::textChanged, this, &Tkk::VorschauZeigen);
  connect(BuEinfuegen, &QPushButton::clicked, this, &Tkk::BuEinfuegenClick);
  connect(BuAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  ArtGeaendert();
}

void Tkk::FormCreate() {
  constexpr int kZeile = 26;
  constexpr int kFeldBreite = 150;
  int links = 0;
  int y = 10;
  for (QRadioButton* knopf : {RbMonate, RbQuartale, RbWochen, RbTage}) {
    knopf->setGeometry(10, y, knopf->sizeHint().width(), 20);
    links = std::max(links, knopf->sizeHint().width());
    y += 22;
  }
  // The right-hand column starts 20 beyond the widest radio button, so longer captions push it
  // along.
  const int etikettLinks = 10 + links + 20;
  int etikettBreite = 0;
  for (QLabel* etikett : {LaJahr, LaMonat, LaForm}) etikettBreite = std::max(etikettBreite, etikett->sizeHint().width());
  const int feldLinks = etikettLinks + etikettBreite + 8;
  y = 10;
  for (auto [etikett, feld] : {std::pair<QLabel*, QWidget*>{LaJahr, SeJahr}, {LaMonat, CbMonat}, {LaForm, CbForm}}) {
    etikett->setGeometry(etikettLinks, y + 3, etikettBreite, 16);
    feld->setGeometry(feldLinks, y, kFeldBreite, 22);
    y += kZeile + 4;
  }
  const int rechts = feldLinks + kFeldBreite;
  // The taller column decides: the three fields leave y at 10 + 3 * 30 = 100, the radio buttons
  // end at 76 + 20 = 96, so the two texts start at 108.
  y = std::max(y, RbTage->y() + RbTage->height()) + 8;
  const int mitte = etikettLinks;
  LaDavor->setGeometry(10, y, LaDavor->sizeHint().width(), 16);
  // The field runs from 10 to mitte - 10, which leaves a gap of 10 before the next one.
  EdDavor->setGeometry(10, y + 16, mitte - 20, 22);
  LaDahinter->setGeometry(mitte, y, LaDahinter->sizeHint().width(), 16);
  EdDahinter->setGeometry(mitte, y + 16, rechts - mitte, 22);
  y += 16 + 22 + 10;
  // Room for two lines of text; a longer preview can be read in full in the tool tip.
  LaVorschau->setGeometry(10, y, rechts - 10, 2 * LaVorschau->fontMetrics().lineSpacing() + 2);
  y += LaVorschau->height() + 10;
  const int knopfBreite = std::max({100, BuEinfuegen->sizeHint().width(), BuAbbrechen->sizeHint().width()});
  BuAbbrechen->setGeometry(rechts - knopfBreite, y, knopfBreite, 30);
  BuEinfuegen->setGeometry(BuAbbrechen->x() - 10 - knopfBreite, y, knopfBreite, 30);
  ClientBisRand(rechts, y + 30);
}

// Monate is also the answer if no button is checked.
Kalenderart Tkk::Art() const {
  if (RbQuartale->isChecked()) return Kalenderart::Quartale;
  if (RbWochen->isChecked()) return Kalenderart::Wochen;
  if (RbTage->isChecked()) return Kalenderart::Tage;
  return Kalenderart::Monate;
}

// The values listed here are the defaults for missing entries, so the first opening offers the
// current year and month. Stored numbers are brought into range before use, since a stray value
// would otherwise serve as a list index.
void Tkk::EinstellungenLaden() {
  const QDate heute = QDate::currentDate();
  const QVariantMap werte = ZusatzLesen(kGruppe, {{QStringLiteral("Art"), 0},
                                                  {QStringLiteral("Jahr"), heute.year()},
                                                  {QStringLiteral("Monat"), heute.month()},
                                                  {QStringLiteral("Monatsform"), 0},
                                                  {QStringLiteral("Quartalsform"), 0},
                                                  {QStringLiteral("Davor"), QString()},
                                                  {QStringLiteral("Dahinter"), QString()}});
  const QList<QRadioButton*> arten = {RbMonate, RbQuartale, RbWochen, RbTage};
  // A stored 7 becomes 3 and checks RbTage.
  arten[std::clamp(werte[QStringLiteral("Art")].toInt(), 0, 3)]->setChecked(true);
  // The spin box brings the value into 1 to 9999 itself.
  SeJahr->setValue(werte[QStringLiteral("Jahr")].toInt());
  // Stored as 1 to 12, used as index 0 to 11: 12 selects entry 11, and an unreadable value, which
  // toInt turns into 0, ends up at January.
  CbMonat->setCurrentIndex(std::clamp(werte[QStringLiteral("Monat")].toInt(), 1, 12) - 1);
  monatsform_ = std::clamp(werte[QStringLiteral("Monatsform")].toInt(), 0, 3);
  quartalsform_ = std::clamp(werte[QStringLiteral("Quartalsform")].toInt(), 0, 1);
  EdDavor->setText(werte[QStringLiteral("Davor")].toString());
  EdDahinter->setText(werte[QStringLiteral("Dahinter")].toString());
}

// The kind is written as the number of its enum value and read back as a position in the button
// list of EinstellungenLaden, so both orders have to agree.
void Tkk::EinstellungenSpeichern() const {
  ZusatzSchreiben(kGruppe, {{QStringLiteral("Art"), static_cast<int>(Art())},
                            {QStringLiteral("Jahr"), SeJahr->value()},
                            {QStringLiteral("Monat"), CbMonat->currentIndex() + 1},
                            {QStringLiteral("Monatsform"), monatsform_},
                            {QStringLiteral("Quartalsform"), quartalsform_},
                            {QStringLiteral("Davor"), EdDavor->text()},
                            {QStringLiteral("Dahinter"), EdDahinter->text()}});
}

// The month matters for the days of a month alone, so its box and label are disabled for the other
// kinds; the chosen month is kept.
void Tkk::ArtGeaendert() {
  CbMonat->setEnabled(Art() == Kalenderart::Tage);
  LaMonat->setEnabled(CbMonat->isEnabled());
  ErsterFokus(Art() == Kalenderart::Monate     ? RbMonate
              : Art() == Kalenderart::Quartale ? RbQuartale
              : Art() == Kalenderart::Wochen   ? RbWochen
                                               : RbTage);
  FormenZeigen();
}

void Tkk::FormenZeigen() {
  // Each form shown as the series' first line in the year (and month) chosen.
  const Kalenderart art = Art();
  // Set for the whole rebuild, so that the list box's own signals change neither the remembered
  // form nor the preview.
  formenFuellen_ = true;
  CbForm->clear();
  for (int form = 0; form < FormenZahl(art); ++form) {
    // The two texts are left empty, so the entries show the bare form without prefix or suffix.
    const std::vector<Text> erste = Zeilen(art, SeJahr->value(), CbMonat->currentIndex() + 1, form, {}, {});
    CbForm->addItem(erste.empty() ? QString() : NachQt(erste.front()));
  }
  // Refilling has moved the selection to the first entry; this restores the form remembered for
  // the kind.
  CbForm->setCurrentIndex(art == Kalenderart::Monate ? monatsform_ : art == Kalenderart::Quartale ? quartalsform_ : 0);
  // Weeks and days have a single form, which is shown but leaves nothing to choose.
  CbForm->setEnabled(CbForm->count() > 1);
  LaForm->setEnabled(CbForm->isEnabled());
  formenFuellen_ = false;
  // Needed here because the list box's handler was held back during the rebuild.
  VorschauZeigen();
}

QString Tkk::Folge() const {
  return KalenderFolge(Art(), SeJahr->value(), CbMonat->currentIndex() + 1, CbForm->currentIndex(), EdDavor->text(),
                       EdDahinter->text());
}

void Tkk::VorschauZeigen() {
  // The last CR LF leaves an empty piece behind it. Without SkipEmptyParts twelve months would
  // count as 13 lines, and the preview would end in an empty name.
  const QStringList zeilen = Folge().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // First and last line go into one arg call, which fills both places at once, so a "%3" typed
  // into a text field is not replaced.
  const QString text = zeilen.isEmpty() ? QString()
                                        : QStringLiteral("%1 Zeilen: \u201E%2\u201C bis \u201E%3\u201C")
                                              .arg(zeilen.size())
                                              .arg(zeilen.front(), zeilen.back());
  LaVorschau->setText(text);
  LaVorschau->setToolTip(text);
  LaVorschau->setAccessibleDescription(text);
}

// Cancelling does not come through here, so changed settings are kept only when a series is
// inserted.
void Tkk::BuEinfuegenClick() {
  EinstellungenSpeichern();
  NamenAbgeben(Folge());
  accept();
}

}  // namespace ordalis
