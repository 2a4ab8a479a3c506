#include "widgets/UStringGrid.h"

#include "platform/UShownText.h"
#include "widgets/UControls.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <vector>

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

// The text of a cell laid out on one line in its own direction, ready to draw at the
// left of the cell's text rectangle.
class TCellText {
public:
    TCellText(const QString& text, const QFont& font, Qt::LayoutDirection direction, qreal width)
        : fLayout(text, font) {
        QTextOption option(QStyle::visualAlignment(direction, Qt::AlignLeading) | Qt::AlignAbsolute);
        option.setTextDirection(direction);
        option.setWrapMode(QTextOption::NoWrap);
        fLayout.setTextOption(option);
        fLayout.beginLayout();
        fLine = fLayout.createLine();
        fLine.setLineWidth(width);
        fLayout.endLayout();
    }
    qreal width() const { return fLine.naturalTextWidth(); }
    void draw(QPainter& painter, const QRectF& rect) const {
        fLayout.draw(&painter, {rect.left(), rect.top() + (rect.height() - fLine.height()) / 2});
    }

private:
    QTextLayout fLayout;
    QTextLine fLine;
};

// How a cell's text is drawn within the part of the cell that is in view. A text that
// fits is shaped once; one that does not is cut, and what was cut is laid out again,
// which also tells whether it fits at all.
std::unique_ptr<TCellText> layoutCell(const QStyleOptionViewItem& item, TShownCell& cell) {
    cell.direction = item.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const auto* view = qobject_cast<const QAbstractItemView*>(item.widget);
    QStyleOptionViewItem inView = item;
    if (view)
        inView.rect = item.rect.intersected(view->viewport()->rect());
    if (inView.rect.isEmpty())
        return nullptr;
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    // The text margin the style leaves inside a cell.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
    // The text takes the cell's width left beside any check or icon whatever its length;
    // without it the style need not lay the text out to size it.
    inView.text.clear();
    cell.rect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &inView, item.widget).adjusted(margin, 0, -margin, 0);
    cell.text = item.text;
    auto shown = std::make_unique<TCellText>(cell.text, item.font, cell.direction, cell.rect.width());
    if (shown->width() <= cell.rect.width())
        return shown;
    cell.text = item.fontMetrics.elidedText(item.text, Qt::ElideRight, cell.rect.width());
    shown = std::make_unique<TCellText>(cell.text, item.font, cell.direction, cell.rect.width());
    // Where not even the ellipsis fits, nothing is drawn rather than part of a text.
    if (qRound(shown->width()) > cell.rect.width()) {
        cell.text.clear();
        return nullptr;
    }
    return shown;
}

// Draws each cell's text in its own direction (see TShownCell); the style draws the rest.
class TCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    TShownCell shownCell(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        TShownCell cell;
        layoutCell(item, cell);
        return cell;
    }

    // A cell drawn cut, or not drawn at all for want of room, shows its whole text as a
    // tool tip; a cell drawn whole shows none.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip && index.isValid()) {
            const QString whole = displayText(index.data(), option.locale);
            if (shownCell(option, index).text != whole) {
                QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        TShownCell cell;
        const std::unique_ptr<TCellText> shown = layoutCell(item, cell);
        item.text.clear();
        const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        if (!shown || cell.text.isEmpty())
            return;
        const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled)  ? QPalette::Disabled
                                           : !(item.state & QStyle::State_Active) ? QPalette::Inactive
                                                                                  : QPalette::Normal;
        const QPalette::ColorRole role =
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        painter->save();
        painter->setClipRect(cell.rect, Qt::IntersectClip);
        painter->setPen(item.palette.color(group, role));
        shown->draw(*painter, QRectF(cell.rect));
        painter->restore();
    }
};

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
    TGridRows& mutableRows() { return *fRows; }
    void changeRows(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }
    const QString& header(int column) const { return fHeaders[static_cast<size_t>(column)]; }
    void setColumnCount(int count) {
        beginResetModel();
        fHeaders.resize(static_cast<size_t>(count));
        fHints.resize(static_cast<size_t>(count));
        endResetModel();
    }
    void setHeader(int column, const QString& text) {
        fHeaders[static_cast<size_t>(column)] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    void setHint(int column, const QString& hint) {
        fHints[static_cast<size_t>(column)] = hint;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : fRows->count(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(fHeaders.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::ForegroundRole && fRows->dimmed(index.row()))
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        if (role != Qt::DisplayRole)
            return {};
        return shownText(fRows->cell(index.row(), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return header(section);
        // A screen reader says the hint as the description of the column's header.
        if (orientation == Qt::Horizontal &&
            (role == Qt::ToolTipRole || role == Qt::StatusTipRole || role == Qt::AccessibleDescriptionRole))
            return fHints[static_cast<size_t>(section)];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    std::unique_ptr<TGridRows> fRows;
    std::vector<QString> fHeaders = std::vector<QString>(4);
    std::vector<QString> fHints = std::vector<QString>(4); // by column, what its header means
};

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), fModel(std::make_unique<TStringGridModel>()) {
    setModel(fModel.get());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    // One Tab stop: the arrows move inside the grid, Tab moves on to the next control.
    setTabKeyNavigation(false);
    setItemDelegate(new TCellDelegate(this));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit doubleClicked(); });
    // A header that sorts takes its clicks for that.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this] {
        if (!horizontalHeader()->isSortIndicatorShown())
            emit doubleClicked();
    });
    // A clickable header has already moved its sort indicator when it reports the click.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        if (const auto [column, order] = sortColumn(); column >= 0)
            emit sortRequested(column, order);
    });
    clearSortIndicator();
}

void TStringGrid::setHeaderSort(bool on) {
    horizontalHeader()->setSectionsClickable(on);
    horizontalHeader()->setSortIndicatorShown(on);
}

void TStringGrid::clearSortIndicator() { horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); }

std::pair<int, Qt::SortOrder> TStringGrid::sortColumn() const {
    const QHeaderView& header = *horizontalHeader();
    return {header.isSortIndicatorShown() ? header.sortIndicatorSection() : -1, header.sortIndicatorOrder()};
}

void sortRowOrder(std::vector<int>& order, int column, Qt::SortOrder sortOrder,
                  const std::function<QString(int row, int column)>& cell) {
    // Each row's text is read once, not at each comparison.
    std::vector<std::pair<QString, int>> texts;
    texts.reserve(order.size());
    for (int row : order)
        texts.emplace_back(cell(row, column), row);
    // Arabic collation puts the forms of alef together and passes over short vowels; it
    // orders Latin text as any other would.
    QCollator collator{QLocale(QLocale::Arabic)};
    collator.setNumericMode(true);
    std::stable_sort(texts.begin(), texts.end(), [&](const auto& first, const auto& second) {
        if (first.first.isEmpty() || second.first.isEmpty())
            return second.first.isEmpty() && !first.first.isEmpty();
        const int compared = collator.compare(first.first, second.first);
        return sortOrder == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    std::transform(texts.begin(), texts.end(), order.begin(), [](const auto& text) { return text.second; });
}

// Each cell's text is laid out in the part of the cell in view, so what was drawn before
// cannot simply be moved by the scroll: the whole viewport is drawn again.
void TStringGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    viewport()->update();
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

void TStringGrid::setHeaderHint(int column, const QString& hint) { fModel->setHint(column, hint); }

void TStringGrid::setColWidth(int column, int width) { horizontalHeader()->resizeSection(column, width); }

int TStringGrid::currentRow() const {
    const QModelIndex current = currentIndex();
    if (current.isValid())
        return current.row();
    return rows().count() > 0 ? 0 : -1;
}

const TGridRows& TStringGrid::rows() const { return fModel->rows(); }

TGridRows& TStringGrid::mutableRows() { return fModel->mutableRows(); }

void TStringGrid::replaceRowsInPlace(const std::function<void()>& change) { fModel->changeRows(change); }

std::unique_ptr<TGridRows> TStringGrid::assignRows(std::unique_ptr<TGridRows> rows) {
    std::unique_ptr<TGridRows> previous = fModel->replaceRows(std::move(rows));
    if (fModel->rowCount() > 0)
        setCurrentIndex(fModel->index(0, 0));
    return previous;
}

TShownCell TStringGrid::shownCell(int row, int column) const {
    const QModelIndex index = fModel->index(row, column);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return static_cast<const TCellDelegate*>(itemDelegate())->shownCell(option, index);
}

QString TStringGrid::cellText(int row, int column) const { return fModel->index(row, column).data().toString(); }

QString TStringGrid::rowText(int row) const {
    QStringList cells;
    const QHeaderView& header = *horizontalHeader();
    for (int place = 0; place < header.count(); ++place) {
        const int column = header.logicalIndex(place);
        if (!header.isSectionHidden(column))
            cells.append(row < 0 ? fModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                                 : cellText(row, column));
    }
    return tabSeparated(cells);
}

QString TStringGrid::selectedRowsText() const {
    QList<int> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected.append(index.row());
    std::sort(selected.begin(), selected.end());
    QStringList lines{rowText(-1)};
    for (int row : selected)
        lines.append(rowText(row));
    return lines.join(u'\n') + u'\n';
}

std::unique_ptr<QMenu> TStringGrid::contextMenuAt(const QPoint& pos) {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    if (!fCodeColumns.isEmpty()) {
        const int codeColumn = fCodeColumns.contains(index.column()) ? index.column() : fCodeColumns.first();
        menu->addAction(catalogueText("MSG_COPY_CODE", "Copy code"), this, [this, row = index.row(), codeColumn] {
            QApplication::clipboard()->setText(tabSeparated({cellText(row, codeColumn)}));
        });
    }
    menu->addAction(catalogueText("MSG_COPY_ROW", "Copy row"), this,
                    [this, row = index.row()] { QApplication::clipboard()->setText(rowText(row) + u'\n'); });
    return menu;
}

void TStringGrid::contextMenuEvent(QContextMenuEvent* event) {
    // A scroll area hands the event on with the position in the viewport.
    execContextMenu(*this, *event, [this](const QPoint& pos) { return contextMenuAt(pos); });
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selectedRowsText());
        event->accept();
        return;
    }
    if (execKeyboardMenu(*this, *event, [this](const QPoint& pos) { return contextMenuAt(pos); }))
        return;
    // Ctrl+Tab leaves the grid as Tab does, as it leaves any control that would keep Tab.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && event->modifiers() & Qt::ControlModifier) {
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    QTableView::keyPressEvent(event);
}
