// SPDX-License-Identifier: GPL-3.0-or-later
// Making, taking back and trying moves over random games with take backs, against a plain board
// that a test-only walk moves by the rules: the squares, the en passant square, the touch counts
// and the castled flags after every move and every take back, and at every position a trial of
// each listed move that answers as the plain board does and leaves the engine exactly as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "tests/position/position_fixture.h"
#include "tests/support/random_numbers.h"
#include "tools/ochess_tool/position_setup.h"

namespace {

using move_trial_test = position_test;

// The board as the rules move it, with nothing derived.
struct plain_board {
    square_table kind{};
    square_table side{};
    square_table touch{};
    side_pair castled{};
    int ep = -1;

    static plain_board of_position() {
        plain_board b;
        b.kind = position.kinds();
        b.side = position.sides();
        b.touch = position.touch_count;
        b.castled = position.castled_flag;
        b.ep = position.ep_target;
        return b;
    }

    void put(int square, int piece, int owner) {
        kind[square] = static_cast<int16_t>(piece);
        side[square] = static_cast<int16_t>(owner);
    }

    // The board after node, a move of mover.
    plain_board after(int mover, const move_node& node) const {
        plain_board b = *this;
        const int from = node.from;
        const int to = node.to;
        b.ep = -1;
        if ((node.flags & CASTLING) != 0) {
            const int rook_from = to > from ? from + 3 : from - 4;
            const int rook_to = to > from ? to - 1 : to + 1;
            b.put(to, KING, mover);
            b.put(from, NO_PIECE, NEUTRAL);
            b.put(rook_to, ROOK, mover);
            b.put(rook_from, NO_PIECE, NEUTRAL);
            b.touch[from]++;
            b.touch[rook_from]++;
            b.castled[mover] = 1;
            return b;
        }
        if (b.kind[to] != NO_PIECE) b.touch[to]++;
        const int piece = (node.flags & PROMOTION) != 0 ? (node.flags & PROMO_KIND) : b.kind[from];
        if (b.kind[from] == PAWN && (to - from == 16 || from - to == 16)) b.ep = (from + to) / 2;
        b.put(to, piece, mover);
        b.put(from, NO_PIECE, NEUTRAL);
        if ((node.flags & EN_PASSANT) != 0) b.put(to > from ? to - 8 : to + 8, NO_PIECE, NEUTRAL);
        b.touch[from]++;
        return b;
    }

    // Whether a man of attacker attacks target, by walking the board.
    bool attacked(int target, int attacker) const {
        for (int s = 0; s < SQUARE_COUNT; s++) {
            if (side[s] != attacker) continue;
            const int df = file_of(target) - file_of(s);
            const int dr = rank_of(target) - rank_of(s);
            const int adf = df < 0 ? -df : df;
            const int adr = dr < 0 ? -dr : dr;
            const int piece = kind[s];
            bool reaches = false;
            if (piece == PAWN) {
                reaches = adf == 1 && dr == (attacker == WHITE ? 1 : -1);
            } else if (piece == KNIGHT) {
                reaches = (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
            } else if (piece == KING) {
                reaches = adf <= 1 && adr <= 1 && (adf | adr) != 0;
            } else {
                const bool diagonal = adf == adr && adf != 0;
                const bool straight = (df == 0) != (dr == 0);
                if ((diagonal && piece != ROOK) || (straight && piece != BISHOP)) {
                    const int step = (dr > 0 ? 8 : dr < 0 ? -8 : 0) + (df > 0 ? 1 : df < 0 ? -1 : 0);
                    int at = s + step;
                    while (at != target && kind[at] == NO_PIECE) at += step;
                    reaches = at == target;
                }
            }
            if (reaches) return true;
        }
        return false;
    }

    // Whether mover's king is left attacked by node.
    bool leaves_king_attacked(int mover, const move_node& node) const {
        const plain_board b = after(mover, node);
        for (int s = 0; s < SQUARE_COUNT; s++) {
            if (b.kind[s] == KING && b.side[s] == mover) return b.attacked(s, opponent_of[mover]);
        }
        return true;
    }
};

void expect_position_is(const plain_board& b, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(position.kinds(), b.kind);
    ASSERT_EQ(position.sides(), b.side);
    ASSERT_EQ(position.touch_count, b.touch);
    ASSERT_EQ(position.castled_flag, b.castled);
    ASSERT_EQ(position.ep_target, b.ep);
}

// Every listed move of the position tried: the answer of the plain board, and the engine left as
// it was to the last field.
void expect_trials_leave_no_trace(int side, int ply, const plain_board& b, const std::string& where) {
    SCOPED_TRACE(where);
    const position_data before = position;
    const piece_count_data counts = piece_counts;
    const int16_t from = last_from;
    const int16_t to = last_to;
    const int16_t gain = move_gain;
    const int16_t played = last_played;
    const game_entry past = game_record[last_played + 1];
    for (int i = ply_first[ply]; i < ply_first[ply + 1]; i++) {
        const move_node node = move_buffer[i];
        ASSERT_EQ(try_move(side, node), !b.leaves_king_attacked(side, node))
            << square_names[node.from].data() << square_names[node.to].data();
        ASSERT_EQ(position, before);
        ASSERT_EQ(piece_counts, counts);
        ASSERT_EQ(last_from, from);
        ASSERT_EQ(last_to, to);
        ASSERT_EQ(move_gain, gain);
        ASSERT_EQ(last_played, played);
        ASSERT_EQ(game_record[last_played + 1], past);
        ASSERT_EQ(game_record[last_played + 1].ep_before, past.ep_before);
    }
}

void play_random_game(random_numbers& random, const char* fen, int plies, int game) {
    int side = WHITE;
    std::string error;
    ASSERT_TRUE(setup_position_from_fen(fen, side, error)) << error;
    std::vector<plain_board> boards = {plain_board::of_position()};
    std::vector<int> made;  // the buffer index of the move made at each ply
    ply_first[1] = 0;
    for (int n = 0; n < plies && static_cast<int>(made.size()) < MAX_PLY - 2; n++) {
        const std::string where = "game " + std::to_string(game) + " ply " + std::to_string(n);
        const int ply = static_cast<int>(made.size()) + 1;
        if (!made.empty() && random.next(6) == 0) {
            side = opponent_of[side];
            retract_move(side, move_buffer[made.back()]);
            made.pop_back();
            boards.pop_back();
            expect_position_is(boards.back(), where + " after a take back");
            if (::testing::Test::HasFatalFailure()) return;
            continue;
        }
        list_moves(side, ply);
        expect_trials_leave_no_trace(side, ply, boards.back(), where);
        if (::testing::Test::HasFatalFailure()) return;
        std::vector<int> legal;
        for (int i = ply_first[ply]; i < ply_first[ply + 1]; i++) {
            if (!boards.back().leaves_king_attacked(side, move_buffer[i])) legal.push_back(i);
        }
        if (legal.empty()) return;
        const int i = legal[random.next(static_cast<int>(legal.size()))];
        boards.push_back(boards.back().after(side, move_buffer[i]));
        apply_move(side, move_buffer[i]);
        made.push_back(i);
        expect_position_is(boards.back(), where);
        if (::testing::Test::HasFatalFailure()) return;
        side = opponent_of[side];
    }
}

TEST_F(move_trial_test, random_games_with_take_backs_follow_the_plain_board) {
    // Openings with castlings and en passant captures, and endgames where promotions come quickly.
    const char* const starts[] = {
        START_FEN,
        KIWIPETE_FEN,
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "4k3/1P4P1/8/3pP3/8/8/1p4p1/4K3 w - d6 0 1",
    };
    random_numbers random;
    int game = 0;
    for (int round = 0; round < 25; round++) {
        for (const char* fen : starts) {
            play_random_game(random, fen, 60, game++);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
