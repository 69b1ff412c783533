// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/lone_king.h"

#include "eval/stage.h"
#include "position/board_model.h"

namespace {

// A knight and a bishop.
constexpr int KNIGHT_AND_BISHOP = 705;
// A single minor piece cannot mate.
constexpr int MINOR_PIECE = 355;

}  // namespace

void lone_king_score(int side, int16_t& score) {
    // 1. The non-pawn material of the position as it stands.
    update_stage();
    // 2. The side with more material wins; with bare kings that is Black, and the score is 0.
    const int winner = position.material[WHITE] > position.material[BLACK] ? WHITE : BLACK;
    const int loser = opponent_of[winner];
    const int wk = position.piece_squares[winner][0];
    const int lk = position.piece_squares[loser][0];
    const int nonpawn = eval_stage.nonpawn_material[winner];
    int s = 0;
    if (position.pawn_sum[winner] > 0) {
        // 3. Every man after the king races the lone king. A piece that a pawn promoted to during
        //    the search can stand among them; on the last rank it has no square ahead to run to,
        //    so it is left out there.
        const int last_rank = winner == WHITE ? 7 : 0;
        for (int slot = 1; slot <= position.last_slot[winner]; slot++) {
            const int p = position.piece_squares[winner][slot];
            if (position.board[p].kind != PAWN && rank_of(p) == last_rank) continue;
            s += pawn_race_score(side, winner, loser, wk, lk, p);
        }
    } else if (nonpawn == KNIGHT_AND_BISHOP) {
        // 4. Knight and bishop mate only in a corner of the bishop's colour.
        s = kbnk_score(winner, wk, lk);
    } else if (nonpawn > MINOR_PIECE) {
        // 5. Enough to mate: the lone king to the edge, the kings together.
        s = nonpawn - 2 * king_distance[wk][lk] - centre_weight[lk] + 500;
    }
    // 6. For the side asked.
    score = static_cast<int16_t>(side == winner ? s : -s);
}

int pawn_race_score(int side, int winner, int loser, int wk, int lk, int p) {
    const int r = rank_of(p);
    const int lk_rank = rank_of(lk);
    // 1. A pawn alone with its king is worth less than one among others.
    int base = position.last_slot[winner] == 1 ? 50 : 120;
    int t = 0;
    if (winner == WHITE) {
        // 2. The rule of the square, the lone king a rank nearer when it is to move.
        const int er = side == loser ? r - 1 : r;
        if (lk_rank >= er && king_distance[p][lk] < 8 - er) {
            base += 10 * r;
        } else {
            base = 50 * r + 500;
        }
        // A pawn the board editor left on the last rank heads nowhere but its own square.
        t = r < 6 ? p + 16 : (r < 7 ? p + 8 : p);
    } else {
        // 3. The same from Black's side of the board.
        const int er = side == loser ? r + 1 : r;
        if (lk_rank <= er && king_distance[p][lk] < er + 1) {
            base += 10 * (7 - r);
        } else {
            base = 50 * (7 - r) + 500;
        }
        t = r > 1 ? p - 16 : (r > 0 ? p - 8 : p);
    }
    // 4. The winner's king should be nearer the pawn's path than the lone king.
    return base + 8 * (manhattan_distance[lk][t] - manhattan_distance[wk][t]);
}

int kbnk_score(int winner, int wk, int lk) {
    // 1. The material, on a scale below the mates with heavier pieces.
    int s = eval_stage.nonpawn_material[winner] - 300;
    // 2. The lone king near a corner the bishop can cover.
    if (eval_stage.bishop_corner == 0) {
        s += kbnk_corner[lk];
    } else {
        s += kbnk_corner[square_at(rank_of(lk), 7 - file_of(lk))];
    }
    // 3. The kings together; 4. the knight and the bishop near the lone king.
    s -= manhattan_distance[wk][lk];
    s -= king_distance[lk][position.piece_squares[winner][1]];
    s -= king_distance[lk][position.piece_squares[winner][2]];
    return s;
}
