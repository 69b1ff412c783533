// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/clock.h"

#include "platform/devices.h"
#include "position/game_record.h"

clock_data game_clock;

namespace {

// Narrows a 64-bit intermediate to the 32-bit seconds it is stored in.
int32_t to_seconds(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t calendar_seconds() {
    return devices.clock->seconds();
}

void start_time_period() {
    clock_data& c = game_clock;
    c.moves_to_go = {c.control_moves, c.control_moves};
    const int32_t period = 60 * static_cast<int32_t>(c.control_minutes);
    c.seconds_left = {period, period};
    c.elapsed = 0;
}

int32_t base_allotment(int side, bool think_ahead) {
    const clock_data& c = game_clock;
    int32_t base = 0;
    // 1. An even share of the clock over the moves to go and three more, plus more while many
    //    moves of the period remain.
    if (c.tournament_mode != 0) {
        const int64_t share = static_cast<int64_t>(c.moves_to_go[side]) + 3;
        base = share != 0 ? to_seconds(c.seconds_left[side] / share - c.operator_seconds) : 0;
        const int64_t bonus = static_cast<int64_t>(base) * c.moves_to_go[side] / (2 * c.control_moves + 1);
        base = to_seconds(base + bonus);
    } else {
        base = c.seconds_per_move;
    }
    // 2. Thinking on the human's time lasts until a key.
    if (think_ahead) base = THINK_AHEAD_SECONDS;
    return base;
}

bool charge_move_seconds(int side) {
    clock_data& c = game_clock;
    game_record[last_played].seconds = static_cast<int16_t>(c.elapsed & 0xFFFF);
    if (c.tournament_mode == 0) return false;
    c.seconds_left[side] -= c.elapsed + c.operator_seconds;
    c.moves_to_go[side] = static_cast<int16_t>(c.moves_to_go[side] - 1);
    // The computer's period is over: both sides start a new one.
    return c.moves_to_go[side] == 0;
}

int32_t parse_level_number(const char* text) {
    int i = 0;
    while (text[i] == ' ') i++;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        i++;
    }
    int64_t value = 0;
    while (text[i] >= '0' && text[i] <= '9') {
        if (value < INT32_MAX) value = value * 10 + (text[i] - '0');
        i++;
    }
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<int32_t>(negative ? -value : value);
}

void reset_game_clock() {
    game_clock.elapsed_seen = 0;
}
