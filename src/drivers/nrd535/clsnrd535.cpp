#include "drivers/nrd535/clsnrd535.h"

#include "drivers/memory_record.h"
#include "drivers/model_tables.h"
#include "drivers/nrd/nrd_codec.h"
#include "platform/wire.h"

namespace dovrane {

using namespace nrd;

namespace {
constexpr RxModel Model = RxModel::Nrd535;
}

clsNRD535::clsNRD535(CommPort& port, QObject* parent) : NrdDriver(port, parent) {}

const NrdDriver::Particulars& clsNRD535::particulars() const {
    static constexpr Particulars p{Model, "H0", "U3", true};
    return p;
}

QCoro::Task<SendResult> clsNRD535::settingCommand(const char* letter, RxSetting setting, int v) {
    const auto d = digitField(v);
    if (!d || !receiverTakes(Model, setting, v)) co_return Sent::Refused;
    co_return SendResult::wrote(co_await sendBracketed(QByteArray(letter) + *d));
}

QCoro::Task<SendResult> clsNRD535::RttyOnOff(int v) {
    const SendResult r = co_await settingCommand("X", RxSetting::Rtty, v);
    if (!r) co_return r;
    rttyTook(v);
    emit RttyonoffChanged(v);
    co_return r;
}

QCoro::Task<bool> clsNRD535::PowerOnOff(int v) {
    const auto d = onOffField(v);
    if (!d) co_return false;
    if (const bool sent = co_await sendBracketed("T" + *d); !sent) co_return false;
    emit PoweronoffChanged(v);
    co_return true;
}

QCoro::Task<std::optional<QString>> clsNRD535::RxStatus() {
    std::optional<QString> status;
    if (const bool asked = co_await openBracket() && co_await send("J1199"); asked) {
        co_await wire::pause(PauseMs);
        // The line of channel 199 now holds the tuned setting.
        const auto r = co_await query("L199199", "?199############\r");
        if (r) status = statusFrom535Line(*r);
    }
    co_await closeBracket();
    co_return noted(status);
}

QCoro::Task<SendResult> clsNRD535::RxStatus(QString s) {
    const auto cmd = statusCommand535(s);
    if (!cmd || !statusTaken(Model, s)) co_return Sent::Refused;
    if (const bool sent = co_await sendBracketed(*cmd); !sent) co_return Sent::NoAnswer;
    emit RxStatusChanged(s);
    co_return Sent::Yes;
}

QCoro::Task<std::optional<int>> clsNRD535::Attenuator() {
    const auto s = co_await RxStatus();
    if (!s) co_return std::nullopt;
    co_return parseRxStatusString(*s)->attenuator;
}

QCoro::Task<SendResult> clsNRD535::Attenuator(int v) {
    const SendResult r = co_await settingCommand("A", RxSetting::Attenuator, v);
    if (r) emit AttenuatorChanged(v);
    co_return r;
}

QCoro::Task<std::optional<int>> clsNRD535::Bandwidth() {
    const auto s = co_await RxStatus();
    if (!s) co_return std::nullopt;
    co_return parseRxStatusString(*s)->bandwidth;
}

QCoro::Task<SendResult> clsNRD535::Bandwidth(int v) {
    const SendResult r = co_await settingCommand("B", RxSetting::Filter, v);
    if (r) emit BandwidthChanged(v);
    co_return r;
}

QCoro::Task<std::optional<int>> clsNRD535::Mode() {
    const auto s = co_await RxStatus();
    if (!s) co_return std::nullopt;
    co_return parseRxStatusString(*s)->mode;
}

QCoro::Task<SendResult> clsNRD535::Mode(int v) {
    const SendResult r = co_await settingCommand("D", RxSetting::Mode, v);
    if (r) emit ModeChanged(v);
    co_return r;
}

QCoro::Task<std::optional<int>> clsNRD535::Agcspeed() {
    const auto s = co_await RxStatus();
    if (!s) co_return std::nullopt;
    co_return parseRxStatusString(*s)->agc;
}

QCoro::Task<SendResult> clsNRD535::Agcspeed(int v) {
    const SendResult r = co_await settingCommand("G", RxSetting::Agc, v);
    if (r) emit AgcspeedChanged(v);
    co_return r;
}

QCoro::Task<SendResult> clsNRD535::Noiseblanker(int v) {
    const SendResult r = co_await settingCommand("N", RxSetting::NoiseBlanker, v);
    if (r) emit NoiseblankerChanged(v);
    co_return r;
}

QCoro::Task<std::optional<double>> clsNRD535::FrequencyA() {
    const auto s = co_await RxStatus();
    if (!s) co_return std::nullopt;
    co_return double(parseRxStatusString(*s)->hertz) / 1000.0;
}

QCoro::Task<bool> clsNRD535::FrequencyA(double kHz) {
    const auto hz = hertzDigits(kHz, 8);
    if (!hz) co_return false;
    if (const bool sent = co_await sendBracketed("F" + *hz); !sent) co_return false;
    emit FrequencyAChanged(kHz);
    co_return true;
}

QCoro::Task<SendResult> clsNRD535::Bandwidthcontrol(int v) {
    const auto d = fixedDigits(v, 4);
    if (!d || !receiverTakes(Model, RxSetting::BandwidthControl, v)) co_return Sent::Refused;
    if (const SendResult r = co_await sendPlain("W" + *d); !r) co_return r;
    co_await wire::pause(PauseMs);
    emit BandwidthcontrolChanged(v);
    co_return Sent::Yes;
}

QCoro::Task<SendResult> clsNRD535::PassBandShift(int v) {
    const auto d = signedDigits(v, 4);
    if (!d || !receiverTakes(Model, RxSetting::PassbandShift, v)) co_return Sent::Refused;
    if (const SendResult r = co_await sendPlain("P" + *d); !r) co_return r;
    co_await wire::pause(PauseMs);
    emit PassbandshiftChanged(v);
    co_return Sent::Yes;
}

QCoro::Task<std::optional<float>> clsNRD535::Smeter() {
    std::optional<float> s;
    const auto r = co_await query("M", "M###");
    if (r) s = smeter535(float(r->mid(1, 3).toInt()));
    co_return noted(s);
}

QCoro::Task<std::optional<QString>> clsNRD535::Memory(int ch) {
    const auto ccc = channelField(ch, Nrd535TopChannel);
    if (!ccc) co_return std::nullopt;
    std::optional<QString> record;
    const auto line = co_await lineRead("L" + *ccc + *ccc, 16);
    if (line) record = memoryFrom535Line(*line, ch);
    co_return noted(record);
}

QCoro::Task<bool> clsNRD535::Memory(int ch, QString record) {
    const auto cmd = memoryCommand535(ch, record);
    if (!cmd || !isRecordOf(record, Model)) co_return false;
    co_return co_await sendBracketed(*cmd);
}

QCoro::Task<bool> clsNRD535::Rx2Mem(int ch) {
    const auto ccc = channelField(ch, Nrd535TopChannel);
    if (!ccc) co_return false;
    co_return co_await sendBracketed("C" + *ccc);
}

QCoro::Task<bool> clsNRD535::Userdefs(int item, int v) {
    QByteArray cmd;
    switch (item) {
    case 0:  // relay mode
        if (v >= 0 && v <= 2) cmd = "U0" + *digitField(v);
        break;
    case 1:  // VBT bypass: the receiver's 0 means "on"
        if (v == 0 || v == 1) cmd = "U1" + *digitField(1 - v);
        break;
    case 2:  // CW BFO pitch in Hz
        if (const auto d = signedDigits(v, 4)) cmd = "U2" + *d;
        break;
    case 4:  // S-meter display
    case 6:  // SSB frequency display shift
    case 7:  // 10 Hz digit
    case 8:  // clock colon blinking
    case 9:  // key beep
        if (v == 0 || v == 1) cmd = "U" + *digitField(item) + *digitField(v);
        break;
    default:
        break;
    }
    if (cmd.isEmpty()) co_return false;
    co_return co_await sendBracketed(cmd);
}

std::optional<int> clsNRD535::Userdefs(int) const { return std::nullopt; }

} // namespace dovrane
