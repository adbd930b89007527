// Showing one GMSYST.INF record: the file work around the record scan.
#include <span>
#include <string>
#include <vector>

#include "platform/video.h"
#include "shell/errors.h"
#include "shell/files.h"
#include "shell/screen.h"
#include "vehicle/definition_files.h"
#include "vehicle/information_file.h"

namespace korvex {

namespace {

constexpr const char* kInformationFile = "GMSYST.INF";

// put_string ends a text at "$", which an information line may hold: the
// sign itself goes straight into its cell.
void put_line(Context& cx, const std::string& line) {
    auto& st = cx.st;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dollar = line.find('$', start);
        const std::string part =
            line.substr(start, dollar == std::string::npos ? std::string::npos : dollar - start);
        put_string(cx, part.c_str());
        if (dollar == std::string::npos) break;
        const int col = st.cursor_col + static_cast<int>(part.size());
        if (st.quiet == 0) cx.pf.video.write_cell(st.cursor_row, col, '$', effective_attr(st));
        if (col + 1 >= platform::kCols) break;
        st.cursor_col = static_cast<u8>(col + 1);
        start = dollar + 1;
    }
    st.cursor_col = 0;
}

void show_lines(Context& cx, std::vector<std::string>& lines) {
    auto& st = cx.st;
    const u8 saved_direct = st.direct_video;
    st.direct_video = 1;
    for (const auto& line : lines) {
        // Lines past the last screen row are not shown.
        if (st.cursor_row >= platform::kRows) break;
        st.cursor_col = 0;
        put_line(cx, line);
        ++st.cursor_row;
    }
    st.direct_video = saved_direct;
    lines.clear();
}

void show_inside_tools(Context& cx, u8 n) {
    auto& st = cx.st;
    set_current_filename(cx, kInformationFile);
    if (reported(cx, file_open) != FileResult::kOk) return;
    InformationScan scan(n);
    std::vector<std::string> lines;
    u8 result = kStatusOk;
    for (;;) {
        if (file_read_block(cx) != kStatusOk) {
            result = st.status;
            break;
        }
        ParseOutcome outcome;
        if (st.io_count == 0) {
            outcome = finish_information_scan(scan);
        } else {
            outcome = scan_information_chunk(
                scan, std::span<const u8>(st.io_block.data(), st.io_count), lines);
            show_lines(cx, lines);
            if (outcome.verdict == ParseVerdict::kNeedMore) continue;
        }
        if (!outcome.ok()) result = outcome.error;
        break;
    }
    // Closed on every path, also after an abandoned read.
    const u8 closed = quietly(cx, file_close);
    if (result == kStatusOk) result = closed;
    st.status = result;
    report_failure(cx);
}

}  // namespace

u8 show_information_record(Context& cx, u8 n) {
    return with_tools_directory(cx, [n](Context& c) { show_inside_tools(c, n); });
}

}  // namespace korvex
