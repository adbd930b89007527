/*
 * Switches interrupt sources off and back on around timed work; no earlier state is saved, so
 * sections must not nest.
 */
#include "link/timing_section.h"

namespace korvex {

void enter_timing_section(Context& cx) {
    auto& m = cx.pf.machine;
    m.disable_interrupts();
    if (!cx.st.switch_a) m.out8(platform::port::kNmiMask, 0x80);
    // The port's other bits stay as read: FFh becomes DFh.
    if (!cx.st.switch_p) m.out8(platform::port::kPort72, m.in8(platform::port::kPort72) & ~0x20);
}

void leave_timing_section(Context& cx) {
    auto& m = cx.pf.machine;
    if (!cx.st.switch_a) m.out8(platform::port::kNmiMask, 0x00);
    if (!cx.st.switch_p) m.out8(platform::port::kPort72, m.in8(platform::port::kPort72) | 0x20);
    // Last, and unconditional: interrupts come on even if the caller had them off.
    m.enable_interrupts();
}

}  // namespace korvex
