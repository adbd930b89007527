// The Linux program: reads the command line, chooses the backends (terminal or
// headless screen and keys, the virtual PC or the host PC, the POSIX DOS
// services), runs the program and returns its exit code.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "config/settings_bytes.h"
#include "platform/graphics/pc_font.h"
#include "platform/graphics/png_writer.h"
#include "platform/graphics/sdl_window.h"
#include "platform/headless/headless_video.h"
#include "platform/headless/script_keyboard.h"
#include "platform/headless/speaker_watch.h"
#include "platform/host/command_line.h"
#include "platform/host/host_machine.h"
#include "platform/host/port_probe.h"
#include "platform/posix/posix_dos.h"
#include "platform/posix/start_directory.h"
#include "platform/sim/virtual_pc.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_video.h"
#include "shell/program.h"
#include "state/program_state.h"
#include "vehicle/reference_file.h"
#include "vehicles/simulated_pc.h"

namespace {

using namespace korvex;

constexpr int kUsageExit = 2;
constexpr int kFailureExit = 70;

int fail(const std::string& message) {
    std::cerr << "korvex: " << message << "\n";
    return kUsageExit;
}

// The machine as the program sees it: the speaker sounds through the screen's
// bell, and the capture memory option limits the free memory.
class ProgramMachine : public platform::SpeakerWatch {
  public:
    ProgramMachine(platform::Machine& inner, std::function<void()> beep,
                   std::optional<std::uint32_t> paragraphs)
        : SpeakerWatch(inner, std::move(beep)), paragraphs_(paragraphs) {}
    std::uint32_t free_memory_paragraphs() override {
        std::uint32_t free = SpeakerWatch::free_memory_paragraphs();
        return paragraphs_ && *paragraphs_ < free ? *paragraphs_ : free;
    }

  private:
    std::optional<std::uint32_t> paragraphs_;
};

// Where the installed data may be: share/korvex beside the program's bin
// directory, the configured prefix, and the build tree the program sits in.
std::vector<std::string> installed_data_dirs() {
    std::vector<std::string> dirs;
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string bin;
    if (n > 0) {
        bin.assign(exe, static_cast<std::size_t>(n));
        bin.erase(bin.find_last_of('/') + 1);
    }
#ifdef KORVEX_DATADIR_FROM_BINDIR
    if (!bin.empty()) dirs.push_back(bin + KORVEX_DATADIR_FROM_BINDIR "/korvex");
#endif
#ifdef KORVEX_FULL_DATADIR
    dirs.push_back(KORVEX_FULL_DATADIR "/korvex");
#endif
    if (!bin.empty()) dirs.push_back(bin);
    return dirs;
}

platform::StartDirectory start_directory() {
    char cwd[PATH_MAX];
    const std::string here = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
    return platform::choose_start_directory(
        here, [](const char* name) { return std::getenv(name); }, installed_data_dirs());
}

std::string describe(const platform::StartDirectory& start) {
    if (start.per_user)
        return start.path + (start.fill_from.empty() ? " (your own)"
                                                     : " (your own, filled from " +
                                                           start.fill_from + " on first start)");
    return start.path + " (the current directory)";
}

// The per-user start directory gets its copy of the installed data on first use.
bool prepare(const platform::StartDirectory& start) {
    if (!start.missing_data.empty())
        std::cerr << "korvex: no GM_TOOLS here, none in " << start.missing_data
                  << " and no installed GM_TOOLS to copy there\n";
    if (!start.per_user) return true;
    const std::string problem = platform::fill_start_directory(start);
    if (!problem.empty()) {
        std::cerr << "korvex: cannot prepare the start directory " << start.path << ": " << problem
                  << "\n";
        return false;
    }
    if (!start.fill_from.empty())
        std::cerr << "korvex: first start: GM_TOOLS copied from " << start.fill_from << " to "
                  << start.path << ", the start directory from now on\n";
    return true;
}

// The entry of dir with the given upper-case name in any case, as DOS names
// it; empty when there is none.
std::filesystem::path entry_any_case(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (n == name) return e.path();
    }
    return {};
}

// What the help says of a simulated vehicle's VIN, from the reference files the
// program would read, so that it follows the shipped data.
std::string help_vin(const std::string& vehicle, const platform::StartDirectory& start) {
    const std::string system = vehicles::simulated_vehicle_system(vehicle);
    if (system.empty()) return "no VIN selects its system";
    const auto tools =
        entry_any_case(start.fill_from.empty() ? start.path : start.fill_from, "GM_TOOLS");
    bool read_one = false;
    for (const char* name : {"GMVN1.REF", "GMVN2.REF"}) {
        const auto file = entry_any_case(tools, name);  // none without GM_TOOLS
        if (file.empty()) continue;
        std::ifstream in(file, std::ios::binary);
        const std::vector<u8> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
        read_one = true;
        const SystemVin v = vin_selecting(bytes, system, vehicles::simulated_vehicle_vin(vehicle));
        if (!v.vin.empty()) return "VIN " + v.vin + (v.choice ? " (one engine of its choice)" : "");
    }
    return read_one ? "no VIN selects its system" : "no reference files here to find its VIN";
}

platform::Adapter adapter_of(const std::string& name) {
    return name == "cga"    ? platform::Adapter::kCga
           : name == "none" ? platform::Adapter::kNone
                            : platform::Adapter::kEga;
}

// The graphics screen: a window where a display is reachable (not headless),
// else the framebuffer alone; either can be saved as a PNG file.
std::unique_ptr<platform::Graphics> make_graphics(const host::CommandLine& cl) {
    const platform::Adapter adapter = adapter_of(cl.adapter);
    std::unique_ptr<platform::Graphics> g;
    if (!cl.headless && adapter != platform::Adapter::kNone &&
        platform::SdlGraphics::display_available())
        g = std::make_unique<platform::SdlGraphics>(adapter);
    else
        g = std::make_unique<platform::Graphics>(adapter);
    g->set_png_encoder(platform::encode_png);
    auto fonts = platform::load_pc_fonts();
    if (!fonts.error.empty())
        std::cerr << "korvex: graph texts stay blank: " << fonts.error << "\n";
    g->set_fonts(std::move(fonts.font8), std::move(fonts.font14));
    return g;
}

// A headless dump while the graph is up also writes its picture beside the
// dump file: FILE.1.png, FILE.2.png, ...
void dump_picture(const platform::Graphics& g, const std::string& dump_file, int& count) {
    if (dump_file.empty() || !g.in_graphics()) return;
    const auto png = g.encode_png();
    const std::string name = dump_file + "." + std::to_string(++count) + ".png";
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) std::cerr << "korvex: the picture " << name << " could not be written\n";
}

// The whole key script, or why not (a folder, a file that cannot be read).
std::string read_key_script(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat sb {};
    std::string problem;
    if (::fstat(fd, &sb) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(sb.st_mode))
        problem = "it is a folder";
    char buffer[4096];
    while (problem.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem = std::strerror(errno);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return problem;
}

bool is_directory(const std::string& path) {
    struct stat sb {};
    return ::stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

// The port the probe tests without LPTn: the configured vehicle port, else LPT2.
std::uint16_t configured_vehicle_port() {
    constexpr std::uint16_t kBases[3] = {platform::port::kLpt1, platform::port::kLpt2,
                                         platform::port::kLpt3};
    std::ifstream in(start_directory().path + "/GM_TOOLS/GMDFLT.DAT", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < cfg::kSize || bytes.compare(0, 10, "GMDFLT.DAT") != 0)
        return platform::port::kLpt2;
    const auto v = static_cast<unsigned char>(bytes[cfg::kVehiclePort]);
    return kBases[v > 2 ? 2 : v];  // as the line drivers take it
}

int probe_port(const host::CommandLine& cl) {
    host::HostOptions ho;
    ho.parports = cl.parports;
    host::HostMachine m(ho);
    const std::uint16_t base = cl.probe_base ? *cl.probe_base : configured_vehicle_port();
    constexpr double kSecondsEach = 1.5;
    std::cout << "korvex: probing for about " << static_cast<int>(kSecondsEach * 4 + 0.5)
              << " seconds...\n"
              << std::flush;
    const auto figures = host::run_probe(m, host::system_clock(), base, kSecondsEach);
    std::cout << host::format_probe(figures);
    return 0;
}

int run(const host::CommandLine& cl) {
    // The machine below the program: the virtual PC with --simulate; for a key
    // script that names no cable port, the virtual PC with no cable, so the
    // script runs as fast and as alike on every PC as the program tests;
    // otherwise this PC.
    std::unique_ptr<platform::Machine> base;
    host::HostMachine* host_pc = nullptr;
    if (cl.simulate) {
        vehicles::SimOptions so;
        so.paced = !cl.headless;
        std::string name = cl.vehicle.empty() ? vehicles::kDefaultSimulatedVehicle : cl.vehicle;
        auto pc = vehicles::make_simulated_pc(name, so);
        if (!pc) {
            std::string names;
            for (const auto& n : vehicles::simulated_vehicle_names()) names += " " + n;
            return fail("no simulated vehicle \"" + name + "\"; there are:" + names);
        }
        base = std::move(pc);
    } else if (cl.headless && cl.parports.empty() && cl.serials.empty()) {
        base = std::make_unique<sim::VirtualPc>();
    } else {
        host::HostOptions ho;
        ho.parports = cl.parports;
        ho.serials = cl.serials;
        auto hm = std::make_unique<host::HostMachine>(ho);
        if (!hm->realtime().note().empty())
            std::cerr << "korvex: " << hm->realtime().note() << "\n";
        for (const auto& problem : hm->problems()) std::cerr << "korvex: " << problem << "\n";
        host_pc = hm.get();
        base = std::move(hm);
    }
    std::optional<std::uint32_t> paragraphs;
    if (cl.capture_kib) paragraphs = host::capture_paragraphs_for_kib(*cl.capture_kib);

    platform::PosixDosOptions dos_options;
    const platform::StartDirectory start = start_directory();
    if (!prepare(start)) return kFailureExit;
    dos_options.start_dir = start.path;
    for (const auto& [letter, dir] : cl.drives) {
        if (!is_directory(dir))
            return fail("--drive " + std::string(1, letter) + "=" + dir + ": not a directory");
        dos_options.drives[letter] = dir;
    }
    dos_options.devices = cl.devices;
    platform::PosixDos dos(dos_options);

    auto state = std::make_unique<ProgramState>();
    int exit_code = 0;
    auto graphics = make_graphics(cl);

    if (cl.headless) {
        std::string text;
        if (const std::string problem = read_key_script(cl.keys_file, text); !problem.empty())
            return fail("cannot read the key script " + cl.keys_file + ": " + problem);
        auto script = platform::parse_key_script(text);
        if (!script.ok()) return fail(cl.keys_file + ": " + script.error);
        if (!cl.dump_file.empty()) {
            std::ofstream dump(cl.dump_file, std::ios::binary | std::ios::trunc);
            if (!dump)
                return fail("cannot write the dump file " + cl.dump_file + ": " +
                            std::strerror(errno));
        }
        platform::HeadlessVideo video;
        platform::ScriptKeyboard* dumps = nullptr;  // counts the beeps for its dumps
        ProgramMachine machine(
            *base,
            [&dumps] {
                if (dumps) dumps->note_beep();
            },
            paragraphs);
        platform::ScriptKeyboard keys(std::move(script.steps), video, machine);
        dumps = &keys;
        keys.set_dump_file(cl.dump_file);
        int pictures = 0;
        keys.set_dump_hook([&] { dump_picture(*graphics, cl.dump_file, pictures); });
        platform::Platform pf{video, keys, machine, dos, *graphics};
        Context cx{*state, pf};
        try {
            program_main(cx, cl.dos_tail);
        } catch (const platform::ProgramTerminated& t) {
            exit_code = t.exit_code;
        }
        keys.final_dump();
        if (!keys.dump_file_ok())
            std::cerr << "korvex: the dump file " << cl.dump_file << " could not be written\n";
    } else {
        if (!platform::TerminalSession::available())
            return fail("the screen needs a terminal; run with --headless --keys FILE otherwise");
        platform::TerminalVideo video;
        ProgramMachine machine(
            *base, [&video] { video.bell(); }, paragraphs);
        platform::TerminalKeyboard terminal_keys(video, machine);
        // The window's keys reach the program while the window is open.
        auto* window = dynamic_cast<platform::SdlGraphics*>(graphics.get());
        std::unique_ptr<platform::WindowKeyboard> window_keys;
        if (window)
            window_keys = std::make_unique<platform::WindowKeyboard>(terminal_keys, *window);
        platform::Keyboard& keys =
            window_keys ? static_cast<platform::Keyboard&>(*window_keys) : terminal_keys;
        platform::Platform pf{video, keys, machine, dos, *graphics};
        Context cx{*state, pf};
        try {
            program_main(cx, cl.dos_tail);
        } catch (const platform::ProgramTerminated& t) {
            exit_code = t.exit_code;
        } catch (...) {
            platform::TerminalSession::restore();
            throw;
        }
        video.leave();
    }
    for (const auto& failure : dos.close_all())
        std::cerr << "korvex: output not delivered: " << failure << "\n";
    // Ports are claimed when the program first drives them; what failed is told here.
    if (host_pc)
        for (const auto& problem : host_pc->problems()) std::cerr << "korvex: " << problem << "\n";
    return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = host::parse_command_line(args);
    if (!parsed.error.empty()) return fail(parsed.error);
    if (parsed.line.help) {
        const platform::StartDirectory start = start_directory();
        std::cout << host::usage_text() << "\nStart directory: " << describe(start)
                  << "\n\nSimulated vehicles:\n";
        for (const auto& name : vehicles::simulated_vehicle_names())
            std::cout << "  " << name << "  " << vehicles::describe_simulated_vehicle(name) << "  "
                      << help_vin(name, start) << "\n";
        return 0;
    }
    if (parsed.line.version) {
        std::cout << host::kVersionText << "\n";
        return 0;
    }
    try {
        if (parsed.line.probe_port) return probe_port(parsed.line);
        return run(parsed.line);
    } catch (const std::exception& e) {
        platform::TerminalSession::restore();
        std::cerr << "korvex: " << e.what() << "\n";
        return kFailureExit;
    }
}
