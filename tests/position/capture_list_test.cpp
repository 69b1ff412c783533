// SPDX-License-Identifier: GPL-3.0-or-later
// The quiescence list, which list_captures finds from square sets, must hold exactly the entries
// that a plain walk of the ray tables gives, in the same order, with the same scores, flags and
// pick keys, in every position of a few hundred random games with take-backs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/move_ordering.h"
#include "tests/position/position_fixture.h"
#include "tests/support/random_games.h"
#include "tests/support/random_numbers.h"
#include "tools/ochess_tool/position_setup.h"

namespace {

using capture_list_test = position_test;

// The captures and queen promotions of side, walked man by man from slot 0 (the king) up along the
// ray tables: sliders along their rays to the first man of each, pawns about to promote to their
// two capture squares and the square ahead, every other man along the links of its targets.
std::vector<move_node> walked_captures(int side) {
    const position_data& p = position;
    const int opponent = opponent_of[side];
    std::vector<move_node> list;
    const auto add = [&](int from, int to, int score, int flags) {
        list.push_back({static_cast<int16_t>(from), static_cast<int16_t>(to), static_cast<int16_t>(score), 0,
                        static_cast<uint16_t>(flags)});
    };
    const auto score_of = [&](int from, int to) {
        return piece_value[p.board[to].kind] + p.board[to].value - p.board[from].kind;
    };
    for (int slot = 0; slot <= p.last_slot[side]; slot++) {
        const int s = p.piece_squares[side][slot];
        const int kind = p.board[s].kind;
        const int type = ray_type[side][kind];
        if (is_slider[kind]) {
            for (int u = ray_continue[type][s][s]; u != s;) {
                if (p.board[u].kind == NO_PIECE) {
                    u = ray_continue[type][s][u];
                    continue;
                }
                if (p.board[u].side == opponent) add(s, u, score_of(s, u), CAPTURING);
                u = ray_break[type][s][u];
            }
        } else if (kind == PAWN && rank_of(s) == seventh_rank[side]) {
            for (int c = ray_break[type][s][s]; c != s; c = ray_break[type][s][c]) {
                if (p.board[c].side == opponent)
                    add(s, c, QUIET_PROMOTION_SCORE, CAPTURING | PROMOTION | QUEEN);
            }
            const int u = ray_continue[type][s][s];
            if (p.board[u].kind == NO_PIECE) add(s, u, QUIET_PROMOTION_SCORE, PROMOTION | QUEEN);
        } else {
            for (int c = ray_break[type][s][s]; c != s; c = ray_break[type][s][c]) {
                if (p.board[c].side == opponent) add(s, c, score_of(s, c), CAPTURING);
            }
        }
    }
    return list;
}

void expect_captures_as_walked(int side, int ply, const std::string& where) {
    const std::vector<move_node> walked = walked_captures(side);
    list_captures(side, opponent_of[side], ply);
    const int first = ply_first[ply];
    ASSERT_EQ(ply_first[ply + 1] - first, static_cast<int>(walked.size())) << where;
    for (int k = 0; k < static_cast<int>(walked.size()); k++) {
        ASSERT_EQ(move_buffer[first + k], walked[k]) << where << " entry " << k;
        ASSERT_EQ(pick_keys[first + k], pick_key(walked[k].score, first + k)) << where << " entry " << k;
    }
}

TEST_F(capture_list_test, random_games_list_the_captures_a_ray_walk_finds) {
    // Openings, a middle game full of captures, and endgames where promotions come quickly.
    const char* const starts[] = {
        START_FEN,
        KIWIPETE_FEN,
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "4k3/1P4P1/8/3pP3/8/8/1p4p1/4K3 w - d6 0 1",
        "n1n4k/PPPP4/8/8/8/8/4pppp/K5N1 w - - 0 1",
    };
    random_numbers random;
    int game = 0;
    for (int round = 0; round < 40; round++) {
        for (const char* fen : starts) {
            int side = WHITE;
            std::string error;
            ASSERT_TRUE(setup_position_from_fen(fen, side, error)) << error;
            // Positional scores on every square, so that the victims' scores tell entries apart.
            for (int s = 0; s < SQUARE_COUNT; s++)
                position.board[s].value = static_cast<int16_t>(random.next(200));
            std::vector<int> made;
            ply_first[1] = 0;
            for (int n = 0; n < 40 && static_cast<int>(made.size()) < MAX_PLY - 3; n++) {
                const int ply = static_cast<int>(made.size()) + 1;
                const std::string where = "game " + std::to_string(game) + " ply " + std::to_string(n);
                expect_captures_as_walked(side, ply, where);
                if (HasFatalFailure()) return;
                if (ply > 1 && random.next(6) == 0) {
                    side = opponent_of[side];
                    retract_move(side, move_buffer[made.back()]);
                    made.pop_back();
                    continue;
                }
                list_moves(side, ply);
                const int chosen = make_random_legal_move(random, side, ply);
                if (chosen < 0) break;
                made.push_back(chosen);
                side = opponent_of[side];
            }
            game++;
        }
    }
}

}  // namespace
