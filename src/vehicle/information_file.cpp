/*
 * Picks one record out of the information file byte by byte, as a state machine whose whole state
 * lies in InformationScan. A line or separator may therefore straddle two chunks, provided the
 * chunks come in file order with the same scan. finish_information_scan settles the case where the
 * file ends while more was still wanted.
 */
#include "vehicle/information_file.h"

namespace korvex {

namespace {
constexpr char kInfoId[] = "GMSYST.INF";
}

ParseOutcome scan_information_chunk(InformationScan& scan, std::span<const u8> chunk,
                                    std::vector<std::string>& lines) {
    if (scan.done) return parse_valid();
    for (const u8 b : chunk) {
        const std::size_t at = scan.offset++;
        if (at < kInfoIdLength) {
            if (b != static_cast<u8>(kInfoId[at]))
                return parse_invalid(err::kFileIdMismatch, "identity text is not GMSYST.INF");
            // Record 0 follows the identity text directly; record 2 begins after the second FEh.
            if (at + 1 == kInfoIdLength && scan.wanted == 0) scan.in_record = true;
            continue;
        }
        if (!scan.in_record) {
            if (b == kInfoRecordSeparator && ++scan.separators == scan.wanted)
                scan.in_record = true;
            continue;
        }
        // Handled before the tests below, so a skipped FEh or 0 ends neither record nor line.
        if (scan.skip_next) {
            scan.skip_next = false;
            continue;
        }
        if (b == kInfoRecordSeparator) {
            scan.done = true;
            return parse_valid();
        }
        if (b == kInfoLineEnd) {
            lines.push_back(scan.line);
            scan.line.clear();
            scan.skip_next = true;
            continue;
        }
        // A line of 180 bytes passes; the 181st fails.
        if (scan.line.size() == kInfoLineLimit)
            return parse_invalid(err::kDataError, "information line longer than 180 bytes");
        scan.line.push_back(static_cast<char>(unscramble_info_byte(b)));
    }
    return parse_need_more(err::kDataError, "the record lies beyond the bytes read");
}

ParseOutcome finish_information_scan(const InformationScan& scan) {
    if (scan.offset < kInfoIdLength)
        return parse_invalid(err::kFileIdMismatch, "file shorter than its identity text");
    if (!scan.in_record) return parse_invalid(err::kDataError, "the file ends before the record");
    return parse_valid();
}

}  // namespace korvex
