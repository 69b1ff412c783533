#include "control/game_state.h"

#include "book/opening_book.h"
#include "control/clock.h"
#include "eval/position_score.h"
#include "eval/stage.h"
#include "game_screen/thinking_display.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"
#include "search/alpha_beta.h"
#include "search/computer_turn.h"
#include "toolkit/windows.h"

int16_t computer_side = BLACK;
int16_t human_side = WHITE;
int16_t game_over = 0;
int16_t back_to_menu = 0;
name_text player_name = {'H', 'u', 'm', 'a', 'n', ' ', ' ', ' ', ' ', ' ', ' ',
                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};
const name_text computer_name = {'O', 'r', 'v', 'a', 'n', 'd', 'e', 'l', 'k', 'i', 'n',
                                 ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};
opening_text opening_shown{};

int16_t announce_openings = 1;
int16_t sound_on = 1;
int16_t show_thinking = 1;
int16_t alarm_on = 0;
int16_t think_ahead = 0;

namespace {

// The start of every search's windows, and a score above any real one for "no previous score".
constexpr int16_t START_WINDOW = 90;
constexpr int16_t NO_PREVIOUS_SCORE = 32000;

// Steps 1 to 12 of a new game: the per-game values of every subsystem.
void reset_game_values() {
    // 1. The stage is recomputed at the next preparation.
    eval_stage.stage = -1;
    eval_stage.late_stage = -1;
    // 2.
    back_to_menu = 0;
    game_over = 0;
    // 3.
    thinking.resign_urged = 0;
    thinking.resign_offered = 0;
    eval_stage.opposite_wings = 0;
    // 4.
    search.capture_extension = 1;
    // 5.
    game_clock.elapsed_seen = 0;
    search.node_count = 0;
    // 6.
    turn.window_below = START_WINDOW;
    turn.window_above = START_WINDOW;
    eval_score.lazy_window = START_WINDOW;
    turn.max_search_depth = MAX_SEARCH_DEPTH;
    search.contempt = 0;
    // 7.
    last_played = -1;
    irreversible_at = 0;
    // 8.
    eval_stage.stage_material = {};
    eval_stage.developed = {};
    // 9.
    position.castled_flag = {};
    // 10. Ply 0 stands for the move before the root: no capture, no push, no previous score.
    search.capture_at[0] = 0;
    search.seventh_at[0] = 0;
    eval_score.positional_at[0] = NO_PREVIOUS_SCORE;
    search.move_score_at[0] = NO_PREVIOUS_SCORE;
    // 11.
    thinking.mate_line = {};
    thinking.mate_moves = -1;
    // 12.
    human_side = WHITE;
    computer_side = BLACK;
}

// Steps 14 to 20: the board, the record and the clock.
void reset_game_board() {
    // 14.
    opening_shown.fill(' ');
    opening_shown[OPENING_NAME_SIZE] = 0;
    // 15.
    for (move_node& node : move_buffer) {
        node.from = 0;
        node.to = 0;
    }
    // 16.
    position.square_kind = start_kind;
    position.square_side = start_side;
    position.touch_count = {};
    // 17. Only the marks: the other fields of an entry are rewritten whenever it is played.
    for (int i = 0; i < GAME_RECORD_SIZE; i++) game_record[i].marks = 0;
    // 18. Tournament play restarts both clocks; a fixed time per move keeps them.
    if (game_clock.tournament_mode != 0) set_time_control();
    // 19.
    refresh_position_data();
    // 20.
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
    // 13. The names in the title lines.
    colour_normal();
    print_at(0, 57, player_name.data());
    print_at(1, 57, computer_name.data());
    reset_game_board();
    // 21. The book is read the first time only; every game starts at its beginning.
    read_book();
    // 22.
    book_line = nullptr;
}
