#include "coder/tasks/UTitleReader.h"

#include "platform/UCodePage.h"
#include "platform/UException.h"
#include "platform/URegularFile.h"
#include "platform/UTextFile.h"

#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <csv.h>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kChunk = 64 * 1024;
// The first bytes decide the encoding: enough for any byte-order mark, then up to a line
// end, so that a pipeline's first short title is not held back, or this many.
constexpr qsizetype kSampleBytes = 64;
// What is kept of a line too long to code, to show which line it was.
constexpr qsizetype kKeptStartBytes = 256;
// How often a read that waits for input looks at the cancel flag.
constexpr int kCancelCheckMs = 50;
const QString kNotText = QStringLiteral("the line is not valid UTF-8 or UTF-16 text");
constexpr size_t kCsvFieldBlock = 64 * 1024;
const QString kNotATextFile = QStringLiteral("the file is not text: it holds NUL bytes");
const QString kIncomplete = QStringLiteral("the input ends in the middle of a character");
constexpr std::array<char, 3> kSeparators{',', ';', '\t'};

// How many bytes of the start decide the encoding; -1 while more are needed. The bytes
// alone tell, not how they arrived.
qsizetype sampleLength(const QByteArray& start, bool atEnd) {
    if (start.size() < 4 && !atEnd)
        return -1;
    const qsizetype scanned = std::min(start.size(), kSampleBytes);
    for (qsizetype i = 3; i < scanned; ++i)
        if (start.at(i) == '\n' || start.at(i) == '\r')
            return i + 1;
    if (start.size() >= kSampleBytes)
        return kSampleBytes;
    return atEnd ? start.size() : -1;
}

// Why text without a byte-order mark cannot be read when its NUL bytes fall as UTF-32's or
// UTF-16's do for the Latin and Arabic letters, spaces and line ends; empty otherwise. For
// UTF-16, the high bytes of the Arabic letters (0x06) count as NULs do: no text in UTF-8 or
// the legacy code page holds a byte below the tab, and a line of Arabic words alone has no NUL.
QString wideTextWithoutMark(QByteArrayView sample) {
    std::array<qsizetype, 4> nuls{}, bytes{}, highs{};
    for (qsizetype i = 0; i < sample.size(); ++i) {
        ++bytes[i % 4];
        if (sample[i] == '\0')
            ++nuls[i % 4];
        if (static_cast<uchar>(sample[i]) < '\t')
            ++highs[i % 4];
    }
    const auto save = QStringLiteral("the file looks like %1 text without a byte-order mark; save it as UTF-8");
    if (sample.size() >= 4 && ((nuls[2] == bytes[2] && nuls[3] == bytes[3] && nuls[0] < bytes[0]) ||
                               (nuls[0] == bytes[0] && nuls[1] == bytes[1] && nuls[3] < bytes[3])))
        return save.arg(QLatin1String("UTF-32"));
    const qsizetype even = highs[0] + highs[2];
    const qsizetype odd = highs[1] + highs[3];
    if ((even == 0 && odd >= 2) || (odd == 0 && even >= 2))
        return save.arg(QLatin1String("UTF-16"));
    return {};
}

// The length of a UTF-8 sequence begun at the end of bytes and not complete; 0 if none.
qsizetype incompleteUtf8Tail(QByteArrayView bytes) {
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const auto byte = static_cast<uchar>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte > 0xF4 ? 0 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        return length > back ? back : 0;
    }
    return 0;
}

// The start of a line cut before a byte that continues a UTF-8 character.
QByteArray startOf(const QByteArray& line, qsizetype length) {
    while (length > 0 && length < line.size() && (static_cast<uchar>(line.at(length)) & 0xC0) == 0x80)
        --length;
    return line.first(std::min(length, line.size()));
}

int keepBlanks(unsigned char) { return 0; }

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why input of this type is not read as titles; empty for a file or a pipe.
QString notFileOrPipe(mode_t mode) {
    const auto notRead = QStringLiteral("it is a %1, not a file or a pipe");
    if (S_ISDIR(mode))
        return notRead.arg(QLatin1String("folder"));
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return notRead.arg(QLatin1String("device"));
    if (S_ISSOCK(mode))
        return notRead.arg(QLatin1String("socket"));
    return {};
}

// The byte-order mark an encoding the user names may begin with.
std::optional<QStringConverter::Encoding> markOf(TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::Utf8: return QStringConverter::Utf8;
    case TTextEncoding::Utf16LE: return QStringConverter::Utf16LE;
    case TTextEncoding::Utf16BE: return QStringConverter::Utf16BE;
    case TTextEncoding::Detect:
    case TTextEncoding::Windows1256: break;
    }
    return std::nullopt;
}

QString noColumnNumbered(qsizetype number, qsizetype count) {
    return QStringLiteral("the header has no column %1 (it has %2)").arg(number).arg(count);
}

// The column a whole number names (from 1), or -1.
qsizetype columnNumber(const QString& text) {
    const bool digits =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    bool fits = false;
    const int number = text.toInt(&fits);
    return digits && fits ? number : -1;
}

// UTF-8 with a leading U+FEFF kept: the input's own mark is gone by now, and one inside a
// field is the field's.
QString fromUtf8(QByteArrayView bytes) {
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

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

qsizetype TTitleReader::heldBytes() const { return fCsv ? fRecordBytes : fLineBytes.size(); }

void TTitleReader::fail(qint64 line, const QString& message) {
    if (!fError.isEmpty())
        return;
    fError = line > 0 ? QStringLiteral("%1, line %2: %3").arg(displayName()).arg(line).arg(message)
                      : QStringLiteral("%1: %2").arg(displayName(), message);
}

bool TTitleReader::open() {
    if (fRegularFileOnly && fPath != QLatin1String("-")) {
        try {
            TRegularFile regular(fPath);
            fFile.open(regular.release(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
        } catch (const Exception& e) {
            fError = e.Message(); // it names the file already
            return false;
        }
    }
    if (!fFile.isOpen() && fPath == QLatin1String("-") &&
        !fFile.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(0, QStringLiteral("cannot open: %1").arg(fFile.errorString()));
    else if (!fFile.isOpen() && fPath != QLatin1String("-"))
        openPath();
    if (const QString refused = fError.isEmpty() && fFilesAndPipesOnly ? refusedKind() : QString(); !refused.isEmpty())
        fail(0, refused);
    return fError.isEmpty();
}

void TTitleReader::openPath() {
    if (!fFilesAndPipesOnly) {
        fFile.setFileName(fPath);
        if (!fFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            fail(0, QStringLiteral("cannot open: %1").arg(fFile.errorString()));
        return;
    }
    // Opened as QFile would, a FIFO waiting for its writer, but a folder too, to be named by
    // its type as a device is.
    const QByteArray name = QFile::encodeName(fPath);
    const int handle = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (handle >= 0) {
        if (!fFile.open(handle, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(handle);
            fail(0, QStringLiteral("cannot open: %1").arg(fFile.errorString()));
        }
        return;
    }
    const int error = errno;
    // A socket cannot be opened at all: it is named as it would be once open.
    struct stat status {};
    if (error == ENXIO && ::stat(name.constData(), &status) == 0 && S_ISSOCK(status.st_mode))
        return fail(0, notFileOrPipe(status.st_mode));
    fail(0, QStringLiteral("cannot open: %1").arg(systemError(error)));
}

QString TTitleReader::refusedKind() const {
    struct stat status {};
    if (::fstat(fFile.handle(), &status) != 0)
        return QStringLiteral("cannot open: %1").arg(systemError(errno));
    // People type titles at a terminal.
    if (fPath == QLatin1String("-") && ::isatty(fFile.handle()))
        return {};
    return notFileOrPipe(status.st_mode);
}

bool TTitleReader::waitForInput() const {
    if (!fCancelled)
        return true;
    for (;;) {
        if (fCancelled->load())
            return false;
        pollfd input{fFile.handle(), POLLIN, 0};
        if (::poll(&input, 1, kCancelCheckMs) != 0)
            return true; // bytes, the end, an error or a signal: the read tells which
    }
}

bool TTitleReader::inputWaiting() const {
    pollfd input{fFile.handle(), POLLIN, 0};
    return ::poll(&input, 1, 0) != 0;
}

bool TTitleReader::read(const TVisitor& visit) {
    if (!open())
        return false;
    begin(visit);
    // What has arrived, not a full chunk: a pipeline gets each title's rows as soon as
    // its line is in.
    QByteArray chunk(kChunk, Qt::Uninitialized);
    while (!ended()) {
        if (fOnIdle && !inputWaiting())
            fOnIdle();
        if (!waitForInput())
            return true;
        ssize_t length;
        do
            length = ::read(fFile.handle(), chunk.data(), static_cast<size_t>(chunk.size()));
        while (length < 0 && errno == EINTR);
        if (length < 0) {
            fail(0, QStringLiteral("cannot read: %1").arg(systemError(errno)));
            return false;
        }
        if (length == 0)
            break;
        feed(QByteArrayView(chunk.constData(), length));
    }
    return finish();
}

void TTitleReader::begin(const TVisitor& visit) {
    fVisit = visit;
    fCsvMode = !fColumn.isEmpty() || fColumnIndex >= 0;
    if (!fCsvMode)
        return;
    // Strict quoting, lenient reader or not: a stray quote must not swallow the rows after it.
    fCsv.reset(new csv_parser);
    if (csv_init(fCsv.get(), CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0)
        return fail(0, QStringLiteral("out of memory"));
    // Blanks are part of a field: a title's own spaces survive a save and a reopen.
    csv_set_space_func(fCsv.get(), keepBlanks);
    // libcsv grows a field by a fixed block (128 bytes by default), each time a realloc that
    // may copy the field: a long field costs the square of its length.
    csv_set_blk_size(fCsv.get(), kCsvFieldBlock);
    if (fNamedDelimiter == 0)
        return;
    if (std::find(kSeparators.begin(), kSeparators.end(), fNamedDelimiter) == kSeparators.end())
        return fail(0, QStringLiteral("the field separator must be a comma, a semicolon or a tab"));
    fDelimiterKnown = true;
    fDelimiter = fNamedDelimiter;
    csv_set_delim(fCsv.get(), fDelimiter);
}

bool TTitleReader::feed(QByteArrayView bytes) {
    if (ended())
        return false;
    fBytesRead += bytes.size();
    if (fEncodingKnown) {
        takeDecoded(bytes);
    } else {
        fStart.append(bytes);
        decideEncoding(false);
    }
    return !ended();
}

bool TTitleReader::finish() {
    if (!fEncodingKnown && !ended())
        decideEncoding(true);
    if (!ended() && (fOddByte >= 0 || fHighSurrogate != 0)) {
        fOddByte = -1;
        fHighSurrogate = 0;
        takeUtf8("\xFF"); // a unit or a pair cut off: not text, rather than dropped
    }
    if (ended())
        return fError.isEmpty();
    if (fCsv) {
        if (!fDelimiterKnown)
            settleDelimiter();
        if (!ended() && csv_fini(fCsv.get(), csvField, csvRecord, this) != 0)
            fail(fRecordStart, QStringLiteral("a quoted field is not closed"));
        if (!ended() && !fHeaderRead)
            fail(0, QStringLiteral("the file is empty: no header line"));
        return fError.isEmpty();
    }
    if (fLineOpen)
        takeLine(true);
    if (fStrict && fLine == 0)
        fail(0, QStringLiteral("the file is empty"));
    return fError.isEmpty();
}

void TTitleReader::decideEncoding(bool atEnd) {
    const qsizetype sample = sampleLength(fStart, atEnd);
    if (sample < 0)
        return;
    fEncodingKnown = true;
    const QByteArray start = std::exchange(fStart, {});
    const QByteArrayView sampled = QByteArrayView(start).first(sample);
    if (sampled.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) || sampled.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return fail(0, QStringLiteral("the file is UTF-32 text; save it as UTF-8"));
    const auto mark = byteOrderMarkOf(start);
    const bool detect = fNamedEncoding == TTextEncoding::Detect;
    const auto marked = mark ? std::optional(mark->encoding) : std::nullopt;
    // A mark the encoding named does not have: the user is mistaken about the file.
    if (!detect && marked && marked != markOf(fNamedEncoding))
        return fail(0, QStringLiteral("the text begins with a %1 byte-order mark, not in the encoding named")
                           .arg(QLatin1String(QStringConverter::nameForEncoding(*marked))));
    const auto encoding = detect ? marked : markOf(fNamedEncoding);
    fEncoding = encoding == QStringConverter::Utf16LE   ? TEncoding::Utf16LE
                : encoding == QStringConverter::Utf16BE ? TEncoding::Utf16BE
                                                        : TEncoding::Utf8;
    if (!mark && fEncoding == TEncoding::Utf8)
        if (const QString wide = wideTextWithoutMark(sampled); !wide.isEmpty())
            return fail(0, wide);
    fLegacy = fNamedEncoding == TTextEncoding::Windows1256 ? TLegacy::Always
              : detect && !mark && fLegacyWithoutMark      ? TLegacy::WhenNotUtf8
                                                           : TLegacy::Never;
    takeDecoded(QByteArrayView(start).sliced(mark ? mark->length : 0));
}

void TTitleReader::takeDecoded(QByteArrayView bytes) {
    if (fEncoding == TEncoding::Utf8)
        takeUtf8(bytes);
    else
        takeUtf16(bytes);
}

void TTitleReader::takeUtf16(QByteArrayView bytes) {
    const auto unitOf = [littleEndian = fEncoding == TEncoding::Utf16LE](char first, char second) {
        const auto a = static_cast<uchar>(first);
        const auto b = static_cast<uchar>(second);
        return static_cast<char16_t>(littleEndian ? a | b << 8 : a << 8 | b);
    };
    fTranscoded.resize(0);
    qsizetype i = 0;
    if (fOddByte >= 0 && !bytes.empty()) {
        takeUtf16Unit(unitOf(static_cast<char>(std::exchange(fOddByte, -1)), bytes[0]));
        i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2)
        takeUtf16Unit(unitOf(bytes[i], bytes[i + 1]));
    if (i < bytes.size())
        fOddByte = static_cast<uchar>(bytes[i]);
    takeUtf8(fTranscoded);
}

void TTitleReader::takeUtf16Unit(char16_t unit) {
    // A surrogate without its pair becomes a byte that is never UTF-8, so that its line
    // is found not to be text as a UTF-8 line would be.
    if (fHighSurrogate != 0) {
        if (QChar::isLowSurrogate(unit))
            return appendUtf8(QChar::surrogateToUcs4(std::exchange(fHighSurrogate, 0), unit));
        fTranscoded += '\xFF';
        fHighSurrogate = 0;
    }
    if (QChar::isHighSurrogate(unit))
        fHighSurrogate = unit;
    else if (QChar::isLowSurrogate(unit))
        fTranscoded += '\xFF';
    else
        appendUtf8(unit);
}

void TTitleReader::appendUtf8(char32_t point) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (point < 0x80) {
        fTranscoded += byte(point);
    } else if (point < 0x800) {
        fTranscoded += byte(0xC0 | point >> 6);
        fTranscoded += byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        fTranscoded += byte(0xE0 | point >> 12);
        fTranscoded += byte(0x80 | (point >> 6 & 0x3F));
        fTranscoded += byte(0x80 | (point & 0x3F));
    } else {
        fTranscoded += byte(0xF0 | point >> 18);
        fTranscoded += byte(0x80 | (point >> 12 & 0x3F));
        fTranscoded += byte(0x80 | (point >> 6 & 0x3F));
        fTranscoded += byte(0x80 | (point & 0x3F));
    }
}

void TTitleReader::takeUtf8(QByteArrayView bytes) {
    // Lines are split on the bytes before any decoding, so that a byte that is not text
    // cannot take a line end with it. Each byte is looked at once.
    const char* at = bytes.begin();
    const char* const end = bytes.end();
    if (fAfterCr && at != end) {
        fAfterCr = false;
        if (*at == '\n') {
            if (fCsv)
                parseCsv("\n");
            ++at;
        }
    }
    while (at != end && !ended()) {
        const char* lineEnd = std::find_if(at, end, [](char c) { return c == '\n' || c == '\r'; });
        takeLinePart(QByteArrayView(at, lineEnd));
        if (lineEnd == end || ended())
            return;
        endLine(*lineEnd);
        at = lineEnd + 1;
        if (*lineEnd == '\r' && at == end) {
            fAfterCr = true;
        } else if (*lineEnd == '\r' && *at == '\n') {
            if (fCsv && !ended())
                parseCsv("\n");
            ++at;
        }
    }
}

void TTitleReader::takeLinePart(QByteArrayView part) {
    if (part.empty())
        return;
    fLineOpen = true;
    // Only the bytes before a NUL that a strict reader refuses: what comes first in the
    // input fails first, however the bytes arrive.
    const char* const nul = fStrict ? std::find(part.begin(), part.end(), '\0') : part.end();
    const QByteArrayView text(part.begin(), nul);
    if (fCsv && !text.empty()) {
        if (fRecordStart == 0)
            fRecordStart = fLinesEnded + 1;
        parseCsv(text);
    } else if (!fCsv) {
        keepLineBytes(text);
    }
    if (nul == part.end())
        return;
    // The header's line held back fails on its own faults first, as any other line does.
    if (fCsv && !fDelimiterKnown)
        settleDelimiter();
    fail(fLinesEnded + 1, kNotATextFile);
}

void TTitleReader::keepLineBytes(QByteArrayView bytes) {
    if (fLineTooLong)
        return;
    // One byte more than allowed tells a line at the limit from a longer one.
    fLineBytes.append(bytes.first(std::min(bytes.size(), kMaxLineBytes + 1 - fLineBytes.size())));
    if (fLineBytes.size() > kMaxLineBytes) {
        fLineTooLong = true;
        fLineBytes = startOf(fLineBytes, kKeptStartBytes);
    }
}

void TTitleReader::endLine(char terminator) {
    if (fCsv)
        parseCsv(QByteArrayView(&terminator, 1));
    ++fLinesEnded;
    if (!fCsv && !ended())
        takeLine(false);
}

void TTitleReader::takeLine(bool lastOfInput) {
    const bool tooLong = std::exchange(fLineTooLong, false);
    fLineOpen = false;
    const QByteArrayView bytes = fLineBytes;
    const bool valid = bytes.isValidUtf8();
    // A character cut off by the end of the input is flagged as such, not taken for the
    // legacy code page.
    const qsizetype tail = lastOfInput && !valid && fLegacy != TLegacy::Always ? incompleteUtf8Tail(bytes) : 0;
    const bool cutOff = tail > 0 && bytes.chopped(tail).isValidUtf8();
    const bool legacy = fLegacy == TLegacy::Always || (fLegacy == TLegacy::WhenNotUtf8 && !valid && !cutOff);
    const QString title = decodeText(bytes, legacy);
    const QString problem = tooLong             ? QStringLiteral("the line is longer than %1 bytes").arg(kMaxLineBytes)
                            : cutOff            ? kIncomplete
                            : !valid && !legacy ? kNotText
                                                : QString();
    fLineBytes.resize(0); // its room serves the next line
    emitTitle(title, problem, {title});
}

void TTitleReader::parseCsv(QByteArrayView bytes) {
    if (fRecordStart != 0) {
        fRecordBytes += bytes.size();
        if (fRecordBytes > kMaxRecordBytes)
            return fail(fRecordStart, QStringLiteral("the record is longer than %1 bytes").arg(kMaxRecordBytes));
    }
    // Line ends before the header hold no separator.
    if (!fDelimiterKnown && fRecordStart != 0)
        return holdHeaderLine(bytes);
    parseCsvNow(bytes, fLinesEnded + 1);
}

void TTitleReader::holdHeaderLine(QByteArrayView bytes) {
    if (fHeld.empty() || fHeld.last().linesEnded != fLinesEnded)
        fHeld.append({QByteArray(), fLinesEnded});
    fHeld.last().bytes.append(bytes);
    for (const char byte : bytes) {
        if (byte == '"') {
            fHeldInQuotes = !fHeldInQuotes;
        } else if (!fHeldInQuotes && (byte == '\n' || byte == '\r')) {
            return settleDelimiter();
        } else if (!fHeldInQuotes) {
            const auto separator = std::find(kSeparators.begin(), kSeparators.end(), byte);
            if (separator != kSeparators.end())
                ++fSeparatorCounts[static_cast<size_t>(separator - kSeparators.begin())];
        }
    }
}

void TTitleReader::settleDelimiter() {
    fDelimiterKnown = true;
    const auto most = std::max_element(fSeparatorCounts.begin(), fSeparatorCounts.end());
    if (*most > 0 && std::count(fSeparatorCounts.begin(), fSeparatorCounts.end(), *most) == 1)
        fDelimiter = kSeparators[static_cast<size_t>(most - fSeparatorCounts.begin())];
    csv_set_delim(fCsv.get(), fDelimiter);
    for (const THeldPart& part : std::exchange(fHeld, {}))
        if (!ended())
            parseCsvNow(part.bytes, part.linesEnded + 1);
}

void TTitleReader::parseCsvNow(QByteArrayView bytes, qint64 line) {
    const auto size = static_cast<size_t>(bytes.size());
    if (csv_parse(fCsv.get(), bytes.data(), size, csvField, csvRecord, this) == size)
        return;
    if (csv_error(fCsv.get()) != CSV_EPARSE)
        return fail(0, QString::fromUtf8(csv_strerror(csv_error(fCsv.get()))));
    const qint64 start = fRecordStart != 0 ? fRecordStart : line;
    QString message = QStringLiteral("the quotes of a field are not balanced");
    if (line != start)
        message += QStringLiteral(" (the record runs to line %1)").arg(line);
    fail(start, message);
}

void TTitleReader::csvField(void* field, size_t length, void* reader) {
    auto* self = static_cast<TTitleReader*>(reader);
    self->fFields.append(QByteArray(static_cast<const char*>(field), static_cast<qsizetype>(length)));
}

void TTitleReader::csvRecord(int, void* reader) { static_cast<TTitleReader*>(reader)->endRecord(); }

void TTitleReader::endRecord() {
    const QByteArrayList raw = std::exchange(fFields, {});
    const qint64 recordStart = std::exchange(fRecordStart, 0);
    fRecordBytes = 0;
    if (ended())
        return;
    QList<bool> notText;
    const QStringList fields = decodeFields(raw, notText);
    if (!fHeaderRead) {
        takeHeader(fields, recordStart);
        return;
    }
    if (fColumnIndex >= fields.size()) {
        const QString column = fColumn.isEmpty() ? QString::number(fColumnIndex + 1) : fColumn;
        emitTitle({}, QStringLiteral("the row has no field for column \"%1\"").arg(column), fields);
        return;
    }
    emitTitle(fields.at(fColumnIndex), notText.at(fColumnIndex) ? kNotText : QString(), fields);
}

void TTitleReader::takeHeader(const QStringList& fields, qint64 line) {
    fHeaderRead = true;
    fHeader = fields;
    // A name given twice would leave which column is meant to chance.
    QSet<QString> names;
    for (const QString& field : fields) {
        const QString name = field.trimmed();
        if (name.isEmpty())
            continue;
        if (names.contains(name))
            return fail(line, QStringLiteral("the header names the column \"%1\" twice").arg(name));
        names.insert(name);
    }
    if (fColumnIndex < 0)
        fColumnIndex = findColumn(fields, line);
    else if (fColumnIndex >= fields.size())
        fail(line, noColumnNumbered(fColumnIndex + 1, fields.size()));
}

int TTitleReader::findColumn(const QStringList& fields, qint64 line) {
    const auto named = [&](Qt::CaseSensitivity letterCase) {
        QList<int> found;
        for (int at = 0; at < fields.size(); ++at)
            if (fields.at(at).trimmed().compare(fColumn, letterCase) == 0)
                found.append(at);
        return found;
    };
    QList<int> found = named(Qt::CaseSensitive);
    if (found.isEmpty())
        found = named(Qt::CaseInsensitive);
    if (found.size() == 1)
        return found.first();
    if (found.size() > 1) {
        fail(line,
             QStringLiteral("the header has more than one column named \"%1\" in letters of either case").arg(fColumn));
        return -1;
    }
    // A whole number counts the columns from 1, where no column is named so.
    const qsizetype number = columnNumber(fColumn);
    if (number >= 1 && number <= fields.size())
        return static_cast<int>(number - 1);
    fail(line, number >= 0 ? noColumnNumbered(number, fields.size())
                           : QStringLiteral("the header has no column \"%1\"").arg(fColumn));
    return -1;
}

QStringList TTitleReader::decodeFields(const QByteArrayList& raw, QList<bool>& notText) const {
    // A record's fields are UTF-8 or, where allowed, all in the legacy code page, as a line is.
    const auto valid = [](const QByteArray& bytes) { return QByteArrayView(bytes).isValidUtf8(); };
    const bool legacy =
        fLegacy == TLegacy::Always || (fLegacy == TLegacy::WhenNotUtf8 && !std::all_of(raw.begin(), raw.end(), valid));
    QStringList fields;
    fields.reserve(raw.size());
    for (const QByteArray& bytes : raw) {
        fields.append(decodeText(bytes, legacy));
        notText.append(!legacy && !valid(bytes));
    }
    return fields;
}

QString TTitleReader::decodeText(QByteArrayView bytes, bool legacy) {
    return legacy ? decodeLegacyText(bytes.toByteArray()) : fromUtf8(bytes);
}

void TTitleReader::emitTitle(const QString& title, const QString& problem, const QStringList& fields) {
    fVisit(++fLine, title, problem, fields);
}
