// The German context menu of the edit controls: which controls get it, which items it enables
// when it opens, and what its items do. The menu is opened by a real context-menu event.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "Kontextmenue.h"
#include "dialogs/_Form_Funktionen.h"
#include "ui/_lx_EditPopup_1.h"

using namespace ordalis;
using namespace ordalis::test;

namespace {

// A window with writable and read-only edits of each kind (some on a panel) and a button.
struct Fenster {
  QWidget fenster;
  QFrame* panel = new QFrame(&fenster);
  QLineEdit* zeile = new QLineEdit(&fenster);
  QLineEdit* zeileNurLesen = new QLineEdit(panel);
  QPlainTextEdit* editor = new QPlainTextEdit(panel);
  QPlainTextEdit* editorNurLesen = new QPlainTextEdit(&fenster);
  QTextEdit* reich = new QTextEdit(&fenster);
  QPushButton* knopf = new QPushButton(QStringLiteral("OK"), &fenster);
  TLXEditPop* menue = nullptr;

  Fenster() {
    fenster.resize(400, 400);
    panel->setGeometry(0, 200, 400, 200);
    zeile->setGeometry(10, 10, 150, 20);
    zeileNurLesen->setGeometry(10, 10, 150, 20);
    editor->setGeometry(10, 40, 200, 100);
    editorNurLesen->setGeometry(10, 40, 200, 100);
    reich->setGeometry(220, 40, 150, 100);
    for (QLineEdit* z : {zeile, zeileNurLesen}) z->setText(QStringLiteral("Kapitel 12"));
    for (QPlainTextEdit* e : {editor, editorNurLesen}) e->setPlainText(QStringLiteral("eins\nzwei"));
    zeileNurLesen->setReadOnly(true);
    editorNurLesen->setReadOnly(true);
    menue = EditPopupSetzen(fenster);
  }
};

void Waehlen(QMenu* menue, QAction* eintrag) {
  QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(eintrag).center());
}

void AuswahlSetzen(QWidget* w, bool auswahl) {
  if (auto* z = qobject_cast<QLineEdit*>(w)) {
    if (auswahl) z->setSelection(0, 7);
    else z->deselect();
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor cursor = e->textCursor();
    cursor.setPosition(0);
    if (auswahl) cursor.setPosition(4, QTextCursor::KeepAnchor);
    e->setTextCursor(cursor);
  }
}

QString Inhalt(QWidget* w) {
  if (auto* z = qobject_cast<QLineEdit*>(w)) return z->text();
  return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
}

}  // namespace

class KontextmenueTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QGuiApplication::clipboard()->clear(); }

  // Ten items in this order, the first the bold default item; separators at 2, 4 and 9.
  void eintraege() {
    Fenster f;
    QStringList texte;
    for (QAction* a : f.menue->actions()) texte << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texte, (QStringList{"&dieses Menü abbrechen", "-", "&Rückgängig", "-", "&Ausschneiden", "&Löschen",
                                 "&Kopieren", "&Einfügen", "-", "alles &markieren"}));
    for (int position = 1; position <= 10; ++position)
      QCOMPARE(f.menue->Item(position)->data().toInt(), position);
    QCOMPARE(f.menue->defaultAction(), f.menue->Item(1));
    QCOMPARE(f.menue->parent(), &f.fenster);
  }

  // Every edit control gets the menu, those on the panel too; the button keeps Qt's behaviour.
  void steuerelemente() {
    Fenster f;
    for (QWidget* w : std::initializer_list<QWidget*>{f.zeile, f.zeileNurLesen, f.editor, f.editorNurLesen, f.reich}) {
      QCOMPARE(w->contextMenuPolicy(), Qt::CustomContextMenu);
      QMenu* offen = KontextmenueOeffnen(w);
      QCOMPARE(offen, f.menue);
      QCOMPARE(f.menue->Steuerelement(), w);
      offen->close();
    }
    QCOMPARE(f.knopf->contextMenuPolicy(), Qt::DefaultContextMenu);

    // All five fields of the special-functions dialog; a dialog is a window of its own, so the
    // menu of the window it belongs to leaves its fields alone.
    QWidget hauptfenster;
    auto* ff = new Tff(&hauptfenster);
    EditPopupSetzen(hauptfenster);
    const QList<QLineEdit*> felder = ff->findChildren<QLineEdit*>();
    QCOMPARE(felder.size(), 5);
    for (QLineEdit* feld : felder) QCOMPARE(feld->contextMenuPolicy(), Qt::DefaultContextMenu);
    TLXEditPop* menue = EditPopupSetzen(*ff);
    for (QLineEdit* feld : felder) {
      QCOMPARE(feld->contextMenuPolicy(), Qt::CustomContextMenu);
      QMenu* offen = KontextmenueOeffnen(feld);
      QCOMPARE(offen, menue);
      offen->close();
    }
  }

  // Enabled states when the menu opens, for each kind of control, writable or read-only, with
  // or without a selection, with text or only an image on the clipboard.
  void zustaende_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<bool>("nurLesen");
    QTest::addColumn<bool>("auswahl");
    QTest::addColumn<bool>("ablageText");
    for (const char* art : {"zeile", "editor"})
      for (bool nurLesen : {false, true})
        for (bool auswahl : {false, true})
          for (bool ablageText : {false, true})
            QTest::addRow("%s %s %s %s", art, nurLesen ? "nur lesen" : "schreibbar", auswahl ? "Auswahl" : "ohne",
                          ablageText ? "Text" : "Bild")
                << QString(art) << nurLesen << auswahl << ablageText;
  }
  void zustaende() {
    QFETCH(QString, art);
    QFETCH(bool, nurLesen);
    QFETCH(bool, auswahl);
    QFETCH(bool, ablageText);
    Fenster f;
    QWidget* w = art == "zeile" ? static_cast<QWidget*>(nurLesen ? f.zeileNurLesen : f.zeile)
                                : static_cast<QWidget*>(nurLesen ? f.editorNurLesen : f.editor);
    if (ablageText) {
      QGuiApplication::clipboard()->setText(QStringLiteral("neu"));
    } else {
      QImage bild(8, 8, QImage::Format_RGB32);
      bild.fill(Qt::red);
      QGuiApplication::clipboard()->setImage(bild);
      QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());
    }
    AuswahlSetzen(w, auswahl);
    QMenu* offen = KontextmenueOeffnen(w);
    QVERIFY(offen != nullptr);
    const TLXEditPop& m = *f.menue;
    QVERIFY(m.Item(1)->isEnabled());
    QVERIFY(m.Item(10)->isEnabled());
    QVERIFY(!m.Item(3)->isEnabled());  // nothing typed yet: nothing to undo
    QCOMPARE(m.Item(5)->isEnabled(), !nurLesen && auswahl);
    QCOMPARE(m.Item(6)->isEnabled(), !nurLesen && auswahl);
    QCOMPARE(m.Item(7)->isEnabled(), auswahl);
    QCOMPARE(m.Item(8)->isEnabled(), !nurLesen && ablageText);
    offen->close();
  }

  // The commands act on the control the menu was opened on.
  void befehle_data() {
    QTest::addColumn<QString>("art");
    QTest::newRow("zeile") << "zeile";
    QTest::newRow("editor") << "editor";
  }
  void befehle() {
    QFETCH(QString, art);
    Fenster f;
    const bool zeile = art == "zeile";
    QWidget* w = zeile ? static_cast<QWidget*>(f.zeile) : static_cast<QWidget*>(f.editor);
    QWidget* anderes = zeile ? static_cast<QWidget*>(f.editor) : static_cast<QWidget*>(f.zeile);
    const QString vorher = Inhalt(w);
    const QString ausgewaehlt = vorher.left(zeile ? 7 : 4);
    const QString rest = vorher.mid(ausgewaehlt.size());
    QClipboard* ablage = QGuiApplication::clipboard();

    // "abbrechen" changes nothing.
    AuswahlSetzen(w, true);
    QMenu* m = KontextmenueOeffnen(w);
    Waehlen(m, f.menue->Item(1));
    QVERIFY(!m->isVisible());
    QCOMPARE(Inhalt(w), vorher);
    QCOMPARE(ablage->text(), QString());

    m = KontextmenueOeffnen(w);
    Waehlen(m, f.menue->Item(TLXEditPop::kKopieren));
    QCOMPARE(ablage->text(), ausgewaehlt);
    QCOMPARE(Inhalt(w), vorher);

    ablage->setText(QStringLiteral("X"));
    m = KontextmenueOeffnen(w);
    Waehlen(m, f.menue->Item(TLXEditPop::kLoeschen));
    QCOMPARE(Inhalt(w), rest);
    QCOMPARE(ablage->text(), QStringLiteral("X"));

    // Something was typed: undo is offered and brings the text back.
    m = KontextmenueOeffnen(w);
    QVERIFY(f.menue->Item(TLXEditPop::kRueckgaengig)->isEnabled());
    Waehlen(m, f.menue->Item(TLXEditPop::kRueckgaengig));
    QCOMPARE(Inhalt(w), vorher);

    AuswahlSetzen(w, true);
    m = KontextmenueOeffnen(w);
    Waehlen(m, f.menue->Item(TLXEditPop::kAusschneiden));
    QCOMPARE(Inhalt(w), rest);
    QCOMPARE(ablage->text(), ausgewaehlt);

    m = KontextmenueOeffnen(w);
    Waehlen(m, f.menue->Item(TLXEditPop::kEinfuegen));
    QCOMPARE(Inhalt(w), vorher);

    m = KontextmenueOeffnen(w);
    Waehlen(m, f.menue->Item(TLXEditPop::kAllesMarkieren));
    if (zeile)
      QCOMPARE(f.zeile->selectedText(), vorher);
    else
      QCOMPARE(f.editor->textCursor().selectedText(), QString(vorher).replace('\n', QChar::ParagraphSeparator));
    QCOMPARE(Inhalt(anderes), zeile ? QStringLiteral("eins\nzwei") : QStringLiteral("Kapitel 12"));
  }

  // The keyboard (the menu key) opens the same menu on the control that has the focus.
  void tastatur() {
    Fenster f;
    f.fenster.show();
    QApplication::setActiveWindow(&f.fenster);
    QVERIFY(QTest::qWaitForWindowActive(&f.fenster));
    f.editor->setFocus();
    QContextMenuEvent ereignis(QContextMenuEvent::Keyboard, QPoint(2, 2), f.editor->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(f.editor, &ereignis);
    auto* offen = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QCOMPARE(offen, f.menue);
    QCOMPARE(f.menue->Steuerelement(), f.editor);
    QTest::keyClick(offen, Qt::Key_Escape);
    QVERIFY(!offen->isVisible());
  }
};

QTEST_MAIN(KontextmenueTest)
#include "KontextmenueTest.moc"
