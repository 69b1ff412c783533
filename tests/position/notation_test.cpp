// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/notation.h"

#include <gtest/gtest.h>

#include "position/move_generation.h"

namespace {

// Runs format_move on fixed squares and flags and compares the shared buffer move_text with the
// expected text, which each call fills anew, so every row is checked before the next.
TEST(notation_test, format_move) {
    struct format_case {
        int from;
        int to;
        int flags;
        const char* text;
    };
    // Squares count from a1 = 0 along the ranks: 12 is file 4 on the second rank, e2. Equal
    // squares give an empty text, even with promotion flags.
    const format_case cases[] = {
        {12, 28, 0, "e2e4"},
        {52, 60, PROMOTION | QUEEN, "e7e8q"},
        {52, 60, PROMOTION | KNIGHT, "e7e8n"},
        {9, 0, CAPTURING | PROMOTION | ROOK, "b2a1r"},
        {14, 7, PROMOTION | BISHOP, "g2h1b"},
        {52, 60, QUEEN, "e7e8"},  // a kind without PROMOTION adds nothing
        {4, 6, CASTLING, "e1g1"},
        {35, 44, CAPTURING | EN_PASSANT, "d5e6"},
        {63, 0, 0, "h8a1"},
        {0, 0, 0, ""},
        {27, 27, PROMOTION | QUEEN, ""},
    };
    for (const format_case& c : cases) {
        format_move(c.from, c.to, c.flags);
        EXPECT_STREQ(move_text.data(), c.text) << c.from << " " << c.to;
    }
}

}  // namespace
