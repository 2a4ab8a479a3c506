#pragma once

#include <QApplication>
#include <QLocale>
#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

class QTranslator;

// The application object: its title (the caption of every message box), the request
// to end, and the top-level error report. An exception that leaves a UI handler is
// shown in a message box and the program goes on.
class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    static TApplication* instance() { return static_cast<TApplication*>(QCoreApplication::instance()); }

    const QString& Title() const { return fTitle; }
    void setTitle(const QString& title);
    // Qt's own texts (the buttons of message boxes, the file dialogs) in the language of the
    // locale, from Qt's installed translations, and every window without a direction of its
    // own laid out in the locale's direction. False when Qt has no translations for that
    // language here: its texts then stay English.
    bool useQtTexts(const QLocale& locale);

    // Asks the program to end with the exit status; a running event loop returns.
    void Terminate(int exitStatus);
    bool Terminated() const { return fTerminated; }
    // Forgets an earlier request to end, so that one process can run the start-up again.
    void clearTerminated();
    // Runs the event loop unless the program has already been asked to end.
    int Run();

    bool notify(QObject* receiver, QEvent* event) override;
    // Shows the error in a message box; the one report for errors no handler caught.
    static void ShowException(const std::exception& error);

private:
    QString fTitle;
    QTranslator* fQtTexts;
    bool fTerminated = false;
    int fExitStatus = 0;
};

// Calls a UI handler, reporting an exception it raises instead of letting it unwind
// through the toolkit's code that called the handler. A handler that takes no
// arguments ignores those of the signal.
template <class Handler> auto guarded(Handler handler) {
    return [handler](auto&&... arguments) {
        try {
            if constexpr (std::is_invocable_v<Handler, decltype(arguments)...>)
                handler(std::forward<decltype(arguments)>(arguments)...);
            else
                handler();
        } catch (const std::exception& error) {
            TApplication::ShowException(error);
        }
    };
}
