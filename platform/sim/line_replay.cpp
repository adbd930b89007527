/*
 * Turns the text of a recording into a list of edges and plays that list back as the vehicle's
 * side of the line. Parsing stops at the first bad line and gives either a whole recording or an
 * error naming that line. Playback keeps the edges in microseconds and converts them to timer
 * counts when asked. A cursor moves forward through the list, so queries must come with times that
 * never decrease.
 */
#include "platform/sim/line_replay.h"

#include <charconv>
#include <limits>

#include "platform/machine.h"

namespace korvex::sim {
namespace {

constexpr std::string_view kMagic = "# korvex line recording 1";
constexpr std::string_view kSource = "# source:";
// About eleven days: far beyond any drive, and no overflow in counts.
constexpr std::uint64_t kMaxUs = 1'000'000'000'000ull;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return is dropped as well, so text with CR LF line ends parses the same.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

LineRecordingParse refuse(std::size_t line, const std::string& why) {
    return {std::nullopt, "line " + std::to_string(line) + ": " + why};
}

}  // namespace

LineRecordingParse parse_line_recording(std::string_view text) {
    LineRecording rec;
    std::size_t number = 0;
    bool first = true;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        // Without a final newline nl is npos, and substr then takes the whole rest as the last
        // line.
        std::string_view line = trim(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++number;
        if (first) {
            if (line != kMagic)
                return refuse(number, "not a line recording (no \"# korvex line recording 1\")");
            first = false;
            continue;
        }
        if (line.empty()) continue;
        if (line.front() == '#') {
            if (line.substr(0, kSource.size()) == kSource) {
                // Together with the source check made before an edge is stored, this puts every
                // source line ahead of the first edge.
                if (!rec.edges.empty()) return refuse(number, "source after the first edge");
                rec.source.emplace_back(trim(line.substr(kSource.size())));
            }
            continue;
        }
        const std::size_t gap = line.find_first_of(" \t");
        if (gap == std::string_view::npos) return refuse(number, "a time and a level are needed");
        const std::string_view t_text = line.substr(0, gap), level = trim(line.substr(gap));
        std::uint64_t t = 0;
        const auto [end, ec] = std::from_chars(t_text.data(), t_text.data() + t_text.size(), t);
        // The end check refuses trailing characters such as "12x", and ec reports a value too big
        // for 64 bits.
        if (ec != std::errc() || end != t_text.data() + t_text.size() || t > kMaxUs)
            return refuse(number, "the time is not a number of microseconds");
        if (level != "0" && level != "1") return refuse(number, "the level is not 0 or 1");
        // Equal times pass; on playback the later of two such edges decides the level.
        if (!rec.edges.empty() && t < rec.edges.back().t_us)
            return refuse(number, "the time goes back");
        if (rec.source.empty())
            return refuse(number, "no \"# source:\" line says where it came from");
        rec.edges.push_back({t, level == "1"});
    }
    if (first) return refuse(1, "empty");
    // Reached by a text with no edges; with a source line it is accepted, and the line then stays
    // high throughout.
    if (rec.source.empty()) return refuse(number, "no \"# source:\" line says where it came from");
    return {std::move(rec), {}};
}

LineReplay::LineReplay(LineRecording recording, std::uint64_t start_counts)
    : rec_(std::move(recording)), start_(start_counts) {}

std::uint64_t LineReplay::at(std::size_t edge) const {
    const std::uint64_t us = rec_.edges[edge].t_us;
    // Whole seconds and the rest are scaled apart to keep the products small, and the result is
    // rounded down. At 1,193,182 Hz, 1,500,000 us gives 1,193,182 + 596,591 = 1,789,773 counts
    // after the start.
    return start_ + (us / 1'000'000) * platform::kTimerHz +
           (us % 1'000'000) * platform::kTimerHz / 1'000'000;
}

std::uint64_t LineReplay::end_counts() const {
    return rec_.edges.empty() ? start_ : at(rec_.edges.size() - 1);
}

bool LineReplay::vehicle_pulls_low(std::uint64_t t, std::uint64_t& stable_until) {
    while (next_ < rec_.edges.size() && at(next_) <= t) ++next_;
    stable_until =
        next_ < rec_.edges.size() ? at(next_) : std::numeric_limits<std::uint64_t>::max();
    const bool high = next_ == 0 ? true : rec_.edges[next_ - 1].high;
    return !high;
}

}  // namespace korvex::sim
