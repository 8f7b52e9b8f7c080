#pragma once
// Waiting for something the program does on its own time (timers, queued
// signals, the simulated line) by what it does, not by the clock: the cap is
// for a machine busy with other work, never a time the program must keep.
#include "receiver/receiver.h"

#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace dovrane::test {

constexpr int BusyMachineCapMs = 10000;

// Runs the receiver operation that `start` begins as a coroutine awaits it
// (the event loop runs while it waits on the line) and gives its result.
template <class Start>
auto awaited(Start&& start) {
    return QCoro::waitFor(std::forward<Start>(start)());
}

// Runs events until done() holds, for up to capMs; whether it came to hold.
template <class Done>
bool pumpUntil(Done done, int capMs = BusyMachineCapMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() >= capMs) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);   // leaves the core to the threads being waited for
    }
    return true;
}

// Runs events until no sequence talks to the receiver or waits for its turn:
// what a test does after a click before it reads the wire.
inline bool untilReceiverIdle(int capMs = BusyMachineCapMs) {
    return pumpUntil([] { return receiver().turns().idle(); }, capMs);
}

// A timer that ticks while events run, as one of the program's own would,
// and the longest gap between two of its ticks: how long something held the
// window.
class Heartbeat {
public:
    Heartbeat() {
        beat_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.elapsed() - last_);
            last_ = clock_.elapsed();
        });
    }
    void start(int intervalMs) {
        clock_.start();
        last_ = 0;
        beat_.start(intervalMs);
    }
    void stop() { beat_.stop(); }
    qint64 longestGapMs() const { return longest_; }

private:
    QTimer beat_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

} // namespace dovrane::test
