// The data file's bytes: parsing, building, and the time order of the ring.
#include "files/data_file.h"

#include <algorithm>
#include <cstring>

namespace korvex {
namespace {

// Reads the fields in order and answers need-more when the bytes end early.
class Reader {
  public:
    explicit Reader(std::span<const u8> bytes) : bytes_(bytes) {}
    // Compares with what is left instead of adding n to at_, so a large n cannot wrap around. The
    // subtraction holds as long as at_ never passes the end, which is why a has() check must cover
    // each read below.
    bool has(std::size_t n) const { return bytes_.size() - at_ >= n; }
    u8 byte() { return bytes_[at_++]; }
    u16 word() {
        const u16 v = read_le16(&bytes_[at_]);
        at_ += 2;
        return v;
    }
    // Returns a view into the input, not a copy, so it must be copied out while the caller's bytes
    // still exist.
    std::span<const u8> take(std::size_t n) {
        const auto part = bytes_.subspan(at_, n);
        at_ += n;
        return part;
    }
    std::size_t left() const { return bytes_.size() - at_; }

  private:
    std::span<const u8> bytes_;
    std::size_t at_ = 0;
};

ParseOutcome cut_short(const char* reason) {
    return parse_need_more(err::kDataError, reason);
}

// Low byte first, the order Reader::word expects: 300 (012Ch) is written as 2Ch, 01h.
void put_word(std::vector<u8>& out, u16 v) {
    out.push_back(static_cast<u8>(v & 0xFF));
    out.push_back(static_cast<u8>(v >> 8));
}

}  // namespace

ParseOutcome parse_data_file(std::span<const u8> bytes, DataFile& file) {
    // Everything is parsed into a local DataFile and moved to the caller's only after the last
    // check, so a refused file leaves the caller's as it was.
    DataFile f;
    Reader r(bytes);
    if (!r.has(1)) return cut_short("empty file");
    f.kind = r.byte();
    if (f.kind != kFrameFileKind && f.kind != kBufferFileKind)
        return parse_invalid(err::kFileIdMismatch, "kind byte is neither EAh nor EFh");
    // One check covers all reads down to the frame length: 11 name bytes, 3 words, 17 VIN bytes
    // and 1 word make 36, the header less the kind byte already read.
    if (!r.has(kDataHeaderLength - 1)) return cut_short("header cut short");
    const auto name = r.take(f.definition_name.size());
    std::copy(name.begin(), name.end(), f.definition_name.begin());
    f.year_offset = r.word();
    f.make_offset = r.word();
    f.displacement_offset = r.word();
    const auto vin = r.take(f.vin.size());
    std::copy(vin.begin(), vin.end(), f.vin.begin());
    f.frame_length = r.word();
    // A frame layout describes at most 100 bytes; longer frames fit no table.
    if (f.frame_length == 0 || f.frame_length > kMaxFrameLayout)
        return parse_invalid(err::kFileIdMismatch, "frame length outside 1 to 100");
    if (!f.is_buffer()) {
        if (!r.has(f.frame_length)) return cut_short("frame cut short");
        const auto frame = r.take(f.frame_length);
        f.frames.assign(frame.begin(), frame.end());
    }
    if (!r.has(2)) return cut_short("DERM marker missing");
    // Any marker but EDEDh means no DERM data, as the program has always read it.
    if (r.word() == kDermMarker) {
        if (!r.has(2)) return cut_short("DERM byte count missing");
        const u16 n = r.word();
        // Tested before asking for the bytes, so an impossible count is refused as invalid and not
        // taken for a file that was cut short.
        if (n > kMaxDermCodeBytes)
            return parse_invalid(err::kFileIdMismatch, "more than 30 DERM bytes");
        if (!r.has(n)) return cut_short("DERM bytes cut short");
        const auto derm = r.take(n);
        f.derm_data = true;
        f.derm_code_bytes.assign(derm.begin(), derm.end());
    }
    if (f.is_buffer()) {
        if (!r.has(6)) return cut_short("buffer header cut short");
        if (r.word() != kBufferMarker) return parse_invalid(err::kDataError, "no buffer marker");
        f.record_length = r.word();
        f.prestore_length = r.word();
        // This also refuses a record length of 0, since P is never below 0. A buffer file that
        // passes has at least one frame, and its trigger frame P exists.
        if (f.prestore_length >= f.record_length)
            return parse_invalid(err::kDataError, "pre-store not below the record length");
        // The product can reach 65535 x 100 = 6,553,500 bytes, far beyond 16 bits.
        const std::size_t length = static_cast<std::size_t>(f.record_length) * f.frame_length;
        if (!r.has(length)) return cut_short("frames cut short");
        const auto frames = r.take(length);
        f.frames.assign(frames.begin(), frames.end());
    }
    if (r.left() != 0) return parse_invalid(err::kDataError, "bytes after the last field");
    file = std::move(f);
    return parse_valid();
}

// The fields must be written in the order parse_data_file reads them; a change here needs the same
// change there.
std::vector<u8> data_file_head(const DataFile& f) {
    std::vector<u8> out;
    // 64 covers the parts of fixed size: 37 header bytes, 4 for the DERM marker and count, and 6
    // for the buffer words, 47 at most.
    out.reserve(64 + f.frame_length + f.derm_code_bytes.size());
    out.push_back(f.kind);
    out.insert(out.end(), f.definition_name.begin(), f.definition_name.end());
    put_word(out, f.year_offset);
    put_word(out, f.make_offset);
    put_word(out, f.displacement_offset);
    out.insert(out.end(), f.vin.begin(), f.vin.end());
    put_word(out, f.frame_length);
    // The frame of a frame file stands before the DERM marker, while buffer frames come last and
    // are left to data_file_bytes. The minimum keeps the copy inside frames.
    if (!f.is_buffer())
        out.insert(
            out.end(), f.frames.begin(),
            f.frames.begin() + std::min<std::ptrdiff_t>(
                                   f.frame_length, static_cast<std::ptrdiff_t>(f.frames.size())));
    if (f.derm_data) {
        put_word(out, kDermMarker);
        put_word(out, static_cast<u16>(f.derm_code_bytes.size()));
        out.insert(out.end(), f.derm_code_bytes.begin(), f.derm_code_bytes.end());
    } else {
        put_word(out, 0);
    }
    if (f.is_buffer()) {
        put_word(out, kBufferMarker);
        put_word(out, f.record_length);
        put_word(out, f.prestore_length);
    }
    return out;
}

std::vector<u8> data_file_bytes(const DataFile& f) {
    std::vector<u8> out = data_file_head(f);
    // A frame file is already complete in the head; adding its frames here would write them twice.
    if (f.is_buffer()) out.insert(out.end(), f.frames.begin(), f.frames.end());
    return out;
}

u32 time_order_slot(u32 i, u16 write_pos, u16 prestore_length) {
    // The first P slots form a ring and the slots from P on follow in plain order. In a ring that
    // has wrapped, write_pos is the next slot to be overwritten and so holds the oldest frame.
    const u32 w = write_pos, p = prestore_length;
    // Before the ring first wrapped, and right after it filled to its end,
    // the oldest frame is in slot 0.
    if (w == 0 || w >= p || i >= p) return i;
    // With P = 5 and write position 2, frames 0 to 2 come from slots 2 to 4, frames 3 and 4 from
    // slots 0 and 1, and frame 5 on from the slot of the same number.
    return i < p - w ? w + i : i - (p - w);
}

DataFile data_file_from_state(const ProgramState& st, u8 kind) {
    DataFile f;
    f.kind = kind;
    std::copy_n(st.definition_name.begin(), f.definition_name.size(), f.definition_name.begin());
    f.year_offset = st.year_offset;
    f.make_offset = st.make_offset;
    f.displacement_offset = st.displacement_offset;
    std::copy_n(st.vin.begin(), f.vin.size(), f.vin.begin());
    f.frame_length = st.frame_length;
    // Limits the copy to what current_frame can hold; the same length is the slot size in the
    // capture memory below.
    const std::size_t length = std::min<std::size_t>(st.frame_length, st.current_frame.size());
    if (st.has_derm != 0) {
        f.derm_data = true;
        const std::size_t n = std::min<std::size_t>(st.derm_frame_length, kMaxDermCodeBytes);
        f.derm_code_bytes.assign(st.derm_code_bytes.begin(), st.derm_code_bytes.begin() + n);
    }
    // A frame file takes the current frame, not the capture store, and leaves record and pre-store
    // length at 0.
    if (kind != kBufferFileKind) {
        f.frames.assign(st.current_frame.begin(), st.current_frame.begin() + length);
        return f;
    }
    f.record_length = st.record_length;
    f.prestore_length = st.prestore_length;
    // Filled with zeros first, so that a slot skipped in the loop leaves an empty frame and later
    // frames keep their place.
    f.frames.assign(static_cast<std::size_t>(st.record_length) * length, 0);
    // The geometry keeps the R slots inside the capture memory; a slot beyond
    // it (no geometry yet) is written as an empty frame.
    const std::size_t slots = length == 0 ? 0 : st.capture_memory.size() / length;
    for (u32 i = 0; i < st.record_length; ++i) {
        const std::size_t slot = time_order_slot(i, st.capture_write_pos, st.prestore_length);
        if (slot >= slots) continue;
        // Source and target use different indexes: slot is where the frame lies in the capture
        // memory, i is its place in time. Frame 0 of the file is therefore the oldest.
        std::copy_n(st.capture_memory.begin() + static_cast<std::ptrdiff_t>(slot * length), length,
                    f.frames.begin() + static_cast<std::ptrdiff_t>(i * length));
    }
    return f;
}

}  // namespace korvex
