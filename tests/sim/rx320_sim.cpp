/*
 * Simulates the RX-320 on the shared pseudo-terminal base. onByte gathers bytes into fixed-length
 * frames whose size is set by the first byte. handle checks the closing CR, records the frame and
 * updates the settings under stateMutex_; any answer goes out through reply() after the lock is
 * released. tunedKHzLocked turns the coarse, fine and BFO factors, the mode and the reference
 * error back into the listened frequency, which both the "N" log line and the "X" reading use.
 * Unknown letters and out-of-range values count as protocol errors and change no setting.
 */
#include "sim/rx320_sim.h"

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace dovrane::sim {

namespace {

// Registered during static initialisation; makeSim lowercases the name it is given, so "RX320"
// finds this too.
static SimRegistration reg("rx320", [] { return std::make_unique<Rx320Sim>(); });

constexpr char CR = '\r';
// Indexed by the filter number from "W"; handle rejects numbers above 33 before it indexes.
constexpr int FilterWidthsHz[34] = {6000, 5700, 5400, 5100, 4800, 4500, 4200, 3900, 3600, 3300, 3000, 2850,
                                    2700, 2550, 2400, 2250, 2100, 1950, 1800, 1650, 1500, 1350, 1200, 1050,
                                    900,  750,  675,  600,  525,  450,  375,  330,  300,  8000};
const char* const ModeNames[4] = {"AM", "USB", "LSB", "CW"};

// Every command has a fixed length by its letter; parameter bytes may be CR,
// so the frame cannot be split at CRs.
int frameSizeFor(uint8_t letter) {
    // The size counts the letter and the closing CR, so "N" carries six parameter bytes; 0 marks a
    // byte that cannot start a command.
    switch (letter) {
    case 'N': return 8;
    case 'W':
    case 'M':
    case 'G': return 3;
    case 'V':
    case 'A':
    case 'C': return 4;
    case '?':
    case 'X': return 2;
    default: return 0;
    }
}

QString hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

// Without the cast, a parameter byte above 127 would read as negative where char is signed.
int u8(const QByteArray& b, int i) { return uint8_t(b[i]); }

} // namespace

Rx320Sim::Rx320Sim() = default;

Rx320Sim::~Rx320Sim() {
    // The peer thread calls onByte; it must end before this object does.
    stop();
}

Rx320SimState Rx320Sim::state() const {
    std::lock_guard lock(stateMutex_);
    return state_;
}

std::optional<double> Rx320Sim::tunedKHz(int cwPassbandShiftHz) const {
    std::lock_guard lock(stateMutex_);
    return tunedKHzLocked(cwPassbandShiftHz);
}

std::optional<double> Rx320Sim::tunedKHzLocked(int cwPassbandShiftHz) const {
    if (!state_.tuned) return std::nullopt;
    // Example: coarse 18004 with fine 0 gives lo = 4 × 2500 = 10000 Hz, and each 5.46 fine steps
    // add one hertz.
    const double lo = (state_.coarse - 18000) * 2500.0 + state_.fine / 5.46;
    double carrier = 0;
    if (state_.mode == 3) {
        carrier = lo + 1250 + cwPassbandShiftHz;
    } else {
        // BFO = Int((offset + 8000) * 2.73), and the offset is a whole or half
        // hertz, so exactly one half-hertz step fits the BFO factor.
        const double offset = std::ceil(2.0 * state_.bfo / 2.73 - 1e-6) / 2.0 - 8000;
        carrier = state_.mode == 1 ? lo + 1250 - offset : lo + 1250 + offset;
    }
    // Example: with c5 10 and c15 30, a 10 MHz carrier has an error of 10 + 20 × 0.5 = 20 Hz and
    // reads 9999.980 kHz.
    const double error = errC5_ + (errC15_ - errC5_) * (carrier - 5e6) / 1e7;
    return (carrier - error) / 1000.0;
}

QList<QByteArray> Rx320Sim::commands() const {
    std::lock_guard lock(stateMutex_);
    return commands_;
}

void Rx320Sim::clearCommands() {
    std::lock_guard lock(stateMutex_);
    commands_.clear();
}

int Rx320Sim::protocolErrors() const {
    std::lock_guard lock(stateMutex_);
    return protocolErrors_;
}

void Rx320Sim::setSmeterReading(int n) {
    std::lock_guard lock(stateMutex_);
    smeterReading_ = std::clamp(n, 0, 65535);
}

void Rx320Sim::setFirmware(const QByteArray& text) {
    std::lock_guard lock(stateMutex_);
    firmware_ = text;
}

void Rx320Sim::setFirmwareDelayMs(int ms) {
    std::lock_guard lock(stateMutex_);
    firmwareDelayMs_ = ms;
}

void Rx320Sim::setReferenceError(double c5, double c15) {
    std::lock_guard lock(stateMutex_);
    errC5_ = c5;
    errC15_ = c15;
}

void Rx320Sim::inject(const QByteArray& bytes) { reply(bytes); }

int Rx320Sim::smeterNow() const {
    const std::optional<double> f = tunedKHzLocked(0);
    const std::optional<double> s = f ? curveLevel(*f) : std::nullopt;
    // With no tuned frequency or no curve, the value from setSmeterReading goes out. Otherwise S9
    // gives exp(9 / 1.4) ≈ 619, and any level at or below 0 gives 1.
    if (!s) return smeterReading_;
    // The program reads 1.4 x ln(reading).
    return int(std::clamp(std::lround(std::exp(std::max(*s, 0.0) / 1.4)), 1L, 65535L));
}

void Rx320Sim::onByte(uint8_t byte) {
    QByteArray complete;
    {
        std::lock_guard lock(stateMutex_);
        // An unknown first byte is reported and dropped, and frame_ stays empty, so the next byte
        // is again read as a command letter.
        if (frame_.isEmpty()) {
            frameSize_ = frameSizeFor(byte);
            if (frameSize_ == 0) {
                protocolError(QStringLiteral("unknown command byte"), QByteArray(1, char(byte)));
                return;
            }
        }
        frame_ += char(byte);
        if (frame_.size() < frameSize_) return;
        // The swap leaves frame_ empty for the next command; handle takes stateMutex_ itself.
        complete.swap(frame_);
    }
    handle(complete);
}

void Rx320Sim::protocolError(const QString& what, const QByteArray& bytes) {
    std::lock_guard lock(stateMutex_);
    ++protocolErrors_;
    log(QStringLiteral("protocol error: %1 [%2]").arg(what, hex(bytes)));
}

void Rx320Sim::handle(const QByteArray& f) {
    // Only the last byte must be CR, because earlier parameter bytes may also be CR. A frame that
    // fails this check is not added to commands_.
    if (f.back() != CR) {
        protocolError(QStringLiteral("command not ended by CR"), f);
        return;
    }
    QByteArray answer;
    int answerDelayMs = 0;
    {
        std::lock_guard lock(stateMutex_);
        // The frame is recorded before its values are checked, so commands() also holds frames
        // that then count as protocol errors.
        commands_ << f;
        switch (f[0]) {
        case 'N': {
            state_.tuned = true;
            state_.coarse = u8(f, 1) * 256 + u8(f, 2);
            state_.fine = u8(f, 3) * 256 + u8(f, 4);
            state_.bfo = u8(f, 5) * 256 + u8(f, 6);
            const double khz = *tunedKHzLocked(0);
            log(QStringLiteral("N [%1] coarse %2 fine %3 bfo %4: %5 kHz %6")
                    .arg(hex(f))
                    .arg(state_.coarse)
                    .arg(state_.fine)
                    .arg(state_.bfo)
                    .arg(khz, 0, 'f', 3)
                    .arg(QString::fromLatin1(ModeNames[state_.mode])));
            break;
        }
        case 'W': {
            const int n = u8(f, 1);
            if (n > 33) {
                protocolError(QStringLiteral("no such filter"), f);
                break;
            }
            state_.filter = n;
            log(QStringLiteral("W filter %1 (%2 Hz)").arg(n).arg(FilterWidthsHz[n]));
            break;
        }
        case 'M': {
            // The mode arrives as an ASCII digit, so '2' becomes 2 (LSB).
            const int m = u8(f, 1) - '0';
            if (m < 0 || m > 3) {
                protocolError(QStringLiteral("no such mode"), f);
                break;
            }
            state_.mode = m;
            log(QStringLiteral("M mode %1 (%2)").arg(m).arg(QString::fromLatin1(ModeNames[m])));
            break;
        }
        case 'G': {
            const int a = u8(f, 1) - '0';
            if (a < 1 || a > 3) {
                protocolError(QStringLiteral("no such AGC speed"), f);
                break;
            }
            state_.agc = a;
            log(QStringLiteral("G AGC %1").arg(a));
            break;
        }
        case 'V':
        case 'A': {
            const int att = u8(f, 2);
            // The first parameter byte must be exactly 127 and the level 0..63; speaker ("V") and
            // line out ("A") share this check.
            if (u8(f, 1) != 127 || att > 63) {
                protocolError(QStringLiteral("bad attenuation"), f);
                break;
            }
            const bool speaker = f[0] == 'V';
            (speaker ? state_.speakerAtt : state_.lineAtt) = att;
            log(QStringLiteral("%1 attenuation %2").arg(speaker ? "V speaker" : "A line out").arg(att));
            break;
        }
        case 'C':
            // Both audio outputs at once, as other control programs set them;
            // this program sets each on its own, and the effect is not modelled.
            log(QStringLiteral("C [%1] audio attenuation: not simulated").arg(hex(f)));
            break;
        case '?':
            answer = firmware_;
            // The delay is slept after the lock is released, but on the thread handling bytes, so
            // no later byte is handled until the answer has gone.
            answerDelayMs = firmwareDelayMs_;
            log(QStringLiteral("? firmware"));
            break;
        case 'X': {
            answer = QByteArray("X");
            const int reading = smeterNow();
            // High byte first: a reading of 619 goes out as 0x02 0x6B between "X" and CR.
            answer += char(uint8_t(reading >> 8));
            answer += char(uint8_t(reading & 0xFF));
            answer += CR;
            log(QStringLiteral("X signal reading %1").arg(reading));
            break;
        }
        }
    }
    if (answerDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answerDelayMs));
    if (!answer.isEmpty()) reply(answer);
}

} // namespace dovrane::sim
