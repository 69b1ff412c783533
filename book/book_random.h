// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The program's one random generator, a linear congruential one with a 32-bit state, so that a
// seed repeats a sequence exactly. The opening book seeds it from the turn's start time.

struct random_generator {
    uint32_t state = 1;  // the generator's state; 1 at start
    bool operator==(const random_generator&) const = default;
};
extern random_generator random_state;

// Sets the state to n (16 bits, zero-extended).
void seed_random(uint16_t n);

// Advances the state (state * 214013 + 2531011, modulo 2^32) and returns its bits 16 to 30, a
// number from 0 to 32767.
int next_random();
