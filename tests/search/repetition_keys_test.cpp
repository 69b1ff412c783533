// SPDX-License-Identifier: GPL-3.0-or-later
// count_repetitions looks at the keys of the recorded squares before it walks the record: over
// random records, many of them coming back to earlier placements, its count must be the one the
// square-by-square walk alone gives, and the keys may rule a repetition out only where there is none.
// The search's trails, extended move by move and dropped on take back, must be the record's own.
#include "search/repetition_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "game/game_state.h"
#include "search/alpha_beta.h"
#include "tests/support/random_numbers.h"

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

// A line grown and cut back at random, as the search makes and takes back moves: at every length the
// trail extended from the parent's equals the trail of the record, and it never rules out a
// placement that the walk finds repeated.
TEST(repetition_keys_test, trails_grown_move_by_move_are_the_records) {
    random_numbers random;
    int repeated = 0;
    for (int round = 0; round < 300; round++) {
        game_record = {};
        irreversible_at = static_cast<int16_t>(random.next(4));
        last_played = irreversible_at;
        const int squares = 2 + random.next(6);
        std::array<repetition_trail, 80> line;  // by length of the line past irreversible_at
        line[0] = trail_of_record();
        for (int step = 0; step < 200; step++) {
            const int length = last_played - irreversible_at;
            if (length > 0 && (length >= 70 || random.next(3) == 0)) {
                last_played--;  // taken back: the parent's trail serves again
            } else {
                int from = random.next(squares);
                int to = random.next(squares);
                if (length > 0 && random.next(3) == 0) {
                    from = code_to(game_record[last_played].move);
                    to = code_from(game_record[last_played].move);
                }
                last_played++;
                game_record[last_played].move = make_move_code(from, to);
                line[length + 1] = trail_after(line[length], game_record[last_played].move);
                // The search's form, from the squares of the move made.
                ASSERT_EQ(sum_after_squares(line[length], from, to), line[length + 1].sum);
            }
            const repetition_trail& trail = line[last_played - irreversible_at];
            const repetition_trail walked = trail_of_record();
            ASSERT_EQ(trail.sum, walked.sum) << "round " << round << " step " << step;
            ASSERT_EQ(trail.seen_high, walked.seen_high) << "round " << round << " step " << step;
            ASSERT_EQ(trail.seen_middle, walked.seen_middle) << "round " << round << " step " << step;
            if (walk_count() > 0) {
                repeated++;
                ASSERT_TRUE(trail_may_repeat(trail)) << "round " << round << " step " << step;
            }
        }
    }
    EXPECT_GT(repeated, 1000);
}

}  // namespace
