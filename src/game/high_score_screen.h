// The high-score screen and the name entry after a game that enters the table.
#pragma once

#include <cstdint>

void show_high_scores(uint8_t wait);
void enter_high_score();
