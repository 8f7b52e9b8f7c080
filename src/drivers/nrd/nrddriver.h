#pragma once
// What the NRD-535 and NRD-545 drivers share: commands ended by CR, the
// remote-on/remote-off bracketing with the line's flags (held in remote, a
// bracket running), the hold of Lockonoff, and the two ways of awaiting a reply.
//
// Every member that talks to the receiver is a task (platform/wire.h): an
// operation (one command, or a query and its reply) awaits its reply and its
// pauses, and every reply wait ends replyTimeouts.nrdReplyMs past the time
// the reply needs on the wire (longer only after power-on). A bracketed
// command is a sequence: the hold, each exchange and the release are
// operations. It always releases the receiver, also when its exchange fails,
// and the notice about a silent receiver is given only after the release.
//
// No co_await stands inside an if's condition: GCC 12 miscompiles that, and
// the coroutine crashes at its next suspension. What is awaited goes into a
// variable first (an if's init-statement does).
#include "drivers/model_tables.h"
#include "drivers/sent.h"
#include "platform/sequence.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace dovrane {

class CommPort;
struct ReceiverOnLine;

class NrdDriver : public QObject {
    Q_OBJECT
public:
    // Remote on ("H1" twice) when the flags call for it; false if a write failed.
    [[nodiscard]] QCoro::Task<bool> i_on();
    // Remote off ("H0" twice) when the flags call for it; false if a write failed.
    [[nodiscard]] QCoro::Task<bool> i_off();
    // 1 holds the receiver in remote across many commands, 0 releases it.
    // Any other value is refused. Raises LockChanged(v) when done.
    [[nodiscard]] QCoro::Task<bool> Lockonoff(int v);

    // The timer relay switched off for a caller that lets events run between
    // the steps, so that none holds it longer than one unanswered read:
    // openBracket() takes the receiver into remote as a bracketed command
    // does (CmdBusy set, H1 twice unless it is held); relayOffOnAnswer()
    // asks for the clock, one short read, and only once it is answered
    // switches the relay off; closeBracket() lets the receiver go, and
    // follows every openBracket(). A command that runs in between brackets
    // itself inside this one and leaves the receiver in remote.
    [[nodiscard]] QCoro::Task<bool> openBracket();
    [[nodiscard]] QCoro::Task<bool> relayOffOnAnswer();
    [[nodiscard]] QCoro::Task<> closeBracket();

    // "hh:mm:ss" (the NRD-545 keeps hours and minutes only when set).
    [[nodiscard]] QCoro::Task<std::optional<QString>> RxClock();
    [[nodiscard]] QCoro::Task<bool> RxClock(QString t);
    // The RTTY demodulator's parameters, made by the RTTY window; only to a
    // receiver whose unit can be on.
    [[nodiscard]] QCoro::Task<SendResult> RttyParameters(QString p);
    [[nodiscard]] QCoro::Task<bool> Timerrelaysonoff(int v);

    // The receiver's own frequency reports, for following its tuning knob:
    // 1 starts them ("I1") and leaves the knob to the user (the model's
    // command for it), 0 stops them ("I0"). Plain commands outside the remote
    // bracketing, so that the knob stays free; false when a write failed,
    // and any other value is refused.
    [[nodiscard]] QCoro::Task<bool> DialReports(int v);
    // Whether the release that follows "I1" is the remote-off: the receiver
    // is then in local until it is held again.
    bool dialReleaseIsRemoteOff() const;

signals:
    void LockChanged(int v);

protected:
    explicit NrdDriver(CommPort& port, QObject* parent = nullptr);

    // Where the two models differ in the members above.
    struct Particulars {
        RxModel model;
        const char* dialRelease;      // what follows "I1" so that the user tunes with the knob
        const char* rttyParameters;   // the command the RTTY parameters follow
        bool clockSeconds;            // whether the clock is set to the second
    };
    virtual const Particulars& particulars() const = 0;

    // A bracketed exchange awaits openBracket(), which keeps CmdBusy set and
    // the receiver in remote, and then awaits closeBracket() however the
    // exchange inside ends: the release sends, so no destructor can do it.

    // The RTTY demodulator took switch v (0 off, 1 on): the line keeps it.
    void rttyTook(int v);

    // The command and its CR in one write; a write that cannot go out is
    // reported as a receiver that does not answer.
    [[nodiscard]] QCoro::Task<bool> send(QByteArray command);
    // The command inside its own bracketing.
    [[nodiscard]] QCoro::Task<bool> sendBracketed(QByteArray command);
    // A plain command: it acts only while the receiver is held, and a
    // receiver in local would ignore it, so it goes out only then.
    [[nodiscard]] QCoro::Task<SendResult> sendPlain(QByteArray command);
    // A count wait: drops what came before, sends the query, waits until the
    // shape's length has arrived and takes everything waiting; nothing unless
    // the reply has that shape (see nrd::matchesShape). Both waits skip the
    // CR or LF a reply starts with: it is the end of an earlier reply that
    // came after that reply was taken.
    // The shape is a string literal: it outlives the task.
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> query(QByteArray command, const char* shape);
    // A line read: drops what came before, sends the query and gathers the
    // reply until it holds a CR or maxLength characters; returns it up to the
    // CR (without it), or nothing when the deadline passes first.
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> lineRead(QByteArray command, int maxLength);

    // Tells the shared link notice how a read ended, and passes the result on.
    template <class T>
    std::optional<T> noted(std::optional<T> result) {
        noteResult(result.has_value());
        return result;
    }
    void noteResult(bool answered);

    CommPort& port_;

private:
    // What the line keeps of the receiver: held in remote, a bracket running.
    ReceiverOnLine& line();

    int brackets_ = 0;          // brackets open, nested ones counted
    bool bracketHeld_ = false;  // whether the outermost one took the receiver
};

} // namespace dovrane
