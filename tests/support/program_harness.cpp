/*
 * Runs a program entry against a headless machine and records what came of it. A ProgramRun owns a
 * temporary start directory and the settings a test makes beforehand; run_entry builds video,
 * speaker, keyboard and DOS around them, plays the key script, and fills a ProgramResult with
 * screen, dumps, beeps, exit code and written files. Clock and write protection must be set before
 * the run, since dos_options_ is copied near its start. The directory, the graphics object and the
 * program state outlive the run, so a test can look at them afterwards.
 */
#include "support/program_harness.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/graphics/pc_font.h"
#include "platform/graphics/png_writer.h"
#include "platform/headless/headless_video.h"
#include "platform/headless/screen_text.h"
#include "platform/headless/script_keyboard.h"
#include "platform/headless/speaker_watch.h"
#include "vehicles/simulated_pc.h"

namespace fs = std::filesystem;

namespace korvex::test {

namespace {

// The script's keys, with the test's hook run before each reaches the program.
class HookedKeyboard : public platform::Keyboard {
  public:
    // Both arguments are kept as references and must outlive this object.
    HookedKeyboard(platform::Keyboard& inner, const ProgramRun::KeyHook& hook)
        : inner_(inner), hook_(hook) {}
    // Set after construction, because the Context is built on a Platform that already refers to
    // this keyboard. Until then keys pass without the hook.
    void set_context(Context& cx) { cx_ = &cx; }
    platform::Key read_key() override {
        const platform::Key k = inner_.read_key();
        if (hook_ && cx_) hook_(*cx_, k);
        return k;
    }
    bool key_available() override { return inner_.key_available(); }

  private:
    platform::Keyboard& inner_;
    const ProgramRun::KeyHook& hook_;
    Context* cx_ = nullptr;
};

const platform::PcFonts& pc_fonts() {
    static const platform::PcFonts fonts = platform::load_pc_fonts();
    return fonts;
}

ScreenRows rows_of(const platform::ScreenCells& cells) {
    // Only the character codes are kept, not the rest of each cell; dump_text turns them back into
    // cells to get UTF-8.
    ScreenRows rows;
    for (int r = 0; r < platform::kRows; ++r) {
        std::string row;
        for (int c = 0; c < platform::kCols; ++c)
            row += static_cast<char>(cells[r * platform::kCols + c].ch);
        rows.push_back(row);
    }
    return rows;
}

platform::ScreenCells cells_of_rows(const ScreenRows& rows) {
    platform::ScreenCells cells{};
    for (int r = 0; r < platform::kRows && r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < platform::kCols && c < static_cast<int>(rows[r].size()); ++c)
            cells[r * platform::kCols + c].ch = static_cast<std::uint8_t>(rows[r][c]);
    return cells;
}

std::string read_bytes(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, so a caller that must tell it from an
    // empty file asks exists() as well.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string ProgramResult::row(int r) const {
    // The empty answer also covers a result whose screen was never filled, which would otherwise
    // be indexed past its end.
    if (r < 0 || r >= platform::kRows ||
        screen.size() < std::size_t{platform::kRows} * platform::kCols)
        return {};
    std::string s;
    for (int c = 0; c < platform::kCols; ++c)
        s += static_cast<char>(screen[r * platform::kCols + c].ch);
    return s;
}

platform::Cell ProgramResult::cell(int r, int c) const {
    if (r < 0 || r >= platform::kRows || c < 0 || c >= platform::kCols ||
        screen.size() < std::size_t{platform::kRows} * platform::kCols)
        return {};
    return screen[r * platform::kCols + c];
}

std::string ProgramResult::text() const {
    platform::ScreenCells cells{};
    for (std::size_t i = 0; i < cells.size() && i < screen.size(); ++i) cells[i] = screen[i];
    return platform::screen_text_utf8(cells);
}

std::string ProgramResult::dump_text(std::size_t i) const {
    return i < dumps.size() ? platform::screen_text_utf8(cells_of_rows(dumps[i])) : std::string();
}

ProgramRun::ProgramRun() {
    std::string tmpl = (fs::temp_directory_path() / "korvex-run-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so tmpl then names the new directory.
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a temporary start directory");
    // Links in the temporary path are resolved, since write_protect compares paths under dir_ as
    // text.
    dir_ = fs::canonical(tmpl).string();
    // A fixed clock keeps the dates a program sees the same on each run.
    set_clock({2003, 3, 7, 5}, {12, 0, 0, 0});
    graphics_.set_can_show(platform::Adapter::kEga);
    graphics_.set_fonts(pc_fonts().font8, pc_fonts().font14);
    graphics_.set_png_encoder(platform::encode_png);
}

ProgramRun::~ProgramRun() {
    // The error_code forms keep a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    // Undo chmods a test may have made, so the tree can go.
    for (auto it = fs::recursive_directory_iterator(dir_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
}

void ProgramRun::put_file(const std::string& relative_path, std::string_view bytes) {
    fs::path p = fs::path(dir_) / relative_path;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

void ProgramRun::make_dir(const std::string& relative_path) {
    fs::create_directories(fs::path(dir_) / relative_path);
}

bool ProgramRun::put_shipped_tools() {
    // The environment variable goes before the directory fixed at build time. False tells the test
    // that the tools are not there.
    const char* env = std::getenv("KORVEX_BINARY_DIR");
    fs::path tools = fs::path(env ? env : KORVEX_BINARY_DIR) / "GM_TOOLS";
    if (!fs::is_directory(tools)) return false;
    fs::copy(tools, fs::path(dir_) / "GM_TOOLS",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return true;
}

std::string ProgramRun::read_file(const std::string& relative_path) const {
    return read_bytes(fs::path(dir_) / relative_path);
}

bool ProgramRun::exists(const std::string& relative_path) const {
    return fs::exists(fs::path(dir_) / relative_path);
}

void ProgramRun::write_protect(const std::string& relative_dir, int times) {
    std::string root = (fs::path(dir_) / relative_dir).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // Shared, because the fault is copied with dos_options_ into each run and the copies must
    // count down together. With times 2 the first two creates, writes or removals below the
    // directory answer EROFS and the third goes on to the previous fault, if any; a negative value
    // protects without end.
    auto left = std::make_shared<int>(times);
    auto previous = dos_options_.fault;
    dos_options_.fault = [root, left, previous](platform::DosOp op,
                                                const std::string& path) -> int {
        // The slash test stops /a/bc from counting as below /a/b.
        bool below =
            path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                             path[root.size()] == '/');
        // A read-write open reads while the medium is protected and counts as no attempt.
        if (below && op == platform::DosOp::kOpenForWriting && *left != 0) return EROFS;
        bool writes = op == platform::DosOp::kCreate || op == platform::DosOp::kWrite ||
                      op == platform::DosOp::kRemove;
        if (below && writes && *left != 0) {
            if (*left > 0) --*left;
            return EROFS;
        }
        return previous ? previous(op, path) : 0;
    };
}

void ProgramRun::set_clock(platform::DosDate date, platform::DosTime time) {
    dos_options_.clock = [date, time](platform::DosDate& d, platform::DosTime& t) {
        d = date;
        t = time;
    };
}

std::map<std::string, std::string> ProgramRun::snapshot() const {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec))
            files[fs::relative(it->path(), dir_).generic_string()] = read_bytes(it->path());
    }
    return files;
}

ProgramResult ProgramRun::run_entry(const Entry& entry, std::string_view key_script,
                                    const std::string& command_tail) {
    auto script = platform::parse_key_script(key_script);
    if (!script.ok()) throw std::invalid_argument(script.error);

    auto before = snapshot();
    ProgramResult result;
    {
        platform::HeadlessVideo video;
        // The speaker watch is needed to build the keyboard, and the keyboard is needed to note a
        // beep, so the callback goes through a pointer that is null until the keyboard exists.
        platform::ScriptKeyboard* dumps = nullptr;
        platform::SpeakerWatch machine(*machine_, [&result, &dumps] {
            ++result.beeps;
            if (dumps) dumps->note_beep();
        });
        platform::ScriptKeyboard keys(std::move(script.steps), video, machine);
        dumps = &keys;
        platform::PosixDosOptions options = dos_options_;
        options.start_dir = dir_;
        platform::PosixDos dos(options);
        state_ = std::make_unique<ProgramState>();
        HookedKeyboard hooked(keys, key_hook_);
        platform::Graphics& graphics = *graphics_in_use_;
        keys.set_dump_hook([&] {
            if (graphics.in_graphics()) result.pictures.push_back(graphics.picture());
        });
        // The graphics object can be kept between runs, so each run puts it back in mode 03h.
        graphics.set_mode(0x03);
        auto wrapped = keyboard_wrap_ ? keyboard_wrap_(hooked) : nullptr;
        platform::Platform pf{video, wrapped ? *wrapped : hooked, machine, dos, graphics};
        Context cx{*state_, pf};
        hooked.set_context(cx);
        // An entry that returns leaves exit_code at its default; ProgramTerminated carries the
        // code of an exit from deeper down. Other exceptions leave run_entry.
        try {
            entry(cx, command_tail);
        } catch (const platform::ProgramTerminated& t) {
            result.exit_code = t.exit_code;
        }
        keys.final_dump();
        dos.close_all();
        // This list also catches files rewritten with the same bytes, which the comparison below
        // cannot see. Paths that lead out of the start directory begin with .. and are left out.
        for (const auto& path : dos.files_written()) {
            std::error_code ec;
            auto rel = fs::relative(path, dir_, ec);
            if (!ec && !rel.empty() && *rel.begin() != ".." && fs::is_regular_file(path, ec))
                result.files_written[rel.generic_string()] = read_bytes(path);
        }
        for (const auto& d : keys.dumps()) result.dumps.push_back(rows_of(d));
        result.dump_cursors = keys.cursor_lines();
        result.screen.assign(video.cells().begin(), video.cells().end());
        result.cursor_row = video.cursor_row();
        result.cursor_col = video.cursor_col();
        result.cursor_hidden = video.cursor_hidden();
    }
    // Adds files that are new or changed by whatever means, such as a key hook. Removed files are
    // not reported.
    for (auto& [path, bytes] : snapshot()) {
        auto it = before.find(path);
        if (it == before.end() || it->second != bytes) result.files_written[path] = bytes;
    }
    return result;
}

std::optional<SystemVin> shipped_help_vin(const std::string& vehicle) {
    const char* env = std::getenv("KORVEX_BINARY_DIR");
    const fs::path tools = fs::path(env ? env : KORVEX_BINARY_DIR) / "GM_TOOLS";
    if (!fs::is_directory(tools)) return std::nullopt;
    // The first file that yields a VIN wins. An empty SystemVin means the tools are there but
    // neither file gave one, nullopt that the tools are missing.
    for (const char* name : {"GMVN1.REF", "GMVN2.REF"}) {
        const std::string bytes = read_bytes(tools / name);
        const SystemVin v = vin_selecting(std::vector<u8>(bytes.begin(), bytes.end()),
                                          vehicles::simulated_vehicle_system(vehicle),
                                          vehicles::simulated_vehicle_vin(vehicle));
        if (!v.vin.empty()) return v;
    }
    return SystemVin{};
}

}  // namespace korvex::test
