/*
 * Turns the stored port setting into a base address and puts that port's lines at their rest
 * levels.
 */
#include "link/idle_port.h"

#include "platform/pc_bits.h"

namespace korvex {

u16 vehicle_port_base(u8 vehicle_port) {
    switch (vehicle_port) {
        case 0:
            return platform::port::kLpt1;
        case 1:
            return platform::port::kLpt2;
        default:
            // Any other setting is Lpt3.
            return platform::port::kLpt3;
    }
}

void idle_port_lines(Context& cx) {
    auto& m = cx.pf.machine;
    const u16 base = vehicle_port_base(cx.st.vehicle_port);
    m.out8(base, 0x00);
    // The control register is two above the base, so Lpt1 at 3BCh has it at 3BEh.
    m.out8(static_cast<u16>(base + 2), platform::lpt_control::kIdle);
    if (cx.st.trigger_source >= 2) m.out8(cx.st.remote_control_port, 0x00);
}

}  // namespace korvex
