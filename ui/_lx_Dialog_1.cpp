/*
 * Builds each message box on the stack and runs it with exec(), so the caller waits for the
 * answer.
 */
#include "ui/_lx_Dialog_1.h"

#include <QApplication>
#include <QPushButton>

namespace ordalis {

void MeldungFensterZeigen(QMessageBox::Icon symbol, const QString& titel, const QString& text) {
  QMessageBox box(symbol, titel, text, QMessageBox::Ok, QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void MeldungMitTitelZeigen(const QString& titel, const QString& text) {
  MeldungFensterZeigen(QMessageBox::Information, titel, text);
}

void MeldungZeigen(const QString& text) { MeldungMitTitelZeigen(QString(), text); }

bool FrageFensterZeigen(const QString& titel, const QString& text) {
  QMessageBox box(QMessageBox::Question, titel, text, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  // button() finds both buttons because the constructor was given Yes and No.
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  // Esc and closing the window count as No, so only pressing "Ja" gives true.
  return box.exec() == QMessageBox::Yes;
}

}  // namespace ordalis
