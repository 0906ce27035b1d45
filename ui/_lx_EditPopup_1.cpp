/*
 * Builds one context menu for the edit controls of a window and runs the chosen command on the
 * control it was opened for. EditPopupSetzen connects the controls to the menu; a request for a
 * context menu then calls Zeigen, where PopAuf remembers the control and sets the entries' state.
 * A click arrives later in Klick, which relies on that remembered control. Each entry carries its
 * position as a number, and Befehl chooses the command by it.
 */
#include "ui/_lx_EditPopup_1.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <type_traits>

namespace ordalis {

namespace {

// The order matters: an entry's number is its position counted from 1, separators included, so
// "&Rückgängig" is 3 and "&Ausschneiden" 5. Moving or inserting a line shifts the numbers that
// Befehl compares with the constants of TLXEditPop.
constexpr const char* kBeschriftungen[] = {
    "&dieses Menü abbrechen", "-", "&Rückgängig", "-", "&Ausschneiden", "&Löschen", "&Kopieren", "&Einfügen", "-",
    "alles &markieren",
};

bool KannRueckgaengig(QWidget* w) {
  if (auto* zeile = qobject_cast<QLineEdit*>(w)) return zeile->isUndoAvailable();
  if (auto* editor = qobject_cast<QPlainTextEdit*>(w)) return editor->document()->isUndoAvailable();
  if (auto* editor = qobject_cast<QTextEdit*>(w)) return editor->document()->isUndoAvailable();
  return false;
}

bool HatAuswahl(QWidget* w) {
  if (auto* zeile = qobject_cast<QLineEdit*>(w)) return zeile->hasSelectedText();
  if (auto* editor = qobject_cast<QPlainTextEdit*>(w)) return editor->textCursor().hasSelection();
  if (auto* editor = qobject_cast<QTextEdit*>(w)) return editor->textCursor().hasSelection();
  return false;
}

// Asks by property name, which works for all three kinds of control without a cast. A widget
// without the property counts as writable.
bool NurLesen(const QWidget* w) {
  const QVariant wert = w->property("readOnly");
  return wert.isValid() && wert.toBool();
}

bool AblageHatText() {
  const QMimeData* inhalt = QGuiApplication::clipboard()->mimeData();
  // The clipboard may deliver no data object at all, hence the test for null.
  return inhalt != nullptr && inhalt->hasText();
}

template <typename Editor>
void AuswahlLoeschen(Editor* editor) {
  QTextCursor cursor = editor->textCursor();
  cursor.removeSelectedText();
  // textCursor() returns a copy, so the changed cursor has to be handed back to the editor.
  editor->setTextCursor(cursor);
}

// The edit control's own command; T is QLineEdit, QPlainTextEdit or QTextEdit.
template <typename T>
void Befehl(T* w, int tag) {
  switch (tag) {
    case TLXEditPop::kRueckgaengig: w->undo(); break;
    case TLXEditPop::kAusschneiden: w->cut(); break;
    case TLXEditPop::kLoeschen:
      if constexpr (std::is_same_v<T, QLineEdit>) {
        // Without a selection, del() would delete the character to the right of the cursor.
        if (w->hasSelectedText()) w->del();
      } else {
        AuswahlLoeschen(w);
      }
      break;
    case TLXEditPop::kKopieren: w->copy(); break;
    case TLXEditPop::kEinfuegen: w->paste(); break;
    case TLXEditPop::kAllesMarkieren: w->selectAll(); break;
    // Entries without a command of their own here, such as those added by ZusatzEintrag, end up
    // here and change nothing.
    default: break;
  }
}

}  // namespace

TLXEditPop::TLXEditPop(QWidget* besitzer) : QMenu(besitzer) {
  setObjectName("TLXEditPop");
  int position = 0;
  for (const char* beschriftung : kBeschriftungen) {
    ++position;
    auto* eintrag = new QAction(this);
    if (QLatin1StringView(beschriftung) == QLatin1StringView("-"))
      eintrag->setSeparator(true);
    else
      eintrag->setText(QString::fromUtf8(beschriftung));
    eintrag->setData(position);
    addAction(eintrag);
    eintraege_.append(eintrag);
  }
  setDefaultAction(Item(kAbbrechen));
  connect(this, &QMenu::triggered, this, &TLXEditPop::Klick);
}

void TLXEditPop::Zeigen(QWidget* steuerelement, const QPoint& global) {
  PopAuf(steuerelement);
  // popup() returns at once, before anything is chosen, so the control has to be remembered for
  // Klick.
  popup(global);
}

// The state is worked out anew at each opening, since selection, undo history and clipboard change
// in between. Copying needs only a selection and so works in read-only controls too; without a
// control these commands are all disabled.
void TLXEditPop::PopAuf(QWidget* steuerelement) {
  steuerelement_ = steuerelement;
  const bool schreibbar = steuerelement != nullptr && !NurLesen(steuerelement);
  const bool auswahl = steuerelement != nullptr && HatAuswahl(steuerelement);
  Item(kRueckgaengig)->setEnabled(steuerelement != nullptr && KannRueckgaengig(steuerelement));
  Item(kAusschneiden)->setEnabled(schreibbar && auswahl);
  Item(kLoeschen)->setEnabled(schreibbar && auswahl);
  Item(kKopieren)->setEnabled(auswahl);
  Item(kEinfuegen)->setEnabled(schreibbar && AblageHatText());
  bool zusatz = false;
  for (const auto& [eintrag, fuer] : zusaetze_) {
    // An added entry shows only for the control it was made for, and the separator only when at
    // least one of them shows.
    eintrag->setVisible(steuerelement != nullptr && fuer == steuerelement);
    zusatz = zusatz || eintrag->isVisible();
  }
  if (zusatzTrenner_ != nullptr) zusatzTrenner_->setVisible(zusatz);
}

QAction* TLXEditPop::ZusatzEintrag(QWidget* steuerelement, const QString& text) {
  // Taken before the separator is added. The 10 fixed entries make the separator number 11; the
  // first added entry then gets 12, the next one 13.
  const int position = static_cast<int>(actions().size()) + 1;
  if (zusatzTrenner_ == nullptr) {
    zusatzTrenner_ = addSeparator();
    zusatzTrenner_->setData(position);
    zusatzTrenner_->setVisible(false);
  }
  auto* eintrag = addAction(text);
  eintrag->setData(static_cast<int>(actions().size()));
  eintrag->setVisible(false);
  zusaetze_.append({eintrag, steuerelement});
  return eintrag;
}

// The casts pick the class whose commands Befehl calls. An added entry does its work through its
// own signal, which the caller of ZusatzEintrag connects.
void TLXEditPop::Klick(QAction* eintrag) {
  QWidget* w = steuerelement_;
  if (eintrag == nullptr || w == nullptr) return;
  const int tag = eintrag->data().toInt();
  if (auto* zeile = qobject_cast<QLineEdit*>(w))
    Befehl(zeile, tag);
  else if (auto* editor = qobject_cast<QPlainTextEdit*>(w))
    Befehl(editor, tag);
  else if (auto* editor = qobject_cast<QTextEdit*>(w))
    Befehl(editor, tag);
}

bool IstEditControl(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QPlainTextEdit*>(w) != nullptr ||
         qobject_cast<const QTextEdit*>(w) != nullptr;
}

TLXEditPop* EditPopupSetzen(QWidget& fenster) {
  auto* menue = new TLXEditPop(&fenster);
  // Finds nested controls as well, but only those that exist now; one created later does not get
  // this menu.
  for (QWidget* w : fenster.findChildren<QWidget*>()) {
    // A dialog whose parent is this window is a window of its own and gets its own menu.
    if (!IstEditControl(w) || w->window() != fenster.window()) continue;
    // With this policy the control sends a signal instead of opening its built-in menu.
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    // With menue as the context object, the connection ends when the menu is destroyed.
    QObject::connect(w, &QWidget::customContextMenuRequested, menue, [menue, w](const QPoint& stelle) {
      // A scroll area reports the place on its viewport.
      const QWidget* bezug = w;
      if (auto* bereich = qobject_cast<QAbstractScrollArea*>(w)) bezug = bereich->viewport();
      menue->Zeigen(w, bezug->mapToGlobal(stelle));
    });
  }
  return menue;
}

}  // namespace ordalis
