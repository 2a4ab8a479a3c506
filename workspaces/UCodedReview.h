#pragma once

#include "coder/tasks/UCoderWorkers.h"
#include "widgets/UStringGrid.h"

#include <functional>
#include <vector>

// The rows of a coded file as they are reviewed: every row as coded and decided, the ones
// the grid shows (a filter, in a sorted order), and the rows that share each title, which
// one decision codes together. Indexes into rows() are stable; places are the grid's rows.
class TCodedReview final : public TGridRows {
public:
    using TCellText = std::function<QString(const TCodedRow&, int column)>;
    using TRowTest = std::function<bool(const TCodedRow&)>;

    TCodedReview(std::vector<TCodedRow> rows, TCellText cellText);

    int count() const override { return static_cast<int>(fShown.size()); }
    QString cell(int place, int column) const override { return fCellText(fRows[rowIndex(place)], column); }

    std::vector<TCodedRow>& rows() { return fRows; }
    const std::vector<TCodedRow>& rows() const { return fRows; }
    // The row shown at place, as an index into rows(); -1 for none.
    int rowAt(int place) const;
    // Where the row is shown, -1 when the filter hides it.
    int placeOf(int row) const;
    // The rows with the row's title, the row among them; a row with no title to code stands alone.
    std::vector<int> sameTitle(int row) const;
    int distinctTitles() const { return static_cast<int>(fTitleRows.size()); }

    // Shows only the rows that pass (all for an empty test), keeping the order sorted.
    void setFilter(TRowTest passes);
    // Orders every row by the text of a column as the grid shows it; rows that tie keep their order.
    void sortBy(int column, Qt::SortOrder order);

private:
    size_t rowIndex(int place) const { return static_cast<size_t>(fShown[static_cast<size_t>(place)]); }
    void applyFilter();

    std::vector<TCodedRow> fRows;
    TCellText fCellText;
    TRowTest fPasses;
    std::vector<int> fOrder;                  // every row, in the order sorted
    std::vector<int> fShown;                  // the rows the filter passes, in that order
    std::vector<int> fTitleOf;                // by row, its title's entry in fTitleRows; -1 for none
    std::vector<std::vector<int>> fTitleRows; // by distinct title, its rows
};
