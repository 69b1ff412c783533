#include "game_files/saved_games.h"

#include <cstdio>

saved_game restore_scratch;

int restore_game() { return -1; }

void save_game() {}

int erase_game() { return -1; }

std::vector<std::string> list_files(const char*, int) { return {}; }

std::string saved_game_name(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "ocsavgm.%03d", n);
    return name;
}

std::string first_free_save_name() { return FIRST_SAVED_GAME; }

void capture_saved_game(saved_game& game, const char*) { game = {}; }

std::string format_saved_game(const saved_game&) { return {}; }

int parse_saved_game(const char*, size_t, saved_game&) { return SAVED_GAME_DAMAGED; }

void install_saved_game(const saved_game&) {}
