// The whole program on the virtual PC with a simulated vehicle on the cable
// and the shipped GM_TOOLS: the key path from the title screen to the main
// menu of the default VIN (1G2NE27R1GC100001, GM6TBI1, stream A1), and ECMs
// of the A1 kind whose frames carry their own number, so that a test can tell
// which of the frames the vehicle sent reached the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/settings_bytes.h"
#include "support/program_harness.h"
#include "vehicles/profiles.h"
#include "vehicles/simulated_pc.h"
#include "vehicles/stream160.h"

namespace korvex::test {

inline constexpr const char* kToMainMenu = "key Enter\nkey 2\nkey Enter\nkey Enter\n";
// Exit asks first once a link has shown vehicle data.
inline constexpr const char* kLeave = "key e\nkey y\nkey 3\n";
inline constexpr const char* kFastRate = "key o\nkey r\nkey f\nkey e\n";

// Frames built so far by the numbered ECMs.
inline int g_frames_built = 0;
// Bytes 4 and 10 of GM6TBI1 are not shown: they carry the frame's number.
inline constexpr int kNumberLow = 4;
inline constexpr int kNumberHigh = 10;
inline int frame_number(const u8* frame) {
    return frame[kNumberLow] | (frame[kNumberHigh] << 8);
}

// An A1 frame, numbered, with N bytes on the line (after byte 19 each is 5Ah).
template <std::size_t N, u8 kByte3 = 0>
void encode_numbered(const vehicles::EngineSnapshot& e, const vehicles::TroubleCodes& codes,
                     vehicles::EcmMode mode, std::uint8_t* f) {
    std::uint8_t a1[20];
    vehicles::kA001.encode(e, codes, mode, a1);
    for (std::size_t i = 0; i < N; ++i) f[i] = i < 20 ? a1[i] : 0x5A;
    const int n = ++g_frames_built;
    f[kNumberLow] = static_cast<u8>(n & 0xFF);
    f[kNumberHigh] = static_cast<u8>(n >> 8);
    if (kByte3) f[3] = kByte3;
}

template <std::size_t N, u8 kByte3 = 0>
const vehicles::Stream160Profile& numbered_profile() {
    static const vehicles::Stream160Profile p{
        "numbered",
        N,
        {vehicles::EcmMode::kAldl, vehicles::EcmMode::kBackup, vehicles::EcmMode::kNormal,
         vehicles::EcmMode::kDiagnostic},
        encode_numbered<N, kByte3>};
    return p;
}

struct LinkBench {
    explicit LinkBench(const std::string& vehicle = "a001",
                       const vehicles::SimOptions& options = {}) {
        pc = vehicles::make_simulated_pc(vehicle, options);
        init();
    }
    LinkBench(const vehicles::Stream160Profile& profile, const vehicles::SimOptions& options = {}) {
        g_frames_built = 0;
        pc =
            vehicles::make_simulated_pc(std::make_unique<vehicles::Stream160Ecm>(profile), options);
        init();
    }
    explicit LinkBench(std::unique_ptr<vehicles::Vehicle> vehicle,
                       const vehicles::SimOptions& options = {}) {
        pc = vehicles::make_simulated_pc(std::move(vehicle), options);
        init();
    }
    void init() {
        run.use_machine(*pc);
        tools_present = run.put_shipped_tools();
    }
    void options(const OptionValues& v) {
        const auto o = options_bytes(v);
        run.put_file("GM_TOOLS/GMOPTN.DAT", std::string(o.begin(), o.end()));
    }
    vehicles::Stream160Ecm* ecm() { return dynamic_cast<vehicles::Stream160Ecm*>(pc->vehicle()); }
    // Main menu, then the keys before Link, Link, the keys during the link and
    // those after it. With no keys after it the run ends in the main menu
    // (exit status 3) with the capture memory still in place.
    ProgramResult link(const std::string& keys_in_link, const std::string& before = "",
                       const std::string& tail = "", const std::string& after = "") {
        return run.run(std::string(kToMainMenu) + before + "key l\n" + keys_in_link + after, tail);
    }
    // The numbers of the frames in the record (slots P to browse_pos - 1).
    // The frame numbers in capture slots [from, to).
    std::vector<int> numbers_in(u16 from, u16 to) const {
        const auto& st = run.state();
        std::vector<int> out;
        for (u16 s = from; s < to; ++s)
            out.push_back(frame_number(&st.capture_memory[std::size_t{s} * st.frame_length]));
        return out;
    }
    std::vector<int> recorded() const {
        return numbers_in(run.state().prestore_length, run.state().browse_pos);
    }
    std::vector<int> ring() const { return numbers_in(0, run.state().prestore_length); }
    // The ring slots written so far, before it wraps.
    std::vector<int> ring_written() const { return numbers_in(0, run.state().capture_write_pos); }

    std::unique_ptr<vehicles::SimulatedPc> pc;
    ProgramRun run;
    bool tools_present = false;
};

// Differences between neighbours.
inline std::vector<int> steps_of(const std::vector<int>& v) {
    std::vector<int> d;
    for (std::size_t i = 1; i < v.size(); ++i) d.push_back(v[i] - v[i - 1]);
    return d;
}

#define REQUIRE_TOOLS(bench) \
    if (!(bench).tools_present) GTEST_SKIP() << "no shipped GM_TOOLS in this build"

}  // namespace korvex::test
