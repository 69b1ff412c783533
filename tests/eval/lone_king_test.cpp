// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/lone_king.h"

#include <gtest/gtest.h>

#include "eval/stage.h"
#include "position/board_model.h"
#include "tests/eval/eval_fixture.h"
#include "tests/support/squares.h"

namespace {

struct lone_case {
    const char* fen;
    int white_score;  // lone_king_score for White; Black gets its negation
};

TEST(lone_king_score, endings) {
    const lone_case cases[] = {
        {"8/8/8/8/3k4/8/8/K7 w - -", 0},   // bare kings
        {"8/8/8/8/3k4/8/8/KN6 w - -", 0},  // one knight
        {"8/8/8/8/3k4/8/8/KB6 w - -", 0},  // one bishop
        // King and rook: 550 - 2 x king distance - centre weight + 500; centre 72, corner 0.
        {"8/8/8/8/3k4/8/8/KR6 w - -", 550 - 2 * 3 - 72 + 500},
        {"k7/8/8/8/8/8/8/KR6 w - -", 550 - 2 * 7 - 0 + 500},
        {"8/8/8/8/3K4/8/8/kr6 b - -", -(550 - 2 * 3 - 72 + 500)},
        // King and queen for Black, the lone king in a corner.
        {"q7/8/8/8/8/2k5/8/K7 w - -", -(1100 - 2 * 2 - 0 + 500)},
        // Knight and bishop: 405 + the corner table for the bishop's colour - the kings' Manhattan
        // distance (3) - the knight's and the bishop's king distances to the lone king (7 and 7).
        {"k7/8/1K6/8/8/8/8/1N4B1 w - -", 405 + 40 - 3 - 7 - 7},  // dark bishop: a8 as it stands
        {"k7/8/1K6/8/8/8/8/1N3B2 w - -", 405 + 99 - 3 - 7 - 7},  // light bishop: a8 read as h8
    };
    for (const lone_case& c : cases) {
        SCOPED_TRACE(c.fen);
        set_up(c.fen);
        prepare_evaluation();
        int16_t white = 1, black = 1;
        lone_king_score(WHITE, white);
        lone_king_score(BLACK, black);
        EXPECT_EQ(white, c.white_score);
        EXPECT_EQ(black, -c.white_score);
    }
}

struct race_case {
    const char* fen;
    int side;  // to move
    int pawn;  // the racing pawn
    int base;  // the pawn's part before the king-distance term
};

TEST(pawn_race_score, the_rule_of_the_square) {
    const race_case cases[] = {
        // White pawn on rank 6 (r = 5) out of reach: 50 x 5 + 500.
        {"k7/8/5P2/8/8/8/8/K7 w - -", WHITE, "f6"_sq, 750},
        // Caught: 50 (alone with its king) + 10 x r.
        {"5k2/8/5P2/8/8/8/8/K7 w - -", WHITE, "f6"_sq, 50 + 50},
        // On rank 4 (r = 3): the king on a6 is outside the square with White to move...
        {"8/8/k7/4P3/8/8/8/7K w - -", WHITE, "e5"_sq, 50 * 4 + 500},
        // ...and one rank nearer, inside, with itself to move.
        {"8/8/k7/4P3/8/8/8/7K b - -", BLACK, "e5"_sq, 50 + 40},
        // Black's pawn on rank 3 (7 - r = 5) out of reach; a second pawn makes the base 120.
        {"7k/8/8/8/8/2p5/8/7K w - -", WHITE, "c3"_sq, 750},
        {"7k/8/7p/8/8/2p5/8/1K6 w - -", WHITE, "c3"_sq, 120 + 50},
    };
    for (const race_case& c : cases) {
        SCOPED_TRACE(c.fen);
        set_up(c.fen);
        const int winner = position.board[c.pawn].side;
        const int loser = opponent_of[winner];
        const int wk = position.piece_squares[winner][0];
        const int lk = position.piece_squares[loser][0];
        const int r = rank_of(c.pawn);
        const int t =
            winner == WHITE ? (r < 6 ? c.pawn + 16 : c.pawn + 8) : (r > 1 ? c.pawn - 16 : c.pawn - 8);
        const int term = 8 * (manhattan_distance[lk][t] - manhattan_distance[wk][t]);
        EXPECT_EQ(pawn_race_score(c.side, winner, loser, wk, lk, c.pawn), c.base + term);
    }
}

TEST(lone_king_score, a_promoted_piece_on_the_last_rank_does_not_race) {
    // A queen on the last rank with pawns still on the board: only the pawn races.
    set_up("Q7/8/8/8/3k4/8/1P6/K7 w - -");
    int16_t score = 0;
    lone_king_score(WHITE, score);
    const int p = "b2"_sq;
    EXPECT_EQ(score, pawn_race_score(WHITE, WHITE, BLACK, 0, "d4"_sq, p));
}

TEST(lone_king_score, a_promoted_piece_below_the_last_rank_races_like_a_pawn) {
    // The queen on b7 runs for b8 like a pawn there would: 800 outside the square, 8 x (6 - 8).
    set_up("8/1Q6/8/8/3k4/8/1P6/K7 w - -");
    int16_t score = 0;
    lone_king_score(WHITE, score);
    EXPECT_EQ(score, 898);
}

}  // namespace
