/*
 * Unpacks the equipment word into the global hardware_info, then prints it line by line. The
 * report runs the detection itself, so it needs no earlier call.
 */
#include "shell/hardware.h"

#include "platform/platform.h"

HardwareInfo hardware_info;

void detect_hardware() {
    // For example, 0x4261 gives no coprocessor, no game port, 2 floppy drives, 1 parallel port, 1
    // serial port and video mode 2.
    uint16_t word = platform::equipment_word();
    hardware_info.has_coprocessor = (word >> 1) & 1;
    hardware_info.has_game_port = (word >> 12) & 1;
    // Bits 6-7 count the drives minus one, and only when bit 0 says there are drives.
    hardware_info.floppy_drives = (word & 1) ? ((word >> 6) & 3) + 1 : 0;
    hardware_info.parallel_ports = (word >> 14) & 3;
    hardware_info.serial_ports = (word >> 9) & 7;
    hardware_info.initial_video_mode = (word >> 4) & 3;
}

void report_hardware() {
    detect_hardware();
    // The coprocessor has a line only when present, while the counts below are printed even when
    // zero.
    if (hardware_info.has_coprocessor == 1) platform::stdout_printf("\xDA Co-processor detected\r\n");
    platform::stdout_printf("\xDA Floppy disk drive : %u\r\n", hardware_info.floppy_drives);
    platform::stdout_printf("\xDA LPT ports : %u\r\n", hardware_info.parallel_ports);
    platform::stdout_printf("\xDA COM ports : %u\r\n", hardware_info.serial_ports);
    platform::stdout_printf("\xDA Joystick port : %u\r\n", hardware_info.has_game_port);
    // Two bits give 0 to 3; mode 0 prints no line.
    switch (hardware_info.initial_video_mode) {
        case 1: platform::stdout_printf("\xDA 40x25 color textmode detected\r\n"); break;
        case 2: platform::stdout_printf("\xDA 80x25 color textmode detected\r\n"); break;
        case 3: platform::stdout_printf("\xDA 80x25 mono textmode detected\r\n"); break;
        default: break;
    }
}
