/*
 * Runs a simulated receiver on a PtyPeer. The peer's thread hands each byte to the subclass's
 * onByte unless the fault is Off. Every answer goes back through reply, which applies the fault
 * mode and the stop-answering budget. stateMutex_ guards the state, faults and curve, while
 * logMutex_ guards only the log, which keeps its newest 10000 lines. A registry maps model names
 * to the factories that makeSim calls.
 */
#include "sim/sim_receiver.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <unistd.h>
#include <random>
#include <thread>

namespace dovrane::sim {

SimReceiver::~SimReceiver() { stop(); }

bool SimReceiver::start() {
    {
        std::lock_guard lock(stateMutex_);
        // The state is made fresh before the peer starts, so the first byte meets a receiver just
        // switched on.
        switchedOn();
    }
    peer_.setOnByte([this](uint8_t b) {
        // Switched off, the receiver hears nothing of what reaches its socket.
        if (fault() != Fault::Off) onByte(b);
        // Counted even when the receiver is off, so bytesHandled also moves past bytes it ignores.
        ++handled_;
    });
    return peer_.start();
}

void SimReceiver::stop() {
    peer_.stop();
    peer_.setOnByte(nullptr);
}

void SimReceiver::setFault(Fault fault, int lateMs) {
    std::lock_guard lock(stateMutex_);
    // Only a change from Off to another fault resets the receiver; a change between other faults
    // keeps its state.
    if (fault_ == Fault::Off && fault != Fault::Off) {
        log(QStringLiteral("(switched on)"));
        switchedOn();
    } else if (fault == Fault::Off && fault_ != Fault::Off) {
        log(QStringLiteral("(switched off)"));
    }
    fault_ = fault;
    lateMs_ = lateMs;
}

Fault SimReceiver::fault() const {
    std::lock_guard lock(stateMutex_);
    return fault_;
}

void SimReceiver::setLogger(std::function<void(const QString&)> logger) {
    std::lock_guard lock(logMutex_);
    logger_ = std::move(logger);
}

QStringList SimReceiver::logLines() const {
    std::lock_guard lock(logMutex_);
    return logLines_;
}

void SimReceiver::log(const QString& line) {
    std::function<void(const QString&)> logger;
    {
        std::lock_guard lock(logMutex_);
        logLines_ << line;
        if (logLines_.size() > 10000) logLines_.removeFirst();
        // The logger is copied, then called outside logMutex_, so a logger that logs or reads
        // logLines does not deadlock on the non-recursive mutex.
        logger = logger_;
    }
    if (logger) logger(line);
}

void SimReceiver::reply(const QByteArray& bytes, bool together) {
    Fault f;
    int late;
    {
        std::lock_guard lock(stateMutex_);
        f = fault_;
        late = lateMs_;
        // -1 means no limit and 0 drops the reply. A reply that Silent or Off swallows still uses
        // up the budget and counts in repliesSent.
        if (answersLeft_ == 0) {
            log(QStringLiteral("(no longer answering)"));
            return;
        }
        if (answersLeft_ > 0) --answersLeft_;
        ++repliesSent_;
    }
    switch (f) {
    case Fault::Silent:
    case Fault::Off:
        return;
    case Fault::Late:
        // Sleeps on the calling thread, so later bytes on the peer's thread wait behind the late
        // answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(late));
        peer_.send(bytes, together);
        return;
    case Fault::Garbage: {
        // Because the seed is fixed, the garbage repeats from run to run; all instances in the
        // process share the generator.
        static std::mt19937 rng(12345);
        QByteArray g(bytes.size(), '\0');
        for (char& c : g) c = char(rng() & 0xFF);
        // Never hand back the right answer by chance.
        if (g == bytes && !g.isEmpty()) g[0] = char(~g[0]);
        peer_.send(g, together);
        return;
    }
    case Fault::None:
        peer_.send(bytes, together);
        return;
    }
}

void SimReceiver::setSmeterCurve(SmeterCurve curve) {
    std::lock_guard lock(stateMutex_);
    curve_ = std::move(curve);
}

std::optional<double> SimReceiver::curveLevel(double kHz) const {
    std::lock_guard lock(stateMutex_);
    if (!curve_) return std::nullopt;
    return curve_(kHz);
}

SimReceiver::SmeterCurve SimReceiver::bandCarriers() {
    return [](double kHz) {
        struct Carrier {
            double kHz, level;
        };
        static const Carrier carriers[] = {
            {5975, 12}, {6070, 15}, {7325, 9},  {9500, 17}, {9650, 11},
            {11750, 14}, {13650, 8}, {15400, 16}, {17790, 10}, {21470, 7},
        };
        double s = 1.5;   // the noise floor
        for (const Carrier& c : carriers) {
            // About 5 kHz wide at the top, gone 10 kHz away.
            const double d = std::abs(kHz - c.kHz);
            // The level falls linearly from the peak to the floor over 10 kHz. Example: 2 kHz off
            // the 9500 kHz carrier gives 17 × 0.8 + 1.5 × 0.2 = 13.9.
            if (d < 10) s = std::max(s, c.level * (1.0 - d / 10.0) + 1.5 * d / 10.0);
        }
        return s;
    };
}

void SimReceiver::setStopAnsweringAfter(int n) {
    std::lock_guard lock(stateMutex_);
    // Any negative n becomes -1, the no-limit value that reply checks for.
    answersLeft_ = n < 0 ? -1 : n;
}

int SimReceiver::repliesSent() const {
    std::lock_guard lock(stateMutex_);
    return repliesSent_;
}

std::map<QString, SimFactory>& simRegistry() {
    // A function-local static, so registrations made during other files' static initialisation
    // find the map already built.
    static std::map<QString, SimFactory> r;
    return r;
}

std::unique_ptr<SimReceiver> makeSim(const QString& model) {
    // The name is looked up lowercased, so registered names must be lowercase; an unknown model
    // gives nullptr.
    auto it = simRegistry().find(model.toLower());
    if (it == simRegistry().end()) return nullptr;
    return it->second();
}

} // namespace dovrane::sim
