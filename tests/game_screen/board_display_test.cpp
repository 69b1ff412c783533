// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_screen/board_display.h"

#include "position/board_model.h"
#include "tests/game_screen/screen_fixture.h"
#include "tests/support/squares.h"
#include "toolkit/windows.h"

namespace {

using board_display_test = game_screen_test;

// Board drawing is checked through the fixture's display: each test draws with draw_board,
// draw_square or animate_move, then compares characters and attribute bytes. Squares are numbered
// from a1 = 0 by file, then rank, and each fills six columns by three rows. draw_board(0) draws
// pieces and coordinates as well, while draw_board(1) leaves bare squares for tests that add their
// own picture.
TEST_F(board_display_test, initial_position_with_white_at_the_bottom) {
    draw_board(0);
    const char* expected[] = {
        R"( ▓╬╬╬▓▓▒[^║▒▒▓╓Ω╖▓▓▒╘╧╛▒▒▓ ┼ ▓▓▒╓Ω╖▒▒▓[^║▓▓▒╬╬╬▒▒)",
        R"(8▓║R║▓▓▒ N║▒▒▓║B║▓▓▒║Q║▒▒▓║K║▓▓▒║B║▒▒▓ N║▓▓▒║R║▒▒)",
        R"( ▓╚═╝▓▓▒ ╘╨▒▒▓╚═╝▓▓▒╚═╝▒▒▓╚═╝▓▓▒╚═╝▒▒▓ ╘╨▓▓▒╚═╝▒▒)",
        R"( ▒ P ▒▒▓ P ▓▓▒ P ▒▒▓ P ▓▓▒ P ▒▒▓ P ▓▓▒ P ▒▒▓ P ▓▓)",
        R"(7▒╔╧╗▒▒▓╔╧╗▓▓▒╔╧╗▒▒▓╔╧╗▓▓▒╔╧╗▒▒▓╔╧╗▓▓▒╔╧╗▒▒▓╔╧╗▓▓)",
        R"( ▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓)",
        R"( ▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒▓▓▓▓▓▓▒▒▒▒▒▒)",
    };
    // Rows 0 to 2 are rank 8, rows 3 to 5 rank 7, and row 6 is the top of the empty rank 6.
    for (int r = 0; r < 7; r++) EXPECT_EQ(board_row(r), expected[r]) << "row " << r;
    EXPECT_EQ(board_row(21), R"( ▒╬╬╬▒▒▓[^║▓▓▒╓Ω╖▒▒▓╘╧╛▓▓▒ ┼ ▒▒▓╓Ω╖▓▓▒[^║▒▒▓╬╬╬▓▓)");
    EXPECT_EQ(board_row(22), R"(1▒║R║▒▒▓ N║▓▓▒║B║▒▒▓║Q║▓▓▒║K║▒▒▓║B║▓▓▒ N║▒▒▓║R║▓▓)");
    EXPECT_EQ(board_row(24), "   A     B     C     D     E     F     G     H");
    // The two sides' colours, the coordinates' colour and the squares' colour.
    EXPECT_EQ(dev->display.attribute(22, 2), 0x70);
    EXPECT_EQ(dev->display.attribute(1, 2), 0x07);
    // Column 1 is the fill beside the a1 rook, so it keeps the squares' colour although the rook
    // starts one column further on.
    EXPECT_EQ(dev->display.attribute(22, 1), 0x17);
    EXPECT_EQ(dev->display.attribute(22, 0), 0x1E);
    EXPECT_EQ(dev->display.attribute(24, 45), 0x1E);
    // The h-file ends at column 48, so column 49 is the first one the board must leave blank.
    EXPECT_EQ(dev->display.character(10, 49), ' ');
    EXPECT_EQ(window_state.current_attr, 0x17);
}

TEST_F(board_display_test, squares_only_leaves_every_fill_and_the_layout) {
    draw_board(1);
    for (int square = 0; square < 64; square++) {
        const square_place& place = board_display.square_layout[square];
        SCOPED_TRACE(square);
        // For e2, square 12 with rank 1 and file 4, this gives top 18 and left 25.
        EXPECT_EQ(place.top, 21 - 3 * rank_of(square));
        EXPECT_EQ(place.left, 1 + 6 * file_of(square));
        EXPECT_EQ(place.light, (file_of(square) + rank_of(square)) % 2);
        const char* fill = place.light ? "▓▓▓▓▓▓" : "▒▒▒▒▒▒";
        EXPECT_EQ(square_rows(dev->display, square), std::string(fill) + "|" + fill + "|" + fill);
    }
}

TEST_F(board_display_test, pawn_picture_keeps_the_fill_around_it) {
    draw_board(1);
    draw_square("e2"_sq, WHITE, PAWN);  // a light square
    EXPECT_EQ(square_rows(dev->display, 12), "▓ P ▓▓|▓╔╧╗▓▓|▓▓▓▓▓▓");
    // Drawing NO_PIECE erases a picture by putting the plain fill back over all three rows.
    draw_square("e2"_sq, 0, NO_PIECE);
    EXPECT_EQ(square_rows(dev->display, 12), "▓▓▓▓▓▓|▓▓▓▓▓▓|▓▓▓▓▓▓");
}

TEST_F(board_display_test, mark_opens_the_outer_columns_and_unmark_closes_them) {
    draw_board(0);
    // Only the first and last columns turn blank; the king stays although the call passes side 0.
    draw_square("e1"_sq, 0, MARK_SQUARE);  // dark, with the white king
    EXPECT_EQ(square_rows(dev->display, 4), "  ┼ ▒ | ║K║▒ | ╚═╝▒ ");
    draw_square("e1"_sq, 0, UNMARK_SQUARE);
    EXPECT_EQ(square_rows(dev->display, 4), "▒ ┼ ▒▒|▒║K║▒▒|▒╚═╝▒▒");
    // A light square is tried too, because unmarking has to restore the fill that belongs to the
    // square.
    draw_square("e8"_sq, 0, MARK_SQUARE);  // light
    draw_square("e8"_sq, 0, UNMARK_SQUARE);
    EXPECT_EQ(square_rows(dev->display, 60), "▓ ┼ ▓▓|▓║K║▓▓|▓╚═╝▓▓");
}

TEST_F(board_display_test, mated_king_picture_stays_on_its_square) {
    draw_board(1);
    draw_square("e8"_sq, BLACK, SHOW_MATED_KING);
    EXPECT_EQ(square_rows(dev->display, 60), "▓ ═╗▓▓|▓+K║▓▓|▓ ═╝▓▓");
    // e8 starts at row 0, column 25, so this cell is the K of the fallen king, in Black's colour.
    EXPECT_EQ(dev->display.attribute(1, 27), 0x07);
    EXPECT_EQ(window_state.current_attr, 0x17);
}

TEST_F(board_display_test, animated_capture_leaves_the_capturer_and_an_empty_from_square) {
    place("4k3/8/8/3p4/4N3/8/8/4K3");
    // The knight takes on d5 (square 35) from e4 (28): the board already shows the move made.
    position.board["d5"_sq].kind = KNIGHT;
    position.board["d5"_sq].side = WHITE;
    // animate_move is given squares but no piece, so the board has to hold the finished move
    // before the call.
    position.board["e4"_sq].kind = NO_PIECE;
    position.board["e4"_sq].side = NEUTRAL;
    const int64_t slept_before = dev->clock.slept_ms;
    animate_move("e4"_sq, "d5"_sq);
    EXPECT_EQ(square_rows(dev->display, 35), "▓[^║▓▓|▓ N║▓▓|▓ ╘╨▓▓");
    EXPECT_EQ(square_rows(dev->display, 28), "▓▓▓▓▓▓|▓▓▓▓▓▓|▓▓▓▓▓▓");
    // The flicker is paced on the clock, and the whole move stays well under a second.
    const int64_t slept = dev->clock.slept_ms - slept_before;
    EXPECT_GT(slept, 40);
    EXPECT_LT(slept, 400);
}

}  // namespace
