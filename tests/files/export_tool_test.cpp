// korvex-export as a user runs it on a known buffer file of the demo system,
// the CSV read back with Python's csv module: row count, header with units,
// every value in English and metric units, frame numbers from -P, the codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "vehicle/fixture_bytes.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

using test::Command;

// Both streams, as a user at the terminal sees them.
Command run_command(const std::string& cmd) {
    return test::run_command(cmd + " 2>&1");
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Prints the number of rows, then every row with its fields joined by "|".
constexpr const char* kCsvScript = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f))
print(len(rows))
for r in rows:
    print('|'.join(r))
)";

class ExportTool : public ::testing::Test {
  protected:
    fs::path tool = fs::path(KORVEX_BINARY_DIR) / "korvex-export";
    fs::path tools = fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS";
    fs::path dir;

    void SetUp() override {
        ASSERT_TRUE(fs::exists(tool)) << "korvex-export is not built";
        if (!fs::exists(tools / "GMMASTR1.DDF")) GTEST_SKIP() << "the build has no GM_TOOLS";
        ASSERT_EQ(run_command("/usr/bin/python3 -c 'import csv'").exit_code, 0);
        std::string pattern = (fs::temp_directory_path() / "korvex-export-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::ifstream in(std::string(KORVEX_SOURCE_DIR) + "/tests/fixtures/files/DEMO5.GDF.hex");
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const auto bytes = test::bytes_from_annotated(text);
        ASSERT_EQ(bytes.size(), 37u + 2 + 6 + 5 * 20);  // head, DERM marker, buffer words, frames
        std::ofstream(dir / "DEMO5.GDF", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir / "read.py") << kCsvScript;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    Command export_file(const std::string& args) {
        return run_command(tool.string() + " --tools " + tools.string() + " " + args);
    }
    Command read_back(const fs::path& csv) {
        return run_command("/usr/bin/python3 " + (dir / "read.py").string() + " " + csv.string());
    }
};

const std::string kHeadStart =
    "Frame|Engine Speed (RPM)|MAP Sensor Voltage (VDC)|Throttle Sensor Voltage (VDC)|"
    "Oxygen Sensor Voltage (mV)|";
const std::string kHeadEnd =
    "|Battery Voltage (VDC)|Idle Air Position (#)|Block Learn Multiplier (#)|"
    "Factory Test Mode|Battery Status|Clear Flood Mode|Learn Control|Asynch Mode|"
    "Fuel Mixture Status|Closed Loop Status|Power Steering Switch|A/C Request|"
    "Engine Cranking Status|Park/Neutral Switch|Torque Converter Clutch|Fan Relay|A/C Clutch|"
    "Integrator (#)|Current Codes\n";

// The rows of the five frames; {speed} stands for the vehicle speed column.
std::string rows(const std::vector<std::string>& speeds) {
    const char* rest[] = {
        "|14.2|10|128|No|Norm|No|No|No|Lean|No|On|Yes|No|No|Off|Off|Off|128|\n",
        "|14.2|11|128|Yes|High|No|No|No|Lean|No|On|Yes|No|No|Off|Off|Off|128|\n",
        "|14.2|12|128|No|Norm|No|No|No|Lean|No|On|Yes|No|No|Off|Off|Off|128|24 12\n",
        "|14.2|13|128|No|Norm|No|No|No|Lean|No|On|Yes|No|No|Off|Off|Off|128|42\n",
        "|14.2|14|128|No|Low|Yes|Yes|Yes|Rich|Yes|On|Yes|No|No|Off|Off|Off|128|\n",
    };
    const char* starts[] = {"-2|800|", "-1|825|", "0|850|", "1|875|", "2|900|"};
    std::string out;
    for (int k = 0; k < 5; ++k)
        out += std::string(starts[k]) + "2.51|0.49|0|" + speeds[k] + rest[k];
    return out;
}

TEST_F(ExportTool, KnownBufferFileInEnglishUnits) {
    const Command c =
        export_file((dir / "DEMO5.GDF").string() + " -o " + (dir / "out.csv").string());
    ASSERT_EQ(c.exit_code, 0) << c.out;
    EXPECT_EQ(c.out, "");
    const Command r = read_back(dir / "out.csv");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "6\n" + kHeadStart + "Vehicle Speed (MPH)" + kHeadEnd +
                         rows({"40", "41", "42", "43", "44"}));
}

// Metric: 161 x / 10 tenths of KPH, rounded (40 MPH: 64.4 KPH). To standard output.
TEST_F(ExportTool, MetricToStandardOutput) {
    const Command c = export_file("--metric " + (dir / "DEMO5.GDF").string() + " 2>/dev/null > " +
                                  (dir / "metric.csv").string());
    ASSERT_EQ(c.exit_code, 0) << c.out;
    const std::string csv = slurp(dir / "metric.csv");
    EXPECT_EQ(csv.substr(0, 6), "Frame,");
    EXPECT_NE(csv.find("\r\n"), std::string::npos);  // CR LF line ends
    const Command r = read_back(dir / "metric.csv");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "6\n" + kHeadStart + "Vehicle Speed (KPH)" + kHeadEnd +
                         rows({"64.4", "66.0", "67.6", "69.2", "70.8"}));
}

// A damaged file is refused with its reason and leaves an older table whole.
TEST_F(ExportTool, DamagedFileIsRefused) {
    std::ofstream(dir / "old.csv") << "kept";
    std::string bytes = slurp(dir / "DEMO5.GDF");
    bytes[0] = '\x41';
    std::ofstream(dir / "BAD.GDF", std::ios::binary) << bytes;
    const Command bad =
        export_file((dir / "BAD.GDF").string() + " -o " + (dir / "old.csv").string());
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_NE(bad.out.find("BAD.GDF is not a usable data file"), std::string::npos) << bad.out;
    std::ofstream(dir / "CUT.GDF", std::ios::binary) << bytes.substr(0, 60).replace(0, 1, "\xEF");
    EXPECT_EQ(
        export_file((dir / "CUT.GDF").string() + " -o " + (dir / "old.csv").string()).exit_code, 2);
    EXPECT_EQ(slurp(dir / "old.csv"), "kept");
    EXPECT_EQ(export_file("").exit_code, 1);  // usage
}

}  // namespace
}  // namespace korvex
