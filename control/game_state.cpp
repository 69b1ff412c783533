#include "control/game_state.h"

game_record_table game_record;
int16_t last_played = -1;
int16_t irreversible_at = 0;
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

void reset_game_state() {}

void new_game() { reset_game_state(); }
