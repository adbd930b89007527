// The main menu of the service mode: its MenuBar, the handler table and the
// selection loop with paging, stepping and the remote Link button.
#pragma once

#include <array>

#include "shell/menu.h"
#include "state/program_state.h"

namespace korvex {

// A menu handler: 0xFF ends the service mode, anything else redisplays the menu.
using MenuHandler = u8 (*)(Context& cx);

inline constexpr int kMainMenuItems = 10;
extern const MenuBar kMainMenu;
extern const std::array<MenuHandler, kMainMenuItems> kMainMenuHandlers;

// Runs the main menu until a handler returns 0xFF; returns 0xFF.
u8 run_main_menu(Context& cx);

// Main-menu Exit: 0xFF leaves the service mode, 0 stays.
u8 confirm_exit(Context& cx);

}  // namespace korvex
