#include "platform/sim/interrupt_controller.h"

#include "platform/pc_bits.h"

namespace korvex::sim {

namespace {
// Command words on port 20h: bit 4 set is ICW1; otherwise bit 3 tells OCW3 from OCW2.
constexpr std::uint8_t kIcw1 = 0x10;
constexpr std::uint8_t kOcw3 = 0x08;
constexpr std::uint8_t kOcw3Poll = 0x04;
constexpr std::uint8_t kOcw3ReadRegister = 0x02;  // RR: bit 0 (RIS) chooses IRR or ISR
constexpr std::uint8_t kOcw3Isr = 0x01;
// OCW2 bits 7-5 (R, SL, EOI) and the level in bits 2-0.
constexpr std::uint8_t kOcw2Command = 0xE0;
constexpr std::uint8_t kNonSpecificEoi = platform::pic::kEoi;
constexpr std::uint8_t kSpecificEoi = 0x60;
constexpr std::uint8_t kRotateNonSpecificEoi = 0xA0;
constexpr std::uint8_t kRotateSpecificEoi = 0xE0;
constexpr std::uint8_t kPollInterrupt = 0x80;  // poll word bit 7: a request was taken

int highest(std::uint8_t bits) {
    for (int line = 0; line < 8; ++line)
        if (bits & (1u << line)) return line;
    return -1;
}
}  // namespace

int InterruptController::deliverable() const {
    const int request = highest(static_cast<std::uint8_t>(irr_ & ~imr_));
    if (request < 0) return -1;
    const int in_service = highest(isr_);
    // Fully nested: only a line of higher priority than every one in service.
    return in_service >= 0 && in_service <= request ? -1 : request;
}

void InterruptController::acknowledge(int line) {
    const auto bit = static_cast<std::uint8_t>(1u << line);
    irr_ &= static_cast<std::uint8_t>(~bit);
    isr_ |= bit;
}

void InterruptController::clear_highest_in_service() {
    const int line = highest(isr_);
    if (line >= 0) isr_ &= static_cast<std::uint8_t>(~(1u << line));
}

std::uint8_t InterruptController::read_command() {
    if (poll_next_) {
        // The read acts as an interrupt acknowledge for the highest request.
        poll_next_ = false;
        const int line = deliverable();
        if (line < 0) return 0x00;
        acknowledge(line);
        return static_cast<std::uint8_t>(kPollInterrupt | line);
    }
    return read_isr_ ? isr_ : irr_;
}

void InterruptController::write_command(std::uint8_t v) {
    if (v & kIcw1) return;
    if (v & kOcw3) {
        if (v & kOcw3Poll) poll_next_ = true;
        if (v & kOcw3ReadRegister) read_isr_ = (v & kOcw3Isr) != 0;
        return;
    }
    // OCW2. Rotations would change the priorities; the program never asks for
    // them, so their end-of-interrupt part is all that is kept. The no-operation
    // (010), set-priority (110) and automatic-EOI rotate commands (100, 000)
    // leave the in-service register alone.
    switch (v & kOcw2Command) {
        case kNonSpecificEoi:
        case kRotateNonSpecificEoi:
            clear_highest_in_service();
            break;
        case kSpecificEoi:
        case kRotateSpecificEoi:
            isr_ &= static_cast<std::uint8_t>(~(1u << (v & 0x07)));
            break;
        default:
            break;
    }
}

}  // namespace korvex::sim
