// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/book_random.h"

// Keeps one global state that seeding overwrites and each draw advances; after seed 0 the first
// draw is 38.
random_generator random_state;

void seed_random(uint16_t n) {
    random_state.state = n;
}

int next_random() {
    random_state.state = random_state.state * 214013u + 2531011u;
    return static_cast<int>((random_state.state >> 16) & 0x7FFFu);
}
