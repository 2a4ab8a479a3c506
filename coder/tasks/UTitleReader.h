#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

struct csv_parser;

// How an input's text is encoded: detected, or named by the user.
enum class TTextEncoding { Detect, Utf8, Utf16LE, Utf16BE, Windows1256 };

// Reads job titles from a file or standard input as they arrive, in bounded memory:
// one title per line, or one field of each data row of a CSV file with a header. The
// text is UTF-8 or UTF-16 with a byte-order mark; without one it is UTF-8, or, when the
// reader is told so, each line (CSV record) that is not UTF-8 is in the legacy Arabic
// code page; or it is in the encoding the user names. CR, LF and CR LF end lines. CSV
// fields are separated by commas, semicolons or tabs, as the header's first line shows.
// The same bytes give the same titles, line numbers and messages however they arrive.
class TTitleReader {
public:
    // A title, its 1-based line (data row for CSV) and the whole row's fields; `problem`
    // says why the row has no title to code (its text is not valid, the row lacks the column).
    using TVisitor =
        std::function<void(qint64 line, const QString& title, const QString& problem, const QStringList& fields)>;

    // A line longer than this is visited as a refused title, with only its start kept.
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    // A CSV record longer than this ends the read: its fields could not be saved back whole.
    static constexpr qsizetype kMaxRecordBytes = 1024 * 1024;

    // path "-" is standard input; an empty column reads lines. The column is the header's
    // field of that name, else of that name in letters of either case, else, when it is a
    // whole number, the column of that number (from 1).
    TTitleReader(QString path, QString column);
    ~TTitleReader();
    TTitleReader(const TTitleReader&) = delete;
    TTitleReader& operator=(const TTitleReader&) = delete;

    // Reads CSV, the titles from the column at index (from 0) in place of a named one.
    void setColumnIndex(int index);
    // Text without a byte-order mark that is not UTF-8 is in the legacy code page.
    void setLegacyWithoutMark(bool legacy) { fLegacyWithoutMark = legacy; }
    // Detect (the default) reads as above. A named encoding is used for every line: a
    // byte-order mark of it at the start is dropped, one of another encoding refused; UTF-8
    // never falls back to the legacy code page; Windows1256 decodes every line with it.
    void setEncoding(TTextEncoding encoding) { fNamedEncoding = encoding; }
    // The CSV field separator: ',', ';' or '\t'; 0 (the default) takes the one found most
    // often outside quotes in the header's first line, a comma when none is or on a tie.
    void setDelimiter(char delimiter) { fNamedDelimiter = delimiter; }
    // The separator named, else the one found once the header's first line is in; a comma before.
    char delimiter() const { return fDelimiter; }
    // Refuses, naming the line, a file that is empty or holds NUL bytes, where a lenient
    // reader visits such lines. CSV quoting is strict either way.
    void setStrict(bool strict) { fStrict = strict; }
    // Refuses what is not a regular file (a FIFO, a device, a folder) without blocking on
    // its open, as a file picked in a dialog must be.
    void setRegularFileOnly(bool regularOnly) { fRegularFileOnly = regularOnly; }
    // Refuses, naming what it is, input that is a folder, a device or a socket, as a path or
    // as standard input; a terminal on standard input (people type titles), a FIFO and a
    // pipe are read. A path is opened as without it, a FIFO waiting for its writer.
    void setFilesAndPipesOnly(bool filesAndPipes) { fFilesAndPipesOnly = filesAndPipes; }
    // A flag another thread sets to end read() before its next read of the input, even
    // inside a line that never ends or while the input sends nothing; read() then returns
    // true, as after stop().
    void setCancelFlag(const std::atomic<bool>* cancelled) { fCancelled = cancelled; }

    // Called by read() on the reading thread before it waits for input that has not come
    // yet: a pipeline's reader may want what the lines so far gave.
    void setOnIdle(std::function<void()> onIdle) { fOnIdle = std::move(onIdle); }

    // Visits every title in order. Returns false, with error() set, when the input
    // cannot be opened or read to its end.
    bool read(const TVisitor& visit);

    // The reading without the input: begin(), then feed() with the input's bytes in order,
    // in pieces of any size, then finish(), which returns what read() would. feed()
    // returns false once the read has ended early (an error, stop()).
    void begin(const TVisitor& visit);
    bool feed(QByteArrayView bytes);
    bool finish();

    // Ends read() after the current row; called from inside a visit.
    void stop() { fStopped = true; }
    const QString& error() const { return fError; }
    // The CSV header's fields, once read.
    const QStringList& header() const { return fHeader; }
    // The input's name in messages.
    QString displayName() const;
    // The bytes held for a line or record not yet ended.
    qsizetype heldBytes() const;
    // The bytes of the input taken in so far.
    qint64 bytesRead() const { return fBytesRead; }

private:
    enum class TEncoding { Utf8, Utf16LE, Utf16BE };
    // When a line (record) is decoded with the legacy code page.
    enum class TLegacy { Never, WhenNotUtf8, Always };

    bool open();
    void openPath();
    QString refusedKind() const;
    bool waitForInput() const;
    bool inputWaiting() const;
    bool ended() const { return fStopped || !fError.isEmpty(); }
    void decideEncoding(bool atEnd);
    void takeDecoded(QByteArrayView bytes);
    void takeUtf16(QByteArrayView bytes);
    void takeUtf16Unit(char16_t unit);
    void appendUtf8(char32_t point);
    void takeUtf8(QByteArrayView bytes);
    void takeLinePart(QByteArrayView part);
    void keepLineBytes(QByteArrayView bytes);
    void endLine(char terminator);
    void takeLine(bool lastOfInput);
    void parseCsv(QByteArrayView bytes);
    void holdHeaderLine(QByteArrayView bytes);
    void settleDelimiter();
    void parseCsvNow(QByteArrayView bytes, qint64 line);
    void fail(qint64 line, const QString& message);
    static void csvField(void* field, size_t length, void* reader);
    static void csvRecord(int terminator, void* reader);
    void endRecord();
    void takeHeader(const QStringList& fields, qint64 line);
    int findColumn(const QStringList& fields, qint64 line);
    QStringList decodeFields(const QByteArrayList& raw, QList<bool>& notText) const;
    static QString decodeText(QByteArrayView bytes, bool legacy);
    void emitTitle(const QString& title, const QString& problem, const QStringList& fields);

    QString fPath;
    QString fColumn;
    QFile fFile;
    TVisitor fVisit;
    QString fError;
    bool fLegacyWithoutMark = false;
    bool fStrict = false;
    bool fStopped = false;
    bool fRegularFileOnly = false;
    bool fFilesAndPipesOnly = false;
    TTextEncoding fNamedEncoding = TTextEncoding::Detect;
    char fNamedDelimiter = 0;
    const std::atomic<bool>* fCancelled = nullptr;
    std::function<void()> fOnIdle;
    qint64 fBytesRead = 0;

    // The encoding, decided on the first bytes (fStart) and any byte-order mark.
    bool fEncodingKnown = false;
    TEncoding fEncoding = TEncoding::Utf8;
    TLegacy fLegacy = TLegacy::Never;
    QByteArray fStart;
    // UTF-16 becomes UTF-8 before lines are split: a byte of a unit not yet complete, a
    // high surrogate waiting for its pair (0: none), and the UTF-8 of the current piece.
    int fOddByte = -1;
    char16_t fHighSurrogate = 0;
    QByteArray fTranscoded;

    // Lines, as UTF-8 (or legacy) bytes.
    qint64 fLinesEnded = 0;
    bool fAfterCr = false;  // the last line ended at a CR: an LF next is part of that end
    bool fLineOpen = false; // bytes have come since the last line end
    QByteArray fLineBytes;  // text: the current line, or its start once it is too long
    bool fLineTooLong = false;
    qint64 fLine = 0; // titles visited

    // CSV: the parser, the column's index in the header, the record not yet ended: the
    // line it began on (0 between records), its size so far and its fields.
    struct CsvDeleter {
        void operator()(csv_parser* parser) const;
    };
    std::unique_ptr<csv_parser, CsvDeleter> fCsv;
    bool fCsvMode = false;
    int fColumnIndex = -1;
    bool fHeaderRead = false;
    QStringList fHeader;
    qint64 fRecordStart = 0;
    qsizetype fRecordBytes = 0;
    QByteArrayList fFields;
    // The separator; until it is known, the header's first line is held back from the
    // parser, each part with the count of lines ended before it (for messages), while the
    // separators outside quotes are counted.
    char fDelimiter = ',';
    bool fDelimiterKnown = false;
    struct THeldPart {
        QByteArray bytes;
        qint64 linesEnded;
    };
    QList<THeldPart> fHeld;
    bool fHeldInQuotes = false;
    std::array<qsizetype, 3> fSeparatorCounts{};
};
