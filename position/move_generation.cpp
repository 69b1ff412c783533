#include "position/move_generation.h"

#include "position/attack_test.h"
#include "search/move_ordering.h"

move_buffer_table move_buffer;
ply_index_table ply_first;

void list_moves(int, int) {}

void list_captures(int, int, int) {}

void list_piece_moves(int, int, int, int) {}

int castling(int, int, int, int) { return 0; }
