// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "position/board_model.h"
#include "position/game_record.h"

// The state of the game as a whole: who plays which side, whether the game is over, the players'
// names and the user options. The game record itself is position/game_record.h.

inline constexpr int NAME_SIZE = 20;          // characters of a name, blank-padded
inline constexpr int OPENING_NAME_SIZE = 49;  // characters of the opening name shown last

using name_text = std::array<char, NAME_SIZE + 1>;             // blank-padded, zero-terminated
using opening_text = std::array<char, OPENING_NAME_SIZE + 1>;  // blank-padded, zero-terminated

extern int16_t computer_side;          // the side the computer plays
extern int16_t human_side;             // the side the human plays, always the other one
extern int16_t game_over;              // 1 when the game has ended
extern int16_t back_to_menu;           // 1 when the human asked to leave the game loop
extern name_text player_name;          // the human's name; "Human" at start-up
extern const name_text computer_name;  // "Orvandelkin", never changed
extern opening_text opening_shown;     // the book opening announced last; blanks if none

// User options: on (1) or off (0). Defaults are set at start-up by ui_defaults; new_game keeps them.
extern int16_t announce_openings;  // name the book opening when the game enters one
extern int16_t sound_on;           // the speaker sounds
extern int16_t show_thinking;      // the thinking display during the computer's search
extern int16_t alarm_on;           // an alarm after the computer's move
extern int16_t think_ahead;        // search on the human's time

// Sets the per-game values of this state for a new game: the game not over, the human not
// leaving, White the human's and Black the computer's, no opening announced. Names and options stay.
void reset_game_sides();
