#include "tests/support/ServeUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

bool serveUntil(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Waiting for events sleeps until one comes; a hand-off posts one. Given a time limit,
    // processEvents never sleeps and would hold a core the workers need. The tick wakes the
    // wait now and then, for a condition that changes without an event.
    QTimer tick;
    tick.start(20);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
