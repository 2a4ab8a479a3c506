#pragma once

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A worker thread, created suspended. Its only way to the UI thread is Synchronize: the
// call is queued onto the UI thread, which runs it whenever it processes events (nested
// event loops included), and the worker waits until it has run.
//
// Abandoning the thread ends its hand-offs: one that is waiting returns without its
// call having run, later ones are not made, and Execute unwinds. Every worker class
// abandons its thread first thing in its destructor, while its own members still
// exist, so a thread never outlives what it uses.
class TThread : public QObject {
    Q_OBJECT

public:
    explicit TThread(QObject* owner = nullptr);
    ~TThread() override;

    void start();

signals:
    // Execute has returned; sent from the worker, received on the owner's thread.
    void finished();

protected:
    virtual void Execute() = 0;

    // Runs call on the UI thread and returns once it has run; an exception it raises is
    // raised again here. Never call it while holding a lock the UI thread may take.
    void Synchronize(const std::function<void()>& call);
    // Sleeps for the duration, or less when the thread is abandoned meanwhile.
    void Pause(std::chrono::milliseconds duration);
    // Ends the hand-offs and waits until Execute has returned (or never ran).
    void abandon();

private:
    struct THandOff;
    // Unwinds Execute once the thread has been abandoned.
    struct EAbandoned {};

    void run();
    // Runs the hand-off the worker is waiting on; called on the UI thread.
    Q_INVOKABLE void servePending();

    // Guards the fields below and everything the worker and the UI thread exchange, so
    // that each side's writes happen before the other side's reads.
    std::mutex fLock;
    THandOff* fPending = nullptr;
    std::condition_variable fChanged;
    bool fAbandoned = false;
    std::thread fThread;
};

// Owns worker threads and releases each one once it has finished.
class TWorkerSet : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~TWorkerSet() override;

    template <class Worker> Worker* adopt(std::unique_ptr<Worker> worker) {
        Worker* adopted = worker.get();
        keep(std::move(worker));
        return adopted;
    }
    size_t count() const { return fWorkers.size(); }

private:
    void keep(std::unique_ptr<TThread> worker);
    void release(const TThread* worker);

    std::vector<std::unique_ptr<TThread>> fWorkers;
};
