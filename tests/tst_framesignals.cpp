// A workspace frame on its own, without the program's windows: what it tells its owner
// through its signals while the tree loads, and when About and Close are pressed.

#include "core/UMessage.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/ServeUntil.h"
#include "widgets/UTreeView.h"
#include "workspaces/UArabicInterface.h"
#include "workspaces/UEnglishInterface.h"

#include <QPushButton>
#include <QSignalSpy>

// Registers the language type so that QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(TLanguage)

namespace {

constexpr int kAboutButton = 4;
constexpr int kCloseButton = 5;

// Builds a bare frame of the given language, with no main window to own it.
std::unique_ptr<TWorkspaceFrame> makeFrame(TLanguage language) {
    if (language == LangArabic)
        return std::make_unique<TframeArabic>();
    return std::make_unique<TframeEnglish>();
}

} // namespace

class FrameSignals : public QObject {
    Q_OBJECT

    const TestCatalogues fCatalogues;
    // The catalogues and the fixture database are built once and shared by every row of every
    // slot; init reinstalls them before each one.
    const FixtureDatabase fDatabase{sampleDatabaseSql()};

private slots:
    void init() {
        fCatalogues.use();
        settings.setDatabaseFile(fDatabase.path());
        // A Close pressed in an earlier row may have set the terminated flag, so it is cleared
        // before each row.
        TApplication::instance()->clearTerminated();
    }

    void load_data() {
        QTest::addColumn<TLanguage>("language");
        QTest::newRow("Arabic") << LangArabic;
        QTest::newRow("English") << LangEnglish;
    }
    void load() {
        QFETCH(TLanguage, language);
        settings.setLanguage(language);
        // Reloads the message resources after the language changes, so the loaded messages match
        // that row's language.
        systemMessage = TSystemMessage();
        systemMessage.loadResourceFiles();
        MessageBoxAnswerer answerer;
        const std::unique_ptr<TWorkspaceFrame> frame = makeFrame(language);
        testModelsUnder(*frame);
        QSignalSpy progress(frame.get(), &TWorkspaceFrame::loadProgress);
        QSignalSpy succeeded(frame.get(), &TWorkspaceFrame::loadSucceeded);

        // The frame must be initialized before prepare starts the load. serveUntil then processes
        // events until loadSucceeded is emitted.
        QVERIFY(frame->initilaize());
        frame->prepare();
        QVERIFY(serveUntil([&succeeded] { return !succeeded.isEmpty(); }));

        QList<int> percents;
        for (const QList<QVariant>& report : progress)
            percents.append(report.at(0).toInt());
        const auto count = sampleOccupations().size();
        // With n sample occupations, there are n + 3 reports: they start at 10, end at 100, and
        // never go down.
        QCOMPARE(percents.size(), count + 3); // 10, 30, one per occupation, 100
        QCOMPARE(percents.first(), 10);
        QCOMPARE(percents.last(), 100);
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QCOMPARE(succeeded.size(), 1);
        QCOMPARE(control<TTreeView>(*frame, "treeOccupations").Items().Count(), count);
        // No message box may appear during a successful load.
        QCOMPARE(answerer.texts(), QStringList());
        QVERIFY(!TApplication::instance()->Terminated());
    }

    void sideButtons_data() {
        QTest::addColumn<TLanguage>("language");
        QTest::addColumn<int>("place");
        QTest::newRow("Arabic About") << LangArabic << kAboutButton;
        QTest::newRow("Arabic Close") << LangArabic << kCloseButton;
        QTest::newRow("English About") << LangEnglish << kAboutButton;
        QTest::newRow("English Close") << LangEnglish << kCloseButton;
    }
    void sideButtons() {
        QFETCH(TLanguage, language);
        QFETCH(int, place);
        const std::unique_ptr<TWorkspaceFrame> frame = makeFrame(language);
        QSignalSpy about(frame.get(), &TWorkspaceFrame::aboutRequested);
        QSignalSpy close(frame.get(), &TWorkspaceFrame::closeRequested);
        // Presses the side button of the frame on its own. The frame must emit exactly the
        // matching signal, and nothing else.
        QTest::mouseClick(&control<QPushButton>(*frame, sideButtonName(language, place)), Qt::LeftButton);
        QCOMPARE(about.size(), place == kAboutButton ? 1 : 0);
        QCOMPARE(close.size(), place == kCloseButton ? 1 : 0);
        QVERIFY(!TApplication::instance()->Terminated()); // the owner decides what follows
    }
};

int main(int argc, char** argv) { return runWidgetTest<FrameSignals>(argc, argv); }

#include "tst_framesignals.moc"
