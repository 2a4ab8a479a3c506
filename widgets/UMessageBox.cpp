#include "widgets/UMessageBox.h"

#include "widgets/UApplication.h"

#include <QMessageBox>

void ShowMessage(const QString& text, QWidget* parent) {
    QMessageBox box(QMessageBox::NoIcon, TApplication::instance()->Title(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}
