#include "game_screen/game_commands.h"

void give_hint() {}
void take_back_ply() {}
void edit_board() {}
char choose_promotion() { return 'q'; }
void show_about() {}
