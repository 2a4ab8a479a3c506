// The user interrupting the program at awkward moments: keys pressed again and again on the
// splash while the tree loads, the splash closed before and during the load, and the main
// window closed while a search runs. Each run ends cleanly, the start-up runs once.

#include "app/UMain.h"
#include "app/USplash.h"
#include "core/UMessage.h"
#include "tests/support/HostileData.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/ServeUntil.h"
#include "widgets/UTreeView.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kPresses = 50;
constexpr int kCloses = 50;
constexpr int kClosesPerStartUp = 5;
// Status the hang guard ends a start-up with that would otherwise wait for ever.
constexpr int kHung = 99;

// The sample database and enough further occupations that the load makes more progress
// reports than the test presses keys.
QString longLoadSql() {
    QString sql = sampleDatabaseSql();
    for (int place = 1; place <= kPresses + 10; ++place)
        sql += occupationRow(100 + place, QStringLiteral("9%1").arg(place, 3, 10, QChar(u'0')));
    return sql;
}

int occupationCount() { return static_cast<int>(sampleOccupations().size()) + kPresses + 10; }

int nodeCount(TTreeNode* node) {
    int count = 0;
    for (; node; node = node->getNextSibling())
        count += 1 + nodeCount(node->getFirstChild());
    return count;
}

// Makes the windows and shows the main window, with the splash left to the test; a
// start-up still waiting after the guard's time is ended with status kHung, so a hang
// fails the test instead of stopping it.
std::unique_ptr<TWindows> startUpUnanswered(const std::function<void()>& onSplash) {
    systemMessage = TSystemMessage();
    TApplication::instance()->clearTerminated();
    auto windows = std::make_unique<TWindows>();
    QTimer::singleShot(0, formSplash, onSplash);
    QTimer::singleShot(20000, formSplash, [] {
        if (formSplash->Tag() == 0 && !TApplication::instance()->Terminated())
            TApplication::instance()->Terminate(kHung);
    });
    formMainAr->show();
    return windows;
}

} // namespace

class InterruptionTests : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TApplication::instance()->clearTerminated(); }

    // Enter and Esc pressed again and again while the tree loads: each report of the load
    // runs in a hand-off from the loader, and a second load step started there would tear
    // the running load down under it.
    void keysOnTheSplashDuringTheLoad() {
        DataFolder folder;
        folder.writeDatabase(longLoadSql());
        MessageBoxAnswerer answerer;
        QList<int> progress;
        int enters = 0;
        int escapes = 0;
        const auto windows = startUp(LangArabic, [&] {
            QObject::connect(formSplash->progressInitialize, &QProgressBar::valueChanged, formSplash, [&](int value) {
                progress.append(value);
                if (enters == kPresses)
                    return;
                QTest::keyClick(formSplash, Qt::Key_Return);
                ++enters;
                QTest::keyClick(formSplash, Qt::Key_Escape);
                ++escapes;
            });
        });

        QCOMPARE(enters, kPresses);
        QCOMPARE(escapes, kPresses);
        QCOMPARE(answerer.texts(), QStringList());
        QVERIFY(!TApplication::instance()->Terminated());
        QVERIFY(formMainAr->isVisible());
        // One load: the bar climbs once from 10 to 100 ...
        QCOMPARE(progress.first(), 10);
        QCOMPARE(progress.last(), 100);
        for (qsizetype i = 1; i < progress.size(); ++i)
            QVERIFY2(progress[i] > progress[i - 1], qPrintable(QString::number(progress[i])));
        // ... one tree, one preparation of the frame.
        TWorkspaceFrame& frame = chosenFrame(LangArabic);
        QCOMPARE(nodeCount(control<TTreeView>(frame, "treeOccupations").Items().GetFirstNode()), occupationCount());
        QCOMPARE(control<QComboBox>(frame, "cmbOrder").count(), 5);
    }

    void closingTheSplash_data() {
        QTest::addColumn<bool>("duringTheLoad");
        QTest::newRow("before a language is chosen") << false;
        QTest::newRow("during the load") << true;
    }
    // The window manager's close on the splash ends the program with status 0, as Close does.
    void closingTheSplash() {
        QFETCH(bool, duringTheLoad);
        DataFolder folder;
        MessageBoxAnswerer answerer;
        std::unique_ptr<ShowRecorder> mainShows;
        const auto windows = startUpUnanswered([&] {
            mainShows = std::make_unique<ShowRecorder>(formMainAr);
            if (!duringTheLoad) {
                formSplash->close();
                return;
            }
            QObject::connect(formSplash->progressInitialize, &QProgressBar::valueChanged, formSplash,
                             [] { formSplash->close(); });
            QTest::keyClick(formSplash, Qt::Key_Return);
        });

        QCOMPARE(requestedExitStatus(), 0);
        QCOMPARE(answerer.texts(), QStringList());
        QVERIFY(!mainShows->shown);
        QVERIFY(!formSplash->isVisible());
        QCOMPARE(systemMessage.get(QStringLiteral("MSG_APP_TITLE")).isEmpty(), !duringTheLoad);
    }

    // The main window closed while a search runs, fifty times, each at another point of the
    // search: before its first report, or after one to four rounds of events served. Every
    // close ends the program with status 0. A start-up takes most of a second, so each one
    // serves five closes: after the first four the test shows the window again, after the
    // fifth the windows go while the search may still run, as they go when the program ends.
    void closingTheMainWindowDuringASearch() {
        DataFolder folder;
        for (int run = 0; run < kCloses / kClosesPerStartUp; ++run) {
            MessageBoxAnswerer answerer;
            auto windows = startUp(LangEnglish);
            QVERIFY(formMainAr->isVisible());
            TWorkspaceFrame& frame = chosenFrame(LangEnglish);
            for (int close = 0; close < kClosesPerStartUp; ++close) {
                control<QLineEdit>(frame, "edtSrchCode").setText(QString::number(close));
                QTest::mouseClick(&control<QPushButton>(frame, "btnSearch"), Qt::LeftButton);
                for (int round = 0; round < (run + close) % 5; ++round)
                    QCoreApplication::processEvents();
                formMainAr->closeForm();
                QVERIFY(!formMainAr->isVisible());
                QCOMPARE(requestedExitStatus(), 0);
                if (close + 1 < kClosesPerStartUp) {
                    TApplication::instance()->clearTerminated();
                    formMainAr->show();
                }
            }
            windows.reset();
            QCOMPARE(answerer.texts(), QStringList());
            TApplication::instance()->clearTerminated();
        }
    }
};

int main(int argc, char** argv) { return runWidgetTest<InterruptionTests>(argc, argv); }

#include "tst_interrupt.moc"
