// GMSYST.INF: "GMSYST.INF", then one record per field name, each preceded by
// FEh; a record is lines of scrambled text, each ended by 0 and one skipped byte.
// The file is read in chunks, so the scan keeps its place between them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "vehicle/information_scramble.h"
#include "vehicle/parse_verdict.h"

namespace korvex {

inline constexpr std::size_t kInfoIdLength = 10;

struct InformationScan {
    explicit InformationScan(u8 record) : wanted(record) {}
    u8 wanted;
    std::size_t offset = 0;      // bytes of the file seen so far
    std::size_t separators = 0;  // FEh bytes counted before the record
    bool in_record = false;
    bool skip_next = false;  // the byte after a line's 0
    bool done = false;
    std::string line;  // unscrambled text of the line being collected
};

// Feeds the next chunk of the file. Lines completed in it are appended to
// lines. Answers valid when the record has ended, need-more while it (or the
// FEh before it) still lies ahead, invalid on a wrong identity (21) or a line
// longer than 180 bytes (19).
ParseOutcome scan_information_chunk(InformationScan& scan, std::span<const u8> chunk,
                                    std::vector<std::string>& lines);

// The end of the file: valid when the record was reached (the last record ends
// with the file), invalid (19) when the file ends before it.
ParseOutcome finish_information_scan(const InformationScan& scan);

}  // namespace korvex
