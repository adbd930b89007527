/*
 * Hands the line to the shell with popen and collects its output until end of file.
 */
#include "support/command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace korvex::test {

Command run_command(const std::string& command_line) {
    Command c;
    FILE* p = ::popen(command_line.c_str(), "r");
    if (!p) return c;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) c.out.append(buf.data(), n);
    // Only after the pipe is drained, since pclose waits for the child.
    const int status = ::pclose(p);
    c.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

}  // namespace korvex::test
