// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_state.h"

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

void reset_game_sides() {
    back_to_menu = 0;
    game_over = 0;
    human_side = WHITE;
    computer_side = BLACK;
    opening_shown.fill(' ');
    opening_shown[OPENING_NAME_SIZE] = 0;
}
