#include "widgets/UMessageBox.h"

#include "widgets/UApplication.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Every message box goes by one name, and reads in the direction of the page that shows
// it: a window does not take its parent's direction by itself.
void setUpBox(QMessageBox& box, const QWidget* parent) {
    box.setObjectName(QStringLiteral("messageBox"));
    if (parent)
        box.setLayoutDirection(parent->layoutDirection());
}

void showModally(const QString& text, const QString& reason, QWidget* parent) {
    QMessageBox box(QMessageBox::NoIcon, TApplication::instance()->Title(), text, QMessageBox::Ok, parent);
    setUpBox(box, parent);
    box.setInformativeText(reason);
    box.exec();
}

} // namespace

void ShowMessage(const QString& text, QWidget* parent) { showModally(text, {}, parent); }

void ShowFailure(const QString& text, const QString& reason, QWidget* parent) { showModally(text, reason, parent); }

bool AskToGoOn(const QString& text, const QString& goOn, const QString& goBack, QWidget* parent) {
    QMessageBox box(QMessageBox::Question, TApplication::instance()->Title(), text, QMessageBox::NoButton, parent);
    setUpBox(box, parent);
    QPushButton* onward = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(goBack, QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == onward;
}
