// The Linux program: reads the command line, chooses the backends (terminal or
// headless screen and keys, the virtual PC or the host PC, the POSIX DOS
// services), runs the program and returns its exit code.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_video.h"
#include "platform/headless/inert_machine.h"
#include "platform/headless/script_keyboard.h"
#include "platform/headless/speaker_watch.h"
#include "platform/host/command_line.h"
#include "platform/host/host_machine.h"
#include "platform/posix/posix_dos.h"
#include "platform/posix/start_directory.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_video.h"
#include "shell/program.h"
#include "state/program_state.h"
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

int run(const host::CommandLine& cl) {
    // The machine below the program.
    std::unique_ptr<platform::Machine> base;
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
    } else if (cl.headless) {
        base = std::make_unique<platform::InertMachine>();
    } else {
        host::HostOptions ho;
        ho.parports = cl.parports;
        ho.serials = cl.serials;
        auto hm = std::make_unique<host::HostMachine>(ho);
        for (const auto& problem : hm->problems()) std::cerr << "korvex: " << problem << "\n";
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
        platform::Platform pf{video, keys, machine, dos};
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
        platform::TerminalKeyboard keys(video, machine);
        platform::Platform pf{video, keys, machine, dos};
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
    return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = host::parse_command_line(args);
    if (!parsed.error.empty()) return fail(parsed.error);
    if (parsed.line.help) {
        std::cout << host::usage_text() << "\nStart directory: " << describe(start_directory())
                  << "\n\nSimulated vehicles:\n";
        for (const auto& name : vehicles::simulated_vehicle_names())
            std::cout << "  " << name << "  " << vehicles::describe_simulated_vehicle(name) << "\n";
        return 0;
    }
    if (parsed.line.version) {
        std::cout << host::kVersionText << "\n";
        return 0;
    }
    try {
        return run(parsed.line);
    } catch (const std::exception& e) {
        platform::TerminalSession::restore();
        std::cerr << "korvex: " << e.what() << "\n";
        return kFailureExit;
    }
}
