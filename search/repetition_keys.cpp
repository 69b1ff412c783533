// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/repetition_keys.h"

#include <array>
#include <cstdint>

#include "position/board_model.h"
#include "position/game_record.h"

namespace {

using square_keys = std::array<uint64_t, SQUARE_COUNT>;  // indexed by square, a1 = 0 .. h8 = 63

// A key per square, from a fixed mixing of the square number: a sum of keys over a few dozen
// squares, some added and some taken away, is zero by chance about once in 2^64.
constexpr square_keys make_square_keys() {
    square_keys keys{};
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int s = 0; s < SQUARE_COUNT; s++) {
        state += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        keys[s] = z ^ (z >> 31);
    }
    return keys;
}
constexpr square_keys square_keys_table = make_square_keys();

}  // namespace

bool placement_may_repeat() {
    // Walking back from the newest move, a move adds its from-square's key and takes away its
    // to-square's, as count_repetitions counts the squares; the sum is zero wherever all counts are.
    uint64_t sum = 0;
    for (int i = last_played; i > irreversible_at; i--) {
        const move_code move = game_record[i].move;
        sum += square_keys_table[code_from(move) & 63] - square_keys_table[code_to(move) & 63];
        if (sum == 0) return true;
    }
    return false;
}
