// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/san.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "position/legal_moves.h"
#include "tests/position/position_fixture.h"
#include "tests/support/squares.h"

namespace {

// Checks that format_san and read_san agree with each other and that read_san counts matches
// correctly. One test writes each legal move of several positions and reads the text back; the
// other gives read_san hand-written texts. Both call set_fen first, because a SAN text gets its
// meaning from the board and the side to move.
class san_test : public position_test {};

// Every legal move's SAN names that move and no other, and writing and reading it leave the board
// alone (a capture taken back may put the piece lists in another order).
TEST_F(san_test, written_san_reads_back_as_the_same_move) {
    // The third position offers promotion, en passant and both castlings. In the last, knights
    // share targets from one rank (c3 and e3 to d5) and from one file (c1 and c3 to e2), so the
    // text must name a file or a rank.
    const char* const fens[] = {
        START_FEN,
        KIWIPETE_FEN,
        "4k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6",
        "1k6/8/8/8/8/2N1N3/8/2N1N2K w - -",
    };
    for (const char* fen : fens) {
        const int side = set_fen(fen);
        const position_data before = position;
        for (const move_node& node : legal_moves(side, 1)) {
            const std::string san = format_san(side, node);
            move_node found{};
            EXPECT_EQ(read_san(side, san, found), 1) << fen << " " << san;
            EXPECT_EQ(found.from, node.from) << fen << " " << san;
            EXPECT_EQ(found.to, node.to) << fen << " " << san;
            EXPECT_EQ(found.flags & PROMO_KIND, node.flags & PROMO_KIND) << fen << " " << san;
            EXPECT_TRUE(position.kinds() == before.kinds() && position.sides() == before.sides() &&
                        position.touch_count == before.touch_count && position.ep_target == before.ep_target)
                << fen << " " << san;
        }
    }
}

TEST_F(san_test, read_san_counts_the_moves_a_text_names) {
    const int side = set_fen("4k3/8/8/8/8/8/K7/R6R w - -");
    struct read_case {
        const char* san;
        int matches;
        int from;
    };
    // Both rooks reach d1, so "Rd1" counts 2 and from stays -1, which skips the origin check.
    // "Rxd1" fails because d1 is empty.
    const read_case cases[] = {
        {"Rd1", 2, -1}, {"Rad1", 1, "a1"_sq}, {"Rhf1!?", 1, "h1"_sq}, {"Rh8+", 1, "h1"_sq},
        {"O-O", 0, -1}, {"Rxd1", 0, -1},      {"Kd9", 0, -1},         {"", 0, -1},
    };
    for (const read_case& c : cases) {
        move_node found{};
        EXPECT_EQ(read_san(side, c.san, found), c.matches) << c.san;
        if (c.from >= 0) {
            EXPECT_EQ(found.from, c.from) << c.san;
        }
    }
}

}  // namespace
