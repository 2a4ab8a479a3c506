// The start-up of the real windows: the language chosen on the splash, the progress shown
// while the tree loads, the titles once it has loaded, every way the start-up gives up, and
// that a start on a large database makes no temporary file.

#include "app/UMain.h"
#include "app/USplash.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/ServeUntil.h"
#include "widgets/UTreeView.h"
#include "workspaces/UCodeTitlesPage.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QFile>
#include <QProgressBar>
#include <array>
#include <sys/inotify.h>
#include <unistd.h>

Q_DECLARE_METATYPE(TLanguage)

namespace {

// One value the splash's progress bar took, and what was on screen when it did.
struct ProgressStep {
    int value;
    bool splashVisible;
    bool mainVisible;
};

void setCatalogueFile(TLanguage language, const QString& fileName) {
    if (language == LangArabic)
        settings.setArabicResFile(fileName);
    else
        settings.setEnglishResFile(fileName);
}

// Counts the files made in a folder while it lives. SQLite unlinks a temporary file as soon
// as it has opened it, so only a watch sees it made.
class FilesMadeIn {
public:
    explicit FilesMadeIn(const QString& folder) : fWatch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fWatch < 0 || inotify_add_watch(fWatch, QFile::encodeName(folder).constData(), IN_CREATE) < 0)
            qFatal("cannot watch %s", qPrintable(folder));
    }
    ~FilesMadeIn() { close(fWatch); }
    FilesMadeIn(const FilesMadeIn&) = delete;
    FilesMadeIn& operator=(const FilesMadeIn&) = delete;

    int count() {
        alignas(inotify_event) std::array<char, 4096> events{};
        for (ssize_t size; (size = read(fWatch, events.data(), events.size())) > 0;)
            for (ssize_t at = 0; at < size; ++fMade) {
                const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return fMade;
    }

private:
    const int fWatch;
    int fMade = 0;
};

// Occupations whose records, in code order, are larger than the engine's default page
// cache (2 MiB), past which it spills a sort to temporary files unless told to keep it in
// memory: 3,000 rows of about 2 KB, inserted backwards so the sort has work to do.
QString occupationsSortedBeyondTheCache() {
    return QStringLiteral(
        "with recursive n(i) as (select 3000 union all select i - 1 from n where i > 1) "
        "insert into occupation select 100 + i, printf('9%06d', i), 'مهنة ' || i, 'Occupation ' || i, 'Métier ' || i,"
        " 'وصف ' || i || '. ' || replace(hex(zeroblob(400)), '0', 'word '), 'Describes ' || i, 'Décrit ' || i,"
        " '' from n;");
}

} // namespace

class StartUpTests : public QObject {
    Q_OBJECT

    TestCatalogues fCatalogues;
    // Where the engine puts its temporary files (SQLITE_TMPDIR); it reads the variable once,
    // so the folder serves the whole class.
    QTemporaryDir fEngineTemporaries;

private slots:
    void initTestCase() {
        QVERIFY(fEngineTemporaries.isValid());
        qputenv("SQLITE_TMPDIR", QFile::encodeName(fEngineTemporaries.path()));
    }
    void init() { fCatalogues.use(); }
    void cleanup() { TApplication::instance()->clearTerminated(); }

    void languageChoice_data() {
        QTest::addColumn<TLanguage>("language");
        QTest::newRow("Enter on the untouched list: Arabic") << LangArabic;
        QTest::newRow("English Language chosen") << LangEnglish;
    }
    void languageChoice() {
        QFETCH(TLanguage, language);
        const FixtureDatabase database(sampleDatabaseSql());
        settings.setDatabaseFile(database.path());
        // The other catalogue cannot be read: the start-up gets through only by reading the chosen one.
        setCatalogueFile(language == LangArabic ? LangEnglish : LangArabic, fCatalogues.folder() + "/absent.txt");
        MessageBoxAnswerer answerer;
        QList<ProgressStep> steps;
        bool splashVisibleAsMainShows = true;
        std::unique_ptr<ShowRecorder> mainShows;
        const auto windows = startUp(language, [&] {
            QObject::connect(formSplash->progressInitialize, &QProgressBar::valueChanged, formSplash, [&](int value) {
                steps.append({value, formSplash->isVisible(), formMainAr->isVisible()});
            });
            mainShows =
                std::make_unique<ShowRecorder>(formMainAr, [&] { splashVisibleAsMainShows = formSplash->isVisible(); });
        });

        QCOMPARE(answerer.texts(), QStringList());
        QVERIFY(!TApplication::instance()->Terminated());
        QCOMPARE(settings.Language(), language);
        QVERIFY(formMainAr->isVisible());
        QVERIFY(!formSplash->isVisible());
        QVERIFY(!splashVisibleAsMainShows);
        QVERIFY(chosenFrame(language).isVisible());
        QVERIFY(otherFrame(language).isHidden());

        // 10 as the load starts, 30 once the records are read, then up to 100 as the tree fills.
        QVERIFY(steps.size() > 3);
        QCOMPARE(steps[0].value, 10);
        QCOMPARE(steps[1].value, 30);
        QCOMPARE(steps.last().value, 100);
        for (qsizetype i = 1; i < steps.size(); ++i)
            QVERIFY2(steps[i].value > steps[i - 1].value, qPrintable(QString::number(steps[i].value)));
        for (const ProgressStep& step : steps) {
            QVERIFY(step.splashVisible);
            QVERIFY(!step.mainVisible);
        }

        const QString title = TestCatalogues::text(language, "MSG_APP_TITLE");
        QCOMPARE(TApplication::instance()->Title(), title);
        QCOMPARE(formMainAr->windowTitle(), title);
        QCOMPARE(formSplash->windowTitle(), title);
    }

    void failedStartUp_data() {
        QTest::addColumn<QString>("databaseSql");     // a null text: no database file at all
        QTest::addColumn<QString>("arabicCatalogue"); // a null text: the test catalogue
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("wholeMessage"); // else the message begins with it
        QTest::addColumn<bool>("treeEmpty");

        const QString withoutOccupations = QString(kClassificationSchema).section(u';', 1);
        QTest::newRow("database without the occupation table")
            << withoutOccupations << QString() << "Database could not be initialized" << true << true;
        QTest::newRow("no database file")
            << QString() << QString() << TestCatalogues::text(LangArabic, "MSG_ARABIC_DB_MISSING") << true << true;
        const QString cannotRead = QStringLiteral("The interface texts could not be read.\nCannot open file \"%1\"");
        const QString absentCatalogue = fCatalogues.folder() + "/absent.txt";
        QTest::newRow("no catalogue file")
            << sampleDatabaseSql() << absentCatalogue << cannotRead.arg(absentCatalogue) << false << true;
        QTest::newRow("catalogue is a folder")
            << sampleDatabaseSql() << fCatalogues.folder() << cannotRead.arg(fCatalogues.folder()) << false << true;
        QTest::newRow("first cross-reference fill fails")
            << sampleDatabaseSql() + "drop table A2I; create table A2I (id, int_code, ar_code, int_title, ar_title);"
                                     "insert into A2I values ('x', '2221', '2221013', 'Nursing', 'ممرض');"
            << QString() << "The cross-reference tables could not be read." << true << false;
        QTest::newRow("tree load fails: no occupations")
            << kClassificationSchema << QString() << "System has failed loading data!! System will be shutting down"
            << true << true;
    }
    void failedStartUp() {
        QFETCH(QString, databaseSql);
        QFETCH(QString, arabicCatalogue);
        QFETCH(QString, message);
        QFETCH(bool, wholeMessage);
        QFETCH(bool, treeEmpty);
        const FixtureDatabase database(databaseSql);
        const QString databaseFile = databaseSql.isNull() ? database.folder() + "/absent.db" : database.path();
        settings.setDatabaseFile(databaseFile);
        if (!arabicCatalogue.isNull())
            settings.setArabicResFile(arabicCatalogue);
        MessageBoxAnswerer answerer;
        std::unique_ptr<ShowRecorder> mainShows;
        const auto windows = startUp(LangArabic, [&] { mainShows = std::make_unique<ShowRecorder>(formMainAr); });

        QCOMPARE(answerer.messages().size(), 1);
        const QString shown = answerer.messages().first().text;
        if (wholeMessage)
            QCOMPARE(shown, QString(message).replace(QStringLiteral("%1"), databaseFile));
        else
            QVERIFY2(shown.startsWith(message), qPrintable(shown));
        QVERIFY(TApplication::instance()->Terminated());
        QVERIFY(requestedExitStatus() > 0);
        QVERIFY(!mainShows->shown);
        QVERIFY(!formMainAr->isVisible());
        QVERIFY(!formSplash->isVisible());
        if (treeEmpty)
            QCOMPARE(control<TTreeView>(chosenFrame(LangArabic), "treeOccupations").Items().Count(), 0);
        QCOMPARE(QFile::exists(databaseFile), !databaseSql.isNull()); // opening never makes a database
    }

    // Reading the occupations in code order, for the tree and again for the coder's index,
    // sorts in memory: a start makes no file anywhere.
    void startMakesNoTemporaryFile() {
        const FixtureDatabase database(sampleDatabaseSql() + occupationsSortedBeyondTheCache());
        settings.setDatabaseFile(database.path());
        MessageBoxAnswerer answerer;
        FilesMadeIn engineTemporaries(fEngineTemporaries.path());
        const auto windows = startUp(LangEnglish);
        const auto* coderPage = chosenFrame(LangEnglish).findChild<TCodeTitlesPage*>();
        QVERIFY(serveUntil([coderPage] { return coderPage->indexReady(); }, 120000));

        QCOMPARE(answerer.texts(), QStringList());
        QCOMPARE(control<TTreeView>(chosenFrame(LangEnglish), "treeOccupations").Items().Count(),
                 sampleOccupations().size() + 3000);
        QCOMPARE(engineTemporaries.count(), 0);
    }

    // An error the program did not raise itself, running out of memory say, that leaves the
    // load step still ends the program with a message and status 1, not with the splash up.
    void foreignErrorEndsTheStartUp() {
        const FixtureDatabase database(sampleDatabaseSql());
        settings.setDatabaseFile(database.path());
        MessageBoxAnswerer answerer;
        std::unique_ptr<ShowRecorder> mainShows;
        const auto windows = startUp(LangArabic, [&] {
            mainShows = std::make_unique<ShowRecorder>(formMainAr);
            // The load step's last act is to set the splash's caption.
            QObject::connect(formSplash, &QWidget::windowTitleChanged, formSplash, [] { throw std::bad_alloc(); });
        });

        QCOMPARE(answerer.texts(), QStringList{"Velmora could not start."});
        QCOMPARE(answerer.messages().first().reason, "There is not enough memory.");
        QCOMPARE(requestedExitStatus(), 1);
        QVERIFY(!mainShows->shown);
        QVERIFY(!formSplash->isVisible());
    }
};

int main(int argc, char** argv) { return runWidgetTest<StartUpTests>(argc, argv); }

#include "tst_startup.moc"
