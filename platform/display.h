// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

inline constexpr int DISPLAY_ROWS = 25;     // rows of the text screen
inline constexpr int DISPLAY_COLUMNS = 80;  // columns of the text screen
inline constexpr int DISPLAY_CELLS =
    DISPLAY_ROWS * DISPLAY_COLUMNS;  // cells; a cell index is row * 80 + column

inline constexpr uint16_t CURSOR_SHAPE_HIDDEN = 0x2000;     // bit 5 of the high byte hides the cursor
inline constexpr uint16_t CURSOR_SHAPE_BLOCK = 0x0007;      // scan lines 0 to 7
inline constexpr uint16_t CURSOR_SHAPE_UNDERLINE = 0x0707;  // scan line 7 only

// The 80 x 25 text screen of code page 437 characters with PC attributes, and its cursor.
// Output may be held back until the next key wait or flush; the back end keeps its own copy of the cells.
struct display_device {
    virtual ~display_device() = default;
    // Shows count cells from cell index (row * 80 + column); each cell is two bytes: the code page 437
    // character, then the attribute (background * 16 + foreground).
    virtual void put_cells(int index, const uint8_t* cells, int count) = 0;
    virtual void set_cursor(int row, int col) = 0;      // the hardware cursor position
    virtual void set_cursor_shape(uint16_t shape) = 0;  // 0x2000 hidden, 0x0007 block, 0x0707 underline
    virtual void beep() = 0;                            // the console bell: a BEL to the terminal
    virtual void flush() = 0;                           // sends whatever output is held back, now
};
