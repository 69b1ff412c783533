// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "position/scores.h"
#include "search/search_report.h"

// The right-hand panel while the computer thinks and after it moves: the clock line, the iteration
// line and the expected line of play; the report of the computer's move with its announcements,
// taunts and the alarm; the principal-variation page; the general notice box.

inline constexpr int MAX_SHOWN_MOVES = 20;  // moves of a line shown on the panel or the page

// The search's reports drawn on the panel, and the game's keyboard as its poll.
extern const search_report screen_report;

// Writes the clock line, the column heads and the "Line Of Play" frame before a search, when the
// show-thinking option is on. side is the computer's side.
void show_thinking_header(int side);

// Shows one iteration (depth, marker, score, time, nodes and up to 20 moves of line) when the
// option is on, and always keeps score and line in shown_score and shown_line.
void show_iteration(int score, const move_code* line, char marker);

// The three-line report of the computer's move in rows 3 to 5 from move_text, then the animation
// of the move and its castling rook, then the move sound when sound is on.
void show_my_move();

// Reports the computer's move after its search: mate either way, draw (including stalemate of the
// computer), a coming mate, the resignation offer, the urge to resign, then the alarm.
void announce_move();

// The human's turn begins without a legal move (a restored game, an edited board, a stalemating
// move of the computer): the game ends as when the computer's move mates or stalemates, with the
// same texts in the same places, the fallen king or the draw, the siren, and the last entry marked.
void announce_human_without_move();

// The secondary-menu command "Show Principal Variation": the last line on a full-screen page.
void show_line_screen();

// Reads one raw key and returns its character code, or 0 for an extended key, whose scan code is
// read along with it so that it does not reach the next reader as a letter.
int read_whole_key();

// Beeps twice and shows text in a box with "Hit Any Key To Continue" until a key is pressed; puts
// back what the box covered.
void notice_box(const char* text);
