/*
 * Finds the records for a model year and engine in the bytes of a VIN reference file, and works
 * the other way from a system_id to a VIN. parse_vin_reference scans for "@" records and returns
 * either one short record or a run of choice records, with the outcome beside them. vin_selecting
 * calls that same parser for one engine character after another, so both directions agree on what
 * a record is. The functions work on the bytes and arguments they are given and keep no state.
 */
#include "vehicle/reference_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "vehicle/system_tables.h"

namespace korvex {

namespace {

constexpr char kReferenceId[] = "GMVINREF";
constexpr std::size_t kReferenceIdLength = 8;
constexpr u8 kRecordStart = 0x40;        // "@"
constexpr u8 kListEnd = 0x2A;            // "*"
constexpr u8 kChoiceMark = 0x6D;         // "m"
// Four characters of system code, one reserved byte and two displacement digits: 4 + 1 + 2 = 7.
constexpr std::size_t kSingleCopy = 7;   // system code, reserved byte, displacement
constexpr std::size_t kChoiceCopy = 11;  // from "m" to the displacement
// The 3 extra bytes are "@", the year and the engine, so a choice record takes 14 bytes.
constexpr std::size_t kChoiceRecordLength = 3 + kChoiceCopy;

ParseOutcome cut_off() {
    return parse_need_more(err::kDataError, "reference record cut off by the end of the file");
}

}  // namespace

// The split falls between P and R: 'P' still gives GMVN1.REF, 'R' gives GMVN2.REF.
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
        // Reaching the 5120-byte limit means the whole used area was searched, so the answer is
        // "not found"; a shorter file may have lost the record and reports a data error.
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
            // Steps past the "@" alone, so the byte that failed as a year is examined again and
            // may itself be "@" or "*".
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
        // An exact fit is accepted: the last byte read is p + 9, so p + 10 may equal end.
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
        // Checked before the copy, so a fifth record is refused instead of being written past
        // ref_records. The error paths in this loop reset ref_count, so a failed parse hands out
        // no partial list.
        if (m.ref_count == kMaxRefRecords) {
            m.ref_count = 0;
            m.outcome = parse_invalid(err::kDataError,
                                      "more than 4 choice records for one year and engine");
            return m;
        }
        const std::size_t next = p + kChoiceRecordLength;
        // The byte after the record must exist too, because it tells whether the list goes on; a
        // choice record that ends exactly at end counts as cut off.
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

SystemVin vin_selecting(std::span<const u8> file, std::string_view system_id,
                        std::string_view template_vin) {
    constexpr std::size_t kEngineAt = 7, kYearAt = 9;
    if (system_id.size() != 7 || template_vin.size() != 17) return {};
    std::optional<char> year;
    // Inverts year_code_for by trying the year characters; their codes all differ, so at most one
    // matches. For "GMAPFI7" the code 'A' gives the year L.
    for (char y : std::string_view("BCDEFGHJKLMNPRST"))
        if (year_code_for(y) == system_id[2]) year = y;
    if (!year) return {};
    const std::string_view code = system_id.substr(3);
    // Whether the records of this engine name the system, and as a choice.
    auto offers = [&](char engine) -> std::optional<bool> {
        const ReferenceMatch m = parse_vin_reference(file, *year, engine);
        if (!m.outcome.ok()) return std::nullopt;
        for (u8 i = 0; i < m.ref_count; ++i) {
            const auto& r = m.ref_records[i];
            const bool choice = r[0] == kChoiceMark;  // "m", maker, two blanks, then the code
            if (std::string_view(reinterpret_cast<const char*>(r.data()) + (choice ? 4 : 0), 4) ==
                code)
                return choice;
        }
        return std::nullopt;
    };
    auto with = [&](char engine, bool choice) {
        std::string vin(template_vin);
        vin[kEngineAt] = engine;
        vin[kYearAt] = *year;
        return SystemVin{vin, choice};
    };
    const char own_engine = template_vin[kEngineAt];
    // Keeping the template's engine is preferred even when it leads to a choice list.
    if (const auto own = offers(own_engine)) return with(own_engine, *own);
    std::optional<SystemVin> in_a_list;
    for (char e : std::string_view("0123456789ABCDEFGHJKLMNPRSTUVWXYZ")) {
        const auto o = offers(e);
        if (o && !*o) return with(e, false);
        // Remembers the first choice-list hit but keeps looking, since a later engine with a
        // single record needs no question to the user.
        if (o && !in_a_list) in_a_list = with(e, true);
    }
    return in_a_list ? *in_a_list : SystemVin{};
}

}  // namespace korvex
