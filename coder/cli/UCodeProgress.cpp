/*
 * Shows a run's progress on one line of standard error, only when standard error is a terminal.
 * The constructor notes the input's size when it is a regular file and starts the clock; update,
 * called after each row, rewrites the line from the first second on and at most every 250 ms;
 * finish erases it. The time left spreads the reader's unread bytes at the average rate so far.
 */
#include "coder/cli/UCodeProgress.h"

#include "coder/tasks/UTitleReader.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often the line is written again, and after how long a run it first shows.
constexpr qint64 kIntervalMs = 250;
constexpr qint64 kFirstAfterMs = 1000;
// Rows between looks at the clock.
constexpr qint64 kRowsPerLook = 256;

// Standard input ("-") is measured through its descriptor, so a redirected file still has a size;
// a pipe or failed lookup gives -1.
qint64 regularFileSize(const QString& input) {
    struct stat status {};
    const bool known =
        input == QLatin1String("-") ? ::fstat(STDIN_FILENO, &status) == 0 : ::stat(input.toLocal8Bit(), &status) == 0;
    return known && S_ISREG(status.st_mode) ? static_cast<qint64>(status.st_size) : -1;
}

// For example 3725 s gives "1:02:05" and 75 s gives "1:15".
QString duration(qint64 seconds) {
    return seconds >= 3600 ? QStringLiteral("%1:%2:%3")
                                 .arg(seconds / 3600)
                                 .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                           : QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TCodeProgress::TCodeProgress(const TTitleReader& reader, const QString& input)
    : fReader(reader), fShown(::isatty(STDERR_FILENO) == 1) {
    // Without a terminal no size or clock is taken, and update returns at once.
    if (!fShown)
        return;
    fInputSize = regularFileSize(input);
    fClock.start();
}

TCodeProgress::~TCodeProgress() { finish(); }

void TCodeProgress::update(qint64 rows) {
    // Only every 256th row looks at the clock, row 0 included.
    if (!fShown || rows % kRowsPerLook != 0)
        return;
    const qint64 now = fClock.elapsed();
    if (now < kFirstAfterMs || now - fLastShown < kIntervalMs)
        return;
    fLastShown = now;
    // Carriage return and the erase-line escape overwrite the previous line in place.
    const QByteArray text = ("\r\x1b[K" + line(rows)).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
    std::fflush(stderr);
    fLineOut = true;
}

void TCodeProgress::finish() {
    // Erases only a line that was drawn, once, since the destructor calls this again.
    if (!std::exchange(fLineOut, false))
        return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
}

QString TCodeProgress::line(qint64 rows) const {
    // At least 1 ms, so the rate never divides by zero.
    const qint64 elapsedMs = std::max<qint64>(1, fClock.elapsed());
    QString text = QStringLiteral("velmora-code: %L1 rows, %L2 rows/s").arg(rows).arg(rows * 1000 / elapsedMs);
    const qint64 read = fReader.bytesRead();
    // Example: 1000 bytes, 250 read after 5000 ms gives 750 * 5000 / 250 / 1000 = 15 s, "0:15".
    if (fInputSize > 0 && read > 0 && read <= fInputSize)
        text += QStringLiteral(", %1 left").arg(duration((fInputSize - read) * elapsedMs / read / 1000));
    return text;
}
