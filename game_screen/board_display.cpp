#include "game_screen/board_display.h"

board_display_data board_display;

void draw_board(int) {}
void draw_square(int, int, int) {}
void animate_move(int, int) {}
