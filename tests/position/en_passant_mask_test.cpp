// SPDX-License-Identifier: GPL-3.0-or-later
// apply_move finds the en passant square after a move from a table of masks: for every kind and
// every pair of squares it must give what the rule says, the square passed over by a pawn's double
// step and no square after any other move.
#include <gtest/gtest.h>

#include "position/board_model.h"
#include "position/make_unmake_inline.h"

namespace {

TEST(en_passant_mask_test, gives_the_square_passed_over_by_a_double_step_only) {
    using make_unmake_detail::ep_mask;
    using make_unmake_detail::EP_MASK_ROW;
    for (int kind = NO_PIECE; kind <= KING; kind++) {
        for (int from = 0; from < SQUARE_COUNT; from++) {
            for (int to = 0; to < SQUARE_COUNT; to++) {
                const int difference = to > from ? to - from : from - to;
                const int expected = kind == PAWN && difference == 16 ? (from + to) / 2 : -1;
                const int found =
                    ((from + to) >> 1) | ep_mask[kind * EP_MASK_ROW + (to - from + SQUARE_COUNT)];
                ASSERT_EQ(found, expected) << "kind " << kind << " from " << from << " to " << to;
            }
        }
    }
}

}  // namespace
