// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "position/board_model.h"

// A quick look at the game record before count_repetitions walks it square by square: the walk
// finds a repetition only where every square has been left as often as it has been reached since,
// and then the keys of the squares left and reached cancel out. When no stretch of the record back
// to the last irreversible move sums to zero, no placement there can equal the current one.

// False when the moves recorded after irreversible_at up to last_played cannot bring back any
// earlier placement, in which case count_repetitions finds none; true when they may. Reads the
// record only.
bool placement_may_repeat();

// The same look without walking the record, for a search that adds one move at a time. With sum(i)
// the keys of the squares left minus those reached over the entries after irreversible_at up to i,
// the stretch after entry k brings back the placement of k exactly where sum(k) = sum(last): a trail
// holds sum(last) and a small set of the sums before it, so that each ply of the search asks one
// question of its parent's trail instead of walking back to the last irreversible move.
struct repetition_trail {
    uint64_t sum = 0;          // sum(last)
    uint64_t seen_high = 0;    // bit (s >> 58) for every earlier sum s, from irreversible_at on
    uint64_t seen_middle = 0;  // bit ((s >> 52) & 63) for the same sums
};

// The trail of the record as it stands: irreversible_at up to last_played. Walks the record.
repetition_trail trail_of_record();

// The trail after the move entered at the next index of the record, from the trail before it.
inline repetition_trail trail_after(const repetition_trail& before, move_code move);

// trail_after in two halves, for a node that makes many moves from one trail: the seen sets after
// any move are the same, so the node sets them in next once, and each move then needs only its sum.
inline void set_seen_after(const repetition_trail& before, repetition_trail& next);
inline uint64_t sum_after(const repetition_trail& before, move_code move);
// sum_after for the move from -> to, given by its squares.
inline uint64_t sum_after_squares(const repetition_trail& before, int from, int to);

// False when no earlier entry of the trail's stretch can have the placement of its last, in which
// case count_repetitions finds none; true when one may.
inline bool trail_may_repeat(const repetition_trail& trail) {
    return ((trail.seen_high >> (trail.sum >> 58)) & (trail.seen_middle >> ((trail.sum >> 52) & 63)) & 1) !=
           0;
}

namespace repetition_detail {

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
inline constexpr square_keys square_keys_table = make_square_keys();

// What one move adds to a sum: its from-square's key less its to-square's.
inline uint64_t move_key(move_code move) {
    return square_keys_table[code_from(move) & 63] - square_keys_table[code_to(move) & 63];
}

}  // namespace repetition_detail

inline void set_seen_after(const repetition_trail& before, repetition_trail& next) {
    next.seen_high = before.seen_high | uint64_t{1} << (before.sum >> 58);
    next.seen_middle = before.seen_middle | uint64_t{1} << ((before.sum >> 52) & 63);
}

inline uint64_t sum_after(const repetition_trail& before, move_code move) {
    return before.sum + repetition_detail::move_key(move);
}

inline uint64_t sum_after_squares(const repetition_trail& before, int from, int to) {
    return before.sum + repetition_detail::square_keys_table[from & 63] -
           repetition_detail::square_keys_table[to & 63];
}

inline repetition_trail trail_after(const repetition_trail& before, move_code move) {
    repetition_trail after;
    set_seen_after(before, after);
    after.sum = sum_after(before, move);
    return after;
}
