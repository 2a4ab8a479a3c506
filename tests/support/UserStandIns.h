#pragma once

// Stand-ins for the user: they answer the message boxes the program shows, catch the web
// addresses it opens and notice when a window is shown.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

class QMessageBox;
class QTimer;
class QWidget;

// A message box the program showed.
struct ShownMessage {
    QString title;
    QString text;
    QString reason; // the smaller print under the text
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QStringList buttons; // their texts, in the box's order
};

// Answers every message box the program shows while it lives: records its caption and text
// and presses OK, or on a question the button that goes on (unless told to go back), so
// that no modal message waits for a user that is not there.
class MessageBoxAnswerer : public QObject {
    Q_OBJECT

public:
    MessageBoxAnswerer();
    const QList<ShownMessage>& messages() const { return fMessages; }
    QStringList texts() const;
    void clear() { fMessages.clear(); }
    void setGoOn(bool goOn) { fGoOn = goOn; }
    // Runs onShown on each box before it is answered (none when empty).
    void setOnShown(std::function<void(QMessageBox&)> onShown) { fOnShown = std::move(onShown); }

private:
    void answer();

    QTimer* fTimer;
    QList<ShownMessage> fMessages;
    bool fGoOn = true;
    std::function<void(QMessageBox&)> fOnShown;
};

// Receives the https addresses the program asks the desktop to open, while it lives.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;
    QList<QUrl> urls;

public slots:
    void openUrl(const QUrl& url);
};

// Records whether a widget has been shown while it lives, and runs onShow as it is shown.
class ShowRecorder : public QObject {
    Q_OBJECT

public:
    explicit ShowRecorder(QWidget* watched, std::function<void()> onShow = {});
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> fOnShow;
};

// Runs action once window is on screen: the way to act inside a modal window's own loop.
void whenVisible(QWidget* window, const std::function<void()>& action);
