#include "coder/tasks/UTitleReader.h"

#include "platform/UException.h"
#include "platform/URegularFile.h"
#include "platform/UTextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csv.h>
#include <unistd.h>

namespace {

constexpr qint64 kChunk = 64 * 1024;
const QString kNotText = QStringLiteral("the line is not valid UTF-8 or UTF-16 text");
const QString kNotATextFile = QStringLiteral("the file is not text: it holds NUL bytes");

} // namespace

void TTitleReader::CsvDeleter::operator()(csv_parser* parser) const {
    csv_free(parser);
    delete parser;
}

TTitleReader::TTitleReader(QString path, QString column) : fPath(std::move(path)), fColumn(std::move(column)) {}

TTitleReader::~TTitleReader() = default;

void TTitleReader::setColumnIndex(int index) { fColumnIndex = index; }

QString TTitleReader::displayName() const {
    return fPath == QLatin1String("-") ? QStringLiteral("(standard input)") : fPath;
}

void TTitleReader::fail(qint64 line, const QString& message) {
    if (!fError.isEmpty())
        return;
    fError = fStrict && line > 0 ? QStringLiteral("%1, line %2: %3").arg(displayName()).arg(line).arg(message)
                                 : QStringLiteral("%1: %2").arg(displayName(), message);
}

bool TTitleReader::open() {
    if (fRegularFileOnly && fPath != QLatin1String("-")) {
        try {
            TRegularFile regular(fPath);
            fFile.open(regular.release(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
        } catch (const Exception& e) {
            fail(0, e.Message());
            return false;
        }
    }
    const bool opened =
        fFile.isOpen() || (fPath == QLatin1String("-")
                               ? fFile.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered)
                               : (fFile.setFileName(fPath), fFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)));
    if (!opened) {
        fail(0, QStringLiteral("cannot open: %1").arg(fFile.errorString()));
        return false;
    }
    fCsvMode = !fColumn.isEmpty() || fColumnIndex >= 0;
    if (fCsvMode) {
        fCsv.reset(new csv_parser);
        if (csv_init(fCsv.get(), CSV_APPEND_NULL | (fStrict ? CSV_STRICT | CSV_STRICT_FINI : 0)) != 0) {
            fail(0, QStringLiteral("out of memory"));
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
        if (fCancelled && fCancelled->load())
            return true;
        // What has arrived, not a full chunk: a pipeline gets each title's rows as soon
        // as its line is in.
        QByteArray chunk(kChunk, Qt::Uninitialized);
        ssize_t length;
        do
            length = ::read(fFile.handle(), chunk.data(), static_cast<size_t>(chunk.size()));
        while (length < 0 && errno == EINTR);
        if (length < 0) {
            fail(0, QStringLiteral("cannot read: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        chunk.truncate(length);
        const bool atEnd = chunk.isEmpty();
        QByteArray bytes = chunk;
        if (!decoderReady) {
            start += chunk;
            if (start.size() < 3 && !atEnd)
                continue;
            const auto mark = byteOrderMarkOf(start);
            fDecoder = decoderFor(start, mark ? std::optional(mark->encoding) : std::nullopt);
            bytes = start.mid(mark ? mark->length : 0);
            decoderReady = true;
        }
        take(fDecoder.decode(bytes), atEnd);
        if (!fError.isEmpty())
            return false;
        if (atEnd || fStopped)
            return true;
    }
}

QStringDecoder TTitleReader::decoderFor(const QByteArray& start,
                                        std::optional<QStringConverter::Encoding> marked) const {
    if (marked)
        return QStringDecoder(*marked, QStringConverter::Flag::ConvertInitialBom);
    // Most files without a mark are UTF-8 today; legacy Arabic text is almost never valid
    // UTF-8, so the first chunk tells the two apart. A sequence cut at the chunk's end is
    // held by the decoder, not counted as an error.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString decoded = utf8.decode(start); // the decoding happens as the result is taken
    if (fLegacyWithoutMark && utf8.hasError())
        return QStringDecoder("windows-1256");
    return QStringDecoder(QStringConverter::Utf8);
}

void TTitleReader::take(const QString& text, bool atEnd) {
    if (fCsv)
        takeCsv(text, atEnd);
    else
        takeLines(text, atEnd);
}

void TTitleReader::takeLines(const QString& text, bool atEnd) {
    fPending += text;
    const auto takeLine = [this](QString line) {
        ++fFileLine;
        if (fStrict && line.contains(QChar::Null))
            return fail(fFileLine, kNotATextFile);
        emitTitle(line, line.contains(QChar::ReplacementCharacter) ? kNotText : QString(), {line});
    };
    qsizetype start = 0;
    for (qsizetype end = fPending.indexOf(u'\n'); end >= 0 && fError.isEmpty() && !fStopped;
         end = fPending.indexOf(u'\n', start)) {
        QString line = fPending.mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        takeLine(line);
        start = end + 1;
    }
    fPending.remove(0, start);
    if (atEnd && !fPending.isEmpty() && fError.isEmpty() && !fStopped)
        takeLine(std::exchange(fPending, {}));
    if (atEnd && fStrict && fFileLine == 0)
        fail(0, QStringLiteral("the file is empty"));
}

void TTitleReader::takeCsv(const QString& text, bool atEnd) {
    // Line by line, so that a message can name the line where the parser stopped.
    fPending += text;
    const auto takeLine = [this](const QString& line) {
        ++fFileLine;
        if (fStrict && line.contains(QChar::Null))
            return fail(fFileLine, kNotATextFile);
        if (fRecordStart == 0 && !line.trimmed().isEmpty())
            fRecordStart = fFileLine;
        parseCsv(line);
    };
    qsizetype start = 0;
    for (qsizetype end = fPending.indexOf(u'\n'); end >= 0 && fError.isEmpty() && !fStopped;
         end = fPending.indexOf(u'\n', start)) {
        takeLine(fPending.mid(start, end + 1 - start));
        start = end + 1;
    }
    fPending.remove(0, start);
    if (!atEnd || !fError.isEmpty() || fStopped)
        return;
    if (!fPending.isEmpty())
        takeLine(std::exchange(fPending, {}));
    if (fError.isEmpty() && csv_fini(fCsv.get(), csvField, csvRecord, this) != 0)
        fail(fRecordStart, QStringLiteral("a quoted field is not closed"));
    if (fError.isEmpty() && !fHeaderRead)
        fail(0, QStringLiteral("the file is empty: no header line"));
}

void TTitleReader::parseCsv(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (csv_parse(fCsv.get(), utf8.constData(), static_cast<size_t>(utf8.size()), csvField, csvRecord, this) ==
        static_cast<size_t>(utf8.size()))
        return;
    if (csv_error(fCsv.get()) == CSV_EPARSE)
        fail(fFileLine, QStringLiteral("the quotes of a field are not balanced"));
    else
        fail(0, QString::fromUtf8(csv_strerror(csv_error(fCsv.get()))));
}

void TTitleReader::csvField(void* field, size_t length, void* reader) {
    auto* self = static_cast<TTitleReader*>(reader);
    self->fFields.append(QString::fromUtf8(static_cast<const char*>(field), static_cast<qsizetype>(length)));
}

void TTitleReader::csvRecord(int, void* reader) { static_cast<TTitleReader*>(reader)->endRecord(); }

void TTitleReader::endRecord() {
    const QStringList fields = std::exchange(fFields, {});
    const qint64 recordStart = std::exchange(fRecordStart, 0);
    if (!fError.isEmpty() || fStopped)
        return;
    if (!fHeaderRead) {
        fHeaderRead = true;
        fHeader = fields;
        if (fColumnIndex < 0) {
            for (qsizetype i = 0; i < fields.size(); ++i)
                if (fields.at(i).trimmed() == fColumn)
                    fColumnIndex = static_cast<int>(i);
            if (fColumnIndex < 0)
                fail(recordStart, QStringLiteral("the header has no column \"%1\"").arg(fColumn));
        } else if (fColumnIndex >= fields.size()) {
            fail(recordStart, QStringLiteral("the header has no column %1").arg(fColumnIndex + 1));
        }
        return;
    }
    if (fColumnIndex >= fields.size()) {
        const QString column = fColumn.isEmpty() ? QString::number(fColumnIndex + 1) : fColumn;
        emitTitle({}, QStringLiteral("the row has no field for column \"%1\"").arg(column), fields);
        return;
    }
    const QString& title = fields.at(fColumnIndex);
    emitTitle(title, title.contains(QChar::ReplacementCharacter) ? kNotText : QString(), fields);
}

void TTitleReader::emitTitle(const QString& title, const QString& problem, const QStringList& fields) {
    fVisit(++fLine, title, problem, fields);
}
