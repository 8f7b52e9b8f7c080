#include "drivers/rx320/clsrx320.h"

#include "drivers/model_tables.h"
#include "drivers/rx_link.h"
#include "drivers/set_up_values.h"
#include "platform/commport.h"
#include "platform/sequence.h"
#include "platform/timeouts.h"
#include "platform/wire.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>

namespace dovrane {

namespace {

constexpr RxModel Model = RxModel::Rx320;

// The firmware text has no fixed length: it ends at its CR, or when the line
// has been quiet this long; it is never read for longer or further than the caps.
constexpr int FirmwareQuietMs = 100;
constexpr int FirmwareCapMs = 2000;
constexpr int FirmwareMaxBytes = 256;

bool fitsState(int v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

} // namespace

clsRX320::clsRX320(CommPort& port, Rx320State& state, QObject* parent)
    : QObject(parent), port_(port), state_(state) {}

// A command is named before put() is awaited with it, and no co_await is an
// if's condition: GCC 12 never frees the frame of a coroutine that awaits
// put() on a temporary in a condition, and resumes a coroutine whose
// condition awaited a task that suspended through a stale handle.
QCoro::Task<bool> clsRX320::put(QByteArray command) {
    const sequence::Operation op(port_);
    if (port_.write(command)) co_return true;
    // The receiver is never read in normal use: a lost line shows only here.
    noteRxFailure(port_);
    co_return false;
}

rx320::TuningInput clsRX320::stateTuning() const {
    rx320::TuningInput in;
    in.freqKHz = state_.freq;
    in.mode = state_.mode;
    in.filter = state_.bw;
    in.pbsHz = state_.pbs;
    in.bfoHz = state_.bfo;
    in.c5 = setup::value(setup::Rx320CorrectionAt5MHz);
    in.c15 = setup::value(setup::Rx320CorrectionAt15MHz);
    return in;
}

bool clsRX320::canTune(const rx320::TuningInput& in) const { return rx320::tuningFactors(in).has_value(); }

QCoro::Task<bool> clsRX320::FrequencyA(double kHz) {
    rx320::TuningInput in = stateTuning();
    in.freqKHz = kHz;
    const auto cmd = rx320::tuningCommand(in);
    if (!cmd) co_return false;
    if (const bool sent = co_await put(*cmd); !sent) co_return false;
    state_.freq = kHz;
    emit FrequencyAChanged(kHz);
    co_return true;
}

QCoro::Task<SendResult> clsRX320::Bandwidth(int filter) {
    // A number the receiver has no filter for stands for its widest one.
    const ModelCodes& codes = *modelCodes(Model);
    if (!takesCode(codes.filter, filter)) filter = codes.widestFilter;
    const auto cmd = rx320::filterCommand(filter);
    rx320::TuningInput in = stateTuning();
    in.filter = filter;
    // Checked before anything goes out, so a filter is never sent without its re-tune.
    if (!cmd || !canTune(in)) co_return Sent::Refused;
    const sequence::Operation op(port_);   // the setting and its re-tune go out together
    if (const bool ok = co_await put(*cmd); !ok) co_return Sent::NoAnswer;
    state_.bw = int16_t(filter);
    if (const bool ok = co_await FrequencyA(state_.freq); !ok) co_return Sent::NoAnswer;
    emit BandwidthChanged(filter);
    co_return Sent::Yes;
}

QCoro::Task<SendResult> clsRX320::Mode(int mode) {
    const auto cmd = rx320::modeCommand(mode);
    if (!cmd || !receiverTakes(Model, RxSetting::Mode, mode)) co_return Sent::Refused;
    rx320::TuningInput in = stateTuning();
    in.mode = mode;
    if (!canTune(in)) co_return Sent::Refused;
    const sequence::Operation op(port_);
    if (const bool ok = co_await put(*cmd); !ok) co_return Sent::NoAnswer;
    state_.mode = int16_t(mode);
    if (const bool ok = co_await FrequencyA(state_.freq); !ok) co_return Sent::NoAnswer;
    emit ModeChanged(mode);
    co_return Sent::Yes;
}

QCoro::Task<SendResult> clsRX320::Agcspeed(int agc) {
    const auto cmd = rx320::agcCommand(agc);
    if (!cmd || !receiverTakes(Model, RxSetting::Agc, agc)) co_return Sent::Refused;
    if (const bool ok = co_await put(*cmd); !ok) co_return Sent::NoAnswer;
    state_.agc = int16_t(agc);
    emit AgcspeedChanged(agc);
    co_return Sent::Yes;
}

QCoro::Task<bool> clsRX320::PassBandShift(int hz) {
    if (!fitsState(hz)) co_return false;
    rx320::TuningInput in = stateTuning();
    in.pbsHz = hz;
    if (!canTune(in)) co_return false;
    const int16_t old = state_.pbs;
    state_.pbs = int16_t(hz);
    if (const bool tuned = co_await FrequencyA(state_.freq); !tuned) {
        // Nothing reached the receiver, so the state keeps what it last got.
        state_.pbs = old;
        co_return false;
    }
    emit PassbandshiftChanged(hz);
    co_return true;
}

QCoro::Task<bool> clsRX320::Beatfreqosc(int hz) {
    if (!fitsState(hz)) co_return false;
    rx320::TuningInput in = stateTuning();
    in.bfoHz = hz;
    if (!canTune(in)) co_return false;
    const int16_t old = state_.bfo;
    state_.bfo = int16_t(hz);
    if (const bool tuned = co_await FrequencyA(state_.freq); !tuned) {
        state_.bfo = old;
        co_return false;
    }
    emit BeatfreqoscChanged(hz);
    co_return true;
}

QCoro::Task<bool> clsRX320::Volume(int level) {
    level = rx320::clampedLevel(level);
    const QByteArray command = rx320::volumeCommand(level);
    if (const bool ok = co_await put(command); !ok) co_return false;
    state_.volume = int16_t(level);
    emit VolumeChanged(level);
    co_return true;
}

QCoro::Task<bool> clsRX320::Linelevel(int level) {
    level = rx320::clampedLevel(level);
    const QByteArray command = rx320::linelevelCommand(level);
    if (const bool ok = co_await put(command); !ok) co_return false;
    state_.linelevel = int16_t(level);
    emit LinelevelChanged(level);
    co_return true;
}

QCoro::Task<std::optional<float>> clsRX320::Smeter() {
    const sequence::Operation op(port_);
    // Whatever is waiting belongs to an earlier exchange, never to this answer.
    port_.discardInput();
    std::optional<float> value;
    const QByteArray question = rx320::smeterQuery();
    if (const bool asked = co_await put(question); asked) {
        const ReplyDeadline due(port_, rx320::SmeterReplySize, replyTimeouts.rx320SmeterMs);
        co_await wire::reply(port_, rx320::SmeterReplySize, due);
        value = rx320::smeterValue(port_.readExactly(rx320::SmeterReplySize, 0));
    }
    if (!value) {
        port_.discardInput();
        noteRxFailure(port_);
        co_return std::nullopt;
    }
    noteRxSuccess();
    co_return value;
}

QCoro::Task<std::optional<QByteArray>> clsRX320::readFirmwareReply() {
    // The text must begin within the reply time; once it runs it may take
    // longer than that at 1200 baud, so it is read to its CR or until the line
    // falls quiet, and a line that never stops is cut off all the same.
    const ReplyDeadline due(port_, 1, replyTimeouts.rx320SmeterMs);
    const int quietMs = std::min(FirmwareQuietMs, std::max(replyTimeouts.rx320SmeterMs, 1));
    if (const bool ok = co_await wire::reply(port_, 1, due); !ok) co_return std::nullopt;
    QElapsedTimer t;
    t.start();
    for (;;) {
        const QByteArray line = port_.readUntil('\r', 0);
        if (!line.isEmpty()) co_return line;
        const int have = port_.inBufferCount();
        const int left = FirmwareCapMs - int(t.elapsed());
        if (left <= 0 || have >= FirmwareMaxBytes) break;
        if (const bool ok = co_await wire::bytes(port_, have + 1, std::min(quietMs, left)); !ok) break;
    }
    co_return port_.readAll().left(FirmwareMaxBytes);
}

QCoro::Task<std::optional<QString>> clsRX320::Firmware() {
    const sequence::Operation op(port_);
    port_.discardInput();
    std::optional<QByteArray> reply;
    const QByteArray question = rx320::firmwareQuery();
    if (const bool asked = co_await put(question); asked) reply = co_await readFirmwareReply();
    if (!reply) {
        noteRxFailure(port_);
        co_return std::nullopt;
    }
    noteRxSuccess();
    QByteArray text = *reply;
    while (text.endsWith('\r') || text.endsWith('\n')) text.chop(1);
    co_return QString::fromLatin1(text);
}

} // namespace dovrane
