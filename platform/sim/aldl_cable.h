// The interface cable between a parallel port and the ALDL connector.
//
// The ALDL line is the wired-AND of the vehicle's driver and the tester's
// transmit stage (lpt_data::kTransmit pulls it low). The cable routes the
// line to the port's status inputs as the data register selects (bits named in
// platform/pc_bits.h):
//   kReceiveSelect -> kSelect, line level as read
//   kReceiveBusy   -> the BUSY pin, which the port inverts (kBusy reads 0 = high)
//   kEnable8192    -> kAck, set = mark (line high)
//   variant /T: kEnable8192 drives the BUSY pin inverted, so kBusy reads set = mark
// An input that is not routed is held low by the cable; kModeLines go to the
// connector.
#pragma once

#include <cstdint>

#include "platform/pc_bits.h"
#include "platform/sim/line_device.h"

namespace korvex::sim {

class AldlCable {
  public:
    // `vehicle` may be null: a cable on a vehicle that never drives the line.
    AldlCable(LineDevice* vehicle, bool busy_variant)
        : vehicle_(vehicle), busy_variant_(busy_variant) {}

    void data_written(std::uint8_t data, std::uint64_t t);

    // The status register at time t; `stable_until` as for LineDevice.
    std::uint8_t status(std::uint64_t t, std::uint64_t& stable_until);

    // The line level (true = high, mark) at time t.
    bool line_high(std::uint64_t t, std::uint64_t& stable_until);

    void set_vehicle(LineDevice* vehicle) { vehicle_ = vehicle; }
    bool busy_variant() const { return busy_variant_; }

  private:
    LineDevice* vehicle_;
    bool busy_variant_;
    std::uint8_t data_ = 0;
    bool tester_low_ = false;
    std::uint8_t mode_lines_ = 0;
};

namespace lpt_status = platform::lpt_status;

}  // namespace korvex::sim
