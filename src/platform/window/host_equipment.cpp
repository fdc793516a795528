#include "platform/window/host_equipment.h"

#include <SDL_joystick.h>
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace window {

namespace {

// Entries of a directory whose names are prefix and a number, for which accept holds.
template <typename Accept>
int count_entries(const char* directory, const char* prefix, Accept accept) {
    DIR* dir = opendir(directory);
    if (!dir) return 0;
    int count = 0;
    size_t length = std::strlen(prefix);
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix, length) != 0 || name[length] < '0' || name[length] > '9') continue;
        if (accept(std::string(directory) + "/" + name)) ++count;
    }
    closedir(dir);
    return count;
}

int count_entries(const char* directory, const char* prefix) {
    return count_entries(directory, prefix, [](const std::string&) { return true; });
}

// The kernel lists a ttyS for every place a UART could be; a port that is there has a type.
bool serial_port_present(const std::string& path) {
    std::FILE* file = std::fopen((path + "/type").c_str(), "r");
    if (!file) return false;
    int type = 0;
    bool present = std::fscanf(file, "%d", &type) == 1 && type != 0;
    std::fclose(file);
    return present;
}

}  // namespace

uint16_t host_equipment_word(StartingTextMode text_mode) {
    uint16_t word = 1 << 1;  // every x86-64 has its coprocessor inside
    int floppies = std::min(count_entries("/sys/block", "fd"), 4);
    if (floppies > 0) word |= 1 | (floppies - 1) << 6;
    word |= static_cast<uint16_t>(text_mode) << 4;
    int serial = count_entries("/sys/class/tty", "ttyS", serial_port_present) +
                 count_entries("/sys/class/tty", "ttyUSB") + count_entries("/sys/class/tty", "ttyACM");
    word |= std::min(serial, 7) << 9;
    // The joysticks SDL reads (the pads among them) and the kernel's older joystick devices.
    if (SDL_NumJoysticks() > 0 || count_entries("/sys/class/input", "js") > 0) word |= 1 << 12;
    word |= std::min(count_entries("/sys/bus/parport/devices", "parport"), 3) << 14;
    return word;
}

}  // namespace window
