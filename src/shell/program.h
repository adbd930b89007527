// The program's entry on a given platform: start-up, the start menu, the service
// mode and shutdown. Ends through Dos::terminate, which throws ProgramTerminated
// to whoever started the program.
#pragma once

#include <string>
#include <string_view>

#include "state/program_state.h"

namespace korvex {

// command_tail: the switches as DOS hands them over ("/A /P", "/nc").
[[noreturn]] void program_main(Context& cx, const std::string& command_tail);

// Smallest capture block the program runs with: 64 KiB.
inline constexpr u32 kMinCaptureParagraphs = 4096;
// Takes the largest free block capture_paragraphs can describe; false below 64 KiB.
bool allocate_capture_memory(Context& cx);
void parse_switches(Context& cx, std::string_view command_tail);
// today_date from the DOS date: "m/d/yy$".
void make_today_date(Context& cx);
void show_title_screen(Context& cx);
void show_start_menu(Context& cx);
// Writes the options file, restores the screen and ends with exit code 0.
[[noreturn]] void shutdown(Context& cx);

}  // namespace korvex
