#pragma once
// One sequence talks to the receiver at a time. A sequence (a refresh, Set
// R2M, a run's tick, a hold with its refresh) awaits its turn, keeps it to
// its end and gives it back on every way out, when its Turn goes. Turns are
// given in the order asked: the bytes of two sequences never interleave, and
// a sequence asked for while another talks runs once, after it.
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <deque>
#include <memory>
#include <utility>

namespace dovrane {

namespace sequence {
class Talking;
}

class TurnQueue;

// A sequence's turn; given back when it goes (or by giveBack()).
class Turn {
public:
    Turn() = default;
    Turn(Turn&& other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}
    Turn& operator=(Turn&& other) noexcept;
    ~Turn() { giveBack(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    explicit operator bool() const { return queue_ != nullptr; }
    void giveBack();

private:
    friend class TurnQueue;
    explicit Turn(TurnQueue* queue) : queue_(queue) {}
    QPointer<TurnQueue> queue_;
};

class TurnQueue : public QObject {
    Q_OBJECT
public:
    explicit TurnQueue(QObject* parent = nullptr);
    ~TurnQueue() override;

    class Take {
    public:
        explicit Take(TurnQueue* queue) : queue_(queue) {}
        bool await_ready() const { return queue_->takeIfFree(); }
        void await_suspend(std::coroutine_handle<> h) const { queue_->waiting_.push_back(h); }
        Turn await_resume() const { return Turn(queue_); }

    private:
        TurnQueue* queue_;
    };
    // co_await take(): the caller's turn, once every sequence asked for
    // before it has ended.
    Take take() { return Take(this); }
    // No sequence talks or waits for its turn.
    bool idle() const { return !held_ && waiting_.empty(); }
    // How many sequences wait for their turn.
    int waitingCount() const { return int(waiting_.size()); }

signals:
    // The last sequence has given its turn back.
    void becameIdle();

private:
    friend class Turn;
    bool takeIfFree();
    void giveBack();

    bool held_ = false;
    std::deque<std::coroutine_handle<>> waiting_;
    std::unique_ptr<sequence::Talking> talking_;
};

} // namespace dovrane
