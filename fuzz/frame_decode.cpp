// A frame decoded through any system record that loads: every slot in every
// text target, both unit systems, a first drawing and a refresh.
// Input: one byte of options, two bytes of record length (low first), the
// record, then the frame bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "decode/frame_layout.h"
#include "decode/text_output.h"
#include "tests/support/test_machine.h"
#include "vehicle/definition_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvex;
    if (size < 3) return 0;
    const u8 options = data[0];
    const std::size_t length = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    if (length > kDefinitionRecordLimit) return 0;
    const auto record = std::span<const std::uint8_t>(data + 3, length);
    auto bench = std::make_unique<test::Bench>();
    auto& st = bench->st;
    if (!parse_system_record(record, st).ok()) return 0;

    const std::size_t frame = size - 3 - length;
    std::copy_n(data + 3 + length, std::min(frame, st.current_frame.size()),
                st.current_frame.begin());
    st.metric_units = options & 1;
    st.link_active = (options >> 1) & 1;
    st.value_only = (options >> 2) & 1;
    st.translation_slot = static_cast<u8>(options >> 3);
    for (u8 quiet = kQuietScreen; quiet <= kQuietDiscard; ++quiet) {
        st.quiet = quiet;
        for (u8 drawn = 0; drawn <= 1; ++drawn) {
            st.units_drawn = drawn;
            for (int slot = 0; slot <= 0xFF; ++slot) {
                st.report_pos = static_cast<u16>(slot * 8);
                st.cursor_row = static_cast<u8>(slot % 25);
                st.cursor_col = static_cast<u8>(slot % 80);
                format_field_by_slot(bench->cx, static_cast<u8>(slot));
                st.report_pos = 0;
                (void)append_field_name(bench->cx, static_cast<u8>(slot));
            }
            force_redraw(bench->cx);
        }
    }
    return 0;
}
