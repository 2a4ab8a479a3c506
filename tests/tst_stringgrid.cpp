// The string grid on its own, with rows of its test's making: sorting by a header click,
// the shared row sort, and the tool tip of a cut cell. No program needed.

#include "widgets/UStringGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <numeric>

namespace {

// Rows given as their cells' texts.
class TTextRows final : public TGridRows {
public:
    explicit TTextRows(QList<QStringList> rows) : fRows(std::move(rows)) {}
    int count() const override { return static_cast<int>(fRows.size()); }
    QString cell(int row, int column) const override { return fRows.at(row).value(column); }

private:
    QList<QStringList> fRows;
};

void clickHeader(TStringGrid& grid, int column) {
    const QHeaderView& header = *grid.horizontalHeader();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      {header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2});
}

} // namespace

class StringGrid : public QObject {
    Q_OBJECT

private slots:
    // Each header click asks for the column and the order the indicator then shows: a new
    // column ascending, the same column again flipped. A refill keeps the indicator; with
    // header sort off, a click asks for nothing.
    void headerClickRequestsSort_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<Qt::SortOrder>>("orders");
        constexpr Qt::SortOrder up = Qt::AscendingOrder;
        constexpr Qt::SortOrder down = Qt::DescendingOrder;
        QTest::newRow("first click") << true << QList<int>{1} << QList<Qt::SortOrder>{up};
        QTest::newRow("first column first") << true << QList<int>{0} << QList<Qt::SortOrder>{up};
        QTest::newRow("same column flips") << true << QList<int>{1, 1, 1} << QList<Qt::SortOrder>{up, down, up};
        QTest::newRow("another column starts ascending")
            << true << QList<int>{1, 1, 2, 1} << QList<Qt::SortOrder>{up, down, up, up};
        QTest::newRow("off") << false << QList<int>{1, 1} << QList<Qt::SortOrder>{};
    }
    void headerClickRequestsSort() {
        QFETCH(bool, on);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<Qt::SortOrder>, orders);
        TStringGrid grid;
        grid.setColCount(3);
        grid.setHeaderSort(on);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.sortColumn().first, -1);
        QSignalSpy requested(&grid, &TStringGrid::sortRequested);
        for (qsizetype click = 0; click < clicks.size(); ++click) {
            clickHeader(grid, clicks[click]);
            if (!on)
                continue;
            QCOMPARE(requested.size(), click + 1);
            QCOMPARE(requested.last().at(0).toInt(), clicks[click]);
            QCOMPARE(requested.last().at(1).value<Qt::SortOrder>(), orders[click]);
            QCOMPARE(grid.sortColumn(), std::pair(clicks[click], orders[click]));
            QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), clicks[click]);
        }
        QCOMPARE(requested.size(), orders.size());
        const std::pair<int, Qt::SortOrder> sorted = grid.sortColumn();
        grid.assignRows(std::make_unique<TTextRows>(QList<QStringList>{{"b", "2"}, {"a", "1"}}));
        QCOMPARE(grid.sortColumn(), sorted);
        QCOMPARE(requested.size(), orders.size());
    }

    // A grid refilled in its rows' own order shows no column sorted, and the next click on
    // the column sorted before starts again ascending.
    void clearedSortIndicatorStartsOver() {
        TStringGrid grid;
        grid.setHeaderSort(true);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        clickHeader(grid, 2);
        clickHeader(grid, 2);
        QCOMPARE(grid.sortColumn(), std::pair(2, Qt::DescendingOrder));
        QSignalSpy requested(&grid, &TStringGrid::sortRequested);
        grid.clearSortIndicator();
        QCOMPARE(grid.sortColumn().first, -1);
        QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), -1);
        QCOMPARE(requested.size(), 0);
        clickHeader(grid, 2);
        QCOMPARE(grid.sortColumn(), std::pair(2, Qt::AscendingOrder));
        QCOMPARE(requested.size(), 1);
    }

    // The rows in the order of one column's text; the other column holds text that would
    // order them otherwise.
    void sortRowOrder_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QList<int>>("sorted");
        const QStringList numbers{"10", "9", "100", "2"};
        QTest::newRow("numbers as numbers") << numbers << Qt::AscendingOrder << QList<int>{3, 1, 0, 2};
        QTest::newRow("numbers descending") << numbers << Qt::DescendingOrder << QList<int>{2, 0, 1, 3};
        const QStringList withEmpty{"", "b", "", "a"};
        QTest::newRow("empty last") << withEmpty << Qt::AscendingOrder << QList<int>{3, 1, 0, 2};
        QTest::newRow("empty last descending") << withEmpty << Qt::DescendingOrder << QList<int>{1, 3, 0, 2};
        const QStringList ties{"x", "a", "x", "a"};
        QTest::newRow("ties kept in place") << ties << Qt::AscendingOrder << QList<int>{1, 3, 0, 2};
        QTest::newRow("ties kept in place descending") << ties << Qt::DescendingOrder << QList<int>{0, 2, 1, 3};
        // Enough rows for a sort that is not stable to show it.
        QStringList manyTies;
        QList<int> aFirst;
        QList<int> xLast;
        for (int row = 0; row < 64; ++row) {
            manyTies.append(row % 3 ? QStringLiteral("x") : QStringLiteral("a"));
            (row % 3 ? xLast : aFirst).append(row);
        }
        QTest::newRow("many ties kept in place") << manyTies << Qt::AscendingOrder << aFirst + xLast;
        // By their letters: hamza on the alef and short vowels do not order a word first.
        const QStringList arabic{"مهندس", "مُحاسب", "أمين مكتبة", "استشاري"};
        QTest::newRow("Arabic") << arabic << Qt::AscendingOrder << QList<int>{3, 2, 1, 0};
        QTest::newRow("Arabic descending") << arabic << Qt::DescendingOrder << QList<int>{0, 1, 2, 3};
    }
    void sortRowOrder() {
        QFETCH(QStringList, texts);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QList<int>, sorted);
        std::vector<int> rows(static_cast<size_t>(texts.size()));
        std::iota(rows.begin(), rows.end(), 0);
        ::sortRowOrder(rows, 1, order, [&](int row, int column) {
            return column == 1 ? texts.at(row) : QString::number(texts.size() - row);
        });
        QCOMPARE(QList<int>(rows.begin(), rows.end()), sorted);
    }

    // A cell cut to fit, or left blank for want of room, shows its whole text as a tool
    // tip; a cell shown whole shows none.
    void cutCellShowsWholeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tip");
        const QString title = QStringLiteral("Administrative and executive secretaries");
        QTest::newRow("whole") << QStringLiteral("Clerk") << 200 << false;
        QTest::newRow("cut") << title << 80 << true;
        QTest::newRow("Arabic cut") << QStringLiteral("أمناء السر الإداريون والتنفيذيون") << 80 << true;
        QTest::newRow("no room even for the ellipsis") << QStringLiteral("3343") << 6 << true;
        QTest::newRow("empty") << QString() << 6 << false;
    }
    void cutCellShowsWholeText() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, tip);
        TStringGrid grid;
        grid.setColCount(2);
        grid.assignRows(std::make_unique<TTextRows>(QList<QStringList>{{text, "rest"}}));
        grid.horizontalHeader()->setMinimumSectionSize(1);
        grid.setColWidth(0, width);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        const QPoint pos = grid.visualRect(grid.model()->index(0, 0)).center();
        QHelpEvent event(QEvent::ToolTip, pos, grid.viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(grid.viewport(), &event);
        QCOMPARE(QToolTip::text(), tip ? text : QString());
    }
};

QTEST_MAIN(StringGrid)
#include "tst_stringgrid.moc"
