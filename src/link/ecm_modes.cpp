/*
 * Offers the mode menu that fits the vehicle's mode variant and drives the cable's mode lines
 * during a link. choose_ecm_mode stores the chosen ecm_mode, which set_mode_lines later turns into
 * either fixed data bits or a pattern sent from the timer tick. For the patterns the system timer
 * runs faster, and the tick hook keeps the time of day right. release_mode_lines must follow at
 * the link end to restore the timer and the port.
 */
#include "link/ecm_modes.h"

#include "config/settings_menu.h"
#include "platform/pc_bits.h"
#include "shell/errors.h"
#include "shell/menu.h"
#include "shell/screen.h"
#include "vehicle/model_selection.h"

namespace korvex {

namespace {

namespace lpt = platform::lpt_data;
namespace pit = platform::pit;
namespace port = platform::port;

constexpr const char* kAldlHelp = "Enable assembly line data link mode";
constexpr const char* kDiagnosticHelp = "Enable field service diagnostic mode";
constexpr const char* kNormalHelp = "Enable normal operating mode";
constexpr const char* kBackupHelp = "Enable ECM system backup mode";
constexpr const char* kLeanHelp = "Enable lean fuel mixture mode";
constexpr const char* kRichHelp = "Enable rich fuel mixture mode";

// Columns count within the title, so an item is shared only by menus that show it at the same
// place. Aldl fills columns 11 to 14 and Diagnostic starts at 17; System_Backup moves, so each
// menu gives its own.
constexpr ModeItem kAldl{11, 4, 0x1E, 0, kAldlHelp};
constexpr ModeItem kDiagnostic{17, 10, 0x20, 1, kDiagnosticHelp};
constexpr ModeItem kNormal{29, 6, 0x31, 2, kNormalHelp};

// clang-format off
constexpr ModeMenu kModeMenus[] = {
    // 0, 1 and any value not listed
    {"ECM MODE:  Aldl  Diagnostic  Normal  System_Backup", 4,
     {kAldl, kDiagnostic, kNormal, {37, 13, 0x1F, 3, kBackupHelp}}},
    // 2
    {"ECM MODE:  Aldl  Diagnostic  Normal", 3, {kAldl, kDiagnostic, kNormal}},
    // 3
    {"ECM MODE:  Aldl  Diagnostic", 2, {kAldl, kDiagnostic}},
    // 4 and 8
    {"ECM MODE:  Aldl", 1, {kAldl}},
    // 5
    {"ECM MODE:  Aldl  Lean  Rich", 3,
     {kAldl, {17, 4, 0x26, 1, kLeanHelp}, {23, 4, 0x13, 2, kRichHelp}}},
    // 6
    {"ECM MODE:  Aldl  System_Backup", 2, {kAldl, {17, 13, 0x1F, 3, kBackupHelp}}},
    // 7
    {"ECM MODE:  Aldl  Diagnostic  System_Backup", 3,
     {kAldl, kDiagnostic, {29, 13, 0x1F, 3, kBackupHelp}}},
};
// Row of kModeMenus for each mode variant 0 to 8.
constexpr u8 kMenuOfVariant[9] = {0, 0, 1, 2, 3, 4, 5, 6, 3};

// Mode bits by ecm_mode (variants other than 5 and 8).
constexpr u8 kModeBits[4] = {lpt::kAldl, lpt::kDiagnostic, 0x00, lpt::kSystemBackup};
// Rotating patterns of the 32 Hz generator by ecm_mode: Aldl, Lean, Rich.
constexpr u16 kPatterns32[3] = {0x0003, 0x07FF, 0x01FF};
// clang-format on

// INT 1Ah wraps the tick count at midnight.
constexpr u32 kTicksPerDay = 0x1800B0;
constexpr u32 kBiosTickCounts = 65536;

using PatternTick = void (*)(ProgramState& st, platform::Machine& m);

// 32 Hz: C0h, with data bit 2 from bit 2 of the pattern; the pattern rotates right.
void tick_pattern32(ProgramState& st, platform::Machine& m) {
    const u8 line = (st.mode_pattern & 0x04) ? lpt::kDiagnostic : 0x00;
    m.out8(st.pattern_data_port, static_cast<u8>(lpt::kReceiveSelect | lpt::kReceiveBusy | line));
    // Sixteen ticks bring the pattern round, half a second at 32 Hz. 0003h has two bits set, so
    // the line is high on the last two ticks of a round.
    st.mode_pattern = static_cast<u16>((st.mode_pattern >> 1) | (st.mode_pattern << 15));
}

// 22 Hz: one tick with data bit 2 high in every eleven.
void tick_pulse22(ProgramState& st, platform::Machine& m) {
    m.out8(st.pattern_data_port, st.pulse_step == 0
                                     ? static_cast<u8>(lpt::kReceiveBusy | lpt::kDiagnostic)
                                     : lpt::kReceiveBusy);
    // Steps 0 to 10 make the eleven ticks, which at 22 Hz gives two pulses a second.
    st.pulse_step = st.pulse_step >= 10 ? 0 : static_cast<u8>(st.pulse_step + 1);
}

// The kLowHigh mode expects the low byte first: 37287 is 91A7h, so A7h goes out before 91h.
void program_channel0(platform::Machine& m, u16 counts) {
    m.out8(port::kTimerControl, pit::kChannel0 | pit::kLowHigh | pit::kMode3);
    m.out8(port::kTimer0, static_cast<u8>(counts & 0xFF));
    m.out8(port::kTimer0, static_cast<u8>(counts >> 8));
}

// The hook keeps pointers into cx, so cx must live until release_mode_lines removes it. It is
// installed before the timer speeds up, so that no fast tick goes uncorrected.
void start_generator(Context& cx, u16 counts, PatternTick tick) {
    ProgramState* st = &cx.st;
    platform::Machine* m = &cx.pf.machine;
    m->set_tick_hook([st, m, counts, tick] {
        tick(*st, *m);
        // The machine counted this faster tick as one BIOS tick; the time of
        // day advances by the 65,536-count ticks that have really passed.
        st->tick_counts_carry += counts;
        // With 37287 counts and an empty carry, the first tick gives due 0 and the clock steps
        // back by one; the second reaches 74574, gives due 1 and leaves 9038 to carry.
        const u32 due = st->tick_counts_carry / kBiosTickCounts;
        st->tick_counts_carry %= kBiosTickCounts;
        // As counts is below 65,536, due is 0 or 1. Adding a whole day first keeps the unsigned
        // step back from tick 0 from wrapping below zero.
        if (due != 1) m->set_bios_ticks((m->bios_ticks() + kTicksPerDay - 1 + due) % kTicksPerDay);
    });
    program_channel0(*m, counts);
    st->generator_running = 1;
}

u8 mode_selection_error(Context& cx) {
    cx.st.status = err::kModeSelection;
    report_error(cx);
    // Set again so that the caller finds this code whatever the report left in status.
    cx.st.status = err::kModeSelection;
    return err::kModeSelection;
}

}  // namespace

const ModeMenu& mode_menu(u8 mode_variant) {
    return kModeMenus[mode_variant < 9 ? kMenuOfVariant[mode_variant] : 0];
}

u8 choose_ecm_mode(Context& cx) {
    auto& st = cx.st;
    const ModeMenu& menu = mode_menu(st.mode_variant);
    for (int row = 22; row <= 24; ++row) clear_row(cx, row);
    put_string_at(cx, 22, 0, menu.title);
    show_menu_prompt(cx);
    SettingsMenuItem items[4];
    for (u8 i = 0; i < menu.item_count; ++i)
        items[i] = {menu.items[i].col, menu.items[i].len, menu.items[i].hotkey, menu.items[i].help};
    // The remembered item may come from a longer menu; it then starts at the first item.
    const u8 item = run_drawn_menu(cx, menu.title, {items, menu.item_count},
                                   st.ecm_mode_item < menu.item_count ? st.ecm_mode_item : 0);
    st.ecm_mode_item = item;
    // The position is not the mode: in variant 6 the second item, System_Backup, has mode code 3.
    st.ecm_mode = menu.items[item].mode_code;
    st.status = kStatusOk;
    switch_mode_system(cx);
    // When the switch fails, the choice falls back to Aldl, which is mode 0 and the first item in
    // every menu.
    if (st.status != kStatusOk) {
        st.ecm_mode = 0;
        st.ecm_mode_item = 0;
    }
    st.status = kStatusOk;
    clear_row(cx, 22);
    draw_main_menu_line(cx);
    return kStatusOk;
}

u8 set_mode_lines(Context& cx) {
    auto& st = cx.st;
    auto& m = cx.pf.machine;
    st.status = kStatusOk;
    if (st.mode_variant == 5) {
        // Checked before the table is indexed and before the generator starts, since kPatterns32
        // covers only modes 0 to 2.
        if (st.ecm_mode > 2) return mode_selection_error(cx);
        st.mode_pattern = kPatterns32[st.ecm_mode];
        start_generator(cx, kPattern32Counts, tick_pattern32);
        m.out8(st.data_port, lpt::kReceiveSelect);
    } else if (st.mode_variant == 8) {
        start_generator(cx, kPulse22Counts, tick_pulse22);
        m.out8(st.data_port, lpt::kReceiveBusy);
    } else {
        if (st.ecm_mode > 3) return mode_selection_error(cx);
        u8 enable = 0;
        // The link type adds its own bit to the mode bits, and type 5 adds none. An unknown type
        // returns before either port is written.
        switch (st.link_type) {
            case 1:
                enable = lpt::kReceiveSelect;
                break;
            case 2:
                enable = lpt::kReceiveBusy;
                break;
            case 5:
                break;
            default:
                return mode_selection_error(cx);
        }
        m.out8(st.data_port, static_cast<u8>(kModeBits[st.ecm_mode] | enable));
    }
    m.out8(st.control_port, platform::lpt_control::kTransmitting);
    return kStatusOk;
}

void release_mode_lines(Context& cx) {
    auto& st = cx.st;
    auto& m = cx.pf.machine;
    if (st.generator_running) {
        // The hook goes first, because it would count a standard-length tick as a short one and
        // set the clock back.
        m.set_tick_hook({});
        // Count 0 is 65,536: the standard 18.2 Hz.
        program_channel0(m, 0);
        st.generator_running = 0;
    }
    m.out8(st.data_port, 0x00);
    m.out8(st.control_port, platform::lpt_control::kLinkEnd);
}

}  // namespace korvex
