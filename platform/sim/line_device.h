// What hangs on the far end of the interface cable: the vehicle's ALDL line.
#pragma once

#include <cstdint>

namespace korvex::sim {

class LineDevice {
  public:
    virtual ~LineDevice() = default;

    // The tester's side of the connector changed at time t (timer counts):
    // whether its transmit stage pulls the line low, and the three mode lines
    // (bit 0 System_Backup, bit 1 Aldl, bit 2 Diagnostic). Times never decrease.
    virtual void tester_output(std::uint64_t t, bool pulls_low, std::uint8_t mode_lines) = 0;

    // Whether the vehicle holds the line low at time t; `stable_until` receives
    // the first time at which the answer may change (without tester activity).
    // Times never decrease between calls.
    virtual bool vehicle_pulls_low(std::uint64_t t, std::uint64_t& stable_until) = 0;
};

}  // namespace korvex::sim
