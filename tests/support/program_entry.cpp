// The harness's default entry, kept apart so that test binaries that never run
// the whole program do not need it.
#include "shell/program.h"
#include "support/program_harness.h"

namespace korvex::test {

ProgramResult ProgramRun::run(std::string_view key_script, const std::string& command_tail) {
    return run_entry([](Context& cx, const std::string& tail) { program_main(cx, tail); },
                     key_script, command_tail);
}

}  // namespace korvex::test
