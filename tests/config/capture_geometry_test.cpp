// How the capture memory divides into frame slots, and the checks of the
// capture-setting dialogs.
#include "link/capture_geometry.h"

#include <gtest/gtest.h>

#include "link/capture_settings.h"
#include "support/test_machine.h"

namespace korvex {
namespace {

// A paragraph is 16 bytes, so the capacity is paragraphs * 16 / frame_length, rounded down and
// held at 65535. 4096 paragraphs give 65536 bytes, and 65536 / 25 = 2621.44 leaves 2621 whole
// frames. Record and pre-store are then cut to that capacity, which brings both down to 0 when not
// even one frame fits.
TEST(CaptureGeometry, CapacityCapsRecordAndRing) {
    struct Case {
        const char* what;
        u16 paragraphs, frame_length, record, prestore;
        u16 capacity, capped_record, capped_prestore;
    } cases[] = {
        {"64 KiB, 25-byte frames", 4096, 25, 65535, 16, 2621, 2621, 16},
        {"a longer frame lowers the capacity", 4096, 100, 65535, 16, 655, 655, 16},
        {"a record below the capacity stays", 4096, 100, 500, 50, 655, 500, 50},
        {"exactly one frame fits", 1, 16, 65535, 16, 1, 1, 1},
        {"a remainder does not make a frame", 1, 17, 65535, 16, 0, 0, 0},
        {"ring above the capacity is capped too", 2, 4, 65535, 16, 8, 8, 8},
        {"more than 65535 frames saturate", 65535, 1, 65535, 16, 65535, 65535, 16},
        {"full memory, 180-byte frames", 65535, 180, 65535, 16, 5825, 5825, 16},
    };
    for (const Case& c : cases) {
        // A fresh bench per case, because the call writes the capped lengths back over the
        // settings it was given.
        test::Bench b;
        b.st.capture_paragraphs = c.paragraphs;
        b.st.frame_length = c.frame_length;
        b.st.record_length = c.record;
        b.st.prestore_length = c.prestore;
        compute_capture_geometry(b.cx);
        EXPECT_EQ(b.st.frame_capacity, c.capacity) << c.what;
        EXPECT_EQ(b.st.record_length, c.capped_record) << c.what;
        EXPECT_EQ(b.st.prestore_length, c.capped_prestore) << c.what;
        // Trigger slot and record end follow the lengths after capping: with 8 slots, a pre-store
        // of 16 puts the trigger at 8.
        EXPECT_EQ(b.st.trigger_slot, c.capped_prestore) << c.what;
        EXPECT_EQ(b.st.record_end, c.capped_record) << c.what;
    }
}

// With no command running the browsed frame goes back to the pre-store position, here from 123 to
// 10. During a command it stays where it was.
TEST(CaptureGeometry, BrowsedFrameKeptOnlyWhileACommandRuns) {
    for (u8 running : {0, 1}) {
        test::Bench b;
        b.st.capture_paragraphs = 4096;
        b.st.frame_length = 25;
        b.st.prestore_length = 10;
        b.st.browse_pos = 123;
        b.st.command_running = running;
        compute_capture_geometry(b.cx);
        EXPECT_EQ(b.st.browse_pos, running ? 123 : 10) << int(running);
    }
}

// A frame length of 0 cannot be divided by, so no capacity may cap the lengths. The expected 65535
// and 16 are what the bench starts with; the test sets neither.
TEST(CaptureGeometry, NoFrameLengthLeavesTheSettings) {
    test::Bench b;
    b.st.capture_paragraphs = 4096;
    b.st.frame_length = 0;
    compute_capture_geometry(b.cx);
    EXPECT_EQ(b.st.record_length, 65535);
    EXPECT_EQ(b.st.prestore_length, 16);
    EXPECT_EQ(b.st.browse_pos, 16);
}

// The two sources stand for the serial ports at 3F8h and 2F8h. The status port is the base plus 6
// (modem status), the control port the base plus 4 (modem control).
TEST(CaptureGeometry, RemotePortsFollowTheTriggerSource) {
    struct Case {
        u8 source;
        u16 status_port, control_port;
    } cases[] = {{2, 0x3FE, 0x3FC}, {3, 0x2FE, 0x2FC}};
    for (const Case& c : cases) {
        test::Bench b;
        b.st.trigger_source = c.source;
        set_remote_ports(b.cx);
        EXPECT_EQ(b.st.remote_status_port, c.status_port);
        EXPECT_EQ(b.st.remote_control_port, c.control_port);
    }
    // Space bar and trouble code leave the port as it was.
    test::Bench b;
    // Source 3 goes first to put 2FEh in place, so that the call with source 1 has a value to
    // preserve.
    b.st.trigger_source = 3;
    set_remote_ports(b.cx);
    b.st.trigger_source = 1;
    set_remote_ports(b.cx);
    EXPECT_EQ(b.st.remote_status_port, 0x2FE);
}

// The order of the checks decides the message. A pre-store of 60 with a record of 40 breaks both
// upper limits, and the comparison with the record is reported. A record of 1 with pre-store 1
// fails against the pre-store before the minimum is looked at; pre-store 0 is needed to reach that
// second message.
TEST(CaptureSettingChecks, FirstFailingCheckWins) {
    const std::string ok;
    // The checks return a null pointer for an accepted value. It becomes an empty string here,
    // since a std::string cannot be built from null.
    auto msg = [](const char* m) { return std::string(m ? m : ""); };
    // The two records beyond 16 bits guard the width of the argument: cut to 16 bits, 99999 would
    // become 34463 and pass under the capacity of 65535.
    struct Case {
        const char* what;
        std::string got, want;
    } cases[] = {
        {"pre-store 0", msg(prestore_length_problem(0, 100)), "LENGTH MUST BE GREATER THAN 0"},
        {"pre-store 1", msg(prestore_length_problem(1, 100)), ok},
        {"pre-store 50", msg(prestore_length_problem(50, 100)), ok},
        {"pre-store 51", msg(prestore_length_problem(51, 100)), "PRESTORE MUST BE LESS THAN 50"},
        {"pre-store = record", msg(prestore_length_problem(30, 30)),
         "LENGTH MUST BE LESS THAN RECORD LENGTH"},
        {"pre-store 60 >= record 40", msg(prestore_length_problem(60, 40)),
         "LENGTH MUST BE LESS THAN RECORD LENGTH"},
        {"record 1, pre-store 1", msg(record_length_problem(1, 1, 655)),
         "LENGTH MUST BE GREATER THAN FRAME PRE-STORE VALUE"},
        {"record = pre-store", msg(record_length_problem(16, 16, 655)),
         "LENGTH MUST BE GREATER THAN FRAME PRE-STORE VALUE"},
        {"record 1, pre-store 0", msg(record_length_problem(1, 0, 655)),
         "LENGTH MUST BE GREATER THAN 1"},
        {"record at capacity", msg(record_length_problem(655, 16, 655)), ok},
        {"record above capacity", msg(record_length_problem(656, 16, 655)),
         "LENGTH CANNOT BE GREATER THAN FRAME CAPACITY"},
        {"record 99999 (beyond 16 bits)", msg(record_length_problem(99999, 16, 65535)),
         "LENGTH CANNOT BE GREATER THAN FRAME CAPACITY"},
        {"record 65536 (wraps to 0 in 16 bits)", msg(record_length_problem(65536, 16, 65535)),
         "LENGTH CANNOT BE GREATER THAN FRAME CAPACITY"},
        {"divisor 0", msg(sample_divisor_problem(0)), "FREQUENCY DIVISOR MUST BE 1-9"},
        {"divisor 1", msg(sample_divisor_problem(1)), ok},
        {"divisor 9", msg(sample_divisor_problem(9)), ok},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace
}  // namespace korvex
