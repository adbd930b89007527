// Fields of the shell: start-up and shutdown, bar menus and entry lines, file services.
#pragma once

#include <array>
#include <vector>

#include "state/types.h"

namespace korvex {

struct ShellState {
    // Start-up, main menu and shutdown.
    u8 status = kStatusOk;  // the StatusCode of the last operation
    u8 switch_a = 0;        // /A: NMI left enabled during bit timing
    u8 switch_p = 0;        // /P: port 72h left unchanged during bit timing
    u8 switch_f = 0;        // /F: alternative line-driver set
    u8 switch_c = 0;        // /C: cable presence test skipped
    u8 switch_d = 0;        // /D: no heartbeat wait in the silence-poll preamble
    u8 bit_delay_on = 1;    // /N clears it: no settle delay in 8192-baud bit timing
    u8 switch_t = 0;        // /T: 8192-baud input on status bit 7
    u16 capture_base = 0;   // first paragraph of the capture memory block
    u16 capture_paragraphs = 0;
    u16 capture_end = 0;
    u16 capture_write_pos = 0;  // ring slot of the next captured frame (owned by the link loop)
    std::vector<u8> capture_memory;  // capture_paragraphs * 16 bytes
    char start_drive = 'C';
    char data_drive = 'C';
    std::array<char, 65> start_dir{};   // "\" + current directory at start, NUL-terminated
    std::array<char, 10> today_date{};  // "m/d/yy$", up to 8 characters and "$", NUL-terminated
    u8 vehicle_data_unsaved = 0;
    u8 command_running = 0;
    u8 options_read = 0;  // the options file was read at start (written back at exit)
    u16 critical_device_info =
        0;  // device information of the last critical error; bit 7: not a disk

    // Bar menus and entry lines.
    u8 data_page = 1;
    u8 menu_paging = 0;
    u8 menu_stepping = 0;
    u8 remote_button = 0;
    u8 remote_blink_pattern = 0x55;
    u16 remote_poll_count = 0;
    std::array<char, 65> current_filename{};
    std::array<u8, 9 * 256> file_list{};  // 9-byte entries: name of up to 8 chars, zero-padded
    u8 file_list_count = 0;               // filled by the disk menu

    // File services: the one input/output block and the one open file.
    std::array<u8, 5120> io_block{};
    u16 io_count = 0;
    u16 file_handle = 0;
};

}  // namespace korvex
