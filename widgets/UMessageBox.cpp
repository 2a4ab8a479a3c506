/*
 * Builds the modal message boxes and two-button questions with QMessageBox, each captioned with
 * TApplication's title and given, through setUpBox, one object name and its parent's layout
 * direction. ShowMessage and ShowFailure share showModally and differ only in the informative
 * text. ShowDataFailure also writes a line to standard error before it shows the catalogue text.
 */
#include "widgets/UMessageBox.h"

#include "core/UMessage.h"
#include "widgets/UApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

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

void ShowDataFailure(const QString& key, const QString& path, const QString& reason) {
    const QString absolutePath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QString text = systemMessage.get(key);
    if (text.isEmpty())
        text = builtInMessage(settings.Language(), key);
    // The standard-error line takes its text from the built-in English table, not the catalogue,
    // so it stays English in any language. A non-empty reason follows the text after one space.
    const QString english = builtInMessage(LangEnglish, key).arg(absolutePath);
    const QByteArray line =
        QStringLiteral("velmora: %1%2\n").arg(english, reason.isEmpty() ? QString() : u' ' + reason).toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    ShowFailure(text.arg(absolutePath), reason);
}

bool AskToGoOn(const QString& text, const QString& goOn, const QString& goBack, QWidget* parent) {
    QMessageBox box(QMessageBox::Question, TApplication::instance()->Title(), text, QMessageBox::NoButton, parent);
    setUpBox(box, parent);
    QPushButton* onward = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(goBack, QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    // Any outcome but the onward button gives false, including Escape, which presses back.
    return box.clickedButton() == onward;
}
