// The information viewer's layout and moves over any text. The first byte is
// the number of moves, the next that many bytes choose them (Up, Down, PgUp,
// PgDn); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/information_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t moves = std::min<std::size_t>(data[0], size - 1);
    korvex::InfoView v;
    korvex::set_view_text(v, std::vector<std::uint8_t>(data + 1 + moves, data + size));
    korvex::lay_out_view(v);
    for (std::size_t i = 0; i < moves; ++i) {
        switch (data[1 + i] & 3) {
            case 0:
                korvex::view_line_up(v);
                break;
            case 1:
                korvex::view_line_down(v);
                break;
            case 2:
                korvex::view_page_up(v);
                break;
            default:
                korvex::view_page_down(v);
                break;
        }
        if (v.view_top > v.end) __builtin_trap();
        korvex::lay_out_view(v);
        if (v.view_end < v.view_top || v.view_end > v.end || v.view_next_line > v.end)
            __builtin_trap();
    }
    return 0;
}
