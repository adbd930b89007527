/*
 * Loads a text file whole into memory and lets the user page through it or send it to the printer.
 * The view is a set of byte offsets into the text, not a table of lines. Laying out the screen
 * from view_top records where row 1 starts and where the shown text ends; the key moves use those
 * offsets to choose a new view_top, and the next drawing lays the text out again. So a layout must
 * come between two moves. File transfers go block by block through the shared io_block, with
 * io_count and status.
 */
#include "files/information_viewer.h"

#include <algorithm>

#include "decode/text_output.h"
#include "report/print_menu.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/menu.h"
#include "shell/screen.h"

namespace korvex {
namespace {

constexpr u8 kCr = 0x0D;
constexpr u8 kLf = 0x0A;
constexpr u8 kTab = 0x09;
constexpr u8 kEndOfText = 0x1A;
constexpr int kTabWidth = 8;
constexpr u8 kTextAttr = 0x07;
constexpr const char* kInfoFile = "KVXINFO.TXT";
// A text file beside the program; more than this is not read (nor shown, nor printed).
constexpr std::size_t kMaxInfoBytes = std::size_t{16} << 20;

const MenuBar kInfoPrintMenu{
    "PRINT:  Exit  Go",
    {8, 14},
    {4, 2},
    {0x12, 0x22},
    "Return to file display mode$Send entire contents of file to printer$",
    1,
    1,
};

// LFs are passed over at the start of a line, so a stored position stands on a character the
// layout uses, or on the end.
std::size_t skip_lf(const InfoView& v, std::size_t p) {
    while (p < v.end && v.text[p] == kLf) ++p;
    return p;
}

// The start of the line after the one p is in (the end when there is none).
std::size_t next_line_start(const InfoView& v, std::size_t p) {
    while (p < v.end && v.text[p] != kCr) ++p;
    return p < v.end ? skip_lf(v, p + 1) : v.end;
}

// The start of the line that p is in.
std::size_t line_start(const InfoView& v, std::size_t p) {
    while (p > 0 && v.text[p - 1] != kCr) --p;
    return skip_lf(v, p);
}

void clear_row(Context& cx, int row) {
    cx.st.cursor_row = static_cast<u8>(row);
    cx.st.cursor_col = 0;
    clear_line(cx);
}

void show_view_prompt(Context& cx) {
    show_esc_exit_prompt(cx);
    write_inverse_at(cx, 24, 10, "Use  \x18 \x19 PgUp PgDn  keys to view or F1 to print");
    hide_cursor(cx);
}

// The whole file into v; a failure is reported and gives false.
bool load_information_file(Context& cx, InfoView& v) {
    auto& st = cx.st;
    if (file_open(cx) != kStatusOk) {
        report_failure(cx);
        return false;
    }
    std::vector<u8> bytes;
    for (;;) {
        if (file_read_block(cx) != kStatusOk) {
            // The read's own failure code is kept across the report and the close, and put back
            // for the caller.
            const u8 failure = st.status;
            report_failure(cx);
            file_close(cx);
            st.status = failure;
            return false;
        }
        if (st.io_count == 0 || bytes.size() >= kMaxInfoBytes) break;
        bytes.insert(bytes.end(), st.io_block.begin(), st.io_block.begin() + st.io_count);
    }
    if (file_close(cx) != kStatusOk) {
        report_failure(cx);
        return false;
    }
    set_view_text(v, std::move(bytes));
    return true;
}

// The lone CR, then the file in blocks of io_block; false when a write failed.
bool send_file(Context& cx, const InfoView& v) {
    auto& st = cx.st;
    st.io_block[0] = kCr;
    st.io_count = 1;
    st.status = kStatusOk;
    file_write_block(cx);
    // Runs to the size of the text, not to v.end, so bytes from a 1Ah on are printed although they
    // are not shown.
    for (std::size_t at = 0; st.status == kStatusOk && at < v.text.size();) {
        const std::size_t n = std::min(st.io_block.size(), v.text.size() - at);
        std::copy_n(v.text.begin() + static_cast<std::ptrdiff_t>(at), n, st.io_block.begin());
        st.io_count = static_cast<u16>(n);
        file_write_block(cx);
        at += n;
    }
    return st.status == kStatusOk;
}

}  // namespace

void set_view_text(InfoView& v, std::vector<u8> bytes) {
    v.text = std::move(bytes);
    v.end = static_cast<std::size_t>(std::find(v.text.begin(), v.text.end(), kEndOfText) -
                                     v.text.begin());
    v.view_top = v.view_next_line = v.view_end = 0;
}

ViewRows lay_out_view(InfoView& v) {
    ViewRows rows;
    for (auto& r : rows) r.fill(' ');
    std::size_t pos = std::min(v.view_top, v.end);
    int row = 0, col = 0;
    v.view_next_line = v.end;
    auto next_row = [&] {
        ++row;
        col = 0;
        // Only the step from row 0 to row 1 is recorded; a text that never leaves row 0 keeps the
        // end set above.
        if (row == 1) v.view_next_line = skip_lf(v, pos);
    };
    while (row < kViewRows && pos < v.end) {
        const u8 c = v.text[pos++];
        if (c == kCr) {
            next_row();
        } else if (c == kLf) {
            continue;
        } else if (c == kTab) {
            // Blanks up to the next tab stop; one that reaches column 80 goes on below.
            col = (col / kTabWidth + 1) * kTabWidth;
            // From column 75 the next stop is 80, so the text after the TAB continues at column 0
            // of the next row.
            if (col >= kViewCols) next_row();
        } else {
            rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col++)] = c;
            // Skipping past the CR as well makes a line of exactly 80 characters take one row;
            // left in place, that CR would add an empty one.
            if (col == kViewCols) {
                // The rest of a long line is not shown.
                while (pos < v.end && v.text[pos] != kCr) ++pos;
                if (pos < v.end) ++pos;
                next_row();
            }
        }
    }
    // Passing the LFs makes this equal to v.end when no line is left below, which is what the
    // downward moves test.
    v.view_end = skip_lf(v, pos);
    return rows;
}

void view_line_up(InfoView& v) {
    std::size_t p = v.view_top;
    if (p == 0) return;
    while (p > 0 && v.text[p - 1] == kLf) --p;
    // A top line that starts the text has no line before it.
    if (p == 0) {
        v.view_top = 0;
        return;
    }
    // With AB CR LF CD and the top at 4, the LF takes p to 3 and the CR to 2, and line_start then
    // finds 0.
    if (v.text[p - 1] == kCr) --p;
    v.view_top = line_start(v, p);
}

void view_line_down(InfoView& v) {
    // The top stays where it is once the end of the text is on the screen.
    if (v.view_end < v.end) v.view_top = v.view_next_line;
}

void view_page_up(InfoView& v) {
    // Thirteen CRs back, the one at the top itself counted; the line after the last.
    int crs = v.view_top < v.end && v.text[v.view_top] == kCr ? 1 : 0;
    for (std::size_t q = v.view_top; q-- > 0;) {
        if (v.text[q] == kCr && ++crs == kPageLines + 1) {
            v.view_top = skip_lf(v, q + 1);
            return;
        }
    }
    v.view_top = 0;
}

void view_page_down(InfoView& v) {
    int lines = 0;
    // Counts the lines still below the screen, at most 12, and then moves the top by as many: with
    // 5 left it moves 5, so the page does not run past the text.
    for (std::size_t p = v.view_end; lines < kPageLines && p < v.end; ++lines)
        p = next_line_start(v, p);
    for (int i = 0; i < lines; ++i) v.view_top = next_line_start(v, v.view_top);
}

// Each drawing repeats the layout and so refreshes the offsets that the next key's move depends
// on.
void render_view(Context& cx, InfoView& v) {
    const ViewRows rows = lay_out_view(v);
    for (int r = 0; r < kViewRows; ++r)
        for (int c = 0; c < kViewCols; ++c)
            cx.pf.video.write_cell(
                r, c, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], kTextAttr);
}

void print_information_file(Context& cx, InfoView& v) {
    auto& st = cx.st;
    for (int row = 21; row <= 24; ++row) clear_row(cx, row);
    show_menu_prompt(cx);
    put_string_at(cx, 22, 0, kInfoPrintMenu.title);
    if (run_menu(cx, kInfoPrintMenu) == 1) {
        prepare_printer_ports(cx);
        show_status_text(cx, "Printing...");
        hide_cursor(cx);
        printer_device_name(cx);
        // A device opens for writing only while quiet is 1.
        st.quiet = kQuietReport;
        // The outcome is kept because the report and the change of name come before it is used.
        const bool opened = file_open(cx) == kStatusOk;
        st.quiet = 0;
        report_failure(cx);
        set_current_filename(cx, kInfoFile);
        if (opened) {
            if (!send_file(cx, v)) report_failure(cx);
            file_close(cx);
            report_failure(cx);
            v.view_top = 0;
        }
        st.status = kStatusOk;
    }
    // The menu has overwritten rows 21 to 24, so the view and its prompt are drawn again whatever
    // was chosen.
    render_view(cx, v);
    show_view_prompt(cx);
}

u8 show_information_file(Context& cx) {
    auto& st = cx.st;
    clear_screen(cx);
    show_status_text(cx, "Loading Information File...");
    set_current_filename(cx, kInfoFile);
    st.quiet = 0;
    InfoView v;
    if (!load_information_file(cx, v)) return kStatusCancelled;
    render_view(cx, v);
    show_view_prompt(cx);
    for (;;) {
        const u8 scan = read_key(cx).scan;
        switch (scan) {
            case platform::scan::kUp:
                view_line_up(v);
                break;
            case platform::scan::kDown:
                view_line_down(v);
                break;
            case platform::scan::kPgUp:
                view_page_up(v);
                break;
            case platform::scan::kPgDn:
                view_page_down(v);
                break;
            case platform::scan::kF1:
                print_information_file(cx, v);
                // Printing has already redrawn the view.
                continue;
            case platform::scan::kEsc:
                st.status = kStatusCancelled;
                return kStatusCancelled;
            default:
                beep(cx);
                continue;
        }
        render_view(cx, v);
    }
}

}  // namespace korvex
