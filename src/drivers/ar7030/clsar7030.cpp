#include "drivers/ar7030/clsar7030.h"
#include "drivers/ar7030/ar7030_protocol.h"
#include "drivers/memory_record.h"
#include "drivers/model_tables.h"
#include "drivers/rx_link.h"
#include "platform/commport.h"
#include "platform/sequence.h"
#include "platform/timeouts.h"
#include "platform/wire.h"

#include <QElapsedTimer>

namespace dovrane {

using namespace ar7030;

namespace {
constexpr RxModel Model = RxModel::Ar7030;
}

// An answer is awaited into a variable before it is tested: GCC 12 loses the
// awaiting coroutine when a co_await is itself the condition of an if, and
// the operation crashes when its answer comes after a wait.

clsAR7030::clsAR7030(CommPort& port, QObject* parent) : QObject(parent), port_(port) {}

QCoro::Task<bool> clsAR7030::send(Sequence seq) {
    const sequence::Operation op(port_);
    if (!seq.valid()) co_return false;
    if (port_.write(seq.bytes())) {
        // Both power sequences end in the reset routine: the receiver starts
        // afresh and is slow to answer the next question.
        if (seq.bytes().endsWith(char(CmdExecute + RoutineReset))) noteReceiverRestarted(port_);
        co_return true;
    }
    noteRxFailure(port_);
    co_return false;
}

QCoro::Task<std::optional<QByteArray>> clsAR7030::query(Sequence select, int count) {
    const sequence::Operation op(port_);
    if (!select.valid()) co_return std::nullopt;
    QByteArray answer;
    for (int i = 0; i < count; ++i) {
        QByteArray out = i == 0 ? select.bytes() : QByteArray();
        out.append(char(CmdRead));
        // Whatever is waiting now belongs to no question of ours.
        port_.discardInput();
        QElapsedTimer writeStarted;
        writeStarted.start();
        const bool written = port_.write(out);
        // The deadline runs from when the line will have carried the
        // question, this one and any still going out before it.
        const ReplyDeadline due(
            port_, writeStarted, int(out.size()), 1,
            takeReplyAllowanceMs(port_, replyTimeouts.ar7030ByteMs, replyTimeouts.ar7030SettleMs));
        bool answered = false;
        if (written) {
            // The answer cannot come before the question has crossed the line
            // and one byte has come back. A byte that arrives sooner is still
            // on its way from an earlier exchange (noise behind an answer, an
            // answer that came after its deadline) and must not pass as this
            // answer. An eighth of a byte is left as margin.
            const qint64 byteNs = port_.byteTimeNs();
            co_await wire::dropUntil(port_, due.clock(), due.outNs() + byteNs - byteNs / 8);
            answered = co_await wire::reply(port_, 1, due);
        }
        if (!answered) {
            // Ask no further: the rest of the run would only wait as long again.
            port_.discardInput();
            noteRxFailure(port_);
            co_return std::nullopt;
        }
        // The receiver answers one byte; anything behind it is noise.
        answer.append(port_.readAll().at(0));
    }
    noteRxSuccess();
    co_return answer;
}

QCoro::Task<std::optional<int>> clsAR7030::readRegister(int page, int address) {
    const auto b = co_await query(Sequence().page(page).address(address), 1);
    if (!b) co_return std::nullopt;
    co_return uint8_t(b->at(0));
}

QCoro::Task<std::optional<int>> clsAR7030::readbyte() {
    const auto b = co_await query(Sequence(), 1);
    if (!b) co_return std::nullopt;
    co_return uint8_t(b->at(0));
}

QCoro::Task<bool> clsAR7030::Reset() { co_return co_await send(Sequence().execute(RoutineReset)); }

QCoro::Task<std::optional<QString>> clsAR7030::Firmware() {
    // The bare set-address byte selects address 0: every operation leaves H at zero.
    const auto b = co_await query(Sequence().page(PageFirmware).addressZero(), FirmwareLength);
    if (!b) co_return std::nullopt;
    co_return QString::fromLatin1(*b);
}

QCoro::Task<std::optional<int>> clsAR7030::PowerOnOff() {
    const auto b = co_await readRegister(Page1, RegPower);
    if (!b) co_return std::nullopt;
    co_return *b & 1;
}

QCoro::Task<bool> clsAR7030::PowerOnOff(int v) {
    if (v != 0 && v != 1) co_return false;
    // Chosen before the call: GCC 12 destroys a conditional's object twice when
    // it is handed straight to a coroutine.
    const Sequence power = v == 0 ? powerOffSequence() : powerOnSequence();
    const bool sent = co_await send(power);
    if (!sent) co_return false;
    emit PoweronoffChanged(v);
    co_return true;
}

QCoro::Task<bool> clsAR7030::writeShort(int address, int v, int routine, int routine2) {
    Sequence s;
    s.page(Page0).address(address).shortWrite(v).execute(routine);
    if (routine2 >= 0) s.execute(routine2);
    co_return co_await send(s);
}

QCoro::Task<bool> clsAR7030::writeByte(int address, int v, int routine, int routine2) {
    Sequence s;
    s.page(Page0).address(address).write(v).execute(routine);
    if (routine2 >= 0) s.execute(routine2);
    co_return co_await send(s);
}

QCoro::Task<std::optional<int>> clsAR7030::Attenuator() { co_return co_await readRegister(Page0, RegAttenuator); }

QCoro::Task<SendResult> clsAR7030::Attenuator(int v) {
    if (!receiverTakes(Model, RxSetting::Attenuator, v)) co_return Sent::Refused;
    const bool sent = co_await writeShort(RegAttenuator, v, RoutineLevels, -1);
    if (!sent) co_return Sent::NoAnswer;
    emit AttenuatorChanged(v);
    co_return Sent::Yes;
}

QCoro::Task<std::optional<int>> clsAR7030::Bandwidth() { co_return co_await readRegister(Page0, RegFilter); }

QCoro::Task<SendResult> clsAR7030::Bandwidth(int v) {
    if (!receiverTakes(Model, RxSetting::Filter, v)) co_return Sent::Refused;
    const bool sent = co_await writeShort(RegFilter, v, RoutineFilter, RoutineSettle);
    if (!sent) co_return Sent::NoAnswer;
    emit BandwidthChanged(v);
    co_return Sent::Yes;
}

QCoro::Task<std::optional<int>> clsAR7030::Mode() { co_return co_await readRegister(Page0, RegMode); }

QCoro::Task<SendResult> clsAR7030::Mode(int v) {
    if (!receiverTakes(Model, RxSetting::Mode, v)) co_return Sent::Refused;
    const bool sent = co_await writeShort(RegMode, v, RoutineMode, RoutineSettle);
    if (!sent) co_return Sent::NoAnswer;
    emit ModeChanged(v);
    co_return Sent::Yes;
}

QCoro::Task<std::optional<int>> clsAR7030::Agcspeed() { co_return co_await readRegister(Page0, RegAgc); }

QCoro::Task<SendResult> clsAR7030::Agcspeed(int v) {
    if (!receiverTakes(Model, RxSetting::Agc, v)) co_return Sent::Refused;
    const bool sent = co_await writeShort(RegAgc, v, RoutineLevels, -1);
    if (!sent) co_return Sent::NoAnswer;
    emit AgcspeedChanged(v);
    co_return Sent::Yes;
}

QCoro::Task<std::optional<double>> clsAR7030::FrequencyA() {
    const auto b = co_await query(Sequence().page(Page0).address(RegFrequency), 3);
    if (!b) co_return std::nullopt;
    const uint32_t word = (uint32_t(uint8_t(b->at(0))) << 16) | (uint32_t(uint8_t(b->at(1))) << 8) |
                          uint32_t(uint8_t(b->at(2)));
    co_return frequencyKHz(word);
}

QCoro::Task<bool> clsAR7030::FrequencyA(double kHz) {
    const auto word = frequencyWord(kHz);
    if (!word) co_return false;
    Sequence s;
    s.page(Page0).address(RegFrequency).frequencyWord(*word).execute(RoutineTune).execute(RoutineTuneDone);
    const bool sent = co_await send(s);
    if (!sent) co_return false;
    emit FrequencyAChanged(kHz);
    co_return true;
}

QCoro::Task<std::optional<QString>> clsAR7030::Installedfilter(int i) {
    // Only six filter places have a register; any other place has no answer.
    if (i < 1 || i > int(RegFilterWidth.size())) co_return std::nullopt;
    const auto b = co_await readRegister(Page1, RegFilterWidth[size_t(i - 1)]);
    if (!b) co_return std::nullopt;
    co_return filterWidthText(*b);
}

QCoro::Task<std::optional<int>> clsAR7030::readLevel(LevelRegister reg) {
    const auto b = co_await readRegister(Page0, reg.address);
    if (!b) co_return std::nullopt;
    co_return levelFromByte(reg, *b);
}

QCoro::Task<bool> clsAR7030::writeLevel(LevelRegister reg, int v) {
    // Read and write are one operation: nothing may change the byte between.
    const sequence::Operation op(port_);
    const int level = limitedLevelByte(reg, v);
    // The register shares its byte with other settings: keep their bits.
    const auto current = co_await readRegister(Page0, reg.address);
    if (!current) co_return false;
    Sequence s;
    s.address(reg.address).write(level | (*current & reg.keepMask)).execute(RoutineLevels);
    co_return co_await send(s);
}

QCoro::Task<std::optional<int>> clsAR7030::Volume() { co_return co_await readLevel(VolumeRegister); }

QCoro::Task<bool> clsAR7030::Volume(int v) {
    const bool sent = co_await writeLevel(VolumeRegister, v);
    if (!sent) co_return false;
    emit VolumeChanged(v);
    co_return true;
}

QCoro::Task<std::optional<int>> clsAR7030::Leftauxlevel() { co_return co_await readLevel(LeftLineRegister); }

QCoro::Task<bool> clsAR7030::Leftauxlevel(int v) {
    const bool sent = co_await writeLevel(LeftLineRegister, v);
    if (!sent) co_return false;
    emit LeftauxlevelChanged(v);
    co_return true;
}

QCoro::Task<std::optional<int>> clsAR7030::Rightauxlevel() { co_return co_await readLevel(RightLineRegister); }

QCoro::Task<bool> clsAR7030::Rightauxlevel(int v) {
    const bool sent = co_await writeLevel(RightLineRegister, v);
    if (!sent) co_return false;
    emit RightauxlevelChanged(v);
    co_return true;
}

QCoro::Task<std::optional<int>> clsAR7030::Bass() { co_return co_await readLevel(BassRegister); }

QCoro::Task<bool> clsAR7030::Bass(int v) {
    const bool sent = co_await writeLevel(BassRegister, v);
    if (!sent) co_return false;
    emit BassChanged(v);
    co_return true;
}

QCoro::Task<std::optional<int>> clsAR7030::Treble() { co_return co_await readLevel(TrebleRegister); }

QCoro::Task<bool> clsAR7030::Treble(int v) {
    const bool sent = co_await writeLevel(TrebleRegister, v);
    if (!sent) co_return false;
    emit TrebleChanged(v);
    co_return true;
}

QCoro::Task<std::optional<int>> clsAR7030::PassBandShift() { co_return co_await readRegister(Page0, RegPassband); }

QCoro::Task<bool> clsAR7030::PassBandShift(int v) {
    const bool sent = co_await writeByte(RegPassband, v, RoutineFilter, RoutineSettle);
    if (!sent) co_return false;
    emit PassbandshiftChanged(v);
    co_return true;
}

QCoro::Task<std::optional<int>> clsAR7030::Ifgain() {
    const auto b = co_await readRegister(Page0, RegIfGain);
    if (!b) co_return std::nullopt;
    co_return ifGainLevel(*b);
}

QCoro::Task<bool> clsAR7030::Ifgain(int v) {
    const bool sent = co_await writeByte(RegIfGain, ifGainByte(v), RoutineLevels, -1);
    if (!sent) co_return false;
    emit IfgainChanged(v);
    co_return true;
}

QCoro::Task<std::optional<int>> clsAR7030::Squelch() { co_return co_await readRegister(Page0, RegSquelch); }

QCoro::Task<bool> clsAR7030::Squelch(int v) {
    Sequence s;
    s.page(Page0).address(RegSquelch).write(v).address(RegSquelchCopy).write(v).execute(RoutineLevels);
    const bool sent = co_await send(s);
    if (!sent) co_return false;
    emit SquelchChanged(v);
    co_return true;
}

QCoro::Task<std::optional<int>> clsAR7030::Beatfreqosc() { co_return co_await readRegister(Page0, RegBfo); }

QCoro::Task<bool> clsAR7030::Beatfreqosc(int v) {
    const bool sent = co_await writeByte(RegBfo, v, RoutineFilter, RoutineSettle);
    if (!sent) co_return false;
    emit BeatfreqoscChanged(v);
    co_return true;
}

QCoro::Task<std::optional<float>> clsAR7030::Smeter() {
    const sequence::Operation op(port_);
    const auto whole = co_await readRegister(Page0, RegSmeterWhole);
    if (!whole) co_return std::nullopt;
    const auto fifths = co_await readRegister(Page0, RegSmeterFifths);
    if (!fifths) co_return std::nullopt;
    co_return smeterUnits(*whole, *fifths);
}

QCoro::Task<std::optional<QString>> clsAR7030::Memory(int n) {
    // A channel beyond 99 has no address inside its pages.
    if (n < 0 || n >= ChannelCount) co_return std::nullopt;
    // The mode byte is read where the word left the address pointer.
    const sequence::Operation op(port_);
    const auto freq = co_await query(Sequence().page(Page2).memoryAddress(channelAddress(n)), 3);
    if (!freq) co_return std::nullopt;
    ChannelBytes ch;
    ch.word = (uint32_t(uint8_t(freq->at(0))) << 16) | (uint32_t(uint8_t(freq->at(1))) << 8) |
              uint32_t(uint8_t(freq->at(2)));
    if (channelVacant(ch.word, FreqMin, FreqMax)) co_return channelRecord(n, ch, FreqMin, FreqMax);

    const auto modeByte = co_await query(Sequence(), 1);  // 4n+3 follows the word
    if (!modeByte) co_return std::nullopt;
    const auto passband = co_await query(Sequence().page(Page2).memoryAddress(RegChannelPassband + n), 1);
    if (!passband) co_return std::nullopt;
    const auto squelch = co_await query(Sequence().page(Page1).address(RegChannelSquelch + n), 1);
    if (!squelch) co_return std::nullopt;
    ch.modeByte = uint8_t(modeByte->at(0));
    ch.passband = uint8_t(passband->at(0));
    ch.squelch = uint8_t(squelch->at(0));
    co_return channelRecord(n, ch, FreqMin, FreqMax);
}

QCoro::Task<bool> clsAR7030::Memory(int n, QString record) {
    const auto ch = channelFromRecord(record);
    if (!ch || !isRecordOf(record, Model)) co_return false;
    co_return co_await send(channelWrite(n, *ch));
}

QCoro::Task<std::optional<QString>> clsAR7030::RxClock() {
    const auto b = co_await query(Sequence().page(Page1).address(RegClock), 3);
    if (!b) co_return std::nullopt;
    co_return clockText(uint8_t(b->at(0)), uint8_t(b->at(1)), uint8_t(b->at(2)));
}

QCoro::Task<bool> clsAR7030::RxClock(QString t) {
    const auto smh = clockValues(t);
    if (!smh) co_return false;
    Sequence s;
    s.page(Page1).address(RegClock);
    for (int x : *smh) s.write((x / 10) * 16 + x % 10);  // BCD: tens in the upper nibble
    s.execute(RoutineLevels);
    co_return co_await send(s);
}

} // namespace dovrane
