#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct csv_parser;

// Reads job titles from a file or standard input as they arrive, in constant memory:
// one title per line, or one field of each data row of a CSV file with a header. The
// text is UTF-8 or UTF-16 with a byte-order mark; without one it is UTF-8, or, when the
// reader is told so and the text is not UTF-8, the legacy Arabic code page.
class TTitleReader {
public:
    // A title, its 1-based line (data row for CSV) and the whole row's fields; `problem`
    // says why the row has no title to code (its text is not valid, the row lacks the column).
    using TVisitor =
        std::function<void(qint64 line, const QString& title, const QString& problem, const QStringList& fields)>;

    // path "-" is standard input; an empty column reads lines.
    TTitleReader(QString path, QString column);
    ~TTitleReader();
    TTitleReader(const TTitleReader&) = delete;
    TTitleReader& operator=(const TTitleReader&) = delete;

    // Reads CSV, the titles from the column at index (from 0) in place of a named one.
    void setColumnIndex(int index);
    // Text without a byte-order mark that is not UTF-8 is in the legacy code page.
    void setLegacyWithoutMark(bool legacy) { fLegacyWithoutMark = legacy; }
    // Refuses, naming the line, a file that is empty or not text and CSV quotes that are
    // not balanced, where a lenient reader takes what it can.
    void setStrict(bool strict) { fStrict = strict; }
    // Refuses what is not a regular file (a FIFO, a device, a folder) without blocking on
    // its open, as a file picked in a dialog must be.
    void setRegularFileOnly(bool regularOnly) { fRegularFileOnly = regularOnly; }
    // A flag another thread sets to end read() before its next read of the input, even
    // inside a line that never ends; read() then returns true, as after stop().
    void setCancelFlag(const std::atomic<bool>* cancelled) { fCancelled = cancelled; }

    // Visits every title in order. Returns false, with error() set, when the input
    // cannot be opened or read to its end.
    bool read(const TVisitor& visit);
    // Ends read() after the current row; called from inside a visit.
    void stop() { fStopped = true; }
    const QString& error() const { return fError; }
    // The CSV header's fields, once read.
    const QStringList& header() const { return fHeader; }
    // The input's name in messages.
    QString displayName() const;

private:
    bool open();
    QStringDecoder decoderFor(const QByteArray& start, std::optional<QStringConverter::Encoding> marked) const;
    void take(const QString& text, bool atEnd);
    void takeLines(const QString& text, bool atEnd);
    void takeCsv(const QString& text, bool atEnd);
    void parseCsv(const QString& text);
    void fail(qint64 line, const QString& message);
    static void csvField(void* field, size_t length, void* reader);
    static void csvRecord(int terminator, void* reader);
    void endRecord();
    void emitTitle(const QString& title, const QString& problem, const QStringList& fields);

    QString fPath;
    QString fColumn;
    QFile fFile;
    QStringDecoder fDecoder;
    TVisitor fVisit;
    QString fPending; // a line not yet ended
    QString fError;
    qint64 fLine = 0;        // titles visited
    qint64 fFileLine = 0;    // lines of the file taken so far
    qint64 fRecordStart = 0; // the line a CSV record not yet ended began on; 0 between records
    bool fLegacyWithoutMark = false;
    bool fStrict = false;
    bool fStopped = false;
    bool fRegularFileOnly = false;
    const std::atomic<bool>* fCancelled = nullptr;
    // CSV: the parser, the column's index in the header, the fields of the current record.
    struct CsvDeleter {
        void operator()(csv_parser* parser) const;
    };
    std::unique_ptr<csv_parser, CsvDeleter> fCsv;
    bool fCsvMode = false;
    int fColumnIndex = -1;
    bool fHeaderRead = false;
    QStringList fHeader;
    QStringList fFields;
};
