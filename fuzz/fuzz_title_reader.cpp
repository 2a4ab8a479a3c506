// Any bytes as a titles file, read as one title a line or as CSV (by the first byte), in
// the encoding and with the separator the second byte names, from a file in one piece and
// fed in pieces of sizes taken from the next four bytes: both reads must give the same
// titles, lines, problems, fields, header, separator and error.

#include "coder/tasks/UTitleReader.h"
#include "fuzz/ScratchFile.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

struct TVisit {
    qint64 line;
    QString title;
    QString problem;
    QStringList fields;
    bool operator==(const TVisit&) const = default;
};

struct TOutcome {
    QList<TVisit> visits;
    bool complete = false;
    QString error;
    QStringList header;
    char delimiter = 0;
    bool operator==(const TOutcome&) const = default;
};

// The first byte: a CSV column by name, by index, by number or none; legacy text allowed;
// strict. The second: the separator named (bits 0-1, none first) and the encoding (bits 2-4).
void setUp(TTitleReader& reader, std::uint8_t mode, std::uint8_t named) {
    if ((mode & 3) == 2)
        reader.setColumnIndex(mode >> 4 & 3);
    reader.setLegacyWithoutMark(mode & 4);
    reader.setStrict(mode & 8);
    reader.setDelimiter(std::array<char, 4>{0, ',', ';', '\t'}[named & 3]);
    reader.setEncoding(std::array{TTextEncoding::Detect, TTextEncoding::Utf8, TTextEncoding::Utf16LE,
                                  TTextEncoding::Utf16BE, TTextEncoding::Windows1256}[(named >> 2 & 7) % 5]);
}

void keepEnd(TTitleReader& reader, TOutcome& outcome) {
    outcome.error = reader.error();
    outcome.header = reader.header();
    outcome.delimiter = reader.delimiter();
}

TTitleReader::TVisitor recorder(TTitleReader& reader, TOutcome& outcome) {
    return [reader = &reader, outcome = &outcome](qint64 line, const QString& title, const QString& problem,
                                                  const QStringList& fields) {
        if (line != outcome->visits.size() + 1 || reader->heldBytes() > TTitleReader::kMaxRecordBytes) {
            std::fprintf(stderr, "Visit %lld after %lld, holding %lld bytes\n", static_cast<long long>(line),
                         static_cast<long long>(outcome->visits.size()), static_cast<long long>(reader->heldBytes()));
            std::abort();
        }
        outcome->visits.append({line, title, problem, fields});
    };
}

QString columnOf(std::uint8_t mode) {
    return (mode & 3) == 1 ? QStringLiteral("title") : (mode & 3) == 3 ? QStringLiteral("2") : QString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHead = 6;
    if (size < kHead)
        return 0;
    const std::uint8_t mode = data[0];
    const std::uint8_t named = data[1];
    const std::uint8_t* pieces = data + 2;
    const auto* bytes = reinterpret_cast<const char*>(data + kHead);
    const auto length = static_cast<qsizetype>(size - kHead);

    const QString path = writeScratchFile(QStringLiteral("titles"), data + kHead, size - kHead);
    TOutcome whole;
    {
        TTitleReader reader(path, columnOf(mode));
        setUp(reader, mode, named);
        whole.complete = reader.read(recorder(reader, whole));
        keepEnd(reader, whole);
    }

    TOutcome fed;
    TTitleReader reader(path, columnOf(mode));
    setUp(reader, mode, named);
    reader.begin(recorder(reader, fed));
    for (qsizetype at = 0, piece = 0; at < length; ++piece) {
        const qsizetype pieceLength = std::min<qsizetype>(1 + pieces[piece % 4] % 64, length - at);
        if (!reader.feed(QByteArrayView(bytes + at, pieceLength)))
            break;
        at += pieceLength;
    }
    fed.complete = reader.finish();
    keepEnd(reader, fed);

    if (!(whole == fed)) {
        std::fprintf(stderr, "One piece: %lld visits, error \"%s\"; in pieces: %lld visits, error \"%s\"\n",
                     static_cast<long long>(whole.visits.size()), qPrintable(whole.error),
                     static_cast<long long>(fed.visits.size()), qPrintable(fed.error));
        std::abort();
    }
    return 0;
}
