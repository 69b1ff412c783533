// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/fen.h"

#include <gtest/gtest.h>

#include <string>

#include "position/game_record.h"
#include "tests/position/position_fixture.h"
#include "tests/support/squares.h"

namespace {

// Checks that read_fen turns a text into the shared position and the side to move, and that
// position_fen turns them back into the same text. A refused text must give an exact reason and
// leave both position and side as they were. The castling field is checked through the touch
// counts it leaves on the king and rook squares.
class fen_test : public position_test {};

TEST_F(fen_test, refused_fen_gives_its_reason_and_keeps_the_position) {
    struct refusal_case {
        const char* fen;
        const char* reason;
    };
    const refusal_case cases[] = {
        {"", "a FEN needs placement, side, castling and en passant fields (and at most two counters)"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 7",
         "a FEN needs placement, side, castling and en passant fields (and at most two counters)"},
        {"4k3/8/8/8/8/8/4K3 w - -", "the placement needs eight ranks of eight squares"},
        {"4k3/54/8/8/8/8/8/4K3 w - -", "a rank of the placement has more than eight squares"},
        {"4k3/8/8/8/8/8/8/4K3p w - -", "a rank of the placement has more than eight squares"},
        {"4k3/8/8/8/8/8/8/4X3 w - -", "unknown piece letter 'X' in the placement"},
        {"4k3/8/8/8/8/8/8/P3K3 w - -", "a pawn stands on a1"},
        {"4k3/8/8/8/8/8/8/4K2K w - -", "White needs exactly one king"},
        {"8/8/8/8/8/8/8/4K3 w - -", "Black needs exactly one king"},
        {"4k3/8/8/8/8/8/8/4K3 x - -", "malformed side to move 'x'"},
        {"4k3/8/8/8/8/8/8/4K3 w KK -", "malformed castling field 'KK'"},
        {"4k3/8/8/8/8/8/8/4K3 w - e9", "malformed en passant field 'e9'"},
        {"4k3/8/8/8/8/8/8/4K3 w - e6", "no pawn can just have passed over the en passant square e6"},
        {"4k3/8/8/8/8/8/8/4K3 w - - x 1", "malformed move counter 'x'"},
        {"4k2R/8/8/8/8/8/8/4K3 w - -", "the side not to move is in check"},
    };
    set_fen(START_FEN);
    // A full copy taken after a known set-up, so that a change left behind by a refused text is
    // noticed.
    const position_data before = position;
    for (const refusal_case& c : cases) {
        // The cases with a valid side field say w, so starting from BLACK exposes a reader that
        // stores the side before it has accepted the whole text.
        int side = BLACK;
        std::string error;
        EXPECT_FALSE(read_fen(c.fen, side, error)) << c.fen;
        EXPECT_EQ(error, c.reason) << c.fen;
        EXPECT_EQ(side, BLACK) << c.fen;
        EXPECT_TRUE(position == before) << c.fen;
    }
    int side = WHITE;
    std::string error;
    // A null pointer must be refused like a malformed text; the wording of the reason is left
    // open.
    EXPECT_FALSE(read_fen(nullptr, side, error));
}

// Sixteen knights and the king make 17. Both sides have one king and Black is not in check, so the
// count is what is wrong.
TEST_F(fen_test, seventeen_men_are_more_than_a_side_holds) {
    int side = WHITE;
    std::string error;
    EXPECT_FALSE(read_fen("4k3/8/8/8/8/NNNNNNNN/NNNNNNNN/4K3 w - -", side, error));
    EXPECT_EQ(error, "White has more than 16 men");
}

TEST_F(fen_test, written_fen_reads_back_as_given) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
        "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
        "r3k3/8/8/8/8/8/8/4K2R b Kq - 0 1",
        "8/8/8/8/8/8/8/K6k w - - 0 1",
    };
    for (const char* fen : fens) {
        // Neither side to move, so the round trip works only if read_fen sets it.
        int side = NEUTRAL;
        std::string error;
        ASSERT_TRUE(read_fen(fen, side, error)) << fen << ": " << error;
        EXPECT_EQ(position_fen(side), fen);
    }
    // Wrapped in a string so that the characters are compared, not two addresses.
    EXPECT_EQ(std::string(INITIAL_FEN), fens[0]);
}

TEST_F(fen_test, castling_field_marks_the_rooks_that_may_no_longer_castle) {
    // A value other than -1, so that the last check proves that reading a position resets it.
    last_played = 5;
    int side = WHITE;
    std::string error;
    ASSERT_TRUE(read_fen("r3k2r/8/8/8/8/8/8/R3K2R b Kq - 3 20", side, error)) << error;
    EXPECT_EQ(side, BLACK);
    // A count of zero means the man may still castle. Kq therefore leaves e1, h1 and a8 at zero,
    // while the rooks on a1 and h8 get a non-zero count.
    EXPECT_EQ(position.touch_count["e1"_sq], 0);
    EXPECT_EQ(position.touch_count["h1"_sq], 0);
    EXPECT_NE(position.touch_count["a1"_sq], 0);
    EXPECT_EQ(position.touch_count["a8"_sq], 0);
    EXPECT_NE(position.touch_count["h8"_sq], 0);
    EXPECT_EQ(position.ep_target, -1);
    EXPECT_EQ(last_played, -1);
}

}  // namespace
