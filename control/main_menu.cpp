#include "control/main_menu.h"

main_menu_data main_menu_state;

void start_up() {}

void run_main_menu() {}

bool do_main_item(int id) { return id == MM_QUIT; }

void run_secondary_menu() {}

bool confirm(const char*, int) { return false; }

void name_dialog() {}

void switch_sides() {}

void game_loop() {}

void resign_game() {}

void show_title_names() {}

void leave_program() {}
