// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starts a new game: resets every subsystem's per-game state, sets up the initial position, writes
// the two names in the title lines, restarts the clock and reads the opening book the first time.
// The caller redraws the board.
void new_game();

// All of new_game but the screen writes and the opening book, for a headless set-up of a position:
// the initial position with every per-game value reset and the clock restarted.
void reset_game_state();
