/*
 * Opens a path for reading without blocking, then refuses it unless fstat reports a regular file,
 * and reads it into a buffer that grows as needed. After a successful open, the descriptor is
 * closed on each failure and by the destructor, unless release has handed it off.
 */
#include "platform/URegularFile.h"

#include "platform/UException.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void cannotOpen(const QString& fileName, const QString& reason) {
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

TRegularFile::TRegularFile(const QString& fileName) : fFileName(fileName) {
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one for ever.
    fHandle = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fHandle < 0)
        cannotOpen(fileName, systemError(errno));
    struct stat status {};
    if (::fstat(fHandle, &status) != 0) {
        // errno is saved first, because close may overwrite it.
        const int error = errno;
        ::close(fHandle);
        cannotOpen(fileName, systemError(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fHandle);
        cannotOpen(fileName, QStringLiteral("It is not a regular file."));
    }
    fSize = status.st_size;
}

TRegularFile::~TRegularFile() {
    if (fHandle >= 0)
        ::close(fHandle);
}

int TRegularFile::release() {
    ::fcntl(fHandle, F_SETFL, ::fcntl(fHandle, F_GETFL) & ~O_NONBLOCK);
    return std::exchange(fHandle, -1);
}

QByteArray TRegularFile::read(qint64 maxSize) {
    QByteArray bytes;
    // The size seen at the open is only a hint: the file may grow or shrink meanwhile.
    bytes.resize(static_cast<qsizetype>(std::min(maxSize, fSize + 1)));
    qsizetype filled = 0;
    while (filled < maxSize) {
        // A full buffer grows to twice its size plus 4096 bytes, capped at maxSize; a file seen as
        // 10 bytes starts at 11, then grows to 4118.
        if (filled == bytes.size())
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(maxSize, 2 * bytes.size() + 4096)));
        const ssize_t count = ::read(fHandle, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            cannotOpen(fFileName, systemError(errno));
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}
