#include "drivers/nrd/nrddriver.h"

#include "drivers/nrd/nrd_codec.h"
#include "drivers/rx_link.h"
#include "platform/commport.h"
#include "platform/sequence.h"
#include "platform/timeouts.h"
#include "platform/wire.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace dovrane {

NrdDriver::NrdDriver(CommPort& port, QObject* parent) : QObject(parent), port_(port) {}

namespace {
using SteadyClock = std::chrono::steady_clock;

void noteCommand(CommPort& port, const QByteArray& command) {
    port.receiverOnLine().quietSince.reset();
    // Switched on, the receiver starts afresh and may be slow to answer its
    // first question.
    if (command == "T1") noteReceiverRestarted(port);
}

int allowanceMs(CommPort& port) {
    return takeReplyAllowanceMs(port, replyTimeouts.nrdReplyMs, replyTimeouts.nrdSettleMs);
}

// The receiver gave no answer to the question awaited by `due`, and has kept
// quiet since it went out.
void noteNoReply(CommPort& port, const ReplyDeadline& due) {
    port.receiverOnLine().quietSince =
        SteadyClock::now() - std::chrono::nanoseconds(std::max<qint64>(due.clock().nsecsElapsed() - due.outNs(), 0));
}

// How long the receiver has kept quiet after a question it did not answer;
// 0 when it answered or was sent something since.
int quietMs(CommPort& port) {
    const auto& since = port.receiverOnLine().quietSince;
    if (!since) return 0;
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - *since).count());
}
} // namespace

ReceiverOnLine& NrdDriver::line() { return port_.receiverOnLine(); }

void NrdDriver::rttyTook(int v) { line().rttyOn = v == RttyOn; }

QCoro::Task<bool> NrdDriver::send(QByteArray command) {
    const sequence::Operation op(port_);
    std::optional<quint64>& remoteOn = port_.receiverOnLine().remoteOnOpenCount;
    if (port_.ensureOpen() && line().remoteHeld == 1 && remoteOn && *remoteOn != port_.openCount() && command != "H1" &&
        command != "H0") {
        remoteOn = port_.openCount();
        if (const bool sent = co_await send("H1"); !sent) co_return false;
        co_await wire::pause(nrd::PauseMs);
        if (const bool sent = co_await send("H1"); !sent) co_return false;
        co_await wire::pause(nrd::PauseMs);
    }
    noteCommand(port_, command);
    if (port_.write(command + '\r')) co_return true;
    noteRxFailure(port_);
    co_return false;
}

namespace {
// A reply's own CR (or a LF) that came after the reply was taken belongs to
// no later reply: the receivers end some replies right behind the characters
// awaited, and that CR reaches the line after the next query has gone out.
void skipLineEnds(QByteArray& reply) {
    qsizetype n = 0;
    while (n < reply.size() && (reply[n] == '\r' || reply[n] == '\n')) ++n;
    reply.remove(0, n);
}
} // namespace

// The hold and the release are a sequence of their own: each command is an
// operation, and events run in the pauses between them.
QCoro::Task<bool> NrdDriver::i_on() {
    if ((line().remoteHeld == 1 && line().cmdBusy == 0) || (line().remoteHeld == 0 && line().cmdBusy == 1)) {
        port_.ensureOpen();
        port_.receiverOnLine().remoteOnOpenCount = port_.openCount();
        if (const bool sent = co_await send("H1"); !sent) co_return false;
        co_await wire::pause(nrd::PauseMs);
        if (const bool sent = co_await send("H1"); !sent) co_return false;
        co_await wire::pause(nrd::PauseMs);
    }
    co_return true;
}

QCoro::Task<bool> NrdDriver::i_off() {
    if (line().remoteHeld == 0 && line().cmdBusy == 0) {
        // The receiver wants this pause after the last command; when it has
        // already kept quiet that long since the last question (it did not
        // answer), the pause has passed.
        co_await wire::pause(std::max(0, nrd::PauseMs - quietMs(port_)));
        const bool first = co_await send("H0");
        co_await wire::pause(nrd::PauseMs);
        // The second one goes out even when the first failed: the receiver
        // must not stay in remote because of one lost write.
        const bool second = co_await send("H0");
        co_return first && second;
    }
    co_return true;
}

QCoro::Task<bool> NrdDriver::Lockonoff(int v) {
    bool ok = false;
    if (v == 0) {
        line().remoteHeld = 0;
        ok = co_await i_off();
    } else if (v == 1) {
        line().remoteHeld = 1;
        ok = co_await i_on();
        if (!ok) {
            // A hold that did not take must not claim the receiver is held,
            // nor leave it half in remote.
            line().remoteHeld = 0;
            co_await i_off();
        }
    } else {
        co_return false;
    }
    // Whoever follows the lock (a panel's refresh) runs its operations once
    // the release or hold is done.
    if (ok) emit LockChanged(v);
    co_return ok;
}

QCoro::Task<bool> NrdDriver::openBracket() {
    // A bracket opened while another one holds the receiver (a command that
    // runs while events run between the other's operations, or between the
    // steps of the timer's relay switch) keeps it in remote: only the
    // outermost one releases it, so the outer exchange never finds the
    // receiver gone to local under it.
    if (brackets_++ > 0) {
        if (!bracketHeld_) bracketHeld_ = co_await i_on();
        co_return bracketHeld_;
    }
    line().cmdBusy = 1;
    bracketHeld_ = co_await i_on();
    co_return bracketHeld_;
}

QCoro::Task<bool> NrdDriver::relayOffOnAnswer() {
    const sequence::Operation op(port_);
    const bool answered = (co_await query("R0", "R######\r")).has_value();
    noteResult(answered);
    if (!answered) co_return false;
    co_return co_await send("O0");
}

QCoro::Task<> NrdDriver::closeBracket() {
    if (brackets_ == 0 || --brackets_ > 0) co_return;
    bracketHeld_ = false;
    line().cmdBusy = 0;
    co_await i_off();
}

QCoro::Task<std::optional<QString>> NrdDriver::RxClock() {
    std::optional<QString> time;
    // The reply is taken before the receiver is released.
    if (const bool held = co_await openBracket(); held) {
        const auto r = co_await query("R0", "R######\r");
        if (r) time = nrd::clockFromReply(*r);
    }
    co_await closeBracket();
    co_return noted(time);
}

QCoro::Task<bool> NrdDriver::RxClock(QString t) {
    const auto digits = nrd::clockDigits(t, particulars().clockSeconds);
    if (!digits) co_return false;
    co_return co_await sendBracketed("R1" + *digits);
}

QCoro::Task<SendResult> NrdDriver::RttyParameters(QString p) {
    const auto text = nrd::commandText(p);
    if (!text || !receiverTakes(particulars().model, RxSetting::Rtty, RttyOn)) co_return Sent::Refused;
    co_return SendResult::wrote(co_await sendBracketed(particulars().rttyParameters + *text));
}

QCoro::Task<bool> NrdDriver::Timerrelaysonoff(int v) {
    const auto d = nrd::onOffField(v);
    if (!d) co_return false;
    co_return co_await sendBracketed("O" + *d);
}

QCoro::Task<bool> NrdDriver::DialReports(int v) {
    const sequence::Operation op(port_);
    if (v == 1) {
        if (const bool sent = co_await send("I1"); !sent) co_return false;
        co_return co_await send(particulars().dialRelease);
    }
    if (v == 0) co_return co_await send("I0");
    co_return false;
}

bool NrdDriver::dialReleaseIsRemoteOff() const { return std::strcmp(particulars().dialRelease, "H0") == 0; }

QCoro::Task<bool> NrdDriver::sendBracketed(QByteArray command) {
    bool ok = co_await openBracket();
    if (ok) ok = co_await send(command);
    co_await closeBracket();
    co_return ok;
}

QCoro::Task<SendResult> NrdDriver::sendPlain(QByteArray command) {
    if (line().remoteHeld != 1) co_return Sent::NotHeld;
    co_return SendResult::wrote(co_await send(command));
}

QCoro::Task<std::optional<QByteArray>> NrdDriver::query(QByteArray command, const char* shape) {
    const sequence::Operation op(port_);
    const int n = int(std::strlen(shape));
    port_.discardInput();
    if (const bool sent = co_await send(command); !sent) co_return std::nullopt;
    const ReplyDeadline due(port_, n, allowanceMs(port_));
    QByteArray reply;
    for (;;) {
        reply += port_.readAll();
        skipLineEnds(reply);
        if (reply.size() >= n) break;
        const int left = due.msLeft(int(reply.size()));
        const bool more = left > 0 && co_await wire::bytes(port_, 1, left);
        if (!more) {
            if (reply.isEmpty()) noteNoReply(port_, due);
            co_return std::nullopt;
        }
    }
    if (!nrd::matchesShape(reply, shape)) co_return std::nullopt;
    co_return reply;
}

QCoro::Task<std::optional<QByteArray>> NrdDriver::lineRead(QByteArray command, int maxLength) {
    const sequence::Operation op(port_);
    port_.discardInput();
    if (const bool sent = co_await send(command); !sent) co_return std::nullopt;
    // The reply's length is not known before its CR: the deadline allows for
    // the longest one.
    const ReplyDeadline due(port_, maxLength + 1, allowanceMs(port_));
    QByteArray reply;
    for (;;) {
        reply += port_.readAll();
        skipLineEnds(reply);
        const qsizetype cr = reply.indexOf('\r');
        if (cr >= 0) co_return reply.left(cr);
        if (reply.size() >= maxLength) co_return reply.left(maxLength);
        const int left = due.msLeft(int(reply.size()));
        const bool more = left > 0 && co_await wire::bytes(port_, 1, left);
        if (!more) {
            if (reply.isEmpty()) noteNoReply(port_, due);
            co_return std::nullopt;
        }
    }
}

void NrdDriver::noteResult(bool answered) {
    if (answered) noteRxSuccess();
    else noteRxFailure(port_);
}

} // namespace dovrane
