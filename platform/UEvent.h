#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>

// A handler bound to the object that receives it. It counts as set when it has code;
// once its receiver is gone, calling it does nothing, so a report that arrives late
// never reaches a destroyed object.
template <class... Args> class TBoundEvent {
public:
    TBoundEvent() = default;
    TBoundEvent(QObject* receiver, std::function<void(Args...)> code) : fReceiver(receiver), fCode(std::move(code)) {}
    template <class Receiver> TBoundEvent(Receiver* receiver, void (Receiver::*method)(Args...))
        : TBoundEvent(receiver,
                      [receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); }) {}

    bool assigned() const { return static_cast<bool>(fCode); }
    // Runs a copy of the code, so that a handler may destroy the event it was called through.
    void operator()(Args... args) const {
        if (!fCode || fReceiver.isNull())
            return;
        const std::function<void(Args...)> code = fCode;
        code(std::forward<Args>(args)...);
    }

private:
    QPointer<QObject> fReceiver;
    std::function<void(Args...)> fCode;
};
