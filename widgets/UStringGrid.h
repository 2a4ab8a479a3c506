#pragma once

#include "platform/UObject.h"

#include <QTableView>
#include <array>
#include <memory>
#include <vector>

// What a string grid shows below its header row: a count of rows, the text of each
// cell, and the record attached to each row's first cell.
class TGridRows {
public:
    TGridRows() = default;
    TGridRows(const TGridRows&) = delete;
    TGridRows& operator=(const TGridRows&) = delete;
    virtual ~TGridRows() = default;
    virtual int count() const = 0;
    virtual QString cell(int row, int column) const = 0;
    virtual TObject* object(int row) const = 0;
};

// Rows that show a list of records, one per row; each column reads one text of the
// record. The rows own the list, so a grid keeps its records alive while it shows them.
template <class Record> class TRecordRows final : public TGridRows {
public:
    using TColumn = const QString& (Record::*)() const;
    using TColumns = std::array<TColumn, 4>;

    TRecordRows(std::vector<std::unique_ptr<Record>> records, const TColumns& columns)
        : fRecords(std::move(records)), fColumns(columns) {}
    int count() const override { return static_cast<int>(fRecords.size()); }
    QString cell(int row, int column) const override { return (record(row).*fColumns[static_cast<size_t>(column)])(); }
    TObject* object(int row) const override { return &record(row); }

private:
    Record& record(int row) const { return *fRecords[static_cast<size_t>(row)]; }

    std::vector<std::unique_ptr<Record>> fRecords;
    TColumns fColumns;
};

class TStringGridModel;

// A grid of four text columns under one fixed header row. Row 0 is the header; data
// rows count from 1, and RowCount counts the header too. Filling it hands it a whole
// set of rows at once, which it shows through one model reset whatever their number.
class TStringGrid : public QTableView {
    Q_OBJECT

public:
    static constexpr int ColCount = 4;

    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    int RowCount() const;
    // The text of a cell; row 0 is the header row.
    QString Cells(int column, int row) const;
    // The record attached to a cell: only the first cell of a data row carries one.
    TObject* Objects(int column, int row) const;
    void setHeaderCell(int column, const QString& text);
    void setColWidth(int column, int width);
    // The current row: a data row, or 0 when the grid has none.
    int Row() const;
    // Shows rows under the header in place of the rows shown so far, which it returns
    // to the caller to release once they are no longer on screen.
    std::unique_ptr<TGridRows> assignRows(std::unique_ptr<TGridRows> rows);

signals:
    // A double-click anywhere on the grid, the header row included.
    void doubleClicked();

private:
    std::unique_ptr<TStringGridModel> fModel;
};
