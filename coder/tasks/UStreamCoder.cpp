#include "coder/tasks/UStreamCoder.h"

#include "coder/tasks/UCodingMemory.h"
#include "platform/UThread.h"

#include <algorithm>
#include <atomic>

namespace {

// The coding threads' names, taken in turn.
constexpr TThreadName kWorkerNames[] = {"stream-code-1", "stream-code-2", "stream-code-3", "stream-code-4",
                                        "stream-code-5", "stream-code-6", "stream-code-7", "stream-code-8"};

// What a remembered title costs beside its parts: its key, its hash node and its list node.
constexpr qsizetype kRememberedOverhead = 128;

} // namespace

qsizetype TCodedTitle::bytes() const {
    qsizetype total = 0;
    for (const QByteArray& part : parts)
        total += part.size() + static_cast<qsizetype>(sizeof(QByteArray));
    return total;
}

// A distinct title on its way: coded on one thread, written by the submitting one.
struct TStreamCoder::TPending {
    explicit TPending(QString text) : title(std::move(text)) {}

    const QString title; // as its first row has it
    // Set by the coding thread before ready, read by the submitting one after.
    TCodedTitle coded;
    std::exception_ptr error;
    bool ready = false; // under fCodedLock
    // The submitting thread's own: whether the title is remembered, and whether its parts
    // count towards the bytes remembered (once written, when they are known).
    bool remembered = false;
    bool counted = false;
};

// A coding thread with its own coder and its own queue of titles.
class TStreamCoder::TWorker final : public TThread {
public:
    TWorker(TThreadName name, TStreamCoder& owner, TTitleCoder& coder, std::unique_ptr<TTitleCoder> own)
        : TThread(name), fOwner(owner), fCoder(coder), fOwnCoder(std::move(own)) {}
    ~TWorker() override { abandon(); }

    void post(std::shared_ptr<TPending> title) {
        ++fQueued;
        Post([this, &title] { fInbox.push_back(std::move(title)); });
    }
    int queued() const { return fQueued; }

protected:
    void Execute() override {
        for (;;) {
            std::deque<std::shared_ptr<TPending>> titles;
            WaitFor([this, &titles] {
                titles.swap(fInbox);
                return !titles.empty();
            });
            for (const auto& title : titles) {
                code(*title);
                --fQueued;
            }
        }
    }

private:
    void code(TPending& title) {
        TCodedTitle coded;
        std::exception_ptr error;
        try {
            coded.parts = fOwner.fSetup.code(fCoder, title.title);
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(fOwner.fCodedLock);
        title.coded = std::move(coded);
        title.error = error;
        title.ready = true;
        fOwner.fCoded.notify_all();
    }

    TStreamCoder& fOwner;
    TTitleCoder& fCoder;
    const std::unique_ptr<TTitleCoder> fOwnCoder; // a copy for a thread after the first
    std::deque<std::shared_ptr<TPending>> fInbox; // under the hand-off state's lock
    std::atomic<int> fQueued = 0;                 // posted and not yet coded
};

TStreamCoder::TStreamCoder(TTitleCoder& coder, TSetup setup) : fSetup(std::move(setup)) {
    const int jobs = std::max(1, fSetup.jobs);
    for (int job = 0; job < jobs; ++job) {
        std::unique_ptr<TTitleCoder> copy = job == 0 ? nullptr : coder.copy();
        TTitleCoder& own = copy ? *copy : coder;
        fWorkers.push_back(
            std::make_unique<TWorker>(kWorkerNames[job % std::size(kWorkerNames)], *this, own, std::move(copy)));
        fWorkers.back()->start();
    }
}

// The threads end before the lock and the titles they use go.
TStreamCoder::~TStreamCoder() { fWorkers.clear(); }

bool TStreamCoder::submit(QByteArray before, const QString& title, QByteArray after) {
    if (fFailed)
        return false;
    fRows.push_back({std::move(before), std::move(after), title.isEmpty() ? nullptr : pendingFor(title)});
    return writeReady(fSetup.waitingRows);
}

bool TStreamCoder::finish() { return writeReady(0); }

std::shared_ptr<TStreamCoder::TPending> TStreamCoder::pendingFor(const QString& title) {
    const QString key = TCodingMemory::key(title);
    if (const auto found = fByKey.constFind(key); found != fByKey.cend()) {
        fRecent.splice(fRecent.end(), fRecent, *found); // the most recently used last
        return (*found)->title;
    }
    auto pending = std::make_shared<TPending>(title);
    remember(key, pending);
    dispatch(pending);
    ++fTitlesCoded;
    return pending;
}

void TStreamCoder::remember(const QString& key, const std::shared_ptr<TPending>& pending) {
    pending->remembered = true;
    fByKey.insert(key, fRecent.insert(fRecent.end(), {key, pending}));
    fRememberedBytes += kRememberedOverhead + key.size() * 2;
    // The least recently used go first; a title still waiting stays alive with its rows.
    while (fRememberedBytes > fSetup.rememberedBytes && fRecent.size() > 1) {
        TRemembered& oldest = fRecent.front();
        fRememberedBytes -= kRememberedOverhead + oldest.key.size() * 2;
        if (oldest.title->counted)
            fRememberedBytes -= oldest.title->coded.bytes();
        oldest.title->remembered = false;
        fByKey.remove(oldest.key);
        fRecent.pop_front();
    }
}

void TStreamCoder::dispatch(std::shared_ptr<TPending> pending) {
    const auto idlest = std::min_element(fWorkers.begin(), fWorkers.end(),
                                         [](const auto& a, const auto& b) { return a->queued() < b->queued(); });
    (*idlest)->post(std::move(pending));
}

bool TStreamCoder::writeReady(qsizetype keep) {
    while (!fRows.empty() && !fFailed) {
        const TRow& row = fRows.front();
        if (row.title) {
            std::unique_lock lock(fCodedLock);
            if (!row.title->ready) {
                if (static_cast<qsizetype>(fRows.size()) <= keep)
                    return true;
                fCoded.wait(lock, [&row] { return row.title->ready; });
            }
            if (row.title->error)
                std::rethrow_exception(row.title->error);
        }
        if (row.title && row.title->remembered && !row.title->counted) {
            row.title->counted = true;
            fRememberedBytes += row.title->coded.bytes();
        }
        fFailed = !fSetup.write(row.before, row.title ? &row.title->coded : nullptr, row.after);
        ++fRowsWritten;
        fRows.pop_front();
    }
    return !fFailed;
}
