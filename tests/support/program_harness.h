// Runs a whole program headless: a fresh temporary start directory, scripted
// keys, the in-memory screen and POSIX DOS services (C: is "/", the start
// directory is current without the process changing its own directory).
//
//   test::ProgramRun run;
//   run.put_file("GM_TOOLS/GMDFLT.DAT", bytes);    // or run.put_shipped_tools()
//   auto r = run.run("key Enter\nkey 3\n");         // key script, command tail
//   EXPECT_EQ(r.exit_code, 0);
//   EXPECT_EQ(r.row(0).substr(0, 26), "Thank you for using KORVEX");
//   EXPECT_EQ(r.dumps.front()[8].substr(33, 15), "KORVEX Plus (R)");
//   EXPECT_EQ(r.files_written.at("GM_TOOLS/GMOPTN.DAT").size(), 22u);
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/posix/posix_dos.h"
#include "platform/sim/virtual_pc.h"
#include "state/program_state.h"
#include "vehicle/reference_file.h"

namespace korvex::test {

// 25 rows of 80 code page 437 bytes, one byte per column.
using ScreenRows = std::vector<std::string>;

struct ProgramResult {
    int exit_code = -1;  // the program's; 3 when the script ran out; -1 if it returned
    // Every dump of the script, then the final screen (always the last entry).
    std::vector<ScreenRows> dumps;
    // For each dump its cursor line, "cursor ROW COL SHAPE beeps N" (what
    // "dump cursor" writes to a dump file).
    std::vector<std::string> dump_cursors;
    std::vector<platform::Cell> screen;  // final 80 x 25 cells, row by row
    int cursor_row = 0, cursor_col = 0;
    bool cursor_hidden = false;
    int beeps = 0;  // times port 61h turned the speaker on
    // Files under the start directory that the program created or wrote to
    // (even with the same bytes as before), or that changed otherwise (device
    // output such as LPT1.PRN): relative path ("/" separated, as on disk) ->
    // final bytes.
    std::map<std::string, std::string> files_written;
    // The graph picture at each dump taken while the graph was up, in order.
    std::vector<platform::IndexedPicture> pictures;

    std::string row(int r) const;  // final screen row, CP437 bytes
    platform::Cell cell(int r, int c) const;
    std::string text() const;                    // final screen as UTF-8 lines, for messages
    std::string dump_text(std::size_t i) const;  // a dump as UTF-8 lines
};

class ProgramRun {
  public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Linux path of the start directory.
    const std::string& dir() const { return dir_; }
    // Writes a file below the start directory, making its directories.
    void put_file(const std::string& relative_path, std::string_view bytes);
    void make_dir(const std::string& relative_path);
    // Copies the shipped GM_TOOLS of the build; false when the build has none.
    bool put_shipped_tools();
    std::string read_file(const std::string& relative_path) const;
    bool exists(const std::string& relative_path) const;

    // The machine of the next runs; by default a virtual PC of this run with
    // no cable plugged in (its equipment word, free memory and ports can be set
    // through pc()).
    void use_machine(platform::Machine& machine) { machine_ = &machine; }
    sim::VirtualPc& pc() { return pc_; }

    // Settings of the DOS services of the next runs: drives, devices
    // ("LPT1" -> file, device file or "|command"), a fault hook, the clock.
    // start_dir is always the run's directory.
    platform::PosixDosOptions& dos_options() { return dos_options_; }
    // Every write to the medium below a relative directory ("" = the start
    // directory) fails as on a write-protected disk (EROFS) for the next
    // `times` attempts (-1: always). Reading still works.
    void write_protect(const std::string& relative_dir, int times = -1);
    // The date and time the DOS services report; by default Friday 7 March
    // 2003, 12:00:00.
    void set_clock(platform::DosDate date, platform::DosTime time);

    // The graphics of the next runs: a framebuffer with the PC fonts and the
    // PNG writer that shows an EGA (set_can_show chooses another adapter).
    platform::Graphics& graphics() { return graphics_; }
    // Called with the program's context just before each scripted key
    // reaches it, e.g. to fill the capture memory before Graph.
    using KeyHook = std::function<void(Context&, const platform::Key&)>;
    void set_key_hook(KeyHook hook) { key_hook_ = std::move(hook); }
    // Another graphics backend for the next runs (a window), and a keyboard
    // put over the script's (the window's keys).
    void use_graphics(platform::Graphics& g) { graphics_in_use_ = &g; }
    using KeyboardWrap =
        std::function<std::unique_ptr<platform::Keyboard>(platform::Keyboard& script)>;
    void wrap_keyboard(KeyboardWrap wrap) { keyboard_wrap_ = std::move(wrap); }

    // Runs korvex::program_main with the key script and the command tail.
    ProgramResult run(std::string_view key_script, const std::string& command_tail = "");
    // The same with another entry in place of program_main.
    using Entry = std::function<void(Context&, const std::string& command_tail)>;
    ProgramResult run_entry(const Entry& entry, std::string_view key_script,
                            const std::string& command_tail = "");

    // The state of the last run (kept until the next run), for assertions on fields.
    const ProgramState& state() const { return *state_; }

  private:
    std::map<std::string, std::string> snapshot() const;

    std::string dir_;
    sim::VirtualPc pc_;
    platform::Machine* machine_ = &pc_;
    platform::PosixDosOptions dos_options_;
    std::unique_ptr<ProgramState> state_;
    platform::Graphics graphics_;
    platform::Graphics* graphics_in_use_ = &graphics_;
    KeyHook key_hook_;
    KeyboardWrap keyboard_wrap_;
};

// The VIN the help gives for a simulated vehicle, from the reference files of
// the build's shipped GM_TOOLS; nullopt when the build has none.
std::optional<SystemVin> shipped_help_vin(const std::string& vehicle);

}  // namespace korvex::test
