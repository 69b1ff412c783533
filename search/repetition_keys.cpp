// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/repetition_keys.h"

#include <array>
#include <cstdint>

#include "position/board_model.h"
#include "position/game_record.h"

using repetition_detail::move_key;

bool placement_may_repeat() {
    // Walking back from the newest move, a move adds its from-square's key and takes away its
    // to-square's, as count_repetitions counts the squares; the sum is zero wherever all counts are.
    uint64_t sum = 0;
    for (int i = last_played; i > irreversible_at; i--) {
        const move_code move = game_record[i].move;
        sum += move_key(move);
        if (sum == 0) return true;
    }
    return false;
}

repetition_trail trail_of_record() {
    repetition_trail trail;
    for (int i = irreversible_at + 1; i <= last_played; i++) trail = trail_after(trail, game_record[i].move);
    return trail;
}
