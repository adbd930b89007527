/*
 * Reads recordings and frame lists from under KORVEX_SOURCE_DIR and turns them into values for
 * tests. A missing file or a refused recording throws, so the test stops at the load and not in a
 * later comparison.
 */
#include "support/line_fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvex::test {
namespace {

std::string read_fixture(const std::string& file) {
    const std::string path = std::string(KORVEX_SOURCE_DIR) + "/tests/fixtures/lines/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

const std::vector<std::string>& line_fixture_names() {
    static const std::vector<std::string> names = {"a001_drift_jitter", "a007_fast_pauses",
                                                   "a029_slow_wide"};
    return names;
}

sim::LineRecording load_line_fixture(const std::string& name) {
    auto parsed = sim::parse_line_recording(read_fixture(name + ".line"));
    if (!parsed.recording) throw std::runtime_error(name + ".line: " + parsed.error);
    return std::move(*parsed.recording);
}

std::vector<std::vector<std::uint8_t>> load_expected_frames(const std::string& name) {
    std::istringstream in(read_fixture(name + ".frames"));
    std::vector<std::vector<std::uint8_t>> frames;
    // One frame a line in hex bytes: "10 F5 2A" gives {0x10, 0xF5, 0x2A}. Empty lines and lines
    // that start with # carry no frame.
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream bytes(line);
        std::vector<std::uint8_t> frame;
        // Stops at the first token that is not hex.
        for (unsigned v = 0; bytes >> std::hex >> v;) frame.push_back(static_cast<std::uint8_t>(v));
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace korvex::test
