// Reading and writing the two settings files in GM_TOOLS through the file services.
#include <algorithm>
#include <cstring>
#include <string>

#include "config/configuration.h"
#include "config/options.h"
#include "config/settings_bytes.h"
#include "shell/errors.h"
#include "shell/files.h"

namespace korvex {

namespace {

using Check = SettingsVerdict (*)(const u8*, std::size_t);

// Reads the file into io_block (its first 200 bytes cleared first) and checks it.
// Every refusal is reported here; false then.
bool read_settings_file(Context& cx, const char* name, Check check) {
    std::fill_n(cx.st.io_block.begin(), 200, u8{0});
    const u8 result = with_tools_directory(cx, [&](Context& c) {
        set_current_filename(c, name);
        if (read_whole_file(c) != kStatusOk) return;
        const SettingsVerdict v = check(c.st.io_block.data(), c.st.io_count);
        if (!v.ok()) {
            c.st.status = v.error;
            report_error(c);
        }
    });
    if (result == kStatusOk) return true;
    cx.st.status = kStatusCancelled;
    return false;
}

// Creates (or truncates) the named file and writes the first count bytes of
// io_block; failures are reported under the settings file's own name. True
// when the bytes are in the file.
bool write_file_as(Context& cx, const std::string& name, const char* shown_name, u16 count) {
    set_current_filename(cx, name);
    if (file_create(cx) != kStatusOk) {
        set_current_filename(cx, shown_name);
        report_failure(cx);
        return false;
    }
    cx.st.io_count = count;
    file_write_block(cx);
    const u8 written = cx.st.status;
    // The handle is closed on every path; a close error is shown and then ignored.
    const u8 closed = quietly(cx, file_close);
    set_current_filename(cx, shown_name);
    cx.st.status = written;
    report_failure(cx);
    if (written == kStatusOk && closed != kStatusOk) {
        cx.st.status = closed;
        report_failure(cx);
    }
    cx.st.status = written == kStatusOk ? kStatusOk : kStatusCancelled;
    return written == kStatusOk;
}

// The bytes go into a new file first, which then takes the place of the old
// one: a full or failing disk leaves the old settings whole under their name.
// A DOS without rename gets the file written in place.
bool write_settings_file(Context& cx, const char* name, u16 count) {
    const u8 result = with_tools_directory(cx, [&](Context& c) {
        auto& dos = c.pf.dos;
        const std::string stem = std::string(name).substr(0, std::string(name).find('.'));
        const std::string fresh = stem + ".NEW", old = stem + ".OLD";
        if (!write_file_as(c, fresh, name, count)) {
            c.st.status = kStatusOk;
            dos.remove(fresh);
            set_current_filename(c, name);
            c.st.status = kStatusCancelled;
            return;
        }
        const u8 moved = replace_with_new_file(c, name, fresh, old);
        if (moved == platform::dos_error::kInvalidFunction) {
            c.st.status = write_file_as(c, name, name, count) ? kStatusOk : kStatusCancelled;
            return;
        }
        set_current_filename(c, name);
        report_failure(c);
        if (moved != kStatusOk) c.st.status = kStatusCancelled;
    });
    if (result == kStatusOk) return true;
    cx.st.status = kStatusCancelled;
    return false;
}

}  // namespace

bool read_configuration_file(Context& cx) {
    return read_settings_file(cx, kConfigFileName, check_configuration_bytes);
}

bool write_configuration_file(Context& cx) {
    return write_settings_file(cx, kConfigFileName, kConfigFileSize);
}

bool read_options_file(Context& cx) {
    return read_settings_file(cx, kOptionsFileName, check_options_bytes);
}

void write_options_file(Context& cx) {
    ProgramState& st = cx.st;
    OptionValues v;
    v.attr = st.attr;
    v.prompts_flash = st.prompts_flash;
    v.sound_on = st.sound_on;
    v.metric_units = st.metric_units;
    v.trigger_source = st.trigger_source;
    v.prestore_length = st.prestore_length;
    v.record_length = st.record_length;
    v.colour_scheme = st.colour_scheme;
    v.graphic_printer = st.graphic_printer;
    v.sample_divisor = st.sample_divisor;
    const auto bytes = options_bytes(v);
    std::copy(bytes.begin(), bytes.end(), st.io_block.begin());
    write_settings_file(cx, kOptionsFileName, kOptionsFileSize);
}

}  // namespace korvex
