// A program stopped at every step of replacing its files in turn: Configure's
// save, an Exchange into the master file and the options file at the exit.
// Each time every file is old or new, never missing or mixed, and the next
// start works, both where the platform replaces in one step and the DOS way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/program_harness.h"

namespace korvex {
namespace {

using test::ProgramRun;

constexpr const char* kToMainMenu = "key Enter\nkey 2\nkey Enter\nkey Enter\n";
// Configure's page length 40 saved; the first two fields exchanged; out.
constexpr const char* kSaves =
    "key c\nkey l\ntype 40\nkey Enter\nkey e\nkey y\n"
    "key o\nkey x\nkey y\nkey Enter\nkey Down\nkey Enter\nkey Esc\nkey e\n"
    "key e\nkey 3\n";
const char* const kFiles[] = {"GM_TOOLS/GMDFLT.DAT", "GM_TOOLS/GMOPTN.DAT",
                              "GM_TOOLS/GMMASTR1.DDF"};

bool in_tools(const std::string& path) {
    return path.find("/GM_TOOLS/") != std::string::npos;
}

bool changes_files(platform::DosOp op) {
    using platform::DosOp;
    return op == DosOp::kCreate || op == DosOp::kWrite || op == DosOp::kClose ||
           op == DosOp::kRemove || op == DosOp::kSync;
}

// The first step the kill came at, or 0 when the run ended by itself.
struct Kill {
    int at = 0;
    std::shared_ptr<int> steps = std::make_shared<int>(0);
};

void arm(ProgramRun& run, const Kill& kill) {
    run.dos_options().fault = [kill](platform::DosOp op, const std::string& path) -> int {
        if (!in_tools(path) || !changes_files(op)) return 0;
        if (++*kill.steps == kill.at) throw platform::ProgramTerminated{137};
        return 0;
    };
}

TEST(ReplaceKill, EveryStepLeavesEachFileOldOrNew) {
    for (bool one_step : {true, false}) {
        SCOPED_TRACE(one_step ? "one-step replace" : "the DOS way");
        std::map<std::string, std::string> before, after;
        int steps = 0;
        {
            ProgramRun run;
            ASSERT_TRUE(run.put_shipped_tools());
            for (const char* f : kFiles) before[f] = run.read_file(f);
            run.dos_options().one_step_replace = one_step;
            Kill count;
            arm(run, count);
            const auto r = run.run(std::string(kToMainMenu) + kSaves);
            ASSERT_EQ(r.exit_code, 0) << r.text();
            for (const char* f : kFiles) after[f] = run.read_file(f);
            steps = *count.steps;
        }
        EXPECT_NE(before["GM_TOOLS/GMDFLT.DAT"], after["GM_TOOLS/GMDFLT.DAT"]);
        EXPECT_NE(before["GM_TOOLS/GMMASTR1.DDF"], after["GM_TOOLS/GMMASTR1.DDF"]);
        ASSERT_GT(steps, 10);
        for (int at = 1; at <= steps; ++at) {
            SCOPED_TRACE("killed at step " + std::to_string(at));
            ProgramRun run;
            ASSERT_TRUE(run.put_shipped_tools());
            run.dos_options().one_step_replace = one_step;
            Kill kill;
            kill.at = at;
            arm(run, kill);
            EXPECT_EQ(run.run(std::string(kToMainMenu) + kSaves).exit_code, 137);

            run.dos_options().fault = nullptr;
            const auto next = run.run(std::string(kToMainMenu) + "dump\nkey e\nkey 3\n");
            ASSERT_EQ(next.exit_code, 0) << next.text();
            EXPECT_EQ(next.dumps[0][22].substr(1, 10), "Configure ") << next.dump_text(0);
            for (const char* f : kFiles) {
                ASSERT_TRUE(run.exists(f)) << f;
                const std::string now = run.read_file(f);
                EXPECT_TRUE(now == before[f] || now == after[f]) << f << " is mixed";
            }
        }
    }
}

}  // namespace
}  // namespace korvex
