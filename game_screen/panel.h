// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The panel: the columns beside the board where the game writes its title lines, the thinking and
// the computer's move report, the menus, and the prompts with their input lines; everything that
// writes there places its text by these rows and columns.

inline constexpr int PANEL_LEFT = 50;   // the panel's first column; the board ends just before it
inline constexpr int PANEL_RIGHT = 79;  // and its last, the screen's last

// The title lines: "White:" and "Black:" with the players' names, then "Level:" with the level.
inline constexpr int WHITE_ROW = 0;
inline constexpr int BLACK_ROW = 1;
inline constexpr int LEVEL_ROW = 2;
inline constexpr int TITLE_TEXT_COL = 57;  // where the names and the level begin

// The thinking display, the computer's move report and the notices shown in their place.
inline constexpr int REPORT_TOP = 3;
inline constexpr int REPORT_MIDDLE = 4;
inline constexpr int REPORT_BOTTOM = 5;

// Menus are framed across the panel from this row down.
inline constexpr int MENU_TOP = 6;
inline constexpr int MENU_BOTTOM = 20;  // the last row of the tallest menu, the main menu
inline constexpr int CHECK_ROW = 7;     // "Check!" after a move that gives check

// The prompt line and, below it, the line a prompt's answer is typed on (or a second prompt line).
inline constexpr int PROMPT_ROW = 21;
inline constexpr int INPUT_ROW = 22;
