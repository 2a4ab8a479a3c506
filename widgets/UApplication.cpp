#include "widgets/UApplication.h"

#include "platform/UException.h"
#include "widgets/UMessageBox.h"

#include <QFont>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QThread>
#include <QTranslator>

namespace {

// The platform's style, with the buttons of dialogs (message boxes, file dialogs) drawn
// without icons: with one, a right-to-left button draws its Arabic text cut off at its edge.
class TDialogButtonsStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv), fQtTexts(new QTranslator(this)) {
    setStyle(new TDialogButtonsStyle); // the application owns it
    // Noto Sans covers Latin and French; Noto Sans Arabic takes over for Arabic script.
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic")});
    font.setPixelSize(11);
    setFont(font);
}

void TApplication::setTitle(const QString& title) {
    fTitle = title;
    setApplicationDisplayName(title);
}

bool TApplication::useQtTexts(const QLocale& locale) {
    removeTranslator(fQtTexts);
    // Set, not left to Qt's guess from the translations, so that a missing translation
    // still lays the dialogs out in the language's direction.
    setLayoutDirection(locale.textDirection());
    const bool found = fQtTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (found)
        installTranslator(fQtTexts);
    return found;
}

void TApplication::Terminate(int exitStatus) {
    fTerminated = true;
    fExitStatus = exitStatus;
    // Only a running event loop is told to return. Told while none runs (the start-up's
    // wait serves events without one), Qt keeps the request, and every modal loop started
    // later returns at once, unanswered, even after clearTerminated.
    if (QThread::currentThread()->loopLevel() > 0)
        exit(exitStatus);
}

void TApplication::clearTerminated() {
    fTerminated = false;
    fExitStatus = 0;
}

int TApplication::Run() { return fTerminated ? fExitStatus : exec(); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

void TApplication::ShowException(const std::exception& error) {
    const auto* ownError = dynamic_cast<const Exception*>(&error);
    ShowMessage(ownError ? ownError->Message() : QString::fromLocal8Bit(error.what()));
}
