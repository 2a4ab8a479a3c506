// The windows as a person uses them all day, in each language: grids at their design
// size and growing with the window, codes never shown cut as if whole after a sideways
// scroll, a refilled grid showing the new rows and freeing the old, every cell drawn in its own
// direction, copying, the re-sort of the hits shown, the focus after a hit is opened,
// and the tool tips of tree nodes and title fields.

#include "app/UMain.h"
#include "classification/UOccupation.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/ServeUntil.h"
#include "widgets/UControls.h"
#include "widgets/UStringGrid.h"
#include "widgets/UTreeView.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWindow>
#include <utility>

namespace {

// Index of the side button that shows the search page; the tree and detail page is reached with
// button 0, and the two cross-reference pages with 2 and 3.
constexpr int kSearchPage = 1;
// The window's minimum and starting size: gridsAtDesignSize checks that the minimum equals it, and
// windowGrows and its guard resize back to it.
constexpr QSize kStartSize(898, 670);
const QChar kEllipsis(0x2026);

// What a cut text keeps of the whole: what stands before the ellipsis, without the joiner
// that keeps a cut Arabic letter in its joined form.
QString keptOf(const QString& cut) {
    // Drops the last character, which is the ellipsis; cutAtItsEnd only calls this after checking
    // endsWith, so the text is never empty here.
    QString kept = cut.chopped(1);
    // For example, a cut text made of two letters, a joiner and an ellipsis keeps just the two
    // letters, so it can be compared with the start of the whole text.
    if (kept.endsWith(QChar(0x200D)))
        kept.chop(1);
    return kept;
}

// A text cut with an ellipsis at its own end, keeping its beginning.
bool cutAtItsEnd(const QString& cut, const QString& whole) {
    // The && short-circuits, so keptOf never sees a text without a trailing ellipsis. For example,
    // "Prof…" against "Professional" keeps "Prof" and returns true, while "fess…" returns false
    // because the whole text does not start with it.
    return cut.endsWith(kEllipsis) && whole.startsWith(keptOf(cut));
}

// The side button that shows the page of each grid.
int pageOfGrid(const QString& grid) { return grid == "gridSrchResult" ? kSearchPage : grid == "gridA2I" ? 2 : 3; }

// Builds one record with the given code and titles, returned as a unique_ptr so it can be moved
// into a TOccupationList.
std::unique_ptr<TOccupation> occupation(const QString& code, const QString& arabic, const QString& english,
                                        const QString& french) {
    auto record = std::make_unique<TOccupation>();
    record->setCode(code);
    record->setArabicTitle(arabic);
    record->setEnglishTitle(english);
    record->setFrenshTitle(french);
    return record;
}

// Rows enough to scroll the grids both ways, each cell a long text.
class TScrollingRows final : public TGridRows {
public:
    // Sixty rows are enough for a vertical scroll bar in each grid at the start size.
    int count() const override { return 60; }
    QString cell(int row, int column) const override {
        // Row and column are joined with no separator, so each cell's text differs from its
        // neighbours. For example, cell(3, 2) gives "32 Professional occupation of a long title
        // 6".
        return QStringLiteral("%1%2 Professional occupation of a long title %3").arg(row).arg(column).arg(row * column);
    }
};

// Rows that count how many row sets of their kind are alive, each cell naming its set.
class TCountedRows final : public TGridRows {
public:
    // Counts itself into a counter owned by the caller, which must outlive every row set made with
    // it.
    TCountedRows(int& alive, QString name) : fAlive(alive), fName(std::move(name)) { ++fAlive; }
    // Pairs with the constructor, so the counter equals the number of live row sets.
    ~TCountedRows() override { --fAlive; }
    // Copying is deleted so that each increment has exactly one matching decrement.
    TCountedRows(const TCountedRows&) = delete;
    TCountedRows& operator=(const TCountedRows&) = delete;
    // Three data rows; cell(1, 1) of a set named "second" reads "second 1,1".
    int count() const override { return 3; }
    QString cell(int row, int column) const override {
        return QStringLiteral("%1 %2,%3").arg(fName).arg(row).arg(column);
    }

private:
    // A reference, so every row set made with the same counter updates one shared count.
    int& fAlive;
    QString fName;
};

} // namespace

// Each test runs against the program set up by ProgramTests, in the language it was built for, and
// reaches its widgets by object name.
class WindowTests : public ProgramTests {
    Q_OBJECT

public:
    using ProgramTests::ProgramTests;

private:
    TStringGrid& grid(const QString& name) const { return get<TStringGrid>(name); }
    TStringGrid& results() const { return grid("gridSrchResult"); }
    TTreeView& tree() const { return get<TTreeView>("treeOccupations"); }
    // The copy tests read back what the grids and the tree put here.
    QString clipboard() const { return QApplication::clipboard()->text(); }

    void searchByCode(const QString& code) {
        clickSideButton(kSearchPage);
        get<QLineEdit>("edtSrchCode").setText(code);
        // The spy is attached before the click, so a reset emitted during the click itself is not
        // missed.
        QSignalSpy resets(results().model(), &QAbstractItemModel::modelReset);
        QTest::mouseClick(&get<QPushButton>("btnSearch"), Qt::LeftButton);
        // Serves events until the search grid's model has been reset at least once, meaning the
        // hits have been assigned.
        QVERIFY(serveUntil([&] { return !resets.isEmpty(); }));
    }
    // Fills the search grid with the sample's hits, or leaves a cross-reference grid as
    // prepared; then shows the grid's page.
    void showFilled(const QString& name) {
        // Searching for code "2" fills the grid with the sample's hits under that major group.
        if (name == "gridSrchResult")
            searchByCode("2");
        clickSideButton(pageOfGrid(name));
        // Lets the page switch and its layout settle before the grid is measured or scrolled.
        QApplication::processEvents();
    }
    // The codes a grid shows in its code columns, by data row.
    QList<int> codeColumns(const QString& name) const {
        // The search grid has a single code column, its first one.
        if (name == "gridSrchResult")
            return {0};
        return {1, 2}; // the two code columns of both cross-reference grids, in both frames
    }
    QString cellOf(const TStringGrid& shown, int row, int column) const {
        // Reads what the model holds, as opposed to shownCell, which reports what was actually
        // drawn.
        return shown.model()->index(row, column).data().toString();
    }
    // Every code cell in view is drawn inside the viewport, either whole or ending in an ellipsis.
    void verifyNoCodeCut(const TStringGrid& shown, const QList<int>& columns) const {
        // Uses the grid's own font, so widths are measured as the grid draws its text.
        const QFontMetrics metrics(shown.font());
        for (int row = 0; row < shown.model()->rowCount(); ++row)
            for (int column : columns) {
                const TShownCell cell = shown.shownCell(row, column);
                // An empty rect means the cell is not in view, so there is nothing drawn to check.
                if (cell.rect.isEmpty())
                    continue;
                const QString code = cellOf(shown, row, column);
                // A code partly scrolled past the viewport's edge fails here, even if its text is
                // whole.
                QVERIFY2(shown.viewport()->rect().contains(cell.rect), qPrintable(code));
                // The drawn text must fit the cell's rect, so no glyph is clipped by the cell's
                // edge.
                QVERIFY2(metrics.horizontalAdvance(cell.text) <= cell.rect.width(), qPrintable(code));
                // Whole, cut with an ellipsis, or nothing where not even that fits.
                QVERIFY2(cell.text == code || cell.text.isEmpty() || cutAtItsEnd(cell.text, code),
                         qPrintable(code + " shown as " + cell.text));
            }
    }
    QWidget& window() const { return *frame().window(); }
    void resizeWindow(QSize size) {
        // The resize is processed before the comparison, so a size clamped by the minimum size
        // shows up as a failure.
        window().resize(size);
        QApplication::processEvents();
        QCOMPARE(window().size(), size);
    }

private slots:
    void gridsAtDesignSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("search") << "gridSrchResult" << QSize(693, 291);
        QTest::newRow("ASCO to ISCO") << "gridA2I" << QSize(703, 475);
        QTest::newRow("ISCO to ASCO") << "gridI2A" << QSize(703, 475);
    }
    void gridsAtDesignSize() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Because the minimum equals the start size, the resize below is to the smallest size the
        // window allows.
        QCOMPARE(window().minimumSize(), kStartSize);
        resizeWindow(kStartSize);
        // The window must offer a maximize button, since the grids are meant to grow with it.
        QVERIFY(window().windowFlags() & Qt::WindowMaximizeButtonHint);
        clickSideButton(pageOfGrid(name));
        QApplication::processEvents();
        // The designed width, and at least the designed height, with nothing on the page squeezed.
        QCOMPARE(grid(name).width(), size.width());
        QVERIFY(grid(name).height() >= size.height());
        const QWidget& page = *pagesOf(language()).currentWidget();
        // The page's layout must not ask for more height than the page has, or some widget on it
        // would be squeezed below its minimum.
        QVERIFY(page.layout()->minimumSize().height() <= page.height());
        // The side column and its bevel lie wholly inside the window.
        const QWidget& column = get<QWidget>("pnlButtons");
        // The column's top-left corner is mapped to window coordinates, so the rect can be
        // compared with the window's own rect.
        const QRect place(column.mapTo(&window(), QPoint(0, 0)), column.size());
        QVERIFY(window().rect().contains(place));
    }

    void windowGrows_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("search") << "gridSrchResult";
        QTest::newRow("ASCO to ISCO") << "gridA2I";
        QTest::newRow("ISCO to ASCO") << "gridI2A";
    }
    void windowGrows() {
        QFETCH(QString, name);
        clickSideButton(pageOfGrid(name));
        QApplication::processEvents();
        TStringGrid& shown = grid(name);
        // The sizes before growing are recorded so the changes can be measured afterwards.
        const QSize gridBefore = shown.size();
        QList<int> widths;
        for (int column = 0; column < shown.model()->columnCount(); ++column)
            widths.append(shown.columnWidth(column));
        const int viewportBefore = shown.viewport()->width();
        const QSize treeBefore = tree().size();
        const QSize memoBefore = get<QPlainTextEdit>("memOccDetDesc").size();
        const int titleBefore = get<QLineEdit>("edtOccErTitle").width();

        // The guard restores the start size when the test leaves, including when a QCOMPARE fails
        // and returns early, so later tests start at the design size.
        const auto restore = qScopeGuard([this] { window().resize(kStartSize); });
        resizeWindow(kStartSize + QSize(400, 300));
        // The grid grows by exactly what the window gained in both directions, so it is anchored
        // to all four sides of its page.
        QCOMPARE(shown.size(), gridBefore + QSize(400, 300));
        const int last = shown.model()->columnCount() - 1;
        // The columns other than the last keep the widths they had.
        for (int column = 0; column < last; ++column)
            QCOMPARE(shown.columnWidth(column), widths[column]);
        // The last column takes the room gained (and that of a vertical scroll bar no longer needed).
        QCOMPARE(shown.columnWidth(last), widths[last] + shown.viewport()->width() - viewportBefore);
        // At least 400, because a vertical scroll bar that is no longer needed gives its width to
        // the viewport as well.
        QVERIFY(shown.viewport()->width() - viewportBefore >= 400);

        // Page 0 holds the tree, the description memo and the title fields, which must all grow
        // too.
        clickSideButton(0);
        QApplication::processEvents();
        QVERIFY(tree().width() > treeBefore.width() && tree().height() > treeBefore.height());
        QVERIFY(get<QPlainTextEdit>("memOccDetDesc").height() > memoBefore.height());
        QVERIFY(get<QLineEdit>("edtOccErTitle").width() > titleBefore);

        // Never smaller than the design.
        window().resize(kStartSize - QSize(100, 100));
        QApplication::processEvents();
        // Asking for less than the minimum leaves the window at its minimum.
        QCOMPARE(window().size(), kStartSize);
    }

    void noCodeCutBySideScroll_data() {
        QTest::addColumn<QString>("name");
        // Each grid is tried both ways, because clicking and keyboard navigation scroll through
        // the view's own logic rather than setting the bar.
        QTest::addColumn<bool>("byClick"); // the last column clicked, or the scroll bar moved pixel by pixel
        for (const char* name : {"gridSrchResult", "gridA2I", "gridI2A"}) {
            QTest::addRow("%s, scrolled", name) << name << false;
            QTest::addRow("%s, clicked", name) << name << true;
        }
    }
    void noCodeCutBySideScroll() {
        QFETCH(QString, name);
        QFETCH(bool, byClick);
        showFilled(name);
        TStringGrid& shown = grid(name);
        // Per-pixel scrolling lets a column start at any offset, which is the case where a code
        // could be drawn partly outside the viewport.
        QCOMPARE(shown.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
        // Columns widened by the user until the grid scrolls sideways.
        const QList<int> widths{shown.columnWidth(0), shown.columnWidth(1), shown.columnWidth(2)};
        for (int column = 0; column < 3; ++column)
            shown.setColumnWidth(column, 330);
        QApplication::processEvents();
        QScrollBar& bar = *shown.horizontalScrollBar();
        QVERIFY(bar.maximum() > 0);
        if (byClick) {
            const QModelIndex cell = shown.model()->index(0, 3);
            // Scrolls the cell into view first, so the centre of its visual rect lies inside the
            // viewport when it is clicked.
            shown.scrollTo(cell);
            QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, shown.visualRect(cell).center());
            // Ctrl+End moves to the last cell, which scrolls the grid as far right as the view
            // will go.
            QTest::keyClick(&shown, Qt::Key_End, Qt::ControlModifier);
            QVERIFY(bar.value() > 0);
            verifyNoCodeCut(shown, codeColumns(name));
        } else {
            // Steps of three pixels. For example, a maximum of 100 visits 0, 3, up to 99, so most
            // offsets cut through a code column at a different place.
            for (int value = 0; value <= bar.maximum(); value += 3) {
                bar.setValue(value);
                verifyNoCodeCut(shown, codeColumns(name));
            }
        }
        for (int column = 0; column < 3; ++column)
            shown.setColumnWidth(column, widths[column]);
        bar.setValue(0);
    }

    // A refilled grid shows the new rows, and no row set it showed outlives it: the rows
    // it stops showing are neither kept nor lost.
    void refilledGridShowsNewRowsAndFreesTheOld() {
        // The counter is declared outside the grid's block, so it can still be read after the grid
        // is destroyed.
        int alive = 0;
        {
            TStringGrid shown;
            // The return value is dropped, so whatever the grid hands back from before is freed at
            // once.
            shown.assignRows(std::make_unique<TCountedRows>(alive, QStringLiteral("first")));
            std::unique_ptr<TGridRows> replaced =
                shown.assignRows(std::make_unique<TCountedRows>(alive, QStringLiteral("second")));
            QVERIFY(replaced);
            QCOMPARE(replaced->cell(0, 0), QStringLiteral("first 0,0"));
            // Freeing the returned set leaves only the grid's current set alive.
            replaced.reset();
            QCOMPARE(alive, 1);
            // Four rows for three data rows: RowCount counts a header row as well. Cells(1, 2)
            // gives the data cell (1, 1), so Cells takes the column first and counts rows from the
            // header.
            QCOMPARE(shown.RowCount(), 4);
            QCOMPARE(shown.Cells(1, 2), QStringLiteral("second 1,1"));
        }
        // Destroying the grid at the end of the block freed the set it still showed.
        QCOMPARE(alive, 0);
    }

    // What is on screen after each step of a scroll is what drawing the grid afresh gives:
    // nothing drawn for the cells' earlier places stays.
    void scrolledGridDrawnAfresh_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Qt::Orientation>("direction");
        for (const char* name : {"gridSrchResult", "gridA2I", "gridI2A"}) {
            QTest::addRow("%s, sideways", name) << name << Qt::Horizontal;
            QTest::addRow("%s, down", name) << name << Qt::Vertical;
        }
    }
    void scrolledGridDrawnAfresh() {
        QFETCH(QString, name);
        QFETCH(Qt::Orientation, direction);
        showFilled(name);
        TStringGrid& shown = grid(name);
        // The grid's real rows are kept here, so the guard can put them back.
        std::unique_ptr<TGridRows> filled = shown.assignRows(std::make_unique<TScrollingRows>());
        const QList<int> widths{shown.columnWidth(0), shown.columnWidth(1), shown.columnWidth(2)};
        // Captures by reference and runs on any exit, so the next test sees the grid's own rows
        // and widths again even after a failure.
        const auto restore = qScopeGuard([&] {
            shown.assignRows(std::move(filled));
            for (int column = 0; column < 3; ++column)
                shown.setColumnWidth(column, widths[column]);
        });
        for (int column = 0; column < 3; ++column)
            shown.setColumnWidth(column, 330);
        QApplication::processEvents();
        QScrollBar& bar = direction == Qt::Horizontal ? *shown.horizontalScrollBar() : *shown.verticalScrollBar();
        QVERIFY(bar.maximum() > 0);
        QWidget& viewport = *shown.viewport();
        // At most four steps, stopping early once the bar reaches its end.
        for (int step = 0; step < 4 && bar.value() < bar.maximum(); ++step) {
            // Half a single step, and at least one pixel. For example, a single step of 20 moves
            // by 10 and a single step of 1 moves by 1, so cells land at part-row or part-column
            // offsets.
            bar.setValue(bar.value() + std::max(1, bar.singleStep() / 2));
            QApplication::processEvents();
            // The part of the viewport on the screen, which may be smaller than the window.
            const QRect screen = window().windowHandle()->screen()->geometry();
            // Clipped to the screen, so the screen grab and the fresh drawing cover the same area.
            const QRect place = QRect(viewport.mapToGlobal(QPoint(0, 0)), viewport.size()).intersected(screen);
            // Grabbing with window id 0 takes what the screen actually displays, including
            // anything left over from before the scroll.
            const QImage onScreen = window()
                                        .windowHandle()
                                        ->screen()
                                        ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                                        .toImage()
                                        .convertToFormat(QImage::Format_RGB32);
            // grab renders the viewport afresh into a pixmap; mapping the clipped corner back into
            // the viewport picks the same region as the screen grab.
            const QImage afresh = viewport.grab(QRect(viewport.mapFromGlobal(place.topLeft()), place.size()))
                                      .toImage()
                                      .convertToFormat(QImage::Format_RGB32);
            onScreen.save("/tmp/onscreen.png");
            afresh.save("/tmp/afresh.png");
            // The message gives the step and bar value at which the two images first differ.
            QVERIFY2(onScreen == afresh, qPrintable(QStringLiteral("step %1 at %2").arg(step).arg(bar.value())));
        }
    }

    void cellsInTheirOwnDirection_data() {
        QTest::addColumn<int>("column"); // of the search grid: 0 code, 1 to 3 titles
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rightToLeft");
        const QString french = "Responsable de la planification des interventions d'entretien des équipements "
                               "électriques et électroniques";
        const QString arabic = "مسؤول تخطيط أعمال صيانة المعدات الكهربائية والإلكترونية في المنشآت الصناعية الكبرى";
        // The Arabic frame shows the French title in column 3, the English frame the Arabic one.
        QTest::newRow("digits and a symbol") << 0 << "5_1" << false;
        QTest::newRow("cut French title") << 3 << french << false;
        QTest::newRow("cut Arabic title") << 3 << arabic << true;
        QTest::newRow("short Arabic title") << 1 << "ممرض" << true;
    }
    void cellsInTheirOwnDirection() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, rightToLeft);
        clickSideButton(kSearchPage);
        QApplication::processEvents();
        // The default texts in display order: code, Arabic, English and French titles. The row's
        // own text replaces one of them.
        QStringList texts{"5_1", "ممرض", "Nurse", "Infirmier"};
        texts[column] = text;
        TOccupationList list;
        // The fields are filled differently per frame so that, with that frame's column order
        // below, column i shows texts[i] in both frames.
        list.push_back(language() == LangArabic ? occupation(texts[0], texts[1], texts[2], texts[3])
                                                : occupation(texts[0], texts[3], texts[1], texts[2]));
        TRecordRows<TOccupation>::TColumns columns{&TOccupation::Code, &TOccupation::ArabicTitle,
                                                   &TOccupation::EnglishTitle, &TOccupation::FrenshTitle};
        // The English frame puts the English title first and the Arabic title last.
        if (language() == LangEnglish)
            columns = {&TOccupation::Code, &TOccupation::EnglishTitle, &TOccupation::FrenshTitle,
                       &TOccupation::ArabicTitle};
        results().assignRows(std::make_unique<TRecordRows<TOccupation>>(std::move(list), columns));
        QApplication::processEvents();

        // Confirms the model holds the text in the column under test before its drawing is
        // checked.
        QCOMPARE(results().model()->index(0, column).data().toString(), text);
        const TShownCell cell = results().shownCell(0, column);
        // The direction follows the text itself, not the column, so French text in a column that
        // usually holds Arabic is still drawn left to right.
        QCOMPARE(cell.direction, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // Whether the whole text fits decides which of the two checks applies.
        const bool fits = QFontMetrics(results().font()).horizontalAdvance(text) <= cell.rect.width();
        if (fits) {
            QCOMPARE(cell.text, text);
        } else {
            // Cut at the text's own end: its beginning kept, the ellipsis last in reading order.
            QVERIFY2(cutAtItsEnd(cell.text, text), qPrintable(cell.text));
        }
    }

    void copySelectedRows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("search, one row") << "gridSrchResult" << QList<int>{2};
        QTest::newRow("search, three rows") << "gridSrchResult" << QList<int>{1, 2, 3};
        QTest::newRow("ASCO to ISCO, two rows") << "gridA2I" << QList<int>{0, 1};
        QTest::newRow("ISCO to ASCO, last row") << "gridI2A" << QList<int>{2};
    }
    void copySelectedRows() {
        QFETCH(QString, name);
        QFETCH(QList<int>, rows);
        showFilled(name);
        TStringGrid& shown = grid(name);
        // Clears any selection left by earlier steps, so only the listed rows are copied.
        shown.clearSelection();
        for (int row : rows)
            shown.selectionModel()->select(shown.model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Clearing the clipboard first means old content cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        QTest::keyClick(&shown, Qt::Key_C, Qt::ControlModifier);

        // The columns from the leading side, as the header orders them.
        QStringList expected{gridRow(shown, 0).join('\t')};
        for (int row : rows)
            expected.append(gridRow(shown, row + 1).join('\t'));
        QCOMPARE(clipboard(), expected.join('\n') + '\n');
        // The copied text begins with the first column's header title, taken from the frame's text
        // table.
        QVERIFY(clipboard().startsWith(
            text(name == "gridSrchResult" ? "MSG_SEARCH_RESULTS_CODE" : crossReferenceHeaderKeys(language())[0])));
    }

    void copyFromContextMenu_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column"); // where the menu is opened
        QTest::addColumn<int>("codeColumn");
        // In the search grid a menu opened on a title still copies the code in column 0.
        QTest::newRow("search, on a title") << "gridSrchResult" << 2 << 0;
        QTest::newRow("ASCO to ISCO, on a title: the ASCO code")
            << "gridA2I" << 0 << (language() == LangArabic ? 1 : 2);
        QTest::newRow("ASCO to ISCO, on the ISCO code")
            << "gridA2I" << (language() == LangArabic ? 2 : 1) << (language() == LangArabic ? 2 : 1);
        QTest::newRow("ISCO to ASCO, on a title: the ISCO code")
            << "gridI2A" << 3 << (language() == LangArabic ? 2 : 1);
    }
    void copyFromContextMenu() {
        QFETCH(QString, name);
        QFETCH(int, column);
        QFETCH(int, codeColumn);
        showFilled(name);
        TStringGrid& shown = grid(name);
        const int row = 1;
        // contextMenuAt returns a menu the caller owns, or null where no menu applies.
        std::unique_ptr<QMenu> menu = shown.contextMenuAt(shown.visualRect(shown.model()->index(row, column)).center());
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), text("MSG_COPY_CODE"));
        QCOMPARE(actions[1]->text(), text("MSG_COPY_ROW"));
        // Triggering the actions directly exercises them without running the menu's event loop.
        actions[0]->trigger();
        QCOMPARE(clipboard(), cellOf(shown, row, codeColumn));
        actions[1]->trigger();
        QCOMPARE(clipboard(), gridRow(shown, row + 1).join('\t') + '\n');
        // A point at the viewport's bottom-left corner, below the few rows shown, gives no menu.
        QVERIFY(!shown.contextMenuAt(QPoint(1, shown.viewport()->height() - 1)));
    }

    void copyFromTree() {
        clickSideButton(0);
        // Starting from a collapsed tree, the node's visual rect below is only usable if Select
        // brought the node into view.
        tree().collapseAll();
        TTreeNode* node = nodeWithCode(tree(), "2221013");
        tree().Select(node);
        QApplication::processEvents();
        std::unique_ptr<QMenu> menu = tree().contextMenuAt(tree().visualRect(tree().Items().indexOf(node)).center());
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), text("MSG_COPY_CODE"));
        actions[0]->trigger();
        // Copy Code puts the bare code on the clipboard, with no newline.
        QCOMPARE(clipboard(), QString("2221013"));
        actions[1]->trigger();
        const SampleOccupation& row = sampleOccupation("2221013");
        // Copy Row gives code and all three titles, tab-separated and ending in a newline,
        // whatever the frame's language.
        QCOMPARE(clipboard(),
                 QStringList({row.code, row.arabicTitle, row.englishTitle, row.frenchTitle}).join('\t') + '\n');
    }

    void treeNodeToolTip_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("major group") << "2";
        QTest::newRow("occupation") << "2221013";
    }
    void treeNodeToolTip() {
        QFETCH(QString, code);
        TTreeNode* node = nodeWithCode(tree(), code);
        QVERIFY(node);
        const QModelIndex index = tree().Items().indexOf(node);
        // The tip is read from the model's tool-tip role, as a view would request it.
        const QString tip = index.data(Qt::ToolTipRole).toString();
        // The code, isolated so that it reads left to right, then the node's own text.
        QVERIFY2(tip.startsWith(QChar(0x2066) + code + QChar(0x2069)), qPrintable(tip));
        QVERIFY2(tip.endsWith(node->Text()), qPrintable(tip));
        // The displayed text stays the node's text alone; only the tip carries the code.
        QCOMPARE(index.data(Qt::DisplayRole).toString(), node->Text());
    }

    void titleFieldToolTip_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("tipped");
        // Repeated so the title is far wider than the field, which should make the field carry a
        // tip.
        const QString longEnglish = QString("Supervisor of maintenance planning for electrical equipment ").repeated(3);
        QTest::newRow("short English title") << "edtOccErTitle"
                                             << "Theatre nurse" << false;
        QTest::newRow("long English title") << "edtOccErTitle" << longEnglish << true;
        QTest::newRow("long Arabic title")
            << "edtOccArTitle" << QString("مسؤول تخطيط أعمال صيانة المعدات الكهربائية ").repeated(4) << true;
    }
    void titleFieldToolTip() {
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(bool, tipped);
        clickSideButton(0);
        QApplication::processEvents();
        auto& edit = get<QLineEdit>(field);
        edit.setText(title);
        // wholeTextTip gives the full title only when the field cannot show it whole, and an empty
        // string otherwise.
        QCOMPARE(wholeTextTip(edit), tipped ? title : QString());
    }

    void resortWithoutQuery_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("codes");
        // The sample's hits under code "2" in code order; some of the orders below follow from the
        // sample's titles.
        const QStringList byCode{"2", "22", "222", "2221", "2221013", "2221021", "2221032", "2222", "2222015"};
        QStringList byCodeDown = byCode;
        std::reverse(byCodeDown.begin(), byCodeDown.end());
        QTest::newRow("code, descending") << 0 << true << byCodeDown;
        QTest::newRow("Arabic title") << 1 << false << byCode;
        QTest::newRow("English title") << 2 << false << QStringList{"2221021", "2221032", "22", "2222015", "2222",
                                                                    "222",     "2221",    "2",  "2221013"};
        QTest::newRow("French title, descending") << 3 << true << byCodeDown;
        QTest::newRow("skill level") << 4 << false << QStringList{"2",       "22",      "222",     "2221",   "2222",
                                                                  "2221021", "2221032", "2221013", "2222015"};
        QTest::newRow("skill level, descending")
            << 4 << true << QStringList{"2222015", "2221013", "2221032", "2221021", "2222", "2221", "222", "22", "2"};
    }
    void resortWithoutQuery() {
        QFETCH(int, choice);
        QFETCH(bool, descending);
        QFETCH(QStringList, codes);
        // Starts from code order, ascending, so that each later change is a real change of order.
        get<QComboBox>("cmbOrder").setCurrentIndex(0);
        get<QRadioButton>("rdOrderASC").click();
        searchByCode("2");
        // Clears the messages seen so far, so any message after this point comes from the re-sort.
        program().answerer.clear();
        // Row 2 is made current, to check that the current row follows its code through the
        // re-sort.
        results().setCurrentIndex(results().model()->index(2, 0));
        const QString currentCode = gridColumn(results(), 0)[2];
        // Any query from here on fails, and would say so.
        program().database.exec("alter table occupation rename to occupation_kept");
        QSignalSpy resets(results().model(), &QAbstractItemModel::modelReset);
        get<QComboBox>("cmbOrder").setCurrentIndex(choice);
        if (descending)
            get<QRadioButton>("rdOrderDESC").click();
        // The table is restored before any check, so a failing check does not leave the database
        // broken for later tests.
        program().database.exec("alter table occupation_kept rename to occupation");
        QCOMPARE(gridColumn(results(), 0), codes);
        // No message may have been shown, which also shows that no query failed.
        QCOMPARE(program().answerer.texts(), QStringList());
        QVERIFY(!resets.isEmpty());
        // The current row is the one holding the same code, wherever it moved to.
        QCOMPARE(gridColumn(results(), 0)[results().currentRow()], currentCode);
        // Put back to code order, ascending, for later tests.
        get<QComboBox>("cmbOrder").setCurrentIndex(0);
        get<QRadioButton>("rdOrderASC").click();
    }

    void focusOnTheOpenedHit() {
        // Searching for "22210" fills the grid with hits, and row 1 is then opened.
        searchByCode("22210");
        const QModelIndex hit = results().model()->index(1, 0);
        results().setCurrentIndex(hit);
        // A double-click on the current hit opens it.
        doubleClickAt(results().viewport(), results().visualRect(hit).center());
        QCOMPARE(currentPage(), 0);
        // Opening a hit switches to page 0 and gives the tree the keyboard focus.
        QCOMPARE(window().focusWidget(), &tree());
        // The tree's selection is the occupation that was opened, matched by its code.
        QCOMPARE(tree().Selected()->Data()->Code(), gridColumn(results(), 0)[1]);
    }
};

// Each build runs the whole suite in the one language given by VELMORA_TEST_LANGUAGE.
int main(int argc, char** argv) { return runWidgetTest<WindowTests>(argc, argv, VELMORA_TEST_LANGUAGE); }

#include "tst_windows.moc"
