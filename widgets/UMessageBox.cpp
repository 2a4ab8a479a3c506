#include "widgets/UMessageBox.h"

#include "widgets/UApplication.h"

#include <QMessageBox>

namespace {

void showModally(const QString& text, const QString& reason, QWidget* parent) {
    QMessageBox box(QMessageBox::NoIcon, TApplication::instance()->Title(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setInformativeText(reason);
    box.exec();
}

} // namespace

void ShowMessage(const QString& text, QWidget* parent) { showModally(text, {}, parent); }

void ShowFailure(const QString& text, const QString& reason) { showModally(text, reason, nullptr); }
