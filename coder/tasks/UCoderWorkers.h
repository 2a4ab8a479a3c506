#pragma once

#include "coder/UTitleCoder.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UTitleReader.h"
#include "platform/UThread.h"

#include <QSet>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TSQLiteDatabase;

// Builds the title coder's index from the open database; hands the coder, or why it
// could not be built, to the UI thread.
class TCoderIndexBuild final : public TThread {
    Q_OBJECT

public:
    using TOnBuilt = std::function<void(std::unique_ptr<TTitleCoder> coder, const QString& failure)>;

    // kept: the tree's records, whose texts the index shares rather than reading the table again.
    TCoderIndexBuild(TSQLiteDatabase& database, TKeptTexts kept, TOnBuilt onBuilt);
    ~TCoderIndexBuild() override;

protected:
    void Execute() override;

private:
    TSQLiteDatabase& fDatabase;
    TKeptTexts fKept;
    TOnBuilt fOnBuilt;
};

// Changes what the coder answered for a title before a worker hands it over, such as a
// coding memory's codes put first. It runs on the worker: it must be safe from any thread.
using TAmendResult = std::function<void(const QString& title, TCodingResult& result)>;

// Codes the job titles submitted to it as they are typed, one at a time, and hands each
// result to the UI thread. A title is coded as typed (TTitleInput::Typing): its last word,
// with no space after it, may be the start of a longer one. Only the latest title waits:
// one submitted while another is coded replaces any still waiting, which is never
// answered. Lives as long as its owner keeps it, and must not outlive the coder.
class TTitleQueries final : public TThread {
    Q_OBJECT

public:
    using TOnResult = std::function<void(const QString& title, const TCodingResult& result)>;

    TTitleQueries(TTitleCoder& coder, int top, TOnResult onResult);
    ~TTitleQueries() override;

    // From any thread; the text as the user has it, a space at its end included.
    void submit(const QString& title);
    // Before start(): what each answer goes through first.
    void setAmend(TAmendResult amend) { fAmend = std::move(amend); }

protected:
    void Execute() override;

private:
    TTitleCoder& fCoder;
    const int fTop;
    TOnResult fOnResult;
    TAmendResult fAmend;
    std::optional<QString> fWaiting; // under the hand-off state's lock (Post, WaitFor)
};

// What the coder found for one distinct title of a file, shared by every row with that
// title: coded once however often it repeats.
struct TTitleCoding {
    // Unit groups, best first, with the first one's label only: only what the page shows
    // and saves is kept.
    std::vector<TCodeSuggestion> suggestions;
    bool needsDetail = false; // the flags of TCodingResult
    bool ambiguous = false;
    bool decidedDifferently = false;
};

// One row of a coded file: the row as read, the coder's suggestions and the code chosen.
struct TCodedRow {
    qint64 line = 0; // data row for CSV, line for text
    // The input's own fields: the columns a saved coded file adds are not among them.
    QStringList fields;
    QString input;
    // The title after the coder's normalisation: rows with the same key are the same title.
    QString titleKey;
    QString problem; // why the row has no suggestion: unreadable or refused
    // The coding of the row's title; null for a row not coded (a problem, or a decision
    // restored from a saved file whose title no other row needed coded).
    std::shared_ptr<const TTitleCoding> coding;
    // The code chosen, empty for none: the coder's choice is made by whoever shows the
    // rows, at the level they code to. A decision restored from a saved file comes set.
    QString code;
    int score = -1; // the chosen unit group's score, -1 for a code typed by a person outside them
    bool byPerson = false;
    // The coder's first code as a saved file recorded it; for a row without coding.
    QString coderCode;
};

// The decisions a person made in a saved coded file, restored row by row, and what could
// not be restored, a line each in line order.
class TSavedDecisions {
public:
    // knownCodes: the classification's codes, which a decision restored must name.
    TSavedDecisions(const QStringList& header, const QSet<QString>& knownCodes);

    // The header without the columns a saved coded file adds.
    const QStringList& inputHeader() const { return fInputHeader; }
    // Takes the saved columns out of the row's fields and restores a person's decision:
    // true when the row has one and needs no coding.
    bool restore(TCodedRow& row);
    QStringList notices() const;

private:
    void notice(qint64 line, TSavedColumn column, const QString& field, const char* what);

    const TSavedColumns fColumns;
    const QStringList fInputHeader;
    const QSet<QString>& fKnownCodes;
    bool fRestoring = false;
    QStringList fNotices;
    qint64 fUnshown = 0;
};

// A worker that reads a file of job titles picked by the user: only a regular file, so
// that a FIFO or a device is refused at once rather than waited on, and a read that
// cancel() ends before its next read of the file, even inside a line that never ends.
class TTitlesFileWorker : public TThread {
    Q_OBJECT

public:
    // From any thread.
    void cancel() { fCancelled = true; }

protected:
    TTitlesFileWorker(TThreadName name, QString path) : TThread(name), fPath(std::move(path)) {}
    // Reads the titles of column (-1: one title a line) until the end, a cancel or
    // reader.stop() from visit; false, with reader.error() set, when the file cannot be read.
    bool readTitles(TTitleReader& reader, int column, const TTitleReader::TVisitor& visit) const;

    const QString fPath;
    std::atomic<bool> fCancelled = false;
};

// Reads the header of a CSV file of job titles and hands it, or why it cannot be read,
// to the UI thread.
class TTitlesHeaderRead final : public TTitlesFileWorker {
    Q_OBJECT

public:
    using TOnRead = std::function<void(const QStringList& header, const QString& error)>;

    TTitlesHeaderRead(QString path, TOnRead onRead);
    ~TTitlesHeaderRead() override;

protected:
    void Execute() override;

private:
    TOnRead fOnRead;
};

// Reads a file of job titles and codes each distinct title once, handing the rows to the
// UI thread in file order in batches, each once the titles it holds are coded; cancel()
// stops it after the current title and keeps the rows handed over. A saved coded file's
// own columns are taken out of the rows, and a person's decisions in them restored.
class TFileCoder final : public TTitlesFileWorker {
    Q_OBJECT

public:
    static constexpr int kBatchRows = 100;
    static constexpr int kSuggestions = 10;

    struct THandlers {
        // The file has been read: its header (CSV, without the columns a saved coded file
        // adds), its count of rows, and what could not be restored from a saved file, a
        // message a line naming the line and the column.
        std::function<void(const QStringList& header, qint64 rows, const QStringList& notices)> onBegin;
        std::function<void(std::vector<TCodedRow> rows)> onRows;
        // Coding ended: completely, cancelled, or with why the file cannot be coded.
        std::function<void(const QString& error)> onEnd;
    };

    // column: the CSV column of the titles, or -1 for a text file of one title a line.
    // knownCodes: the classification's codes, which a decision restored must name.
    TFileCoder(TTitleCoder& coder, QString path, int column, QSet<QString> knownCodes, THandlers handlers);
    // Before start(): what each distinct title's answer goes through first.
    void setAmend(TAmendResult amend) { fAmend = std::move(amend); }
    ~TFileCoder() override;

protected:
    void Execute() override;

private:
    class TTitles;
    class TTitlesCoder;
    QString readRows(std::vector<TCodedRow>& rows, QStringList& header);
    void codeRows(std::vector<TCodedRow>& rows, const std::vector<bool>& toCode);

    TTitleCoder& fCoder;
    const int fColumn;
    const QSet<QString> fKnownCodes;
    THandlers fHandlers;
    TAmendResult fAmend;
};
