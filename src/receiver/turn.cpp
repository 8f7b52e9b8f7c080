#include "receiver/turn.h"

#include "platform/sequence.h"

#include <utility>

namespace dovrane {

Turn& Turn::operator=(Turn&& other) noexcept {
    if (this != &other) {
        giveBack();
        queue_ = std::exchange(other.queue_, nullptr);
    }
    return *this;
}

void Turn::giveBack() {
    if (TurnQueue* q = queue_.data()) {
        queue_ = nullptr;
        q->giveBack();
    }
}

TurnQueue::TurnQueue(QObject* parent) : QObject(parent) {}

TurnQueue::~TurnQueue() = default;

bool TurnQueue::takeIfFree() {
    if (held_ || !waiting_.empty()) return false;
    held_ = true;
    talking_ = std::make_unique<sequence::Talking>();
    return true;
}

void TurnQueue::giveBack() {
    if (!held_) return;
    if (!waiting_.empty()) {
        // The next sequence goes on from the event loop, once the one that
        // ended has unwound.
        const std::coroutine_handle<> next = waiting_.front();
        waiting_.pop_front();
        QMetaObject::invokeMethod(this, [next] { next.resume(); }, Qt::QueuedConnection);
        return;
    }
    held_ = false;
    talking_.reset();
    emit becameIdle();
}

} // namespace dovrane
