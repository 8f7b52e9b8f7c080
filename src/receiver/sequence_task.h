#pragma once
// Starting receiver work from a click, a key or a tick. The work is a
// sequence: a coroutine that first awaits the receiver's turn
// (co_await receiver().turn()), keeps the Turn to its end and awaits its
// operations one after the other. The click returns at once and the sequence
// goes on from the event loop.
//
// A sequence never awaits another sequence (it would wait for its own turn):
// what it calls are operations, which take no turn.
//
// After every co_await a sequence asks its guard whether the window (or the
// run) it works for is still there and loaded, and otherwise ends without
// touching it.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace dovrane {

// Lets a started sequence run on by itself; its frame goes when it ends.
inline void startSequence(QCoro::Task<> task) { (void)task; }

// Whether what a sequence works for is still there: an object that has not
// been destroyed and, for a window, that has not been unloaded.
class Alive {
public:
    explicit Alive(const QObject* object) : object_(object) {}
    explicit operator bool() const {
        return object_ && !object_->property("dovraneUnloaded").toBool();
    }

private:
    QPointer<const QObject> object_;
};

} // namespace dovrane
