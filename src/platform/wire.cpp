#include "platform/wire.h"
#include "platform/commport.h"
#include "platform/sequence.h"
#include "platform/timeouts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <coroutine>
#include <memory>

namespace dovrane::wire {

namespace {

int g_blocking = 0;

// Resumes its coroutine after ms, or sooner when `port` is given and the
// line brings something (or goes) or the port is destroyed. Always from the
// event loop, never from inside the signal that woke it: the operation that
// goes on may close or drop the port, and ends this wait's timer. Copyable,
// as the coroutine machinery may copy it before it waits.
class Wake {
public:
    Wake(CommPort* port, int ms) : state_(std::make_shared<State>()) {
        state_->port = port;
        state_->ms = ms;
    }
    bool await_ready() const noexcept { return state_->ms <= 0; }
    void await_suspend(std::coroutine_handle<> h) {
        State& st = *state_;
        st.handle = h;
        st.timer.setSingleShot(true);
        st.timer.setTimerType(Qt::PreciseTimer);
        const std::weak_ptr<State> weak = state_;
        const auto soon = [weak] {
            if (const auto state = weak.lock())
                QMetaObject::invokeMethod(qApp, [state] { state->resume(); }, Qt::QueuedConnection);
        };
        QObject::connect(&st.timer, &QTimer::timeout, &st.timer, soon);
        if (st.port) {
            QObject::connect(st.port, &CommPort::arrived, &st.timer, soon);
            QObject::connect(st.port, &QObject::destroyed, &st.timer, soon);
        }
        st.timer.start(st.ms);
    }
    void await_resume() const noexcept {}

private:
    struct State {
        QPointer<CommPort> port;
        int ms = 0;
        QTimer timer;
        std::coroutine_handle<> handle;
        void resume() {
            if (!handle) return;
            timer.stop();
            if (port) QObject::disconnect(port, nullptr, &timer, nullptr);
            std::exchange(handle, {}).resume();
        }
    };
    std::shared_ptr<State> state_;
};

int msUntil(const QElapsedTimer& since, qint64 untilNs) {
    const qint64 left = untilNs - since.nsecsElapsed();
    return left <= 0 ? 0 : int((left + 999'999) / 1'000'000);
}

} // namespace

bool blocking() { return g_blocking > 0; }
Blocking::Blocking() { ++g_blocking; }
Blocking::~Blocking() { --g_blocking; }

void detail::notFinished() {
    // An operation run for a caller that is no coroutine must not suspend:
    // the wait would run the event loop under that caller.
    qWarning("dovrane: a blocking receiver operation suspended");
}

QCoro::Task<bool> bytes(CommPort& port, int n, int timeoutMs) {
    if (blocking()) co_return port.waitForBytes(n, timeoutMs);
    QElapsedTimer t;
    t.start();
    QPointer<CommPort> alive(&port);
    for (;;) {
        if (port.inBufferCount() >= n) co_return true;
        const int left = timeoutMs - int(t.elapsed());
        if (left <= 0 || !port.isOpen()) co_return false;
        co_await Wake(&port, left);
        if (!alive) co_return false;
    }
}

QCoro::Task<bool> reply(CommPort& port, int n, const ReplyDeadline& due) {
    if (blocking()) co_return waitForReply(port, n, due);
    QPointer<CommPort> alive(&port);
    for (;;) {
        const int have = port.inBufferCount();
        if (have >= n) co_return true;
        const int left = due.msLeft(have);
        if (left <= 0 || !port.isOpen()) co_return false;
        co_await Wake(&port, left);
        if (!alive) co_return false;
    }
}

QCoro::Task<int> dropUntil(CommPort& port, const QElapsedTimer& since, qint64 untilNs) {
    if (blocking()) co_return port.discardArrivalsUntil(since, untilNs);
    // Only what was taken in before goes at once: what the device holds may
    // be the answer, come in while the operation was held up after its write.
    int dropped = port.dropTakenIn();
    QPointer<CommPort> alive(&port);
    while (!port.sortArrivals(since, untilNs, dropped)) {
        const int left = msUntil(since, untilNs);
        if (left <= 0) break;
        // Woken as a byte comes, the moment of waking tells when it arrived.
        if (!port.deviceHasBytes()) {
            co_await Wake(&port, left);
        }
        if (!alive) co_return dropped;
    }
    co_return dropped;
}

QCoro::Task<> pause(int ms) {
    if (ms <= 0) co_return;
    if (blocking()) {
        sequence::pause(ms);
        co_return;
    }
    QElapsedTimer t;
    t.start();
    const qint64 ns = qint64(ms) * 1'000'000;
    // A timer may wake a little early; the receiver's pause is a minimum.
    for (int left = ms; left > 0; left = msUntil(t, ns)) {
        co_await Wake(nullptr, left);
    }
}

} // namespace dovrane::wire
