// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/perft.h"

#include <bit>

#include "position/attacks.h"
#include "position/legal_moves.h"
#include "position/make_unmake_inline.h"
#include "position/move_generation.h"
#include "position/square_sets.h"

namespace {

// The men of side that stand alone between side's king and an enemy slider that could take the
// king along that line: only they can expose the king when they move.
square_set pinned_men(int side, int king) {
    const position_data& p = position;
    const auto& kinds = p.kind_squares;
    const square_set enemy = p.side_squares[opponent_of[side]];
    const square_set occupied = p.side_squares[WHITE] | p.side_squares[BLACK];
    const square_set pinners = (square_sets.lines[king] & (kinds[ROOK] | kinds[QUEEN]) & enemy) |
                               (square_sets.diagonals[king] & (kinds[BISHOP] | kinds[QUEEN]) & enemy);
    square_set pinned = 0;
    for (square_set s = pinners; s != 0; s &= s - 1) {
        const int pinner = std::countr_zero(s);
        const int d = square_sets.direction[king][pinner];
        const square_set between =
            square_sets.ray[d][king] & ~square_sets.ray[d][pinner] & ~square_bit(pinner);
        const square_set men = between & occupied;
        // One man between, and he is side's own.
        if (men != 0 && (men & (men - 1)) == 0) pinned |= men & p.side_squares[side];
    }
    return pinned;
}

}  // namespace

// Flattened: the make and the take-back of every leaf are inlined into the loop.
[[gnu::flatten]] int64_t perft(int side, int depth, int ply) {
    if (depth <= 0) return 1;
    const int opponent = opponent_of[side];
    // Out of check, a move of a man other than the king can expose the king only along a line
    // through the square it left, and only if he is pinned there: such a move gets the line test; a
    // king move, castling, en passant (which empties a second square) and every move out of check
    // get the full attack test; every other move needs none.
    const int king = position.piece_squares[side][0];
    const bool in_check = is_attacked(king, opponent) != 0;
    const square_set pinned = in_check ? 0 : pinned_men(side, king);
    // The from-squares of the moves that need a test: every square in check, else the king's and
    // the pinned men's.
    const square_set suspects = in_check ? ~square_set{0} : pinned | square_bit(king);
    list_unscored_moves(side, ply);
    int64_t nodes = 0;
    const int last = ply_first[ply + 1];
    for (int i = ply_first[ply]; i < last; i++) {
        const move_node& node = move_buffer[i];
        const bool suspect =
            ((suspects >> node.from) & 1) != 0 || (node.flags & (CASTLING | EN_PASSANT)) != 0;
        apply_move_inline(side, node);
        bool legal = true;
        if (suspect) {
            const bool full_test =
                in_check || node.from == king || (node.flags & (CASTLING | EN_PASSANT)) != 0;
            legal = full_test ? !is_in_check(side) : line_attacks(node.from, king, opponent) == 0;
        }
        if (legal) nodes += depth == 1 ? 1 : perft(opponent, depth - 1, ply + 1);
        retract_move_inline(side, node);
    }
    return nodes;
}
