/*
 * Looks keys up in both directions by walking named_keys in order; the pointers returned lead into
 * that constant table, so they stay valid and need no freeing.
 */
#include "platform/pc_keys.h"

namespace pc_keys {

const platform::Key* key_named(std::string_view name) {
    for (const auto& named : named_keys)
        if (name == named.name) return &named.key;
    return nullptr;
}

const char* name_of_key(platform::Key key) {
    for (const auto& named : named_keys)
        if (key.character != 0 ? named.key.character == key.character
                               : named.key.scan == key.scan && named.key.character == 0)
            return named.name;
    return nullptr;
}

}  // namespace pc_keys
