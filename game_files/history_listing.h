// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "position/board_model.h"

// The move-history listing of "Print Move History": every entry of the game record with its marks,
// the computer's score and depth, on the printer or on the screen page by page.

inline constexpr int HISTORY_MOVE_SIZE = 12;   // characters of the text of one move
inline constexpr int HISTORY_SCORE_SIZE = 23;  // room for the score text of one move (12 as a rule)
inline constexpr int HISTORY_PAGE_MOVES = 20;  // full moves on one screen page (rows 3 to 22)

using history_move_text = std::array<char, HISTORY_MOVE_SIZE + 1>;
using history_score_text = std::array<char, HISTORY_SCORE_SIZE + 1>;

// "Print Move History": the print media menu, then the listing on the printer or the screen.
void print_history();

// The twelve-character text of one entry: from-square, '-' or 'x', to-square, promotion letter or a
// blank, then "Resign", "Draw  ", "+", "++" or blanks by the marks.
history_move_text format_history_move(move_code move, int marks, int captured_kind);

// The score text of one entry: " Mate %1d   %2d" for a mate score, " %5d    %2d" otherwise.
history_score_text format_history_score(int score, int depth);

// The whole printed listing for the current game and settings, date being the "MM/DD/YYYY  hh:mm:ss"
// text of the header; it ends with a form feed.
std::string format_printed_history(const char* date);

// The listing on the screen, 20 full moves a page, each page waiting for a key; the screen is put
// back afterwards.
void show_history_screen();

// The listing on the printer "LPT1"; "Printer Error." or "Can't Open Printer." on row 21 when it
// cannot go ahead.
void print_history_listing();
