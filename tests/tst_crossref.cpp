// The two cross-reference pages of a started program, in each language: the keyword filter
// as it is typed, the two pages apart, Enter, the columns on screen, and a filter whose
// query raises.

#include "tests/support/ProgramDriver.h"
#include "widgets/UStringGrid.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QHeaderView>
#include <QLineEdit>

namespace {

// Place of the A2I page among the program's pages; clickSideButton takes it to show the page, and
// enterRunsTheFilterAgain compares it with currentPage().
constexpr int kA2IPage = 2;
constexpr int kI2APage = 3;

// One cross-reference page: its place among the pages, its controls and its table.
struct CrossReferencePage {
    // Passed to clickSideButton to bring the page up, and to pageAt to find this record again from
    // a data row.
    int place;
    // Object names of the page's line edit and grid, looked up through get on each use.
    QString edit;
    QString grid;
    // Name of the database table the page reads; enterRunsTheFilterAgain inserts into it and
    // deletes from it.
    QString table;
    // Gives the sample rows of that table; the expected-row helpers index them by position.
    const QList<SampleCrossReference>& (*rows)();
};

const CrossReferencePage kA2I{kA2IPage, "edtA2I", "gridA2I", "A2I", sampleA2I};
const CrossReferencePage kI2A{kI2APage, "edtI2A", "gridI2A", "I2A", sampleI2A};

// Any place other than kA2IPage gives kI2A, so data rows must use only the two constants.
const CrossReferencePage& pageAt(int place) { return place == kA2IPage ? kA2I : kI2A; }

} // namespace

// Drives a started program through the A2I and I2A pages: each test types into a page's edit and
// compares the grid's rows with rows built from the sample tables in the program's language.
class CrossReferenceTests : public ProgramTests {
    Q_OBJECT

public:
    using ProgramTests::ProgramTests;

private:
    QLineEdit& edit(const CrossReferencePage& page) const { return get<QLineEdit>(page.edit); }
    TStringGrid& grid(const CrossReferencePage& page) const { return get<TStringGrid>(page.grid); }
    QList<QStringList> shownRows(const CrossReferencePage& page) const { return gridRows(grid(page)); }
    // The sample rows of the page's table at the positions given, as the frame shows them.
    QList<QStringList> sampleRows(const CrossReferencePage& page, const QList<int>& positions) const {
        QList<SampleCrossReference> rows;
        for (int position : positions)
            rows.append(page.rows().at(position));
        return crossReferenceRows(language(), rows);
    }
    QList<QStringList> wholeTable(const CrossReferencePage& page) const {
        return crossReferenceRows(language(), page.rows());
    }
    // Gives the edit the focus with a click and types the text after what it holds.
    void type(const CrossReferencePage& page, const QString& keys) {
        // The side button comes first so the page is showing before its edit takes the click.
        clickSideButton(page.place);
        QTest::mouseClick(&edit(page), Qt::LeftButton);
        typeText(&edit(page), keys);
    }
    // Types the text over what the edit holds; an empty text erases it.
    void typeOver(const CrossReferencePage& page, const QString& keys) {
        clickSideButton(page.place);
        QTest::mouseClick(&edit(page), Qt::LeftButton);
        // Selecting everything makes the typed text replace it; an empty text types nothing, so
        // the Backspace is what erases the selection.
        edit(page).selectAll();
        if (keys.isEmpty())
            QTest::keyClick(&edit(page), Qt::Key_Backspace);
        typeText(&edit(page), keys);
    }

private slots:
    // Both edits are emptied and the answerer's messages dropped so that no keyword or message
    // carries over from the previous test.
    void init() {
        for (const CrossReferencePage* page : {&kA2I, &kI2A})
            edit(*page).clear();
        program().answerer.clear();
    }

    void keyword_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QList<int>>("rows"); // positions in the sample table
        QTest::newRow("A2I blank") << kA2IPage << "" << QList<int>{0, 1, 2, 3};
        // A keyword of only spaces counts as blank, yet a space next to letters is kept: "nursing
        // " matches rows 0 and 1 but not row 2, which "nursing" matches.
        QTest::newRow("A2I only spaces") << kA2IPage << "   " << QList<int>{0, 1, 2, 3};
        QTest::newRow("A2I international title") << kA2IPage << "nursing" << QList<int>{0, 1, 2};
        QTest::newRow("A2I padded: a space after") << kA2IPage << "nursing " << QList<int>{0, 1};
        QTest::newRow("A2I Arabic code") << kA2IPage << "22210" << QList<int>{0, 1};
        // Arabic-Indic digits match the table's ASCII digits, as "22210" does.
        QTest::newRow("A2I Arabic code, Arabic-Indic digits") << kA2IPage << "٢٢٢١٠" << QList<int>{0, 1};
        QTest::newRow("A2I Arabic title") << kA2IPage << "ممرض" << QList<int>{0, 1};
        QTest::newRow("I2A blank") << kI2APage << "" << QList<int>{0, 1, 2};
        QTest::newRow("I2A only spaces") << kI2APage << "  " << QList<int>{0, 1, 2};
        QTest::newRow("I2A international code") << kI2APage << "5120" << QList<int>{1};
        QTest::newRow("I2A international code, Eastern Arabic-Indic digits") << kI2APage << "۵۱۲۰" << QList<int>{1};
        QTest::newRow("I2A title") << kI2APage << "ooks" << QList<int>{1};
        QTest::newRow("I2A padded: a space before") << kI2APage << " cooks" << QList<int>{};
        QTest::newRow("I2A Arabic title") << kI2APage << "مشرع" << QList<int>{0};
    }
    void keyword() {
        QFETCH(int, place);
        QFETCH(QString, keyword);
        QFETCH(QList<int>, rows);
        const CrossReferencePage& page = pageAt(place);
        type(page, "x"); // nothing matches: a blank keyword has every row to bring back
        // One row means only the title row is left, so no sample row matched "x".
        QCOMPARE(grid(page).RowCount(), 1);
        typeOver(page, keyword);
        QCOMPARE(edit(page).text(), keyword);
        QCOMPARE(shownRows(page), sampleRows(page, rows));
        // Row 0 of the grid holds the column titles, whatever the filter.
        QCOMPARE(gridRow(grid(page), 0), texts(crossReferenceHeaderKeys(language())));
    }

    void noMatchThenDeleting() {
        // "nursingx" matches nothing; one Backspace leaves "nursing", which matches rows 0 to 2,
        // and seven more erase its seven letters, leaving a blank keyword and the whole table.
        type(kA2I, "nursingx");
        QCOMPARE(grid(kA2I).RowCount(), 1);
        QCOMPARE(gridRow(grid(kA2I), 0), texts(crossReferenceHeaderKeys(language())));
        QTest::keyClick(&edit(kA2I), Qt::Key_Backspace);
        QCOMPARE(shownRows(kA2I), sampleRows(kA2I, {0, 1, 2}));
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(&edit(kA2I), Qt::Key_Backspace);
        QCOMPARE(shownRows(kA2I), wholeTable(kA2I));
    }

    void pagesKeepTheirOwnKeyword() {
        type(kA2I, "legis");
        type(kI2A, "cook");
        QCOMPARE(edit(kA2I).text(), "legis");
        QCOMPARE(shownRows(kA2I), sampleRows(kA2I, {3}));
        QCOMPARE(edit(kI2A).text(), "cook");
        QCOMPARE(shownRows(kI2A), sampleRows(kI2A, {1}));
        // Clearing the I2A edit filters only that page; the A2I grid still shows the row for
        // "legis".
        edit(kI2A).clear();
        QCOMPARE(shownRows(kI2A), wholeTable(kI2A));
        QCOMPARE(shownRows(kA2I), sampleRows(kA2I, {3}));
    }

    void enterRunsTheFilterAgain_data() {
        QTest::addColumn<int>("place");
        QTest::newRow("A2I") << kA2IPage;
        QTest::newRow("I2A") << kI2APage;
    }
    void enterRunsTheFilterAgain() {
        QFETCH(int, place);
        const CrossReferencePage& page = pageAt(place);
        type(page, "Legislators");
        const QList<QStringList> before = shownRows(page);
        const SampleCrossReference added{"1112", "1112011", "Legislators, senior", "مشرع أول"};
        // The row goes in after typing, so only a new query can show it; it is deleted after Enter
        // so later tests see the sample table alone.
        program().database.exec(crossReferenceInsert(page.table, 99, added));
        QTest::keyClick(&edit(page), Qt::Key_Return);
        program().database.exec(QStringLiteral("delete from %1 where id = 99").arg(page.table));
        // The grid keeps what the Enter query returned, so the added row follows the rows shown
        // before, and the page stays the current one.
        QCOMPARE(shownRows(page), before + QList<QStringList>{crossReferenceColumns(language(), added)});
        QCOMPARE(currentPage(), place);
    }

    void titlesAtTheEdges_data() {
        QTest::addColumn<int>("place");
        QTest::newRow("A2I") << kA2IPage;
        QTest::newRow("I2A") << kI2APage;
    }
    void titlesAtTheEdges() {
        QFETCH(int, place);
        const TStringGrid& shown = grid(pageAt(place));
        clickSideButton(place);
        const QHeaderView& header = *shown.horizontalHeader();
        // Left to right on screen, whatever the grid's direction.
        QList<std::pair<int, QString>> onScreen;
        for (int column = 0; column < shown.ColCount(); ++column)
            onScreen.append({header.sectionViewportPosition(column), shown.Cells(column, 0)});
        std::sort(onScreen.begin(), onScreen.end());
        QCOMPARE(onScreen.first().second, text("MSG_GRID_INT_TITLE"));
        QCOMPARE(onScreen.last().second, text("MSG_GRID_AR_TITLE"));
        QCOMPARE(shown.layoutDirection(), language() == LangArabic ? Qt::RightToLeft : Qt::LeftToRight);
    }

    void filterThatRaises() {
        type(kA2I, "nurs");
        const QList<QStringList> before = shownRows(kA2I);
        // The replacement table has an untyped id holding 'x', so the query run when "nursi" is
        // typed raises; the original table is restored before anything is checked.
        program().database.exec("alter table A2I rename to A2I_kept;"
                                "create table A2I (id, int_code, ar_code, int_title, ar_title);"
                                "insert into A2I values ('x', '2221', '2221013', 'Nursing', 'ممرض');");
        QTest::keyClick(&edit(kA2I), Qt::Key_I);
        program().database.exec("drop table A2I; alter table A2I_kept rename to A2I;");
        // One message box shows the error under the program's title, the grid keeps the "nurs"
        // rows, and the edit keeps the letter that was typed.
        QCOMPARE(program().answerer.texts(), QStringList{"'x' is not a valid integer value"});
        QCOMPARE(program().answerer.messages().first().title, text("MSG_APP_TITLE"));
        QCOMPARE(shownRows(kA2I), before);
        QCOMPARE(edit(kA2I).text(), "nursi");
        // The program goes on.
        QTest::keyClick(&edit(kA2I), Qt::Key_N);
        // With the table back, typing "n" makes "nursin", which runs the filter again and matches
        // rows 0 to 2.
        QCOMPARE(shownRows(kA2I), sampleRows(kA2I, {0, 1, 2}));
    }
};

int main(int argc, char** argv) { return runWidgetTest<CrossReferenceTests>(argc, argv, VELMORA_TEST_LANGUAGE); }

#include "tst_crossref.moc"
