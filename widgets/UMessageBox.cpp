#include "widgets/UMessageBox.h"

#include "widgets/UApplication.h"

#include <QMessageBox>
#include <QPushButton>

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

bool AskToGoOn(const QString& text, const QString& goOn, const QString& goBack, QWidget* parent) {
    QMessageBox box(QMessageBox::Question, TApplication::instance()->Title(), text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    QPushButton* onward = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(goBack, QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == onward;
}
