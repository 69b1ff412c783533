// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "game_screen/pointer_entry.h"
#include "position/board_model.h"

// The human's turn: think-ahead on the human's time, the move instructions, typed entry, and
// accept_move, which checks a candidate move, plays it on the board and the screen and records it;
// and the input method it takes the move by.

inline constexpr int INPUT_TYPED = 0;   // coordinates typed into the entry field
inline constexpr int INPUT_CURSOR = 1;  // a pointer moved with the cursor keys
inline constexpr int INPUT_MOUSE = 2;   // squares clicked with the mouse

inline constexpr int ACCEPT_PLAY = 0;  // play the move on the board, the screen and the record
inline constexpr int ACCEPT_TRY = 1;   // make it silently; the following UNDO takes it back
inline constexpr int ACCEPT_UNDO = 2;  // take back the move of the last TRY

inline constexpr int MOVE_ENTRY_PLY = 2;  // the ply of the move buffer that lists the human's moves

struct move_entry_data {
    int16_t input_method = INPUT_CURSOR;  // INPUT_TYPED, INPUT_CURSOR or INPUT_MOUSE
    int16_t check_box_up = 0;             // 1 while the "Check!" box covers the board
};
extern move_entry_data move_entry;

// Gets and plays the human's move. Returns 0 after a move, -1 when the human asks for the menu.
int human_turn();

// Plays text (coordinate notation) for human_side if it names a legal move. Returns 1 when it does,
// 0 otherwise (with an error box). move gets the code of a played move, else 0.
int accept_move(candidate_text& text, int mode, move_code& move);

// op 0 shows the "Check!" box over the board, op 1 removes it if it is shown.
void check_box(int op);

// Start-up defaults of the interface: the input method from mouse detection, and the options.
void ui_defaults();

// "Select Input Method": typed, cursor or mouse entry; mouse only when a mouse is present.
void choose_input_method();

// Shows label on the prompt row, edits a five-character field on the row below, blanks both rows
// and leaves the text cut at its first blank and lowered in text. Typed entry and edit board use it.
void read_entry_field(const char* label, candidate_text& text);
