// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

// The program's main routine: the start-up sequence, the main and secondary menus, the Y/N
// confirmations, the name dialog, switching sides, the game loop and the way out.

inline constexpr int MAKE_A_MOVE_INDEX = 3;  // the item under the bar when the main menu first opens

// One item of the main or the secondary menu: its label and what choosing it does. The handler
// returns true when the menu closes: a confirmed Quit for the main menu, Return or a confirmed
// resignation for the secondary menu.
struct menu_command {
    const char* label;  // the text shown in the menu
    bool (*run)();      // carries out the item
};

// The items of the two menus in list order; an item's id in the menu is its index + 1.
extern const std::span<const menu_command> MAIN_MENU_COMMANDS;
extern const std::span<const menu_command> SECONDARY_MENU_COMMANDS;

inline constexpr const char* OWNERSHIP_LINE_1 = "ochess, by its authors";       // row 23, column 54
inline constexpr const char* OWNERSHIP_LINE_2 = "Free to copy and to change.";  // row 24, column 51

struct main_menu_data {
    int16_t highlight = MAKE_A_MOVE_INDEX;  // index of the main-menu item chosen last (its id - 1)
};
extern main_menu_data main_menu_state;

// The start-up sequence: time-control defaults, the error handler, the player's name, the toolkit,
// the title page, the title lines and the board, the input defaults, the tables and a new game.
// Needs the devices installed; leaves the game screen drawn and a new game set up.
void start_up();

// Runs the main menu until Quit is confirmed; then clears the screen, restores the terminal and
// ends the process with status 0 (so it returns only when the process exit returns, as in tests).
void run_main_menu();

// Carries out one main-menu item by its id, as the menu loop does after a choice. Returns true when
// the item was a confirmed Quit (the caller then leaves the program).
bool do_main_item(int id);

// The secondary menu: repeats until "Return To Main Menu" (or Esc) or a confirmed resignation.
void run_secondary_menu();

// Writes prompt at (21, 50) in the title colour after blanking row 22 for width columns, reads raw
// keys until Y, y, N or n, blanks row 21 again and returns true for Y or y. Other keys are ignored.
bool confirm(const char* prompt, int width);

// "Enter Players Name": edits a 20-character name at (22, 50) and shows it on the human's title row.
void name_dialog();

// "Switch Sides With Computer": swaps the roles and the names on the title lines, restarts the turn's
// clock and lets the computer play one move for the side it has taken over.
void switch_sides();

// "Make A Move": alternates the human's and the computer's moves until the human asks for the menu
// or the game is over. Does nothing when the game is already over.
void game_loop();

// "Resign The Current Game" after its confirmation: ends the game with a record entry that carries
// the resignation mark.
void resign_game();

// Ends the program: bright white on black, the whole screen cleared, the underline cursor at (0, 0),
// the toolkit closed, the terminal restored, exit status 0.
void leave_program();
