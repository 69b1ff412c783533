// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The program's random sequence (the same linear congruential step as next_random) with a state
// of its own, so that a test's random games neither disturb nor depend on the program's generator.
struct random_numbers {
    uint32_t state = 1;  // the generator's state
    // A number from 0 to bound - 1.
    int next(int bound) {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF) % bound;
    }
};
