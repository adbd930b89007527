// The Linux program: reads the command line, chooses the backends (terminal or
// headless screen and keys, the virtual PC or the host PC, the POSIX DOS
// services), runs the program and returns its exit code.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_video.h"
#include "platform/headless/inert_machine.h"
#include "platform/headless/script_keyboard.h"
#include "platform/headless/speaker_watch.h"
#include "platform/host/command_line.h"
#include "platform/host/host_machine.h"
#include "platform/posix/posix_dos.h"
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
        std::ifstream in(cl.keys_file, std::ios::binary);
        if (!in)
            return fail("cannot read the key script " + cl.keys_file + ": " + std::strerror(errno));
        std::stringstream text;
        text << in.rdbuf();
        auto script = platform::parse_key_script(text.str());
        if (!script.ok()) return fail(cl.keys_file + ": " + script.error);
        if (!cl.dump_file.empty()) {
            std::ofstream dump(cl.dump_file, std::ios::binary | std::ios::trunc);
            if (!dump)
                return fail("cannot write the dump file " + cl.dump_file + ": " +
                            std::strerror(errno));
        }
        platform::HeadlessVideo video;
        ProgramMachine machine(*base, nullptr, paragraphs);
        platform::ScriptKeyboard keys(std::move(script.steps), video, machine);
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
        std::cout << host::usage_text() << "\nSimulated vehicles:\n";
        for (const auto& name : vehicles::simulated_vehicle_names()) {
            std::cout << "  " << name << "  " << vehicles::describe_simulated_vehicle(name);
            const std::string vin = vehicles::simulated_vehicle_vin(name);
            if (!vin.empty()) std::cout << "  (VIN " << vin << ")";
            std::cout << "\n";
        }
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
