/*
 * Builds the report as text in io_block at report_pos and sends it piece by piece to the file the
 * caller has opened. write_report runs four sections in order, and each returns false to end the
 * report. Text helpers append, end_line adds the line end and counts report_line for paging, and
 * flush hands the bytes to file_write_block and starts the block again from 0. io_block is shared
 * with the file services, so text must be flushed before another service uses the block.
 */
#include "report/status_report.h"

#include <algorithm>
#include <string_view>

#include "decode/frame_layout.h"
#include "decode/text_output.h"
#include "decode/trouble_codes.h"
#include "link/derm_code_texts.h"
#include "report/print_menu.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "vehicle/vin_tables.h"

namespace korvex {
namespace {

constexpr u8 kCr = 0x0D;
constexpr u8 kLf = 0x0A;
constexpr u8 kFormFeed = 0x0C;
constexpr std::string_view kDashLine = "------------------------------------------------";

void put_text(Context& cx, std::string_view text) {
    auto& st = cx.st;
    for (char c : text) {
        // A full block drops the rest of the text without a sign, so report_pos stays within
        // io_block and sections have to flush often enough.
        if (st.report_pos >= st.io_block.size()) return;
        st.io_block[st.report_pos++] = static_cast<u8>(c);
    }
}

void put_byte(Context& cx, u8 b) {
    auto& st = cx.st;
    if (st.report_pos < st.io_block.size()) st.io_block[st.report_pos++] = b;
}

// CR LF, and from the first data line on a form feed where a page ends.
void end_line(Context& cx) {
    auto& st = cx.st;
    put_byte(cx, kCr);
    put_byte(cx, kLf);
    const bool pages = st.report_to_file == 0 && st.page_length != 0;
    if (pages && st.report_line >= kFirstDataLine && st.report_line % st.page_length == 0)
        put_byte(cx, kFormFeed);
    ++st.report_line;
}

void line(Context& cx, std::string_view text) {
    put_text(cx, text);
    end_line(cx);
}

// Sends what has been built since the last write. False when the report ends:
// the user abandoned a device error, or a write failed (reported here).
bool flush(Context& cx) {
    auto& st = cx.st;
    st.io_count = st.report_pos;
    st.report_pos = 0;
    // With nothing built, file_write_block returns the status it finds, so clearing it makes an
    // empty flush a success.
    st.status = kStatusOk;
    file_write_block(cx);
    if (report_failure(cx) == FileResult::kOk) return true;
    st.status = kStatusCancelled;
    return false;
}

// A write, then a look at the keyboard: Esc offers to stop printing.
bool flush_and_poll(Context& cx) {
    return flush(cx) && poll_print_keys(cx) == kStatusOk;
}

// The value text of a slot as its formatter writes it, with the unit.
void field_value(Context& cx, u8 slot) {
    auto& st = cx.st;
    st.report_field_slot = slot;
    // Set to 0 so that the formatter writes the unit too. Afterwards it is left at 1, whatever it
    // held before.
    st.units_drawn = 0;
    format_field_by_slot(cx, slot);
    st.units_drawn = 1;
}

// This section prints 12 lines and ecm_block 9, which puts the first data line at 22. Adding or
// removing a line in either means changing kFirstDataLine as well.
bool vehicle_block(Context& cx) {
    auto& st = cx.st;
    line(cx, "KORVEX (R)  Vehicle Diagnostic Status Report");
    line(cx, std::string_view(st.report_subtitle.data(), std::find(st.report_subtitle.begin(),
                                                                   st.report_subtitle.end(), '\0') -
                                                             st.report_subtitle.begin()));
    line(cx, "");
    line(cx, kDashLine);
    line(cx, "VEHICLE CONFIGURATION");
    line(cx, kDashLine);
    put_text(cx, "Vehicle Identification Number: ");
    line(cx, std::string_view(st.vin.data(), std::find(st.vin.begin(), st.vin.begin() + 17, '\0') -
                                                 st.vin.begin()));
    put_text(cx, "Vehicle Make:");
    // Sending in the middle of a line is harmless: the make follows in a later write and
    // report_line moves only in end_line.
    if (!flush_and_poll(cx)) return false;
    put_text(cx, " ");
    line(cx, profile_text(kMakeTexts, st.make_offset));
    put_text(cx, "Model Year: ");
    line(cx, profile_text(kYearTexts, st.year_offset));
    put_text(cx, "Engine Type: ");
    // The engine type comes from the same table as the displacement, 4 past its offset.
    line(cx, profile_text(kDisplacementTexts, static_cast<u16>(st.displacement_offset + 4)));
    put_text(cx, "Displacement: ");
    put_text(cx, profile_text(kDisplacementTexts, st.displacement_offset));
    line(cx, " Liter");
    line(cx, "");
    return true;
}

bool ecm_block(Context& cx) {
    line(cx, kDashLine);
    line(cx, "ECM INFORMATION");
    line(cx, kDashLine);
    if (!flush_and_poll(cx)) return false;
    put_text(cx, "ECM MODE STATUS:");
    field_value(cx, kSlotEcmMode);
    end_line(cx);
    put_text(cx, "ECM PROM ID:");
    field_value(cx, kSlotPromId);
    end_line(cx);
    line(cx, "");
    line(cx, kDashLine);
    line(cx, "PERFORMANCE DATA");
    line(cx, kDashLine);
    // No look at the keyboard here; Esc is next noticed after the first data line.
    return flush(cx);
}

// One line per data-screen slot from 1 on, up to the first slot no field holds.
bool data_lines(Context& cx) {
    auto& st = cx.st;
    for (u8 slot = 1; slot < kSlotEcmMode; ++slot) {
        const u16 start = st.report_pos;
        if (append_field_name(cx, slot) != 0) break;
        // What append_field_name added is the name's length. A name of 10 characters gets 21 dots,
        // so values start in column 31, counted from 0.
        const int dots = dots_after_name(st.report_pos - start);
        for (int i = 0; i < dots; ++i) put_byte(cx, '.');
        field_value(cx, slot);
        end_line(cx);
        if (!flush_and_poll(cx)) return false;
    }
    return true;
}

// Heading and one line per non-empty entry among the first fourteen.
template <typename TextOf>
bool code_list(Context& cx, std::string_view heading, const u8* codes, u8 count, TextOf text_of) {
    line(cx, heading);
    const std::size_t looked = std::min<std::size_t>(count, kReportCodesLooked);
    for (std::size_t i = 0; i < looked; ++i) {
        // An empty entry prints nothing but still uses up one of the fourteen places.
        if (codes[i] == 0) continue;
        const std::string_view text = text_of(codes[i]);
        // A code number beyond the text list was reported there.
        if (cx.st.status == kStatusCancelled) return false;
        line(cx, text);
        // Code lines are sent without polling, so Esc does not stop the print inside a list.
        if (!flush(cx)) return false;
    }
    return true;
}

bool trouble_codes(Context& cx) {
    auto& st = cx.st;
    auto ecm_text = [&cx](u8 n) {
        const char* t = code_text(cx, n);
        // The message text ends at '$', which is not printed.
        return std::string_view(t, std::string_view(t).find('$'));
    };
    line(cx, "");
    line(cx, kDashLine);
    line(cx, "TROUBLE CODE STATUS");
    line(cx, kDashLine);
    // Only this list says that it is empty; the other three are left out, heading included, when
    // their count is 0.
    if (st.current_code_count == 0) {
        line(cx, "No current trouble codes present");
        if (!flush(cx)) return false;
    } else if (!code_list(cx, "Current ECM Codes", st.current_codes.data(), st.current_code_count,
                          ecm_text)) {
        return false;
    }
    if (st.history_code_count != 0) {
        line(cx, "");
        if (!code_list(cx, "History ECM Codes", st.history_codes.data(), st.history_code_count,
                       ecm_text))
            return false;
    }
    if (st.derm_current_count != 0) {
        line(cx, "");
        if (!code_list(cx, "Current DERM Codes", st.derm_current_codes.data(),
                       st.derm_current_count, derm_code_text))
            return false;
    }
    if (st.derm_history_count != 0) {
        line(cx, "");
        if (!code_list(cx, "History DERM Codes", st.derm_history_codes.data(),
                       st.derm_history_count, derm_code_text))
            return false;
    }
    return true;
}

}  // namespace

int dots_after_name(std::size_t name_length) {
    // Compared before subtracting, because the unsigned difference would wrap for a name longer
    // than the column.
    const auto width = static_cast<std::size_t>(kReportNameWidth);
    return name_length >= width ? 1 : static_cast<int>(width - name_length);
}

u8 write_report(Context& cx) {
    auto& st = cx.st;
    // quiet stays 1 on return; the caller sets it back.
    st.quiet = kQuietReport;
    st.report_pos = 0;
    st.report_line = 1;
    // The first section to return false keeps the later ones from running, so nothing more is sent
    // after an abort.
    bool whole = vehicle_block(cx) && ecm_block(cx) && data_lines(cx) && trouble_codes(cx);
    if (whole) {
        // The last page is ejected on a printer even when page_length is 0 and no other feeds are
        // sent.
        if (st.report_to_file == 0) put_byte(cx, kFormFeed);
        whole = flush(cx);
    }
    // Text built but not sent before an abort is discarded, so it cannot lead the next report.
    st.report_pos = 0;
    st.status = whole ? kStatusOk : kStatusCancelled;
    return st.status;
}

}  // namespace korvex
