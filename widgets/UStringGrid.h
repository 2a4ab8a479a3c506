#pragma once

#include <QList>
#include <QTableView>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What a string grid shows below its header row: a count of rows and the text of each
// cell, rows and columns from 0.
class TGridRows {
public:
    TGridRows() = default;
    TGridRows(const TGridRows&) = delete;
    TGridRows& operator=(const TGridRows&) = delete;
    virtual ~TGridRows() = default;
    virtual int count() const = 0;
    virtual QString cell(int row, int column) const = 0;
    // A row drawn greyed: what it holds no longer applies.
    virtual bool dimmed(int) const { return false; }
};

// Rows that show a list of records, one per row; each column reads one text of the
// record. The rows own the list, so a grid keeps its records alive while it shows them.
template <class Record> class TRecordRows final : public TGridRows {
public:
    using TColumn = QString (Record::*)() const;
    using TColumns = std::array<TColumn, 4>;

    TRecordRows(std::vector<std::unique_ptr<Record>> records, const TColumns& columns)
        : fRecords(std::move(records)), fColumns(columns) {}
    int count() const override { return static_cast<int>(fRecords.size()); }
    QString cell(int row, int column) const override { return (record(row).*fColumns[static_cast<size_t>(column)])(); }
    const Record& record(int row) const { return *fRecords[static_cast<size_t>(row)]; }
    std::vector<std::unique_ptr<Record>>& Records() { return fRecords; }

private:
    std::vector<std::unique_ptr<Record>> fRecords;
    TColumns fColumns;
};

// Puts order, a list of rows, in the order of the rows' text in column: compared as a
// reader would (numbers as numbers, Arabic by its letters), empty cells last whichever
// the order, rows of equal text kept as they were.
void sortRowOrder(std::vector<int>& order, int column, Qt::SortOrder sortOrder,
                  const std::function<QString(int row, int column)>& cell);

class QMenu;
class TStringGridModel;

// How a grid draws the text of one cell: in the text's own direction, isolated from the
// grid's, inside the part of the cell in view, and cut with an ellipsis at the text's own
// end when it does not fit there; so a code is never shown cut as if it were whole.
struct TShownCell {
    QString text;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // In viewport coordinates; empty when no part of the cell is in view.
    QRect rect;
};

// A grid of text columns, four unless set otherwise, under one fixed header row. Filling it hands it a whole
// set of rows at once, which it shows through one model reset whatever their number.
// Rows are addressed as Qt does, data rows from 0; Cells and RowCount keep the header
// as row 0, as the pages' handlers count it. It scrolls sideways by the pixel, its last
// column takes the width left, and it copies rows: Ctrl+C the selected rows with the
// header, its context menu one row or one code. A cell cut to fit shows its whole text as
// a tool tip. With header sort on, a click on a column's header asks the owner to sort.
class TStringGrid : public QTableView {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // The rows with the header row: one more than the data rows.
    int RowCount() const;
    int ColCount() const;
    void setColCount(int count);
    // The text of a cell; row 0 is the header row.
    QString Cells(int column, int row) const;
    void setHeaderCell(int column, const QString& text);
    // What a column holds, shown as the tool tip and status tip of its header and told to a
    // screen reader as its description; empty for none.
    void setHeaderHint(int column, const QString& hint);
    void setColWidth(int column, int width);
    // The data row of the current cell, else the first data row; -1 when there is none.
    int currentRow() const;
    // The record shown in data row row, when the grid shows records of that kind; else nullptr.
    template <class Record> const Record* recordAt(int row) const {
        const auto* records = dynamic_cast<const TRecordRows<Record>*>(&rows());
        return records && row >= 0 && row < records->count() ? &records->record(row) : nullptr;
    }
    // Shows rows under the header in place of the rows shown so far, which it returns:
    // no longer on screen, the caller may free them at once.
    std::unique_ptr<TGridRows> assignRows(std::unique_ptr<TGridRows> rows);
    // Puts the records shown in another order, through one model reset; the current
    // record stays current. False when the grid does not show records of that kind.
    template <class Record, class Reorder> bool reorderRecords(Reorder reorder) {
        auto* records = dynamic_cast<TRecordRows<Record>*>(&mutableRows());
        if (!records)
            return false;
        const Record* current = recordAt<Record>(currentIndex().row());
        replaceRowsInPlace([&] { reorder(records->Records()); });
        for (int row = 0; current && row < records->count(); ++row)
            if (&records->record(row) == current)
                setCurrentIndex(model()->index(row, 0));
        return true;
    }

    // Changes the rows shown (their order, which of them show) through one model reset.
    void rearrangeRows(const std::function<void()>& change) { replaceRowsInPlace(change); }
    // Clickable headers that show the column sorted by: a click on a header shows it sorted
    // ascending, a click on the same header again flips the order, and each click asks for
    // that order through sortRequested. The grid leaves the rows as they are.
    void setHeaderSort(bool on);
    // No column shown as sorted, as for rows in their own order.
    void clearSortIndicator();
    // The column shown as sorted and its order; column -1 when none is.
    std::pair<int, Qt::SortOrder> sortColumn() const;

    // The columns that hold codes, the first being the one "Copy code" takes unless the
    // menu was opened on another of them.
    void setCodeColumns(const QList<int>& columns) { fCodeColumns = columns; }
    // What the grid draws in a data cell.
    TShownCell shownCell(int row, int column) const;
    // The header and the selected rows, a line each, the cells in the columns' on-screen
    // order separated by tabs.
    QString selectedRowsText() const;
    // The menu of a right click at pos (viewport coordinates): Copy code, Copy row.
    // Owned by the caller; nullptr where no row is.
    std::unique_ptr<QMenu> contextMenuAt(const QPoint& pos);

signals:
    // A double-click anywhere on the grid, the header row included.
    void doubleClicked();
    // A click on a column's header with header sort on: the owner puts its rows in this
    // order and refills the grid or reorders its records.
    void sortRequested(int column, Qt::SortOrder order);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    const TGridRows& rows() const;
    TGridRows& mutableRows();
    void replaceRowsInPlace(const std::function<void()>& change);
    // The cells of a row in the columns' on-screen order, separated by tabs.
    QString rowText(int row) const;
    QString cellText(int row, int column) const;

    std::unique_ptr<TStringGridModel> fModel;
    QList<int> fCodeColumns;
};
