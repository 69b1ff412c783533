// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/perft.h"

#include "position/attack_test.h"
#include "position/legal_moves.h"
#include "position/make_unmake_inline.h"
#include "position/move_generation.h"

// Flattened: the make and the take-back of every leaf are inlined into the loop.
[[gnu::flatten]] int64_t perft(int side, int depth, int ply) {
    if (depth <= 0) return 1;
    const int opponent = opponent_of[side];
    // Out of check, a move of a man other than the king can expose the king only along a line
    // through the square it left; a king move, castling, en passant (which empties a second square)
    // and every move out of check get the full attack test.
    const int king = position.piece_squares[side][0];
    const bool in_check = is_attacked(king, opponent) != 0;
    list_unscored_moves(side, ply);
    int64_t nodes = 0;
    const int last = ply_first[ply + 1];
    for (int i = ply_first[ply]; i < last; i++) {
        const move_node& node = move_buffer[i];
        const bool full_test = in_check || node.from == king || (node.flags & (CASTLING | EN_PASSANT)) != 0;
        apply_move_inline(side, node);
        const bool legal = full_test ? !is_in_check(side) : line_attacks(node.from, king, opponent) == 0;
        if (legal) nodes += depth == 1 ? 1 : perft(opponent, depth - 1, ply + 1);
        retract_move_inline(side, node);
    }
    return nodes;
}
