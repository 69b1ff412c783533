// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/new_game.h"

#include "book/opening_book.h"
#include "eval/position_score.h"
#include "game/clock.h"
#include "game/game_state.h"
#include "game_screen/book_notices.h"
#include "game_screen/computer_move.h"
#include "game_screen/title_lines.h"
#include "position/make_unmake.h"
#include "search/computer_turn.h"

namespace {

// Each folder's part of a new game: the sides, the evaluation, the search, the board and the clock,
// which keeps its time control; the human's first turn is timed from now.
void reset_every_folder() {
    reset_game_sides();
    reset_evaluation();
    reset_search();
    reset_position();
    reset_game_clock();
    // Tournament play restarts both clocks; a fixed time per move keeps them.
    if (game_clock.tournament_mode != 0) {
        start_time_period();
        clock_poll(1);
    }
    game_clock.turn_start = calendar_seconds();
    clock_poll(1);
}

}  // namespace

void reset_game_state() {
    reset_every_folder();
}

void new_game() {
    // 1. Every folder starts its game.
    reset_every_folder();
    // 2. The names in the title lines.
    show_title_names();
    // 3. The book is read the first time only; every game starts at its beginning.
    read_book();
    book_line = nullptr;
}
