#pragma once

#include <cstdint>

// The scores with a meaning of their own, shared by the search, the screen and the tools.

inline constexpr int MATE_BOUND = 29000;             // scores beyond this in absolute value are mates
inline constexpr int16_t NO_PREVIOUS_SCORE = 32000;  // above any real score: no score known yet
inline constexpr int16_t START_WINDOW =
    90;  // half-width of the search's and the lazy scoring's windows at the start of a game
