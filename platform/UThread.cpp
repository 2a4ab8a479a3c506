#include "platform/UThread.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <exception>
#include <pthread.h>

namespace {

// Read and written on the UI thread only.
THandOffGate* gHandOffGate = nullptr;

// How long each side waits actively for the other before it blocks: a hand-off's call
// usually takes a few microseconds, far less than putting a thread to sleep and waking it.
constexpr std::chrono::microseconds kSpin{40};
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

// After a spin that came to nothing, the hand-offs for which that side blocks at once: on a
// busy machine the other side may not be running at all, and spinning only takes its time.
constexpr int kSkipsAfterFruitlessSpin = 32;

// Spins until done() or the spin time is over; true when done() came true. skips belongs
// to one side and is touched by its thread only.
template <class Done> bool spinUntil(int& skips, const Done& done) {
    if (skips > 0) {
        --skips;
        return done();
    }
    const TClock::time_point end = TClock::now() + kSpin;
    for (int round = 0;; ++round) {
        if (done())
            return true;
        if (round % 64 == 63 && TClock::now() >= end) {
            skips = kSkipsAfterFruitlessSpin;
            return false;
        }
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
// happen before the other side's reads.
struct TThread::TShared {
    std::mutex lock;
    std::condition_variable changed;
    std::shared_ptr<THandOff> pending;
    bool abandoned = false;
    // The UI thread looks for the worker's next hand-off itself: none needs an event.
    bool serving = false;
    // The worker sleeps on changed: the end of its hand-off must wake it.
    bool workerAsleep = false;
    // A hint outside the lock that pending is set, for the spinning UI thread.
    std::atomic<bool> hasPending = false;
    // Each side's hand-offs left without spinning (see spinUntil).
    int workerSkips = 0;
    int servingSkips = 0;
};

TThread::TThread(TThreadName name) : fShared(std::make_shared<TShared>()), fName(name) {}

TThread::~TThread() { abandon(); }

void TThread::abandon() {
    {
        std::lock_guard lock(fShared->lock);
        fShared->abandoned = true;
        fShared->changed.notify_all();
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
    {
        std::lock_guard lock(fShared->lock);
        if (fShared->abandoned)
            throw EAbandoned{};
        fShared->pending = handOff;
        fShared->hasPending.store(true, std::memory_order_release);
        request = !fShared->serving;
    }
    // The call travels through the shared state, not through the queued event, which
    // carries nothing but the request to serve it and goes with this object. Invoked by
    // name: a functor would be handed over through Qt's locks, unseen by ThreadSanitizer.
    // This object outlives the call: it is destroyed only after abandon joins this thread.
    if (request)
        QMetaObject::invokeMethod(this, "handOffArrived", Qt::QueuedConnection);
    spinUntil(fShared->workerSkips, [&handOff] { return handOff->done.load(std::memory_order_acquire); });
    std::unique_lock lock(fShared->lock);
    fShared->workerAsleep = true;
    fShared->changed.wait(lock, [this, &handOff] { return handOff->done || fShared->abandoned; });
    fShared->workerAsleep = false;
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
    while (shared->pending && !shared->abandoned) {
        const std::shared_ptr<THandOff> handOff = std::exchange(shared->pending, nullptr);
        shared->hasPending.store(false, std::memory_order_relaxed);
        shared->serving = serveOnwards;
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
        if (shared->workerAsleep)
            shared->changed.notify_all();
        if (!serveOnwards || shared->abandoned)
            break;
        // The worker's next hand-off usually follows within microseconds: serve it here
        // rather than through another trip of the event loop, for a slice of time.
        lock.unlock();
        spinUntil(shared->servingSkips, [&shared] { return shared->hasPending.load(std::memory_order_acquire); });
        lock.lock();
        if (shared->pending && !shared->abandoned && TClock::now() >= sliceEnd) {
            // Time for the event loop: the hand-off waits for its event there.
            shared->serving = false;
            QMetaObject::invokeMethod(this, "handOffArrived", Qt::QueuedConnection);
            return;
        }
    }
    shared->serving = false;
}

void TThread::Pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(fShared->lock);
    if (fShared->changed.wait_for(lock, duration, [this] { return fShared->abandoned; }))
        throw EAbandoned{};
}

void TThread::WaitFor(const std::function<bool()>& take) {
    std::unique_lock lock(fShared->lock);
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
