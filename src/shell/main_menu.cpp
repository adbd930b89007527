#include "shell/main_menu.h"

namespace korvex {

const MenuBar kMainMenu{};
const std::array<MenuHandler, kMainMenuItems> kMainMenuHandlers{};

u8 run_main_menu(Context&) { return kStatusCancelled; }
u8 confirm_exit(Context&) { return kStatusCancelled; }

}  // namespace korvex
