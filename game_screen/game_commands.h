// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The smaller commands of the game screen: the hint, taking back a ply, the position editor, the
// promotion menu and the title page.

// "Ask For A Hint": shows the expected reply (or the human's move of an announced mating line) in a
// box for five seconds.
void give_hint();

// Undoes the last played ply on the board, the screen, the record and the clock, and hands the
// side to move to the human by swapping the roles. irreversible_at becomes the last capture, pawn
// move or castling left in the record. Does nothing when the record is empty.
void take_back_ply();

// "Edit Board": the position editor. Leaves an empty game record and a position the program can
// play (one king a side, at most 16 pieces a side, the computer's king not in check).
void edit_board();

// The promotion menu. Returns 'q', 'n', 'b' or 'r'; Esc gives 'q'.
char choose_promotion();

// The title page at start-up; waits for one key.
void show_about();
