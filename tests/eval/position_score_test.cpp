// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/position_score.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "eval/lone_king.h"
#include "eval/stage.h"
#include "position/attacks.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "search/computer_turn.h"
#include "tests/eval/eval_fixture.h"
#include "tests/support/squares.h"

namespace {

// The balance position_score starts from before the drawish-material rules: the pieces' scores it
// left on their squares, the hung-piece term, the material and the tempo.
int raw_balance(int side) {
    const int opponent = opponent_of[side];
    std::array<int, 2> sum = {0, 0};
    for (int c = WHITE; c <= BLACK; c++) {
        for (int slot = 0; slot <= position.last_slot[c]; slot++)
            sum[c] += position.board[position.piece_squares[c][slot]].value;
        if (eval_score.hung_count[c] > 1) sum[c] += eval_stage.w_two_hung;
    }
    return sum[side] - sum[opponent] + position.material[side] - position.material[opponent] + 10;
}

struct passed_case {
    const char* fen;
    int square;  // the passed pawn, defended by a pawn and not attacked
    int bonus;   // its score over its pawn-table entry
};

TEST(piece_score, passed_pawns) {
    const int a7 = "a7"_sq;
    const int d5 = "d5"_sq;
    const passed_case cases[] = {
        // Out of reach against king and pawns: the whole runner bonus at any stage.
        {"7k/P7/1P6/8/8/8/7p/K7 w - -", a7, 600},
        {"7k/P7/1P6/8/8/8/7p/KQRR4 w - -", a7, 600},
        // The enemy has a piece: the free bonus, scaled by the stage (10, then 9).
        {"7k/P7/1P6/7n/8/8/7p/K7 w - -", a7, 300},
        {"7k/P7/1P6/7n/8/8/7p/KQ6 w - -", a7, 270},
        // The enemy king in the pawn's square, or one step outside it with the enemy to move.
        {"5k2/8/8/3P4/2P5/8/7p/K7 w - -", d5, 50},
        {"7k/8/8/3P4/2P5/8/7p/K7 w - -", d5, 200},
        {"7k/8/8/3P4/2P5/8/7p/K7 b - -", d5, 50},
        // A square ahead covered by an enemy pawn.
        {"7k/4p3/8/3P4/2P5/8/8/K7 w - -", d5, 20},
        // A square ahead watched by an enemy piece.
        {"3r3k/8/8/3P4/2P5/8/7p/K7 w - -", d5, 50},
    };
    for (const passed_case& c : cases) {
        SCOPED_TRACE(c.fen);
        const int side = set_up(c.fen);
        prepared_score(side);
        const int colour = position.board[c.square].side;
        EXPECT_EQ(position.board[c.square].value - eval_tables.pawn_table[colour][c.square], c.bonus);
    }
}

struct drawish_case {
    const char* fen;
    int kind;  // 0: score 0; 2: half the raw balance; 1: the raw balance; 3: raw + 200
};

TEST(position_score, drawish_material) {
    const drawish_case cases[] = {
        {"7k/7p/8/8/8/8/8/KN6 w - -", 0},  // a knight alone cannot win
        {"7k/7p/8/8/8/8/8/KN6 b - -", 0},  // nor for the side not to move
        {"7k/7p/8/8/8/8/8/KB6 w - -", 0},
        {"6nk/7p/8/8/8/8/8/KR6 w - -", 2},  // a rook against a knight and pawn: ahead by little
        {"6nk/7p/8/8/8/8/8/KR6 b - -", 2},
        {"6nk/7p/8/8/8/8/P7/KR6 w - -", 1},  // with a pawn the rule does not apply
        {"7k/8/8/8/8/8/8/KR6 w - -", 3},     // against a bare king, enough to mate
    };
    for (const drawish_case& c : cases) {
        SCOPED_TRACE(c.fen);
        const int side = set_up(c.fen);
        const int score = prepared_score(side);
        const int raw = raw_balance(side);
        switch (c.kind) {
            case 0:
                EXPECT_EQ(score, 0);
                break;
            case 1:
                EXPECT_EQ(score, raw);
                break;
            case 2:
                ASSERT_LT(std::abs(raw), 550);
                ASSERT_NE(raw, 0);
                EXPECT_EQ(score, raw / 2);
                break;
            default:
                EXPECT_EQ(score, raw + 200);
                break;
        }
    }
}

TEST(piece_score, rook_files_without_pawns) {
    set_up("k7/8/8/8/8/8/8/3R3K w - -");
    prepared_score(WHITE);
    const int d1 = "d1"_sq;
    auto rook_with = [&](int own, int enemy) {
        position.file_pawns[WHITE][3] = static_cast<int16_t>(own);
        position.file_pawns[BLACK][3] = static_cast<int16_t>(enemy);
        return piece_score(d1, WHITE);
    };
    const int closed = rook_with(1, 1);
    EXPECT_EQ(rook_with(0, 0) - closed, 14);
    EXPECT_EQ(rook_with(0, 1) - closed, 10);
    EXPECT_EQ(rook_with(1, 0) - closed, 4);
}

TEST(piece_score, a_king_in_check_is_always_hung_but_never_trapped) {
    set_up("4k3/8/8/8/8/8/3Q4/r3K3 w - -");
    prepared_score(WHITE);
    eval_score.hung_count = {};
    const int e1 = "e1"_sq;
    const int in_check = piece_score(e1, WHITE);
    EXPECT_EQ(eval_score.hung_count[WHITE], 1);
    // The same king with the checking rook gone.
    set_up("4k3/8/8/8/8/8/3Q4/4K3 w - -");
    prepared_score(WHITE);
    EXPECT_EQ(eval_score.hung_count[WHITE], 0);
    EXPECT_NE(in_check, piece_score(e1, WHITE));
}

TEST(piece_score, hung_and_trapped_count_twice) {
    // The knight on a8 is attacked by the a1 rook and has nowhere to go: the b1 rook covers b6
    // and its own king stands on c7.
    set_up("N6k/2K5/8/8/8/8/8/rr6 w - -");
    prepared_score(WHITE);
    EXPECT_EQ(eval_score.hung_count[WHITE], 2);
    // Given c7 to run to (the king steps away), it is hung once.
    set_up("N6k/8/8/8/4K3/8/8/rr6 w - -");
    prepared_score(WHITE);
    EXPECT_EQ(eval_score.hung_count[WHITE], 1);
}

class static_score_test : public ::testing::Test {
  protected:
    void SetUp() override { turn.search_depth = 3; }
    void TearDown() override { turn.search_depth = 0; }
};

TEST_F(static_score_test, taking_the_king_scores_on_both_paths) {
    set_up("4k3/7p/8/8/8/8/8/4R1K1 w - -");
    prepare_evaluation();
    EXPECT_EQ(static_score(WHITE, BLACK, 1, -100, 100), 30000);
    EXPECT_EQ(eval_score.eval_count, 1);
    EXPECT_EQ(static_score(WHITE, BLACK, 3, -100, 100), 29998);
    EXPECT_EQ(eval_score.eval_count, 1);
}

TEST_F(static_score_test, at_the_nominal_depth_the_score_is_the_estimate) {
    set_up("r3k3/8/8/8/8/8/8/1R2K3 w - -");
    prepare_evaluation();
    eval_score.positional_at[2] = 37;
    move_gain = 5;
    EXPECT_EQ(static_score(WHITE, BLACK, 3, -30000, 30000), -37 - 5);
    EXPECT_EQ(eval_score.eval_count, 0);
    EXPECT_EQ(eval_score.positional_at[3], -42);
}

struct window_case {
    int ply;
    int positional;  // of the parent: the estimate is its negation
    bool full;
};

TEST_F(static_score_test, near_the_horizon_only_estimates_inside_the_window_are_scored_fully) {
    // alpha -100, beta 100; lazy window 90 for plies 4 and 5, 25 beyond, inclusive there only.
    const window_case cases[] = {
        {1, 5000, true}, {2, 5000, true}, {3, 0, false},    {4, -189, true}, {4, -190, false}, {5, 189, true},
        {5, 190, false}, {6, -125, true}, {6, -126, false}, {7, 125, true},  {7, 126, false},
    };
    for (const window_case& c : cases) {
        SCOPED_TRACE(c.ply);
        SCOPED_TRACE(c.positional);
        set_up("r3k3/8/8/8/8/8/8/R3K3 w - -");
        prepare_evaluation();
        eval_score.positional_at[c.ply - 1] = static_cast<int16_t>(c.positional);
        static_score(WHITE, BLACK, c.ply, -100, 100);
        EXPECT_EQ(eval_score.eval_count, c.full ? 1 : 0);
    }
}

TEST_F(static_score_test, lone_king_is_never_scored_fully) {
    set_up("8/8/8/8/3k4/8/8/KR6 w - -");
    prepare_evaluation();
    int16_t expected = 0;
    lone_king_score(WHITE, expected);
    EXPECT_EQ(static_score(WHITE, BLACK, 1, -30000, 30000), expected);
    EXPECT_EQ(eval_score.lone_king, 1);
    EXPECT_EQ(eval_score.eval_count, 0);
}

TEST_F(static_score_test, check_notes_the_checking_pieces_slot) {
    // Black to move after the rook came to e1; the rook is White's slot 1 (after the king).
    set_up("4k3/8/8/8/8/8/8/K3R3 b - -");
    prepare_evaluation();
    last_to = "e1"_sq;
    static_score(BLACK, WHITE, 2, -30000, 30000);
    EXPECT_EQ(eval_score.side_in_check, 1);
    EXPECT_EQ(eval_score.check_piece_at[2], position.board["e1"_sq].slot);
    EXPECT_NE(eval_score.check_piece_at[2], 0);
    last_to = -1;
    set_up("4k3/8/8/8/8/8/8/K2R4 b - -");
    prepare_evaluation();
    static_score(BLACK, WHITE, 2, -30000, 30000);
    EXPECT_EQ(eval_score.side_in_check, 0);
    EXPECT_EQ(eval_score.check_piece_at[2], 0);
    // In check with no last move (a position set up to search): counted as the king's check.
    set_up("4k3/8/8/8/8/8/8/K3R3 b - -");
    prepare_evaluation();
    static_score(BLACK, WHITE, 2, -30000, 30000);
    EXPECT_EQ(eval_score.side_in_check, 1);
    EXPECT_EQ(eval_score.check_piece_at[2], 0);
}

TEST_F(static_score_test, king_tests_from_the_last_move_agree_with_the_full_tests) {
    // Every move of positions with pins, discovered and direct checks, promotions, en passant and
    // castling, scored at the nominal depth so that the estimate's king tests decide.
    const char* const fens[] = {
        "6k1/p7/8/3N4/6N1/1B6/6R1/4K3 w - -",  // knights uncover the rook and the bishop
        "4k3/4r3/8/8/4B3/8/8/4K3 w - -",       // the pinned bishop may not move
        "3qk3/8/8/8/8/2N5/8/Q3K2R w K -",      // castling, queen checks along the rank
        "r3k3/1P4P1/8/3pP3/8/8/8/4K3 w q d6",  // promotions that check, en passant
        "4k3/8/8/2KPp2r/8/8/8/8 w - e6",       // en passant opening the king's rank
        "4k3/8/8/8/8/8/3q4/4K3 w - -",         // in check: only some moves get out
        "4k3/8/8/8/1b6/8/4PN2/RN2K3 w Q -",    // in check: blocks and moves that leave it
        "4k3/8/8/8/8/3n4/2B1P3/4K3 w - -",     // in check: captures off the king's lines
        "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq -",
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        const int mover = set_up(fen);
        const int side = opponent_of[mover];
        prepare_evaluation();
        const bool mover_in_check = is_attacked(position.piece_squares[mover][0], side) != 0;
        list_moves(mover, 1);
        for (int i = ply_first[1]; i < ply_first[2]; i++) {
            const move_node move = move_buffer[i];
            SCOPED_TRACE(std::string(square_names[move.from].data()) + square_names[move.to].data());
            apply_move(mover, move);
            eval_score.positional_at[2] = 0;
            const int full = static_score(side, mover, 3, -30000, 30000);
            const score_data full_state = eval_score;
            const int fast =
                static_score_after_move(side, mover, 3, -30000, 30000, move.flags, mover_in_check);
            EXPECT_EQ(fast, full);
            EXPECT_EQ(eval_score, full_state);
            retract_move(mover, move);
        }
    }
}

// A position and its colour-mirrored twin score the same for the side to move.
TEST(position_score, colour_mirrored_positions_score_the_same) {
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R b KQ -",
        "2kr3r/ppp2ppp/2n5/3qp3/8/2P2N2/PP3PPP/R2Q1RK1 w - -",
        "6k1/5ppp/8/3P4/8/8/5PPP/6K1 w - -",
        "8/5k2/8/2p5/2P5/4K3/8/8 b - -",
        "r4rk1/1bq1bppp/p2ppn2/1p6/3BPP2/2NB4/PPPQ2PP/2KR3R w - -",
        "4r1k1/pp3ppp/8/3N4/8/1B6/PP3PPP/6K1 b - -",
        "8/8/8/8/3k4/8/1P6/K6R w - -",
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        const int score = prepared_score(set_up(fen));
        const std::string twin = mirror_fen(fen);
        SCOPED_TRACE(twin);
        EXPECT_EQ(prepared_score(set_up(twin)), score);
    }
}

TEST(position_score, pawns_left_on_the_last_rank_by_the_board_editor) {
    // The editor lets a pawn stand on its side's last rank, where it has no square in front of it:
    // it is scored as if nothing stood there and nothing defended it, alike for both colours.
    const char* fens[] = {
        "4k2P/8/8/8/8/8/8/4K3 w - -",
        "P3k3/1P6/8/8/8/8/8/4K3 b - -",
        "3Pk3/8/8/8/8/8/8/p3K3 w - -",
    };
    // Scored fully, and at a node, where a bare king against king and pawn has its own scoring.
    const auto scores = [](const std::string& fen) {
        const int side = set_up(fen);
        const int full = prepared_score(side);
        return std::pair(full, static_score(side, opponent_of[side], 1, -32000, 32000));
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        const auto score = scores(fen);
        const std::string twin = mirror_fen(fen);
        SCOPED_TRACE(twin);
        EXPECT_EQ(scores(twin), score);
    }
}

}  // namespace
