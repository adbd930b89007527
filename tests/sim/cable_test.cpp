// The interface cable on the virtual PC: the presence test on an idle line,
// and each status bit following the ALDL line as the data register routes it.
#include <gtest/gtest.h>

#include "platform/sim/virtual_pc.h"

namespace korvex::sim {
namespace {

constexpr std::uint16_t kData = platform::port::kLpt2;
constexpr std::uint16_t kStatus = kData + 1;
constexpr std::uint16_t kControl = kData + 2;

// A vehicle whose line level a test sets, and which records the tester's side.
class FakeLine : public LineDevice {
  public:
    bool low = false;
    bool tester_low = false;
    std::uint8_t mode_lines = 0;
    void tester_output(std::uint64_t, bool pulls_low, std::uint8_t lines) override {
        tester_low = pulls_low;
        mode_lines = lines;
    }
    bool vehicle_pulls_low(std::uint64_t t, std::uint64_t& until) override {
        until = t + 1;
        return low;
    }
};

// The presence test as the link runs it: up to three attempts of three steps.
bool cable_present(VirtualPc& pc) {
    auto write_and_read = [&](std::uint8_t v) {
        pc.out8(kData, v);
        for (int i = 0; i < 20; ++i) pc.in8(0x80);  // settle
        return pc.in8(kStatus);
    };
    bool found = false;
    for (int attempt = 0; attempt < 3 && !found; ++attempt) {
        if (!(write_and_read(0x40) & 0x80) && (write_and_read(0x00) & 0x80))
            found = true;
        else if ((write_and_read(0x80) & 0x10) && !(write_and_read(0x00) & 0x10))
            found = true;
        else if (write_and_read(0x20) & 0x40) {
            if (!(write_and_read(0x00) & 0x40)) {
                found = true;
            } else {
                pc.out8(kControl, 0x00);
                pc.out8(kData, 0x38);
                const std::uint8_t s = pc.in8(kStatus);
                pc.out8(kControl, 0x09);
                pc.out8(kData, 0x00);
                found = !(s & 0x40);
            }
        }
    }
    pc.out8(kData, 0x00);
    return found;
}

TEST(CablePresence, FoundOnAnIdleLineAndNotWithoutTheCable) {
    struct Row {
        const char* bench;
        bool cable;
        bool busy_variant;
        bool present;
    };
    const Row rows[] = {
        {"cable, silent vehicle", true, false, true},
        {"cable for switch /T", true, true, true},
        {"no cable", false, false, false},
    };
    for (const Row& r : rows) {
        VirtualPc pc;
        if (r.cable) pc.attach_cable(kData, nullptr, r.busy_variant);
        EXPECT_EQ(cable_present(pc), r.present) << r.bench;
        EXPECT_EQ(pc.port_value(kData), 0x00) << r.bench;
    }
}

TEST(CablePresence, OnlyTheCablePortAnswers) {
    VirtualPc pc;
    pc.attach_cable(platform::port::kLpt3, nullptr);
    EXPECT_FALSE(cable_present(pc)) << "the test runs on 378h, the cable is on 278h";
    EXPECT_EQ(pc.in8(kStatus), 0x7F) << "an empty port: inputs float high, BUSY reads 0";
}

TEST(CableRouting, EachStatusBitFollowsTheLineAsRouted) {
    struct Row {
        std::uint8_t data;
        bool busy_variant;
        bool vehicle_low;
        std::uint8_t bits;  // expected status bits 4, 6 and 7
    };
    const Row rows[] = {
        // data bit 7: the line on status bit 4, as read
        {0x80, false, false, 0x90},
        {0x80, false, true, 0x80},
        // data bit 6: the line on status bit 7, inverted by the port
        {0x40, false, false, 0x00},
        {0x40, false, true, 0x80},
        // data bits 4 and 5: the 8192-baud input on status bit 6, set = mark
        {0x10, false, false, 0xC0},
        {0x20, false, true, 0x80},
        {0x70, false, false, 0x40},
        {0x70, false, true, 0x80},
        // data bit 3 pulls the line low itself (wired-AND)
        {0x38, false, false, 0x80},
        // the /T cable: status bit 7 carries the 8192-baud input, set = mark
        {0x70, true, false, 0xC0},
        {0x70, true, true, 0x00},
        {0x40, true, false, 0x00},
        // nothing routed: every input held low by the cable
        {0x00, false, false, 0x80},
        {0x07, false, true, 0x80},
    };
    for (const Row& r : rows) {
        VirtualPc pc;
        FakeLine line;
        pc.attach_cable(kData, &line, r.busy_variant);
        line.low = r.vehicle_low;
        pc.out8(kData, r.data);
        pc.line_changed();
        EXPECT_EQ(pc.in8(kStatus) & 0xD0, r.bits)
            << "data " << std::hex << int(r.data) << (r.busy_variant ? " /T" : "")
            << (r.vehicle_low ? " line low" : "");
    }
}

TEST(CableRouting, TheVehicleSeesTransmitAndModeLines) {
    VirtualPc pc;
    FakeLine line;
    pc.attach_cable(kData, &line);
    pc.out8(kData, 0x82);
    EXPECT_FALSE(line.tester_low);
    EXPECT_EQ(line.mode_lines, 0x02);
    pc.out8(kData, 0x7C);
    EXPECT_TRUE(line.tester_low);
    EXPECT_EQ(line.mode_lines, 0x04);
    EXPECT_FALSE(pc.line_high());
}

}  // namespace
}  // namespace korvex::sim
