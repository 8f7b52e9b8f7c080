/*
 * Reads one signal level, corrected for the attenuator, through a driver object that each sampler
 * makes for its receiver type, and maps levels to graph pixels. A sampler makes its driver when it
 * is constructed. beginRun reads the attenuator position once, and each sample() then reads the
 * S-meter and adds the correction for that position. While no position is known, every sample
 * tries to read it first. noticedSample and noticedTune wrap a sample or a quiet tune so that each
 * call reports success or failure to a RunNotice.
 */
#include "scanning/level_sample.h"
#include "platform/wire.h"
#include "receiver/receiver.h"
#include "shell/quiet_tune.h"
#include "shell/run_notice.h"
#include "drivers/ar7030/clsar7030.h"
#include "drivers/nrd535/clsnrd535.h"
#include "drivers/nrd545/clsnrd545.h"
#include "drivers/rx320/clsrx320.h"
#include "shell/globals.h"
#include "platform/wire.h"

#include <cmath>

namespace dovrane {

float correctedLevel(int rxType, float smeter, int att) {
    double s = double(smeter);
    switch (rxType) {
    // Position 1 adds nothing; position 0 gives -10/6 ≈ -1.67 units; position 3 gives +3.33.
    case 1: s += (att - 1) * 10.0 / 6.0; break;
    case 2:
    // Position 1 adds 20/6 ≈ 3.33 units; position 0 adds nothing.
    case 4: s += att * 20.0 / 6.0; break;
    default: break;
    }
    return float(s);
}

int neutralAttenuator(int rxType) { return rxType == 1 ? 1 : 0; }

LevelSampler::LevelSampler() : LevelSampler(RxType) {}

// att_ starts at the neutral position, so a level corrected before any read gets no correction.
LevelSampler::LevelSampler(int rxType) : rxType_(rxType), att_(neutralAttenuator(rxType)) {
    switch (rxType) {
    // Only the driver of rxType is made; the other pointers stay null, and readSmeter and
    // readAttenuator check for that before using them.
    case 1: ar7030_ = receiver().newAR7030(nullptr); break;
    case 2: nrd535_ = receiver().newNRD535(nullptr); break;
    case 3: rx320_ = receiver().newRX320(nullptr); break;
    case 4: nrd545_ = receiver().newNRD545(nullptr); break;
    default: break;
    }
}

LevelSampler::~LevelSampler() {
    // A pointer that was never set yields null here, and deleting null does nothing.
    delete ar7030_.data();
    delete nrd535_.data();
    delete rx320_.data();
    delete nrd545_.data();
}

bool LevelSampler::beginRun() { return readAttenuator(); }

bool LevelSampler::readAttenuator() {
    // Reset before the read, so a failed read leaves the neutral position with attKnown_ false,
    // and sample() tries again.
    att_ = neutralAttenuator(rxType_);
    attKnown_ = false;
    std::optional<int> a;
    switch (rxType_) {
    case 1:
        if (!ar7030_) return false;
        a = wire::wait([&] { return ar7030_->Attenuator(); });
        break;
    case 2:
        if (!nrd535_) return false;
        a = wire::wait([&] { return nrd535_->Attenuator(); });
        break;
    case 4:
        if (!nrd545_) return false;
        a = wire::wait([&] { return nrd545_->Attenuator(); });
        break;
    default:   // the RX-320 has no attenuator; no receiver reads nothing
        attKnown_ = true;
        return true;
    }
    // An empty result means the receiver gave no answer; the position stays unknown.
    if (!a) return false;
    att_ = *a;
    attKnown_ = true;
    return true;
}

std::optional<float> LevelSampler::readSmeter() {
    switch (rxType_) {
    case 1: return ar7030_ ? wire::wait([&] { return ar7030_->Smeter(); }) : std::nullopt;
    case 2: return nrd535_ ? wire::wait([&] { return nrd535_->Smeter(); }) : std::nullopt;
    case 3: return rx320_ ? wire::wait([&] { return rx320_->Smeter(); }) : std::nullopt;
    case 4: return nrd545_ ? wire::wait([&] { return nrd545_->Smeter(); }) : std::nullopt;
    default: return std::nullopt;
    }
}

clsAR7030* LevelSampler::AR7030A() const { return ar7030_; }
clsNRD535* LevelSampler::NRD535A() const { return nrd535_; }
clsRX320* LevelSampler::RX320A() const { return rx320_; }
clsNRD545* LevelSampler::NRD545A() const { return nrd545_; }

std::optional<float> LevelSampler::sample() {
    // An unknown receiver type yields level 0, not "nothing", so the scan still counts it as
    // answered.
    if (rxType_ < 1 || rxType_ > 4) return 0.0f;
    // A level without the attenuator's correction would be stored as a
    // reading the receiver never gave (an NRD at -20 dB 3.3 units low).
    if (!attKnown_ && !readAttenuator()) return std::nullopt;
    const std::optional<float> s = readSmeter();
    if (!s) return std::nullopt;
    return correctedLevel(rxType_, *s, att_);
}

std::function<std::optional<float>()> noticedSample(const std::unique_ptr<LevelSampler>& sampler, RunNotice& notice) {
    return [&sampler, &notice] {
        // With no sampler the level is 0, which counts as an answer and releases the notice.
        const std::optional<float> level = sampler ? sampler->sample() : std::optional<float>(0.0f);
        if (level) notice.release();
        else notice.failed();
        return level;
    };
}

std::function<bool(double kHz)> noticedTune(RunNotice& notice) {
    return [&notice](double kHz) {
        // Anything but Failed counts as success, including OutOfRange and NoReceiver; only a send
        // that did not go out tells the notice.
        if (wire::wait([&] { return tuneQuietly(kHz); }) != TuneResult::Failed) return true;
        notice.failed();
        return false;
    };
}

namespace levelscale {

int levelY(double level, int baseY, double pixelsPerUnit) {
    // For example, level 9 with baseY 300 and 10 pixels per unit gives 300 - 90 = 210; larger
    // levels move up the screen.
    return baseY - int(std::lround(level * pixelsPerUnit));
}

} // namespace levelscale

} // namespace dovrane
