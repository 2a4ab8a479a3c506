#pragma once

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

class THandOffGate;

// A worker thread's name as the system shows it (ps -L, top -H, gdb): at most 15
// characters, which the compiler checks.
class TThreadName {
public:
    consteval TThreadName(const char* name) : fName(name) {
        if (std::string_view(name).size() > 15)
            throw "a thread's name has at most 15 characters";
    }
    const char* text() const { return fName; }

private:
    const char* fName;
};

// A worker thread, created suspended. Its only way to the UI thread is Synchronize: the
// call is queued onto the UI thread, which runs it whenever it processes events (nested
// event loops included), and the worker waits until it has run.
//
// Not QThread with a blocking queued connection: Qt's futex-based locks are invisible to
// ThreadSanitizer, so a clean run could not be told from a blind one; and a hand-off must be
// served inside any nested loop, the progress handler's own event processing included.
//
// Abandoning the thread ends its hand-offs: one that is waiting returns without its
// call having run, later ones are not made, and Execute unwinds. Every worker class
// abandons its thread first thing in its destructor, while its own members still
// exist, so a thread never outlives what it uses. A call may itself destroy its worker
// (directly or in an event loop it runs): the hand-off's state outlives both sides.
class TThread : public QObject {
    Q_OBJECT

public:
    explicit TThread(TThreadName name);
    ~TThread() override;

    void start();

    // Runs the hand-off the worker is waiting on, if there is one and it has not run yet;
    // on the UI thread. The UI thread does this by itself unless a gate holds it back.
    void serveHandOff();
    // While set, each hand-off that reaches the UI thread is first offered to the gate;
    // one it holds waits until serveHandOff runs it. UI thread only; nullptr removes it.
    static void setHandOffGate(THandOffGate* gate);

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
    // Waits until take() returns true, or unwinds Execute once the thread is abandoned. take
    // runs under the lock of the hand-off state, so it may take what Post left there.
    void WaitFor(const std::function<bool()>& take);
    // Runs change under the same lock and wakes WaitFor; from any thread.
    void Post(const std::function<void()>& change);

private:
    struct THandOff;
    struct TShared;
    struct TQuiet;
    // Unwinds Execute once the thread has been abandoned.
    struct EAbandoned {};

    void run();
    // The queued request to serve a hand-off has reached the UI thread.
    Q_INVOKABLE void handOffArrived();

    // Shared with every hand-off being served, so that a call which destroys this
    // worker leaves the state it still reports to alive.
    const std::shared_ptr<TShared> fShared;
    const TThreadName fName;
    std::thread fThread;
};

// Processes the UI thread's pending events, as QCoreApplication::processEvents does, unless
// it did so less than a millisecond ago: a handler that runs for each of many hand-offs in
// a row keeps the windows alive without paying for a trip through the event loop each time.
// UI thread only.
void processPendingEvents();

// Decides, for a test, when the hand-offs that reach the UI thread run.
class THandOffGate {
public:
    // True to hold back worker's hand-off until serveHandOff is called on it.
    virtual bool hold(TThread& worker) = 0;

protected:
    ~THandOffGate() = default;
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
