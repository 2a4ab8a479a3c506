#include "coder/tasks/UCoderWorkers.h"

#include "classification/UFailureReason.h"

#include <mutex>
#include <optional>

TCoderIndexBuild::TCoderIndexBuild(TSQLiteDatabase& database, TOnBuilt onBuilt)
    : TThread("coder-index"), fDatabase(database), fOnBuilt(std::move(onBuilt)) {}

TCoderIndexBuild::~TCoderIndexBuild() { abandon(); }

void TCoderIndexBuild::Execute() {
    std::unique_ptr<TTitleCoder> coder;
    QString failure;
    try {
        coder = std::make_unique<TTitleCoder>(fDatabase);
    } catch (const std::exception& error) {
        failure = failureReason(error);
    }
    Synchronize([&] { fOnBuilt(std::move(coder), failure); });
}

TTitleQueries::TTitleQueries(TTitleCoder& coder, int top, TOnResult onResult)
    : TThread("title-query"), fCoder(coder), fTop(top), fOnResult(std::move(onResult)) {}

TTitleQueries::~TTitleQueries() { abandon(); }

void TTitleQueries::submit(const QString& title) {
    Post([this, &title] { fWaiting = title; });
}

void TTitleQueries::Execute() {
    for (;;) {
        QString title;
        WaitFor([this, &title] {
            if (!fWaiting)
                return false;
            title = *std::exchange(fWaiting, std::nullopt);
            return true;
        });
        TCodingResult result;
        try {
            result = fCoder.code(title, fTop, TTitleInput::Typing);
        } catch (const std::exception& error) {
            // The title gets its message and the worker goes on with the next.
            result.status = TCodingResult::TStatus::Refused;
            result.reason = failureReason(error);
        }
        Synchronize([&] { fOnResult(title, result); });
    }
}

bool TTitlesFileWorker::readTitles(TTitleReader& reader, int column, const TTitleReader::TVisitor& visit) const {
    if (column >= 0)
        reader.setColumnIndex(column);
    reader.setLegacyWithoutMark(true);
    reader.setStrict(true);
    reader.setRegularFileOnly(true);
    reader.setCancelFlag(&fCancelled);
    return reader.read(visit);
}

TTitlesHeaderRead::TTitlesHeaderRead(QString path, TOnRead onRead)
    : TTitlesFileWorker("header-read", std::move(path)), fOnRead(std::move(onRead)) {}

TTitlesHeaderRead::~TTitlesHeaderRead() {
    cancel();
    abandon();
}

void TTitlesHeaderRead::Execute() {
    TTitleReader reader(fPath, QString());
    QString error;
    try {
        if (!readTitles(reader, 0,
                        [&reader](qint64, const QString&, const QString&, const QStringList&) { reader.stop(); }))
            error = reader.error();
    } catch (const std::exception& failure) {
        error = failureReason(failure);
    }
    Synchronize([&] { fOnRead(reader.header(), error); });
}

TFileCoder::TFileCoder(TTitleCoder& coder, QString path, int column, THandlers handlers)
    : TTitlesFileWorker("file-coder", std::move(path)), fCoder(coder), fColumn(column), fHandlers(std::move(handlers)) {
}

TFileCoder::~TFileCoder() {
    cancel();
    abandon();
}

QString TFileCoder::readRows(std::vector<TCodedRow>& rows, QStringList& header) {
    TTitleReader reader(fPath, QString());
    const bool complete = readTitles(
        reader, fColumn, [&](qint64 line, const QString& title, const QString& problem, const QStringList& fields) {
            TCodedRow& row = rows.emplace_back();
            row.line = line;
            row.fields = fields;
            row.input = title;
            row.problem = problem;
        });
    header = reader.header();
    return complete ? QString() : reader.error();
}

namespace {

void codeRow(TTitleCoder& coder, TCodedRow& row) {
    if (!row.problem.isEmpty())
        return;
    // A line break inside a quoted field separates words like a space.
    TCodingResult result = coder.code(row.input.simplified(), TFileCoder::kSuggestions, TTitleInput::Whole);
    if (result.status == TCodingResult::TStatus::Refused) {
        row.problem = result.reason;
        return;
    }
    row.suggestions = std::move(result.suggestions);
    for (TCodeSuggestion& suggestion : row.suggestions)
        suggestion.label = QString();
    row.needsDetail = result.needsDetail;
    row.ambiguous = result.ambiguous;
}

} // namespace

// The rows in blocks of a batch, claimed in turn by the worker and, on a file of more
// than one block, by a second thread with a copy of the coder, so that both cores code.
// The worker hands the blocks to the UI thread in file order as they are done.
class TFileCoder::TBlocks {
public:
    TBlocks(std::vector<TCodedRow>& rows, const std::atomic<bool>& cancelled)
        : fRows(rows), fCancelled(cancelled), fDone((rows.size() + kBatchRows - 1) / kBatchRows, false) {}

    // Codes blocks until none is left or coding stops; after each, afterBlock runs.
    template <typename TAfterBlock> void codeBlocks(TTitleCoder& coder, TAfterBlock afterBlock) {
        try {
            for (size_t block = 0; !stopped() && (block = fNext++) < fDone.size();) {
                const auto [first, last] = range(block);
                for (auto row = first; row != last && !stopped(); ++row)
                    codeRow(coder, *row);
                {
                    const std::lock_guard lock(fLock);
                    fDone[block] = !stopped();
                }
                afterBlock();
            }
        } catch (...) {
            stop(std::current_exception());
            throw;
        }
    }
    // Ends the other thread's coding after its current row; with why, when coding failed.
    void stop(std::exception_ptr error = nullptr) {
        const std::lock_guard lock(fLock);
        if (!fError)
            fError = std::move(error);
        fStopped = true;
    }
    // The next block in file order, once it is done; raises the other thread's failure.
    std::optional<std::vector<TCodedRow>> takeDone() {
        {
            const std::lock_guard lock(fLock);
            if (fError)
                std::rethrow_exception(fError);
            if (fHanded == fDone.size() || !fDone[fHanded])
                return std::nullopt;
        }
        const auto [first, last] = range(fHanded++);
        return std::vector<TCodedRow>(std::make_move_iterator(first), std::make_move_iterator(last));
    }

private:
    using TRows = std::vector<TCodedRow>::iterator;
    bool stopped() const { return fCancelled || fStopped; }
    std::pair<TRows, TRows> range(size_t block) const {
        const size_t first = block * kBatchRows;
        const auto at = [&](size_t row) { return fRows.begin() + static_cast<std::ptrdiff_t>(row); };
        return {at(first), at(std::min(first + kBatchRows, fRows.size()))};
    }

    std::vector<TCodedRow>& fRows; // a row belongs to the thread that claimed its block until it is done
    const std::atomic<bool>& fCancelled;
    std::atomic<size_t> fNext = 0;
    std::atomic<bool> fStopped = false;
    std::mutex fLock;
    std::vector<bool> fDone; // by block, under fLock
    std::exception_ptr fError;
    size_t fHanded = 0; // the worker's own
};

void TFileCoder::Execute() {
    std::vector<TCodedRow> rows;
    QStringList header;
    QString error;
    try {
        error = readRows(rows, header);
    } catch (const std::exception& failure) {
        error = failureReason(failure);
    }
    if (!error.isEmpty() || fCancelled) {
        Synchronize([&] { fHandlers.onEnd(error); });
        return;
    }
    Synchronize([&] { fHandlers.onBegin(header, static_cast<qint64>(rows.size())); });
    try {
        codeRows(rows);
    } catch (const std::exception& failure) {
        error = failureReason(failure);
    }
    Synchronize([&] { fHandlers.onEnd(error); });
}

// Codes blocks with a copy of the coder beside the file coder's own thread; it hands
// nothing to the UI thread, and a failure is kept by the blocks for the file coder to raise.
class TFileCoder::TBlockCoder final : public TThread {
public:
    TBlockCoder(TBlocks& blocks, std::unique_ptr<TTitleCoder> coder)
        : TThread("file-coder-2"), fBlocks(blocks), fCoder(std::move(coder)) {}
    ~TBlockCoder() override { abandon(); }

protected:
    void Execute() override {
        fBlocks.codeBlocks(*fCoder, [] {});
    }

private:
    TBlocks& fBlocks;
    const std::unique_ptr<TTitleCoder> fCoder;
};

void TFileCoder::codeRows(std::vector<TCodedRow>& rows) {
    TBlocks blocks(rows, fCancelled);
    // Once cancelled, no more rows are handed over: the rows shown are the rows kept.
    const auto handOverDone = [&] {
        while (!fCancelled) {
            auto batch = blocks.takeDone();
            if (!batch)
                return;
            Synchronize([&] { fHandlers.onRows(std::move(*batch)); });
        }
    };
    std::unique_ptr<TBlockCoder> second;
    if (rows.size() > kBatchRows) {
        second = std::make_unique<TBlockCoder>(blocks, fCoder.copy());
        second->start();
    }
    try {
        blocks.codeBlocks(fCoder, handOverDone);
    } catch (...) {
        blocks.stop();
        throw; // the second thread is joined as this unwinds
    }
    second.reset(); // joined once it has coded its last block
    handOverDone();
}
