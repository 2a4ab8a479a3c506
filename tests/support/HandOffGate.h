#pragma once

#include "platform/UThread.h"
#include "tests/support/ServeUntil.h"

#include <QList>
#include <QPointer>
#include <functional>

// Holds back the hand-offs of one kind of worker until the test serves them, one by one.
template <class Worker> class HandOffGate final : public THandOffGate {
public:
    HandOffGate() { TThread::setHandOffGate(this); }
    ~HandOffGate() { TThread::setHandOffGate(nullptr); }
    HandOffGate(const HandOffGate&) = delete;
    HandOffGate& operator=(const HandOffGate&) = delete;

    bool hold(TThread& worker) override {
        if (!qobject_cast<Worker*>(&worker))
            return false;
        if (fHeld.isEmpty() && !fFirst)
            fFirst = &worker;
        fHeld.append(&worker);
        return true;
    }
    // Waits for the next held hand-off, runs meanwhile, then serves it.
    bool serveNext(const std::function<void()>& meanwhile = {}) {
        if (!serveUntil([this] { return !fHeld.isEmpty(); }))
            return false;
        if (meanwhile)
            meanwhile();
        const QPointer<TThread> worker = fHeld.takeFirst();
        if (worker)
            worker->serveHandOff();
        return true;
    }
    qsizetype waiting() const { return fHeld.size(); }
    // The worker of the first hand-off held, while it lives.
    const QPointer<TThread>& firstWorker() const { return fFirst; }

private:
    QList<QPointer<TThread>> fHeld;
    QPointer<TThread> fFirst;
};
