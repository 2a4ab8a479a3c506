#pragma once

#include <QDialog>
#include <QSet>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class TCodingMemory;
class TLabel;
class TMemoryRows;
class TStringGrid;

// The coding memory's window: the titles people coded, filtered as typed and sorted by a
// header click; the chosen entries deleted or given another code; the memory exported to
// a CSV file and another merged in. A code the classification no longer has shows its
// entries as stale, greyed. It reads in the direction of its parent, and a memory that
// cannot be read or changed is told in a message, the window staying open.
class TCodingMemoryWindow : public QDialog {
    Q_OBJECT

public:
    // A code's title in the frame's language; empty for a code the classification lacks.
    using TTitleOf = std::function<QString(const QString& code)>;

    TCodingMemoryWindow(TCodingMemory& memory, TTitleOf titleOf, QSet<QString> knownCodes, QWidget* parent);

    // Shows the window over parent and returns once it has been closed.
    static void showModally(TCodingMemory& memory, TTitleOf titleOf, QSet<QString> knownCodes, QWidget* parent);

    // Shows the entries that hold the filter's text, in the order of the sorted column.
    void refresh();
    // Writes the memory to path as CSV; false when it was not written, the user told why.
    bool exportMemory(const QString& path);
    // Merges the memory file at path and reports what it did; false when it was refused whole.
    bool importMemory(const QString& path);

private:
    void buildControls();
    void writeTexts();
    void deleteSelected();
    void changeSelectedCode();
    void chooseExportFile();
    void chooseImportFile();
    void selectionChanged();
    void sortRows(int column, Qt::SortOrder order);
    // The data rows selected in the grid, top first.
    std::vector<int> selectedRows() const;
    // Runs a change of the memory; an error of the memory is told, and false returned.
    bool attempt(const std::function<void()>& change);
    QString fileFilter() const;
    static QString text(const char* key);

    TCodingMemory& fMemory;
    const TTitleOf fTitleOf;
    const QSet<QString> fKnownCodes;

    QLineEdit* edtMemoryFilter = nullptr;
    TLabel* lblMemoryCount = nullptr;
    TStringGrid* gridMemory = nullptr;
    QPushButton* btnMemoryDelete = nullptr;
    QPushButton* btnMemoryChangeCode = nullptr;
    QPushButton* btnMemoryExport = nullptr;
    QPushButton* btnMemoryImport = nullptr;
    QPushButton* btnMemoryClose = nullptr;
    TMemoryRows* fShown = nullptr; // the rows gridMemory shows, owned by it
};
