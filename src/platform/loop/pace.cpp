#include "platform/loop/pace.h"

#include <algorithm>

namespace platform {

void pace_start(Pace& pace, uint64_t host_us) {
    pace = {};
    pace.origin_us = host_us;
}

uint64_t pace_wall(Pace& pace, uint64_t host_us, uint64_t now_us) {
    uint64_t wall = host_us - pace.origin_us;
    if (wall > now_us + pace_lag_forgiven_us) {
        pace.origin_us += wall - now_us - pace_lag_forgiven_us;
        wall = now_us + pace_lag_forgiven_us;
    }
    return wall;
}

// From standing still to changing: the lead it has is given back from here.
void pace_picture_changed(Pace& pace, uint64_t now_us, uint64_t wall_us) {
    if (pace.still) {
        pace.still = false;
        pace.lead_us = std::max(pace_lead_us, now_us > wall_us ? now_us - wall_us : 0);
        pace.giving_back_since_us = wall_us;
    }
    pace.changed_at_us = now_us;
}

bool pace_still(Pace& pace, uint64_t now_us, uint64_t wall_us, bool input_pending) {
    if (input_pending) pace_picture_changed(pace, now_us, wall_us);
    if (!pace.still && now_us - pace.changed_at_us >= pace_still_after_us && !input_pending) pace.still = true;
    return pace.still;
}

uint64_t pace_lead(const Pace& pace, uint64_t wall_us) {
    if (pace.still) return pace_still_lead_us;
    // A tenth of each wall-clock microsecond since the picture moved again goes back.
    uint64_t given_back = (wall_us - std::min(wall_us, pace.giving_back_since_us)) / 10;
    return pace.lead_us > given_back + pace_lead_us ? pace.lead_us - given_back : pace_lead_us;
}

}  // namespace platform
