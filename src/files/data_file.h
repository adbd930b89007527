// The data file (.GDF): one frame (a frame file) or the whole capture store
// (a buffer file), with the vehicle and the ECM system they came from. Words
// are little-endian and nothing follows the last field; stored files and
// other programs rely on the exact bytes.
//
//   offset 0   kind: EAh frame file, EFh buffer file
//          1   definition name, 11 characters ("GM" year system code ".DDF")
//         12   year, make and displacement offsets (3 words)
//         18   VIN, 17 characters
//         35   frame length L (word)
//         37   frame files: the L frame bytes
//       next   DERM marker: 0000h none, EDEDh then N (word) and N code bytes
//       next   buffer files: ECECh, record length R, pre-store length P, R x L
//              frame bytes, oldest first; frame P is the trigger frame
//
// DataFile is the file in memory on its own: parse_data_file fills it from
// bytes without touching the program, load_data_file reads one through the
// file services, restore_data_file makes it the program's vehicle, system and
// capture data (what Retrieve and Translate do).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "shell/files.h"
#include "state/program_state.h"
#include "vehicle/parse_verdict.h"

namespace korvex {

inline constexpr u8 kFrameFileKind = 0xEA;
inline constexpr u8 kBufferFileKind = 0xEF;
inline constexpr u16 kDermMarker = 0xEDED;
inline constexpr u16 kBufferMarker = 0xECEC;
inline constexpr std::size_t kDataHeaderLength = 37;  // kind up to the frame length
inline constexpr std::size_t kMaxDermCodeBytes = 30;
inline constexpr const char* kDataExtension = ".GDF";

struct DataFile {
    u8 kind = kBufferFileKind;
    std::array<char, 11> definition_name{};  // no terminator
    u16 year_offset = 0;
    u16 make_offset = 0;
    u16 displacement_offset = 0;
    std::array<char, 17> vin{};       // no terminator
    u16 frame_length = 0;             // L: 1 to 100 in any file that parses
    bool derm_data = false;           // the DERM marker was EDEDh
    std::vector<u8> derm_code_bytes;  // N bytes, at most 30
    u16 record_length = 0;            // R of a buffer file
    u16 prestore_length = 0;          // P of a buffer file
    // The frames, L bytes each: the one frame of a frame file, or the R frames
    // of a buffer file in time order.
    std::vector<u8> frames;

    bool is_buffer() const { return kind == kBufferFileKind; }
    std::size_t frame_count() const { return frame_length == 0 ? 0 : frames.size() / frame_length; }
    std::span<const u8> frame(std::size_t index) const {
        return {frames.data() + index * frame_length, frame_length};
    }
    // The frame Retrieve puts on the screen: P of a buffer file, 0 of a frame file.
    std::size_t trigger_index() const { return is_buffer() ? prestore_length : 0; }
    // The ring write position after a retrieve: a frame file's frame stands as
    // if it had just been captured before a trigger.
    u16 write_pos() const { return is_buffer() ? 0 : 1; }
    // The first 7 characters of the definition name, and characters 4 to 7.
    std::string system_id() const { return {definition_name.data(), 7}; }
    std::string system_code() const { return {definition_name.data() + 3, 4}; }
};

// Parses a whole file. Refuses with error 21 (FILE ID MISMATCH IN) a kind byte
// other than EAh or EFh, a frame length of 0 or above 100, more than 30 DERM
// bytes; with error 19 (DATA ERROR IN) a file cut short (need-more), a missing
// buffer marker, P not below R, or bytes after the last field.
ParseOutcome parse_data_file(std::span<const u8> bytes, DataFile& file);

// The bytes of a file: what parse_data_file reads back to the same DataFile.
std::vector<u8> data_file_bytes(const DataFile& file);
// The part of a file before the buffer frames (the whole of a frame file).
std::vector<u8> data_file_head(const DataFile& file);

// The capture slot of the i-th oldest frame of a record whose ring write
// position is write_pos and whose ring is P slots long.
u32 time_order_slot(u32 i, u16 write_pos, u16 prestore_length);

// The program's vehicle, system and frame as a data file of the kind; a buffer
// file takes the R frames of the capture store in time order.
DataFile data_file_from_state(const ProgramState& st, u8 kind);

// Reads the file named by current_filename in the current directory through
// the file services into file; nothing else of the program changes. Failures
// and refusals are shown with the file's name.
FileResult load_data_file(Context& cx, DataFile& file);

// Makes the file the program's data: loads the file's system definition
// (GM_TOOLS must hold GMMASTR1.DDF), then the vehicle, frame length, DERM
// bytes and the frames. A buffer file larger than the capture memory keeps the
// frames that fit and shows "Not enough memory". When the definition cannot
// be checked or loaded the error is shown and nothing changes: false.
bool restore_data_file(Context& cx, const DataFile& file);

// The whole read of a Retrieve or Translate: the file named by
// current_filename in data_dir, loaded and restored; ends in start_dir with
// status 0. True when the file's contents became the program's data.
bool read_data_file(Context& cx);

// Appends ".GDF" at the end of the name in current_filename.
void add_data_extension(Context& cx);

}  // namespace korvex
