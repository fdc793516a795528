// Finding and removing the lines of three or more, the chains, the points and the fall.
#pragma once

#include <cstdint>

void resolve_matches(uint8_t show);
void flash_cleared(uint8_t show);
void apply_gravity(uint8_t draw);
