// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The board on the left 50 columns of the screen: White always at the bottom, a square 6 columns
// wide and 3 rows high, a piece a 3 x 3 picture of code page 437 characters in its middle.

// Codes accepted by draw_square in place of a piece kind.
inline constexpr int SHOW_MATED_KING = 7;  // the fallen king picture, flickered 50 times
inline constexpr int MARK_SQUARE = 8;      // opens the square's outer columns (the pointer)
inline constexpr int UNMARK_SQUARE = 9;    // closes them again with the square's shade

inline constexpr uint8_t LIGHT_SHADE = 0xB2;  // fill of a light square
inline constexpr uint8_t DARK_SHADE = 0xB1;   // fill of a dark square
inline constexpr int SQUARE_WIDTH = 6;        // columns of one square
inline constexpr int SQUARE_HEIGHT = 3;       // rows of one square

struct square_place {
    int16_t top = 0;    // screen row of the square's top line
    int16_t left = 0;   // screen column of the square's first column
    int16_t light = 0;  // 1 on a light square, 0 on a dark one
    bool operator==(const square_place&) const = default;
};

using square_layout_table = std::array<square_place, 64>;  // indexed by square, a1 = 0 .. h8 = 63
using fill_text = std::array<char, SQUARE_WIDTH + 1>;      // six shade characters and a zero

struct board_display_data {
    square_layout_table square_layout{};  // filled by draw_board; read by draw_square
    fill_text light_fill{};               // six LIGHT_SHADE characters
    fill_text dark_fill{};                // six DARK_SHADE characters
    int16_t pace_ms = 3;                  // milliseconds each flicker step stays on the screen; 0: none
};
extern board_display_data board_display;

// Draws the coordinates and all 64 squares empty, then, when squares_only is 0, the pieces of the
// initial position. Leaves colour_normal selected and square_layout filled.
void draw_board(int squares_only);

// Draws one square: kind 0 empty, 1-6 a piece of side, or one of the special codes above. Needs
// draw_board to have run once. Leaves colour_normal selected after a piece.
void draw_square(int square, int side, int kind);

// Flickers the piece now standing on `to` between `from` and `to`, leaving `from` empty and the
// piece on `to`. The move must already be made on the board.
void animate_move(int from, int to);
