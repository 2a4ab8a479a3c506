#pragma once

// Drives the program's real windows for the widget tests: the start-up with the splash
// answered, the controls found by name, what the grids and the tree show, typing and
// clicking, and a program started once for a whole test class.

#include "core/USettings.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/SampleData.h"
#include "tests/support/UserStandIns.h"
#include "widgets/UApplication.h"

#include <QObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

class QTabWidget;
class TStringGrid;
class TTreeNode;
class TTreeView;
class TWindows;
class TWorkspaceFrame;

// Makes the three windows and runs the real start-up: the catalogue of any earlier start-up
// is forgotten, the splash is answered with the language (Arabic by Enter on the untouched
// list, English by choosing it and pressing Ok) and the main window is shown, which returns
// once the load has ended one way or the other. beforeShow runs once the windows exist.
// Qt's model tester watches every grid and tree of both frames from the start.
std::unique_ptr<TWindows> startUp(TLanguage language, const std::function<void()>& beforeShow = {});

// Puts Qt's model tester (failures reported as test failures) on the model of every grid
// and tree under parent, for as long as the model lives.
void testModelsUnder(const QObject& parent);

// The status the program was asked to end with, or -1 while it has not been asked to end.
int requestedExitStatus();

TWorkspaceFrame& chosenFrame(TLanguage language);
TWorkspaceFrame& otherFrame(TLanguage language);
QTabWidget& pagesOf(TLanguage language);
// The side button at place 0 to 5 (Browse, Search, ASCO to ISCO, ISCO to ASCO, About, Close).
QString sideButtonName(TLanguage language, int place);

// A control found by its name under parent; a missing one is a mistake in the test.
template <class Control> Control& control(const QObject& parent, const QString& name) {
    auto* found = parent.findChild<Control*>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return *found;
}

QStringList gridRow(const TStringGrid& grid, int row);
// Every row below the header row.
QList<QStringList> gridRows(const TStringGrid& grid);
// The texts of a column below the header row.
QStringList gridColumn(const TStringGrid& grid, int column);
// The tree node whose occupation has the code, or nullptr.
TTreeNode* nodeWithCode(TTreeView& tree, const QString& code);

// Types the text into the widget key by key, Arabic letters included.
void typeText(QWidget* widget, const QString& text);

// A double-click as the window system delivers it: press, release, double-click, release.
void doubleClickAt(QWidget* widget, QPoint position);

// A program started over the sample database, with any more rows a test class needs, its
// message boxes answered.
class RunningProgram {
public:
    explicit RunningProgram(TLanguage language, const QString& moreRows = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    const FixtureDatabase database;
    const TestCatalogues catalogues;
    const QTemporaryDir memoryFolder; // the program's coding memory, fresh for each program
    MessageBoxAnswerer answerer;

private:
    std::unique_ptr<TWindows> fWindows;
};

// A test class over a program in one language. The start-up takes about a second, so the
// test functions share one program, each leaving it usable for the next; a function that
// needs the program as it first comes on screen asks for a fresh one.
class ProgramTests : public QObject {
    Q_OBJECT

public:
    // moreRows: SQL that adds rows to the sample database of every program started.
    explicit ProgramTests(TLanguage language, QString moreRows = {})
        : fLanguage(language), fMoreRows(std::move(moreRows)) {}
    ~ProgramTests() override;

protected:
    TLanguage language() const { return fLanguage; }
    RunningProgram& program() const { return *fProgram; }
    // Starts the program again unless no test function has used it yet.
    void useFreshProgram();
    // Counts the program as used from now on: a subclass's init that drives it calls this,
    // so that the function after it still gets a fresh program when it asks for one.
    void markProgramUsed() { fProgramUsed = true; }
    TWorkspaceFrame& frame() const { return chosenFrame(fLanguage); }
    template <class Control> Control& get(const QString& name) const { return control<Control>(frame(), name); }
    QString text(const QString& key) const { return TestCatalogues::text(fLanguage, key); }
    QStringList texts(const QStringList& keys) const { return TestCatalogues::texts(fLanguage, keys); }
    // Clicks the side button at place (see sideButtonName).
    void clickSideButton(int place) const;
    int currentPage() const;

private slots:
    void initTestCase();
    // Marks the program as used; a subclass that has its own cleanup calls this one.
    void cleanup();
    void cleanupTestCase();

private:
    void startProgram();

    TLanguage fLanguage;
    QString fMoreRows;
    std::unique_ptr<RunningProgram> fProgram;
    bool fProgramUsed = false;
};

// The main of a widget test: the program's own application object, then the one test
// class, made with arguments (the language the executable was built for, say).
template <class Tests, class... Arguments> int runWidgetTest(int argc, char** argv, Arguments... arguments) {
    // What the program keeps for the user (the page's layout) goes to a folder of its own.
    QStandardPaths::setTestModeEnabled(true);
    TApplication application(argc, argv);
    application.setTitle(QStringLiteral("Velmora"));
    Tests tests(arguments...);
    return QTest::qExec(&tests, argc, argv);
}
