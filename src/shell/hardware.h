// The hardware report of the start-up screen, from the BIOS equipment word.
#pragma once

#include <cstdint>

struct HardwareInfo {
    uint8_t has_coprocessor;
    uint8_t has_game_port;
    uint8_t floppy_drives;
    uint8_t parallel_ports;
    uint8_t serial_ports;
    uint8_t initial_video_mode;
};

extern HardwareInfo hardware_info;

void detect_hardware();
void report_hardware();
