// The whole program on the virtual PC with an 8192-baud vehicle on the cable.
// GM_TOOLS is built by korvex-ddf from the shipped sources with a few edits
// (a test's own definition of a message set no shipped system uses, single
// reference records where the shipped ones offer an engine choice), so the
// key path is always: VIN, confirmation, main menu.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings_bytes.h"
#include "support/program_harness.h"
#include "vehicles/bus8192.h"
#include "vehicles/bus_module.h"
#include "vehicles/profiles.h"
#include "vehicles/simulated_pc.h"

namespace korvex::test {

namespace fs = std::filesystem;

// One edit of the sources: in `file` (below data/), `from` becomes `to`; an
// empty `from` appends `to`; a file that does not exist yet is copied from `copy_of`.
struct SourceEdit {
    std::string file;
    std::string from;
    std::string to;
    std::string copy_of = {};
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A single reference record for a year and engine pair, in place of what the
// shipped file has for it (an engine choice, or nothing).
struct SinglePair {
    std::string file;
    char year, engine;
    std::string code, displacement;
};

inline std::vector<SinglePair> single_pairs() {
    return {
        {"vin/GMVN1.ref", 'G', 'R', "TBI1", "04"},  // the demo VIN: GM6TBI1
        {"vin/GMVN1.ref", 'M', 'N', "PFI1", "25"},  // A143
        {"vin/GMVN1.ref", 'M', 'K', "TBI4", "15"},  // A138
        {"vin/GMVN1.ref", 'N', 'T', "PFIF", "22"},  // A140 (the variable-fuel A187 shares the pair)
        {"vin/GMVN2.ref", 'R', 'P', "SFI3", "15"},  // A274
        {"vin/GMVN2.ref", 'S', 'P', "SFI3", "15"},
        {"vin/GMVN2.ref", 'T', 'P', "SFI3", "15"},  // 1996: GMHSFI3 below
        {"vin/GMVN2.ref", 'R', 'S', "S66F", "28"},  // A258
    };
}

// 1996 (year T) with the A274 list, for the silence preamble rules.
inline std::vector<SourceEdit> test_systems() {
    return {{"systems/GMHSFI3.sys", "system GMGSFI3", "system GMHSFI3", "systems/GMGSFI3.sys"}};
}

inline void apply_single(const fs::path& src, const SinglePair& p) {
    std::istringstream in(slurp(src / p.file));
    std::string out, line;
    const std::string pair = std::string(1, p.year) + " " + p.engine + " ";
    while (std::getline(in, line))
        if (line.rfind("single " + pair, 0) != 0 && line.rfind("choice " + pair, 0) != 0)
            out += line + "\n";
    out += "single " + pair + p.code + " " + p.displacement + "\n";
    std::ofstream(src / p.file, std::ios::binary) << out;
}

// GM_TOOLS of the shipped sources with `edits`; built once per name.
inline fs::path built_tools(const std::string& name, const std::vector<SourceEdit>& edits) {
    static std::map<std::string, fs::path> built;
    if (auto it = built.find(name); it != built.end()) return it->second;
    const fs::path root =
        fs::temp_directory_path() / ("korvex-tools-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(KORVEX_SOURCE_DIR) / "data", root / "src", fs::copy_options::recursive);
    for (const SourceEdit& e : edits) {
        const fs::path p = root / "src" / e.file;
        if (!e.copy_of.empty() && !fs::exists(p)) fs::copy_file(root / "src" / e.copy_of, p);
        std::string text = slurp(p);
        if (e.from.empty()) {
            text += e.to;
        } else {
            const auto at = text.find(e.from);
            EXPECT_NE(at, std::string::npos) << e.file << ": " << e.from;
            if (at != std::string::npos) text.replace(at, e.from.size(), e.to);
        }
        std::ofstream(p, std::ios::binary) << text;
    }
    for (const SinglePair& p : single_pairs()) apply_single(root / "src", p);
    const fs::path tool = fs::path(KORVEX_BINARY_DIR) / "korvex-ddf";
    const std::string cmd = "'" + tool.string() + "' build '" + (root / "src").string() + "' '" +
                            (root / "out" / "GM_TOOLS").string() + "' > /dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    built[name] = root / "out" / "GM_TOOLS";
    return built[name];
}

struct Link8192Bench {
    Link8192Bench(std::unique_ptr<vehicles::Vehicle> v, const std::string& tools_name,
                  std::vector<SourceEdit> edits = {}, const vehicles::SimOptions& o = {}) {
        pc = vehicles::make_simulated_pc(std::move(v), o);
        run.use_machine(*pc);
        auto all = test_systems();
        all.insert(all.end(), edits.begin(), edits.end());
        const fs::path tools = built_tools(tools_name, all);
        for (const auto& f : fs::directory_iterator(tools))
            run.put_file("GM_TOOLS/" + f.path().filename().string(), slurp(f.path()));
    }
    Link8192Bench(const char* vehicle, const std::string& tools_name,
                  std::vector<SourceEdit> edits = {}, const vehicles::SimOptions& o = {})
        : Link8192Bench(vehicles::make_vehicle(vehicle), tools_name, std::move(edits), o) {}

    vehicles::Bus8192& bus() { return dynamic_cast<vehicles::Bus8192&>(*pc->vehicle()); }

    // From the title screen through the VIN to the main menu, `keys`, then out.
    ProgramResult run_keys(const std::string& vin, const std::string& keys,
                           const std::string& tail = "") {
        std::string lower = vin;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return run.run("key Enter\nkey 2\ntype " + lower + "\nkey Enter\nkey y\n" + after_confirm +
                           keys + "key e\nkey y\nkey 3\n",
                       tail);
    }
    // Link from the main menu, `keys` while it runs.
    ProgramResult link(const std::string& vin, const std::string& keys,
                       const std::string& tail = "") {
        return run_keys(vin, "key l\n" + keys, tail);
    }

    // The tester's messages on the line, in order.
    std::vector<vehicles::Bytes> requests() {
        // The vehicle takes a message's last stop bit once it next looks at the line.
        pc->advance(vehicles::counts_ms(0.2));
        pc->in8(static_cast<u16>(pc->cable_port() + 1));
        std::vector<vehicles::Bytes> out;
        for (const auto& l : bus().log())
            if (l.from_tester) out.push_back(l.bytes);
        return out;
    }
    int count_requests(const vehicles::Bytes& m) {
        int n = 0;
        for (const auto& r : requests()) n += r == m;
        return n;
    }
    // The last message a module sent with this identifier.
    vehicles::Bytes last_reply(u8 id) {
        const auto& log = bus().log();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (!it->from_tester && !it->bytes.empty() && it->bytes[0] == id) return it->bytes;
        return {};
    }

    std::unique_ptr<vehicles::SimulatedPc> pc;
    ProgramRun run;
    std::string after_confirm;  // keys for the system's notices
};

// The digits of a value cell (row, from col, 9 cells), as a number; -1 without digits.
inline long shown_number(const ScreenRows& s, int row, int col) {
    std::string digits;
    for (int c = col; c < col + 9 && c < 80; ++c)
        if (std::isdigit(static_cast<unsigned char>(s[row][c]))) digits += s[row][c];
    return digits.empty() ? -1 : std::stol(digits);
}

}  // namespace korvex::test
