// Runs a shell command line for tests of the built tools and of the readers
// installed beside them, and gives its exit status and what it printed.
#pragma once

#include <string>

namespace korvex::test {

struct Command {
    int exit_code = -1;  // -1 when it could not be run or did not exit
    std::string out;     // standard output (the caller redirects the rest)
};

Command run_command(const std::string& command_line);

}  // namespace korvex::test
