// SPDX-License-Identifier: GPL-3.0-or-later
// A full-width node's list may begin with its best capture alone and be completed after that
// capture has been searched. Whatever the search below changed meanwhile (history counters, the
// order of the piece lists after captures taken back, the last move, the en passant square, the
// buffer above the list), the completed list must be the one list_moves gives, with the first pick
// made; and a list begun whole must be list_moves' own. Checked on positions of random games with
// random history counters and killers.
#include "position/move_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "position/attacks.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "position/move_ordering.h"
#include "search/alpha_beta.h"
#include "tests/search/search_fixture.h"
#include "tests/support/random_numbers.h"
#include "tools/ochess_tool/position_setup.h"

namespace {

using move_lists_test = search_test;

constexpr int PLY = 3;  // the ply of the node whose list is checked

// Random counters for both sides and random killers, some of them captures on the board.
void scramble_ordering(random_numbers& random) {
    reset_move_ordering();
    for (int side = WHITE; side <= BLACK; side++) {
        for (auto& counter : ordering.history[side])
            counter = static_cast<uint8_t>(random.next(4) == 0 ? random.next(256) : 0);
    }
    const auto some_move = [&random]() {
        return random.next(3) == 0 ? NO_MOVE : make_move_code(random.next(64), random.next(64));
    };
    for (int p = 0; p < MAX_PLY; p++) {
        ordering.killer_1[p] = some_move();
        ordering.killer_2[p] = some_move();
        ordering.killer_3[p] = some_move();
        ordering.mate_killer[p] = random.next(4) == 0 ? some_move() : NO_MOVE;
    }
    ordering.reply_hint = random.next(8) == 0 ? some_move() : NO_MOVE;
}

// Plays, below the begun list's first move, what a search might: further moves of both sides made
// and taken back (captures among them, which change the order of the piece lists), history
// counters raised at deeper full-width nodes, and lists written above the begun one.
void disturb_below(random_numbers& random, int side, int ply, int depth) {
    if (depth == 0) return;
    list_moves(side, ply);
    const int count = ply_first[ply + 1] - ply_first[ply];
    if (count == 0) return;
    for (int n = 0; n < 3; n++) {
        const int index = ply_first[ply] + random.next(count);
        const move_node node = move_buffer[index];
        apply_move(side, node);
        if (is_attacked(position.piece_squares[side][0], opponent_of[side]) == 0)
            disturb_below(random, opponent_of[side], ply + 1, depth - 1);
        retract_move(side, node);
        record_best_move(side, ply, 1 + random.next(4), node, random.next(200) - 100, 0);
    }
}

TEST_F(move_lists_test, a_completed_list_is_list_moves_list_with_the_first_pick_made) {
    const char* const starts[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
        "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
        "4k3/1P4P1/8/3pP3/8/8/1p4p1/4K3 w - d6 0 1",
    };
    random_numbers random{7};
    int begun_alone = 0;
    int begun_whole = 0;
    for (int round = 0; round < 400; round++) {
        int side = WHITE;
        std::string error;
        ASSERT_TRUE(setup_position_from_fen(starts[round % 5], side, error)) << error;
        // A few random legal moves into the game.
        ply_first[1] = 0;
        const int plies = random.next(6);
        for (int n = 0; n < plies; n++) {
            list_moves(side, 1);
            const int count = ply_first[2] - ply_first[1];
            bool moved = false;
            for (int k = 0; k < count && !moved; k++) {
                const move_node node = move_buffer[ply_first[1] + (k + random.next(count)) % count];
                apply_move(side, node);
                moved = is_attacked(position.piece_squares[side][0], opponent_of[side]) == 0;
                if (!moved) retract_move(side, node);
            }
            if (!moved) break;
            side = opponent_of[side];
        }
        SCOPED_TRACE("round " + std::to_string(round));
        scramble_ordering(random);
        ply_first[PLY] = 40;
        const int first = ply_first[PLY];
        const position_data board = position;

        // The list list_moves gives, and the first pick made from it.
        list_moves(side, PLY);
        std::vector<move_node> expected(move_buffer.begin() + first,
                                        move_buffer.begin() + ply_first[PLY + 1]);
        pick_best(first, ply_first[PLY + 1] - 1);
        std::vector<move_node> picked(move_buffer.begin() + first, move_buffer.begin() + ply_first[PLY + 1]);

        begin_move_list(side, PLY);
        const int begun_end = ply_first[PLY + 1];
        if (begun_end - first != 1 || expected.size() == 1) {
            // Begun whole (or a list of one): list_moves' own list.
            begun_whole++;
            ASSERT_EQ(std::vector<move_node>(move_buffer.begin() + first, move_buffer.begin() + begun_end),
                      expected);
            complete_move_list(side, PLY, begun_end - 1, true);
            continue;
        }
        begun_alone++;
        ASSERT_EQ(move_buffer[first], picked[0]);

        // The first move searched: below it anything may change.
        const move_node node = move_buffer[first];
        apply_move(side, node);
        disturb_below(random, opponent_of[side], PLY + 1, 2);
        retract_move(side, node);
        move_buffer[first].score = 77;
        move_buffer[first].reply = make_move_code(1, 2);
        move_buffer[first].flags |= DECIDED;
        ordering.reply_hint = make_move_code(3, 4);

        const int last = complete_move_list(side, PLY, first, true);
        ASSERT_EQ(last, first + static_cast<int>(picked.size()) - 1);
        picked[0] = move_buffer[first];
        EXPECT_EQ(move_buffer[first].score, 77);
        EXPECT_EQ(std::vector<move_node>(move_buffer.begin() + first, move_buffer.begin() + last + 1),
                  picked);
        for (int i = first + 1; i <= last; i++) ASSERT_EQ(pick_keys[i], pick_key(move_buffer[i].score, i));
        // The board is as it was but for the order of the piece lists.
        EXPECT_EQ(position.kinds(), board.kinds());
        EXPECT_EQ(position.sides(), board.sides());
    }
    // Both ways of beginning a list were seen often.
    EXPECT_GT(begun_alone, 100);
    EXPECT_GT(begun_whole, 50);
}

}  // namespace
