#include "widgets/UStringGrid.h"

#include "platform/UShownText.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace {

// The rows of a grid before its first fill: empty, with no record behind them.
class TEmptyRows final : public TGridRows {
public:
    explicit TEmptyRows(int count) : fCount(count) {}
    int count() const override { return fCount; }
    QString cell(int, int) const override { return {}; }

private:
    int fCount;
};

// Fourteen empty rows under the header until the grid is first filled.
constexpr int kDesignTimeDataRows = 14;

} // namespace

// The grid's rows as a Qt table model: the header row is the horizontal header, and the
// data rows are the model's rows. Cells are read from the rows when they are drawn.
class TStringGridModel final : public QAbstractTableModel {
public:
    TStringGridModel() : fRows(std::make_unique<TEmptyRows>(kDesignTimeDataRows)) {}

    const TGridRows& rows() const { return *fRows; }
    std::unique_ptr<TGridRows> replaceRows(std::unique_ptr<TGridRows> rows) {
        beginResetModel();
        std::swap(fRows, rows);
        endResetModel();
        return rows;
    }
    const QString& header(int column) const { return fHeaders[static_cast<size_t>(column)]; }
    void setColumnCount(int count) {
        beginResetModel();
        fHeaders.resize(static_cast<size_t>(count));
        endResetModel();
    }
    void setHeader(int column, const QString& text) {
        fHeaders[static_cast<size_t>(column)] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : fRows->count(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(fHeaders.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return shownText(fRows->cell(index.row(), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        return header(section);
    }

private:
    std::unique_ptr<TGridRows> fRows;
    std::vector<QString> fHeaders = std::vector<QString>(4);
};

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), fModel(std::make_unique<TStringGridModel>()) {
    setModel(fModel.get());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit doubleClicked(); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this] { emit doubleClicked(); });
}

TStringGrid::~TStringGrid() {
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

int TStringGrid::RowCount() const { return rows().count() + 1; }

int TStringGrid::ColCount() const { return fModel->columnCount(); }

void TStringGrid::setColCount(int count) { fModel->setColumnCount(count); }

QString TStringGrid::Cells(int column, int row) const {
    return row == 0 ? fModel->header(column) : rows().cell(row - 1, column);
}

void TStringGrid::setHeaderCell(int column, const QString& text) { fModel->setHeader(column, text); }

void TStringGrid::setColWidth(int column, int width) { horizontalHeader()->resizeSection(column, width); }

int TStringGrid::currentRow() const {
    const QModelIndex current = currentIndex();
    if (current.isValid())
        return current.row();
    return rows().count() > 0 ? 0 : -1;
}

const TGridRows& TStringGrid::rows() const { return fModel->rows(); }

std::unique_ptr<TGridRows> TStringGrid::assignRows(std::unique_ptr<TGridRows> rows) {
    std::unique_ptr<TGridRows> previous = fModel->replaceRows(std::move(rows));
    if (fModel->rowCount() > 0)
        setCurrentIndex(fModel->index(0, 0));
    return previous;
}
