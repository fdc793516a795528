#include "platform/drive/script_player.h"

#include <map>

#include "platform/loop/host_loop.h"

namespace platform {

namespace {

// The names of the dumps on their way, by their request's number.
std::map<int, std::string> dump_names;
int next_request = 0;

bool event_waiting(const ScriptPlayer& player) { return player.next_event < player.events.size(); }

// Reads the script on, while every event read has been given to the loop, up to the first
// line whose time is past the limit.
void read_on(ScriptPlayer& player) {
    ScriptReader* reader = player.reader;
    while (reader && !player.bad_line_us && !event_waiting(player) && !reader->ended() &&
           reader->time_us() <= player.limit_us) {
        player.events.clear();
        player.next_event = 0;
        if (!reader->read_line(player.events) && !reader->error().empty()) {
            player.bad_line_us = reader->time_us();
            player.bad_line_why = reader->error();
        }
    }
}

}  // namespace

void script_player_start(ScriptPlayer& player, std::vector<ScriptEvent> events, ScriptReader* reader,
                         uint64_t limit_us) {
    player = {reader, std::move(events), 0, limit_us, std::nullopt, ""};
    dump_names.clear();
    next_request = 0;
}

// Gives at least one event when the script has one before the limit: a line of events the
// run has nothing to do with (where a game began) is read past.
void script_player_give(ScriptPlayer& player) {
    for (bool given = false; !given;) {
        read_on(player);
        if (!event_waiting(player)) return;
        for (; event_waiting(player) && player.events[player.next_event].time_us <= player.limit_us;
             ++player.next_event) {
            const ScriptEvent& event = player.events[player.next_event];
            // Where a game began is for whoever watches a replay; the run has nothing to do there.
            if (event.kind == ScriptEventKind::game_begins) continue;
            Arrival arrival{event.time_us, ArrivalKind::key,    event.key,   event.mouse, 0,
                            event.setting, event.setting_value, event.score, event.level, 0};
            if (event.kind == ScriptEventKind::mouse) arrival.kind = ArrivalKind::mouse;
            if (event.kind == ScriptEventKind::setup) arrival.kind = ArrivalKind::setup;
            if (event.kind == ScriptEventKind::setting) arrival.kind = ArrivalKind::setting;
            if (event.kind == ScriptEventKind::game_ends) arrival.kind = ArrivalKind::check;
            if (event.kind == ScriptEventKind::dump) {
                arrival.kind = ArrivalKind::request;
                arrival.request = next_request++;
                dump_names[arrival.request] = event.dump_name;
            }
            arrive_at(arrival);
            given = true;
        }
        // The rest lies past the limit.
        if (event_waiting(player)) return;
    }
}

std::string script_player_dump_name(int request) {
    auto found = dump_names.find(request);
    if (found == dump_names.end()) return "";
    std::string name = found->second;
    dump_names.erase(found);
    return name;
}

bool script_player_goes_on(const ScriptPlayer& player) {
    return event_waiting(player) || (player.reader && !player.reader->ended());
}

}  // namespace platform
