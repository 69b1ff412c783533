// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/attacks.h"

#include <array>
#include <cstdint>

#include "position/square_sets.h"

int is_attacked(int square, int side) {
    const position_data& p = position;
    const square_set own = p.side_squares[side];
    const auto& kinds = p.kind_squares;
    // The men that reach square in one step: a pawn of side attacks square from where a pawn of the
    // other side on square would capture.
    const square_set steppers = (square_sets.pawn_capture[opponent_of[side]][square] & kinds[PAWN]) |
                                (square_sets.knight[square] & kinds[KNIGHT]) |
                                (square_sets.king[square] & kinds[KING]);
    if ((steppers & own) != 0) return 1;
    // A slider attacks when it is the first man on its line or diagonal from square: when it
    // stands on the squares a slider of its kind on square would attack.
    const square_set occupied = occupied_squares();
    const square_set straight = (kinds[ROOK] | kinds[QUEEN]) & own;
    if ((square_sets.lines[square] & straight) != 0 && (rook_attacks(square, occupied) & straight) != 0)
        return 1;
    const square_set diagonal = (kinds[BISHOP] | kinds[QUEEN]) & own;
    if ((square_sets.diagonals[square] & diagonal) != 0 && (bishop_attacks(square, occupied) & diagonal) != 0)
        return 1;
    return 0;
}
