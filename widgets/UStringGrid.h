#pragma once

#include <QTableView>
#include <array>
#include <memory>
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

private:
    std::vector<std::unique_ptr<Record>> fRecords;
    TColumns fColumns;
};

class TStringGridModel;

// A grid of four text columns under one fixed header row. Filling it hands it a whole
// set of rows at once, which it shows through one model reset whatever their number.
// Rows are addressed as Qt does, data rows from 0; Cells and RowCount keep the header
// as row 0, as the pages' handlers count it.
class TStringGrid : public QTableView {
    Q_OBJECT

public:
    static constexpr int ColCount = 4;

    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // The rows with the header row: one more than the data rows.
    int RowCount() const;
    // The text of a cell; row 0 is the header row.
    QString Cells(int column, int row) const;
    void setHeaderCell(int column, const QString& text);
    void setColWidth(int column, int width);
    // The data row of the current cell, else the first data row; -1 when there is none.
    int currentRow() const;
    // The record shown in data row row, when the grid shows records of that kind; else nullptr.
    template <class Record> const Record* recordAt(int row) const {
        const auto* records = dynamic_cast<const TRecordRows<Record>*>(&rows());
        return records && row >= 0 && row < records->count() ? &records->record(row) : nullptr;
    }
    // Shows rows under the header in place of the rows shown so far, which it returns
    // to the caller to release once they are no longer on screen.
    std::unique_ptr<TGridRows> assignRows(std::unique_ptr<TGridRows> rows);

signals:
    // A double-click anywhere on the grid, the header row included.
    void doubleClicked();

private:
    const TGridRows& rows() const;

    std::unique_ptr<TStringGridModel> fModel;
};
