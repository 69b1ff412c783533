// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/move_generation.h"

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "position/make_unmake.h"
#include "tests/position/position_fixture.h"

namespace {

using move_generation_test = position_test;

// pick_best takes the earliest of equal scores, so the order of this list decides between moves
// that score alike.
TEST_F(move_generation_test, initial_move_order_follows_the_slots_downwards) {
    const int side = set_fen(START_FEN);
    list_moves(side, 1);
    EXPECT_EQ(list_text(1),
              "h2h3 h2h4 g2g3 g2g4 f2f3 f2f4 e2e3 e2e4 d2d3 d2d4 c2c3 c2c4 b2b3 b2b4 a2a3 a2a4 "
              "g1f3 g1h3 b1a3 b1c3");
    // The pawns hold slots 8 to 15 and the knights 2 and 6 after the set-up.
    EXPECT_EQ(position.board[sq("h2")].slot, 15);
    // The king on e1 takes slot 0, so a1 gets 1 and b1 gets 2.
    EXPECT_EQ(position.board[sq("b1")].slot, 2);
    EXPECT_EQ(position.board[sq("g1")].slot, 6);
}

TEST_F(move_generation_test, blocked_pawn_has_no_forward_move) {
    // e2 blocked on e3: no e2e3 and no double step over the blocker; d2 blocked on d4 only.
    const int side = set_fen("4k3/8/8/8/3n4/4n3/3PP3/4K3 w - - 0 1");
    list_moves(side, 1);
    EXPECT_EQ(find_move(1, sq("e2"), sq("e3")), -1);
    EXPECT_EQ(find_move(1, sq("e2"), sq("e4")), -1);
    EXPECT_NE(find_move(1, sq("d2"), sq("d3")), -1);
    EXPECT_EQ(find_move(1, sq("d2"), sq("d4")), -1);
    // The knight that blocks the e-pawn can still be taken diagonally by its neighbour.
    EXPECT_NE(find_move(1, sq("d2"), sq("e3")), -1);
}

TEST_F(move_generation_test, en_passant_is_listed_by_list_moves_only) {
    int side = set_fen("4k3/4p3/8/3P4/8/8/8/4K3 b - - 0 1");
    // The node is built by hand with its flags 0: apply_move must recognise the double step from
    // the move itself.
    move_node push{static_cast<int16_t>(sq("e7")), static_cast<int16_t>(sq("e5")), 0, 0, 0};
    apply_move(side, push);
    EXPECT_EQ(position.ep_target, sq("e6"));
    side = WHITE;
    list_moves(side, 1);
    const int i = find_move(1, sq("d5"), sq("e6"));
    ASSERT_NE(i, -1);
    // Both flags are set although the target square is empty.
    EXPECT_EQ(move_buffer[i].flags, CAPTURING | EN_PASSANT);
    // This writes over the list of the same ply, so the search below sees the captures alone.
    list_captures(side, BLACK, 1);
    EXPECT_EQ(find_move(1, sq("d5"), sq("e6")), -1);
}

TEST_F(move_generation_test, promotions_queen_only_in_captures_all_kinds_in_moves) {
    const int side = set_fen("n3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    list_captures(side, BLACK, 1);
    // Two entries are read below. The quiet push to b8 belongs to the capture list because it
    // promotes.
    ASSERT_EQ(ply_first[2] - ply_first[1], 2);
    const move_node& take = move_buffer[ply_first[1]];
    const move_node& push = move_buffer[ply_first[1] + 1];
    // The capture stands before the push here; in the list_moves text at the end of the test the
    // push comes first.
    EXPECT_EQ(take.to, sq("a8"));
    EXPECT_EQ(take.flags, 0x020D);
    // The knight on a8 adds nothing: its 350 is left out and the capture scores the same 1100 as
    // the push.
    EXPECT_EQ(take.score, 1100);
    EXPECT_EQ(push.to, sq("b8"));
    EXPECT_EQ(push.flags, 0x000D);
    EXPECT_EQ(push.score, 1100);

    list_moves(side, 1);
    // The pawn is in the highest slot: its moves come first, the capture before the push, and
    // each as queen, knight, rook, bishop.
    EXPECT_EQ(list_text(1), "b7b8q b7b8n b7b8r b7b8b b7a8q b7a8n b7a8r b7a8b e1f1 e1e2 e1d1 e1d2 e1f2");
}

TEST_F(move_generation_test, castling_offered) {
    struct castling_case {
        const char* name;
        const char* fen;
        bool king_side;
        bool queen_side;
    };
    // The last two rows keep the Q in the FEN with no white rook on a1, so the answer has to
    // depend on the piece standing there and not on the letter alone.
    const castling_case cases[] = {
        {"both free", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
        {"no rights", "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", false, false},
        {"king in check", "r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", false, false},
        {"king passes an attacked f1", "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", false, true},
        {"king lands on an attacked c1", "r3k2r/8/8/8/8/8/2r5/R3K2R w KQkq - 0 1", true, false},
        {"b1 occupied", "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", true, false},
        {"b1 attacked is allowed", "r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", true, true},
        {"rook captured on a1", "r3k2r/8/8/8/8/8/8/n3K2R w KQkq - 0 1", true, false},
        {"a bishop on the rook square", "r3k2r/8/8/8/8/8/8/B3K2R w KQkq - 0 1", true, false},
    };
    for (const castling_case& c : cases) {
        SCOPED_TRACE(c.name);
        const int side = set_fen(c.fen);
        list_moves(side, 1);
        // An ordinary king move covers one square, so finding e1 to g1 or c1 can only mean
        // castling.
        EXPECT_EQ(find_move(1, sq("e1"), sq("g1")) != -1, c.king_side);
        EXPECT_EQ(find_move(1, sq("e1"), sq("c1")) != -1, c.queen_side);
        // Castling comes last, the king's side first.
        if (c.king_side && c.queen_side) {
            EXPECT_EQ(find_move(1, sq("e1"), sq("g1")), ply_first[2] - 2);
            // The last entry is the queen's side move, and it carries no flag besides CASTLING.
            EXPECT_EQ(move_buffer[ply_first[2] - 1].flags, CASTLING);
        }
    }
}

TEST_F(move_generation_test, no_castling_after_rook_moved_back_or_after_castling) {
    int side = set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const move_node out{static_cast<int16_t>(sq("h1")), static_cast<int16_t>(sq("h2")), 0, 0, 0};
    const move_node back{static_cast<int16_t>(sq("h2")), static_cast<int16_t>(sq("h1")), 0, 0, 0};
    // White moves twice running, which works because the side is passed in. Afterwards the pieces
    // stand as at the start, so the refusal must come from something remembered beyond the
    // squares.
    apply_move(WHITE, out);
    apply_move(WHITE, back);
    list_moves(WHITE, 1);
    EXPECT_EQ(find_move(1, sq("e1"), sq("g1")), -1);
    // The rook on a1 has not moved, so that wing stays open.
    EXPECT_NE(find_move(1, sq("e1"), sq("c1")), -1);

    side = set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // Setting the flag by hand, with king and rooks at home, shows that it bars both wings by
    // itself.
    position.castled_flag[WHITE] = 1;
    list_moves(side, 1);
    EXPECT_EQ(find_move(1, sq("e1"), sq("g1")), -1);
    EXPECT_EQ(find_move(1, sq("e1"), sq("c1")), -1);
}

TEST_F(move_generation_test, captures_list_king_first_and_score_by_gain) {
    // The king's capture first (slot 0), then the rook's; the victim's positional score counts.
    const int side = set_fen("n3k3/8/8/8/8/8/3p4/R3K3 w - - 0 1");
    position.board[sq("d2")].value = 40;
    list_captures(side, BLACK, 3);
    // The list is in slot order and not sorted: the king's capture comes first although the rook's
    // scores higher.
    ASSERT_EQ(ply_first[4] - ply_first[3], 2);
    const move_node& by_king = move_buffer[ply_first[3]];
    EXPECT_EQ(by_king.from, sq("e1"));
    EXPECT_EQ(by_king.to, sq("d2"));
    // The score is the victim's value plus its positional score, less the capturer's kind number.
    // Of two captures of the same man, the one by the piece with the smaller kind number ranks
    // higher.
    EXPECT_EQ(by_king.score, 100 + 40 - KING);
    EXPECT_EQ(move_buffer[ply_first[3] + 1].to, sq("a8"));
    EXPECT_EQ(move_buffer[ply_first[3] + 1].score, 350 - ROOK);
}

}  // namespace
