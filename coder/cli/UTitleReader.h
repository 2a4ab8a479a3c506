#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <functional>
#include <memory>

struct csv_parser;

// Reads job titles from a file or standard input as they arrive, in constant memory:
// one title per line, or one field of each data row of a CSV file with a header. The
// text is UTF-8, with or without a byte-order mark, or UTF-16 with one.
class TTitleReader {
public:
    // A title and its 1-based line (data row for CSV); `problem` says why the row has
    // no title to code (its text is not valid, the row lacks the column).
    using TVisitor = std::function<void(qint64 line, const QString& title, const QString& problem)>;

    // path "-" is standard input; an empty column reads lines.
    TTitleReader(QString path, QString column);
    ~TTitleReader();
    TTitleReader(const TTitleReader&) = delete;
    TTitleReader& operator=(const TTitleReader&) = delete;

    // Visits every title in order. Returns false, with error() set, when the input
    // cannot be opened or read to its end.
    bool read(const TVisitor& visit);
    const QString& error() const { return fError; }
    // The input's name in messages.
    QString displayName() const;

private:
    bool open();
    void take(const QString& text, bool atEnd);
    void takeLines(const QString& text, bool atEnd);
    bool takeCsv(const QString& text, bool atEnd);
    static void csvField(void* field, size_t length, void* reader);
    static void csvRecord(int terminator, void* reader);
    void endRecord();
    void emitTitle(const QString& title, const QString& problem);

    QString fPath;
    QString fColumn;
    QFile fFile;
    QStringDecoder fDecoder;
    TVisitor fVisit;
    QString fPending; // a line not yet ended
    QString fError;
    qint64 fLine = 0;
    // CSV: the parser, the column's index in the header, the fields of the current record.
    struct CsvDeleter {
        void operator()(csv_parser* parser) const;
    };
    std::unique_ptr<csv_parser, CsvDeleter> fCsv;
    int fColumnIndex = -1;
    bool fHeaderRead = false;
    QStringList fFields;
};
