// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "book/opening_book.h"
#include "control/new_game.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/thinking_display.h"
#include "platform/memory/memory_devices.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "toolkit/windows.h"

namespace {

// The start position with the computer as White, searched afresh to depth with nothing drawn and
// a clock that never stops it.
void search_start_position(int depth) {
    reset_game_state();
    game_state.computer_side = WHITE;
    game_state.human_side = BLACK;
    set_up_headless_game();
    game_clock.tournament_mode = 0;
    game_clock.seconds_per_move = 99999;
    turn.search_depth = 0;
    turn.max_search_depth = static_cast<int16_t>(depth);
    computer_turn(WHITE, TURN_PLAY);
}

void set_up_program() {
    install_memory_devices();
    toolkit_init();
    init_distances();
    build_ray_tables();
}

// Time to reach depth 7 from the start position, and the node rate of that search.
void BM_start_position_depth_7(benchmark::State& state) {
    set_up_program();
    int64_t nodes = 0;
    for (auto _ : state) {
        search_start_position(7);
        nodes += search.node_count;
    }
    state.counters["nodes_per_second"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_start_position_depth_7)->Unit(benchmark::kMillisecond);

}  // namespace
