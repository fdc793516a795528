// tarvel2: the game in a window, its text screens in the terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/run.h"
#include "platform/window/options.h"

int main(int argc, char** argv) {
    window::ParsedOptions parsed = window::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.outcome) {
        case window::OptionsOutcome::help: std::fputs(window::usage_text().c_str(), stdout); return 0;
        case window::OptionsOutcome::version: std::fputs(window::version_text, stdout); return 0;
        case window::OptionsOutcome::error:
            std::fprintf(stderr, "tarvel2: %s\n%s", parsed.error.c_str(), window::usage_text().c_str());
            return 2;
        case window::OptionsOutcome::run: break;
    }
    return window::run(parsed.options);
}
