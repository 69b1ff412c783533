// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "position/attacks.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "tests/support/random_numbers.h"

// Makes the first move of the list of ply (already listed for side) from a random place in it on
// that does not leave side's king attacked, and returns its entry; -1, with the board as it was,
// when no move of the list is legal.
inline int make_random_legal_move(random_numbers& random, int side, int ply) {
    const int first = ply_first[ply];
    const int count = ply_first[ply + 1] - first;
    if (count == 0) return -1;
    const int start = random.next(count);
    for (int k = 0; k < count; k++) {
        const int i = first + (start + k) % count;
        apply_move(side, move_buffer[i]);
        if (is_attacked(position.piece_squares[side][0], opponent_of[side]) == 0) return i;
        retract_move(side, move_buffer[i]);
    }
    return -1;
}
