#include "vehicle/reference_file.h"

#include <algorithm>
#include <cstring>

namespace korvex {

namespace {

constexpr char kReferenceId[] = "GMVINREF";
constexpr std::size_t kReferenceIdLength = 8;
constexpr u8 kRecordStart = 0x40;        // "@"
constexpr u8 kListEnd = 0x2A;            // "*"
constexpr u8 kChoiceMark = 0x6D;         // "m"
constexpr std::size_t kSingleCopy = 7;   // system code, reserved byte, displacement
constexpr std::size_t kChoiceCopy = 11;  // from "m" to the displacement
constexpr std::size_t kChoiceRecordLength = 3 + kChoiceCopy;

ParseOutcome cut_off() {
    return parse_need_more(err::kDataError, "reference record cut off by the end of the file");
}

}  // namespace

const char* reference_file_name(char model_year) {
    return static_cast<u8>(model_year) >= 'R' ? "GMVN2.REF" : "GMVN1.REF";
}

ReferenceMatch parse_vin_reference(std::span<const u8> file, char model_year, char engine) {
    ReferenceMatch m;
    if (file.size() < kReferenceIdLength ||
        std::memcmp(file.data(), kReferenceId, kReferenceIdLength) != 0) {
        m.outcome = parse_invalid(err::kFileIdMismatch, "identity text is not GMVINREF");
        return m;
    }
    const std::size_t end = std::min(file.size(), kReferenceFileLimit);
    const u8 year = static_cast<u8>(model_year);
    const u8 eng = static_cast<u8>(engine);
    auto at = [&](std::size_t i) { return file[i]; };

    // The scan runs to the last used byte of a full-size file; a shorter file
    // that stops before "*" has lost its end.
    auto ran_out = [&] {
        return end == kReferenceFileLimit
                   ? parse_invalid(err::kModelNotFound,
                                   "no record before the end of the used bytes")
                   : parse_need_more(err::kDataError, "the record list has no \"*\" end marker");
    };
    std::size_t p = kReferenceIdLength;
    for (;;) {
        while (p < end && at(p) != kRecordStart && at(p) != kListEnd) ++p;
        if (p < end && at(p) == kListEnd) {
            m.outcome = parse_invalid(err::kModelNotFound, "no record for this year and engine");
            return m;
        }
        if (p + 1 >= end) {
            m.outcome = ran_out();
            return m;
        }
        if (at(p + 1) != year) {
            p += 1;
            continue;
        }
        if (p + 2 >= end) {
            m.outcome = ran_out();
            return m;
        }
        if (at(p + 2) != eng) {
            p += 2;
            continue;
        }
        if (p + 3 >= end) {
            m.outcome = cut_off();
            return m;
        }
        break;
    }

    if (at(p + 3) != kChoiceMark) {
        if (p + 3 + kSingleCopy > end) {
            m.outcome = cut_off();
            return m;
        }
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(p + 3), kSingleCopy,
                    m.ref_records[0].begin());
        m.ref_count = 1;
        return m;
    }

    for (;;) {
        if (m.ref_count == kMaxRefRecords) {
            m.ref_count = 0;
            m.outcome = parse_invalid(err::kDataError,
                                      "more than 4 choice records for one year and engine");
            return m;
        }
        const std::size_t next = p + kChoiceRecordLength;
        if (next >= end) {
            m.ref_count = 0;
            m.outcome = cut_off();
            return m;
        }
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(p + 3), kChoiceCopy,
                    m.ref_records[m.ref_count].begin());
        ++m.ref_count;
        if (at(next) == kListEnd) return m;
        if (next + 3 >= end) {
            m.ref_count = 0;
            m.outcome = cut_off();
            return m;
        }
        if (at(next + 1) != year || at(next + 2) != eng || at(next + 3) != kChoiceMark) return m;
        p = next;
    }
}

}  // namespace korvex
