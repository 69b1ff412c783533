// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The computer's turn against the clock: the allotment of its thinking time, the charge of its
// move, and the once-a-second look at the calendar clock that stops a search.

inline constexpr int POLL_INTERVAL = 50;  // nodes between two looks at the clock

// Measures elapsed and, at most once per second (or always when reset is 1), stops the search when
// the allotment is spent and refreshes node_rate. reset 1 also starts timing a new turn. Leaves
// poll_threshold 50 ahead. True when it looked this time: the moment for the caller's own look at
// what else may stop the search.
bool poll_turn_clock(int reset);

// A key, or a stop request, seen by the poll: it stops the search from iteration 2 on.
void stop_on_key(bool key);

// The poll the search was given in reporting, or poll_turn_clock when there is none.
void poll_search(int reset);

// Starts a new period of tournament play for both sides and restarts the turn's timing.
void set_time_control();

// Sets base_time for the computer's turn of side in mode (1 play, 2 think ahead), counting the
// seconds already spent thinking ahead when that search is being continued; extra_time becomes 0.
void allot_time(int side, int mode);

// Charges the computer's move just played: the record entry's seconds and, in tournament play,
// side's clock and period count, starting a new period when the count reaches 0.
void charge_time(int side);
