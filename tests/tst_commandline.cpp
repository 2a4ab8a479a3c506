// velmora's command line: the program started on another data folder with --data, that
// folder's faults met as the start-up meets them, and the arguments it refuses.

#include "app/UCommandLine.h"
#include "app/UMain.h"
#include "core/UMessage.h"
#include "tests/support/ProgramDriver.h"
#include "widgets/UTreeView.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// What a data folder of the test holds; a file in its place, or a folder no one may open.
enum class FolderContent { Complete, NoDatabase, NoCatalogues, Nothing, File, Unreadable };

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Run as over SSH: no display and no platform chosen for Qt.
ProgramRun runProgram(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELMORA_PROGRAM), arguments);
    if (!process.waitForFinished(60000))
        qFatal("velmora did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// What the program writes to standard error while run runs.
QString standardErrorOf(const std::function<void()>& run) {
    QTemporaryFile caught;
    if (!caught.open())
        qFatal("cannot make a file for standard error");
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(caught.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    caught.seek(0);
    return QString::fromLocal8Bit(caught.readAll());
}

void copyFile(const QString& from, const QString& to) {
    if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to))
        qFatal("cannot copy %s to %s", qPrintable(from), qPrintable(to));
}

} // namespace

Q_DECLARE_METATYPE(FolderContent)
Q_DECLARE_METATYPE(TLanguage)

class CommandLineTests : public QObject {
    Q_OBJECT

    const TestCatalogues fCatalogues;
    const FixtureDatabase fDatabase{sampleDatabaseSql()};
    QTemporaryDir fRoot;
    const QString fStartFolder = QDir::currentPath();

    // Lays out a data folder below the test's root with what content says.
    QString makeDataFolder(const QString& name, FolderContent content) const {
        const QString folder = fRoot.filePath(name);
        if (content == FolderContent::Complete || content == FolderContent::NoDatabase) {
            copyFile(fCatalogues.file(LangArabic), folder + "/lang/arabic.txt");
            copyFile(fCatalogues.file(LangEnglish), folder + "/lang/english.txt");
        }
        if (content == FolderContent::Complete || content == FolderContent::NoCatalogues ||
            content == FolderContent::Unreadable)
            copyFile(fDatabase.path(), folder + "/database/KAVDB");
        if (content == FolderContent::Unreadable)
            QFile::setPermissions(folder, {});
        if (content == FolderContent::File) {
            QFile file(folder);
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot make %s", qPrintable(folder));
        }
        return folder;
    }

private slots:
    void cleanup() {
        settings.setDataFolder(QStringLiteral("data"));
        TApplication::instance()->clearTerminated();
        QDir::setCurrent(fStartFolder);
    }

    void dataFolder_data() {
        QTest::addColumn<FolderContent>("content");
        QTest::addColumn<bool>("relative"); // named from the working folder, else by its full path
        QTest::addColumn<TLanguage>("language");
        // The start-up's message, or null when it goes through; %1 stands for the absolute
        // path of the folder (of the database, for a missing database).
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("named"); // the message names the path, in English on standard error too
        const QString cannotRead = QStringLiteral("The interface texts could not be read.\nCannot open file");
        QTest::newRow("complete folder") << FolderContent::Complete << false << LangArabic << QString() << false;
        QTest::newRow("complete folder named from the working folder")
            << FolderContent::Complete << true << LangArabic << QString() << false;
        QTest::newRow("catalogues missing")
            << FolderContent::NoCatalogues << false << LangArabic << cannotRead << false;
        for (const TLanguage language : {LangArabic, LangEnglish}) {
            const char* name = language == LangArabic ? "Arabic" : "English";
            const QString folderFault = builtInMessage(language, "MSG_STARTUP_DATA_FOLDER");
            QTest::addRow("no such folder, %s", name)
                << FolderContent::Nothing << false << language << folderFault << true;
            QTest::addRow("no such folder, named from the working folder, %s", name)
                << FolderContent::Nothing << true << language << folderFault << true;
            QTest::addRow("a file, named from the working folder, %s", name)
                << FolderContent::File << true << language << folderFault << true;
            QTest::addRow("a folder no one may open, %s", name)
                << FolderContent::Unreadable << true << language << folderFault << true;
            QTest::addRow("database missing, named from the working folder, %s", name)
                << FolderContent::NoDatabase << true << language
                << TestCatalogues::text(language, "MSG_ARABIC_DB_MISSING") << true;
        }
    }
    // The folder's catalogue, read by its path, must show in the titles, its database in the
    // tree; a folder the start-up cannot use ends it as a start-up without the default folder
    // ends: one message, status 1, no main window, nothing written. A folder or database it
    // cannot read is named by its absolute path, however it was named.
    void dataFolder() {
        QFETCH(FolderContent, content);
        QFETCH(bool, relative);
        QFETCH(TLanguage, language);
        QFETCH(QString, message);
        QFETCH(bool, named);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',');
        const QString folder = makeDataFolder(name, content);
        const auto readableAgain =
            qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        if (content == FolderContent::Unreadable && QFileInfo(folder).isReadable())
            QSKIP("run by a user who may read any folder");
        QDir::setCurrent(fRoot.path());
        QCOMPARE(applyCommandLine({"velmora", "--data", relative ? name : folder}), std::nullopt);
        QCOMPARE(settings.DatabaseFile(), (relative ? name : folder) + "/database/KAVDB");

        MessageBoxAnswerer answerer;
        std::unique_ptr<TWindows> windows;
        const QString standardError = standardErrorOf([&] { windows = startUp(language); });

        if (message.isNull()) {
            QCOMPARE(answerer.texts(), QStringList());
            QVERIFY(formMainAr->isVisible());
            QCOMPARE(formMainAr->windowTitle(), TestCatalogues::text(language, "MSG_APP_TITLE"));
            QVERIFY(control<TTreeView>(chosenFrame(language), "treeOccupations").Items().Count() > 0);
            return;
        }
        QCOMPARE(answerer.messages().size(), 1);
        const QString shown = answerer.messages().first().text;
        if (named) {
            const QString path = content == FolderContent::NoDatabase ? folder + "/database/KAVDB" : folder;
            QCOMPARE(shown, message.arg(path));
            const QString english = content == FolderContent::NoDatabase
                                        ? builtInMessage(LangEnglish, "MSG_ARABIC_DB_MISSING")
                                        : builtInMessage(LangEnglish, "MSG_STARTUP_DATA_FOLDER");
            QVERIFY2(standardError.contains("velmora: " + english.arg(path)), qPrintable(standardError));
        } else
            QVERIFY2(shown.startsWith(message), qPrintable(shown));
        QCOMPARE(requestedExitStatus(), 1);
        QVERIFY(!formMainAr->isVisible());
        QCOMPARE(QFileInfo::exists(folder + "/database/KAVDB"),
                 content == FolderContent::NoCatalogues || content == FolderContent::Unreadable);
        QCOMPARE(QFileInfo::exists(folder), content != FolderContent::Nothing);
    }

    void arguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // what standard output holds, or empty for nothing
        QTest::addColumn<QString>("err"); // the error standard error holds, or empty for none
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "velmora: Unknown option 'bogus'.";
        QTest::newRow("--data without its folder") << QStringList{"--data"} << 2 << ""
                                                   << "velmora: Missing value after '--data'.";
        QTest::newRow("--data with an empty folder name") << QStringList{"--data", ""} << 2 << ""
                                                          << "velmora: The data folder named by --data is empty.";
        QTest::newRow("an argument") << QStringList{"data"} << 2 << ""
                                     << "velmora: Unexpected argument 'data'.";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "--data <folder>"
                                << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "velmora " VELMORA_VERSION "\n"
                                   << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "--data <folder>"
                            << "";
        QTest::newRow("--help after a window-system option")
            << QStringList{"-platform", "xcb", "-reverse", "--help"} << 0 << "--data <folder>"
            << "";
        QTest::newRow("--version after a window-system option")
            << QStringList{"-style", "fusion", "--version"} << 0 << "velmora " VELMORA_VERSION "\n"
            << "";
    }
    // Answered before any window is made, with no display: the usage goes with every refusal.
    void arguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const ProgramRun run = runProgram(arguments);
        QCOMPARE(run.exitCode, status);
        QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.contains(out), qPrintable(run.out));
        // Qt may warn on standard error of the process (about its runtime folder, say).
        QVERIFY2(err.isEmpty() ? !run.err.contains("velmora:") : run.err.contains(err), qPrintable(run.err));
        QCOMPARE(run.err.contains("Usage: ") && run.err.contains("--data <folder>"), status == 2);
    }
};

int main(int argc, char** argv) { return runWidgetTest<CommandLineTests>(argc, argv); }

#include "tst_commandline.moc"
