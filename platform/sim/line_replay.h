// A recorded ALDL line played into the virtual PC: the vehicle's side of the
// line as a list of edges, read from a small text format, so that receivers
// can be checked against lines the simulated ECM did not make.
//
//   # korvex line recording 1
//   # source: where the recording came from (one or more lines, required)
//   # any-key: further notes
//   0 0          microseconds from the start, line level from then on
//   20000 1      (1 = high, 0 = low); times never go back
//
// Before the first line the line is high; after the last it keeps its level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/line_device.h"

namespace korvex::sim {

struct LineEdge {
    std::uint64_t t_us;
    bool high;
};

struct LineRecording {
    std::vector<std::string> source;  // the provenance lines, in order
    std::vector<LineEdge> edges;
};

struct LineRecordingParse {
    std::optional<LineRecording> recording;
    std::string error;  // why the text was refused, with its line number
};

LineRecordingParse parse_line_recording(std::string_view text);

class LineReplay : public LineDevice {
  public:
    // Time 0 of the recording is virtual time `start_counts`.
    explicit LineReplay(LineRecording recording, std::uint64_t start_counts = 0);

    // A recording does not answer the tester.
    void tester_output(std::uint64_t, bool, std::uint8_t) override {}
    bool vehicle_pulls_low(std::uint64_t t, std::uint64_t& stable_until) override;

    // The virtual time of the recording's last edge.
    std::uint64_t end_counts() const;
    const LineRecording& recording() const { return rec_; }

  private:
    std::uint64_t at(std::size_t edge) const;

    LineRecording rec_;
    std::uint64_t start_;
    std::size_t next_ = 0;  // the first edge not yet reached
};

}  // namespace korvex::sim
