// Any text as a script of tarvel2-headless: parsed twice with the same result, its events in
// time order, and an error that names its line.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/headless/script.h"

namespace {

bool same_events(const headless::Script& a, const headless::Script& b) {
    if (a.events.size() != b.events.size()) return false;
    for (size_t i = 0; i < a.events.size(); ++i) {
        const headless::ScriptEvent& x = a.events[i];
        const headless::ScriptEvent& y = b.events[i];
        if (x.time_us != y.time_us || x.kind != y.kind || x.key.character != y.key.character ||
            x.key.scan != y.key.scan || x.mouse.x != y.mouse.x || x.mouse.y != y.mouse.y ||
            x.mouse.buttons != y.mouse.buttons || x.dump_name != y.dump_name)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    headless::Script first;
    headless::Script second;
    std::string first_error;
    std::string second_error;
    const bool parsed = headless::parse_script(text, first, first_error);
    if (headless::parse_script(text, second, second_error) != parsed || first_error != second_error ||
        (parsed && !same_events(first, second)))
        fuzz::fault("the same text parsed twice gave two results");
    if (!parsed) {
        if (first_error.rfind("line ", 0) != 0) fuzz::fault("an error that names no line: " + first_error);
        return 0;
    }
    if (!first_error.empty()) fuzz::fault("a script that parsed has an error: " + first_error);
    for (size_t i = 1; i < first.events.size(); ++i)
        if (first.events[i].time_us < first.events[i - 1].time_us) fuzz::fault("the events are not in time order");
    return 0;
}
