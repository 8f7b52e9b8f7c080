#pragma once
// What the drivers read of the user's Set Up: which options the receiver has
// fitted (model_tables) and the RX-320's frequency corrections. The settings
// live above the drivers, so the program hands them a reader of those values,
// by their index in the settings, when it starts; until it does, every value
// reads 0 (no option fitted, no correction).
#include <functional>

namespace dovrane::setup {

void readValuesWith(std::function<float(int index)> reader);
float value(int index);

// The RX-320's frequency corrections at 5 and 15 MHz.
inline constexpr int Rx320CorrectionAt5MHz = 20;
inline constexpr int Rx320CorrectionAt15MHz = 21;

} // namespace dovrane::setup
