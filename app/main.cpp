#include "app/UCommandLine.h"
#include "app/UMain.h"
#include "widgets/UApplication.h"

#include <QCoreApplication>

// The command line is read first, with no window system, and may name another data folder
// (--data); then the start-up, all on the UI thread:
//  1. TWindows makes formMainAr (with both frames), formSplash and formAbout1, hidden,
//     and connects the frames' signals to them.
//  2. The first formMainAr->show() runs TformMainAr::FormShow, which shows the splash and
//     runs the whole start-up in a nested event loop until the splash's Tag is set or the
//     program is asked to end; only then does the main window come on screen.
//  3. In that loop TformSplash::btnOkClick sets the language and starts tmrSplash, whose
//     tmrSplashTimer loads the catalogue and calls the chosen frame's initilaize (tree
//     controller, database, buildTree starting the loader, cross-reference queries) and
//     prepare, then shows that frame.
//  4. The loader's hand-offs reach the frame's treeLoaderProgress (loadProgress: the
//     splash's bar) and treeLoaderExit: loadSucceeded sets the splash's Tag and ends the
//     loop; a failed load shows its message and ends the program.
//  5. application.Run() then runs the event loop until the main window is closed.
int main(int argc, char** argv) {
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // A window system is needed only once the command line has been read: --help over SSH,
    // with no display, answers rather than aborting.
    std::optional<int> status;
    {
        const QCoreApplication commandLine(argc, argv);
        status = applyCommandLine(QCoreApplication::arguments());
    }
    if (status)
        return *status;
    TApplication application(argc, argv);
    application.setTitle(QStringLiteral("Velmora"));
    TWindows windows;
    formMainAr->show();
    return application.Run();
}
