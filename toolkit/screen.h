// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The lowest layer of the screen: the copy of the 80 x 25 text screen, the one output position that
// is both the writing place and the hardware cursor, and the path of every cell to the display.

inline constexpr int SCREEN_ROWS = 25;                             // rows 0 to 24
inline constexpr int SCREEN_COLUMNS = 80;                          // columns 0 to 79
inline constexpr int SCREEN_CELLS = SCREEN_ROWS * SCREEN_COLUMNS;  // a cell's index is row * 80 + column
inline constexpr int CELL_BYTES = 2;                               // the character, then the attribute
inline constexpr int ROW_BYTES = SCREEN_COLUMNS * CELL_BYTES;      // 160 bytes to a row of cells
inline constexpr int SCREEN_BYTES = SCREEN_CELLS * CELL_BYTES;     // 4000 bytes to the whole screen
inline constexpr int POSITION_STACK_SIZE = 32;                     // saved output positions

// Cells in row-major order, each a code page 437 character and its attribute (background * 16 +
// foreground).
using screen_cells = std::array<uint8_t, SCREEN_BYTES>;
// Saved output positions, each row * 256 + column.
using position_table = std::array<uint16_t, POSITION_STACK_SIZE>;

struct screen_data {
    screen_cells screen_image{};      // what the display shows; all zero at start
    screen_cells back_image{};        // receives all output while output is deferred; all zero at start
    int16_t output_live = 0;          // 1: output reaches the display and screen_image; 0: back_image only
    int16_t output_row = 0;           // the output position; a row of 25 or more is never stored
    int16_t output_col = 0;           // any value: a column of 80 or more runs on into the next row
    int cell_index = 0;               // output_row * 80 + output_col; may lie off the screen
    position_table position_stack{};  // circular; entries are row * 256 + column
    int16_t stack_index = POSITION_STACK_SIZE;  // the last entry pushed; 32 when nothing is pushed
};
extern screen_data screen_state;  // the one text screen

// Resets the screen copies and defers output until show_screen; the output position goes to (0, 0).
void display_init();

// Copies the deferred output to the display and makes output live; nothing when it is live already.
void show_screen();

// Sets the output position (a row of 25 or more becomes row 0) and, while output is live, moves
// the hardware cursor there.
void move_cursor(int row, int col);

// Save and restore the output position on the circular stack of 32; neither ever fails: a 33rd push
// overwrites the oldest entry, and a pop with nothing pushed reads entry 0.
void push_position();
void pop_position();

// Moves the output position one cell on: after column 79 comes column 0 of the next row, after
// row 24 row 0.
void next_cell();

// Writes text in attr from the output position and leaves the position after the last character
// (count is then ignored). With a null text, gives count cells attr and keeps their characters.
// Writes stop at the last cell of the screen; a position past it becomes (0, 0).
void write_text(const char* text, int attr, int count);

// Writes count copies of ch in attr from the output position, which does not move. A count below
// 1 does nothing; the write stops at the last cell of the screen.
void fill_cells(int ch, int attr, int count);

// Copies count cells (character, attribute pairs) of screen_image from the output position into
// buffer, which needs 2 * count bytes; the position does not move. Cells past the end of the screen
// are not copied.
void read_cells(uint8_t* buffer, int count);

// Writes count cells from buffer to the display and screen_image from the output position, whether
// or not output is live, and leaves the position after the last cell.
void write_cells(const uint8_t* buffer, int count);

// Sets the hardware cursor shape: high byte the first scan line, low byte the last; 0x2000 hides it.
void set_cursor_shape(uint16_t shape);
