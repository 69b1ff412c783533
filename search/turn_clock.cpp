// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/turn_clock.h"

#include "game/clock.h"
#include "position/move_generation.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "search/search_report.h"

bool poll_turn_clock(int reset) {
    clock_data& c = game_clock;
    const int32_t now = calendar_seconds();
    // 1. A clock that went backwards counts as no time.
    c.elapsed = now - c.turn_start;
    if (c.elapsed < 0) c.elapsed = 0;
    // 2. The next poll is due in another 50 nodes in any case.
    search.poll_threshold += POLL_INTERVAL;
    // 3. The rest at most once per clock second: the time is known to the second only.
    if (c.elapsed <= c.elapsed_seen && reset != 1) return false;
    // The first iteration is never cut short, so root entry 0 is always a searched move.
    if (c.elapsed > turn.base_time + turn.extra_time && turn.search_depth > 1) turn.stop_search = 1;
    c.elapsed_seen = c.elapsed;
    if (reset == 1) {
        c.turn_start = now;
        c.elapsed_seen = 0;
    }
    const int32_t seconds = c.elapsed + c.ahead_seconds;
    c.node_rate = c.elapsed > 0 && seconds > 0 ? search.node_count / seconds : 0;
    search.poll_threshold = search.node_count + POLL_INTERVAL;
    return true;
}

void stop_on_key(bool key) {
    // The key is taken even in the first iteration, where it does not stop the search.
    if (key && turn.search_depth > 1) turn.stop_search = 1;
}

void poll_search(int reset) {
    if (reporting.poll != nullptr) {
        reporting.poll(reporting.context, reset);
    } else {
        poll_turn_clock(reset);
    }
}

void set_time_control() {
    start_time_period();
    poll_search(1);
}

void allot_time(int side, int mode) {
    const clock_data& c = game_clock;
    // 1. The share of the clock, or the whole human's time when thinking ahead.
    int32_t base = base_allotment(side, mode == TURN_THINK_AHEAD);
    // 2. A continued think-ahead search that still looks as good counts the time it has had.
    if (turn.search_depth > 0 && turn.score_average - turn.score_margin < move_buffer[ply_first[1]].score) {
        base -= c.ahead_seconds;
    } else if (base < 1) {
        base = 1;
    }
    turn.base_time = base;
    turn.extra_time = 0;
}

void charge_time(int side) {
    if (charge_move_seconds(side)) set_time_control();
}
