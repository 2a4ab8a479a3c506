#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <memory>

// Where velmora-code writes: standard output, or a file that takes the place of any
// earlier one only once the run has completed (a temporary file beside it, then a rename).
// Every write is checked: the first that fails is reported once, with its cause, and
// every later one refused, so that a run whose output is lost ends at once. A reader of
// standard output that has gone (| head) ends the run quietly: it wanted no more.
class TCodeOutput {
public:
    // path: a file, or empty for standard output. Reports and returns false when the
    // file cannot be created.
    bool open(const QString& path, bool byteOrderMark);
    // Keeps text to write, and writes what is kept once there is enough of it.
    bool write(QByteArrayView text);
    // Passes on what is kept, so that a pipeline sees each row as soon as it is known.
    bool flush();
    // Writes the rest and closes; the file then takes its name. False when the output was lost.
    bool commit();

    bool ok() const { return !fFailed; }
    // The output failed because nobody reads it any more: not an error of the run.
    bool readerGone() const { return fReaderGone; }

private:
    bool writeOut(QByteArrayView text);
    bool failed(const QString& cause);

    std::unique_ptr<QSaveFile> fFile;
    QByteArray fKept;
    bool fFailed = false;
    bool fReaderGone = false;
};

// Reports a message on standard error, as "velmora-code: message".
void writeError(const QString& message);
