#include "ui/_lx_Dialog_1.h"

#include <QApplication>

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

}  // namespace ordalis
