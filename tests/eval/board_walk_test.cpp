// SPDX-License-Identifier: GPL-3.0-or-later
// The attack words that build_attacks puts together from its square sets must equal, square by
// square, the count of the side's men that attack the square with their class bits ORed above it,
// found by walking the board: over a few hundred random games with take-backs, and on a board
// where sixteen men attack one square, so that every digit of the count is used. In the same games
// the path of every pawn to the last rank, which the scoring finds from square sets, must be what a
// walk along the file over the attack words finds, and the scan of every bishop and rook (the empty
// squares it reaches, also behind a first man, its pins, discovered attacks and king-zone squares)
// what a walk along its lines finds; and whether a man other than a pawn or king is trapped, what a
// walk over the squares it attacks finds.
#include "tests/support/board_walk.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "eval/position_score.h"
#include "eval/slider_scan.h"
#include "eval/stage.h"
#include "position/attacks.h"
#include "position/board_model.h"
#include "position/game_record.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "tests/eval/eval_fixture.h"
#include "tests/support/random_games.h"
#include "tests/support/random_numbers.h"
#include "tests/support/squares.h"

namespace {

// Both sides' words from build_attacks against the walked ones.
void expect_words_match_board(const std::string& where) {
    for (int side = WHITE; side <= BLACK; side++) {
        attack_words words{};
        build_attacks(side, words);
        for (int target = 0; target < SQUARE_COUNT; target++) {
            int count = 0;
            int classes = 0;
            for (int s = 0; s < SQUARE_COUNT; s++) {
                if (position.board[s].side != side || !walk_attacks(s, target, side)) continue;
                count++;
                classes |= attack_bits[position.board[s].kind];
            }
            ASSERT_EQ(words[target], count | classes)
                << where << ", " << square_names[target].data() << " by side " << side;
        }
    }
}

// The path of every pawn, with each side to move, against a walk along its file over the words.
void expect_pawn_paths_match_board(const std::string& where) {
    for (int side = WHITE; side <= BLACK; side++) build_attacks(side, eval_tables.attack_map[side]);
    std::array<square_set, 2> pawn_attacks{};
    for (int s = 0; s < SQUARE_COUNT; s++) {
        if (position.board[s].kind != PAWN) continue;
        const int c = position.board[s].side;
        for (int t = 0; t < SQUARE_COUNT; t++) {
            if (walk_attacks(s, t, c)) pawn_attacks[c] |= square_bit(t);
        }
    }
    for (int sq = 0; sq < SQUARE_COUNT; sq++) {
        if (position.board[sq].kind != PAWN) continue;
        const int c = position.board[sq].side;
        const int e = opponent_of[c];
        const attack_words& theirs = eval_tables.attack_map[e];
        const int forward = c == WHITE ? 8 : -8;
        for (int side = WHITE; side <= BLACK; side++) {
            int path = (theirs[sq] != 0 && side == e) ? 1 : 0;
            for (int u = sq + forward; u >= 0 && u < SQUARE_COUNT; u += forward) {
                if (theirs[u] >= PAWN_ATTACK) {
                    path = 2;
                    break;
                }
                if (theirs[u] > 0 || position.board[u].kind != NO_PIECE) path = 1;
            }
            ASSERT_EQ(passed_pawn_path(sq, c, side, pawn_attacks[e]), path)
                << where << ", pawn on " << square_names[sq].data() << ", side " << side << " to move";
        }
    }
}

// What the scan of the slider of kind on sq adds, found by walking its lines square by square.
struct walked_scan {
    int v = 0;           // pin, discovery and king-zone terms
    int count = 0;       // empty squares reached
    int enemy_hung = 0;  // pinned men found loose
};

walked_scan walk_scan(int sq, int kind) {
    const int c = position.board[sq].side;
    const int e = opponent_of[c];
    walked_scan w;
    square_set seen = 0;
    const int steps[2][4][2] = {{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    for (const auto& step : steps[kind == ROOK ? 1 : 0]) {
        int first = -1;
        int second = -1;
        int f = file_of(sq) + step[0];
        int r = rank_of(sq) + step[1];
        for (; on_board(f, r); f += step[0], r += step[1]) {
            const int u = square_at(r, f);
            seen |= square_bit(u);
            if (position.board[u].kind == NO_PIECE) {
                w.count++;
                continue;
            }
            if (first < 0) {
                first = u;
                if (position.board[u].kind == PAWN || position.board[u].kind == KING) break;
            } else {
                second = u;
                break;
            }
        }
        if (second < 0) continue;
        const attack_words& theirs = eval_tables.attack_map[e];
        if (position.board[second].side == e && (position.board[second].kind > kind || theirs[second] == 0)) {
            if (position.board[first].side == e) {
                w.v += eval_stage.w_pin;
                if (theirs[first] == 0 ||
                    attack_bits[position.board[first].kind] + 1 < eval_tables.attack_map[c][first])
                    w.enemy_hung++;
            } else {
                w.v += eval_stage.w_discovery;
            }
        }
    }
    for (int u = 0; u < SQUARE_COUNT; u++) {
        if ((seen & square_bit(u)) != 0) w.v += eval_tables.king_zone[c][u];
    }
    return w;
}

// Whether the man (not a pawn, not a king) on sq has no square to go to that the enemy does not
// attack, nor a capture of a man at least as valuable, by walking the squares it attacks.
int walk_trapped(int sq) {
    const int c = position.board[sq].side;
    const int kind = position.board[sq].kind;
    const attack_words& theirs = eval_tables.attack_map[opponent_of[c]];
    for (int u = 0; u < SQUARE_COUNT; u++) {
        if (!walk_attacks(sq, u, c) || position.board[u].side == c) continue;
        if (theirs[u] == 0 || position.board[u].kind >= kind) return 0;
    }
    return 1;
}

// Every bishop's and rook's scan against the walk, with the root's tables of this position, and
// whether each knight, bishop, rook and queen is trapped.
void expect_slider_scans_match_board(const std::string& where) {
    prepare_evaluation();
    for (int sq = 0; sq < SQUARE_COUNT; sq++) {
        const int kind = position.board[sq].kind;
        if (kind >= KNIGHT && kind <= QUEEN) {
            ASSERT_EQ(trapped(sq, kind), walk_trapped(sq)) << where << ", " << square_names[sq].data();
        }
        if (kind != BISHOP && kind != ROOK) continue;
        const int e = opponent_of[position.board[sq].side];
        const walked_scan expected = walk_scan(sq, kind);
        eval_score.hung_count = {};
        int v = 0;
        int count = 0;
        slider_scan(sq, v, count);
        ASSERT_EQ(v, expected.v) << where << ", " << square_names[sq].data();
        ASSERT_EQ(count, expected.count) << where << ", " << square_names[sq].data();
        ASSERT_EQ(eval_score.hung_count[e], expected.enemy_hung) << where << ", " << square_names[sq].data();
    }
}

// Random legal moves from fen, a move taken back now and then.
void play_random_game(random_numbers& random, const char* fen, int plies, int game) {
    std::array<int, MAX_PLY> made{};
    int side = set_up(fen);
    reset_game_record();
    int ply = 1;
    ply_first[1] = 0;
    for (int n = 0; n < plies && ply < MAX_PLY - 1; n++) {
        const std::string where = "game " + std::to_string(game) + " ply " + std::to_string(n);
        if (ply > 1 && random.next(8) == 0) {
            ply--;
            side = opponent_of[side];
            retract_move(side, move_buffer[made[ply]]);
            expect_words_match_board(where + " after a take-back");
            if (::testing::Test::HasFatalFailure()) return;
            continue;
        }
        list_moves(side, ply);
        made[ply] = make_random_legal_move(random, side, ply);
        if (made[ply] < 0) return;
        expect_words_match_board(where);
        if (::testing::Test::HasFatalFailure()) return;
        expect_pawn_paths_match_board(where);
        if (::testing::Test::HasFatalFailure()) return;
        expect_slider_scans_match_board(where);
        if (::testing::Test::HasFatalFailure()) return;
        ply++;
        side = opponent_of[side];
    }
}

TEST(board_walk, sixteen_attackers_of_one_square) {
    // Eight knights, four bishops, three queens and the king all attack e4.
    set_up("4Q3/1B5B/3N1N2/2N3N1/Q6Q/2N1K1N1/3N1N2/kB5B w - -");
    attack_words words{};
    build_attacks(WHITE, words);
    EXPECT_EQ(words["e4"_sq],
              16 | attack_bits[KNIGHT] | attack_bits[BISHOP] | attack_bits[QUEEN] | attack_bits[KING]);
    expect_words_match_board("sixteen attackers");
}

TEST(board_walk, random_games_match_a_walk_over_the_board_as_do_pawn_paths_and_slider_scans) {
    const char* const starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "4k3/1P4P1/8/3pP3/8/8/1p4p1/4K3 w - d6 0 1",
    };
    random_numbers random;
    int game = 0;
    for (int round = 0; round < 25; round++) {
        for (const char* fen : starts) {
            play_random_game(random, fen, 40, game++);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
