// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The time control and both sides' clocks: how long the computer may think for a move and what each
// move costs the clock. Seconds come from the calendar clock device only.

inline constexpr int SIDE_COUNT = 2;                   // WHITE and BLACK
inline constexpr int32_t THINK_AHEAD_SECONDS = 99999;  // allotment while thinking on the human's time

using side_moves = std::array<int16_t, SIDE_COUNT>;    // indexed by side
using side_seconds = std::array<int32_t, SIDE_COUNT>;  // indexed by side

struct clock_data {
    int16_t tournament_mode = 1;    // 1: control_moves in control_minutes; 0: seconds_per_move
    int16_t control_moves = 40;     // moves per period of tournament play
    int16_t control_minutes = 120;  // minutes per period of tournament play
    int32_t seconds_per_move = 0;   // thinking time per move in fixed mode, seconds
    side_moves moves_to_go{};       // moves left in the current period; may fall below 0
    side_seconds seconds_left{};    // seconds left in the current period; may fall below 0
    int16_t operator_seconds = 0;   // seconds charged to the computer per move beyond its thinking
    int32_t turn_start = 0;         // calendar second at which the timing of this turn began
    int32_t elapsed = 0;            // seconds from turn_start to the last clock_poll
    int32_t elapsed_seen = 0;       // the elapsed value that clock_poll handled last
    int32_t ahead_seconds = 0;      // seconds spent thinking ahead in the human's last turn; 0 if none
    int32_t node_rate = 0;          // nodes per second of the current turn; 0 before a second has passed
    bool operator==(const clock_data&) const = default;
};
extern clock_data game_clock;  // the one time control, holding its start-up defaults

// The calendar time in whole seconds, from the clock device.
int32_t calendar_seconds();

// Starts a new period of tournament play for both sides: the moves and seconds of a period on
// both clocks, and no time elapsed in this turn.
void start_time_period();

// The seconds the computer may think for a move of side from the time control: an even share of
// its clock in tournament play, the fixed time otherwise, THINK_AHEAD_SECONDS when thinking on
// the human's time. May be 0 or less.
int32_t base_allotment(int side, bool think_ahead);

// Charges the computer's move just played: the record entry's seconds and, in tournament play,
// side's clock and period count. True when that ended the period, so that a new one must start.
bool charge_move_seconds(int side);

// The decimal value at the start of text: leading blanks, an optional sign, digits up to the first
// other character; 0 when there are none.
int32_t parse_level_number(const char* text);

// Starts the clock's part of a new game: no second of a turn has been handled by the poll yet.
void reset_game_clock();
