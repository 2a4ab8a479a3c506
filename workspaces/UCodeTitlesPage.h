#pragma once

#include "coder/UTitleCoder.h"
#include "coder/tasks/UCoderWorkers.h"
#include "core/USettings.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QSplitter;
class QTextBrowser;
class QUndoStack;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TCodedReview;
class TCodingMemory;
class TFileCoder;
class TTitlesHeaderRead;
class TTitleQueries;
class TLabel;
class TOccupation;
class TSQLiteDatabase;
class TStringGrid;
class TTitleCoder;
class TTreeNodes;
class TWorkerSet;
struct TCodedRow;

// The Code Titles page: suggestions for one job title as it is typed, and a whole file of
// titles coded on a worker, reviewed and saved. The code recorded, copied and opened is the
// unit group's or the occupation's, as the level chosen on the page says. A file is
// reviewed as a queue: a decision codes every row with the same title, can be undone, and
// is saved beside the input's own columns, so that opening the saved file again resumes
// the review. The coder's index is built on a worker once the classification tree has
// loaded; until then the page says so.
class TCodeTitlesPage : public QWidget {
    Q_OBJECT

public:
    TCodeTitlesPage(TLanguage language, QWidget* parent);
    ~TCodeTitlesPage() override;

    // Writes the texts of the page from the catalogue.
    void prepare();
    // Starts building the index on database, whose tree has loaded into tree.
    void buildIndex(TSQLiteDatabase& database, const TTreeNodes& tree);
    // Stops the page's workers: before the database they read goes.
    void stopWorkers();
    bool indexReady() const { return fCoder != nullptr; }
    // The job-title box, where the focus goes when the page is opened.
    QWidget* firstInput() const;
    // The page's controls in reading order, as Tab goes through them.
    QList<QWidget*> tabOrder() const;
    // The coding memory the page consults and keeps decisions in; null when it could not be opened.
    TCodingMemory* codingMemory() const { return fMemory.get(); }
    // True when no coded rows would be lost: none are unsaved or being coded, or the user
    // chose to discard them, which ends the coding.
    bool mayDiscardCodedRows();

public slots:
    // Codes a file the user chose: the header of a CSV file is read on a worker and the
    // titles' column asked for; any other file holds one title a line. Ends with
    // fileCodingEnded unless the coding goes on.
    void openChosenFile(const QString& path);
    // Codes the titles of a file: column is the CSV column (from 0) that holds them, or -1
    // for a text file of one title a line. A file that cannot be read is refused with a
    // message, and the rows shown so far stay.
    void openTitlesFile(const QString& path, int column);
    // Saves the rows as CSV with the code chosen for each, adding ".csv" to a name without
    // an extension; false when it was not saved, the user having been told why.
    bool saveCodedFile(const QString& path);
    // Selects the next row marked for review after the current one, and puts the focus in
    // the code box; false, with a status saying so, when no row is left to review.
    bool goToNextReview();

signals:
    // The occupation of a suggestion was asked for: double-click or Enter on its row.
    void occupationOpened(int id);
    // The index has been built, or has failed.
    void indexBuilt();
    // Coding a file has ended: completely, cancelled or refused.
    void fileCodingEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TDecision;
    void buildControls();
    // Names, in the frame's language, the controls that no caption or label names.
    void nameControlsForReaders();
    bool suggestionKey(QEvent* event);
    bool choiceKey(QEvent* event);
    bool titleKey(QEvent* event);
    void edtCodeTitleChange();
    void queryAnswered(const QString& title, const TCodingResult& result);
    void showSuggestions(const TCodingResult& result);
    void showFlags(const TCodingResult& result);
    QStringList suggestionCells(const TCodeSuggestion& suggestion) const;
    void fillSuggestions();
    // The code of the current suggestion at the level coded to, or empty.
    QString currentSuggestionCode() const;
    void openSuggestion();
    void copySuggestionCode();
    void btnOpenTitlesClick();
    void btnSaveCodedClick();
    void btnCancelCodingClick();
    void btnCodingMemoryClick();
    // Codes the current row's title, or only the row, with the code in the code box; false
    // when there was no row or no such code, the user having been told.
    bool applyChoice(bool wholeTitle);
    // Sets a code on rows, as one step that can be undone.
    void decide(const std::vector<int>& rows, const QString& code);
    void setRowCode(TCodedRow& row, const QString& code) const;
    QString coderCodeOf(const TCodedRow& row) const;
    void decisionsChanged();
    void openMemory();
    // Puts what the memory holds for a title first: for the workers, from any thread.
    TAmendResult memoryFirst() const;
    // Keeps the person's decisions on rows in the memory, once for each title; returns the
    // titles kept, which forget() takes back.
    QStringList remember(const std::vector<int>& rows, const QString& code);
    void forget(const QStringList& titles, const QString& code);
    // True for a row whose code is the one people decided for its title before.
    bool rememberedCode(const TCodedRow& row) const;
    void codedRowChanged();
    void showOccupation(const QString& code);
    // Opens the current row's occupation in the tree: its code, else the coder's first.
    void openCodedRow();
    void updateReview();
    void filterChanged();
    void sortCodedRows(int column, Qt::SortOrder order);
    void sortSuggestions(int column, Qt::SortOrder order);
    // The row index of the current row of the coded grid, -1 for none.
    int currentCodedRow() const;
    void selectCodedRow(int row);
    bool needsReview(const TCodedRow& row) const;
    QString codedCell(const TCodedRow& row, int column) const;
    void fileCodingBegan(const QStringList& header, qint64 rows, const QStringList& notices);
    void fileRowsCoded(std::vector<TCodedRow> rows);
    void fileCodingFinished(const QString& error);
    void headerRead(const QString& path, const QStringList& header, const QString& error);
    bool readyToCode();
    // Cancels the workers of the file under way and returns the generation of the next.
    quint64 newFileGeneration();
    // Ends the coding or header read under way, dropping what it would still hand over.
    void discardFileCoding();
    void setCodingControls(bool coding);
    QString suggestedSaveName() const;
    // Velmora's own columns of a row in a saved file.
    QStringList savedFields(const TCodedRow& row) const;
    void rememberLayout() const;
    void restoreLayout();
    QString codedNote(const TCodingResult& result) const;
    QString coderNote() const;
    QString titleOf(const QString& code) const;
    QString titleOf(const QString& code, TLanguage language) const;
    // A unit group as the page names it: its code and title.
    QString unitGroupText(const TCodeSuggestion& suggestion) const;
    // A unit group suggested for a row of a file: its code, title and score.
    QString suggestionText(const TCodeSuggestion& suggestion) const;
    QString flagText(const TCodedRow& row) const;
    // The choice list's item for a suggestion at a code: the code, its title and the score.
    QString choiceText(const QString& code, int score) const;
    TCodingLevel codingLevel() const;
    void codingLevelChanged();
    QString text(const char* key) const;

    const TLanguage fLanguage;
    QHash<QString, const TOccupation*> fOccupations; // by code, from the loaded tree
    QSet<QString> fKnownCodes;                       // their codes, for the file coder

    QLineEdit* edtCodeTitle = nullptr;
    TLabel* lblCodeStatus = nullptr;
    TLabel* lblCodeFlags = nullptr;
    TStringGrid* gridCodeSuggestions = nullptr;
    QPushButton* btnOpenTitles = nullptr;
    QPushButton* btnCancelCoding = nullptr;
    QProgressBar* prgCoding = nullptr;
    TLabel* lblCodingStatus = nullptr;
    QSpinBox* edtReviewThreshold = nullptr;
    TLabel* lblReviewCount = nullptr;
    TStringGrid* gridCodedTitles = nullptr;
    QComboBox* cmbChoice = nullptr;
    QComboBox* cmbReviewFilter = nullptr;
    QPushButton* btnNextReview = nullptr;
    QPushButton* btnApplyRow = nullptr;
    QTextBrowser* txtCodedOccupation = nullptr;
    QSplitter* splCodeTitles = nullptr;
    QSplitter* splCodedDetails = nullptr;
    QUndoStack* fDecisions = nullptr; // the decisions on the rows shown, to undo and redo
    QComboBox* cmbCodingLevel = nullptr;
    QPushButton* btnApplyChoice = nullptr;
    QPushButton* btnSaveCoded = nullptr;
    QPushButton* btnCodingMemory = nullptr;

    std::unique_ptr<TTitleCoder> fCoder;
    std::unique_ptr<TCodingMemory> fMemory; // used by the workers: it goes after them
    QString fMemoryFailure;                 // why there is no memory, or why it is read-only
    QString fIndexFailure;
    QString fLatestTitle;                      // what the edit holds; only its suggestions are shown
    bool fTitleTypedWhileCoding = false;       // the focus then stays with the title
    std::vector<TCodeSuggestion> fSuggestions; // those the suggestions grid shows
    // The file being coded: its rows so far, its header and column.
    std::vector<TCodedRow> fIncoming;
    QStringList fIncomingHeader;
    int fIncomingColumn = -1;
    bool fIncomingBegan = false;
    quint64 fFileGeneration = 0;
    QStringList fIncomingNotices;
    QString fIncomingPath;
    TCodedReview* fCodedRows = nullptr; // the rows gridCodedTitles shows, owned by it
    QString fCodedPath;                 // the file they were read from, never written
    QStringList fCodedHeader;
    int fCodedColumn = -1;
    bool fCodedUnsaved = false; // rows coded or chosen since the last save
    int fCodedWidth = 0;        // fields of the widest row, the header's included
    QPointer<TFileCoder> fFileCoder;
    QPointer<TTitlesHeaderRead> fHeaderRead;
    QPointer<TTitleQueries> fTitleQueries; // with the coder, while the workers run
    // Declared last: the workers stop before the coder they use goes.
    std::unique_ptr<TWorkerSet> fWorkers;
};
