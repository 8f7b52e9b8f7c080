/*
 * Provides the program-wide receiver operations used outside the tool windows: quiet and checked
 * tuning, reading the frequency and mode, applying a mode letter, and taking frequency reports off
 * the serial line. One set of welcome drivers is kept, tied to the receiver type and line
 * generation they were made for. ensureDriver remakes it when either changes, and every operation
 * that talks to a driver calls ensureDriver first. The panel registered through setOpenPanel is
 * told of each frequency and setting that went out. Serial input builds up in g_term between
 * received signals until a complete line carries a frequency. resetFacade clears all of this
 * state.
 */
#include "shell/facade.h"
#include "receiver/receiver.h"
#include "drivers/ar7030/clsar7030.h"
#include "drivers/model_tables.h"
#include "drivers/nrd535/clsnrd535.h"
#include "drivers/nrd545/clsnrd545.h"
#include "drivers/rx320/clsrx320.h"
#include "drivers/rx320/rx320_state.h"
#include "platform/dialogs.h"
#include "shell/globals.h"
#include "shell/mode_letter.h"
#include "shell/quiet_tune.h"
#include "platform/number_text.h"
#include "platform/wire.h"

#include <QPointer>
#include <QVariant>
#include <vector>

namespace dovrane {

namespace {

const QString kOutsideRange = QStringLiteral("Frequency outside range");
const QString kInputError = QStringLiteral("Input Error");

// Only one panel at a time; clearOpenPanel clears it only when it is that same panel, so a panel
// closing late does not unregister the one that replaced it.
PanelHandlers* g_panel = nullptr;
// Holds the unfinished tail of serial input after the last CR, carried over to the next getfreq.
QByteArray g_term;

// The welcome window's driver objects, children of the receiver, each
// speaking on the line the receiver had when it was made.
struct WelcomeDrivers {
    QPointer<clsAR7030> AR7030A;
    QPointer<clsNRD535> NRD535A;
    QPointer<clsRX320> RX320A;
    QPointer<clsNRD545> NRD545A;
    // The receiver's line generation when the drivers were made; type -1 means none exist.
    quint64 line = 0;
    int type = -1;
};
WelcomeDrivers g_drivers;

bool driverReady() {
    const WelcomeDrivers& d = g_drivers;
    // The drivers are stale when the type has changed or the receiver's line has been replaced
    // since they were made.
    if (d.type != RxType || d.line != receiver().lineGeneration()) return false;
    switch (RxType) {
    case int(RxModel::Ar7030): return !d.AR7030A.isNull();
    case int(RxModel::Nrd535): return !d.NRD535A.isNull();
    case int(RxModel::Rx320): return !d.RX320A.isNull();
    case int(RxModel::Nrd545): return !d.NRD545A.isNull();
    default: return false;
    }
}

// The driver of RxType, made on the receiver's line when there is none yet.
bool ensureDriver() {
    if (RxType < 1 || RxType > 4) return false;
    // Checked again after creating, so a creation that left no driver still reports false.
    if (!driverReady()) createWelcomeDriver(RxType);
    return driverReady();
}

QCoro::Task<bool> sendFrequency(double f) {
    switch (RxType) {
    // Callers run ensureDriver first; the pointer of RxType is used without a check.
    case int(RxModel::Ar7030): co_return co_await g_drivers.AR7030A->FrequencyA(f);
    case int(RxModel::Nrd535): co_return co_await g_drivers.NRD535A->FrequencyA(f);
    case int(RxModel::Rx320): co_return co_await g_drivers.RX320A->FrequencyA(f);
    case int(RxModel::Nrd545): co_return co_await g_drivers.NRD545A->FrequencyA(f);
    default: co_return false;
    }
}

QCoro::Task<std::optional<double>> readFrequency() {
    switch (RxType) {
    case int(RxModel::Ar7030): co_return co_await g_drivers.AR7030A->FrequencyA();
    case int(RxModel::Nrd535): co_return co_await g_drivers.NRD535A->FrequencyA();
    // The RX-320 value comes from the receiver's kept state, with no driver call.
    case int(RxModel::Rx320): co_return receiver().rx320().freq;
    case int(RxModel::Nrd545): co_return co_await g_drivers.NRD545A->FrequencyA();
    default: co_return std::nullopt;
    }
}

// One setting of SetRx2mfa: which member, and the value sent.
enum class Member { Mode, Bandwidth, Agcspeed };
struct Setting {
    Member member;
    int value;
};

// What the driver answered: a setting the receiver does not take is refused
// by the driver's gate with nothing sent.
QCoro::Task<SendResult> sendSetting(Setting s) {
    const int v = s.value;
    switch (RxModel(RxType)) {
    case RxModel::Ar7030:
        switch (s.member) {
        case Member::Mode: co_return co_await g_drivers.AR7030A->Mode(v);
        case Member::Bandwidth: co_return co_await g_drivers.AR7030A->Bandwidth(v);
        case Member::Agcspeed: co_return co_await g_drivers.AR7030A->Agcspeed(v);
        }
        break;
    case RxModel::Nrd535:
        switch (s.member) {
        case Member::Mode: co_return co_await g_drivers.NRD535A->Mode(v);
        case Member::Bandwidth: co_return co_await g_drivers.NRD535A->Bandwidth(v);
        case Member::Agcspeed: co_return co_await g_drivers.NRD535A->Agcspeed(v);
        }
        break;
    case RxModel::Rx320:
        switch (s.member) {
        case Member::Mode: co_return co_await g_drivers.RX320A->Mode(v);
        case Member::Bandwidth: co_return co_await g_drivers.RX320A->Bandwidth(v);
        case Member::Agcspeed: co_return co_await g_drivers.RX320A->Agcspeed(v);
        }
        break;
    case RxModel::Nrd545:
        // The NRD-545 takes only Mode here; Bandwidth and Agcspeed fall through to Refused, which
        // SetRx2mfa skips.
        if (s.member == Member::Mode) co_return co_await g_drivers.NRD545A->Mode(v);
        break;
    case RxModel::None: break;
    }
    co_return Sent::Refused;
}

void showSetting(const Setting& s) {
    if (!g_panel) return;
    switch (s.member) {
    case Member::Mode: g_panel->modeChanged(s.value); break;
    case Member::Bandwidth: g_panel->bandwidthChanged(s.value); break;
    case Member::Agcspeed: g_panel->agcspeedChanged(s.value); break;
    }
}

// An AR7030 filter place from the settings.
Setting ar7030Filter(int settingIndex) {
    // The filter place is the settings entry rounded with vbRound.
    return Setting{Member::Bandwidth, int(vbRound(double(Settings[size_t(settingIndex)])))};
}

// What a mode letter sends, in order, for RxType.
std::vector<Setting> settingsFor(QChar letter) {
    using M = Member;
    // A letter outside Latin-1 becomes 0 and matches no case, giving an empty list.
    const char c = letter.toLatin1();
    std::vector<Setting> out;
    auto add = [&](std::initializer_list<Setting> list) {
        for (const Setting& s : list) out.push_back(s);
    };
    switch (RxType) {
    case int(RxModel::Ar7030):
        // Each letter gives the settings in the order they are sent; an unknown letter gives none,
        // so nothing is sent.
        switch (c) {
        case 'A': add({Setting{M::Mode, 1}, ar7030Filter(14), Setting{M::Agcspeed, 0}}); break;
        case 'U': add({Setting{M::Mode, 7}, ar7030Filter(15), Setting{M::Agcspeed, 2}}); break;
        case 'L': add({Setting{M::Mode, 6}, ar7030Filter(15), Setting{M::Agcspeed, 2}}); break;
        case 'C': add({Setting{M::Mode, 5}, ar7030Filter(16), Setting{M::Agcspeed, 0}}); break;
        case 'F': add({Setting{M::Mode, 3}, ar7030Filter(17)}); break;
        case 'D': add({Setting{M::Mode, 4}, ar7030Filter(15), Setting{M::Agcspeed, 0}}); break;
        default: break;
        }
        break;
    case int(RxModel::Nrd535): {
        // CW on the narrow filter where the receiver has it.
        const int cwFilter = receiverTakes(RxModel::Nrd535, RxSetting::Filter, 2) ? 2 : 1;
        switch (c) {
        case 'A': add({Setting{M::Mode, 4}, Setting{M::Bandwidth, 0}, Setting{M::Agcspeed, 1}}); break;
        case 'U': add({Setting{M::Mode, 2}, Setting{M::Bandwidth, 1}, Setting{M::Agcspeed, 0}}); break;
        case 'L': add({Setting{M::Mode, 3}, Setting{M::Bandwidth, 1}, Setting{M::Agcspeed, 0}}); break;
        case 'C': add({Setting{M::Mode, 1}, Setting{M::Bandwidth, cwFilter}, Setting{M::Agcspeed, 1}}); break;
        case 'F': add({Setting{M::Mode, 5}, Setting{M::Bandwidth, 3}}); break;
        case 'D': add({Setting{M::Mode, 6}, Setting{M::Bandwidth, 1}, Setting{M::Agcspeed, 1}}); break;
        default: break;
        }
        break;
    }
    // The RX-320 has no F or D letter; those yield an empty list.
    case int(RxModel::Rx320):
        switch (c) {
        case 'A': add({Setting{M::Mode, 0}, Setting{M::Bandwidth, 2}, Setting{M::Agcspeed, 3}}); break;
        case 'U': add({Setting{M::Mode, 1}, Setting{M::Bandwidth, 10}, Setting{M::Agcspeed, 1}}); break;
        case 'L': add({Setting{M::Mode, 2}, Setting{M::Bandwidth, 10}, Setting{M::Agcspeed, 1}}); break;
        case 'C': add({Setting{M::Mode, 3}, Setting{M::Bandwidth, 23}, Setting{M::Agcspeed, 3}}); break;
        default: break;
        }
        break;
    case int(RxModel::Nrd545):
        switch (c) {
        case 'A': add({Setting{M::Mode, 4}}); break;
        case 'U': add({Setting{M::Mode, 2}}); break;
        case 'L': add({Setting{M::Mode, 3}}); break;
        case 'C': add({Setting{M::Mode, 1}}); break;
        case 'F': add({Setting{M::Mode, 5}}); break;
        case 'D': add({Setting{M::Mode, 0}}); break;
        default: break;
        }
        break;
    default: break;
    }
    return out;
}

// The frequency of one complete report line (without its CR), or nothing
// when the line is too short or the eight places are not all digits.
std::optional<double> reportFrequency(const QByteArray& line, int rxType) {
    int after = 0;   // characters that follow the eight digits
    if (rxType == int(RxModel::Nrd535)) after = 1;
    else if (rxType == int(RxModel::Nrd545)) after = 3;
    else return std::nullopt;
    // For example, an NRD-535 line of 12 characters takes mid(3, 8), which skips its one trailing
    // character; digits "00612500" give 612500 / 1000 = 612.5.
    if (line.size() < 8 + after) return std::nullopt;
    const QByteArray digits = line.mid(line.size() - after - 8, 8);
    for (char ch : digits)
        if (ch < '0' || ch > '9') return std::nullopt;
    return digits.toLongLong() / 1000.0;
}

void capBuffer(QByteArray& term) {
    // Keeps only the newest ReceiveBufferLimit bytes and drops the oldest.
    if (term.size() > ReceiveBufferLimit) term.remove(0, term.size() - ReceiveBufferLimit);
}

} // namespace

void setOpenPanel(PanelHandlers* panel) { g_panel = panel; }
void clearOpenPanel(PanelHandlers* panel) {
    if (g_panel == panel) g_panel = nullptr;
}
PanelHandlers* openPanel() { return g_panel; }

void createWelcomeDriver(int rxType) {
    // Releasing first leaves at most one driver, matched to the type made below.
    releaseWelcomeDrivers();
    if (rxType < 1 || rxType > 4) return;
    WelcomeDrivers& d = g_drivers;
    switch (rxType) {
    // The receiver is passed when each driver is made, unlike the sampler's drivers.
    case int(RxModel::Ar7030): d.AR7030A = receiver().newAR7030(&receiver()); break;
    case int(RxModel::Nrd535): d.NRD535A = receiver().newNRD535(&receiver()); break;
    case int(RxModel::Rx320): d.RX320A = receiver().newRX320(&receiver()); break;
    case int(RxModel::Nrd545): d.NRD545A = receiver().newNRD545(&receiver()); break;
    default: break;
    }
    d.line = receiver().lineGeneration();
    d.type = rxType;
}

void releaseWelcomeDrivers() {
    WelcomeDrivers& d = g_drivers;
    // An operation of theirs may still be on the wire.
    receiver().retire(d.AR7030A.data());
    receiver().retire(d.NRD535A.data());
    receiver().retire(d.RX320A.data());
    receiver().retire(d.NRD545A.data());
    // Resets the type to -1 and the line to 0, so driverReady is false until the next creation.
    d = WelcomeDrivers{};
}

QCoro::Task<TuneResult> tuneQuietly(double freq) {
    if (RxType < 1 || RxType > 4) co_return TuneResult::NoReceiver;
    // An unset range (FreqMax 0) rejects every frequency; range is checked before any driver is
    // made.
    if (!(FreqMax > 0 && FreqMin <= freq && freq <= FreqMax)) co_return TuneResult::OutOfRange;
    if (!ensureDriver()) co_return TuneResult::NoReceiver;
    if (const bool sent = co_await sendFrequency(freq); !sent) co_return TuneResult::Failed;
    // The panel shows the frequency only after the send went out.
    if (g_panel) g_panel->frequencyAChanged(freq);
    co_return TuneResult::Tuned;
}

QCoro::Task<bool> Change2FreqA(double freq) {
    const TuneResult r = co_await tuneQuietly(freq);
    // Only OutOfRange shows a box; Failed and NoReceiver are silent, and the result is true only
    // when tuned.
    if (r == TuneResult::OutOfRange)
        dialogs::message(kOutsideRange, dialogs::Buttons::Ok, dialogs::Icon::Exclamation, kInputError);
    co_return r == TuneResult::Tuned;
}

QCoro::Task<QString> ConvertRx2mfa() {
    std::optional<int> mode;
    switch (RxType) {
    case int(RxModel::Rx320): mode = receiver().rx320().mode; break;
    case int(RxModel::Ar7030):
        if (ensureDriver()) mode = co_await g_drivers.AR7030A->Mode();
        break;
    case int(RxModel::Nrd535):
        if (ensureDriver()) mode = co_await g_drivers.NRD535A->Mode();
        break;
    case int(RxModel::Nrd545):
        if (ensureDriver()) mode = co_await g_drivers.NRD545A->Mode();
        break;
    default: break;
    }
    // An empty string when no mode was read.
    co_return mode ? modeLetterFor(RxType, *mode) : QString();
}

QCoro::Task<> SetRx2mfa(QString& letter) {
    // The letter is only touched before the first wait: the caller need not
    // keep it.
    letter = letter.toUpper();
    // An empty letter or one longer than a character sends nothing.
    if (letter.size() != 1) co_return;
    const std::vector<Setting> settings = settingsFor(letter.at(0));
    if (settings.empty() || !ensureDriver()) co_return;
    for (const Setting& s : settings) {
        // A setting the receiver does not take (a filter place it lacks) is
        // left as it is; what did not go out is not shown, and after a write
        // that failed nothing more is sent.
        const SendResult sent = co_await sendSetting(s);
        // A refused setting is skipped; a failed one ends the sequence.
        if (sent.refused()) continue;
        if (!sent) co_return;
        showSetting(s);
    }
}

QCoro::Task<std::optional<double>> Update2RxFreq() {
    // No receiver gives 0.0 rather than nothing; the RX-320 needs no driver, since readFrequency
    // takes its kept state.
    if (RxType < 1 || RxType > 4) co_return 0.0;
    if (RxType != 3 && !ensureDriver()) co_return std::nullopt;
    const std::optional<double> f = co_await readFrequency();
    if (f && g_panel) g_panel->frequencyAChanged(*f);
    co_return f;
}

QCoro::Task<> Update4RxFreq() { (void)co_await Update2RxFreq(); }

void getfreq(QByteArray& term, const QByteArray& s) {
    term.append(s);
    // Only complete lines, up to the last CR, are parsed; whatever follows stays in the buffer.
    const qsizetype lastCr = term.lastIndexOf('\r');
    if (lastCr < 0) {
        capBuffer(term);
        return;
    }
    const QList<QByteArray> lines = term.left(lastCr).split('\r');
    term.remove(0, lastCr + 1);
    capBuffer(term);

    std::optional<double> f;
    // The newest line is tried first, and the search stops at the first valid frequency.
    for (auto it = lines.crbegin(); it != lines.crend() && !f; ++it) f = reportFrequency(*it, RxType);
    if (f) {
        TrackFreq = *f;
        if (g_panel) g_panel->frequencyAChanged(TrackFreq);
    }
    // Called for every batch that held a CR, even when no frequency was found.
    updatetracking();
}

void Comm1_OnComm() {
    if (!CommRxEnabled) return;
    const QByteArray data = receiver().readAll();
    if (!data.isEmpty()) getfreq(g_term, data);
}

void attachSerialReceive() {
    static const char* kAttached = "dovraneSerialReceive";
    Receiver& rx = receiver();
    // The property on the receiver keeps the signal from being connected twice.
    if (rx.property(kAttached).toBool()) return;
    rx.setProperty(kAttached, true);
    QObject::connect(&rx, &Receiver::received, &rx, [] { Comm1_OnComm(); });
}

QByteArray& receiveBuffer() { return g_term; }

void updatetracking() {
    if (updatetrackingHandler) updatetrackingHandler();
}

// The panel, buffer and tracking handler are cleared after the drivers are released.
void resetFacade() {
    releaseWelcomeDrivers();
    g_panel = nullptr;
    g_term.clear();
    updatetrackingHandler = nullptr;
}

} // namespace dovrane
