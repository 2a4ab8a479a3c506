#pragma once

#include <QElapsedTimer>
#include <QString>

class TTitleReader;

// The progress of a long run on standard error, when it is a terminal: rows, rate and,
// for a file of known size, the time left, on one line written over. Never anywhere else:
// a log or a pipeline gets only the messages.
class TCodeProgress {
public:
    TCodeProgress(const TTitleReader& reader, const QString& input);
    ~TCodeProgress();
    TCodeProgress(const TCodeProgress&) = delete;
    TCodeProgress& operator=(const TCodeProgress&) = delete;

    // After each row read.
    void update(qint64 rows);
    // Clears the line, so that what follows starts on a clean one.
    void finish();

private:
    QString line(qint64 rows) const;

    const TTitleReader& fReader;
    const bool fShown;
    qint64 fInputSize = -1; // bytes, -1 when unknown (a pipe)
    QElapsedTimer fClock;
    qint64 fLastShown = 0; // ms
    bool fLineOut = false;
};
