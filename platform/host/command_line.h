// The command line of the Linux program: DOS switches for the program itself,
// and the Linux options that choose and set up its backends.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvex::host {

struct CommandLine {
    // Everything that is not a Linux option, joined by blanks: the DOS
    // command tail ("/A /P"), which the program parses itself.
    std::string dos_tail;
    std::map<char, std::string> drives;          // --drive X=DIR
    std::map<std::string, std::string> devices;  // --device NAME=TARGET
    std::optional<std::uint32_t> capture_kib;    // --capture-kib N
    bool headless = false;
    std::string keys_file;  // --keys FILE
    std::string dump_file;  // --dump FILE
    bool simulate = false;
    std::string vehicle;                            // --simulate=VEHICLE
    std::map<std::uint16_t, std::string> parports;  // LPT data register -> /dev/parportN
    std::map<int, std::string> serials;             // COM number -> /dev/ttySx
    bool probe_port = false;                        // --probe-port [LPTn]
    std::optional<std::uint16_t> probe_base;        // the LPTn given, as its data register
    std::string adapter = "ega";  // --adapter ega|cga|none: the graphics the graph finds
    bool help = false;
    bool version = false;
};

struct ParseResult {
    CommandLine line;
    std::string error;  // empty when the command line is valid
};

ParseResult parse_command_line(const std::vector<std::string>& args);

// Capture memory in paragraphs for --capture-kib: 64 per KiB, at most 65535.
std::uint32_t capture_paragraphs_for_kib(std::uint32_t kib);

std::string usage_text();
inline constexpr const char* kVersionText = "KORVEX Plus 2.85";

}  // namespace korvex::host
