#include "position/attack_test.h"

namespace {

// True when the piece on square is a kind_a or kind_b of side.
inline bool holds(int square, int side, int kind_a, int kind_b) {
    const int kind = position.square_kind[square];
    return position.square_side[square] == side && (kind == kind_a || kind == kind_b);
}

// Walks the rays of type from square up to the first piece on each and reports whether one of them
// is a kind_a or kind_b of side.
inline bool slider_attacks(int type, int square, int side, int kind_a, int kind_b) {
    const auto& next = ray_continue[type][square];
    const auto& jump = ray_break[type][square];
    int u = next[square];
    while (u != square) {
        if (position.square_kind[u] == NO_PIECE) {
            u = next[u];
        } else {
            if (holds(u, side, kind_a, kind_b)) return true;
            u = jump[u];
        }
    }
    return false;
}

}  // namespace

int is_attacked(int square, int side) {
    // 1. Pawns: the squares a pawn of the other side on square would capture on are the squares
    //    from which a pawn of side captures onto square.
    const auto& pawn_jump = ray_break[ray_type[opponent_of[side]][PAWN]][square];
    const int c1 = pawn_jump[square];
    if (c1 != square) {
        if (holds(c1, side, PAWN, PAWN)) return 1;
        const int c2 = pawn_jump[c1];
        if (c2 != square && holds(c2, side, PAWN, PAWN)) return 1;
    }
    // 2. The king, by distance.
    if (king_distance[square][position.piece_squares[side][0]] == 1) return 1;
    // 3. and 4. The sliders along diagonals and lines, each ray up to its first piece.
    if (slider_attacks(BISHOP, square, side, QUEEN, BISHOP)) return 1;
    if (slider_attacks(ROOK, square, side, QUEEN, ROOK)) return 1;
    // 5. Knights: every ray is one square long.
    const auto& knight_jump = ray_break[KNIGHT][square];
    for (int u = ray_continue[KNIGHT][square][square]; u != square; u = knight_jump[u]) {
        if (holds(u, side, KNIGHT, KNIGHT)) return 1;
    }
    return 0;
}
