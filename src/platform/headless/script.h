// The script of a headless run: keys, mouse changes and dumps at the virtual times that
// its waits reach.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace headless {

enum class EventKind { key, mouse, dump };

struct ScriptEvent {
    uint64_t time_us;  // machine time at which it happens
    EventKind kind;
    platform::Key key;
    platform::MouseState mouse;
    std::string dump_name;
};

struct Script {
    std::vector<ScriptEvent> events;  // in time order
};

// The key of a script name (esc, f1, byte:N, scan:N, ...) or of one character.
bool parse_key_name(std::string_view name, platform::Key& key);

// Parses a whole script. On an error, returns false with "line N: why" in error.
bool parse_script(std::string_view text, Script& script, std::string& error);

}  // namespace headless
