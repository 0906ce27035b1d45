/*
 * Builds four editors side by side, each with its own "OK" button, and hands out the lines of the
 * editor whose button is pressed. The arrays editoren_ and knoepfe_ hold each pair at the same
 * index, which is how a click finds its editor. The lines then go through NamenAbgeben and the
 * dialog is accepted, while "Abbrechen" rejects it without handing anything out.
 */
#include "dialogs/Namensatz.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/Schrift.h"
#include "ui/Tasten.h"
#include "ui/TextQt.h"

namespace ordalis {

namespace {

constexpr int kBreite = 180;
constexpr int kKnopfHoehe = 30;
// Each left edge is the one before plus kBreite and a gap of 10, as in 10 + 180 + 10 = 200.
constexpr int kLinks[4] = {10, 200, 390, 580};

}  // namespace

NamensatzDialog::NamensatzDialog(const QString& titel, const QString& listenName, int editorHoehe,
                                 QWidget* namenEditor, QWidget* parent)
    : NamenDialog(namenEditor, parent) {
  setWindowTitle(titel);
  setFont(DialogSchrift(11));
  const QFont knopfSchrift = DialogSchrift(11, true);

  // Created in the tab order: "Abbrechen", then each editor followed by its "OK".
  AButton = new QPushButton(QStringLiteral("Abbrechen"), this);
  AButton->setObjectName("AButton");
  AButton->setFont(knopfSchrift);
  const int knopfOben = 10 + editorHoehe + 10;
  // Left 295 centres the button in the 770 wide client area, (770 - 180) / 2; with editorHoehe 300
  // its top is 320 + 30 + 10 = 360.
  AButton->setGeometry(295, knopfOben + kKnopfHoehe + 10, kBreite, kKnopfHoehe);
  connect(AButton, &QPushButton::clicked, this, &NamensatzDialog::AButtonClick);
  ErsterFokus(AButton);

  QWidget* vorher = AButton;
  for (int k = 0; k < 4; ++k) {
    auto* editor = new QPlainTextEdit(this);
    editor->setObjectName(QStringLiteral("Ri%1").arg(k + 1));
    editor->setGeometry(kLinks[k], 10, kBreite, editorHoehe);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the "OK" button below; otherwise the editor would take it as text and keep
    // the focus.
    editor->setTabChangesFocus(true);
    const QString name = QStringLiteral("%1 %2").arg(listenName).arg(k + 1);
    editor->setAccessibleName(name);
    auto* knopf = new QPushButton(QStringLiteral("OK"), this);
    knopf->setObjectName(QStringLiteral("Bu%1").arg(k + 1));
    knopf->setFont(knopfSchrift);
    knopf->setGeometry(kLinks[k], knopfOben, kBreite, kKnopfHoehe);
    knopf->setAccessibleName(name + QStringLiteral(" einfügen"));
    TasteGeben(*knopf, QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + k)));
    connect(knopf, &QPushButton::clicked, this, [this, knopf] { Bu1Click(knopf); });
    setTabOrder(vorher, editor);
    setTabOrder(editor, knopf);
    vorher = knopf;
    editoren_[k] = editor;
    knoepfe_[k] = knopf;
  }
  Ri1 = editoren_[0];
  Ri2 = editoren_[1];
  Ri3 = editoren_[2];
  Ri4 = editoren_[3];
  Bu1 = knoepfe_[0];
  Bu2 = knoepfe_[1];
  Bu3 = knoepfe_[2];
  Bu4 = knoepfe_[3];

  // Not sizeable: the client area ends 10 beyond "OK" 4 and beyond "Abbrechen".
  ClientBisRand(Bu4->x() + Bu4->width(), AButton->y() + AButton->height());
}

QString NamensatzDialog::NichtLeereZeilen(const QPlainTextEdit& editor) {
  QString namen;
  for (const Text& zeile : ZeilenAusEditor(editor)) {
    if (zeile.empty()) continue;
    namen += NachQt(zeile);
    namen += QStringLiteral("\r\n");
  }
  return namen;
}

// The names go out before accept() closes the dialog; an editor with only empty lines emits
// nothing, yet the dialog still closes.
void NamensatzDialog::Bu1Click(QPushButton* sender) {
  for (std::size_t k = 0; k < knoepfe_.size(); ++k) {
    if (knoepfe_[k] != sender) continue;
    NamenAbgeben(NichtLeereZeilen(*editoren_[k]));
    break;
  }
  accept();
}

void NamensatzDialog::AButtonClick() { reject(); }

}  // namespace ordalis
