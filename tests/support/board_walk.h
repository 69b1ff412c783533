// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "position/board_model.h"

// Plain walks over the board that the tests check the engine's tables and square sets against:
// nothing in them is shared with the code they check.

inline bool on_board(int file, int rank) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

// Whether the man of side on from attacks target, by walking the board: the reference the
// attack tests are checked against.
inline bool walk_attacks(int from, int target, int side) {
    const int kind = position.board[from].kind;
    const int df = file_of(target) - file_of(from);
    const int dr = rank_of(target) - rank_of(from);
    const int adf = df < 0 ? -df : df;
    const int adr = dr < 0 ? -dr : dr;
    switch (kind) {
        case PAWN:
            return adf == 1 && dr == (side == WHITE ? 1 : -1);
        case KNIGHT:
            return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
        case KING:
            return adf <= 1 && adr <= 1 && (adf | adr) != 0;
        case BISHOP:
        case ROOK:
        case QUEEN: {
            const bool diagonal = adf == adr && adf != 0;
            const bool straight = (df == 0) != (dr == 0);
            if (!((diagonal && kind != ROOK) || (straight && kind != BISHOP))) return false;
            const int sf = df > 0 ? 1 : (df < 0 ? -1 : 0);
            const int sr = dr > 0 ? 1 : (dr < 0 ? -1 : 0);
            for (int f = file_of(from) + sf, r = rank_of(from) + sr; on_board(f, r); f += sf, r += sr) {
                if (square_at(r, f) == target) return true;
                if (position.board[square_at(r, f)].kind != NO_PIECE) return false;
            }
            return false;
        }
        default:
            return false;
    }
}
