#pragma once
// Waiting for the receiver inside an operation. An operation (one exchange
// with its framing and its fixed pauses) is a coroutine: it writes its
// question and awaits the answer with its deadline, and awaits its pauses,
// so the window's thread goes on meanwhile.
//
// A caller that is not a coroutine waits for an operation through wait():
// the operation then runs whole inside the call, on the line's own blocking
// waits, and never suspends, as every operation did before it became one.
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QtGlobal>
#include <utility>

namespace dovrane {
class CommPort;
class ReplyDeadline;
}

namespace dovrane::wire {

// True while a caller that is no coroutine waits for an operation.
bool blocking();

class Blocking {
public:
    Blocking();
    ~Blocking();
    Blocking(const Blocking&) = delete;
    Blocking& operator=(const Blocking&) = delete;
};

namespace detail {
void notFinished();
}

// Runs the operation that `start` begins and gives its result: for a caller
// that is no coroutine.
template<class Start>
auto wait(Start&& start) {
    const Blocking blockingScope;
    auto task = std::forward<Start>(start)();
    if (!task.isReady()) detail::notFinished();
    return QCoro::waitFor(std::move(task));
}

// Until at least n bytes are waiting; false when timeoutMs passes first or
// the line goes.
QCoro::Task<bool> bytes(CommPort& port, int n, int timeoutMs);
// Until n bytes of an answer are waiting, by the answer's deadline.
QCoro::Task<bool> reply(CommPort& port, int n, const ReplyDeadline& due);
// Drops what arrives until `untilNs` on `since`; what arrives later stays
// waiting. Returns how many bytes were dropped.
QCoro::Task<int> dropUntil(CommPort& port, const QElapsedTimer& since, qint64 untilNs);
// A fixed pause the receiver wants; never shorter than ms.
QCoro::Task<> pause(int ms);

} // namespace dovrane::wire
