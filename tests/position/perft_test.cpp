// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/perft.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/position/position_fixture.h"
#include "tools/ochess_tool/position_setup.h"

namespace {

// Published leaf counts of the standard test positions, by depth from 1. Every castling and en
// passant rule that these positions exercise agrees with standard chess here.
struct perft_case {
    const char* name;
    const char* fen;
    std::vector<int64_t> counts;
    int quick_depth;  // the default suite goes this deep; the slow test goes to the end
};

const perft_case PERFT_CASES[] = {
    {"start", START_FEN, {20, 400, 8902, 197281, 4865609}, 4},
    {"kiwipete", KIWIPETE_FEN, {48, 2039, 97862, 4085603}, 3},
    {"rook endgame",
     "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
     {14, 191, 2812, 43238, 674624, 11030083},
     5},
    {"promotions",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     {6, 264, 9467, 422333, 15833292},
     4},
    {"promotions mirrored",
     "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
     {6, 264, 9467, 422333, 15833292},
     3},
    {"discovered checks",
     "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     {44, 1486, 62379, 2103487, 89941194},
     3},
    {"middlegame",
     "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     {46, 2079, 89890, 3894594, 164075551},
     3},
    {"castling only", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {26, 568, 13744, 314346, 7594526}, 4},
};

using perft_test = position_test;

// Counts each case from depth first to depth last (capped at the table's end); the position must be
// as it was after every count.
void expect_counts(perft_test& test, bool slow) {
    (void)test;
    for (const perft_case& c : PERFT_CASES) {
        const int first = slow ? c.quick_depth + 1 : 1;
        const int last = slow ? static_cast<int>(c.counts.size()) : c.quick_depth;
        for (int depth = first; depth <= last; depth++) {
            SCOPED_TRACE(std::string(c.name) + " depth " + std::to_string(depth));
            int side = WHITE;
            std::string error;
            ASSERT_TRUE(setup_position_from_fen(c.fen, side, error)) << error;
            const position_data before = position;
            ply_first[1] = 0;
            EXPECT_EQ(perft(side, depth, 1), c.counts[static_cast<std::size_t>(depth - 1)]);
            // The board and its counts are as before; the piece lists may be in another order.
            EXPECT_EQ(position.kinds(), before.kinds());
            EXPECT_EQ(position.sides(), before.sides());
            EXPECT_EQ(position.touch_count, before.touch_count);
            EXPECT_EQ(position.material, before.material);
            EXPECT_EQ(position.file_pawns, before.file_pawns);
            EXPECT_EQ(position.last_slot, before.last_slot);
            EXPECT_EQ(position.castled_flag, before.castled_flag);
            EXPECT_EQ(position.ep_target, before.ep_target);
        }
    }
}

TEST_F(perft_test, published_counts) {
    expect_counts(*this, false);
}

TEST_F(perft_test, published_counts_deep_slow) {
    expect_counts(*this, true);
}

}  // namespace
