#pragma once

#include <QByteArray>
#include <QString>

// A file opened for reading only when it is a regular file. The open never blocks,
// whatever the path names: a FIFO or a device is refused after the open, by the type
// of what was opened, so nothing can swap the file between a check and the open.
class TRegularFile {
public:
    // Raises EFOpenError naming the file when it cannot be opened or is no regular file.
    explicit TRegularFile(const QString& fileName);
    ~TRegularFile();
    TRegularFile(const TRegularFile&) = delete;
    TRegularFile& operator=(const TRegularFile&) = delete;

    qint64 size() const { return fSize; }
    // The first maxSize bytes of the file, or all of it when it is shorter.
    QByteArray read(qint64 maxSize);
    // Hands the open descriptor, made blocking again, to the caller, who closes it.
    int release();

private:
    QString fFileName;
    int fHandle = -1;
    qint64 fSize = 0;
};
