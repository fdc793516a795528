// tarvel2-headless: the whole game on a virtual machine, driven by a script, for tests,
// replays and screenshots.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/files/printable.h"
#include "platform/headless/headless.h"
#include "platform/settings/settings.h"

namespace {

// The help text; the settings that change the game are the table's.
std::string usage() {
    return std::string(
               "usage: tarvel2-headless [--equipment WORD] [--hundredths N] [--out DIR] [--limit-ms MS]\n"
               "                        [--set NAME=VALUE]... [SCRIPT]\n"
               "       tarvel2-headless --verify REPLAY\n"
               "Runs the game in the current directory with input from SCRIPT (a file, or - for standard\n"
               "input); screens are dumped into DIR. No settings file is read: the port's settings are the\n"
               "defaults but for those --set gives, any number of them (tarvel2 --help lists them); here only\n"
               "those that change the game change anything: ") +
           platform::game_setting_choices() + "\n" +
           "A replay gives its own machine and score file, which stays in memory.\n"
           "--verify plays the replay, writing nothing, and prints each game's score and level and whether\n"
           "they are as recorded: status 0 when every game is, 1 when one is not, 2 for a file that is not\n"
           "a replay or pictures that are missing or bad. Without data/ in the current directory, an\n"
           "installed tarvel2-headless plays it with the installation's pictures.\n";
}

bool parse_unsigned(const char* text, unsigned long long max, unsigned long long& value) {
    if (!*text || *text == '-') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 0);
    return errno == 0 && *end == '\0' && value <= max;
}

// An installed tarvel2-headless verifies a replay where the installation keeps the pictures
// (their place from the program's own, as tarvel2's launcher finds them) when the current
// directory has none: verifying reads nothing else there and writes nothing.
void use_installed_pictures(std::string& replay) {
    std::error_code error;
    if (std::filesystem::exists("data", error)) return;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    std::filesystem::path games = program.parent_path() / TARVEL_GAME_DIR_FROM_PROGRAM;
    if (!std::filesystem::is_directory(games / "data", error)) return;
    std::filesystem::path absolute = std::filesystem::absolute(replay, error);
    if (error || chdir(games.c_str()) != 0) return;
    replay = absolute.string();
}

int fail(const std::string& why) {
    std::fprintf(stderr, "tarvel2-headless: %s\n%s", why.c_str(), usage().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    headless::Options options;
    const char* script_path = nullptr;
    const char* verify_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        unsigned long long value = 0;
        auto option_value = [&](unsigned long long max) {
            return i + 1 < argc && parse_unsigned(argv[++i], max, value);
        };
        if (argument == "--help" || argument == "-h") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        } else if (argument == "--equipment") {
            if (!option_value(0xFFFF)) return fail("--equipment takes a 16-bit word");
            options.equipment = static_cast<uint16_t>(value);
        } else if (argument == "--hundredths") {
            if (!option_value(99)) return fail("--hundredths takes 0 to 99");
            options.hundredths = static_cast<int>(value);
        } else if (argument == "--limit-ms") {
            if (!option_value(1ULL << 40)) return fail("--limit-ms takes a number of milliseconds");
            options.limit_ms = value;
        } else if (argument == "--set") {
            if (i + 1 >= argc) return fail("--set takes NAME=VALUE");
            platform::SettingName name;
            int setting_value = 0;
            std::string why;
            if (!platform::parse_setting_assignment(argv[++i], name, setting_value, why)) return fail("--set: " + why);
            platform::set_setting(options.settings, name, setting_value);
        } else if (argument == "--verify") {
            if (i + 1 >= argc || !*argv[i + 1]) return fail("--verify takes a replay");
            verify_path = argv[++i];
        } else if (argument == "--out") {
            if (i + 1 >= argc || !*argv[i + 1]) return fail("--out takes a directory");
            options.out_dir = argv[++i];
        } else if (argument.size() > 1 && argument[0] == '-' && argument != "-") {
            return fail("unknown option " + platform::printable(argument));
        } else if (script_path) {
            return fail("only one script");
        } else {
            script_path = argv[i];
        }
    }

    if (verify_path && script_path) return fail("--verify takes the replay for a script");
    if (verify_path) {
        std::string replay = verify_path;
        use_installed_pictures(replay);
        return headless::verify(options, replay);
    }
    int status = 0;
    if (!script_path) {
        status = headless::run(options, platform::Script{});
    } else if (std::strcmp(script_path, "-") == 0) {
        // Standard input read through its own buffer, which says when a read fails.
        std::ios::sync_with_stdio(false);
        status = headless::run(options, std::cin);
    } else {
        std::ifstream file(script_path, std::ios::binary);
        if (!file) return fail("cannot read the script " + platform::printable(script_path));
        status = headless::run(options, file);
    }
    // A run that did not leave the screens it was asked for did not do its work.
    return status == 0 && headless::a_dump_failed() ? headless::status_dump_failed : status;
}
