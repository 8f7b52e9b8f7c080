#pragma once
// The RX-320 cannot be asked for its settings, so the last values it took
// are the only record of them. The receiver keeps the program's one copy and
// hands it to every driver object it makes; each tunes from it.
#include <cstdint>

namespace dovrane {

// The tuning words the RX-320 took last.
struct Rx320State {
    double freq = 0;        // kHz
    int16_t bw = 0;         // filter number 0..33
    int16_t pbs = 0;        // passband shift, Hz
    int16_t agc = 0;        // 1 slow, 2 medium, 3 fast
    int16_t bfo = 0;        // CW offset, Hz
    int16_t mode = 0;       // 0 AM, 1 USB, 2 LSB, 3 CW
    int16_t volume = 0;     // 0..99
    int16_t linelevel = 0;  // 0..99
    bool operator==(const Rx320State&) const = default;
};

} // namespace dovrane
