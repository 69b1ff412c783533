#include "game_screen/move_entry.h"

move_entry_data move_entry;

int human_turn() { return -1; }
int accept_move(candidate_text&, int, uint16_t& move) {
    move = 0;
    return 0;
}
void check_box(int) {}
void ui_defaults() {}
void read_entry_field(const char*, candidate_text& text) { text = {}; }
