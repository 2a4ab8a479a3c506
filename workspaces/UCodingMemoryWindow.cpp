/*
 * A modal window that lists the coding memory's entries, filtered by the text typed and sortable
 * by any column, and deletes them, changes their code, exports them to CSV and imports from CSV.
 * refresh reads the entries through attempt, turns each into a TMemoryRow whose cells and stale
 * flag come from the known codes, and hands them to the grid, keeping fShown as a pointer to the
 * rows the grid now owns. Each change to the memory is followed by refresh, so the grid shows what
 * the memory holds. Errors of the memory are caught in attempt and shown as a failure. A read-only
 * memory disables import, delete and code change.
 */
#include "workspaces/UCodingMemoryWindow.h"

#include "coder/tasks/UCodingMemory.h"
#include "core/UMessage.h"
#include "core/USettings.h"
#include "core/UUtils.h"
#include "widgets/UApplication.h"
#include "widgets/UControls.h"
#include "widgets/UMessageBox.h"
#include "widgets/UStringGrid.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <numeric>

namespace {

// mcColumns counts the columns and sizes both arrays below.
enum TMemoryColumn { mcTitle, mcLanguage, mcCode, mcCodeTitle, mcCount, mcLastDecided, mcStatus, mcColumns };

// Message keys of the header cells, in column order.
const std::array<const char*, mcColumns> kHeaderKeys{
    "MSG_MEMORY_COL_TITLE", "MSG_MEMORY_COL_LANGUAGE", "MSG_MEMORY_COL_CODE",  "MSG_MEMORY_COL_CODE_TITLE",
    "MSG_MEMORY_COL_COUNT", "MSG_MEMORY_COL_LAST",     "MSG_MEMORY_COL_STATUS"};
// Starting widths; their sum plus 40, 975 + 40 = 1015, is the window's starting width.
const std::array<int, mcColumns> kColumnWidths{200, 70, 75, 200, 100, 120, 210};
// The bad lines of an import listed in its message; a longer list is cut, its length said.
constexpr qsizetype kBadLinesListed = 20;

// The control is owned by parent, and its object name lets writeTexts find it again.
template <class Control> Control* named(QWidget* parent, const char* name) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// QFileInfo takes any two missing files for the same one.
bool sameFile(const QString& path, const QString& other) {
    const QFileInfo file(path), otherFile(other);
    // A missing file has no canonical path, so those are compared only when both exist.
    if (file.exists() && otherFile.exists())
        return file.canonicalFilePath() == otherFile.canonicalFilePath();
    // With either missing, absolute paths are compared, and links are not resolved.
    return file.absoluteFilePath() == otherFile.absoluteFilePath();
}

} // namespace

// An entry as the window shows it: its cells, and whether its code is stale.
struct TMemoryRow {
    TMemoryEntry entry;
    QStringList cells;
    // Set when the entry's code is not among the known codes: its code title is left empty, its
    // status says so, and the grid dims the row.
    bool stale = false;
};

class TMemoryRows final : public TGridRows {
public:
    explicit TMemoryRows(std::vector<TMemoryRow> rows) : fRows(std::move(rows)) {}
    int count() const override { return static_cast<int>(fRows.size()); }
    // A column beyond the cells gives an empty string.
    QString cell(int row, int column) const override { return at(row).cells.value(column); }
    bool dimmed(int row) const override { return at(row).stale; }
    // Not bounds-checked: row must be below count().
    const TMemoryRow& at(int row) const { return fRows[static_cast<size_t>(row)]; }
    // The rows themselves are moved into sorted order, so a grid row number is also the index at()
    // takes, which selectedRows and the buttons rely on.
    void sort(int column, Qt::SortOrder order) {
        std::vector<int> rowOrder(fRows.size());
        std::iota(rowOrder.begin(), rowOrder.end(), 0);
        sortRowOrder(rowOrder, column, order, [this](int row, int cellColumn) { return cell(row, cellColumn); });
        std::vector<TMemoryRow> sorted;
        sorted.reserve(fRows.size());
        for (int row : rowOrder)
            sorted.push_back(std::move(fRows[static_cast<size_t>(row)]));
        fRows = std::move(sorted);
    }

private:
    std::vector<TMemoryRow> fRows;
};

TCodingMemoryWindow::TCodingMemoryWindow(TCodingMemory& memory, TTitleOf titleOf, QSet<QString> knownCodes,
                                         QWidget* parent)
    : QDialog(parent), fMemory(memory), fTitleOf(std::move(titleOf)), fKnownCodes(std::move(knownCodes)) {
    setObjectName(QStringLiteral("formCodingMemory"));
    setModal(true);
    // A window does not take its parent's direction by itself.
    if (parent)
        setLayoutDirection(parent->layoutDirection());
    // The controls must exist before texts are written and refresh reads the filter and fills the
    // grid.
    buildControls();
    writeTexts();
    refresh();
}

// The window lives on the stack: exec blocks until it closes, and it goes on return.
void TCodingMemoryWindow::showModally(TCodingMemory& memory, TTitleOf titleOf, QSet<QString> knownCodes,
                                      QWidget* parent) {
    TCodingMemoryWindow window(memory, std::move(titleOf), std::move(knownCodes), parent);
    window.exec();
}

QString TCodingMemoryWindow::text(const char* key) { return systemMessage.get(QString::fromLatin1(key)); }

void TCodingMemoryWindow::buildControls() {
    auto* lblMemoryFilter = named<TLabel>(this, "lblMemoryFilter");
    edtMemoryFilter = named<QLineEdit>(this, "edtMemoryFilter");
    edtMemoryFilter->setClearButtonEnabled(true);
    lblMemoryFilter->setBuddy(edtMemoryFilter);
    lblMemoryCount = named<TLabel>(this, "lblMemoryCount");
    gridMemory = named<TStringGrid>(this, "gridMemory");
    gridMemory->setColCount(mcColumns);
    gridMemory->setHeaderSort(true);
    gridMemory->setCodeColumns({mcCode});
    for (int column = 0; column < mcColumns; ++column)
        gridMemory->setColWidth(column, kColumnWidths[static_cast<size_t>(column)]);
    btnMemoryDelete = named<QPushButton>(this, "btnMemoryDelete");
    btnMemoryChangeCode = named<QPushButton>(this, "btnMemoryChangeCode");
    btnMemoryExport = named<QPushButton>(this, "btnMemoryExport");
    btnMemoryImport = named<QPushButton>(this, "btnMemoryImport");
    btnMemoryClose = named<QPushButton>(this, "btnMemoryClose");
    // Enter in the filter must not press a button: the first would delete entries.
    for (QPushButton* button : {btnMemoryDelete, btnMemoryChangeCode, btnMemoryExport, btnMemoryImport, btnMemoryClose})
        button->setAutoDefault(false);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(lblMemoryFilter);
    filterRow->addWidget(edtMemoryFilter, 1);
    filterRow->addWidget(lblMemoryCount);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(btnMemoryDelete);
    buttonRow->addWidget(btnMemoryChangeCode);
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnMemoryExport);
    buttonRow->addWidget(btnMemoryImport);
    buttonRow->addWidget(btnMemoryClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(gridMemory, 1);
    layout->addLayout(buttonRow);
    // 1015 wide, from the column widths, and 480 high.
    resize(std::accumulate(kColumnWidths.begin(), kColumnWidths.end(), 40), 480);

    // A read-only memory is shown and exported, never changed.
    btnMemoryImport->setEnabled(!fMemory.readOnly());
    // Every change to the filter reads the entries from the memory again.
    connect(edtMemoryFilter, &QLineEdit::textChanged, this, guarded([this] { refresh(); }));
    connect(gridMemory, &TStringGrid::sortRequested, this,
            guarded([this](int column, Qt::SortOrder order) { sortRows(column, order); }));
    connect(gridMemory->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded([this] { selectionChanged(); }));
    connect(btnMemoryDelete, &QPushButton::clicked, this, guarded([this] { deleteSelected(); }));
    connect(btnMemoryChangeCode, &QPushButton::clicked, this, guarded([this] { changeSelectedCode(); }));
    connect(btnMemoryExport, &QPushButton::clicked, this, guarded([this] { chooseExportFile(); }));
    connect(btnMemoryImport, &QPushButton::clicked, this, guarded([this] { chooseImportFile(); }));
    connect(btnMemoryClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TCodingMemoryWindow::writeTexts() {
    setWindowTitle(text("MSG_MEMORY_TITLE"));
    // No member holds the label, so it is found by the name buildControls gave it.
    findChild<TLabel*>(QStringLiteral("lblMemoryFilter"))->setText(text("MSG_MEMORY_FILTER"));
    const std::initializer_list<std::pair<QPushButton*, const char*>> captions{
        {btnMemoryDelete, "MSG_MEMORY_DELETE"},
        {btnMemoryChangeCode, "MSG_MEMORY_CHANGE_CODE"},
        {btnMemoryExport, "MSG_MEMORY_EXPORT"},
        {btnMemoryImport, "MSG_MEMORY_IMPORT"},
        {btnMemoryClose, "MSG_MEMORY_CLOSE"}};
    for (const auto& [button, key] : captions)
        button->setText(text(key));
    nameForReaders(gridMemory, "MSG_ACCESSIBLE_MEMORY_GRID");
    for (int column = 0; column < mcColumns; ++column)
        gridMemory->setHeaderCell(column, text(kHeaderKeys[static_cast<size_t>(column)]));
}

void TCodingMemoryWindow::refresh() {
    std::vector<TMemoryEntry> entries;
    int total = 0;
    // On failure the message has been shown and the grid keeps its rows.
    if (!attempt([&] {
            entries = fMemory.entries(edtMemoryFilter->text());
            total = fMemory.size();
        }))
        return;
    std::vector<TMemoryRow> rows;
    rows.reserve(entries.size());
    for (TMemoryEntry& entry : entries) {
        const bool stale = !fKnownCodes.contains(entry.code);
        // Any language other than "ar" is shown as English.
        const QString language =
            text(entry.language == QLatin1String("ar") ? "MSG_MEMORY_LANG_AR" : "MSG_MEMORY_LANG_EN");
        // An entry without a valid time shows an empty cell; otherwise local time to the minute.
        const QString lastDecided = entry.lastDecided.isValid()
                                        ? entry.lastDecided.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                        : QString();
        QStringList cells{entry.title,
                          language,
                          entry.code,
                          stale ? QString() : fTitleOf(entry.code),
                          QString::number(entry.count),
                          lastDecided,
                          stale ? text("MSG_MEMORY_STALE") : QString()};
        rows.push_back({std::move(entry), std::move(cells), stale});
    }
    auto shown = std::make_unique<TMemoryRows>(std::move(rows));
    // The grid's sort column is applied again, so a refresh after a filter change or an edit keeps
    // the order; -1 means none, and the memory's order stays.
    if (const auto [column, order] = gridMemory->sortColumn(); column >= 0)
        shown->sort(column, order);
    // Taken before the grid takes ownership; valid until the next refresh replaces the rows.
    fShown = shown.get();
    gridMemory->assignRows(std::move(shown));
    // The count shows the entries shown and then the memory's total.
    lblMemoryCount->setText(text("MSG_MEMORY_COUNT").arg(fShown->count()).arg(total));
    // The buttons are set again for the selection the new rows leave.
    selectionChanged();
}

void TCodingMemoryWindow::sortRows(int column, Qt::SortOrder order) {
    // The sort runs inside the grid's rearrangeRows, since it reorders the rows the grid holds.
    gridMemory->rearrangeRows([&] { fShown->sort(column, order); });
    selectionChanged();
}

void TCodingMemoryWindow::selectionChanged() {
    // Delete and code change need a writable memory and at least one selected row.
    const bool chosen = !fMemory.readOnly() && !selectedRows().empty();
    btnMemoryDelete->setEnabled(chosen);
    btnMemoryChangeCode->setEnabled(chosen);
}

std::vector<int> TCodingMemoryWindow::selectedRows() const {
    std::vector<int> rows;
    // One index per selected row of the grid, ascending after the sort.
    for (const QModelIndex& index : gridMemory->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Only ECodingMemoryError is caught; any other exception passes on.
bool TCodingMemoryWindow::attempt(const std::function<void()>& change) {
    try {
        change();
        return true;
    } catch (const ECodingMemoryError& error) {
        ShowFailure(text("MSG_MEMORY_FAILED"), error.message(), this);
        return false;
    }
}

void TCodingMemoryWindow::deleteSelected() {
    const std::vector<int> rows = selectedRows();
    // Nothing is done for an empty selection or when the user keeps the entries.
    if (rows.empty() || !AskToGoOn(formatCount(text("MSG_MEMORY_DELETE_ASK"), static_cast<int>(rows.size())),
                                   text("MSG_MEMORY_DELETE"), text("MSG_MEMORY_KEEP"), this))
        return;
    // An error ends the loop at that entry; refresh still runs to show what the memory holds.
    attempt([&] {
        for (int row : rows)
            fMemory.remove(fShown->at(row).entry.title, fShown->at(row).entry.code);
    });
    refresh();
}

void TCodingMemoryWindow::changeSelectedCode() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("askMemoryCode"));
    ask.setLayoutDirection(layoutDirection());
    ask.setWindowTitle(text("MSG_MEMORY_CHANGE_CODE"));
    ask.setLabelText(text("MSG_MEMORY_NEW_CODE"));
    // Filled in with the first selected entry's code.
    ask.setTextValue(fShown->at(rows.front()).entry.code);
    if (ask.exec() != QDialog::Accepted)
        return;
    // An answer that is empty after asciiDigits and Trim ends the change without a message.
    const QString code = Trim(asciiDigits(ask.textValue()));
    if (code.isEmpty())
        return;
    // Only a known code is taken; any other is named in a message and nothing changes.
    if (!fKnownCodes.contains(code)) {
        ShowMessage(text("MSG_CODE_UNKNOWN_CODE") + u' ' + code, this);
        return;
    }
    attempt([&] {
        for (int row : rows)
            if (const TMemoryEntry& entry = fShown->at(row).entry; entry.code != code)
                fMemory.changeCode(entry.title, entry.code, code);
    });
    refresh();
}

QString TCodingMemoryWindow::fileFilter() const {
    // Two choices: CSV files, and all files.
    return text("MSG_MEMORY_FILE_FILTER") + QStringLiteral(" (*.csv);;") + text("MSG_CODE_ALL_FILES") +
           QStringLiteral(" (*)");
}

void TCodingMemoryWindow::chooseExportFile() {
    const QString path = QFileDialog::getSaveFileName(this, text("MSG_MEMORY_EXPORT"),
                                                      QStringLiteral("velmora-memory.csv"), fileFilter());
    if (!path.isEmpty())
        exportMemory(path);
}

void TCodingMemoryWindow::chooseImportFile() {
    const QString path = QFileDialog::getOpenFileName(this, text("MSG_MEMORY_IMPORT"), QString(), fileFilter());
    if (!path.isEmpty())
        importMemory(path);
}

bool TCodingMemoryWindow::exportMemory(const QString& chosenPath) {
    // A name typed without an extension is given the one the import looks for.
    const QString path = QFileInfo(chosenPath).suffix().isEmpty() ? chosenPath + QStringLiteral(".csv") : chosenPath;
    // A path inside the data folder is refused with a message.
    if (insideDataFolder(path)) {
        ShowMessage(text("MSG_CODE_SAVE_DATA_FOLDER"), this);
        return false;
    }
    // The export replaces the file it writes: over the memory's own file, it would end it.
    if (sameFile(path, TCodingMemory::defaultPath())) {
        ShowMessage(text("MSG_MEMORY_EXPORT_ITSELF"), this);
        return false;
    }
    // On failure attempt has already shown why.
    if (!attempt([&] { fMemory.exportCsv(path); }))
        return false;
    ShowMessage(text("MSG_MEMORY_EXPORTED") + u' ' + QDir::toNativeSeparators(path), this);
    return true;
}

bool TCodingMemoryWindow::importMemory(const QString& path) {
    TMemoryImport imported;
    // The known codes go to the import with the file.
    if (!attempt([&] { imported = fMemory.importCsv(path, fKnownCodes); }))
        return false;
    // Refreshed before the report, so the grid already shows what was imported.
    refresh();
    // The report gives the entries added, those agreeing with the memory, and those in conflict.
    const QString report =
        text("MSG_MEMORY_IMPORTED").arg(imported.added).arg(imported.agreed).arg(imported.conflicting);
    if (imported.badLines.isEmpty()) {
        ShowMessage(report, this);
        return true;
    }
    // At most 20 bad lines are listed: with 25, the list holds 20 and a line counting the other 5.
    QStringList listed = imported.badLines.first(std::min(kBadLinesListed, imported.badLines.size()));
    if (imported.badLines.size() > kBadLinesListed)
        listed.append(
            formatCount(text("MSG_MEMORY_MORE_LINES"), static_cast<int>(imported.badLines.size() - kBadLinesListed)));
    ShowFailure(report + u'\n' + formatCount(text("MSG_MEMORY_BAD_LINES"), static_cast<int>(imported.badLines.size())),
                listed.join(u'\n'), this);
    // True even with bad lines: the import itself did not fail.
    return true;
}
