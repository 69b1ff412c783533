#include "control/new_game.h"

#include "book/opening_book.h"
#include "eval/position_score.h"
#include "eval/stage.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/book_notices.h"
#include "game_screen/computer_move.h"
#include "game_screen/thinking_display.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "search/turn_clock.h"
#include "toolkit/windows.h"

namespace {

// The start of every search's windows, and a score above any real one for "no previous score".
constexpr int16_t START_WINDOW = 90;
constexpr int16_t NO_PREVIOUS_SCORE = 32000;

// The per-game values of every folder, before the names are shown.
void reset_game_values() {
    // 1. The stage and its sticky flags are recomputed at the next preparation.
    eval_stage.stage = -1;
    eval_stage.late_stage = -1;
    eval_stage.opposite_wings = 0;
    eval_stage.stage_material = {};
    eval_stage.developed = {};
    // 2. The game is on, White the human's, and nothing announced yet.
    reset_game_sides();
    thinking.resign_urged = 0;
    thinking.resign_offered = 0;
    thinking.mate_line = {};
    thinking.mate_moves = -1;
    // 3. The search starts from its defaults: full extensions, the standard windows, no contempt.
    search.capture_extension = 1;
    game_clock.elapsed_seen = 0;
    search.node_count = 0;
    turn.window_below = START_WINDOW;
    turn.window_above = START_WINDOW;
    eval_score.lazy_window = START_WINDOW;
    turn.max_search_depth = MAX_SEARCH_DEPTH;
    search.contempt = 0;
    // 4. No move played, and no side has castled.
    reset_game_record();
    position.castled_flag = {};
    // 5. Ply 0 stands for the move before the root: no capture, no push, no previous score.
    search.capture_at[0] = 0;
    search.seventh_at[0] = 0;
    eval_score.positional_at[0] = NO_PREVIOUS_SCORE;
    search.move_score_at[0] = NO_PREVIOUS_SCORE;
}

// The board and the clock, after the names are shown.
void reset_game_board() {
    // 1. No listed move is left over from the last game.
    for (move_node& node : move_buffer) {
        node.from = 0;
        node.to = 0;
    }
    // 2. The initial position, no man moved yet.
    position.square_kind = start_kind;
    position.square_side = start_side;
    position.touch_count = {};
    // 3. Tournament play restarts both clocks; a fixed time per move keeps them.
    if (game_clock.tournament_mode != 0) {
        start_time_period();
        clock_poll(1);
    }
    // 4. The derived fields of the position follow the board.
    refresh_position_data();
    // 5. The human's first turn is timed from now.
    game_clock.turn_start = calendar_seconds();
    clock_poll(1);
}

}  // namespace

void reset_game_state() {
    reset_game_values();
    reset_game_board();
}

void new_game() {
    reset_game_values();
    // 1. The names in the title lines.
    colour_normal();
    print_at(0, 57, player_name.data());
    print_at(1, 57, computer_name.data());
    reset_game_board();
    // 2. The book is read the first time only; every game starts at its beginning.
    read_book();
    book_line = nullptr;
}
