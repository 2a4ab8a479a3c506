/*
 * Keeps the fuzz targets' files in one temporary folder, made on first use and kept for the whole
 * run. It aborts whenever the folder or a file cannot be made.
 */
#include "fuzz/ScratchFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

const QTemporaryDir& scratchFolder() {
    static const QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "Cannot make a temporary folder: %s\n", qPrintable(folder.errorString()));
        std::abort();
    }
    return folder;
}

} // namespace

QString writeScratchFile(const QString& name, const std::uint8_t* data, std::size_t size) {
    const QString path = scratchFolder().filePath(name);
    QFile file(path);
    const auto length = static_cast<qint64>(size);
    // Truncate, so that a shorter input leaves no tail of a longer one; a short write counts as a
    // failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), length) != length) {
        // The harness, not the code under test, failed: stop rather than fuzz nothing.
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        std::abort();
    }
    return path;
}

void removeDatabaseCompanions(const QString& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}
