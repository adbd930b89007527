// The program's entry on a given platform: start-up, the start menu, the service
// mode and shutdown. Ends through Dos::terminate, which throws ProgramTerminated
// to whoever started the program.
#pragma once

#include <string>

#include "state/program_state.h"

namespace korvex {

// command_tail: the switches as DOS hands them over ("/A /P", "/nc").
[[noreturn]] void program_main(Context& cx, const std::string& command_tail);

}  // namespace korvex
