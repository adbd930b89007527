/*
 * Loads a system's definition by reading a whole master file into the capture memory, finding the
 * wanted record there, copying it to io_block and parsing it into a SystemDefinition. The steps
 * hand over through ProgramState: current_filename names what is wanted, status carries the error,
 * and master_image_length and definition_record_length bound the two buffers. A search needs the
 * image in place and a parse needs the record in io_block, which is also the transfer buffer of
 * file reads, so reading a file overwrites a held record. Storing goes the other way, from
 * io_block into the image.
 */
#include "vehicle/definition_files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "decode/code_texts.h"
#include "link/capture_geometry.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "vehicle/definition_record.h"

namespace korvex {

namespace {

// Six characters; load_inside_tools appends one digit to reach the seven of an identifier.
constexpr char kDermPrefix[] = "GMADRM";

// Returns a copy, because read_master_image puts another name into current_filename while it
// works. A name "ABCDEFG.DDF" yields "ABCDEFG"; a shorter one ends at its NUL.
std::string wanted_identifier(const ProgramState& st) {
    const char* name = st.current_filename.data();
    return std::string(name, strnlen(name, kIdentifierLength));
}

// A view into the capture memory, not a copy: it is empty while master_image_length is 0 and
// changes when the memory is cleared.
std::span<const u8> master_image(const ProgramState& st) {
    const std::size_t n = std::min<std::size_t>(st.master_image_length, st.capture_memory.size());
    return {st.capture_memory.data(), n};
}

std::span<const u8> held_record(const ProgramState& st) {
    return {st.io_block.data(),
            std::min<std::size_t>(st.definition_record_length, st.io_block.size())};
}

// report_error takes no error code, so the code has to stand in status first.
void fail(Context& cx, u8 error) {
    cx.st.status = error;
    report_error(cx);
}

// Reads the whole master file into the capture memory, block by block through
// io_block. A file the image cannot hold is refused: a cut image would be
// searched wrongly and written back short by the exchange command.
u8 read_master_image(Context& cx, const std::string& identifier) {
    auto& st = cx.st;
    const std::string wanted(st.current_filename.data());
    // The third identifier character picks the file: 'F' gives GMMASTR2.DDF, while a name too
    // short to have one counts as '0' and gives GMMASTR1.DDF.
    set_current_filename(cx, master_file_name(identifier.size() > 2 ? identifier[2] : '0'));
    st.master_image_length = 0;
    if (reported(cx, file_open) != FileResult::kOk) {
        set_current_filename(cx, wanted);
        return st.status;
    }
    const std::size_t limit = std::min<std::size_t>(kMasterImageLimit, st.capture_memory.size());
    std::size_t total = 0;
    u8 result = kStatusOk;
    for (;;) {
        if (file_read_block(cx) != kStatusOk) {
            result = st.status;
            break;
        }
        // An empty block marks the end of the file, so a file of exactly limit bytes still passes
        // the size test below.
        if (st.io_count == 0) break;
        if (total + st.io_count > limit) {
            result = err::kMasterDataError;
            break;
        }
        std::copy_n(st.io_block.begin(), st.io_count,
                    st.capture_memory.begin() + static_cast<std::ptrdiff_t>(total));
        total += st.io_count;
    }
    // Closed on every path, also after an abandoned read.
    const u8 closed = quietly(cx, file_close);
    // The first error wins; a failed close counts only when the reading went well.
    if (result == kStatusOk) result = closed;
    st.master_image_length = static_cast<u32>(total);
    st.status = result;
    report_failure(cx);
    // Comes after report_failure, so a failure is reported while current_filename still names the
    // master file.
    set_current_filename(cx, wanted);
    return st.status;
}

// Finds and copies one record of the image into io_block; errors reported.
bool fetch_record(Context& cx, std::string_view identifier) {
    const auto pos = find_definition_record(cx, identifier);
    if (!pos) {
        report_error(cx);
        return false;
    }
    // The copy returns nothing; its result is read from status.
    copy_definition_record(cx, *pos);
    if (cx.st.status != kStatusOk) {
        report_error(cx);
        return false;
    }
    return true;
}

void set_names(SystemDefinition& def, const std::string& identifier) {
    def.system_id = {};
    def.definition_name = {};
    std::copy_n(identifier.begin(), std::min(identifier.size(), kIdentifierLength),
                def.system_id.begin());
    const std::string name = identifier + ".DDF";
    std::copy_n(name.begin(), std::min(name.size(), def.definition_name.size() - 1),
                def.definition_name.begin());
}

// The load proper, inside GM_TOOLS. The definition is built whole in a copy
// and only then replaces the loaded one.
void load_inside_tools(Context& cx) {
    auto& st = cx.st;
    const std::string identifier = wanted_identifier(st);
    if (read_master_image(cx, identifier) != kStatusOk) return;
    if (!fetch_record(cx, identifier)) return;

    // Starts from the loaded definition, so members that the parsers do not set keep their values.
    auto def = std::make_unique<SystemDefinition>(static_cast<const SystemDefinition&>(st));
    set_names(*def, identifier);
    if (const auto outcome = parse_system_record(held_record(st), *def); !outcome.ok()) {
        fail(cx, outcome.error);
        return;
    }
    // The copy still carries the previous system's DERM part, which would survive for a system
    // whose has_derm is 0.
    def->derm_link_type = def->derm_mode_variant = def->derm_message_set = 0;
    def->derm_layout = {};
    def->derm_code_names = {};
    def->derm_frame_length = def->derm_field_count = 0;
    if (def->has_derm != 0) {
        std::string derm_id = kDermPrefix;
        // A has_derm of 1 asks for GMADRM1, which is sought in the same master image. Fetching it
        // replaces the system record in io_block, which has been parsed by now.
        derm_id.push_back(static_cast<char>('0' + def->has_derm));
        if (!fetch_record(cx, derm_id)) return;
        if (const auto outcome = parse_derm_record(held_record(st), *def); !outcome.ok()) {
            fail(cx, outcome.error);
            return;
        }
    }
    // Assigns only the SystemDefinition part of ProgramState. It must precede the next call, which
    // takes code_text_set from the new definition.
    static_cast<SystemDefinition&>(st) = *def;
    select_code_texts(cx, st.code_text_set);
    compute_capture_geometry(cx);
}

}  // namespace

// Whatever the capture memory held before is lost, even when the load fails.
u8 load_system_definition(Context& cx) {
    with_tools_directory(cx, load_inside_tools);
    // The master image was held in the capture memory.
    std::fill(cx.st.capture_memory.begin(), cx.st.capture_memory.end(), u8{0});
    cx.st.master_image_length = 0;
    return cx.st.status;
}

// Leaves the image in the capture memory, where store_definition_record can write to it. The
// master file's name is set again here because read_master_image has restored the wanted one;
// after a failure the wanted name stays.
u8 read_definition_record(Context& cx) {
    const std::string identifier = wanted_identifier(cx.st);
    if (read_master_image(cx, identifier) != kStatusOk) return cx.st.status;
    const std::string master(master_file_name(identifier.size() > 2 ? identifier[2] : '0'));
    if (fetch_record(cx, identifier)) set_current_filename(cx, master);
    return cx.st.status;
}

// Parses into a copy, so a damaged record changes nothing; the DERM part is carried over as it
// was.
u8 rebuild_frame_layout(Context& cx) {
    auto& st = cx.st;
    auto def = std::make_unique<SystemDefinition>(static_cast<const SystemDefinition&>(st));
    if (const auto outcome = parse_system_record(held_record(st), *def); !outcome.ok()) {
        fail(cx, outcome.error);
        return st.status;
    }
    static_cast<SystemDefinition&>(st) = *def;
    st.status = kStatusOk;
    return st.status;
}

// Sets status only when the search fails and reports nothing itself; fetch_record does the
// reporting.
std::optional<u32> find_definition_record(Context& cx, std::string_view identifier) {
    const auto pos = find_record_in_image(master_image(cx.st), identifier);
    if (!pos) {
        cx.st.status = err::kMasterDataError;
        return std::nullopt;
    }
    return static_cast<u32>(*pos);
}

void copy_definition_record(Context& cx, u32 position) {
    auto& st = cx.st;
    const auto image = master_image(st);
    const auto extent = record_extent(image, position);
    // Zeroed before the check, so that after a failure held_record is empty and no stale record
    // gets parsed.
    st.definition_record_length = 0;
    if (!extent.outcome.ok()) {
        st.status = extent.outcome.error;
        return;
    }
    std::copy_n(image.begin() + position, extent.length, st.io_block.begin());
    st.definition_record_length = static_cast<u16>(extent.length);
    st.status = kStatusOk;
}

// Searches by system_id because read_definition_record leaves the master file's name in
// current_filename. The bytes are laid over the old ones and nothing is moved, so a record may
// change in content but not in length. Only the image in memory changes.
void store_definition_record(Context& cx) {
    auto& st = cx.st;
    const std::string identifier(st.system_id.data(),
                                 strnlen(st.system_id.data(), kIdentifierLength));
    const auto pos = find_record_in_image(master_image(st), identifier);
    const std::size_t length = st.definition_record_length;
    if (!pos || *pos + length > master_image(st).size()) {
        st.status = err::kMasterDataError;
        return;
    }
    std::copy_n(st.io_block.begin(), length,
                st.capture_memory.begin() + static_cast<std::ptrdiff_t>(*pos));
    st.status = kStatusOk;
}

void select_code_texts(Context& cx, u8 set) {
    const std::string_view texts = code_text_set_bytes(set);
    auto& copy = cx.st.code_texts;
    // Clears what a longer set would leave behind; texts larger than the array are cut to its
    // size.
    copy.fill('\0');
    std::copy_n(texts.begin(), std::min(texts.size(), copy.size()), copy.begin());
}

}  // namespace korvex
