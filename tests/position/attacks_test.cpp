// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/attacks.h"

#include <gtest/gtest.h>

#include "position/make_unmake.h"
#include "tests/position/position_fixture.h"

namespace {

using attacks_test = position_test;

// Feeds hand-made positions to is_attacked and line_attacks and compares the answers with known
// ones. A test loads its board with set_fen, which fills the shared position that both functions
// read, so the set-up has to come before the query. The last test replaces fixed answers with its
// own square-by-square walk and compares line_attacks with it for both sides.
TEST_F(attacks_test, cases) {
    struct attack_case {
        const char* name;
        const char* fen;
        const char* square;
        int side;
        int attacked;
    };
    const attack_case cases[] = {
        {"own pawn blocks own rook", "4k3/8/8/8/8/8/P7/R3K3 w - - 0 1", "a3", WHITE, 0},
        {"rook along the open file", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a7", WHITE, 1},
        {"white pawn attacks diagonally", "4k3/8/8/8/4P3/8/8/K7 w - - 0 1", "d5", WHITE, 1},
        {"white pawn attacks f5 too", "4k3/8/8/8/4P3/8/8/K7 w - - 0 1", "f5", WHITE, 1},
        {"white pawn does not attack ahead", "4k3/8/8/8/4P3/8/8/K7 w - - 0 1", "e5", WHITE, 0},
        {"white pawn does not attack backwards", "4k3/8/8/8/4P3/8/8/K7 w - - 0 1", "d3", WHITE, 0},
        {"no white pawn attack on rank 1", "4k3/8/8/8/4K3/8/PPPPPPPP/8 w - - 0 1", "b1", WHITE, 0},
        {"black pawn attacks downwards", "k7/8/8/3p4/8/8/8/7K w - - 0 1", "e4", BLACK, 1},
        {"no black pawn attack on rank 8", "k7/pppppppp/8/8/8/8/8/7K w - - 0 1", "e8", BLACK, 0},
        {"knight", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", "c3", WHITE, 1},
        {"knight not on a line", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", "b3", WHITE, 0},
        {"bishop through the diagonal", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "h6", WHITE, 1},
        {"bishop blocked by an enemy piece", "4k3/8/8/8/4p3/8/8/2B1K3 w - - 0 1", "f5", WHITE, 0},
        {"queen as rook", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d7", WHITE, 1},
        {"rook not diagonally", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "b2", WHITE, 0},
        {"defended own piece", "4k3/8/8/8/8/8/1P6/R3K3 w - - 0 1", "a1", WHITE, 0},
        {"own piece defended by the king", "4k3/8/8/8/8/8/8/R2NK3 w - - 0 1", "d1", WHITE, 1},
    };
    for (const attack_case& c : cases) {
        SCOPED_TRACE(c.name);
        set_fen(c.fen);
        // The result is compared with the number 0 or 1, so a non-zero value other than 1 would
        // fail. EXPECT lets the remaining cases run after a mismatch.
        EXPECT_EQ(is_attacked(sq(c.square), c.side), c.attacked);
    }
}

TEST_F(attacks_test, kings_side_by_side_attack_each_other) {
    // No set-up accepts this position, so the kings are put side by side by hand.
    set_fen("8/8/8/3k4/8/8/8/4K3 w - - 0 1");
    position.board[sq("e1")].kind = NO_PIECE;
    position.board[sq("e1")].side = NEUTRAL;
    position.board[sq("e5")].kind = KING;
    position.board[sq("e5")].side = WHITE;
    // The edits above change only the board records. The data derived from them has to be brought
    // into line before is_attacked is asked, so this call must follow the last edit.
    refresh_position_data();
    EXPECT_EQ(is_attacked(sq("d5"), WHITE), 1);
    EXPECT_EQ(is_attacked(sq("e5"), BLACK), 1);
    // The black king on d5 is two files from f5, so it reaches e5 but not this square.
    EXPECT_EQ(is_attacked(sq("f5"), BLACK), 0);
}

// line_attacks looks from square through gap to the first man beyond and asks whether it is a
// slider of side that moves along that line. With a rook on a1, gap c1 and square e1, the look
// passes d1, c1 and b1, meets the rook and gives 1. With a pawn on e7, the look from e8 towards e4
// ends at once, so the rook on e1 does not count.
TEST_F(attacks_test, line_through_a_gap) {
    struct line_case {
        const char* name;
        const char* fen;
        const char* gap;
        const char* square;
        int side;
        int attacked;
    };
    const line_case cases[] = {
        {"rook behind the gap defends its king", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "c1", "e1", WHITE, 1},
        {"rook behind the gap on the file", "4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", "e4", "e8", WHITE, 1},
        {"bishop behind the gap", "4k3/8/8/8/1B6/8/8/4K3 w - - 0 1", "c5", "d6", WHITE, 1},
        {"the line ends at the first man", "4k3/4p3/8/8/8/8/8/4R1K1 w - - 0 1", "e4", "e8", WHITE, 0},
        {"a rook does not attack diagonally", "4k3/8/8/8/1R6/8/8/6K1 w - - 0 1", "c5", "d6", WHITE, 0},
        {"a pawn next to the square is no line attacker", "4k3/8/8/8/8/8/3P4/6K1 w - - 0 1", "d2", "e3",
         WHITE, 0},
        {"gap out of line", "4k3/8/8/8/8/8/8/R5K1 w - - 0 1", "b3", "e8", WHITE, 0},
        // Westward from h3, a3 minus one is h2: the walk must stop at the edge, not find the rook.
        {"no wrap round the edge", "4k3/8/8/8/8/7K/7r/8 w - - 0 1", "g3", "h3", BLACK, 0},
        {"enemy slider does not count", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "c1", "e1", WHITE, 0},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.name);
        set_fen(c.fen);
        // The gap comes first and the square under attack second; swapping them would reverse the
        // direction of the look.
        EXPECT_EQ(line_attacks(sq(c.gap), sq(c.square), c.side), c.attacked);
    }
}

// Every gap and square of a few positions with sliders in and out of line, against a walk from
// square through gap to the first man.
TEST_F(attacks_test, line_through_a_gap_agrees_with_a_walk_for_every_pair) {
    const char* fens[] = {
        START_FEN,
        KIWIPETE_FEN,
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1BBPPP/R2QK2R w KQ - 0 1",
        "7Q/1b4r1/8/3B4/q2R4/8/1b3R2/K5k1 w - - 0 1",
    };
    for (const char* fen : fens) {
        set_fen(fen);
        for (int square = 0; square < SQUARE_COUNT; square++) {
            for (int gap = 0; gap < SQUARE_COUNT; gap++) {
                const int df = file_of(gap) - file_of(square);
                const int dr = rank_of(gap) - rank_of(square);
                // From b1 to c3 the differences are 1 and 2, so no line joins them and the
                // expected answer is 0 for both sides.
                const bool in_line = gap != square && (df == 0 || dr == 0 || df == dr || df == -dr);
                // Stays -1 when the pair is not in line or the walk leaves the board without
                // meeting a man.
                int first = -1;
                if (in_line) {
                    // Reduces the difference to a step of -1, 0 or 1, so -5 becomes -1.
                    const int sf = (df > 0) - (df < 0);
                    const int sr = (dr > 0) - (dr < 0);
                    // Starts one step away from square, so a man standing on square itself is
                    // ignored. File and rank are bounded separately, which keeps the walk from
                    // running off one edge and onto the next rank.
                    for (int f = file_of(square) + sf, r = rank_of(square) + sr;
                         f >= 0 && f < 8 && r >= 0 && r < 8 && first < 0; f += sf, r += sr) {
                        if (position.board[square_at(r, f)].kind != NO_PIECE) first = square_at(r, f);
                    }
                }
                for (int side = WHITE; side <= BLACK; side++) {
                    // Tells a diagonal from a file or rank only for pairs in line; for others
                    // first is -1, which already makes expected false.
                    const bool diagonal = df != 0 && dr != 0;
                    const int kind = first < 0 ? NO_PIECE : position.board[first].kind;
                    // A pawn, knight or king met first gives 0 even when it stands next to square,
                    // because only sliders count here.
                    const bool expected = first >= 0 && position.board[first].side == side &&
                                          (kind == QUEEN || kind == (diagonal ? BISHOP : ROOK));
                    // ASSERT ends the test at the first mismatch, so one fault does not flood the
                    // output from thousands of pairs.
                    ASSERT_EQ(line_attacks(gap, square, side), expected ? 1 : 0)
                        << fen << ": " << square_names[gap].data() << " to " << square_names[square].data()
                        << " by side " << side;
                }
            }
        }
    }
}

}  // namespace
