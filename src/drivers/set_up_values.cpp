#include "drivers/set_up_values.h"

#include <utility>

namespace dovrane::setup {

namespace {
std::function<float(int)>& reader() {
    static std::function<float(int)> r;
    return r;
}
} // namespace

void readValuesWith(std::function<float(int index)> r) { reader() = std::move(r); }

float value(int index) { return reader() ? reader()(index) : 0.0f; }

} // namespace dovrane::setup
