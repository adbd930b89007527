/*
 * Decodes single VIN and record characters into texts for the vehicle profile, and decides which
 * notices a system needs. The texts lie in blocks of '$'-terminated strings and are addressed by
 * byte offset: a character becomes an index or entry number, that becomes an offset, and
 * profile_text cuts the string out. Input outside a table is led to a default entry, so the offset
 * functions return a usable position for any argument. Order and entry width in the blocks are
 * therefore part of the code.
 */
#include "vehicle/vin_tables.h"

#include <array>

namespace korvex {

// 19 entries of 5 bytes; the gaps I, O and Q have no model year.
const char kYearTexts[] =
    "1981$1982$1983$1984$1985$1986$1987$----$1988$1989$1990$1991$1992$----$1993$----$1994$1995$"
    "1996$";

// The entries differ in length, so offsets come from kMakeOffsets. The first seven must keep their
// order, as VIN characters '1' to '7' index them directly.
const char kMakeTexts[] =
    "CHEVROLET $"
    "PONTIAC   $"
    "OLDSMOBILE$"
    "BUICK     $"
    "GM DELCO  $"
    "CADILLAC  $"
    "GM CANADA$"
    "GM/CHEVY TRUCK$"
    "CHEVY #1$"
    "CHEVY #2$"
    "PONTIAC #1$"
    "PONTIAC #2$"
    "GMC/CHEVY TURBO TRUCK$"
    "CHEVY MAF SYSTEM$"
    "CHEVY SPEED DENSITY$"
    "TRUCK LT-DUTY EMISN$"
    "TRUCK HV-DUTY EMISN$"
    "S,T TRUCK MANU TRANS$"
    "S,T TRUCK AUTO TRANS$"
    "GM/CHEVY VAN$"
    "CAR$"
    "VARIABLE FUEL VEHICLE$"
    "OLDS PRO 2$"
    "OLDS GTU$"
    "OLDS FIREHAWK$"
    "OLDS PRO 1$"
    "ISUZU$"
    "GM TRUCK ELECT TRANS$"
    "CAR w/ELECT TRANS$"
    "CADILLAC #2 (P-4 ECM)$"
    "S,T BLAZER / TRUCK$"
    "GM/CHEVY LT1 CAR$"
    "GM/CHEVY CPI TRUCK$";

// 30 entries of 7 bytes (displacement, '$', engine type, '$'), then one of
// dashes for an entry number that damaged data puts outside the table, then the
// later engines (entries 32 on), so the offsets that data files hold stay put.
const char kDisplacementTexts[] =
    "1.6$L4$1.8$L4$2.0$L4$2.5$L4$2.8$V6$3.0$V6$3.8$V6$4.1$V6$4.1$V8$4.3$V6$"
    "4.3$V8$4.4$V8$4.9$V8$5.0$V8$5.7$V8$6.0$V8$6.2$V8$7.4$V8$1.9$L4$4.1$L6$"
    "2.3$L4$3.1$V6$4.5$V8$1.5$L4$3.3$V6$2.2$L4$7.0$V8$3.4$V6$8.2$V8$3.2$V6$"
    "---$--$"
    "4.0$V8$4.6$V8$6.5$V8$";

namespace {

constexpr u8 kYearGapIndex = 7;  // the "----" of the character I
constexpr u8 kDefaultMake = 4;   // "GM DELCO  "
// The entry of dashes right after the first block; it is excluded from the known numbers on
// purpose.
constexpr u8 kNoDisplacement = kDisplacementCount + 1;

// Entry numbers count from 1, so 0 is unknown, as is the entry of dashes between the two ranges.
bool known_displacement(int n) {
    return (n >= 1 && n <= kDisplacementCount) || (n > kNoDisplacement && n <= kDisplacementLast);
}

// Walks the text block once and notes where each string starts: 0, 11, 22 and so on. The block
// must hold at least kMakeCount strings, or the inner loop runs past its end.
const std::array<u16, kMakeCount> kMakeOffsets = [] {
    std::array<u16, kMakeCount> offsets{};
    u16 pos = 0;
    for (u8 i = 0; i < kMakeCount; ++i) {
        offsets[i] = pos;
        while (kMakeTexts[pos] != '$') ++pos;
        ++pos;
    }
    return offsets;
}();

}  // namespace

// An offset beyond the block gives an empty view. Without a closing '$' the rest of the block is
// returned.
std::string_view profile_text(std::string_view block, u16 offset) {
    if (offset >= block.size()) return {};
    const std::string_view rest = block.substr(offset);
    return rest.substr(0, rest.find('$'));
}

u16 year_offset_for(char year_char) {
    const u8 c = static_cast<u8>(year_char);
    // The low five bits number the letters from 1, so 'B' gives index 0, 1981, and 'G' gives 5,
    // offset 25, 1986. O and Q pass the range test but land on entries of dashes.
    const u8 index = (c >= 'B' && c <= 'T') ? static_cast<u8>((c & 0x1F) - 2) : kYearGapIndex;
    return static_cast<u16>(5 * index);
}

u16 make_offset_for(u8 make_index) {
    return kMakeOffsets[make_index < kMakeCount ? make_index : kDefaultMake];
}

// Works because every entry is 7 bytes: number 14 gives 7 * 13 = 91, the start of "5.0$V8$".
u16 displacement_offset_for(u8 entry_number) {
    if (!known_displacement(entry_number)) entry_number = kNoDisplacement;
    return static_cast<u16>(7 * (entry_number - 1));
}

// '1' gives 0, CHEVROLET, and '7' gives 6, GM CANADA; other characters fall back to the default
// make.
u8 make_index_from_vin(char third_char) {
    return (third_char >= '1' && third_char <= '7') ? static_cast<u8>(third_char - '1')
                                                    : kDefaultMake;
}

u8 make_index_from_manufacturer(char code) {
    const u8 c = static_cast<u8>(code);
    // Digits and letters both count from 1, so '2' and 'B' name the same entry, PONTIAC.
    const int index = (c >= '0' && c <= '9') ? c - '0' - 1 : (c & 0x3F) - 1;
    // "0" and codes below "A" would point before the table.
    return (index >= 0 && index < kMakeCount) ? static_cast<u8>(index) : kDefaultMake;
}

u8 displacement_entry_number(char d1, char d2) {
    // Taking the low four bits lets a blank count as 0, so " 5" reads as 5. The largest result is
    // 15 * 10 + 15 = 165, which fits u8 before the range is checked.
    const int n = (d1 & 0x0F) * 10 + (d2 & 0x0F);
    return known_displacement(n) ? static_cast<u8>(n) : kNoDisplacement;
}

namespace {

// The system and the VIN engine character must match together, so a system with two affected
// engines has two entries.
constexpr NoticeEntry kAdapterEntries[] = {
    {"GM6PFI4", 'F'}, {"GM6PFI4", '8'}, {"GM7PFI1", 'M'}, {"GM7PFI2", 'W'}, {"GM7PFI6", 'F'},
    {"GM7PFI6", '8'}, {"GM7PFI8", 'W'}, {"GM8PFI3", 'F'}, {"GM8PFI3", '8'}, {"GM8PFI4", 'M'},
    {"GM8PFI5", 'W'}, {"GM8PFI6", 'W'}, {"GM8PFI8", '9'}, {"GM9PFI3", '8'}, {"GM9PFI8", '9'},
};

constexpr NoticeEntry kPanelEntries[] = {
    {"GMAPFIA", '8'}, {"GMAPFIB", 'J'}, {"GM7PFIA", '3'}, {"GMBPFIA", '8'}, {"GMBPFIB", 'J'},
};

constexpr const char* kAdapterLines[] = {
    "Due to wiring and connector inconsistencies presented by the vehicle maker,",
    "this vehicle may require the use of a special adapter to retrieve data from",
    "its diagnostic connector.",
    "      (Chevy Spectrum use part # 40217)  (Other systems use part # 40219)",
    " ",
    "If unsuccessful in linking to 5.0L and 5.7L Tuned Port Injection systems:",
    " ",
    "Using the standard 1982 & Up vehicle adapter, data may be extracted from most",
    "1986 - 1989 5.0L and 5.7L TPI systems by selecting the DIAGNOSTIC mode from",
    "Korvex's mode menu.  This must be performed BEFORE selecting the LINK function",
    "to communicate with the vehicle.  If you have already attempted to communicate",
    "with the vehicle in any other mode, turn the vehicle's ignition switch OFF for",
    "approiximately 1 minute then retry the communication process using the",
    "DIAGNOSTIC mode.",
    " ",
    "Please note that the 1982 & Up adapter provides access to \"Low Speed\" data on",
    "these Tuned Port Injection systems.  Another, more extensive set of data",
    "referred to as \"High Speed\" data is also available on some of these systems",
    "but requires the use of the special adapter (part # 40219) mentioned above.",
};

constexpr const char* kPanelLines[] = {
    "The operation of this vehicle's Instrument Panel and Driver Information Display",
    "may be suspended while communicating with this vehicle.  This occurs as a",
    "normal part of the diagnostic communication process.  A message displaying",
    "\"System Problem\" may appear on the Driver Information Display indicating",
    "the vehicle's on-board computers are under diagnostic interrogation.",
};

}  // namespace

// The order here is the order in which the notices appear. Counts are taken with std::size, so
// lines and entries can be added without changing a number.
const SystemNotice kSystemNotices[2] = {
    {kAdapterEntries, std::size(kAdapterEntries),
     "  ***     Special ALDL Adapter May Be Required     ***  ", kAdapterLines,
     std::size(kAdapterLines)},
    {kPanelEntries, std::size(kPanelEntries),
     " Vehicle's Instrument Panel Operation May Be Suspended ", kPanelLines,
     std::size(kPanelLines)},
};

bool notice_applies(const SystemNotice& notice, std::string_view system_id, char engine) {
    for (std::size_t i = 0; i < notice.entry_count; ++i) {
        const NoticeEntry& e = notice.entries[i];
        // Compares the first 7 characters; a shorter system_id is compared whole and matches no
        // entry.
        if (e.engine == engine && system_id.substr(0, 7) == e.system_id) return true;
    }
    return false;
}

}  // namespace korvex
