#pragma once

#include <array>
#include <cstdint>

// The program's main routine: the start-up sequence, the main and secondary menus, the Y/N
// confirmations, the name dialog, switching sides, the game loop and the way out.

inline constexpr int MAIN_MENU_SIZE = 13;       // items of the main menu
inline constexpr int SECONDARY_MENU_SIZE = 10;  // items of the secondary menu
inline constexpr int MAKE_A_MOVE_INDEX = 3;     // the item under the bar when the main menu first opens

// Main menu ids, in list order.
inline constexpr int MM_ANNOUNCE_OPENINGS = 1;
inline constexpr int MM_HINT = 2;
inline constexpr int MM_PLAYER_NAME = 3;
inline constexpr int MM_MAKE_A_MOVE = 4;
inline constexpr int MM_PRINT_HISTORY = 5;
inline constexpr int MM_QUIT = 6;
inline constexpr int MM_RESTORE = 7;
inline constexpr int MM_SAVE = 8;
inline constexpr int MM_LEVEL = 9;
inline constexpr int MM_NEW_GAME = 10;
inline constexpr int MM_SWITCH_SIDES = 11;
inline constexpr int MM_TAKE_BACK = 12;
inline constexpr int MM_SECONDARY_MENU = 13;

// Secondary menu ids, in list order.
inline constexpr int SM_RETURN = 1;
inline constexpr int SM_ERASE = 2;
inline constexpr int SM_RESIGN = 3;
inline constexpr int SM_EDIT_BOARD = 4;
inline constexpr int SM_SOUND = 5;
inline constexpr int SM_SHOW_THINKING = 6;
inline constexpr int SM_ALARM = 7;
inline constexpr int SM_THINK_AHEAD = 8;
inline constexpr int SM_INPUT_METHOD = 9;
inline constexpr int SM_PRINCIPAL_VARIATION = 10;

inline constexpr std::array<const char*, MAIN_MENU_SIZE> MAIN_MENU_LABELS = {
    "Announce Openings (Toggle)", "Ask For A Hint",   "Enter Players Name",         "Make A Move",
    "Print Move History",         "Quit Chess",       "Restore A Saved Game",       "Save The Current Game",
    "Set The Level Of Play",      "Start A New Game", "Switch Sides With Computer", "Take Back A Move",
    "Go To Secondary Menu"};

inline constexpr std::array<const char*, SECONDARY_MENU_SIZE> SECONDARY_MENU_LABELS = {
    "Return To Main Menu",
    "Erase A Saved Game",
    "Resign The Current Game",
    "Edit Board",
    "Toggle Sound",
    "Toggle Show Thinking Process",
    "Toggle Alarm",
    "Toggle Think Ahead",
    "Select Input Method",
    "Show Principal Variation"};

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

// Writes the two title rows with the names: White's player at (0, 57), Black's at (1, 57).
void show_title_names();

// Ends the program: bright white on black, the whole screen cleared, the underline cursor at (0, 0),
// the toolkit closed, the terminal restored, exit status 0.
void leave_program();
