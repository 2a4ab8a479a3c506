/*
 * Reads titles as chunks arrive, decodes them once a byte-order mark has been looked for, and
 * passes the text to a line splitter or to the csv parser, whose callbacks gather fields into
 * records. read loops on raw reads of the descriptor and stops at the first error set in fError.
 * Every title reaches the visitor through emitTitle with a running number; in CSV mode the first
 * record is the header that fixes the column.
 */
#include "coder/cli/UTitleReader.h"

#include "platform/UTextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csv.h>
#include <unistd.h>

namespace {

constexpr qint64 kChunk = 64 * 1024;
const QString kNotText = QStringLiteral("the line is not valid UTF-8 or UTF-16 text");

} // namespace

// open allocates the parser with new; csv_free releases only its buffers.
void TTitleReader::CsvDeleter::operator()(csv_parser* parser) const {
    csv_free(parser);
    delete parser;
}

TTitleReader::TTitleReader(QString path, QString column) : fPath(std::move(path)), fColumn(std::move(column)) {}

TTitleReader::~TTitleReader() = default;

QString TTitleReader::displayName() const {
    return fPath == QLatin1String("-") ? QStringLiteral("(standard input)") : fPath;
}

bool TTitleReader::open() {
    const bool opened = fPath == QLatin1String("-")
                            ? fFile.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered)
                            : (fFile.setFileName(fPath), fFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    if (!opened) {
        fError = QStringLiteral("%1: cannot open: %2").arg(displayName(), fFile.errorString());
        return false;
    }
    // A column selects CSV; fCsv being set is what take tests.
    if (!fColumn.isEmpty()) {
        fCsv.reset(new csv_parser);
        if (csv_init(fCsv.get(), CSV_APPEND_NULL) != 0) {
            fError = QStringLiteral("%1: out of memory").arg(displayName());
            return false;
        }
    }
    return true;
}

bool TTitleReader::read(const TVisitor& visit) {
    fVisit = visit;
    if (!open())
        return false;
    QByteArray start; // enough bytes to recognise a byte-order mark
    bool decoderReady = false;
    for (;;) {
        // What has arrived, not a full chunk: a pipeline gets each title's rows as soon
        // as its line is in.
        QByteArray chunk(kChunk, Qt::Uninitialized);
        ssize_t length;
        // A read interrupted by a signal is retried.
        do
            length = ::read(fFile.handle(), chunk.data(), static_cast<size_t>(chunk.size()));
        while (length < 0 && errno == EINTR);
        if (length < 0) {
            fError =
                QStringLiteral("%1: cannot read: %2").arg(displayName(), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        chunk.truncate(length);
        // A zero-length read is the end of the input.
        const bool atEnd = chunk.isEmpty();
        QByteArray bytes = chunk;
        if (!decoderReady) {
            start += chunk;
            // Decoding waits for three bytes or the end, so a mark split across reads is still
            // seen.
            if (start.size() < 3 && !atEnd)
                continue;
            // Without a mark the titles are UTF-8.
            const auto mark = byteOrderMarkOf(start);
            fDecoder = QStringDecoder(mark ? mark->encoding : QStringConverter::Utf8,
                                      QStringConverter::Flag::ConvertInitialBom);
            // start holds every byte so far, so this first decode also covers the bytes held back.
            bytes = start.mid(mark ? mark->length : 0);
            decoderReady = true;
        }
        // The decoder keeps an incomplete sequence for the next chunk; invalid bytes come out as
        // U+FFFD, which marks the title not text.
        take(fDecoder.decode(bytes), atEnd);
        if (!fError.isEmpty())
            return false;
        if (atEnd)
            return true;
    }
}

void TTitleReader::take(const QString& text, bool atEnd) {
    if (fCsv)
        takeCsv(text, atEnd);
    else
        takeLines(text, atEnd);
}

void TTitleReader::takeLines(const QString& text, bool atEnd) {
    fPending += text;
    qsizetype start = 0;
    for (qsizetype end = fPending.indexOf(u'\n'); end >= 0; end = fPending.indexOf(u'\n', start)) {
        QString line = fPending.mid(start, end - start);
        // Accepts CR LF endings.
        if (line.endsWith(u'\r'))
            line.chop(1);
        emitTitle(line, line.contains(QChar::ReplacementCharacter) ? kNotText : QString());
        start = end + 1;
    }
    // Keeps only the unfinished tail.
    fPending.remove(0, start);
    // A last line without a newline is emitted at the end: "a\nb" gives "a" as 1 and "b" as 2; a
    // trailing newline adds no empty title.
    if (atEnd && !fPending.isEmpty()) {
        const QString line = fPending;
        fPending.clear();
        emitTitle(line, line.contains(QChar::ReplacementCharacter) ? kNotText : QString());
    }
}

bool TTitleReader::takeCsv(const QString& text, bool atEnd) {
    // libcsv parses bytes, so the decoded text goes back to UTF-8; csvField decodes each field
    // again.
    const QByteArray utf8 = text.toUtf8();
    // csv_parse returns the bytes it took; fewer means a parse error.
    if (csv_parse(fCsv.get(), utf8.constData(), static_cast<size_t>(utf8.size()), csvField, csvRecord, this) !=
        static_cast<size_t>(utf8.size())) {
        fError = QStringLiteral("%1: %2").arg(displayName(), QString::fromUtf8(csv_strerror(csv_error(fCsv.get()))));
        return false;
    }
    if (atEnd) {
        // Ends a last record that has no line break.
        csv_fini(fCsv.get(), csvField, csvRecord, this);
        if (fError.isEmpty() && !fHeaderRead)
            fError = QStringLiteral("%1: the file is empty: no header line").arg(displayName());
    }
    return fError.isEmpty();
}

void TTitleReader::csvField(void* field, size_t length, void* reader) {
    auto* self = static_cast<TTitleReader*>(reader);
    self->fFields.append(QString::fromUtf8(static_cast<const char*>(field), static_cast<qsizetype>(length)));
}

void TTitleReader::csvRecord(int, void* reader) { static_cast<TTitleReader*>(reader)->endRecord(); }

void TTitleReader::endRecord() {
    // Empties the fields for the next record even when this one is dropped.
    const QStringList fields = std::exchange(fFields, {});
    if (!fError.isEmpty())
        return;
    if (!fHeaderRead) {
        fHeaderRead = true;
        // Names are compared trimmed; a name seen twice keeps its last index.
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields.at(i).trimmed() == fColumn)
                fColumnIndex = static_cast<int>(i);
        if (fColumnIndex < 0)
            fError = QStringLiteral("%1: the header has no column \"%2\"").arg(displayName(), fColumn);
        return;
    }
    // A short row still gets its number, with the problem instead of a title.
    if (fColumnIndex >= fields.size()) {
        emitTitle({}, QStringLiteral("the row has no field for column \"%1\"").arg(fColumn));
        return;
    }
    const QString& title = fields.at(fColumnIndex);
    emitTitle(title, title.contains(QChar::ReplacementCharacter) ? kNotText : QString());
}

// The header is never counted, so in CSV the number is the data row.
void TTitleReader::emitTitle(const QString& title, const QString& problem) { fVisit(++fLine, title, problem); }
