#pragma once

#include "coder/UTitleCoder.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QString>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

// What one distinct title gave, formatted once for every row that has it: the parts of
// its output lines that follow each row's own. Written by a coding thread, read by the
// thread that submitted it once ready.
struct TCodedTitle {
    QByteArrayList parts;
    qsizetype bytes() const;
};

// Codes a stream of job titles on several threads and writes each row, in the order
// submitted, once its title is coded. Each distinct title (by the coder's normalisation)
// is coded once while it is remembered; the titles remembered and the rows waiting are
// bounded, so memory stays flat however long the stream is. Not thread-safe itself: one
// thread submits, and the writing happens on it.
class TStreamCoder {
public:
    // Codes a title with a coding thread's own coder and gives its output parts; it runs on
    // every coding thread at once.
    using TCode = std::function<QByteArrayList(TTitleCoder& coder, const QString& title)>;
    // Writes one row: its own parts, before and after its title's, and its title's coding
    // (null for a row without a title to code); false ends the stream, as when the output
    // is lost.
    using TWrite = std::function<bool(const QByteArray& before, const TCodedTitle* title, const QByteArray& after)>;

    struct TSetup {
        int jobs = 1; // coding threads, at least one
        TCode code;
        TWrite write;
        qsizetype rememberedBytes = 32 * 1024 * 1024; // of formatted parts kept for titles seen
        qsizetype waitingRows = 4096;                 // rows held before the oldest is waited for
    };

    TStreamCoder(TTitleCoder& coder, TSetup setup);
    ~TStreamCoder();
    TStreamCoder(const TStreamCoder&) = delete;
    TStreamCoder& operator=(const TStreamCoder&) = delete;

    // A row whose title is to be coded, or, with an empty title, a row without one, with its
    // own parts. Returns false once writing has failed. Raises what a coding thread could not code.
    bool submit(QByteArray before, const QString& title, QByteArray after = {});
    // Writes every row left; false when writing failed.
    bool finish();

    qint64 rowsWritten() const { return fRowsWritten; }
    qint64 titlesCoded() const { return fTitlesCoded; }

private:
    class TWorker;
    struct TPending;
    struct TRow {
        QByteArray before;
        QByteArray after;
        std::shared_ptr<TPending> title; // null: no title to code
    };

    std::shared_ptr<TPending> pendingFor(const QString& title);
    void remember(const QString& key, const std::shared_ptr<TPending>& pending);
    void dispatch(std::shared_ptr<TPending> pending);
    // Writes the rows whose titles are coded, from the oldest, and waits for the oldest
    // while more than `keep` rows are left.
    bool writeReady(qsizetype keep);

    TSetup fSetup;
    std::vector<std::unique_ptr<TWorker>> fWorkers;
    std::deque<TRow> fRows;
    bool fFailed = false;
    qint64 fRowsWritten = 0;
    qint64 fTitlesCoded = 0;

    // The titles remembered, the most recently used last, by key; only the submitting thread
    // touches them.
    struct TRemembered {
        QString key;
        std::shared_ptr<TPending> title;
    };
    std::list<TRemembered> fRecent;
    QHash<QString, std::list<TRemembered>::iterator> fByKey;
    qsizetype fRememberedBytes = 0;

    // A title coded: the coding threads say so under this lock.
    std::mutex fCodedLock;
    std::condition_variable fCoded;
};
