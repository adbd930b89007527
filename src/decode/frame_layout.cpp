#include "decode/frame_layout.h"

namespace korvex {

namespace {
void no_conversion(Context&, u8, u8, u16) {}
}  // namespace

Formatter lookup_formatter(FormatterTable table, u8 code) {
    switch (table) {
        case FormatterTable::kValue: return code < kValueCodeCount ? no_conversion : nullptr;
        case FormatterTable::kBit: return code < kBitCodeCount ? no_conversion : nullptr;
        case FormatterTable::kPromId: return no_conversion;
    }
    return nullptr;
}
void format_field_by_slot(Context&, u8) {}
u8 append_field_name(Context&, u8) { return 0xFF; }
void force_redraw(Context& cx) {
    for (std::size_t i = 0; i < cx.st.frame_length && i < cx.st.current_frame.size(); ++i)
        cx.st.previous_frame[i] = static_cast<u8>(~cx.st.current_frame[i]);
}
std::string free_disk_space_text(Context&, char) { return "0"; }

}  // namespace korvex
