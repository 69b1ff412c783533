// SPDX-License-Identifier: GPL-3.0-or-later
// count_repetitions looks at the keys of the recorded squares before it walks the record: over
// random records, many of them coming back to earlier placements, its count must be the one the
// square-by-square walk alone gives, and the keys may rule a repetition out only where there is none.
#include "search/repetition_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "game/game_state.h"
#include "search/alpha_beta.h"

namespace {

// The walk of count_repetitions without the look at the keys.
int walk_count() {
    if (irreversible_at + 3 >= last_played) return 0;
    std::array<int, 64> counter{};
    int balance = 0;
    int found = 0;
    for (int i = last_played; i > irreversible_at; i--) {
        const move_code move = game_record[i].move;
        balance += ++counter[code_from(move) & 63] == 0 ? -1 : 1;
        balance += --counter[code_to(move) & 63] == 0 ? -1 : 1;
        if (balance == 0) found++;
    }
    return found;
}

TEST(repetition_keys_test, the_count_is_the_walks_over_random_records) {
    uint32_t state = 1;
    const auto next = [&state](int bound) {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF) % bound;
    };
    int repeated = 0;
    for (int round = 0; round < 4000; round++) {
        game_record = {};
        const int length = 4 + next(60);
        // Few squares, and moves that often go straight back, so that placements come back often.
        const int squares = 2 + next(6);
        for (int i = 0; i < length; i++) {
            int from = next(squares);
            int to = next(squares);
            if (i > 0 && next(3) == 0) {
                const move_code before = game_record[i - 1].move;
                from = code_to(before);
                to = code_from(before);
            }
            game_record[i].move = make_move_code(from, to);
        }
        last_played = static_cast<int16_t>(length - 1);
        irreversible_at = static_cast<int16_t>(next(length));
        const int expected = walk_count();
        int16_t count = -1;
        count_repetitions(count);
        ASSERT_EQ(count, expected) << "round " << round;
        if (expected > 0) {
            repeated++;
            ASSERT_TRUE(placement_may_repeat()) << "round " << round;
        }
    }
    // The records must have exercised repetitions, not only their absence.
    EXPECT_GT(repeated, 500);
}

}  // namespace
