// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_state.h"

// Defines the shared game state and user options, and resets the former's per-game fields in
// place.
game_state_data game_state;
user_options_data user_options;

void reset_game_sides() {
    game_state_data& g = game_state;
    g.back_to_menu = 0;
    g.game_over = 0;
    g.human_side = WHITE;
    g.computer_side = BLACK;
    g.opening_shown.fill(' ');
    // The fill also overwrites the terminator, so the zero must follow it.
    g.opening_shown[OPENING_NAME_SIZE] = 0;
}
