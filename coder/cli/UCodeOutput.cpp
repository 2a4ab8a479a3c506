#include "coder/cli/UCodeOutput.h"

#include "coder/tasks/UCodedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Text kept before it is written: rows come far smaller than what one write should carry.
constexpr qsizetype kWriteSize = 64 * 1024;

// A message as a terminal shows it whole: line ends as line feeds (the database layer
// parts its messages with bare CRs, which would write each part over the last), and no
// other control character raw.
QString terminalText(QString message) {
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (QChar& c : message)
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\t')
            c = QChar::ReplacementCharacter;
    return message;
}

} // namespace

void writeError(const QString& message) {
    const QByteArray text = (QStringLiteral("velmora-code: ") + terminalText(message) + u'\n').toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
}

bool TCodeOutput::open(const QString& path, bool byteOrderMark) {
    if (!path.isEmpty()) {
        fFile = std::make_unique<QSaveFile>(path);
        // Unbuffered: a write that the system takes only in part must fail here (Qt's own
        // buffer would let a full disk through to a file cut short and committed).
        if (!fFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return failed(QStringLiteral("%1: cannot write: %2").arg(path, fFile->errorString()));
    }
    return !byteOrderMark || write("\xEF\xBB\xBF");
}

bool TCodeOutput::write(QByteArrayView text) {
    if (fFailed)
        return false;
    fKept.append(text);
    return fKept.size() < kWriteSize || flush();
}

bool TCodeOutput::flush() {
    if (fFailed)
        return false;
    const bool written = writeOut(fKept);
    fKept.resize(0);
    return written;
}

bool TCodeOutput::commit() {
    if (!flush())
        return false;
    if (fFile) {
        if (!fFile->commit())
            return failed(QStringLiteral("%1: cannot write: %2").arg(fFile->fileName(), fFile->errorString()));
        return true;
    }
    // A write the system takes in but cannot complete shows only when the output is closed.
    if (::close(STDOUT_FILENO) != 0 && errno != EINTR)
        return failed(QStringLiteral("cannot write the output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

bool TCodeOutput::writeOut(QByteArrayView text) {
    if (fFile) {
        if (writeWhole(*fFile, text))
            return true;
        return failed(QStringLiteral("%1: cannot write: %2").arg(fFile->fileName(), fFile->errorString()));
    }
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data() + done, static_cast<size_t>(text.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EPIPE) {
            fReaderGone = true;
            fFailed = true;
            return false;
        }
        if (written < 0)
            return failed(
                QStringLiteral("cannot write the output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        done += written;
    }
    return true;
}

bool TCodeOutput::failed(const QString& cause) {
    writeError(cause);
    fFailed = true;
    return false;
}
