#include "position/make_unmake.h"

#include "control/game_state.h"

int16_t last_from = -1;
int16_t last_to = -1;
int16_t move_gain = 0;

void apply_move(int, const move_node&, int16_t&, int16_t&, int16_t&, int16_t&) {}

void retract_move(int, const move_node&, int16_t, int16_t, int16_t, int16_t) {}

void refresh_position_data() {}

void update_piece_squares(int, int, int) {}

void ep_capture(int, int, int, int) {}
