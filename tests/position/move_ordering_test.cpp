// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/move_ordering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "position/make_unmake.h"
#include "search/alpha_beta.h"
#include "tests/position/position_fixture.h"
#include "tests/support/random_numbers.h"

namespace {

using move_ordering_test = position_test;

// Gives the score of a listed move. A missing move is reported as a failure and yields 0, so that
// move_buffer is not read at index -1 and the test can go on.
int score_of(int ply, const char* from, const char* to, int kind = 0) {
    const int i = find_move(ply, sq(from), sq(to), kind);
    EXPECT_NE(i, -1) << from << to;
    return i < 0 ? 0 : move_buffer[i].score;
}

TEST_F(move_ordering_test, hint_beats_killers_and_first_bonus_match_counts) {
    const int side = set_fen(START_FEN);
    const move_code e4 = make_move_code(sq("e2"), sq("e4"));
    const move_code d4 = make_move_code(sq("d2"), sq("d4"));
    const move_code nf3 = make_move_code(sq("g1"), sq("f3"));
    const move_code c4 = make_move_code(sq("c2"), sq("c4"));
    // e2e4 is both hint and first killer but scores only the hint's 2000, because bonuses do not
    // add up.
    ordering.reply_hint = e4;
    ordering.killer_1[3] = e4;
    ordering.killer_2[3] = d4;
    ordering.killer_3[3] = d4;  // two slots may hold one move: the first decides
    // Ply 1 is two plies above the list at ply 3; a killer from there is worth 30, against 60 for
    // the ply's own first killer.
    ordering.killer_1[1] = nf3;
    ordering.mate_killer[3] = c4;  // ignored while there is a hint
    list_moves(side, 3);
    EXPECT_EQ(score_of(3, "e2", "e4"), 2000 - 20000);
    EXPECT_EQ(score_of(3, "d2", "d4"), 50 - 20000);
    EXPECT_EQ(score_of(3, "g1", "f3"), 30 - 20000);
    EXPECT_EQ(score_of(3, "c2", "c4"), -20000);

    // Without a hint the mate killer takes over the 2000, and e2e4 falls back to its 60 as first
    // killer.
    ordering.reply_hint = 0;
    list_moves(side, 3);
    EXPECT_EQ(score_of(3, "c2", "c4"), 2000 - 20000);
    EXPECT_EQ(score_of(3, "e2", "e4"), 60 - 20000);
    // At ply 2 there is no killer from two plies up.
    ordering.killer_1[2] = nf3;
    list_moves(side, 2);
    EXPECT_EQ(score_of(2, "g1", "f3"), 60 - 20000);
}

// The set that the capture search tests a man's square against must hold exactly the squares that
// may_have_bonus accepts, empty slots (move 0, from a1) included.
TEST(bonus_from_squares_test, holds_the_squares_may_have_bonus_accepts) {
    // Each row is try_first followed by the four bonus moves. In the second row the from-squares
    // are 12, 0, 6, 0 and 0, so bits 0, 6 and 12 are expected. The third row has neither an empty
    // slot nor a move from a1, which tests that square 0 can also be absent.
    const std::array<std::array<move_code, 5>, 4> contexts = {{
        {0, 0, 0, 0, 0},
        {make_move_code(12, 28), 0, make_move_code(6, 21), 0, 0},
        {make_move_code(63, 0), make_move_code(63, 1), make_move_code(7, 56), make_move_code(33, 40),
         make_move_code(1, 18)},
        {make_move_code(9, 17), make_move_code(9, 17), make_move_code(50, 42), make_move_code(0, 8),
         make_move_code(62, 45)},
    }};
    for (const auto& moves : contexts) {
        ordering.try_first = moves[0];
        for (int i = 0; i < 4; i++) ordering.bonus_moves[i] = moves[i + 1];
        const square_set set = bonus_from_squares();
        for (int square = 0; square < SQUARE_COUNT; square++)
            EXPECT_EQ(((set >> square) & 1) != 0, may_have_bonus(square)) << "square " << square;
    }
    // This test has no fixture, so it clears the shared tables itself.
    ordering.try_first = 0;
    ordering.bonus_moves = {};
}

TEST_F(move_ordering_test, capture_recapture_history_promotion_and_seventh) {
    const int side = set_fen("r3k3/1P6/8/8/3q4/2P5/4P3/4K2R w - - 0 1");
    // Makes d4 the square of the previous move, so that taking there earns the extra 500.
    last_to = static_cast<int16_t>(sq("d4"));
    // History is indexed by from * 64 + to: h1 is 7 and h5 is 39, which gives entry 487.
    ordering.history[WHITE][sq("h1") * 64 + sq("h5")] = 33;
    list_moves(side, 1);
    // Pawn takes queen on the last move's square: 500 + 1100 - 1.
    EXPECT_EQ(score_of(1, "c3", "d4"), 500 + 1100 - PAWN - 20000);
    EXPECT_EQ(score_of(1, "h1", "h5"), 33 - 20000);
    // Promotion with capture of a rook: 800 + 550 - 1 for the queen, less for the others.
    const int base = 800 + 550 - PAWN - 20000;
    // The rook on a8 is not on the last move's square, so the 500 is missing: 800 + 550 - 1 -
    // 20000 = -18651.
    EXPECT_EQ(score_of(1, "b7", "a8", QUEEN), base);
    EXPECT_EQ(score_of(1, "b7", "a8", KNIGHT), base - 200);
    EXPECT_EQ(score_of(1, "b7", "a8", ROOK), base - 250);
    EXPECT_EQ(score_of(1, "b7", "a8", BISHOP), base - 300);
    EXPECT_EQ(move_buffer[find_move(1, sq("b7"), sq("a8"), KNIGHT)].flags, CAPTURING | PROMOTION | KNIGHT);
    EXPECT_EQ(score_of(1, "b7", "b8", QUEEN), 800 - 20000);
    // A black pawn reaching rank 2 gets the seventh-rank bonus and flag.
    const int black = set_fen("4k3/8/8/8/8/4p3/8/K7 b - - 0 1");
    list_moves(black, 1);
    const int i = find_move(1, sq("e3"), sq("e2"));
    EXPECT_EQ(move_buffer[i].score, 600 - 20000);
    EXPECT_EQ(move_buffer[i].flags, TO_SEVENTH);
}

TEST_F(move_ordering_test, history_grows_below_its_limit_only) {
    set_fen(START_FEN);
    const move_node move{static_cast<int16_t>(sq("g1")), static_cast<int16_t>(sq("f3")), 0, 0, 0};
    // A reference into the table, so the checks below see each change that record_best_move makes.
    uint8_t& counter = ordering.history[WHITE][sq("g1") * 64 + sq("f3")];
    counter = 149;
    record_best_move(WHITE, 4, 10, move, 10, 50);
    // The limit is tested before the 20 is added: 149 still grows, 169 does not. A counter can
    // therefore end above the limit by part of a step.
    EXPECT_EQ(counter, 169);
    record_best_move(WHITE, 4, 10, move, 10, 50);
    EXPECT_EQ(counter, 169);
}

TEST_F(move_ordering_test, killers_and_mate_killer) {
    set_fen(START_FEN);
    const move_node nf3{static_cast<int16_t>(sq("g1")), static_cast<int16_t>(sq("f3")), 0, 0, 0};
    const move_node e4{static_cast<int16_t>(sq("e2")), static_cast<int16_t>(sq("e4")), 0, 0, 0};
    // Before the first move the previous move reads as 0 (to-square a1).
    ASSERT_EQ(last_played, -1);
    record_best_move(WHITE, 5, 1, nf3, 100, 50);
    EXPECT_EQ(ordering.killer_1[5], make_move_code(sq("g1"), sq("f3")));
    record_best_move(WHITE, 5, 1, e4, 100, 50);
    // A new cut-off move shifts the old first killer into the second slot.
    EXPECT_EQ(ordering.killer_1[5], make_move_code(sq("e2"), sq("e4")));
    EXPECT_EQ(ordering.killer_2[5], make_move_code(sq("g1"), sq("f3")));
    // The same cut-off again leaves both slots alone.
    record_best_move(WHITE, 5, 1, e4, 100, 50);
    // Shifting on a repeat would put e2e4 in both slots and lose g1f3.
    EXPECT_EQ(ordering.killer_2[5], make_move_code(sq("g1"), sq("f3")));
    // No cut-off: the third slot.
    record_best_move(WHITE, 5, 1, nf3, 50, 50);
    // A score equal to the bound is not a cut-off; it has to be greater.
    EXPECT_EQ(ordering.killer_3[5], make_move_code(sq("g1"), sq("f3")));
    EXPECT_EQ(ordering.mate_killer[5], 0);
    record_best_move(WHITE, 5, 1, nf3, 29001, 50);
    // The mate killer needs a score above 29000. Exactly 29000 is not enough and clears the slot.
    EXPECT_EQ(ordering.mate_killer[5], make_move_code(sq("g1"), sq("f3")));
    record_best_move(WHITE, 5, 1, nf3, 29000, 50);
    EXPECT_EQ(ordering.mate_killer[5], 0);
}

TEST_F(move_ordering_test, recapture_never_becomes_a_killer) {
    set_fen("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    last_played = 0;
    // The previous move is written by hand. It ends on d5, the square the tested capture goes to.
    game_record[0].move = make_move_code(sq("c6"), sq("d5"));
    const move_node exd5{static_cast<int16_t>(sq("e4")), static_cast<int16_t>(sq("d5")), 0, 0, CAPTURING};
    record_best_move(WHITE, 2, 1, exd5, 500, 50);
    EXPECT_EQ(ordering.killer_1[2], 0);
    EXPECT_EQ(ordering.killer_3[2], 0);
    // 40 stays below the bound of 50 and would otherwise fill the third slot, so both paths are
    // covered.
    record_best_move(WHITE, 2, 1, exd5, 40, 50);
    EXPECT_EQ(ordering.killer_3[2], 0);
}

TEST_F(move_ordering_test, pick_best_takes_the_earliest_of_equal_scores) {
    const int16_t scores[] = {5, 9, 3, 9, 1};
    for (int i = 0; i < 5; i++)
        move_buffer[100 + i] = {static_cast<int16_t>(i), static_cast<int16_t>(i + 8), scores[i], 0, 0};
    // Both bounds are inclusive. The first 9, at index 101, changes places with the 5 at index
    // 100, while the second 9 stays at 103.
    pick_best(100, 104);
    EXPECT_EQ(move_buffer[100].from, 1);
    EXPECT_EQ(move_buffer[101].from, 0);  // swapped, not shifted
    EXPECT_EQ(move_buffer[103].from, 3);
    // A range of one entry is valid and changes nothing.
    pick_best(102, 102);
    EXPECT_EQ(move_buffer[102].from, 2);
}

TEST_F(move_ordering_test, advanced_pawn_capture_can_outrank_a_rook_capture) {
    // The knight can take the rook on d7 or the passed pawn on g4, whose positional score counts.
    const int side = set_fen("k7/3r4/5N2/8/6p1/8/8/K7 w - - 0 1");
    position.board[sq("g4")].value = 480;
    position.board[sq("d7")].value = 10;
    list_captures(side, BLACK, 1);
    ASSERT_EQ(ply_first[2] - ply_first[1], 2);
    pick_best(ply_first[1], ply_first[2] - 1);
    EXPECT_EQ(move_buffer[ply_first[1]].to, sq("g4"));
    EXPECT_EQ(move_buffer[ply_first[1]].score, 100 + 480 - KNIGHT);
    EXPECT_EQ(move_buffer[ply_first[1] + 1].score, 550 + 10 - KNIGHT);
}

// The keyed picks take the entries in the order that pick_best takes them, whatever the keys left
// after the list by deeper plies, over random lists of every length with many equal scores, for
// every number of steps a scan block may take.
template <int STEPS>
void check_keyed_picks() {
    random_numbers random;
    for (int round = 0; round < 2000; round++) {
        const int first = random.next(50);
        const int last = first + random.next(60);
        for (int i = first; i <= last; i++) {
            move_buffer[i] = {static_cast<int16_t>(i & 63), static_cast<int16_t>(i >> 6),
                              static_cast<int16_t>(random.next(8) * 1000 - 20000), 0, 0};
        }
        // Keys of a deeper ply's list, greater than any of this list's.
        const auto deeper_keys = [last] {
            for (int k = last + 1; k <= last + 2 * PICK_ROOM; k++)
                pick_keys[k] = static_cast<int16_t>(INT16_MAX - k);
        };
        deeper_keys();
        std::vector<move_node> expected(move_buffer.begin() + first, move_buffer.begin() + last + 1);
        load_pick_keys(first, last);
        for (int i = first; i <= last; i++) {
            pick_best_keyed<STEPS>(i, last);
            deeper_keys();
        }
        // The same picks on a copy by pick_best, in place at the same indices.
        const std::vector<move_node> keyed(move_buffer.begin() + first, move_buffer.begin() + last + 1);
        std::copy(expected.begin(), expected.end(), move_buffer.begin() + first);
        for (int i = first; i <= last; i++) pick_best(i, last);
        for (int i = first; i <= last; i++)
            ASSERT_EQ(keyed[i - first], move_buffer[i]) << "steps " << STEPS << " round " << round;
    }
}

TEST(pick_best_keyed_test, picks_as_pick_best_does) {
    check_keyed_picks<1>();
    check_keyed_picks<2>();
    check_keyed_picks<PICK_MAX_STEPS>();
}

}  // namespace
