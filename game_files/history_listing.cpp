#include "game_files/history_listing.h"

void print_history() {}

history_move_text format_history_move(int, int, int) { return {}; }

history_score_text format_history_score(int, int) { return {}; }

std::string format_printed_history(const char*) { return {}; }

void show_history_screen() {}

void print_history_listing() {}
