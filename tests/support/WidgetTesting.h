#pragma once

// What the widget tests share: a small classification with known texts, a catalogue pair
// with recognisable texts, the start-up of the real windows, and the stand-ins for the user
// that answer message boxes and catch the web addresses the program opens.

#include "core/USettings.h"
#include "tests/support/FixtureDatabase.h"
#include "widgets/UApplication.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

class QTabWidget;
class QTimer;
class QWidget;
class TStringGrid;
class TTreeNode;
class TTreeView;
class TWindows;
class TWorkspaceFrame;

// ---- The sample classification -------------------------------------------------------

// An occupation row of the sample database with every text the View page shows.
struct SampleOccupation {
    int id;
    QString code, arabicTitle, englishTitle, frenchTitle;
    QString arabicDescription, englishDescription, frenchDescription, detailedDescription;
};

// A row of a cross-reference table.
struct SampleCrossReference {
    QString internationalCode, arabicCode, internationalTitle, arabicTitle;
};

const QList<SampleOccupation>& sampleOccupations();
const SampleOccupation& sampleOccupation(const QString& code);
const QList<SampleCrossReference>& sampleA2I();
const QList<SampleCrossReference>& sampleI2A();
// The three tables filled with the sample rows.
QString sampleDatabaseSql();
// An insert of one cross-reference row into table (A2I or I2A).
QString crossReferenceInsert(const QString& table, int id, const SampleCrossReference& row);

// What each frame's grids show, column by column: the catalogue keys of the headers and
// the texts of a record's row.
QStringList searchHeaderKeys(TLanguage language);
QStringList searchColumns(TLanguage language, const SampleOccupation& row);
QStringList crossReferenceHeaderKeys(TLanguage language);
QStringList crossReferenceColumns(TLanguage language, const SampleCrossReference& row);
QList<QStringList> crossReferenceRows(TLanguage language, const QList<SampleCrossReference>& rows);

// ---- The interface texts -----------------------------------------------------------------

// One catalogue file per language in a folder of their own; every text names its language,
// so a caption shows which file it was read from. The settings point at both files.
class TestCatalogues {
public:
    TestCatalogues();
    // Points the settings at both files again.
    void use() const;
    QString file(TLanguage language) const;
    QString folder() const { return fDir.path(); }
    // The text of key in the catalogue of language.
    static QString text(TLanguage language, const QString& key);
    static QStringList texts(TLanguage language, const QStringList& keys);

private:
    QTemporaryDir fDir;
};

// ---- The program's windows -------------------------------------------------------------

// Makes the three windows and runs the real start-up: the catalogue of any earlier start-up
// is forgotten, the splash is answered with the language (Arabic by Enter on the untouched
// list, English by choosing it and pressing Ok) and the main window is shown, which returns
// once the load has ended one way or the other. beforeShow runs once the windows exist.
std::unique_ptr<TWindows> startUp(TLanguage language, const std::function<void()>& beforeShow = {});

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

// Runs action once window is on screen: the way to act inside a modal window's own loop.
void whenVisible(QWidget* window, const std::function<void()>& action);

// ---- Stand-ins for the user --------------------------------------------------------------

// A message box the program showed.
struct ShownMessage {
    QString title;
    QString text;
    QString reason; // the smaller print under the text
};

// Answers every message box the program shows while it lives: records its caption and text
// and presses OK, so that no modal message waits for a user that is not there.
class MessageBoxAnswerer : public QObject {
    Q_OBJECT

public:
    MessageBoxAnswerer();
    const QList<ShownMessage>& messages() const { return fMessages; }
    QStringList texts() const;
    void clear() { fMessages.clear(); }

private:
    void answer();

    QTimer* fTimer;
    QList<ShownMessage> fMessages;
};

// Receives the https addresses the program asks the desktop to open, while it lives.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;
    QList<QUrl> urls;

public slots:
    void openUrl(const QUrl& url);
};

// Records whether a widget has been shown while it lives, and runs onShow as it is shown.
class ShowRecorder : public QObject {
    Q_OBJECT

public:
    explicit ShowRecorder(QWidget* watched, std::function<void()> onShow = {});
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> fOnShow;
};

// ---- A running program ------------------------------------------------------------------

// A program started for a whole test class over the sample database, its message boxes
// answered. The start-up takes about a second, so the tests that only look at a running
// program share one.
class RunningProgram {
public:
    explicit RunningProgram(TLanguage language);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    const FixtureDatabase database{sampleDatabaseSql()};
    const TestCatalogues catalogues;
    MessageBoxAnswerer answerer;

private:
    std::unique_ptr<TWindows> fWindows;
};

// A test class over a program started once for the whole class, in one language; each
// language runs the same tests through a subclass of its own.
class ProgramTests : public QObject {
    Q_OBJECT

public:
    explicit ProgramTests(TLanguage language) : fLanguage(language) {}
    ~ProgramTests() override;

protected:
    TLanguage language() const { return fLanguage; }
    RunningProgram& program() const { return *fProgram; }
    TWorkspaceFrame& frame() const { return chosenFrame(fLanguage); }
    template <class Control> Control& get(const QString& name) const { return control<Control>(frame(), name); }
    QString text(const QString& key) const { return TestCatalogues::text(fLanguage, key); }
    QStringList texts(const QStringList& keys) const { return TestCatalogues::texts(fLanguage, keys); }
    // Clicks the side button at place (see sideButtonName).
    void clickSideButton(int place) const;
    int currentPage() const;

private slots:
    void initTestCase();
    void cleanupTestCase();

private:
    TLanguage fLanguage;
    std::unique_ptr<RunningProgram> fProgram;
};

// Runs one test class, made only once the application exists.
template <class Tests> int runTestClass(int argc, char** argv) {
    Tests tests;
    return QTest::qExec(&tests, argc, argv);
}

// The main of a widget test: the program's own application object, then each test class
// in turn.
template <class... Tests> int runWidgetTests(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setTitle(QStringLiteral("Velmora"));
    return (runTestClass<Tests>(argc, argv) + ...);
}
