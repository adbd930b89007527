/*
 * Shows what the reference records say about the vehicle and takes the user's decision.
 * confirm_vehicle needs the records and count of the reference lookup: one record leads to a
 * Yes/No/Exit menu, several to a list of boxes handled by choose_engine. The system code and
 * displacement digits are copied into the state after acceptance, while drawing a box already
 * changes the text offsets. The notices are a separate step that needs system_id to be set.
 */
#include "vehicle/vehicle_confirm.h"

#include <cstring>
#include <string>
#include <string_view>

#include "shell/menu.h"
#include "shell/screen.h"
#include "vehicle/vin_tables.h"

namespace korvex {
namespace {

// Reference records as lookup_vin_reference keeps them: the single form from
// the system code on, the choice form from its "m" on.
constexpr int kSingleSystemCode = 0;
constexpr int kSingleDigits = 5;
constexpr int kChoiceMaker = 1;
constexpr int kChoiceSystemCode = 4;
// After "m" and the maker come two blanks, the code at 4 to 7, one more byte, and the digits at 9
// and 10.
constexpr int kChoiceDigits = 9;

// With four records the boxes start at rows 4, 9, 14 and 19, and the last ends at row 23, just
// above the prompt in row 24.
constexpr int kBoxHeight = 5;
constexpr int kHighlightCells = 77;

// Item numbers follow the title: 0 Yes, 1 No, 2 Exit. The first two lists are the column and
// length of each word, the third the scan codes of Y, N and E; a change of the title must be
// carried into them.
const MenuBar kVerifyMenu{
    "VERIFY:  Yes  No  Exit",
    {9, 14, 18},
    {3, 2, 4},
    {0x15, 0x31, 0x12},
    "Vehicle information is correct$Vehicle information is not correct$Exit to main menu$",
    2,
    0,
};

u8 record_displacement(const std::array<u8, kRefRecordSize>& rec, int at) {
    return displacement_entry_number(static_cast<char>(rec[at]), static_cast<char>(rec[at + 1]));
}

// The offsets choose between the single and the choice layout, so they must fit the form of rec.
void take_record(Context& cx, const std::array<u8, kRefRecordSize>& rec, int code_at,
                 int digits_at) {
    std::memcpy(cx.st.system_code.data(), &rec[code_at], 4);
    std::memcpy(cx.st.displacement_digits.data(), &rec[digits_at], 2);
}

// The copy supplies the terminating zero that a string_view does not promise.
void put_text(Context& cx, int row, int col, std::string_view text) {
    put_string_at(cx, row, col, std::string(text).c_str());
}

// Covers the three rows inside the frame, from row 5 for box 0 and row 10 for box 1. choose_engine
// relies on a second call undoing the first.
void invert_box(Context& cx, u8 index) {
    for (int r = 0; r < 3; ++r) {
        cx.st.cursor_row = static_cast<u8>(5 + kBoxHeight * index + r);
        cx.st.cursor_col = 1;
        invert_cells(cx, kHighlightCells);
    }
}

}  // namespace

// Values outside the tables are harmless here: the offset functions fall back to a default make
// and to dashes.
void set_profile_texts(Context& cx, u8 make_index, u8 displacement_number) {
    cx.st.year_offset = year_offset_for(cx.st.vin[9]);
    cx.st.make_offset = make_offset_for(make_index);
    cx.st.displacement_offset = displacement_offset_for(displacement_number);
}

// Leaves the profile offsets of the box drawn last in the state, because the texts are read back
// through them.
void draw_vehicle_box(Context& cx, int row, const char* make_label, u8 make_index,
                      u8 displacement_number) {
    auto& st = cx.st;
    set_profile_texts(cx, make_index, displacement_number);
    st.direct_video = 1;
    draw_frame_row(cx, row, 0xC9, 0xCD, 0xD1, 0xBB);
    draw_frame_row(cx, row + 1, 0xBA, ' ', 0xB3, 0xBA);
    draw_frame_row(cx, row + 2, 0xC7, 0xC4, 0xC5, 0xB6);
    draw_frame_row(cx, row + 3, 0xBA, ' ', 0xB3, 0xBA);
    draw_frame_row(cx, row + 4, 0xC8, 0xCD, 0xCF, 0xBC);

    put_text(cx, row + 1, 1,
             std::string(make_label) + " " + std::string(profile_text(kMakeTexts, st.make_offset)));
    put_text(cx, row + 1, 40,
             "Model Year: " + std::string(profile_text(kYearTexts, st.year_offset)));
    put_text(cx, row + 3, 1,
             "Displacement: " +
                 std::string(profile_text(kDisplacementTexts, st.displacement_offset)) + " Liter");
    // An entry such as "5.0$V8$" has its engine type 4 bytes after the displacement.
    put_text(cx, row + 3, 40,
             "Engine Type: " +
                 std::string(profile_text(kDisplacementTexts, st.displacement_offset + 4)));
    st.direct_video = 0;
}

// Esc leaves chosen at the last highlighted box, so the caller must look at the return value
// first. ref_count must be at least 1, since box 0 is highlighted at once.
u8 choose_engine(Context& cx, u8& chosen) {
    show_esc_exit_prompt(cx);
    write_inverse_at(cx, 24, 10, "USE \x18\x19 ARROW KEYS TO SELECT THEN PRESS \"Enter\"");
    chosen = 0;
    invert_box(cx, chosen);
    hide_cursor(cx);
    for (;;) {
        const u8 scan = read_key(cx).scan;
        if (scan == platform::scan::kEnter) return 0;
        if (scan == platform::scan::kEsc) return 1;
        const bool up = scan == platform::scan::kUp;
        const bool down = scan == platform::scan::kDown;
        // The ends of the list do not wrap: Up on the first box, Down on the last and other keys
        // beep and change nothing.
        if ((up && chosen == 0) || (down && chosen + 1 >= cx.st.ref_count) || (!up && !down)) {
            beep(cx);
            continue;
        }
        invert_box(cx, chosen);
        chosen = static_cast<u8>(up ? chosen - 1 : chosen + 1);
        invert_box(cx, chosen);
    }
}

u8 confirm_vehicle(Context& cx) {
    auto& st = cx.st;
    clear_screen(cx);
    const u8 vin_make = make_index_from_vin(st.vin[2]);
    // No records, or more than the array holds, counts as No, so the indexing below stays inside
    // ref_records.
    if (st.ref_count == 0 || st.ref_count > kMaxRefRecords) return kConfirmNo;

    if (st.ref_count == 1) {
        const auto& rec = st.ref_records[0];
        put_string_at(
            cx, 0, 0,
            "The following information has been extracted from the Vehicle Identification");
        put_string_at(cx, 1, 0, "Number that you have entered.  IS THIS INFORMATION CORRECT?");
        draw_vehicle_box(cx, 4, "Vehicle Make:", vin_make, record_displacement(rec, kSingleDigits));
        st.cursor_row = 22;
        clear_line(cx);
        put_string_at(cx, 22, 0, kVerifyMenu.title);
        show_menu_prompt(cx);
        const u8 item = run_menu(cx, kVerifyMenu);
        // The menu's item numbers differ from the return codes: Exit is item 2 but code 1, No is
        // item 1 but code 2.
        if (item == 2) return kConfirmExit;
        if (item == 1) return kConfirmNo;
        take_record(cx, rec, kSingleSystemCode, kSingleDigits);
        return kConfirmYes;
    }

    st.direct_video = 1;
    put_string_at(cx, 0, 0,
                  "The engine code that you have entered for this model year is not unique");
    put_string_at(cx, 1, 0,
                  "to one engine type.  PLEASE CHOOSE THE PROPER ENGINE FROM THE LIST BELOW.");
    put_string_at(cx, 2, 0, "(NOTE: Engine Producer does not always correspond to Vehicle Make)");
    st.direct_video = 0;
    // Each pass overwrites the profile offsets, so after the loop they describe the last box, not
    // the chosen one.
    for (u8 i = 0; i < st.ref_count; ++i) {
        const auto& rec = st.ref_records[i];
        draw_vehicle_box(cx, 4 + kBoxHeight * i, "Engine Mfg/Make:",
                         make_index_from_manufacturer(static_cast<char>(rec[kChoiceMaker])),
                         record_displacement(rec, kChoiceDigits));
    }
    u8 chosen = 0;
    if (choose_engine(cx, chosen) != 0) return kConfirmExit;
    const auto& rec = st.ref_records[chosen];
    take_record(cx, rec, kChoiceSystemCode, kChoiceDigits);
    // The profile names the vehicle's make, not the engine's producer.
    set_profile_texts(cx, vin_make, record_displacement(rec, kChoiceDigits));
    return kConfirmYes;
}

void show_system_notices(Context& cx) {
    show_matching_notices(cx, kSystemNotices);
}

void show_matching_notices(Context& cx, std::span<const SystemNotice> notices) {
    auto& st = cx.st;
    // The length is given because the identifier is 7 characters and the view must not depend on a
    // terminator.
    const std::string_view id(st.system_id.data(), 7);
    for (const SystemNotice& notice : notices) {
        // There is no stop after a match: a system listed in both tables gets two screens, each
        // waiting for its own key.
        if (!notice_applies(notice, id, st.vin[7])) continue;
        clear_screen(cx);
        st.direct_video = 1;
        write_inverse_at(cx, 1, 12, notice.title);
        for (std::size_t i = 0; i < notice.line_count; ++i)
            put_string_at(cx, static_cast<int>(4 + i), 0, notice.lines[i]);
        st.blink = 1;
        // One blank row follows the text. The 19 adapter lines fill rows 4 to 22 and put this
        // prompt in row 24, so that text has no room to grow.
        put_string_at(cx, static_cast<int>(4 + notice.line_count + 1), 26,
                      "(Press any key to continue)");
        st.blink = 0;
        st.direct_video = 0;
        hide_cursor(cx);
        beep(cx);
        read_key(cx);
    }
}

}  // namespace korvex
