#include "platform/UThread.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <exception>
#include <pthread.h>

namespace {

// Read and written on the UI thread only.
THandOffGate* gHandOffGate = nullptr;

// How long one side waits actively for the other while the other is on a core: a
// hand-off's call, and the worker's way to its next hand-off, usually take a few
// microseconds, far less than putting a thread to sleep and waking it. A longer wait means
// the other side has lost its core, and only takes time from whatever has it now.
constexpr std::chrono::microseconds kSpin{10};
// How long the UI thread waits for a worker it has just woken to show it has a core again.
constexpr std::chrono::microseconds kWakeSpin{30};
// The most wake-ups in a row for which the UI thread does not spin, after spins for a
// woken worker came to nothing again and again: the worker seldom finds a core at once.
constexpr int kMaxWakeSpinsSkipped = 1024;
// How long the UI thread sleeps waiting for the next hand-off of a worker that is still
// running before it goes back to the event loop: no longer than a run of hand-offs keeps
// pending events waiting.
constexpr std::chrono::milliseconds kNextHandOffWait{1};
// How long the UI thread goes on serving one worker's hand-offs, one after another, before
// it lets the event loop run again.
constexpr std::chrono::milliseconds kServingSlice{8};

// How often a run of hand-offs lets pending events through.
constexpr std::chrono::milliseconds kEventInterval{1};

using TClock = std::chrono::steady_clock;

// When processPendingEvents last let the events through.
TClock::time_point gEventsProcessed;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until done(), while onCore() holds and for at most limit; true when done() came true.
template <class Done, class OnCore>
bool spinWhile(std::chrono::microseconds limit, const OnCore& onCore, const Done& done) {
    const TClock::time_point end = TClock::now() + limit;
    for (int round = 0;; ++round) {
        if (done())
            return true;
        if (!onCore() || (round % 64 == 63 && TClock::now() >= end))
            return false;
        relax();
    }
}

} // namespace

// One hand-off: the worker's call, copied so that it lives as long as whoever runs it.
struct TThread::THandOff {
    explicit THandOff(std::function<void()> handedCall) : call(std::move(handedCall)) {}

    const std::function<void()> call;
    std::exception_ptr error;
    // Set once the call has run and error is written; read by the spinning worker.
    std::atomic<bool> done = false;
};

// Guards everything the worker and the UI thread exchange, so that each side's writes
// happen before the other side's reads. Each side says whether it is on a core, so that
// the other waits actively only then and wakes it only when it sleeps.
struct TThread::TShared {
    std::mutex lock;
    // The worker sleeps on changed, the serving UI thread on handedOff.
    std::condition_variable changed;
    std::condition_variable handedOff;
    std::shared_ptr<THandOff> pending;
    bool abandoned = false;
    // The worker sleeps on changed: the end of its hand-off must wake it.
    bool workerAsleep = false;
    // The UI thread is serving this worker's hand-offs, one after another: it takes the
    // next one without an event. While it sleeps on handedOff, a hand-off must wake it.
    bool serving = false;
    bool uiAsleep = false;
    // Hints outside the lock, for the other side's spin: the UI thread is serving and
    // awake; the worker has run since its last sleep, or has been woken from it.
    std::atomic<bool> uiRunning = false;
    std::atomic<bool> workerRunning = true;
    // A hint outside the lock that pending is set, for the spinning UI thread.
    std::atomic<bool> hasPending = false;
    // UI thread only: how many of the next wake-ups the UI thread waits for asleep, not
    // spinning for the worker to come back, and how many it has so far.
    int wakeSpinsToSkip = 0;
    int wakeSpinsSkipped = 0;
};

// While the worker waits for something other than a hand-off, the UI thread expects
// none from it.
struct TThread::TQuiet {
    explicit TQuiet(TShared& shared) : fShared(shared) {
        fShared.workerRunning.store(false, std::memory_order_relaxed);
    }
    ~TQuiet() { fShared.workerRunning.store(true, std::memory_order_relaxed); }
    TQuiet(const TQuiet&) = delete;
    TQuiet& operator=(const TQuiet&) = delete;

private:
    TShared& fShared;
};

TThread::TThread(TThreadName name) : fShared(std::make_shared<TShared>()), fName(name) {}

TThread::~TThread() { abandon(); }

void TThread::abandon() {
    {
        std::lock_guard lock(fShared->lock);
        fShared->abandoned = true;
        fShared->changed.notify_all();
        fShared->handedOff.notify_all();
    }
    if (fThread.joinable())
        fThread.join();
}

void TThread::start() {
    std::lock_guard lock(fShared->lock);
    fThread = std::thread(&TThread::run, this);
}

void TThread::run() {
    pthread_setname_np(pthread_self(), fName.text());
    try {
        Execute();
    } catch (...) {
        // An error the worker leaves unhandled ends it; it has no one to report to.
    }
    emit finished();
}

void TThread::Synchronize(const std::function<void()>& call) {
    const auto handOff = std::make_shared<THandOff>(call);
    bool request = false;
    bool wakeUi = false;
    {
        std::lock_guard lock(fShared->lock);
        if (fShared->abandoned)
            throw EAbandoned{};
        fShared->pending = handOff;
        fShared->hasPending.store(true, std::memory_order_release);
        request = !fShared->serving;
        wakeUi = fShared->uiAsleep;
    }
    // Woken outside the lock, which it must take at once.
    if (wakeUi)
        fShared->handedOff.notify_one();
    const auto done = [&handOff] { return handOff->done.load(std::memory_order_acquire); };
    // The call travels through the shared state, not through the queued event, which
    // carries nothing but the request to serve it and goes with this object. Invoked by
    // name: a functor would be handed over through Qt's locks, unseen by ThreadSanitizer.
    // This object outlives the call: it is destroyed only after abandon joins this thread.
    if (request)
        QMetaObject::invokeMethod(this, "handOffArrived", Qt::QueuedConnection);
    else // the UI thread is serving: the call runs within microseconds
        spinWhile(
            kSpin, [this] { return fShared->uiRunning.load(std::memory_order_relaxed); }, done);
    std::unique_lock lock(fShared->lock);
    const auto ended = [this, &handOff] { return handOff->done || fShared->abandoned; };
    if (!ended()) {
        fShared->workerAsleep = true;
        fShared->workerRunning.store(false, std::memory_order_relaxed);
        fShared->changed.wait(lock, ended);
        fShared->workerAsleep = false;
        fShared->workerRunning.store(true, std::memory_order_relaxed);
    }
    if (fShared->pending == handOff)
        fShared->pending = nullptr;
    if (!handOff->done)
        throw EAbandoned{};
    if (handOff->error)
        std::rethrow_exception(handOff->error);
}

void TThread::handOffArrived() {
    if (gHandOffGate && gHandOffGate->hold(*this))
        return;
    serveHandOff();
}

void TThread::setHandOffGate(THandOffGate* gate) { gHandOffGate = gate; }

void TThread::serveHandOff() {
    // Only the local copies are used once a call has run, unless the thread is still
    // there: a call may have destroyed this, which abandons the thread first.
    const std::shared_ptr<TShared> shared = fShared;
    // With a gate, each hand-off must reach it through its own event.
    const bool serveOnwards = gHandOffGate == nullptr;
    const TClock::time_point sliceEnd = TClock::now() + kServingSlice;
    std::unique_lock lock(shared->lock);
    if (!shared->pending || shared->abandoned)
        return; // a request whose hand-off was served already, or one that is gone
    shared->serving = serveOnwards;
    shared->uiRunning.store(serveOnwards, std::memory_order_relaxed);
    const auto hasPending = [&shared] { return shared->hasPending.load(std::memory_order_acquire); };
    const auto workerRunning = [&shared] { return shared->workerRunning.load(std::memory_order_relaxed); };
    while (shared->pending && !shared->abandoned) {
        const std::shared_ptr<THandOff> handOff = std::exchange(shared->pending, nullptr);
        shared->hasPending.store(false, std::memory_order_relaxed);
        lock.unlock();
        std::exception_ptr error;
        try {
            handOff->call();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        handOff->error = error;
        handOff->done.store(true, std::memory_order_release);
        const bool woken = shared->workerAsleep;
        if (woken)
            shared->workerRunning.store(true, std::memory_order_relaxed);
        const bool serveNext = serveOnwards && !shared->abandoned;
        lock.unlock();
        if (woken) // outside the lock, which the worker must take at once
            shared->changed.notify_all();
        if (!serveNext) {
            lock.lock();
            break;
        }
        // The worker's next hand-off usually follows within microseconds: serve it here
        // rather than through another trip of the event loop. Waiting actively while the
        // worker has a core, asleep while it waits for one.
        if (!woken)
            spinWhile(kSpin, workerRunning, hasPending);
        else if (shared->wakeSpinsSkipped < shared->wakeSpinsToSkip)
            ++shared->wakeSpinsSkipped;
        else if (spinWhile(kWakeSpin, workerRunning, hasPending))
            shared->wakeSpinsToSkip = 0;
        else {
            shared->wakeSpinsSkipped = 0;
            shared->wakeSpinsToSkip = std::clamp(shared->wakeSpinsToSkip * 2, 1, kMaxWakeSpinsSkipped);
        }
        lock.lock();
        const TClock::time_point wakeAt = std::min(TClock::now() + kNextHandOffWait, sliceEnd);
        if (!shared->pending && workerRunning() && TClock::now() < sliceEnd) {
            shared->uiAsleep = true;
            shared->uiRunning.store(false, std::memory_order_relaxed);
            shared->handedOff.wait_until(lock, wakeAt, [&shared] { return shared->pending || shared->abandoned; });
            shared->uiAsleep = false;
            shared->uiRunning.store(true, std::memory_order_relaxed);
        }
        if (TClock::now() >= sliceEnd)
            break;
    }
    shared->serving = false;
    shared->uiRunning.store(false, std::memory_order_relaxed);
    if (shared->pending && !shared->abandoned && serveOnwards)
        // Time for the event loop: the hand-off waits for its event there.
        QMetaObject::invokeMethod(this, "handOffArrived", Qt::QueuedConnection);
}

void TThread::Pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(fShared->lock);
    const TQuiet quiet(*fShared);
    if (fShared->changed.wait_for(lock, duration, [this] { return fShared->abandoned; }))
        throw EAbandoned{};
}

void TThread::WaitFor(const std::function<bool()>& take) {
    std::unique_lock lock(fShared->lock);
    const TQuiet quiet(*fShared);
    fShared->changed.wait(lock, [this, &take] { return fShared->abandoned || take(); });
    if (fShared->abandoned)
        throw EAbandoned{};
}

void TThread::Post(const std::function<void()>& change) {
    const std::lock_guard lock(fShared->lock);
    change();
    fShared->changed.notify_all();
}

void processPendingEvents() {
    if (TClock::now() - gEventsProcessed < kEventInterval)
        return;
    QCoreApplication::processEvents();
    gEventsProcessed = TClock::now();
}

TWorkerSet::~TWorkerSet() = default;

void TWorkerSet::keep(std::unique_ptr<TThread> worker) {
    const TThread* kept = worker.get();
    // finished comes from the worker's own thread; the release runs here, on the UI thread.
    connect(
        kept, &TThread::finished, this, [this, kept] { release(kept); }, Qt::QueuedConnection);
    fWorkers.push_back(std::move(worker));
}

void TWorkerSet::release(const TThread* worker) {
    std::erase_if(fWorkers, [worker](const auto& kept) { return kept.get() == worker; });
}
