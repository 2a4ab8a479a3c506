/*
 * Lets tests stand in for the user without blocking. A 5 ms poll finds visible message boxes,
 * records each one and presses a button. A second poll waits until a window is visible and then
 * acts. A URL handler collects https addresses, and an event filter notes Show events. The polls
 * run in whichever event loop is active, including a modal window's own loop, which is how they
 * reach a window the test is blocked on.
 */
#include "tests/support/UserStandIns.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

void whenVisible(QWidget* window, const std::function<void()>& action) {
    // The timer is parented to window, so it is deleted with the window even if the window is
    // never shown.
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [poll, window, action] {
        if (!window->isVisible())
            return;
        // Stopped before action runs, so a nested loop started by action cannot fire it again;
        // deleteLater is used because the timer is still inside its own timeout.
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start(5);
}

// The timer is owned by the answerer, so polling ends when the answerer is destroyed.
MessageBoxAnswerer::MessageBoxAnswerer() : fTimer(new QTimer(this)) {
    connect(fTimer, &QTimer::timeout, this, &MessageBoxAnswerer::answer);
    fTimer->start(5);
}

QStringList MessageBoxAnswerer::texts() const {
    QStringList texts;
    for (const ShownMessage& message : fMessages)
        texts.append(message.text);
    return texts;
}

void MessageBoxAnswerer::answer() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible())
            continue;
        QStringList buttons;
        for (const QAbstractButton* button : box->buttons())
            buttons.append(button->text());
        fMessages.append({box->windowTitle(), box->text(), box->informativeText(), box->layoutDirection(), buttons});
        if (fOnShown)
            fOnShown(*box);
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
            continue;
        }
        // A box without Ok gets the first button whose role matches fGoOn: accept to go on, reject
        // to go back.
        const QMessageBox::ButtonRole wanted = fGoOn ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == wanted) {
                button->click();
                break;
            }
    }
}

// Qt finds the handler by this slot name, so openUrl must stay a slot under that name.
UrlCatcher::UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl"); }

UrlCatcher::~UrlCatcher() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

void UrlCatcher::openUrl(const QUrl& url) { urls.append(url); }

ShowRecorder::ShowRecorder(QWidget* watched, std::function<void()> onShow) : fOnShow(std::move(onShow)) {
    watched->installEventFilter(this);
}

bool ShowRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        shown = true;
        if (fOnShow)
            fOnShow();
    }
    // Returning the base result lets the Show event still reach the widget.
    return QObject::eventFilter(watched, event);
}
