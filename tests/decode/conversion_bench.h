// A bench for the conversion routines: runs one formatter with the report
// buffer as its target and returns exactly what it appended there.
#pragma once

#include <string>

#include "decode/conversions.h"
#include "support/test_machine.h"

namespace korvex::test {

struct ConversionBench : Bench {
    static constexpr u16 kPos = 10;  // the field's byte in current_frame

    std::string report(Formatter f, u8 raw, u8 previous = 0, u16 pos = kPos) {
        st.quiet = 1;
        st.report_pos = 0;
        st.io_block.fill(0);
        f(cx, raw, previous, pos);
        return std::string(reinterpret_cast<const char*>(st.io_block.data()), st.report_pos);
    }

    // A value code on the byte at kPos with its neighbours.
    std::string value(u8 code, u8 x, u8 next = 0, u8 prev = 0, u8 metric = 0) {
        st.current_frame[kPos - 1] = prev;
        st.current_frame[kPos] = x;
        st.current_frame[kPos + 1] = next;
        st.metric_units = metric;
        return report(kValueFormatters[code], x);
    }
};

}  // namespace korvex::test
