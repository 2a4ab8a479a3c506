// Fields made from any bytes (UTF-8; RS 0x1E ends a row, US 0x1F a field) written with
// writeCsvFile under a header "title", then read back with the titles reader as the page
// reads a saved file: every field must come back as written, a NUL as U+FFFD.

#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UTitleReader.h"
#include "fuzz/ScratchFile.h"

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

const QString& savedPath() {
    static const QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("saved.csv"));
    return path;
}

void fault(const char* what, const QString& detail) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QStringList> rows;
    for (const QString& row : text.split(QChar(0x1E)))
        rows.append(row.split(QChar(0x1F)));
    const QStringList header{QStringLiteral("title")};
    const QString written =
        writeCsvFile(savedPath(), header, rows.size(), [&rows](qint64 row) { return rows.at(row); });
    if (!written.isEmpty())
        fault("Cannot write", written);

    TTitleReader reader(savedPath(), QStringLiteral("title"));
    reader.setStrict(true);
    reader.setRegularFileOnly(true);
    QList<QStringList> readBack;
    const bool complete = reader.read([&](qint64, const QString&, const QString& problem, const QStringList& fields) {
        if (!problem.isEmpty())
            fault("A saved title has a problem", problem);
        readBack.append(fields);
    });
    if (!complete)
        fault("The saved file cannot be read", reader.error());
    if (reader.header() != header)
        fault("The header came back as", reader.header().join(u','));
    for (QStringList& row : rows)
        for (QString& field : row)
            field.replace(QChar::Null, QChar::ReplacementCharacter);
    if (readBack != rows)
        fault("Fields came back changed",
              QStringLiteral("%1 rows written, %2 read").arg(rows.size()).arg(readBack.size()));
    return 0;
}
