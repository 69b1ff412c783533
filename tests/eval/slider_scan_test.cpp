// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/slider_scan.h"

#include <gtest/gtest.h>

#include "eval/position_score.h"
#include "eval/stage.h"
#include "position/board_model.h"
#include "tests/eval/eval_fixture.h"
#include "tests/support/squares.h"

namespace {

struct safety_case {
    const char* fen;
    int safety;  // w_king_safety to score with
    int terms;   // what king_safety adds for the White king on h1
};

TEST(king_safety, weak_squares_shield_and_scale) {
    // Rook a1 against Kh1 with pawns g2, h2: b1..f1 weak (5), g1 held by the king (-3). The knight
    // on e4 adds f2 (weak) and g3 (held by the h2 pawn, -3).
    const char* rook = "6k1/8/8/8/8/8/6PP/r6K w - -";
    const char* rook_and_knight = "6k1/8/8/8/4n3/8/6PP/r6K w - -";
    const safety_case cases[] = {
        {rook, 16, -3 - 68},
        {rook, 2, -3 - 8},  // -68 x 2 / 16 truncates toward zero
        {rook_and_knight, 16, -6 - 80},
        {rook_and_knight, 2, -6 - 10},
        {"6k1/8/8/8/8/8/8/7K w - -", 16, -16},  // no pawn beside the king, nothing attacking
        {"6k1/8/8/8/8/8/8/7K w - -", 4, -4},
    };
    for (const safety_case& c : cases) {
        SCOPED_TRACE(c.fen);
        SCOPED_TRACE(c.safety);
        set_up(c.fen);
        prepare_evaluation();
        eval_stage.w_king_safety = static_cast<int16_t>(c.safety);
        int v = 0;
        king_safety("h1"_sq, v);
        EXPECT_EQ(v, c.terms);
    }
}

TEST(king_safety, king_danger_stays_at_its_limit) {
    EXPECT_EQ(king_danger[5], -68);
    for (int n = 6; n < static_cast<int>(king_danger.size()); n++) EXPECT_EQ(king_danger[n], -80);
}

struct scan_case {
    const char* fen;
    int square;  // the scanning bishop or rook
    int v;       // what the scan adds
    int count;   // empty squares reached
    int hung;    // hung pieces it finds for the enemy
};

TEST(slider_scan, mobility_pins_and_discoveries) {
    const int a1 = 0;
    const scan_case cases[] = {
        // Rook a1: six squares to the king on h1; a2, a3, then through the knight a5, a6.
        {"7k/q7/8/8/n7/8/8/R6K w - -", a1, 10, 10, 0},  // pin of the knight on the queen
        {"7k/q7/8/8/N7/8/8/R6K w - -", a1, 8, 10, 0},   // own knight: a discovery in waiting
        {"1k6/r7/8/8/n7/8/8/R6K w - -", a1, 0, 10, 0},  // a held rook behind is no target
        {"7k/r7/8/8/n7/8/8/R6K w - -", a1, 10, 10, 0},  // a loose one is; it holds the knight
        {"7k/b7/8/8/n7/8/8/R6K w - -", a1, 10, 10, 1},  // a loose bishop does not: the knight hangs
        {"7k/q7/8/8/p7/8/8/R6K w - -", a1, 0, 8, 0},    // a pawn ends the look
        // Bishop a1 through its own knight on c3: d4 .. h8 count, g7 is next to the king on h6.
        {"8/8/7k/8/8/2N5/8/BQQRR2K w - -", a1, 3, 6, 0},
        {"8/8/7k/8/8/2P5/8/BQQRR2K w - -", a1, 0, 1, 0},
    };
    for (const scan_case& c : cases) {
        SCOPED_TRACE(c.fen);
        set_up(c.fen);
        prepare_evaluation();
        eval_score.hung_count = {};
        int v = 0, count = -1;
        slider_scan(c.square, v, count);
        EXPECT_EQ(v, c.v);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(eval_score.hung_count[BLACK], c.hung);
    }
}

struct trapped_case {
    const char* fen;
    int square;
    int trapped;
};

TEST(trapped, safe_squares) {
    const int e2 = "e2"_sq, e3 = "e3"_sq, e4 = "e4"_sq;
    const trapped_case cases[] = {
        {"4k3/8/8/4p3/4P3/8/8/4K3 w - -", e4, 1},   // blocked, nothing to take
        {"4k3/8/8/3rp3/4P3/8/8/4K3 w - -", e4, 0},  // takes the rook
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", e2, 0},     // pushes to a square nobody holds
        {"4k3/8/8/8/8/7r/4P3/4K3 w - -", e2, 0},    // e3 covered: the double step
        {"4k3/8/8/8/7r/4P3/8/4K3 w - -", e3, 1},    // e4 covered, no double step
        {"4k3/8/8/8/3p4/p1p5/8/B3K3 w - -", 0, 1},  // the bishop's only squares are covered
        {"4k3/8/8/8/8/p1p5/8/B3K3 w - -", 0, 0},    // the c3 pawn is loose
        {"4k3/8/8/8/8/p1r5/8/B3K3 w - -", 0, 0},    // a rook is worth the bishop, held or not
    };
    for (const trapped_case& c : cases) {
        SCOPED_TRACE(c.fen);
        set_up(c.fen);
        prepare_evaluation();
        EXPECT_EQ(trapped(c.square, position.board[c.square].kind), c.trapped);
    }
}

}  // namespace
