#include "platform/UThread.h"

#include <algorithm>
#include <exception>

namespace {

// Read and written on the UI thread only.
THandOffGate* gHandOffGate = nullptr;

} // namespace

// One hand-off: the worker's call, copied so that it lives as long as whoever runs it.
struct TThread::THandOff {
    const std::function<void()> call;
    std::exception_ptr error;
    bool done = false;
};

// Guards everything the worker and the UI thread exchange, so that each side's writes
// happen before the other side's reads.
struct TThread::TShared {
    std::mutex lock;
    std::condition_variable changed;
    std::shared_ptr<THandOff> pending;
    bool abandoned = false;
};

TThread::TThread() : fShared(std::make_shared<TShared>()) {}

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
    try {
        Execute();
    } catch (...) {
        // An error the worker leaves unhandled ends it; it has no one to report to.
    }
    emit finished();
}

void TThread::Synchronize(const std::function<void()>& call) {
    const auto handOff = std::make_shared<THandOff>(THandOff{call, nullptr, false});
    std::unique_lock lock(fShared->lock);
    if (fShared->abandoned)
        throw EAbandoned{};
    fShared->pending = handOff;
    // The call travels through the shared state, not through the queued event, which
    // carries nothing but the request to serve it and goes with this object. Invoked by
    // name: a functor would be handed over through Qt's locks, unseen by ThreadSanitizer.
    QMetaObject::invokeMethod(this, "handOffArrived", Qt::QueuedConnection);
    fShared->changed.wait(lock, [this, &handOff] { return handOff->done || fShared->abandoned; });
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
    // Only the local copies are used once the call has run: it may have destroyed this.
    const std::shared_ptr<TShared> shared = fShared;
    std::shared_ptr<THandOff> handOff;
    {
        std::lock_guard lock(shared->lock);
        if (!shared->pending || shared->abandoned)
            return;
        handOff = std::exchange(shared->pending, nullptr);
    }
    std::exception_ptr error;
    try {
        handOff->call();
    } catch (...) {
        error = std::current_exception();
    }
    std::lock_guard lock(shared->lock);
    handOff->error = error;
    handOff->done = true;
    shared->changed.notify_all();
}

void TThread::Pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(fShared->lock);
    if (fShared->changed.wait_for(lock, duration, [this] { return fShared->abandoned; }))
        throw EAbandoned{};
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
