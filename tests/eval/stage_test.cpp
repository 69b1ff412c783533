// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/stage.h"

#include <gtest/gtest.h>

#include "position/board_model.h"
#include "tests/eval/eval_fixture.h"
#include "tests/support/squares.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Puts non-pawn material on the board's counters only: the stage reads nothing else.
void set_material(int white_nonpawn, int black_nonpawn) {
    position.material = {static_cast<int16_t>(white_nonpawn + 1200),
                         static_cast<int16_t>(black_nonpawn + 1200)};
    position.pawn_sum = {0, 0};
}

struct stage_case {
    int total;       // non-pawn material of both sides
    int stage;       // expected stage
    int late_stage;  // expected late_stage
};

TEST(update_stage, stage_and_late_stage_follow_the_non_pawn_material) {
    const stage_case cases[] = {
        {7000, 0, 0}, {6601, 0, 0}, {6600, 0, 0}, {6081, 0, 0},   {6080, 1, 0},   {5000, 3, 0},
        {3600, 5, 0}, {3380, 6, 1}, {1401, 9, 9}, {1400, 10, 10}, {1399, 10, 10}, {0, 10, 10},
    };
    for (const stage_case& c : cases) {
        SCOPED_TRACE(c.total);
        set_up("4k3/8/8/8/8/8/8/4K3 w - -");
        set_material(c.total / 2, c.total - c.total / 2);
        update_stage();
        EXPECT_EQ(eval_stage.stage, c.stage);
        EXPECT_EQ(eval_stage.late_stage, c.late_stage);
        EXPECT_EQ(eval_stage.nonpawn_material[WHITE] + eval_stage.nonpawn_material[BLACK], c.total);
    }
}

TEST(update_stage, the_starting_position_is_stage_zero) {
    set_up(START);
    update_stage();
    EXPECT_EQ(eval_stage.stage, 0);
    EXPECT_EQ(eval_stage.nonpawn_material[WHITE], 3610);
    EXPECT_EQ(eval_stage.nonpawn_material[BLACK], 3610);
}

TEST(update_stage, late_stage_stays_put_within_a_stage) {
    set_up("4k3/8/8/8/8/8/8/4K3 w - -");
    set_material(1220, 1220);  // 2440: stage 8, late stage 5
    update_stage();
    EXPECT_EQ(eval_stage.stage, 8);
    EXPECT_EQ(eval_stage.late_stage, 5);
    set_material(980, 980);  // 1960: still stage 8, where the formula would give 7
    update_stage();
    EXPECT_EQ(eval_stage.stage, 8);
    EXPECT_EQ(eval_stage.late_stage, 5);
    set_material(950, 950);  // 1900: stage 9 brings late stage up to date
    update_stage();
    EXPECT_EQ(eval_stage.stage, 9);
    EXPECT_EQ(eval_stage.late_stage, 7);
}

TEST(update_stage, weights_at_every_stage) {
    struct weights {
        int king_moved, file_own, file_enemy, safety, zone, near_enemy, safe_file, castled, rook_base;
    };
    const weights expected[] = {
        {-40, -15, -7, 16, 5, 0, 3, 10, 0}, {-20, -13, -6, 14, 4, 1, 3, 9, 6},
        {-13, -12, -6, 12, 4, 1, 4, 8, 12}, {-10, -10, -5, 10, 3, 1, 4, 7, 18},
        {-8, -9, -4, 8, 3, 2, 5, 6, 24},    {-6, -7, -3, 6, 2, 2, 5, 5, 30},
        {-5, -6, -3, 4, 2, 2, 6, 4, 36},    {-5, -4, -2, 2, 1, 3, 6, 3, 42},
        {-4, -3, -1, 0, 1, 3, 7, 2, 48},    {-4, -1, 0, 0, 0, 3, 7, 1, 54},
        {-3, 0, 0, 0, 0, 4, 8, 0, 60},
    };
    for (int s = 0; s <= MAX_STAGE; s++) {
        SCOPED_TRACE(s);
        set_up("4k3/8/8/8/8/8/8/4K3 w - -");
        set_material(3300 - 260 * s, 3300 - 260 * s);
        update_stage();
        ASSERT_EQ(eval_stage.stage, s);
        const weights& w = expected[s];
        EXPECT_EQ(eval_stage.w_king_moved, w.king_moved);
        EXPECT_EQ(eval_stage.w_king_file_own, w.file_own);
        EXPECT_EQ(eval_stage.w_king_file_enemy, w.file_enemy);
        EXPECT_EQ(eval_stage.w_king_safety, w.safety);
        EXPECT_EQ(eval_stage.w_king_zone, w.zone);
        EXPECT_EQ(eval_stage.w_knight_near_enemy, w.near_enemy);
        EXPECT_EQ(eval_stage.w_knight_safe_file, w.safe_file);
        EXPECT_EQ(eval_stage.w_castled, w.castled);
        EXPECT_EQ(eval_stage.w_rook_base, w.rook_base);
        EXPECT_EQ(eval_stage.w_pawn_shelter, 10 - s);
        EXPECT_EQ(eval_stage.w_bishop_base, 2 * s);
    }
}

TEST(build_attacks, words_count_attackers_and_mark_their_classes) {
    // Ra1 Bb1 Qd1 Ke1 Pa2 Nc3: sliders stop at the first occupied square, own pieces included.
    set_up("4k3/8/8/8/8/2N5/P7/RB1QK3 w - -");
    attack_words w{};
    build_attacks(WHITE, w);
    EXPECT_EQ(w["b3"_sq], 0x4202);  // the pawn and the queen through c2
    EXPECT_EQ(w["c2"_sq], 0x1A02);  // bishop and queen
    EXPECT_EQ(w["d2"_sq], 0x0302);  // queen and king
    EXPECT_EQ(w["b1"_sq], 0x2E03);  // rook, knight and queen defend the bishop
    EXPECT_EQ(w["c1"_sq], 0x0201);  // the queen; the rook stops at b1
    EXPECT_EQ(w["a3"_sq], 0x0000);  // the rook stops at a2, pawns attack diagonally
}

TEST(prepare_evaluation, developed_is_sticky_and_reads_kinds_only) {
    set_up(START);
    prepare_evaluation();
    EXPECT_EQ(eval_stage.developed[WHITE], 0);
    // White's minors are out; a black knight on b1 keeps White undeveloped.
    set_up_board("r1bqkb1r/pppppppp/2n2n2/8/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq -");
    prepare_evaluation();
    EXPECT_EQ(eval_stage.developed[WHITE], 0);  // c1 still holds a bishop
    set_up_board("r1bqkb1r/pppppppp/2n2n2/8/2B1P3/2N1BN2/PPPP1PPP/R2QK2R w KQkq -");
    prepare_evaluation();
    EXPECT_EQ(eval_stage.developed[WHITE], 1);
    EXPECT_EQ(eval_stage.developed[BLACK], 0);
    set_up_board(START);
    prepare_evaluation();
    EXPECT_EQ(eval_stage.developed[WHITE], 1);
    set_up_board("4k3/8/8/8/8/8/8/RNnqK3 w - -");
    prepare_evaluation();
    EXPECT_EQ(eval_stage.developed[BLACK], 1);  // nothing on b8, c8, f8 or g8
}

TEST(prepare_evaluation, opposite_wings_before_stage_five_and_sticky) {
    set_up("1k6/pppq1ppp/2nbbn2/8/8/2NBBN2/PPPQ1PPP/R5KR w - -");
    prepare_evaluation();
    ASSERT_LT(eval_stage.stage, 5);
    EXPECT_EQ(eval_stage.opposite_wings, 1);
    set_up_board("6k1/pppq1ppp/2nbbn2/8/8/2NBBN2/PPPQ1PPP/R5KR w - -");
    prepare_evaluation();
    EXPECT_EQ(eval_stage.opposite_wings, 1);
    set_up("1k6/ppp2ppp/8/8/8/8/PPP2PPP/R5K1 w - -");
    prepare_evaluation();
    ASSERT_GE(eval_stage.stage, 5);
    EXPECT_EQ(eval_stage.opposite_wings, 0);
}

TEST(prepare_evaluation, bishop_corner_follows_the_last_bishop_and_keeps_it_without_one) {
    set_up("4k3/8/8/8/8/8/8/1B2K3 w - -");  // b1 is a light square
    prepare_evaluation();
    EXPECT_EQ(eval_stage.bishop_corner, 7);
    set_up_board("4k3/8/8/8/8/8/8/4K3 w - -");
    prepare_evaluation();
    EXPECT_EQ(eval_stage.bishop_corner, 7);
    set_up_board("4k3/8/8/8/8/8/8/2B1K3 w - -");  // c1 is dark, like a1
    prepare_evaluation();
    EXPECT_EQ(eval_stage.bishop_corner, 0);
    set_up_board("2b1k3/8/8/8/8/8/8/2B1K3 w - -");  // c8 (light) comes after c1
    prepare_evaluation();
    EXPECT_EQ(eval_stage.bishop_corner, 7);
}

struct table_case {
    const char* fen;
    int side;
    int square;
    int pawn, knight, bishop, king;  // expected entries of the four tables
};

TEST(prepare_evaluation, square_tables) {
    const table_case cases[] = {
        // Start position, stage 0: e4 pawn advance only; a2 and h7 half the shelter at home.
        // Knights: base, the two king distances, the pair; bishops: base and the pair.
        {START, WHITE, "e4"_sq, 16, 32 + 1 + 2 + 5, 22 + 8, -24},
        {START, WHITE, "a2"_sq, 4 + 5, 4 - 1 + 1 + 5, 14 + 8, -4},
        {START, BLACK, "h7"_sq, 4 + 5, 4 + 2 - 1 + 5, 14 + 8, -4},
        // Stage 3 without pawns: the king's blend truncates toward zero ((54 - 70) / 10 = -1).
        {"qrbk4/8/8/8/8/8/8/QRRBNK2 w - -", WHITE, "e1"_sq, 0, 0, 0, -1},
    };
    for (const table_case& c : cases) {
        SCOPED_TRACE(c.fen);
        SCOPED_TRACE(c.square);
        set_up(c.fen);
        prepare_evaluation();
        EXPECT_EQ(eval_tables.pawn_table[c.side][c.square], c.pawn + eval_stage.w_pawn_base);
        if (c.knight != 0) {
            EXPECT_EQ(eval_tables.knight_table[c.side][c.square], c.knight);
        }
        if (c.bishop != 0) {
            EXPECT_EQ(eval_tables.bishop_table[c.side][c.square], c.bishop);
        }
        EXPECT_EQ(eval_tables.king_table[c.side][c.square], c.king);
    }
}

TEST(prepare_evaluation, shelter_follows_the_king_once_it_has_left_home) {
    set_up("rnbq1rk1/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1 w - -");
    prepare_evaluation();
    const int shelter = eval_stage.w_pawn_shelter;
    const int base = eval_stage.w_pawn_base;
    // e1 disturbed: the squares within two of g1 off the d and e files get the whole bonus.
    EXPECT_EQ(eval_tables.pawn_table[WHITE]["h2"_sq], 4 + base + shelter);
    EXPECT_EQ(eval_tables.pawn_table[WHITE]["f3"_sq], 2 + base + shelter);
    EXPECT_EQ(eval_tables.pawn_table[WHITE]["e2"_sq], 0 + base);
    EXPECT_EQ(eval_tables.pawn_table[WHITE]["a2"_sq], 4 + base);
    EXPECT_EQ(eval_tables.pawn_table[BLACK]["g7"_sq], 4 + base + shelter);
}

TEST(prepare_evaluation, knights_count_enemy_pieces_within_two_squares) {
    // Black men at distance 0, 1, 2 and 3 from d4 (d4 itself, c5, f6, g7): three count.
    set_up("8/6p1/5p2/2p5/3p4/8/8/K6k w - -");
    prepare_evaluation();
    const int near = eval_stage.w_knight_near_enemy;
    ASSERT_GT(near, 0);
    const int d4 = "d4"_sq;
    const int base = knight_base[d4] + (5 - king_distance[d4][7]) + (5 - king_distance[d4][0]);
    // d4 is attacked by the c5 pawn, so no safe-file bonus for White.
    EXPECT_EQ(eval_tables.knight_table[WHITE][d4], base + 3 * near);
}

TEST(prepare_evaluation, kings_head_for_the_pawns_in_the_late_stages) {
    // A lone passed pawn on e4: its stop square e6 pulls five times its distance.
    set_up("7k/8/8/8/4P3/8/8/K7 w - -");
    prepare_evaluation();
    ASSERT_EQ(eval_stage.late_stage, 10);
    const int e6 = "e6"_sq;
    for (const int sq : {"a1"_sq, "d4"_sq, "h8"_sq}) {
        SCOPED_TRACE(sq);
        const int blend = king_endgame[sq];
        EXPECT_EQ(eval_tables.king_table[WHITE][sq], blend - 5 * manhattan_distance[sq][e6]);
        EXPECT_EQ(eval_tables.king_table[BLACK][sq], blend - 5 * manhattan_distance[sq][e6]);
    }
}

}  // namespace
