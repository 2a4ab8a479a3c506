/*
 * Implements the main window, whose two workspace frames share one grid cell, and the owner of all
 * three windows. The first showing of the main window runs the start-up wait, in which the splash
 * serves events until a frame reports a loaded tree or the program is asked to end. TWindows makes
 * the windows, connects the frames' signals to them and sets the globals the other windows read,
 * clearing them when it goes. Closing the window asks each frame whether it may close, and only
 * then ends the application.
 */
#include "app/UMain.h"

#include "app/UAbout.h"
#include "app/USplash.h"
#include "classification/UDataset.h"
#include "core/UMessage.h"
#include "core/USettings.h"
#include "widgets/UApplication.h"
#include "widgets/UControls.h"
#include "workspaces/UArabicInterface.h"
#include "workspaces/UEnglishInterface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QProgressBar>

// Set and cleared by TWindows.
TformMainAr* formMainAr = nullptr;

TformMainAr::TformMainAr()
    : frameArabic(nullptr), frameEnglish1(nullptr), imgHeader(new TImage(this)), Image1(new TImage(this)) {
    setObjectName(QStringLiteral("formMainAr"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // The design size is where the window starts and the least it can be made.
    setMinimumSize(898, 670);
    resize(898, 670);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    imgHeader->setObjectName(QStringLiteral("imgHeader"));
    imgHeader->setGeometry(180, 0, 726, 114);
    imgHeader->loadPicture(QStringLiteral(":/art/header.svg"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(320, 40, 105, 105);
    frameArabic = new TframeArabic(this);
    frameEnglish1 = new TframeEnglish(this);
    // Both frames cover the whole window and grow with it; the load step hides one.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frameArabic, 0, 0);
    layout->addWidget(frameEnglish1, 0, 0);
}

TformMainAr::~TformMainAr() = default;

// The dataset is read before the splash appears, so the splash, the About dialog and both frames
// already carry its name. WaitForMoreEvents blocks between events rather than spinning, until
// loadSucceeded sets the splash's Tag to 1 or something calls Terminate.
bool TformMainAr::FormShow() {
    TApplication* application = TApplication::instance();
    nameDataset(readDataset(settings.DatabaseFile()));
    centreOnDesktop(*formSplash);
    formSplash->show();
    while (formSplash->Tag() == 0 && !application->Terminated())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    formSplash->hide();
    // Returning false leaves the main window hidden, and the program goes on to end.
    if (application->Terminated())
        return false;
    // The title is taken from the catalogue, which the load step has read by now.
    application->setTitle(systemMessage.get(QStringLiteral("MSG_APP_TITLE")));
    setWindowTitle(systemMessage.get(QStringLiteral("MSG_APP_TITLE")));
    return true;
}

// The same dataset, possibly empty, is passed to the splash, the About dialog and both frames in
// turn.
void TformMainAr::nameDataset(const std::optional<TDataset>& dataset) {
    formSplash->nameDataset(dataset);
    formAbout1->showDataset(dataset);
    frameArabic->nameDataset(dataset);
    frameEnglish1->nameDataset(dataset);
}

// fShownBefore is set before FormShow runs, so a show call made during the nested wait goes
// straight through. When FormShow fails, QWidget::setVisible is never called and the window stays
// hidden. Every later call skips the wait.
void TformMainAr::setVisible(bool visible) {
    if (visible && !fShownBefore) {
        fShownBefore = true;
        if (!FormShow())
            return;
        centreOnDesktop(*this);
    }
    QWidget::setVisible(visible);
}

void TformMainAr::connectFrames(TformSplash& splash, TformAbout1& about) {
    for (TWorkspaceFrame* frame : std::initializer_list<TWorkspaceFrame*>{frameArabic, frameEnglish1}) {
        connect(frame, &TWorkspaceFrame::loadProgress, splash.progressInitialize, &QProgressBar::setValue);
        // The lambda runs with the splash as its context, so the connection ends when the splash
        // is destroyed.
        connect(frame, &TWorkspaceFrame::loadSucceeded, &splash, [&splash] { splash.setTag(1); });
        // showModally blocks until the About dialog is closed.
        connect(frame, &TWorkspaceFrame::aboutRequested, &about, &TformAbout1::showModally);
        connect(frame, &TWorkspaceFrame::closeRequested, this, &TformMainAr::closeForm);
    }
}

void TformMainAr::closeForm() { close(); }

// A frame that refuses keeps the window open, and no later frame is asked. Only when every frame
// agrees does the application end, with status 0.
void TformMainAr::closeEvent(QCloseEvent* event) {
    for (TWorkspaceFrame* frame : std::initializer_list<TWorkspaceFrame*>{frameArabic, frameEnglish1})
        if (!frame->mayClose()) {
            event->ignore();
            return;
        }
    event->accept();
    TApplication::instance()->Terminate(0);
}

// The main window is made first, as its members order it; connectFrames needs all three windows,
// and the globals are set only after the wiring is done.
TWindows::TWindows()
    : fMain(std::make_unique<TformMainAr>()), fSplash(std::make_unique<TformSplash>()),
      fAbout(std::make_unique<TformAbout1>()) {
    fMain->connectFrames(*fSplash, *fAbout);
    formMainAr = fMain.get();
    formSplash = fSplash.get();
    formAbout1 = fAbout.get();
}

// The globals are cleared in the body, before the members are destroyed in reverse order: the
// About dialog, then the splash, then the main window.
TWindows::~TWindows() {
    formAbout1 = nullptr;
    formSplash = nullptr;
    formMainAr = nullptr;
}
