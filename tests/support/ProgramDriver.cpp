/*
 * Runs the program's real windows for the widget tests. startUp puts the model tester on every
 * grid and tree, queues the splash answer and shows the main window. The other free functions find
 * frames, pages and side buttons by language, and read grids and tree nodes. RunningProgram points
 * the settings at a fixture database and a fresh memory file before it starts up. ProgramTests
 * keeps one such program across test functions and replaces it only when a function asks for a
 * fresh one after an earlier function has run.
 */
#include "tests/support/ProgramDriver.h"

#include "app/UMain.h"
#include "app/USplash.h"
#include "core/UMessage.h"
#include "widgets/UStringGrid.h"
#include "widgets/UTreeView.h"
#include "workspaces/UArabicInterface.h"
#include "workspaces/UEnglishInterface.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Answers the splash as a user would: Enter on the untouched list takes the first
// language, Arabic; English is one step down the list, then Ok.
void chooseLanguageOnSplash(TLanguage language) {
    // The answer is queued with a zero timer rather than given at once, because the splash only
    // waits for it inside the event loop that formMainAr->show() runs. With formSplash as the
    // context object, the call is dropped if the splash is destroyed first.
    QTimer::singleShot(0, formSplash, [language] {
        if (language == LangArabic) {
            QTest::keyClick(formSplash->cmbLanguage, Qt::Key_Return);
            return;
        }
        QTest::keyClick(formSplash->cmbLanguage, Qt::Key_Down);
        QTest::mouseClick(formSplash->btnOk, Qt::LeftButton);
    });
}

} // namespace

std::unique_ptr<TWindows> startUp(TLanguage language, const std::function<void()>& beforeShow) {
    // Resets what an earlier start-up in the same process left behind, so requestedExitStatus
    // reads -1 until this program asks to end.
    systemMessage = TSystemMessage();
    TApplication::instance()->clearTerminated();
    auto windows = std::make_unique<TWindows>();
    // Put on before the main window is shown, so that each tester sees its model's changes from
    // the load onwards.
    testModelsUnder(*formMainAr);
    if (beforeShow)
        beforeShow();
    // Must come before show, since show returns only once the load has ended and would otherwise
    // wait on an unanswered splash.
    chooseLanguageOnSplash(language);
    formMainAr->show();
    return windows;
}

// The models are gathered first and the testers are made after. Each tester is parented to its
// model, so it goes when the model does.
void testModelsUnder(const QObject& parent) {
    QList<QAbstractItemModel*> models;
    for (const TStringGrid* grid : parent.findChildren<TStringGrid*>())
        models.append(grid->model());
    for (const TTreeView* tree : parent.findChildren<TTreeView*>())
        models.append(tree->model());
    for (QAbstractItemModel* model : models)
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
}

int requestedExitStatus() {
    TApplication* application = TApplication::instance();
    // Run returns the requested status at once once the program has been asked to end.
    return application->Terminated() ? application->Run() : -1;
}

TWorkspaceFrame& chosenFrame(TLanguage language) {
    // The Arabic program works in frameArabic and the English one in frameEnglish1.
    if (language == LangArabic)
        return *formMainAr->frameArabic;
    return *formMainAr->frameEnglish1;
}

TWorkspaceFrame& otherFrame(TLanguage language) {
    return chosenFrame(language == LangArabic ? LangEnglish : LangArabic);
}

QTabWidget& pagesOf(TLanguage language) {
    // The two frames name their page control differently, so the name is chosen by language.
    return control<QTabWidget>(chosenFrame(language), language == LangArabic ? QStringLiteral("pageControlMain")
                                                                             : QStringLiteral("pagectrlMain"));
}

QString sideButtonName(TLanguage language, int place) {
    // The same place can carry different names: place 4 is btnAbout in Arabic but Button1 in
    // English, and place 5 is Button1 in Arabic. at needs place to be 0 to 5.
    static const QStringList arabic{"btnBrowse", "Button3", "Button5", "Button6", "btnAbout", "Button1"};
    static const QStringList english{"Button2", "Button3", "Button5", "Button6", "Button1", "btnClose"};
    return (language == LangArabic ? arabic : english).at(place);
}

QStringList gridRow(const TStringGrid& grid, int row) {
    // Reads any row, the header row 0 included, one cell per column from left to right.
    QStringList cells;
    for (int column = 0; column < grid.ColCount(); ++column)
        cells.append(grid.Cells(column, row));
    return cells;
}

QList<QStringList> gridRows(const TStringGrid& grid) {
    QList<QStringList> rows;
    // Starts at row 1 to skip the header, so a grid with only its header row gives an empty list.
    for (int row = 1; row < grid.RowCount(); ++row)
        rows.append(gridRow(grid, row));
    return rows;
}

QStringList gridColumn(const TStringGrid& grid, int column) {
    QStringList cells;
    for (int row = 1; row < grid.RowCount(); ++row)
        cells.append(grid.Cells(column, row));
    return cells;
}

TTreeNode* nodeWithCode(TTreeView& tree, const QString& code) {
    return findNode(tree.Items().GetFirstNode(),
                    [&code](const TTreeNode& node) { return node.Data()->Code() == code; });
}

void typeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        // A character below 0x80 is sent as a real key click. Any other character is sent as a
        // Key_unknown event that carries only its text.
        if (character.unicode() < 0x80)
            QTest::keyClick(widget, character.toLatin1());
        else // a letter no key of the test keyboard carries: only its text
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

void doubleClickAt(QWidget* widget, QPoint position) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

RunningProgram::RunningProgram(TLanguage language, const QString& moreRows) : database(sampleDatabaseSql() + moreRows) {
    // The database and the catalogues already exist as members at this point. The settings must
    // point at them and at a memory file in this program's own fresh folder before startUp reads
    // them.
    settings.setDatabaseFile(database.path());
    settings.setMemoryFile(memoryFolder.filePath(QStringLiteral("memory.sqlite")));
    fWindows = startUp(language);
}

RunningProgram::~RunningProgram() {
    // The windows go first, while the database, catalogues and memory folder they use still exist.
    // Only then is the terminated flag cleared for the next program.
    fWindows.reset();
    TApplication::instance()->clearTerminated();
}

ProgramTests::~ProgramTests() = default;

// Runs once per class. The program started here serves the first test function without a restart.
void ProgramTests::initTestCase() { startProgram(); }

// Runs after every test function, so from the second function on, useFreshProgram restarts.
void ProgramTests::cleanup() { fProgramUsed = true; }

void ProgramTests::cleanupTestCase() { fProgram.reset(); }

void ProgramTests::useFreshProgram() {
    if (!fProgramUsed)
        return;
    startProgram();
    fProgramUsed = false;
}

void ProgramTests::startProgram() {
    // The old program is destroyed before the new one is made, so its windows are gone before
    // startUp makes the new ones.
    fProgram.reset();
    fProgram = std::make_unique<RunningProgram>(fLanguage, fMoreRows);
    // A start-up that raised a message box, asked to end or left the main window hidden fails
    // here.
    QCOMPARE(fProgram->answerer.texts(), QStringList());
    QVERIFY(!TApplication::instance()->Terminated());
    QVERIFY(formMainAr->isVisible());
}

void ProgramTests::clickSideButton(int place) const {
    // get looks for the button under the chosen frame.
    QTest::mouseClick(&get<QPushButton>(sideButtonName(fLanguage, place)), Qt::LeftButton);
}

int ProgramTests::currentPage() const { return pagesOf(fLanguage).currentIndex(); }
