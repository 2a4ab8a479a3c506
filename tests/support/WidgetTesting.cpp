/*
 * Builds what the widget tests run over: the sample rows and the SQL that fills a database with
 * them, two catalogue files whose texts show their language, and helpers that start the real
 * windows, find controls and read grids and the tree. RunningProgram ties these together: its
 * members create the database and the catalogues and start the message box answerer before the
 * windows start, and its destructor removes the windows and clears the end request. ProgramTests
 * holds one RunningProgram from initTestCase to cleanupTestCase, so all tests of a class share one
 * start-up.
 */
#include "tests/support/WidgetTesting.h"

#include "app/UMain.h"
#include "app/USplash.h"
#include "core/UMessage.h"
#include "widgets/UApplication.h"
#include "widgets/UStringGrid.h"
#include "widgets/UTreeView.h"
#include "workers/UTreeLoader.h"
#include "workspaces/UArabicInterface.h"
#include "workspaces/UEnglishInterface.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Every text except the English title is built from the code, so a test can predict it from the
// code alone.
SampleOccupation derivedOccupation(int id, const QString& code, const QString& englishTitle) {
    return {id,
            code,
            QStringLiteral("مهنة ") + code,
            englishTitle,
            QStringLiteral("Métier ") + code,
            QStringLiteral("وصف ") + code,
            QStringLiteral("Describes ") + code,
            QStringLiteral("Décrit ") + code,
            QStringLiteral("تفصيل ") + code};
}

// Doubles each single quote for SQL, so it's becomes 'it''s'.
QString quoted(const QString& text) { return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\''; }

QString occupationInsert(const SampleOccupation& row) {
    // An empty French title is stored as NULL, other empty texts as '': both read as empty.
    const QString frenchTitle = row.frenchTitle.isEmpty() ? QStringLiteral("null") : quoted(row.frenchTitle);
    // The insert names no columns, so the values must follow the column order of the occupation
    // table in the schema; row "3" puts null in fifth place.
    const QStringList values{QString::number(row.id),
                             quoted(row.code),
                             quoted(row.arabicTitle),
                             quoted(row.englishTitle),
                             frenchTitle,
                             quoted(row.arabicDescription),
                             quoted(row.englishDescription),
                             quoted(row.frenchDescription),
                             quoted(row.detailedDescription)};
    return QStringLiteral("insert into occupation values (%1);").arg(values.join(u','));
}

QList<SampleOccupation> makeOccupations() {
    QList<SampleOccupation> rows;
    const QList<std::pair<QString, QString>> derived{
        {"1", "Managers"},
        {"11", "Chief executives and legislators"},
        {"111", "Legislators and senior officials"},
        {"2", "Professionals"},
        {"22", "Health professionals"},
        {"222", "Nursing and midwifery professionals"},
        {"2221", "Nursing professionals"},
        {"2221013", "Theatre nurse"},
        {"2221021", "Clinic nurse"},
        {"2221032", "Community nurse"},
        {"2222", "Midwifery professionals"},
        {"2222015", "Midwife"},
    };
    // Ids count from 1 in list order: code "1" gets 1 and "2222015" gets 12. The partly empty
    // record "3", added after the loop, gets 13.
    for (const auto& [code, title] : derived)
        rows.append(derivedOccupation(static_cast<int>(rows.size()) + 1, code, title));
    // A record with some of its texts empty.
    rows.append(
        {static_cast<int>(rows.size()) + 1, "3", "فنيون", "Technicians", "", "وصف الفنيين", "", "Décrit 3", ""});
    return rows;
}

const QList<std::pair<QString, QString>> kCatalogue{
    {"MSG_APP_TITLE", "Velmora Test"},
    {"MSG_ARABIC_DB_MISSING", "Test: the database is missing"},
    {"MSG_ARABIC_LOAD_TREE", "Test: loading"},
    {"MSG_SEARCH_RESULTS_CODE", "Code column"},
    {"MSG_SEARCH_RESULTS_AR_TITLE", "Arabic title column"},
    {"MSG_SEARCH_RESULTS_EN_TITLE", "English title column"},
    {"MSG_SEARCH_RESULTS_FR_TITLE", "French title column"},
    {"MSG_SEARCH_RESULTS_EMPTY", "Nothing found"},
    {"MSG_SEARCH_RESULTS_COUNT", "Found %d"},
    {"MSG_GRID_AR_TITLE", "ASCO title column"},
    {"MSG_GRID_AR_CODE", "ASCO code column"},
    {"MSG_GRID_INT_CODE", "ISCO code column"},
    {"MSG_GRID_INT_TITLE", "ISCO title column"},
    {"ORDER_CODE", "Order: code"},
    {"ORDER_AR_TITLE", "Order: Arabic title"},
    {"ORDER_EN_TITLE", "Order: English title"},
    {"ORDER_FN_TITLE", "Order: French title"},
    {"ORDER_EN_SKILL", "Order: skill level"},
};

void writeCatalogue(const QString& fileName, TLanguage language) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the catalogue %s", qPrintable(fileName));
    // Three bytes open the file. Each entry then follows in UTF-8 as key=text on its own line, for
    // example MSG_SEARCH_RESULTS_EMPTY=Nothing found in the English file.
    QByteArray content("\xEF\xBB\xBF");
    for (const auto& entry : kCatalogue)
        content += (entry.first + u'=' + TestCatalogues::text(language, entry.first) + u'\n').toUtf8();
    file.write(content);
}

// Answers the splash as a user would: Enter on the untouched list takes the first
// language, Arabic; English is one step down the list, then Ok.
void chooseLanguageOnSplash(TLanguage language) {
    // The zero timer fires on a later event loop pass, after the current code returns control to
    // the event loop. It is dropped if formSplash is destroyed first.
    QTimer::singleShot(0, formSplash, [language] {
        if (language == LangArabic) {
            QTest::keyClick(formSplash->cmbLanguage, Qt::Key_Return);
            return;
        }
        QTest::keyClick(formSplash->cmbLanguage, Qt::Key_Down);
        QTest::mouseClick(formSplash->btnOk, Qt::LeftButton);
    });
}

// Depth first: a node is tested before its children, and its children before its next sibling. A
// null start gives nullptr.
TTreeNode* findCode(TTreeNode* node, const QString& code) {
    for (; node; node = node->getNextSibling()) {
        if (occupationOf(node)->Code() == code)
            return node;
        if (TTreeNode* found = findCode(node->getFirstChild(), code))
            return found;
    }
    return nullptr;
}

} // namespace

const QList<SampleOccupation>& sampleOccupations() {
    // Built on the first call and kept for the program's life, so the references sampleOccupation
    // returns stay valid.
    static const QList<SampleOccupation> rows = makeOccupations();
    return rows;
}

const SampleOccupation& sampleOccupation(const QString& code) {
    for (const SampleOccupation& row : sampleOccupations())
        if (row.code == code)
            return row;
    // An unknown code ends the test run here instead of returning a row.
    qFatal("no sample occupation %s", qPrintable(code));
}

const QList<SampleCrossReference>& sampleA2I() {
    static const QList<SampleCrossReference> rows{
        {"2221", "2221013", "Nursing professionals", "ممرض عمليات"},
        {"2221", "2221021", "Nursing professionals", "ممرض عيادة"},
        {"2222", "2222015", "Midwifery and nursing", "قابلة"},
        {"1111", "1111011", "Legislators", "مشرع"},
    };
    return rows;
}

const QList<SampleCrossReference>& sampleI2A() {
    static const QList<SampleCrossReference> rows{
        {"1111", "1111011", "Legislators", "مشرع"},
        {"5120", "5120011", "Cooks", "طباخ"},
        {"2221", "2221013", "Nursing professionals", "ممرض"},
    };
    return rows;
}

// For table A2I, id 1 and the first sample row give insert into A2I values (1, '2221', '2221013',
// 'Nursing professionals', ...), with the quoted Arabic title last.
QString crossReferenceInsert(const QString& table, int id, const SampleCrossReference& row) {
    return QStringLiteral("insert into %1 values (%2, %3, %4, %5, %6);")
        .arg(table)
        .arg(id)
        .arg(quoted(row.internationalCode), quoted(row.arabicCode), quoted(row.internationalTitle),
             quoted(row.arabicTitle));
}

QStringList searchHeaderKeys(TLanguage language) {
    // The key order matches searchColumns for the same language: the chosen language's title
    // follows the code, and in English the Arabic title comes last.
    if (language == LangArabic)
        return {"MSG_SEARCH_RESULTS_CODE", "MSG_SEARCH_RESULTS_AR_TITLE", "MSG_SEARCH_RESULTS_EN_TITLE",
                "MSG_SEARCH_RESULTS_FR_TITLE"};
    return {"MSG_SEARCH_RESULTS_CODE", "MSG_SEARCH_RESULTS_EN_TITLE", "MSG_SEARCH_RESULTS_FR_TITLE",
            "MSG_SEARCH_RESULTS_AR_TITLE"};
}

QStringList searchColumns(TLanguage language, const SampleOccupation& row) {
    if (language == LangArabic)
        return {row.code, row.arabicTitle, row.englishTitle, row.frenchTitle};
    return {row.code, row.englishTitle, row.frenchTitle, row.arabicTitle};
}

QStringList crossReferenceHeaderKeys(TLanguage language) {
    // The Arabic order starts at the Arabic title, and the English order is its exact reverse,
    // matching crossReferenceColumns.
    if (language == LangArabic)
        return {"MSG_GRID_AR_TITLE", "MSG_GRID_AR_CODE", "MSG_GRID_INT_CODE", "MSG_GRID_INT_TITLE"};
    return {"MSG_GRID_INT_TITLE", "MSG_GRID_INT_CODE", "MSG_GRID_AR_CODE", "MSG_GRID_AR_TITLE"};
}

QStringList crossReferenceColumns(TLanguage language, const SampleCrossReference& row) {
    if (language == LangArabic)
        return {row.arabicTitle, row.arabicCode, row.internationalCode, row.internationalTitle};
    return {row.internationalTitle, row.internationalCode, row.arabicCode, row.arabicTitle};
}

QList<QStringList> crossReferenceRows(TLanguage language, const QList<SampleCrossReference>& rows) {
    QList<QStringList> shown;
    for (const SampleCrossReference& row : rows)
        shown.append(crossReferenceColumns(language, row));
    return shown;
}

QString sampleDatabaseSql() {
    // Schema first, then the 13 occupations, then 4 A2I rows and 3 I2A rows, each table numbered
    // from 1 by list position.
    QString sql = kClassificationSchema;
    for (const SampleOccupation& row : sampleOccupations())
        sql += occupationInsert(row);
    for (qsizetype i = 0; i < sampleA2I().size(); ++i)
        sql += crossReferenceInsert(QStringLiteral("A2I"), static_cast<int>(i + 1), sampleA2I()[i]);
    for (qsizetype i = 0; i < sampleI2A().size(); ++i)
        sql += crossReferenceInsert(QStringLiteral("I2A"), static_cast<int>(i + 1), sampleI2A()[i]);
    return sql;
}

TestCatalogues::TestCatalogues() {
    // A folder that cannot be made stops the run, since both files and the settings depend on it.
    if (!fDir.isValid())
        qFatal("no temporary folder for the catalogues");
    writeCatalogue(file(LangArabic), LangArabic);
    writeCatalogue(file(LangEnglish), LangEnglish);
    use();
}

void TestCatalogues::use() const {
    settings.setArabicResFile(file(LangArabic));
    settings.setEnglishResFile(file(LangEnglish));
}

QString TestCatalogues::file(TLanguage language) const {
    return fDir.filePath(language == LangArabic ? QStringLiteral("arabic.txt") : QStringLiteral("english.txt"));
}

QString TestCatalogues::text(TLanguage language, const QString& key) {
    // Linear search of kCatalogue. An Arabic text is the English one with a fixed prefix, so both
    // files hold the same keys and differ only by that prefix. An unknown key stops the run.
    for (const auto& entry : kCatalogue)
        if (entry.first == key)
            return language == LangArabic ? QStringLiteral("ع ") + entry.second : entry.second;
    qFatal("no test catalogue text %s", qPrintable(key));
}

QStringList TestCatalogues::texts(TLanguage language, const QStringList& keys) {
    QStringList texts;
    for (const QString& key : keys)
        texts.append(text(language, key));
    return texts;
}

std::unique_ptr<TWindows> startUp(TLanguage language, const std::function<void()>& beforeShow) {
    // Resets the global message and the end request left by any earlier start-up in the same
    // process.
    systemMessage = TSystemMessage();
    TApplication::instance()->clearTerminated();
    auto windows = std::make_unique<TWindows>();
    if (beforeShow)
        beforeShow();
    // Must be queued before show, which does not return until the load has ended.
    chooseLanguageOnSplash(language);
    formMainAr->show();
    return windows;
}

int requestedExitStatus() {
    TApplication* application = TApplication::instance();
    // Run returns the requested status at once once the program has been asked to end.
    return application->Terminated() ? application->Run() : -1;
}

TWorkspaceFrame& chosenFrame(TLanguage language) {
    if (language == LangArabic)
        return *formMainAr->frameArabic;
    return *formMainAr->frameEnglish1;
}

TWorkspaceFrame& otherFrame(TLanguage language) {
    // Swaps the language: for Arabic this gives the English frame, and the reverse.
    return chosenFrame(language == LangArabic ? LangEnglish : LangArabic);
}

QTabWidget& pagesOf(TLanguage language) {
    // The two frames name their page control differently, so the name is chosen by language.
    return control<QTabWidget>(chosenFrame(language), language == LangArabic ? QStringLiteral("pageControlMain")
                                                                             : QStringLiteral("pagectrlMain"));
}

QString sideButtonName(TLanguage language, int place) {
    static const QStringList arabic{"btnBrowse", "Button3", "Button5", "Button6", "btnAbout", "Button1"};
    static const QStringList english{"Button2", "Button3", "Button5", "Button6", "Button1", "btnClose"};
    // Places index the lists from 0. English place 4 and Arabic place 5 are both Button1, so the
    // same name is About in one frame and Close in the other.
    return (language == LangArabic ? arabic : english).at(place);
}

QStringList gridRow(const TStringGrid& grid, int row) {
    QStringList cells;
    // Reads columns 0 to ColCount - 1 of the row; row 0 is the header row.
    for (int column = 0; column < TStringGrid::ColCount; ++column)
        cells.append(grid.Cells(column, row));
    return cells;
}

QList<QStringList> gridRows(const TStringGrid& grid) {
    QList<QStringList> rows;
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

// Starts at the first top-level node; findCode then walks its siblings and all their descendants.
TTreeNode* nodeWithCode(TTreeView& tree, const QString& code) { return findCode(tree.Items().GetFirstNode(), code); }

void typeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        // An ASCII character becomes the key it names through keyClick.
        if (character.unicode() < 0x80)
            QTest::keyClick(widget, character.toLatin1());
        else // a letter no key of the test keyboard carries: only its text
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

void doubleClickAt(QWidget* widget, QPoint position) {
    // The single click supplies the press and release that come before the double-click; the last
    // release ends the gesture.
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

void whenVisible(QWidget* window, const std::function<void()>& action) {
    // Parented to window, so the timer is deleted with the window.
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [poll, window, action] {
        if (!window->isVisible())
            return;
        // Stopped before action, and deleted later because the timer is still inside its own
        // timeout.
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start(5);
}

MessageBoxAnswerer::MessageBoxAnswerer() : fTimer(new QTimer(this)) {
    connect(fTimer, &QTimer::timeout, this, &MessageBoxAnswerer::answer);
    fTimer->start(5);
}

QStringList MessageBoxAnswerer::texts() const {
    QStringList texts;
    for (const ShownMessage& message : fMessages)
        texts.append(message.text);
    return texts;
}

void MessageBoxAnswerer::answer() {
    // Each 5 ms tick scans every top-level widget. Clicking Ok closes the box, so the next tick
    // does not record it again.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible())
            continue;
        fMessages.append({box->windowTitle(), box->text(), box->informativeText()});
        box->button(QMessageBox::Ok)->click();
    }
}

UrlCatcher::UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl"); }

UrlCatcher::~UrlCatcher() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

void UrlCatcher::openUrl(const QUrl& url) { urls.append(url); }

ShowRecorder::ShowRecorder(QWidget* watched, std::function<void()> onShow) : fOnShow(std::move(onShow)) {
    watched->installEventFilter(this);
}

bool ShowRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        shown = true;
        if (fOnShow)
            fOnShow();
    }
    return QObject::eventFilter(watched, event);
}

RunningProgram::RunningProgram(TLanguage language) {
    // Members are built before this body runs, so the database, catalogues and answerer already
    // exist. Start-up therefore reads the sample data, and its message boxes are answered.
    settings.setDatabaseFile(database.path());
    fWindows = startUp(language);
}

RunningProgram::~RunningProgram() {
    // The windows go first, before the members they were started over. Then the end request is
    // cleared so the next test class can start again.
    fWindows.reset();
    TApplication::instance()->clearTerminated();
}

ProgramTests::~ProgramTests() = default;

void ProgramTests::initTestCase() {
    fProgram = std::make_unique<RunningProgram>(fLanguage);
    // The shared start-up must show no message box, must not ask the program to end, and must
    // leave the main window visible.
    QCOMPARE(fProgram->answerer.texts(), QStringList());
    QVERIFY(!TApplication::instance()->Terminated());
    QVERIFY(formMainAr->isVisible());
}

void ProgramTests::cleanupTestCase() { fProgram.reset(); }

void ProgramTests::clickSideButton(int place) const {
    // The button is looked up by name in the frame of this test class's language.
    QTest::mouseClick(&get<QPushButton>(sideButtonName(fLanguage, place)), Qt::LeftButton);
}

// The index of the page shown in the chosen frame's page control.
int ProgramTests::currentPage() const { return pagesOf(fLanguage).currentIndex(); }
