// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/make_unmake.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "eval/stage.h"
#include "game/game_state.h"
#include "position/attacks.h"
#include "position/move_generation.h"
#include "tests/position/position_fixture.h"

namespace {

using make_unmake_test = position_test;

// The position without the values that mean nothing: slots of empty squares and list entries past
// the last slot.
position_data settled(position_data p) {
    // p is a copy, so wiping fields here leaves the global position as it is.
    for (int s = 0; s < SQUARE_COUNT; s++) {
        if (p.board[s].kind == NO_PIECE) p.board[s].slot = 0;
    }
    // last_slot is the index of the last entry in use and not a count, so clearing starts one past
    // it. A lone king has last_slot 0 and entries from 1 on are cleared.
    for (int c = 0; c < 2; c++) {
        for (int i = p.last_slot[c] + 1; i < PIECE_SLOTS; i++) p.piece_squares[c][i] = 0;
    }
    return p;
}

// The settled position with its piece lists in square order: a capture taken back puts the piece
// at the end of its list, and an en passant capture renumbers the lists.
position_data canonical(position_data p) {
    for (int c = 0; c < 2; c++) {
        // The king must stay in slot 0, so sorting starts at entry 1. A list of squares 4, 12, 3
        // becomes 4, 3, 12; for a lone king the range is empty.
        std::sort(p.piece_squares[c].begin() + 1, p.piece_squares[c].begin() + p.last_slot[c] + 1);
        // Sorting moved the squares but not the slots noted on the board, so these are written
        // anew from the list. In the example above, square 3 goes from slot 2 to slot 1.
        for (int i = 0; i <= p.last_slot[c]; i++)
            p.board[p.piece_squares[c][i]].slot = static_cast<int16_t>(i);
    }
    return settled(p);
}

// Recounts material and pieces from the board and compares them with the totals that apply_move
// and retract_move keep up to date.
void expect_invariants() {
    const position_data& p = position;
    std::array<int, 2> material{};
    std::array<int, 2> pieces{};
    for (int s = 0; s < SQUARE_COUNT; s++) {
        const int kind = p.board[s].kind;
        if (kind == NO_PIECE) {
            EXPECT_EQ(p.board[s].side, NEUTRAL);
            continue;
        }
        const int c = p.board[s].side;
        // A piece's slot must lead back to its own square. Two pieces sharing a slot cannot both
        // pass, since the entry holds one square.
        EXPECT_EQ(p.piece_squares[c][p.board[s].slot], s);
        if (kind == KING) {
            EXPECT_EQ(p.board[s].slot, 0);
        }
        // The king counts too, which is why a bare king has material 1200 in the tests below.
        material[c] += piece_value[kind];
        pieces[c]++;
    }
    for (int c = 0; c < 2; c++) {
        EXPECT_EQ(p.material[c], material[c]);
        EXPECT_EQ(p.last_slot[c], pieces[c] - 1);
    }
}

int apply_index(int side, int index) {
    apply_move(side, move_buffer[index]);
    return index;
}

struct move_kind_case {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int promoted;  // kind, 0 when not promoting
};

TEST_F(make_unmake_test, apply_then_retract_restores_the_position) {
    const move_kind_case cases[] = {
        {"quiet", START_FEN, "g1", "f3", 0},
        {"capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", 0},
        {"double step", START_FEN, "e2", "e4", 0},
        {"en passant", "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", "d5", "e6", 0},
        {"castling king side", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1", "g1", 0},
        {"castling queen side", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8", "c8", 0},
        {"promotion", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7", "b8", QUEEN},
        {"under-promotion", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7", "b8", KNIGHT},
        {"promotion with capture", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7", "a8", QUEEN},
        {"under-promotion with capture", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7", "a8", ROOK},
        {"black promotion with capture", "4k3/8/8/8/8/8/6p1/4K2R b - - 0 1", "g2", "h1", BISHOP},
    };
    for (const move_kind_case& c : cases) {
        SCOPED_TRACE(c.name);
        const int side = set_fen(c.fen);
        // With a different number on every square, such as 28 on e4, a score put back on the wrong
        // square shows up in the comparison.
        for (int s = 0; s < SQUARE_COUNT; s++) position.board[s].value = static_cast<int16_t>(s);
        piece_counts = {};
        list_moves(side, 1);
        const int index = find_move(1, sq(c.from), sq(c.to), c.promoted);
        // find_move gives -1 for a move that is not listed, and index is used on move_buffer
        // below, so the test has to stop here.
        ASSERT_NE(index, -1);
        // Taken after list_moves, so the comparison at the end covers only what applying and
        // retracting change.
        const position_data before = position;
        const piece_count_data counts_before = piece_counts;
        const int16_t played_before = last_played;
        apply_index(side, index);
        expect_invariants();
        EXPECT_EQ(last_played, played_before + 1);
        // The recorded code holds no promoted kind: b7b8 as a queen and b7b8 as a knight expect
        // the same value here.
        EXPECT_EQ(game_record[last_played].move, make_move_code(sq(c.from), sq(c.to)));
        retract_move(side, move_buffer[index]);
        // canonical rewrites the slots from the lists, so the comparison below cannot see a slot
        // that disagrees with its list. This call can, because it reads the position itself.
        expect_invariants();
        EXPECT_EQ(last_played, played_before);
        EXPECT_EQ(piece_counts, counts_before);
        EXPECT_EQ(canonical(position), canonical(before));
        // Without a capture, the lists keep their exact order.
        if ((move_buffer[index].flags & (CAPTURING | EN_PASSANT)) == 0) {
            EXPECT_EQ(settled(position), settled(before));
        }
    }
}

TEST_F(make_unmake_test, double_step_opens_en_passant_for_one_move) {
    int side = set_fen(START_FEN);
    list_moves(side, 1);
    apply_index(side, find_move(1, sq("e2"), sq("e4")));
    // The target is the square passed over: e3 is file 4 plus 8 times rank index 2, which is 20.
    // The pawn itself stands on 28.
    EXPECT_EQ(position.ep_target, 20);
    // The list for ply 2 starts where the one for ply 1 ended, so ply 1 has to be listed first.
    list_moves(BLACK, 2);
    apply_index(BLACK, find_move(2, sq("g8"), sq("f6")));
    // A move that is no double step must reset the target to -1, or the capture would still be on
    // offer a move too late.
    EXPECT_EQ(position.ep_target, -1);
}

TEST_F(make_unmake_test, en_passant_removes_the_pawn_beside_the_target) {
    const int side = set_fen("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1");
    list_moves(side, 1);
    apply_index(side, find_move(1, sq("d5"), sq("e6")));
    EXPECT_EQ(position.board[sq("e5")].kind, NO_PIECE);
    EXPECT_EQ(position.board[sq("e5")].side, NEUTRAL);
    EXPECT_EQ(position.material[BLACK], 1200);
    EXPECT_EQ(position.file_pawns[BLACK][4], 0);
    // The target square e6 was empty, so the record names no victim. Taking the move back cannot
    // learn of the pawn from these two fields.
    EXPECT_EQ(game_record[last_played].captured_kind, NO_PIECE);
    EXPECT_EQ(game_record[last_played].captured_side, NEUTRAL);
}

TEST_F(make_unmake_test, pawn_capture_move_gain) {
    struct gain_case {
        const char* name;
        const char* fen;
        const char* from;
        const char* to;
        int gain;  // without the victim's positional score
    };
    const gain_case cases[] = {
        // e-pawn takes on d5: two pawns on d, none left on e.
        {"doubles", "4k3/8/8/3n4/3PP3/8/8/4K3 w - - 0 1", "e4", "d5", -15},
        // e-pawn joins a lone d-pawn's file from a doubled e-file.
        {"undoubles", "4k3/8/8/3n4/4P3/4P3/8/4K3 w - - 0 1", "e4", "d5", 15},
        // One pawn each side of the move; c-file beyond d holds a pawn.
        {"to a supported file", "4k3/8/8/3n4/4P3/2P5/8/4K3 w - - 0 1", "e4", "d5", 0},
        {"to an empty-beyond file", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", -15},
        {"to the edge file", "4k3/8/8/n7/1P6/8/8/4K3 w - - 0 1", "b4", "a5", -15},
    };
    for (const gain_case& c : cases) {
        SCOPED_TRACE(c.name);
        const int side = set_fen(c.fen);
        const int victim = sq(c.to);
        const int from = sq(c.from);
        // Set after set_fen, on the finished board. A 7 cannot be mistaken for one of the 15-point
        // pawn terms.
        position.board[victim].value = 7;
        list_moves(side, 1);
        apply_index(side, find_move(1, from, victim));
        // Material is no part of the gain: the first case takes a knight and still expects -15 + 7
        // = -8.
        EXPECT_EQ(move_gain, c.gain + 7);
    }
}

TEST_F(make_unmake_test, promotion_changes_material_and_queen_count) {
    const int side = set_fen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    piece_counts = {};
    position.board[sq("b7")].value = 25;
    list_moves(side, 1);
    const int index = find_move(1, sq("b7"), sq("b8"), QUEEN);
    apply_index(side, index);
    // The pawn's 100 gives way to the queen's 1100, so material goes from 1300 to 2300 while
    // pawn_sum drops to 0.
    EXPECT_EQ(position.material[WHITE], 1200 + 1100);
    EXPECT_EQ(position.pawn_sum[WHITE], 0);
    EXPECT_EQ(piece_counts.queen_count[WHITE], 1);
    // The pawn's positional score of 25 leaves with it, and nothing is added for the new queen.
    EXPECT_EQ(move_gain, -25);
    retract_move(side, move_buffer[index]);
    EXPECT_EQ(position.material[WHITE], 1300);
    EXPECT_EQ(position.pawn_sum[WHITE], 100);
    EXPECT_EQ(piece_counts.queen_count[WHITE], 0);
}

TEST_F(make_unmake_test, castling_moves_the_rook_and_records_the_side) {
    const int side = set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    list_moves(side, 1);
    apply_index(side, find_move(1, sq("e1"), sq("g1")));
    EXPECT_EQ(position.board[sq("f1")].kind, ROOK);
    EXPECT_EQ(position.board[sq("h1")].kind, NO_PIECE);
    EXPECT_EQ(position.board[sq("g1")].kind, KING);
    EXPECT_EQ(position.castled_flag[WHITE], 1);
    EXPECT_EQ(position.touch_count[sq("e1")], 1);
    EXPECT_EQ(position.touch_count[sq("h1")], 1);
    EXPECT_EQ(game_record[last_played].captured_kind, NO_PIECE);
    // Castling puts its own side here although nothing was captured, where en passant leaves
    // NEUTRAL. A set captured_side is therefore no proof of a capture.
    EXPECT_EQ(game_record[last_played].captured_side, WHITE);
    expect_invariants();
}

TEST_F(make_unmake_test, refresh_numbers_slots_in_square_order) {
    set_fen(START_FEN);
    EXPECT_EQ(position.piece_squares[WHITE][0], sq("e1"));
    // After the king, slots run upwards from a1 and skip e1: a1 has 1, d1 has 4 and f1 has 5.
    EXPECT_EQ(position.piece_squares[WHITE][1], sq("a1"));
    EXPECT_EQ(position.piece_squares[WHITE][4], sq("d1"));
    EXPECT_EQ(position.piece_squares[WHITE][5], sq("f1"));
    EXPECT_EQ(position.piece_squares[BLACK][15], sq("h8"));
    EXPECT_EQ(position.last_slot[BLACK], 15);
    EXPECT_EQ(position.file_pawns[WHITE][3], 1);
    EXPECT_EQ(position.pawn_sum[BLACK], 800);
}

// At every node of a small perft: apply, retract, and find the position as before.
int64_t checked_perft(int side, int depth, int ply) {
    list_moves(side, ply);
    int64_t nodes = 0;
    // Deeper calls write their lists from ply_first[ply + 1] upwards, so this bound and these
    // entries survive the recursion as long as the child gets ply + 1.
    for (int i = ply_first[ply]; i < ply_first[ply + 1]; i++) {
        const position_data before = position;
        apply_index(side, i);
        // list_moves also gives moves that leave the own king attacked, so legality is tested once
        // the move is on the board, with the king found in slot 0. An illegal move is not counted
        // but is still taken back and compared.
        if (is_attacked(position.piece_squares[side][0], opponent_of[side]) == 0) {
            nodes += depth == 1 ? 1 : checked_perft(opponent_of[side], depth - 1, ply + 1);
        }
        retract_move(side, move_buffer[i]);
        // A capture anywhere in the subtree puts the captured piece back at the end of its list.
        if (depth == 1 && (move_buffer[i].flags & (CAPTURING | EN_PASSANT)) == 0) {
            EXPECT_EQ(settled(position), settled(before));
        } else {
            EXPECT_EQ(canonical(position), canonical(before));
        }
        // One failure ends the whole walk, since the callers see it too on return. The count is
        // then too small.
        if (::testing::Test::HasFailure()) return nodes;
    }
    return nodes;
}

TEST_F(make_unmake_test, every_node_of_a_small_perft_is_restored) {
    const int side = set_fen(KIWIPETE_FEN);
    // The scores run from -50 on a1 to 139 on h8, all different, so negative ones are covered as
    // well.
    for (int s = 0; s < SQUARE_COUNT; s++) position.board[s].value = static_cast<int16_t>(3 * s - 50);
    EXPECT_EQ(checked_perft(side, 3, 1), 97862);
    const int black = set_fen("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1");
    // White moves first here too, in check from the bishop on b6. The black pawn on b2 brings
    // promotions into the tree, both on b1 and by taking on a1.
    EXPECT_EQ(checked_perft(black, 3, 1), 9467);
}

}  // namespace
