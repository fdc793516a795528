/*
 * Gathers figures on how often the window presents and how long a key takes to show on the screen.
 * Presents are sorted into whole seconds, idle or changing, counted from the first one. A key is
 * followed from its take to the next keyboard poll, by comparing the surface with a copy made at
 * the take. All times are microseconds and must come from one clock that does not go back, since
 * the differences are unsigned.
 */
#include "platform/window/stats.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace window {

namespace {

struct Stats {
    uint64_t start_us = 0;
    bool presented = false;
    uint64_t first_present_us = 0;
    // Whole seconds from the first present: the one being counted, and those counted.
    uint64_t second = 0;
    bool second_changed = false;
    uint64_t second_presents = 0;
    uint64_t idle_seconds = 0;
    uint64_t idle_presents = 0;
    uint64_t changing_seconds = 0;
    uint64_t changing_presents = 0;
    // The key the game took last, until it comes back to the keyboard.
    bool key_undecided = false;
    uint64_t key_received_us = 0;
    uint64_t key_waited_us = 0;
    uint64_t key_shown_us = 0;  // 0: no present since the take has differed from key_surface
    bool key_compared = false;  // a present since the take was compared with key_surface
    // The surface as it was when the key was taken; whatever differs from it later counts as the
    // key's effect.
    std::vector<uint8_t> key_surface = std::vector<uint8_t>(platform::surface_size);
    struct Waiting {
        uint64_t received_us;
        uint64_t waited_us;
    };
    // Keys whose effect was on the surface at the poll but had not been seen in a present yet.
    std::vector<Waiting> keys_awaiting_present;
    std::vector<uint64_t> latencies_us;
    std::vector<uint64_t> latencies_less_wait_us;
    uint64_t keys_without_effect = 0;
};

Stats stats;

// Counts the seconds that have ended by now.
void count_seconds_to(uint64_t now_us) {
    if (!stats.presented) return;
    uint64_t second = (now_us - stats.first_present_us) / 1000000;
    // A second is counted only once it is over, so the unfinished one at the end stays out of the
    // report. With the first present at 2.3 s, second at 0 and now at 5.9 s, the new second is 3:
    // second 0 is closed and seconds 1 and 2 are added as idle.
    if (second <= stats.second) return;
    if (stats.second_changed) {
        ++stats.changing_seconds;
        stats.changing_presents += stats.second_presents;
    } else {
        ++stats.idle_seconds;
        stats.idle_presents += stats.second_presents;
    }
    // The seconds in between saw no present at all.
    stats.idle_seconds += second - stats.second - 1;
    stats.second = second;
    stats.second_changed = false;
    stats.second_presents = 0;
}

void count_latency(uint64_t received_us, uint64_t waited_us, uint64_t shown_us) {
    uint64_t latency = shown_us - received_us;
    stats.latencies_us.push_back(latency);
    // The minimum keeps the unsigned difference from wrapping when the wait is longer than the
    // latency. A key received at 1000 ms that waited 30 ms and was shown at 1050 ms gives 50 ms
    // and 20 ms.
    stats.latencies_less_wait_us.push_back(latency - std::min(latency, waited_us));
}

bool differs(const uint8_t* surface) {
    return std::memcmp(surface, stats.key_surface.data(), stats.key_surface.size()) != 0;
}

__attribute__((format(printf, 2, 3))) void append(std::string& out, const char* format, ...) {
    // Longer text is cut to 199 characters.
    char line[200];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    out += line;
}

double per_second(uint64_t count, uint64_t seconds) {
    return seconds == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(seconds);
}

// The nearest-rank percentile of sorted values, in milliseconds.
double percentile_ms(const std::vector<uint64_t>& sorted, double fraction) {
    // sorted must not be empty. For 10 values, 0.5 gives rank 5, index 4, and 0.99 gives rank 10,
    // the largest; the lower bound of 1 keeps the index from going below 0.
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return static_cast<double>(sorted[std::max<size_t>(rank, 1) - 1]) / 1000.0;
}

}  // namespace

void stats_start(uint64_t start_us) {
    stats = Stats{};
    stats.start_us = start_us;
}

void stats_window_shown(uint64_t now_us) {
    // Only the first call sets the origin of the seconds; stats_presented calls this for each
    // present.
    if (stats.presented) return;
    stats.presented = true;
    stats.first_present_us = now_us;
}

void stats_presented(uint64_t now_us, const uint8_t* shown_surface, bool picture_changed) {
    stats_window_shown(now_us);
    // Ended seconds are closed before this present is counted, so that it falls into its own
    // second.
    count_seconds_to(now_us);
    ++stats.second_presents;
    if (picture_changed) stats.second_changed = true;
    // A present whose picture did not change since the last one compared shows no more of the key's effect.
    if (stats.key_undecided && stats.key_shown_us == 0 && (picture_changed || !stats.key_compared)) {
        // The first present after the take is compared even if its picture is unchanged; from then
        // on only changed pictures are, until one differs, and that present's time is kept.
        stats.key_compared = true;
        if (differs(shown_surface)) stats.key_shown_us = now_us;
    }
    // The poll already found these keys' effect on the surface, so this present shows it and no
    // comparison is needed.
    for (const Stats::Waiting& key : stats.keys_awaiting_present) count_latency(key.received_us, key.waited_us, now_us);
    stats.keys_awaiting_present.clear();
}

void stats_key_taken(uint64_t received_us, uint64_t waited_us, const uint8_t* surface) {
    // Taking a key also settles the one before it, and this must happen before its times and
    // surface are overwritten below.
    stats_keyboard_polled(surface);
    stats.key_undecided = true;
    stats.key_received_us = received_us;
    stats.key_waited_us = waited_us;
    stats.key_shown_us = 0;
    stats.key_compared = false;
    std::memcpy(stats.key_surface.data(), surface, stats.key_surface.size());
}

void stats_keyboard_polled(const uint8_t* surface) {
    if (!stats.key_undecided) return;
    stats.key_undecided = false;
    // The game is back at the keyboard, so the key's effect is judged by the surface as it is now:
    // none, already presented, or left for the next present to time.
    if (!differs(surface))
        ++stats.keys_without_effect;
    else if (stats.key_shown_us != 0)
        count_latency(stats.key_received_us, stats.key_waited_us, stats.key_shown_us);
    else
        stats.keys_awaiting_present.push_back({stats.key_received_us, stats.key_waited_us});
}

std::string stats_report(uint64_t now_us, uint64_t frame_us) {
    count_seconds_to(now_us);
    std::string out;
    if (stats.presented)
        append(out, "tarvel2 stats: first window %.0f ms after the start\n",
               static_cast<double>(stats.first_present_us - stats.start_us) / 1000.0);
    else
        out += "tarvel2 stats: no window was shown\n";
    // A frame_us of 0 is printed as 0 Hz; 16667 gives 60.
    append(out, "tarvel2 stats: presents %.1f/s idle (%llu s), %.1f/s changing (%llu s), display refresh %.0f Hz\n",
           per_second(stats.idle_presents, stats.idle_seconds), static_cast<unsigned long long>(stats.idle_seconds),
           per_second(stats.changing_presents, stats.changing_seconds),
           static_cast<unsigned long long>(stats.changing_seconds),
           frame_us ? 1e6 / static_cast<double>(frame_us) : 0.0);
    const auto unchanged = static_cast<unsigned long long>(stats.keys_without_effect);
    if (stats.latencies_us.empty()) {
        append(out, "tarvel2 stats: input latency: no key shown (%llu changed nothing on the screen)\n", unchanged);
        return out;
    }
    // count_latency fills both lists together, so the second is not empty either. The first pass
    // prints the full latency with the key counts, the second the latency less the wait. Copies
    // are sorted, which leaves the gathered figures in their order.
    for (bool less_wait : {false, true}) {
        std::vector<uint64_t> sorted = less_wait ? stats.latencies_less_wait_us : stats.latencies_us;
        std::sort(sorted.begin(), sorted.end());
        append(out, "tarvel2 stats: input latency%s p50 %.1f ms, p99 %.1f ms, max %.1f ms",
               less_wait ? " less the wait in the buffer for the game" : "", percentile_ms(sorted, 0.5),
               percentile_ms(sorted, 0.99), static_cast<double>(sorted.back()) / 1000.0);
        if (less_wait)
            out += "\n";
        else
            append(out, " (%zu keys shown, %llu changed nothing on the screen)\n", sorted.size(), unchanged);
    }
    return out;
}

}  // namespace window
