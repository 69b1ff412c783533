// SPDX-License-Identifier: GPL-3.0-or-later
// What make and unmake keep up to date move by move must equal what the board says after every
// move and every take-back of a few hundred random games: the piece lists and the slots the
// square records name, the square sets of each side and kind, the attack tests that read them,
// and the evaluation's sets of attacked squares, checked against a plain walk over the board; and
// the move list without ordering scores against list_moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "eval/stage.h"
#include "position/attacks.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "tests/position/position_fixture.h"
#include "tests/support/board_walk.h"
#include "tests/support/random_games.h"
#include "tests/support/random_numbers.h"
#include "tools/ochess_tool/position_setup.h"

namespace {

using incremental_state_test = position_test;

bool walk_is_attacked(int target, int side) {
    for (int s = 0; s < SQUARE_COUNT; s++) {
        if (position.board[s].side == side && walk_attacks(s, target, side)) return true;
    }
    return false;
}

// The first man from target through gap, by walking; -1 when there is none or no such line.
int walk_first_man(int gap, int target) {
    const int df = file_of(gap) - file_of(target);
    const int dr = rank_of(gap) - rank_of(target);
    const int adf = df < 0 ? -df : df;
    const int adr = dr < 0 ? -dr : dr;
    if (gap == target || !(adf == adr || df == 0 || dr == 0)) return -1;
    const int sf = df > 0 ? 1 : (df < 0 ? -1 : 0);
    const int sr = dr > 0 ? 1 : (dr < 0 ? -1 : 0);
    for (int f = file_of(target) + sf, r = rank_of(target) + sr; on_board(f, r); f += sf, r += sr) {
        if (position.board[square_at(r, f)].kind != NO_PIECE) return square_at(r, f);
    }
    return -1;
}

// The square sets against the board, and every attack test on every square for both sides.
void expect_state_matches_board(const std::string& where) {
    SCOPED_TRACE(where);
    std::array<square_set, 2> sides{};
    std::array<square_set, KIND_COUNT> kinds{};
    for (int s = 0; s < SQUARE_COUNT; s++) {
        if (position.board[s].kind == NO_PIECE) continue;
        sides[position.board[s].side] |= square_bit(s);
        kinds[position.board[s].kind] |= square_bit(s);
    }
    ASSERT_EQ(position.side_squares, sides);
    ASSERT_EQ(position.kind_squares, kinds);
    // Each square's record names the slot that holds it in its side's list, and the lists hold
    // exactly the occupied squares, the kings in slot 0.
    for (int side = WHITE; side <= BLACK; side++) {
        square_set listed = 0;
        for (int slot = 0; slot <= position.last_slot[side]; slot++) {
            const int s = position.piece_squares[side][slot];
            ASSERT_EQ(position.board[s].side, side) << "slot " << slot;
            ASSERT_EQ(position.board[s].slot, slot) << square_names[s].data();
            listed |= square_bit(s);
        }
        ASSERT_EQ(listed, sides[side]);
        ASSERT_EQ(position.board[position.piece_squares[side][0]].kind, KING);
    }
    for (int side = WHITE; side <= BLACK; side++) {
        for (int target = 0; target < SQUARE_COUNT; target++) {
            ASSERT_EQ(is_attacked(target, side) != 0, walk_is_attacked(target, side))
                << square_names[target].data() << " by side " << side;
        }
        // The sets behind the attack words: by square, the men of side that attack it.
        build_attacks(side, eval_tables.attack_map[side]);
        attack_sets walked;
        for (int target = 0; target < SQUARE_COUNT; target++) {
            int count = 0;
            for (int s = 0; s < SQUARE_COUNT; s++) {
                if (position.board[s].side != side || !walk_attacks(s, target, side)) continue;
                count++;
                const square_set bit = square_bit(target);
                switch (position.board[s].kind) {
                    case KNIGHT:
                        walked.knights |= bit;
                        break;
                    case BISHOP:
                        walked.bishops |= bit;
                        break;
                    case ROOK:
                        walked.rooks |= bit;
                        break;
                    case QUEEN:
                        walked.queens |= bit;
                        break;
                    default:
                        break;
                }
            }
            if (count > 0) walked.any |= square_bit(target);
            if (count > 1) walked.several |= square_bit(target);
        }
        ASSERT_EQ(eval_tables.attack_squares[side], walked) << "side " << side;
        // man_attacks and line_attacks from the last move's squares towards both kings.
        for (int k = WHITE; k <= BLACK; k++) {
            const int king = position.piece_squares[k][0];
            if (last_to >= 0 && position.board[last_to].kind != NO_PIECE) {
                ASSERT_EQ(man_attacks(last_to, king, side) != 0, walk_attacks(last_to, king, side));
            }
            if (last_from >= 0) {
                const int first = walk_first_man(last_from, king);
                const bool expected = first >= 0 && position.board[first].side == side &&
                                      position.board[first].kind != PAWN &&
                                      position.board[first].kind != KING && walk_attacks(first, king, side);
                ASSERT_EQ(line_attacks(last_from, king, side) != 0, expected);
            }
        }
    }
}

// Plays random legal moves, checking after each move and each take-back; takes a move back now
// and then so that the lists and sets are also exercised on the way back.
void play_random_game(random_numbers& random, const char* fen, int plies, int game) {
    std::array<int, MAX_PLY> made{};
    int side = WHITE;
    std::string error;
    ASSERT_TRUE(setup_position_from_fen(fen, side, error)) << error;
    int ply = 1;
    ply_first[1] = 0;
    for (int n = 0; n < plies && ply < MAX_PLY - 1; n++) {
        const std::string where = "game " + std::to_string(game) + " ply " + std::to_string(n);
        if (ply > 1 && random.next(8) == 0) {
            // Take the last move back.
            ply--;
            side = opponent_of[side];
            const int i = made[ply];
            retract_move(side, move_buffer[i]);
            expect_state_matches_board(where + " after a take-back");
            if (::testing::Test::HasFatalFailure()) return;
            continue;
        }
        list_moves(side, ply);
        const int first = ply_first[ply];
        const int count = ply_first[ply + 1] - first;
        // The list without ordering scores holds the same moves with the same flags in the same order.
        std::vector<move_node> scored(&move_buffer[first], &move_buffer[first] + count);
        list_unscored_moves(side, ply);
        ASSERT_EQ(ply_first[ply + 1] - first, count) << where;
        for (int k = 0; k < count; k++) {
            const move_node& m = move_buffer[first + k];
            ASSERT_TRUE(m.from == scored[k].from && m.to == scored[k].to && m.flags == scored[k].flags)
                << where << " entry " << k;
        }
        made[ply] = make_random_legal_move(random, side, ply);
        if (made[ply] < 0) return;
        expect_state_matches_board(where);
        if (::testing::Test::HasFatalFailure()) return;
        ply++;
        side = opponent_of[side];
    }
}

TEST_F(incremental_state_test, random_games_keep_the_sets_and_attack_tests_right) {
    // Openings with every kind of move, and endgames where promotions come quickly.
    const char* const starts[] = {
        START_FEN,
        KIWIPETE_FEN,
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "4k3/1P4P1/8/3pP3/8/8/1p4p1/4K3 w - d6 0 1",
    };
    random_numbers random;
    int game = 0;
    for (int round = 0; round < 60; round++) {
        for (const char* fen : starts) {
            play_random_game(random, fen, 40, game++);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
