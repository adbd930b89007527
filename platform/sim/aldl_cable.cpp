/*
 * Turns data register writes into line changes for the vehicle, and the resulting line level back
 * into status register bits. data_written keeps the state that line_high and status later combine
 * with the vehicle's output at the time asked for.
 */
#include "platform/sim/aldl_cable.h"

#include <limits>

namespace korvex::sim {

namespace lpt_data = platform::lpt_data;

void AldlCable::data_written(std::uint8_t data, std::uint64_t t) {
    // Stored before the early return: the routing bits matter to status even when nothing changes
    // for the vehicle.
    data_ = data;
    const bool low = (data & lpt_data::kTransmit) != 0;
    const std::uint8_t lines = data & lpt_data::kModeLines;
    if (low == tester_low_ && lines == mode_lines_) return;
    tester_low_ = low;
    mode_lines_ = lines;
    if (vehicle_) vehicle_->tester_output(t, low, lines);
}

bool AldlCable::line_high(std::uint64_t t, std::uint64_t& stable_until) {
    bool vehicle_low = false;
    stable_until = std::numeric_limits<std::uint64_t>::max();
    if (vehicle_) vehicle_low = vehicle_->vehicle_pulls_low(t, stable_until);
    return !(vehicle_low || tester_low_);
}

std::uint8_t AldlCable::status(std::uint64_t t, std::uint64_t& stable_until) {
    using namespace lpt_status;
    const bool line = line_high(t, stable_until);
    // ERROR and PAPER OUT are not wired by the cable and float high.
    std::uint8_t s = kUnused | kError | kPaperOut;
    if ((data_ & lpt_data::kReceiveSelect) && line) s |= kSelect;
    const bool receive_8192 = (data_ & lpt_data::kEnable8192) != 0;
    if (receive_8192 && line) s |= kAck;
    bool busy_pin = false;
    // On this variant kEnable8192 takes the BUSY pin over, even if kReceiveBusy is also set.
    if (busy_variant_ && receive_8192)
        busy_pin = !line;
    else if (data_ & lpt_data::kReceiveBusy)
        busy_pin = line;
    if (!busy_pin) s |= kBusy;  // inverted by the port: the pin high reads 0
    return s;
}

}  // namespace korvex::sim
