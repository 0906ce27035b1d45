// Shared helpers of the tests of the dialogs that supply names: a shown main window whose name
// editor receives what a dialog hands out, and a modal opening driven by a timer.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <functional>

#include "app/_Form_Anfang.h"
#include "ui/_lx_Control_1.h"

namespace ordalis::test {

// The main window, shown and active, with the focus somewhere other than its name editor.
struct Hauptfenster {
  Taa aa{Programmwerte{}};
  bool aktiv = false;

  Hauptfenster() {
    aa.show();
    aa.activateWindow();
    aktiv = QTest::qWaitFor([this] { return aa.isActiveWindow(); }, 2000);
    aa.MePfad->setFocus();
  }
  QPlainTextEdit& Editor() const { return *aa.RiHaupt; }

  // The editor's text with the caret at anker..caret (a selection when they differ).
  void Setzen(const QString& text, int anker, int caret) const {
    Editor().setPlainText(text);
    QTextCursor cursor = Editor().textCursor();
    cursor.setPosition(anker);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    Editor().setTextCursor(cursor);
  }
  // Where the keyboard focus of the main window is (also while another window is active).
  QWidget* Fokus() const { return aa.focusWidget(); }
};

// What a modal opening saw.
struct Oeffnung {
  bool modal = false;          // the dialog was the active modal widget when the action ran
  bool aktiv = false;          // it became the active window
  QWidget* fokus = nullptr;    // the focus widget at that moment
  bool vonSelbstZu = true;     // the action closed it (the watchdog did not have to)
};

// Centres the dialog over the main window, shows it modally and, once it is open, runs the
// action (a click, a key); returns after the dialog has closed. A dialog that the action leaves
// open is rejected after a few seconds, so no test waits for a person.
inline Oeffnung ModalOeffnen(QDialog& dialog, const QWidget& hauptfenster, const std::function<void()>& aktion,
                             const std::function<void(QDialog&)>& zeigen = {}) {
  Oeffnung oeffnung;
  QTimer start;
  start.setSingleShot(true);
  QObject::connect(&start, &QTimer::timeout, [&] {
    oeffnung.modal = QApplication::activeModalWidget() == &dialog && dialog.isVisible();
    // As a window manager does: the dialog that opens becomes the active window.
    dialog.activateWindow();
    oeffnung.aktiv = QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 2000);
    oeffnung.fokus = QApplication::focusWidget();
    aktion();
  });
  QTimer wachhund;
  wachhund.setSingleShot(true);
  QObject::connect(&wachhund, &QTimer::timeout, [&] {
    if (!dialog.isVisible()) return;
    oeffnung.vonSelbstZu = false;
    dialog.reject();
  });
  start.start(0);
  wachhund.start(5000);
  if (zeigen) {
    zeigen(dialog);
  } else {
    UeberFormZentrieren(dialog, hauptfenster);
    dialog.exec();
  }
  return oeffnung;
}

// Every caption of the window fits its control: buttons with a little room, labels whole.
inline QStringList AbgeschnitteneBeschriftungen(QWidget& fenster) {
  fenster.ensurePolished();
  QStringList abgeschnitten;
  for (QAbstractButton* knopf : fenster.findChildren<QAbstractButton*>()) {
    if (knopf->text().isEmpty()) continue;
    const QFontMetrics masse(knopf->font());
    if (masse.horizontalAdvance(knopf->text()) + 6 > knopf->width() || masse.height() + 4 > knopf->height())
      abgeschnitten << knopf->text();
  }
  for (QLabel* etikett : fenster.findChildren<QLabel*>()) {
    const QSize noetig = etikett->sizeHint();
    if (noetig.width() > etikett->width() || QFontMetrics(etikett->font()).height() > etikett->height() ||
        etikett->geometry().right() >= fenster.width())
      abgeschnitten << etikett->text();
  }
  return abgeschnitten;
}

}  // namespace ordalis::test
