// The worker hand-off under contention: several workers handing calls to the UI thread
// as fast as they can, the UI thread serving some of them inside a call's own event
// processing. Each call runs on the UI thread, in each worker's order, exactly once, and
// its worker goes on only after it has run; a gate still sees every hand-off; a worker's
// thread carries its name.

#include "platform/UThread.h"
#include "tests/support/ServeUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

// Hands calls numbered 0, 1, ... to the UI thread; after each, it keeps what the call
// wrote into a plain variable of its own stack.
class TCallingWorker final : public TThread {
public:
    TCallingWorker(int calls, std::function<void(int)> onCall)
        : TThread("test-calls"), fCalls(calls), fOnCall(std::move(onCall)) {}
    ~TCallingWorker() override { abandon(); }

    // Written by the worker; read once the last hand-off has set done, which it makes after
    // writing them, so the hand-off orders the writes before the reads.
    std::vector<int> written;
    bool raisedBack = false;
    bool done = false;

protected:
    void Execute() override {
        for (int call = 0; call < fCalls; ++call) {
            int value = -1;
            Synchronize([this, call, &value] {
                value = call;
                const std::function<void(int)> onCall = fOnCall; // the call may destroy this worker
                onCall(call);
            });
            written.push_back(value);
        }
        try {
            Synchronize([] { throw std::runtime_error("raised on the UI thread"); });
        } catch (const std::runtime_error&) {
            raisedBack = true;
        }
        Synchronize([this] { done = true; });
    }

private:
    const int fCalls;
    const std::function<void(int)> fOnCall;
};

// Holds back every hand-off and counts them.
class TCountingGate final : public THandOffGate {
public:
    bool hold(TThread& worker) override {
        held.push_back(&worker);
        return true;
    }
    std::vector<TThread*> held;
};

} // namespace

class HandOffTests : public QObject {
    Q_OBJECT

private slots:
    void callsUnderContention_data() {
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("eventsInCall"); // each call processes events, as the progress handler does
        QTest::newRow("one worker, one call") << 1 << 1 << false;
        QTest::newRow("one worker, many calls") << 1 << 3000 << false;
        QTest::newRow("four workers") << 4 << 1500 << false;
        QTest::newRow("four workers, events in each call") << 4 << 1500 << true;
    }
    void callsUnderContention() {
        QFETCH(int, workers);
        QFETCH(int, calls);
        QFETCH(bool, eventsInCall);
        std::vector<std::vector<int>> served(static_cast<size_t>(workers));
        bool offTheUiThread = false;
        std::vector<std::unique_ptr<TCallingWorker>> running;
        for (int worker = 0; worker < workers; ++worker)
            running.push_back(std::make_unique<TCallingWorker>(calls, [&, worker](int call) {
                offTheUiThread |= QThread::currentThread() != qApp->thread();
                served[static_cast<size_t>(worker)].push_back(call);
                if (eventsInCall)
                    QCoreApplication::processEvents();
            }));
        for (auto& worker : running)
            worker->start();
        const auto allDone = [&running] {
            return std::all_of(running.begin(), running.end(), [](const auto& worker) { return worker->done; });
        };
        QVERIFY(serveUntil(allDone, 60000));

        std::vector<int> inOrder(static_cast<size_t>(calls));
        std::iota(inOrder.begin(), inOrder.end(), 0);
        QVERIFY(!offTheUiThread);
        for (int worker = 0; worker < workers; ++worker) {
            QCOMPARE(served[static_cast<size_t>(worker)], inOrder);
            QCOMPARE(running[static_cast<size_t>(worker)]->written, inOrder);
            QVERIFY(running[static_cast<size_t>(worker)]->raisedBack);
        }
    }

    void gateSeesEveryHandOff() {
        TCountingGate gate;
        TThread::setHandOffGate(&gate);
        int served = 0;
        TCallingWorker worker(20, [&served](int) { ++served; });
        worker.start();
        for (int handOff = 1; handOff <= 22; ++handOff) { // 20 calls, the one that raises, the last
            QVERIFY(serveUntil([&] { return gate.held.size() == static_cast<size_t>(handOff); }));
            QCOMPARE(served, std::min(handOff - 1, 20)); // nothing runs past the gate
            worker.serveHandOff();
        }
        QVERIFY(worker.done);
        TThread::setHandOffGate(nullptr);
        QCOMPARE(gate.held.size(), size_t{22});
        QCOMPARE(served, 20);
        QVERIFY(worker.raisedBack);
    }

    void workerRunsUnderItsName() {
        TCountingGate gate;
        TThread::setHandOffGate(&gate);
        TCallingWorker worker(1, [](int) {});
        worker.start();
        // While its first hand-off is held, the worker's thread is surely running.
        QVERIFY(serveUntil([&gate] { return !gate.held.empty(); }));
        QStringList names;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly))
                names.append(QString::fromUtf8(comm.readAll().trimmed()));
        }
        TThread::setHandOffGate(nullptr);
        QVERIFY2(names.contains(QStringLiteral("test-calls")), qPrintable(names.join(u',')));
    }

    void workerEndedFromItsCall() {
        // A call destroys its own worker while the UI thread would go on serving it.
        auto worker = std::unique_ptr<TCallingWorker>();
        int served = 0;
        worker = std::make_unique<TCallingWorker>(1000, [&](int call) {
            ++served;
            if (call == 10)
                worker.reset();
        });
        worker->start();
        QVERIFY(serveUntil([&worker] { return !worker; }));
        QCoreApplication::processEvents();
        QCOMPARE(served, 11);
    }
};

QTEST_GUILESS_MAIN(HandOffTests)
#include "tst_handoff.moc"
