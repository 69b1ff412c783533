// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The computer's turn as the player sees it: the panel and its prompts, the engine's search and
// move, the announcements, the "Check!" box and the redrawn square of an en passant capture.

// Reads the turn's clock and, when it looks, the keyboard: a key waiting is taken and, from the
// second iteration on, stops the search. reset 1 also starts timing a new turn.
void clock_poll(int reset);

// The computer's move for side in mode TURN_PLAY or TURN_THINK_AHEAD, with the screen's reports.
void computer_move(int side, int mode);
