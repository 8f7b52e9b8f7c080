#include "drivers/nrd545/clsnrd545.h"

#include "drivers/memory_record.h"
#include "drivers/model_tables.h"
#include "drivers/nrd/nrd_codec.h"
#include "platform/wire.h"

#include <cstring>

namespace dovrane {

using namespace nrd;

namespace {

constexpr RxModel Model = RxModel::Nrd545;

// The number from position `from` (counted from 1) up to the reply's CR; the
// shape has already been checked, so only a sign and digits stand there.
std::optional<int> valueFrom(const QByteArray& reply, const char* shape, int from) {
    const int end = int(std::strlen(shape)) - 1;  // the CR
    return digitsValue(reply.mid(from - 1, end - from + 1));
}

} // namespace

clsNRD545::clsNRD545(CommPort& port, QObject* parent) : NrdDriver(port, parent) {}

const NrdDriver::Particulars& clsNRD545::particulars() const {
    static constexpr Particulars p{Model, "DD0", "U15", false};
    return p;
}

QCoro::Task<std::optional<int>> clsNRD545::plainLevel(QByteArray command, const char* shape, int from) {
    std::optional<int> v;
    const auto r = co_await query(command, shape);
    if (r) v = valueFrom(*r, shape, from);
    co_return noted(v);
}

QCoro::Task<std::optional<int>> clsNRD545::bracketedLevel(QByteArray command, const char* shape, int from) {
    std::optional<int> v;
    if (const bool held = co_await openBracket(); held) {
        const auto r = co_await query(command, shape);
        if (r) v = valueFrom(*r, shape, from);
    }
    co_await closeBracket();
    co_return noted(v);
}

QCoro::Task<SendResult> clsNRD545::settingCommand(QByteArray letters, RxSetting setting, int v) {
    const auto d = digitField(v);
    if (!d || !receiverTakes(Model, setting, v)) co_return Sent::Refused;
    co_return SendResult::wrote(co_await sendBracketed(letters + *d));
}

QCoro::Task<bool> clsNRD545::levelCommand(const char* letters, int v) {
    const auto d = fixedDigits(v, 3);
    if (!d) co_return false;
    co_return co_await sendBracketed(QByteArray(letters) + *d);
}

QCoro::Task<SendResult> clsNRD545::RttyOnOff(int v) {
    const SendResult r = co_await settingCommand("U23", RxSetting::Rtty, v);
    if (!r) co_return r;
    rttyTook(v);
    emit RttyonoffChanged(v);
    co_return r;
}

QCoro::Task<bool> clsNRD545::PowerOnOff(int v) {
    const auto d = onOffField(v);
    if (!d) co_return false;
    if (const bool sent = co_await sendBracketed("T" + *d); !sent) co_return false;
    emit PoweronoffChanged(v);
    co_return true;
}

QCoro::Task<std::optional<QString>> clsNRD545::RxStatus() {
    std::optional<QString> status;
    if (const bool shown = co_await openBracket() && co_await send("MM21"); shown) {
        co_await wire::pause(ShortPauseMs);
        if (const bool stored = co_await send("J1999"); stored) {
            co_await wire::pause(ShortPauseMs);
            if (const bool back = co_await send("MM21"); back) {
                co_await wire::pause(PauseMs);
                // Channel 999 now holds the tuned setting.
                const auto r = co_await query("L999999", "?999################\r");
                if (r) status = statusFrom545Line(*r);
            }
        }
    }
    co_await closeBracket();
    co_return noted(status);
}

QCoro::Task<SendResult> clsNRD545::RxStatus(QString s) {
    const auto cmd = statusCommand545(s);
    if (!cmd || !statusTaken(Model, s)) co_return Sent::Refused;
    if (const bool sent = co_await sendBracketed(*cmd); !sent) co_return Sent::NoAnswer;
    emit RxStatusChanged(s);
    co_return Sent::Yes;
}

QCoro::Task<std::optional<int>> clsNRD545::Attenuator() {
    const auto s = co_await RxStatus();
    if (!s) co_return std::nullopt;
    co_return parseRxStatusString(*s)->attenuator;
}

QCoro::Task<SendResult> clsNRD545::Attenuator(int v) {
    const SendResult r = co_await settingCommand("A", RxSetting::Attenuator, v);
    if (r) emit AttenuatorChanged(v);
    co_return r;
}

QCoro::Task<SendResult> clsNRD545::Bandwidth(int v) {
    const SendResult r = co_await settingCommand("B", RxSetting::Filter, v);
    if (r) emit BandwidthChanged(v);
    co_return r;
}

QCoro::Task<std::optional<int>> clsNRD545::Bandwidthcontrol() { return plainLevel("W", "W###\r", 2); }

QCoro::Task<std::optional<int>> clsNRD545::Bandwidthcontrolxxx() { return bracketedLevel("W", "W###\r", 2); }

QCoro::Task<SendResult> clsNRD545::Bandwidthcontrol(int v) {
    const auto d = fixedDigits(v, 3);
    if (!d || !receiverTakes(Model, RxSetting::BandwidthControl, v)) co_return Sent::Refused;
    if (const SendResult r = co_await sendPlain("W" + *d); !r) co_return r;
    emit BandwidthcontrolChanged(v);
    co_return Sent::Yes;
}

QCoro::Task<std::optional<int>> clsNRD545::Mode() {
    const auto s = co_await RxStatus();
    if (!s) co_return std::nullopt;
    co_return parseRxStatusString(*s)->mode;
}

QCoro::Task<SendResult> clsNRD545::Mode(int v) {
    const SendResult r = co_await settingCommand("D", RxSetting::Mode, v);
    if (r) emit ModeChanged(v);
    co_return r;
}

QCoro::Task<SendResult> clsNRD545::Ecss(int v) {
    const SendResult r = co_await settingCommand("CC", RxSetting::Ecss, v);
    if (r) emit EcssChanged(v);
    co_return r;
}

QCoro::Task<std::optional<int>> clsNRD545::Agcspeed() {
    std::optional<int> v;
    const auto r = co_await query("NN", "NN###\r");
    if (r) v = agcFactor545(r->mid(2, 3).toInt());
    co_return noted(v);
}

QCoro::Task<SendResult> clsNRD545::Agcspeed(int v) {
    // 0 switches the AGC off; the others set its time constant.
    QByteArray cmd;
    if (v == 0) cmd = "G2";
    else if (const auto d = v > 0 ? fixedDigits(qint64(v) * 10, 3) : std::nullopt) cmd = "NN" + *d;
    if (cmd.isEmpty() || !receiverTakes(Model, RxSetting::Agc, v)) co_return Sent::Refused;
    if (const bool sent = co_await sendBracketed(cmd); !sent) co_return Sent::NoAnswer;
    emit AgcspeedChanged(v);
    co_return Sent::Yes;
}

QCoro::Task<std::optional<double>> clsNRD545::FrequencyA() {
    std::optional<double> kHz;
    // Dropping the input right before the query keeps anything the
    // receiver said to "H1" out of the reply.
    if (const bool held = co_await openBracket(); held) {
        const auto r = co_await query("F", "F##########\r");
        if (r) kHz = double(r->mid(3, 8).toLongLong()) / 1000.0;
    }
    co_await closeBracket();
    co_return noted(kHz);
}

QCoro::Task<bool> clsNRD545::FrequencyA(double kHz) {
    const auto hz = hertzDigits(kHz, 10);
    if (!hz) co_return false;
    if (const bool sent = co_await sendBracketed("F" + *hz); !sent) co_return false;
    emit FrequencyAChanged(kHz);
    co_return true;
}

QCoro::Task<bool> clsNRD545::FreqOrChan(int) { return sendBracketed("MM21"); }

QCoro::Task<std::optional<int>> clsNRD545::PassBandShift() { return plainLevel("P", "P+###\r", 2); }

QCoro::Task<std::optional<int>> clsNRD545::PassBandShiftxxx() { return bracketedLevel("P", "P+###\r", 2); }

QCoro::Task<SendResult> clsNRD545::PassBandShift(int v) {
    const auto d = signedDigits(v, 3);
    if (!d || !receiverTakes(Model, RxSetting::PassbandShift, v)) co_return Sent::Refused;
    if (const SendResult r = co_await sendPlain("P" + *d); !r) co_return r;
    emit PassbandshiftChanged(v);
    co_return Sent::Yes;
}

QCoro::Task<std::optional<int>> clsNRD545::Ifgain() { return plainLevel("HH", "HH###\r", 3); }

QCoro::Task<bool> clsNRD545::Ifgain(int v) {
    if (const bool sent = co_await levelCommand("HH", v); !sent) co_return false;
    emit IfgainChanged(v);
    co_return true;
}

QCoro::Task<std::optional<int>> clsNRD545::Squelch() { return plainLevel("LL", "LL###\r", 3); }

QCoro::Task<bool> clsNRD545::Squelch(int v) {
    if (const bool sent = co_await levelCommand("LL", v); !sent) co_return false;
    emit SquelchChanged(v);
    co_return true;
}

QCoro::Task<std::optional<QString>> clsNRD545::Memory(int ch) {
    const auto ccc = channelField(ch, Nrd545TopChannel);
    if (!ccc) co_return std::nullopt;
    std::optional<QString> record;
    const auto line = co_await lineRead("L" + *ccc + *ccc, 21);
    if (line) record = memoryFrom545Line(*line, ch);
    co_return noted(record);
}

QCoro::Task<bool> clsNRD545::Memory(int ch, QString record) {
    const auto cmd = memoryCommand545(ch, record);
    if (!cmd || !isRecordOf(record, Model)) co_return false;
    co_return co_await sendBracketed(*cmd);
}

QCoro::Task<bool> clsNRD545::Rx2Mem(int ch) {
    const auto ccc = channelField(ch, Nrd545TopChannel);
    if (!ccc) co_return false;
    co_return co_await sendBracketed("C" + *ccc);
}

QCoro::Task<std::optional<float>> clsNRD545::Smeter() {
    std::optional<float> s;
    const auto r = co_await query("M", "M###\r");
    if (r) s = smeter545(float(r->mid(1, 3).toInt()));
    co_return noted(s);
}

QCoro::Task<std::optional<int>> clsNRD545::Tone() { return plainLevel("KK", "KK###\r", 3); }

QCoro::Task<bool> clsNRD545::Tone(int v) {
    if (const bool sent = co_await levelCommand("KK", v); !sent) co_return false;
    emit ToneChanged(v);
    co_return true;
}

QCoro::Task<std::optional<int>> clsNRD545::Volume() { return plainLevel("JJ", "JJ###\r", 3); }

QCoro::Task<bool> clsNRD545::Volume(int v) {
    if (const bool sent = co_await levelCommand("JJ", v); !sent) co_return false;
    emit VolumeChanged(v);
    co_return true;
}

QCoro::Task<bool> clsNRD545::Userdefs(int item, int v) {
    std::optional<QByteArray> value;
    switch (item) {
    case 1: case 2: case 4: case 10: case 11: case 12: case 18: case 19:
    case 24: case 25: case 26: case 27: case 28: case 31: case 32:
        value = onOffField(v);
        break;
    case 3:  // tuning steps (kHz)
        if (v >= 0 && v <= 3) value = digitField(v);
        break;
    case 8: case 9: case 13:  // pulses per turn, S-meter display, relay mode
        if (v >= 0 && v <= 2) value = digitField(v);
        break;
    case 14:  // CW BFO pitch
        value = signedDigits(v, 4);
        break;
    case 20:  // scan time
        value = fixedDigits(v, 2);
        break;
    case 21: case 22:  // sweep time, scan auto-stop time
        value = fixedDigits(v, 3);
        break;
    default:
        break;
    }
    if (!value) co_return false;
    co_return co_await sendBracketed("U" + *fixedDigits(item, 2) + *value);
}

QCoro::Task<bool> clsNRD545::nrbc(int sel, int v) {
    std::optional<QByteArray> cmd;
    if (sel == 0) {
        if (const auto d = digitField(v)) cmd = "BB" + *d;
    } else if (sel == 1) {
        if (const auto d = fixedDigits(v, 3)) cmd = "U29" + *d;
    } else if (sel == 2) {
        if (const auto d = fixedDigits(v, 3)) cmd = "U30" + *d;
    }
    if (!cmd) co_return false;
    co_return co_await sendBracketed(*cmd);
}

QCoro::Task<SendResult> clsNRD545::nb(int sel, int v) {
    if (sel == 0) co_return co_await settingCommand("N", RxSetting::NoiseBlanker, v);
    const auto d = sel == 1 ? fixedDigits(v, 3) : std::nullopt;
    if (!d) co_return Sent::Refused;
    co_return SendResult::wrote(co_await sendBracketed("FF" + *d));
}

QCoro::Task<std::optional<int>> clsNRD545::nb(int sel) {
    if (sel == 0) co_return co_await bracketedLevel("N", "N#\r", 2);
    if (sel == 1) co_return co_await bracketedLevel("FF", "FF###\r", 3);
    co_return std::nullopt;
}

QCoro::Task<bool> clsNRD545::nt(int sel, int v) {
    std::optional<QByteArray> cmd;
    if (sel == 0) {
        if (const auto d = digitField(v)) cmd = "EE" + *d;
    } else if (sel == 1) {
        if (const auto d = signedDigits(v, 4)) cmd = "GG" + *d;
    }
    if (!cmd) co_return false;
    co_return co_await sendBracketed(*cmd);
}

QCoro::Task<std::optional<int>> clsNRD545::nt(int sel) {
    if (sel == 1) co_return co_await bracketedLevel("GG", "GG+####\r", 3);
    co_return std::nullopt;
}

} // namespace dovrane
