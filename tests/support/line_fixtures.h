// The recorded 160-baud lines under tests/fixtures/lines/ (made by
// make_line_recordings.py there) and the frames each one carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/line_replay.h"

namespace korvex::test {

// The recordings, by name (without .line).
const std::vector<std::string>& line_fixture_names();
// The recording; throws when the file is missing or refused (a broken fixture).
sim::LineRecording load_line_fixture(const std::string& name);
// NAME.frames: the whole frames on the line, in the order sent.
std::vector<std::vector<std::uint8_t>> load_expected_frames(const std::string& name);

}  // namespace korvex::test
