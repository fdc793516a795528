// The PC's keys that the game, the hosts, the replay scripts and the tests name: the
// character byte the PC gave for each (0 for a key without one) and its scan code.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace pc_keys {

constexpr platform::Key esc{27, 1};
constexpr platform::Key enter{13, 28};
constexpr platform::Key backspace{8, 14};
constexpr platform::Key tab{9, 15};
constexpr platform::Key space{32, 57};
constexpr platform::Key up{0, 72};
constexpr platform::Key down{0, 80};
constexpr platform::Key left{0, 75};
constexpr platform::Key right{0, 77};
constexpr platform::Key home{0, 71};
constexpr platform::Key end{0, 79};
constexpr platform::Key page_up{0, 73};
constexpr platform::Key page_down{0, 81};
constexpr platform::Key insert{0, 82};
constexpr platform::Key del{0, 83};
constexpr platform::Key f1{0, 59};
constexpr platform::Key f2{0, 60};
constexpr platform::Key f3{0, 61};
constexpr platform::Key f4{0, 62};
constexpr platform::Key f5{0, 63};
constexpr platform::Key f6{0, 64};
constexpr platform::Key f7{0, 65};
constexpr platform::Key f8{0, 66};
constexpr platform::Key f9{0, 67};
constexpr platform::Key f10{0, 68};

struct NamedKey {
    const char* name;  // as a replay script spells it
    platform::Key key;
};

// Every key above, under its script name.
constexpr NamedKey named_keys[] = {{"esc", esc},        {"enter", enter}, {"backspace", backspace},
                                   {"tab", tab},        {"space", space}, {"up", up},
                                   {"down", down},      {"left", left},   {"right", right},
                                   {"home", home},      {"end", end},     {"pgup", page_up},
                                   {"pgdn", page_down}, {"ins", insert},  {"del", del},
                                   {"f1", f1},          {"f2", f2},       {"f3", f3},
                                   {"f4", f4},          {"f5", f5},       {"f6", f6},
                                   {"f7", f7},          {"f8", f8},       {"f9", f9},
                                   {"f10", f10}};

// The key of a script name, or nullptr.
const platform::Key* key_named(std::string_view name);
// The script name of a key: a key with a character is known by its character, one without by
// its scan code. nullptr when the table has no name for it.
const char* name_of_key(platform::Key key);

}  // namespace pc_keys
