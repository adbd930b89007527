// The 8259 as the line drivers drive it: what each OCW2 does to a tick in
// service, the OCW3 register reads and the poll word.
#include "platform/sim/interrupt_controller.h"

#include <gtest/gtest.h>

#include "platform/sim/virtual_pc.h"

namespace korvex::sim {
namespace {

using namespace platform::port;

// The poll acknowledges the tick, which puts level 0 in service before the command under test is
// written. Bit 5 of the command is the end-of-interrupt bit: the rows without it leave the level
// in service, and 0x61 has it but names level 1.
TEST(InterruptController, EachOcw2AfterAPolledTick) {
    struct Row {
        std::uint8_t ocw2;
        bool still_in_service;
        const char* what;
    };
    const Row rows[] = {
        {0x20, false, "non-specific EOI"},
        {0x60, false, "specific EOI, level 0"},
        {0x61, true, "specific EOI of level 1 leaves level 0"},
        {0xA0, false, "rotate on non-specific EOI"},
        {0xE0, false, "rotate on specific EOI, level 0"},
        {0x40, true, "no operation"},
        {0xC0, true, "set priority"},
        {0x80, true, "rotate in automatic EOI mode (set)"},
        {0x00, true, "rotate in automatic EOI mode (clear)"},
    };
    for (const Row& r : rows) {
        InterruptController pic;
        pic.raise(0);
        pic.write_command(0x0C);  // poll
        ASSERT_EQ(pic.read_command(), 0x80) << r.what;
        pic.write_command(r.ocw2);
        // The in-service register must be chosen explicitly, because reads return the request
        // register by default.
        pic.write_command(0x0B);  // read the in-service register
        EXPECT_EQ(pic.read_command() & 0x01, r.still_in_service ? 0x01 : 0x00) << r.what;
    }
}

// A poll obeys the mask and the in-service level just as delivery to the CPU does. Bit 0 of the
// mask is the timer, so 0xB8 lets it through and 0xB9 holds it.
TEST(InterruptController, PollTakesOnlyWhatTheCpuCouldTake) {
    struct Row {
        std::uint8_t mask;
        bool in_service;
        std::uint8_t poll_word;
        const char* what;
    };
    const Row rows[] = {
        {0xB8, false, 0x80, "pending tick: interrupt present, level 0"},
        {0xB9, false, 0x00, "timer masked: the request waits"},
        {0xB8, true, 0x00, "a tick already in service blocks the next"},
    };
    for (const Row& r : rows) {
        InterruptController pic;
        // Acknowledging moves the first request into service, which leaves the request bit free
        // for the second raise below.
        if (r.in_service) {
            pic.raise(0);
            pic.acknowledge(0);
        }
        pic.raise(0);
        pic.write_mask(r.mask);
        pic.write_command(0x0C);
        EXPECT_EQ(pic.read_command(), r.poll_word) << r.what;
        // A poll that takes the tick clears its request bit; one that is refused must leave the
        // bit set, or the tick would be lost.
        pic.write_command(0x0A);
        EXPECT_EQ(pic.read_command() & 0x01, r.poll_word ? 0x00 : 0x01)
            << r.what << ": request register after the poll";
    }
}

TEST(InterruptController, RegisterReadsStayChosenUntilTheNextOcw3) {
    InterruptController pic;
    pic.raise(0);
    EXPECT_EQ(pic.read_command(), 0x01) << "the request register after start";
    pic.write_command(0x0B);
    EXPECT_EQ(pic.read_command(), 0x00);
    pic.write_command(0x08);  // OCW3 without RR: no change
    EXPECT_EQ(pic.read_command(), 0x00) << "still the in-service register";
    pic.write_command(0x0A);
    EXPECT_EQ(pic.read_command(), 0x01);
    pic.write_command(0x0C);
    EXPECT_EQ(pic.read_command(), 0x80);
    // The poll replaces a single read. It also moved the tick into service, so the in-service
    // register would give 0x01 here; 0x00 shows that the request register is back.
    EXPECT_EQ(pic.read_command(), 0x00) << "after the poll word, the request register again";
    EXPECT_EQ(pic.read_mask(), 0xB8) << "as the BIOS leaves it";
}

// Interrupts are off for the first period so that the poll, not the CPU, takes the tick. The
// second tick then waits behind it until 0x20 ends the first, and the final count of 1 is that
// second tick alone.
TEST(InterruptController, ANoOperationOcw2KeepsTheVirtualPcsTickInService) {
    VirtualPc pc;
    pc.set_bus_counts(0);
    pc.disable_interrupts();
    pc.advance(65536);
    pc.out8(kPicCommand, 0x0C);
    ASSERT_EQ(pc.in8(kPicCommand), 0x80);
    pc.out8(kPicCommand, 0x40);
    pc.advance(65536);
    pc.enable_interrupts();
    EXPECT_EQ(pc.bios_ticks(), 0u) << "the tick in service holds the next one back";
    pc.out8(kPicCommand, 0x20);
    EXPECT_EQ(pc.bios_ticks(), 1u);
}

TEST(Ports, NoCardAnswersReadFFh) {
    VirtualPc pc;
    struct Row {
        std::uint16_t port;
        std::uint8_t reads;
        const char* what;
    };
    // The writes come before the reads so that the table can tell ports that keep a value from
    // ports that drop it.
    pc.out8(0x300, 0x12);
    pc.out8(kPort72, 0x20);
    pc.out8(kLpt3, 0x5A);
    const Row rows[] = {
        {0x300, 0xFF, "a port no model claims, even after a write"},
        {0x80, 0xFF, "the POST diagnostic port"},
        {kCgaColourSelect, 0xFF, "write-only CGA colour select"},
        {kPort72, 0x20, "port 72h keeps what is written"},
        {kLpt3, 0x5A, "a parallel data register reads back"},
        {kLpt1 + 1, 0x7F, "a parallel status register with nothing attached"},
        {kLpt2 + 2, 0x0C, "a parallel control register as the BIOS leaves it"},
    };
    for (const Row& r : rows) EXPECT_EQ(pc.in8(r.port), r.reads) << r.what;
    // Unlike out8, this changes what an unclaimed port reads.
    pc.set_port_value(0x300, 0x34);
    EXPECT_EQ(pc.in8(0x300), 0x34) << "a plain port a test gives a value";
    EXPECT_EQ(pc.port_value(kCgaColourSelect), 0x00) << "what was written is still recorded";
}

}  // namespace
}  // namespace korvex::sim
