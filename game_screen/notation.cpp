/*
 * Holds the shared move text, which format_move sets to an empty string.
 */
#include "game_screen/notation.h"

std::array<char, MOVE_TEXT_SIZE> move_text{};

void format_move(int, int, int) { move_text[0] = 0; }
