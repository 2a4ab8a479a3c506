#include "platform/UThread.h"

#include <algorithm>
#include <exception>

struct TThread::THandOff {
    const std::function<void()>& call;
    std::exception_ptr error;
    bool done = false;
};

TThread::TThread(QObject* owner) : QObject(owner) {}

TThread::~TThread() { abandon(); }

void TThread::abandon() {
    {
        std::lock_guard lock(fLock);
        fAbandoned = true;
        fChanged.notify_all();
    }
    if (fThread.joinable())
        fThread.join();
}

void TThread::start() {
    std::lock_guard lock(fLock);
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
    THandOff handOff{call, nullptr, false};
    std::unique_lock lock(fLock);
    if (fAbandoned)
        throw EAbandoned{};
    fPending = &handOff;
    // The call travels through the lock, not through the queued event, which carries
    // nothing but the request to serve it.
    QMetaObject::invokeMethod(this, "servePending", Qt::QueuedConnection);
    fChanged.wait(lock, [this, &handOff] { return handOff.done || fAbandoned; });
    fPending = nullptr;
    if (!handOff.done)
        throw EAbandoned{};
    if (handOff.error)
        std::rethrow_exception(handOff.error);
}

void TThread::servePending() {
    std::unique_lock lock(fLock);
    THandOff* handOff = fPending;
    if (!handOff || fAbandoned)
        return;
    lock.unlock();
    try {
        handOff->call();
    } catch (...) {
        handOff->error = std::current_exception();
    }
    lock.lock();
    handOff->done = true;
    fChanged.notify_all();
}

void TThread::Pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(fLock);
    if (fChanged.wait_for(lock, duration, [this] { return fAbandoned; }))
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
