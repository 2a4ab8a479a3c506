/*
 * Builds the review of a coded file: the constructor groups rows by title key once, keeps an order
 * of all rows that sorting rearranges, and derives the shown rows by filtering that order. Sorting
 * and filtering both end in applyFilter, so either keeps the other's effect. Row indexes and title
 * groups never change after construction.
 */
#include "workspaces/UCodedReview.h"

#include <QHash>
#include <numeric>

TCodedReview::TCodedReview(std::vector<TCodedRow> rows, TCellText cellText)
    : fRows(std::move(rows)), fCellText(std::move(cellText)), fOrder(fRows.size()), fTitleOf(fRows.size(), -1) {
    // The order starts as 0..n-1, so rows show in file order until a sort.
    std::iota(fOrder.begin(), fOrder.end(), 0);
    QHash<QString, int> titles;
    for (size_t row = 0; row < fRows.size(); ++row) {
        const QString& key = fRows[row].titleKey;
        // A row with an empty title key joins no group: its fTitleOf stays -1.
        if (key.isEmpty())
            continue;
        auto entry = titles.constFind(key);
        if (entry == titles.cend()) {
            // A new title takes the next group index; keys a, b, a give groups {0, 2} and {1}, and
            // fTitleOf 0, 1, 0.
            entry = titles.insert(key, static_cast<int>(fTitleRows.size()));
            fTitleRows.emplace_back();
        }
        fTitleRows[static_cast<size_t>(*entry)].push_back(static_cast<int>(row));
        fTitleOf[row] = *entry;
    }
    applyFilter();
}

int TCodedReview::rowAt(int place) const {
    return place >= 0 && place < count() ? static_cast<int>(rowIndex(place)) : -1;
}

int TCodedReview::placeOf(int row) const {
    // A linear search over the shown rows.
    const auto found = std::find(fShown.begin(), fShown.end(), row);
    return found == fShown.end() ? -1 : static_cast<int>(found - fShown.begin());
}

std::vector<int> TCodedReview::sameTitle(int row) const {
    // A row out of range, or one with no title, returns alone.
    const int title = row >= 0 && static_cast<size_t>(row) < fTitleOf.size() ? fTitleOf[static_cast<size_t>(row)] : -1;
    return title < 0 ? std::vector<int>{row} : fTitleRows[static_cast<size_t>(title)];
}

void TCodedReview::setFilter(TRowTest passes) {
    fPasses = std::move(passes);
    applyFilter();
}

void TCodedReview::sortBy(int column, Qt::SortOrder order) {
    sortRowOrder(fOrder, column, order,
                 [this](int row, int sortColumn) { return fCellText(fRows[static_cast<size_t>(row)], sortColumn); });
    applyFilter();
}

void TCodedReview::applyFilter() {
    fShown.clear();
    std::copy_if(fOrder.begin(), fOrder.end(), std::back_inserter(fShown),
                 [this](int row) { return !fPasses || fPasses(fRows[static_cast<size_t>(row)]); });
}
