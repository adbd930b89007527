// Printer and serial device names, and failing media and devices reaching the
// critical-error handler with Retry and Abort.
#include <cerrno>
#include <vector>

#include "posix_dos_fixture.h"

namespace korvex::test {
namespace {

using platform::CriticalAction;
using platform::DosOp;
using platform::OpenMode;
using platform::PosixDos;
namespace critical = platform::critical;
namespace dos_error = platform::dos_error;

// The tests drive PosixDos through its handles and read the results back from files under the test
// directory. The calls list shows how often the critical-error handler was asked and with what.
class PosixDosDevices : public DosDir {
  protected:
    struct Call {
        int code;
        std::uint16_t info;
    };
    // A handler that answers from a list (then Abort) and records its calls.
    void answer(PosixDos& dos, std::vector<CriticalAction> answers) {
        dos.set_critical_error_handler(
            [this, answers, n = std::size_t{0}](int code, std::uint16_t info) mutable {
                calls.push_back({code, info});
                // Running out of answers means Abort, so a device that keeps failing cannot be
                // retried without end. An empty list aborts at once.
                return n < answers.size() ? answers[n++] : CriticalAction::kAbort;
            });
    }
    // The handle is closed even after a failed write, and the first error is the one returned. The
    // result of close counts too, because a job piped to a command may fail only when it is sent
    // off.
    int print(PosixDos& dos, const std::string& device, const std::string& text) {
        std::uint16_t h = 0;
        int rc = dos.open(device, OpenMode::kWrite, h);
        if (rc) return rc;
        rc = write_text(dos, h, text);
        int close_rc = dos.close(h);
        return rc ? rc : close_rc;
    }
    std::vector<Call> calls;
};

TEST_F(PosixDosDevices, PrintersWriteToFilesInTheStartDirectoryByDefault) {
    PosixDos dos(options());
    EXPECT_EQ(print(dos, "LPT1", "one\r\n"), 0);
    EXPECT_EQ(print(dos, "prn", "two\r\n"), 0);  // PRN is LPT1
    // The directory ANY does not exist, and the device name at the end does not excuse a bad path.
    // Without a directory, LPT2.TXT is the printer.
    EXPECT_EQ(print(dos, "C:\\ANY\\..\\LPT2.TXT", "three"), dos_error::kPathNotFound);
    EXPECT_EQ(print(dos, "LPT2.TXT", "three"), 0);
    std::uint16_t done = 0;
    const std::uint8_t graph[] = {0x1B, 0x40};
    // The standard printer handle is open from the start and leads to the same place as LPT1, so
    // its bytes follow the two earlier jobs.
    EXPECT_EQ(dos.write(PosixDos::kPrinterHandle, graph, 2, done), 0);
    EXPECT_EQ(done, 2);
    // The standard handle has no close of its own here, so this comes before the file is read.
    dos.close_all();
    EXPECT_EQ(slurp("LPT1.PRN"), "one\r\ntwo\r\n\x1B@");
    EXPECT_EQ(slurp("LPT2.PRN"), "three");
    // A printer that is never used leaves no empty file behind.
    EXPECT_FALSE(has("LPT3.PRN"));
}

TEST_F(PosixDosDevices, DevicesLeadWhereTheOptionsSay) {
    auto opt = options();
    // A plain value is a file path. One starting with a bar is a shell command that gets the job
    // on its standard input.
    opt.devices["LPT2"] = root + "/out/printer.txt";
    opt.devices["COM1"] = "|cat > '" + root + "/spooled.txt'";
    // The directory is made by the test, because an output file in a missing directory counts as a
    // printer that is not ready.
    std::filesystem::create_directories(root + "/out");
    PosixDos dos(opt);
    EXPECT_EQ(print(dos, "LPT2", "to a file"), 0);
    EXPECT_EQ(print(dos, "COM1", "a job"), 0);
    EXPECT_EQ(slurp("out/printer.txt"), "to a file");
    EXPECT_EQ(slurp("spooled.txt"), "a job");
    // NUL takes the text and reports success, although no option leads it anywhere.
    EXPECT_EQ(print(dos, "NUL", "gone"), 0);
}

// Bit 0x20 of the device information is raw mode. It starts off, and what is set must be read back
// the same.
TEST_F(PosixDosDevices, DeviceInformationAndRawMode) {
    PosixDos dos(options());
    std::uint16_t h = 0, info = 0;
    ASSERT_EQ(dos.device_info(PosixDos::kPrinterHandle, info), 0);
    EXPECT_EQ(info & critical::kCharacterDevice, critical::kCharacterDevice);
    EXPECT_EQ(info & 0x20, 0);
    ASSERT_EQ(dos.set_device_info(PosixDos::kPrinterHandle, info | 0x20), 0);
    ASSERT_EQ(dos.device_info(PosixDos::kPrinterHandle, info), 0);
    EXPECT_EQ(info & 0x20, 0x20);
    ASSERT_EQ(dos.create("F.DAT", 0, h), 0);
    // Only devices accept new device information; a disk file refuses it.
    EXPECT_EQ(dos.set_device_info(h, 0x20), dos_error::kInvalidFunction);
    dos.close(h);
}

TEST_F(PosixDosDevices, StandardPrinterJobGoesOutWhenRawModeEnds) {
    auto opt = options();
    // The command appends, so the file shows the jobs one after another and a lost or repeated one
    // would be seen.
    opt.devices["LPT1"] = "|cat >> '" + root + "/jobs'";
    PosixDos dos(opt);
    std::uint16_t info = 0, done = 0;
    ASSERT_EQ(dos.device_info(PosixDos::kPrinterHandle, info), 0);
    ASSERT_EQ(dos.set_device_info(PosixDos::kPrinterHandle, info | 0x20), 0);
    const std::uint8_t graph[] = {0x1B, 0x4C, 0x00};  // a graphics line, with a NUL byte
    ASSERT_EQ(dos.write(PosixDos::kPrinterHandle, graph, 3, done), 0);
    EXPECT_FALSE(has("jobs"));  // still collecting the job
    // info still holds the value read at the start, without the raw bit. Writing it back ends raw
    // mode, and that sends the collected job.
    ASSERT_EQ(dos.set_device_info(PosixDos::kPrinterHandle, info), 0);
    // The length is given because the NUL would otherwise end the expected string.
    EXPECT_EQ(slurp("jobs"), std::string("\x1bL\0", 3));
    ASSERT_EQ(dos.write(PosixDos::kPrinterHandle, graph, 2, done), 0);
    dos.close_all();  // the rest goes out at exit
    // Three bytes of the first job and two of the second make five.
    EXPECT_EQ(slurp("jobs"), std::string("\x1bL\0\x1bL", 5));
}

TEST_F(PosixDosDevices, FailingSpoolerIsRetriedThenAbandoned) {
    auto opt = options();
    // The command keeps its state in this file: the first run creates it and fails, the second
    // finds it and stores the job.
    std::string counter = root + "/tries";
    // Fails the first time, takes the job the second time.
    opt.devices["LPT1"] = "|if [ -e '" + counter + "' ]; then cat > '" + root +
                          "/job'; else touch '" + counter + "'; exit 1; fi";
    opt.devices["LPT3"] = "|exit 1";
    PosixDos dos(opt);
    answer(dos, {CriticalAction::kRetry});
    // The caller sees success, since the retry happens inside the call after a single question.
    EXPECT_EQ(print(dos, "LPT1", "report"), 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, critical::kWriteFault);
    EXPECT_EQ(calls[0].info & critical::kCharacterDevice, critical::kCharacterDevice);
    // The second run received the complete text, so the job must be kept until a command has
    // accepted it.
    EXPECT_EQ(slurp("job"), "report");
    calls.clear();
    answer(dos, {CriticalAction::kRetry});
    // This command fails on every run: the first failure is answered with Retry, the second with
    // Abort, which the program sees as kFail.
    EXPECT_EQ(print(dos, "LPT3", "lost"), dos_error::kFail);
    EXPECT_EQ(calls.size(), 2u);  // Retry, then Abort
}

TEST_F(PosixDosDevices, PrinterDeviceErrors) {
    auto opt = options();
    // On Linux every write to this device fails with ENOSPC. For a printer that means paper and is
    // asked about, whereas the same error on a disk file is not.
    opt.devices["LPT1"] = "/dev/full";            // writes fail as out of paper
    opt.devices["LPT2"] = root + "/no/such/lp0";  // cannot be opened: not ready
    PosixDos dos(opt);
    answer(dos, {});
    EXPECT_EQ(print(dos, "LPT1", "x"), dos_error::kFail);
    EXPECT_EQ(print(dos, "LPT2", "x"), dos_error::kFail);
    // One question for each printer: Abort ends the matter, and closing the handle does not ask
    // again.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].code, critical::kOutOfPaper);
    EXPECT_EQ(calls[1].code, critical::kNotReady);
    for (const auto& c : calls)
        EXPECT_EQ(c.info & critical::kCharacterDevice, critical::kCharacterDevice);
}

TEST_F(PosixDosDevices, FailingMediaReachTheHandler) {
    struct Row {
        const char* what;
        DosOp op;
        int err;
        int code;  // expected INT 24h code
    } rows[] = {
        {"read-only medium on create", DosOp::kCreate, EROFS, critical::kWriteProtected},
        {"I/O error on read", DosOp::kRead, EIO, critical::kReadFault},
        {"I/O error on write", DosOp::kWrite, EIO, critical::kWriteFault},
        {"read-only medium on delete", DosOp::kRemove, EROFS, critical::kWriteProtected},
    };
    touch("F.DAT", "data");
    for (const auto& r : rows) {
        // Both rounds see two failures and two questions. With a second Retry the third attempt
        // succeeds; with Abort the call gives up.
        for (auto final_answer : {CriticalAction::kRetry, CriticalAction::kAbort}) {
            auto opt = options();
            // Declared before dos and captured by reference, so the hook counts down across the
            // attempts of one call.
            int left = 2;  // two failures, then the medium works again
            // The hook returns an errno value, or 0 to let the operation go ahead. Only the
            // operation of the row fails, so opening the file for the read and write rows still
            // works.
            opt.fault = [&, op = r.op, err = r.err](DosOp o, const std::string&) {
                return o == op && left > 0 ? (--left, err) : 0;
            };
            PosixDos dos(opt);
            calls.clear();
            answer(dos, {CriticalAction::kRetry, final_answer});
            std::uint16_t h = 0, done = 0;
            std::uint8_t buf[8] = {};
            int rc = 0;
            switch (r.op) {
                case DosOp::kCreate:
                    rc = dos.create("NEW.DAT", 0, h);
                    break;
                case DosOp::kRemove:
                    rc = dos.remove("F.DAT");
                    break;
                default:
                    ASSERT_EQ(dos.open("F.DAT", OpenMode::kReadWrite, h), 0);
                    rc = r.op == DosOp::kRead ? dos.read(h, buf, 4, done)
                                              : dos.write(h, buf, 4, done);
                    break;
            }
            bool retried = final_answer == CriticalAction::kRetry;
            EXPECT_EQ(rc, retried ? dos_error::kOk : dos_error::kFail) << r.what;
            ASSERT_EQ(calls.size(), 2u) << r.what;
            EXPECT_EQ(calls[0].code, r.code) << r.what;
            // The device bit is clear, which tells the handler that a disk and not a printer has
            // failed.
            EXPECT_EQ(calls[0].info & critical::kCharacterDevice, 0) << r.what;
            if (retried && (r.op == DosOp::kRead || r.op == DosOp::kWrite)) {
                // The count must be that of the attempt that succeeded: all four bytes.
                EXPECT_EQ(done, 4) << r.what;
            }
            dos.close_all();
            // The delete and write rows change the file, so it is restored for the next round.
            touch("F.DAT", "data");
        }
    }
}

// A full disk is no failing medium: a write stores what fits and says how
// much, other calls answer DOS 27h; the dialog never shows.
TEST_F(PosixDosDevices, AFullDiskIsAShortWriteWithoutTheDialog) {
    for (int err : {ENOSPC, EDQUOT}) {
        auto opt = options();
        opt.fault = [err](DosOp o, const std::string&) {
            return o == DosOp::kWrite || o == DosOp::kCreate ? err : 0;
        };
        touch("F.DAT", "data");
        PosixDos dos(opt);
        calls.clear();
        answer(dos, {});
        // The 9 is there to be overwritten: a count left untouched would not pass as 0.
        std::uint16_t h = 0, done = 9;
        std::uint8_t buf[4] = {};
        ASSERT_EQ(dos.open("F.DAT", OpenMode::kReadWrite, h), dos_error::kOk);
        // The call itself succeeds; the program learns of the full disk from a count smaller than
        // it asked for.
        EXPECT_EQ(dos.write(h, buf, 4, done), dos_error::kOk);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(dos.create("NEW.DAT", 0, h), dos_error::kDiskFull);
        EXPECT_TRUE(calls.empty());
    }
}

// A medium that refuses writing still opens for reading; the refusal shows
// when the handle writes.
TEST_F(PosixDosDevices, AReadOnlyMediumOpensForReading) {
    auto opt = options();
    // Opening for writing is an operation of its own for the hook, apart from kOpen, so the plain
    // open is let through.
    opt.fault = [](DosOp o, const std::string&) { return o == DosOp::kOpenForWriting ? EROFS : 0; };
    touch("F.DAT", "data");
    PosixDos dos(opt);
    answer(dos, {CriticalAction::kAbort});
    std::uint16_t h = 0, done = 0;
    std::uint8_t buf[8] = {};
    // Read and write access was asked for, and the open neither fails nor brings up the handler.
    ASSERT_EQ(dos.open("F.DAT", OpenMode::kReadWrite, h), dos_error::kOk);
    EXPECT_EQ(dos.read(h, buf, 8, done), dos_error::kOk);
    // Eight bytes were asked for and the file has four, so a short count marks its end.
    EXPECT_EQ(done, 4);
    EXPECT_TRUE(calls.empty());
    // The refusal held back at the open comes up now, with one question, and the Abort makes the
    // write fail.
    EXPECT_EQ(dos.write(h, buf, 4, done), dos_error::kFail);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, critical::kWriteProtected);
}

// A refused permission is an answer and not a failing medium, so it goes straight back as an error
// code.
TEST_F(PosixDosDevices, OrdinaryFailuresDoNotAsk) {
    auto opt = options();
    opt.fault = [](DosOp o, const std::string&) { return o == DosOp::kOpen ? EACCES : 0; };
    touch("F.DAT");
    PosixDos dos(opt);
    answer(dos, {});
    std::uint16_t h = 0;
    EXPECT_EQ(dos.open("F.DAT", OpenMode::kRead, h), dos_error::kAccessDenied);
    EXPECT_TRUE(calls.empty());
}

// With no handler set there is nobody to ask, and the call ends as it would after Abort. The
// reason can still be read from last_failure.
TEST_F(PosixDosDevices, WithoutAHandlerAFailingMediumFails) {
    auto opt = options();
    opt.fault = [](DosOp o, const std::string&) { return o == DosOp::kCreate ? EROFS : 0; };
    PosixDos dos(opt);
    std::uint16_t h = 0;
    EXPECT_EQ(dos.create("F.DAT", 0, h), dos_error::kFail);
    EXPECT_FALSE(dos.last_failure().empty());
}

}  // namespace
}  // namespace korvex::test
