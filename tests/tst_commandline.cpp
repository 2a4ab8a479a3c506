// velmora's command line: the program started on another data folder with --data, that
// folder's faults met as the start-up meets them, and the arguments it refuses.

#include "app/UCommandLine.h"
#include "app/UMain.h"
#include "tests/support/ProgramDriver.h"
#include "widgets/UTreeView.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// What a data folder of the test holds.
enum class FolderContent { Complete, NoDatabase, NoCatalogues, Nothing };

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runProgram(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(VELMORA_PROGRAM), arguments);
    if (!process.waitForFinished(60000))
        qFatal("velmora did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

void copyFile(const QString& from, const QString& to) {
    if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to))
        qFatal("cannot copy %s to %s", qPrintable(from), qPrintable(to));
}

} // namespace

Q_DECLARE_METATYPE(FolderContent)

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
        if (content == FolderContent::Complete || content == FolderContent::NoCatalogues)
            copyFile(fDatabase.path(), folder + "/database/KAVDB");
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
        QTest::addColumn<bool>("relative");   // named from the working folder, else by its full path
        QTest::addColumn<QString>("message"); // the start-up's message, or null when it goes through
        const QString cannotRead = QStringLiteral("The interface texts could not be read.\nCannot open file");
        QTest::newRow("complete folder") << FolderContent::Complete << false << QString();
        QTest::newRow("complete folder named from the working folder") << FolderContent::Complete << true << QString();
        QTest::newRow("no such folder") << FolderContent::Nothing << false << cannotRead;
        QTest::newRow("no such folder, named from the working folder") << FolderContent::Nothing << true << cannotRead;
        QTest::newRow("catalogues missing") << FolderContent::NoCatalogues << false << cannotRead;
        QTest::newRow("database missing")
            << FolderContent::NoDatabase << false << TestCatalogues::text(LangArabic, "MSG_ARABIC_DB_MISSING");
    }
    // The folder's catalogue, read by its path, must show in the titles, its database in the
    // tree; a folder the start-up cannot use ends it as a start-up without the default folder
    // ends: one message, status 1, no main window, nothing written.
    void dataFolder() {
        QFETCH(FolderContent, content);
        QFETCH(bool, relative);
        QFETCH(QString, message);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',');
        const QString folder = makeDataFolder(name, content);
        QDir::setCurrent(fRoot.path());
        QCOMPARE(applyCommandLine({"velmora", "--data", relative ? name : folder}), std::nullopt);
        QCOMPARE(settings.DatabaseFile(), (relative ? name : folder) + "/database/KAVDB");

        MessageBoxAnswerer answerer;
        const auto windows = startUp(LangArabic);

        if (message.isNull()) {
            QCOMPARE(answerer.texts(), QStringList());
            QVERIFY(formMainAr->isVisible());
            QCOMPARE(formMainAr->windowTitle(), TestCatalogues::text(LangArabic, "MSG_APP_TITLE"));
            QVERIFY(control<TTreeView>(chosenFrame(LangArabic), "treeOccupations").Items().Count() > 0);
            return;
        }
        QCOMPARE(answerer.messages().size(), 1);
        QVERIFY2(answerer.messages().first().text.startsWith(message), qPrintable(answerer.messages().first().text));
        QCOMPARE(requestedExitStatus(), 1);
        QVERIFY(!formMainAr->isVisible());
        QCOMPARE(QFileInfo::exists(folder + "/database/KAVDB"), content == FolderContent::NoCatalogues);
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
    }
    // Answered before any window is made: the usage goes with every refusal.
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
