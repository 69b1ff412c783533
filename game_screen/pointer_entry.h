// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// Picking the two squares of a move with a pointer moved by the cursor keys or with mouse clicks.

// The text of a move as the human gives it, by any input method: typed, or picked with the pointer.
inline constexpr int CANDIDATE_SIZE = 7;  // four coordinates, a promotion letter, a zero, a spare
using candidate_text = std::array<char, CANDIDATE_SIZE>;

inline constexpr int ENTRY_DONE = 0;  // the candidate text holds four coordinate characters
inline constexpr int ENTRY_ESC = -1;  // Esc: the human asks for the menu

inline constexpr int POINTER_MIN_X = 8;    // driver units: text column 1, the board's left edge
inline constexpr int POINTER_MAX_X = 384;  // text column 48, the board's right edge
inline constexpr int POINTER_MIN_Y = 0;    // text row 0
inline constexpr int POINTER_MAX_Y = 184;  // text row 23

using bound_table = std::array<int16_t, 7>;
// Driver units where a rank or file ends: rank bounds from rank 1 upward, file bounds from a to g.
inline constexpr bound_table MOUSE_ROW_BOUNDS = {160, 136, 112, 88, 64, 40, 16};
inline constexpr bound_table MOUSE_COLUMN_BOUNDS = {56, 104, 152, 200, 248, 296, 344};

struct pointer_entry_data {
    int16_t cursor_square = 0;  // where the cursor-key pointer starts: the last square picked
};
extern pointer_entry_data pointer_entry;

// The square under a mouse position in driver units (y vertical, x horizontal).
int square_at_pointer(int y, int x);

// Cursor-key entry: leaves the four-character candidate in text and returns ENTRY_DONE, or
// ENTRY_ESC when Esc is pressed; no square stays marked either way.
int cursor_entry(candidate_text& text);

// Mouse entry: the same with clicks on the board.
int click_entry(candidate_text& text);
