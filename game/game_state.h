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

// The game's sides, its end, the names and the opening shown.
struct game_state_data {
    int16_t computer_side = BLACK;  // the side the computer plays
    int16_t human_side = WHITE;     // the side the human plays, always the other one
    int16_t game_over = 0;          // 1 when the game has ended
    int16_t back_to_menu = 0;       // 1 when the human asked to leave the game loop
    // The human's name, "Human" at start-up, and the computer's, never changed.
    name_text player_name = {'H', 'u', 'm', 'a', 'n', ' ', ' ', ' ', ' ', ' ', ' ',
                             ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};
    static constexpr name_text computer_name = {'O', 'r', 'v', 'a', 'n', 'd', 'e', 'l', 'k', 'i', 'n',
                                                ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0};
    opening_text opening_shown{};  // the book opening announced last; blanks if none
    bool operator==(const game_state_data&) const = default;
};
extern game_state_data game_state;

// User options: on (1) or off (0). Defaults are set at start-up by ui_defaults; new_game keeps them.
struct user_options_data {
    int16_t announce_openings = 1;  // name the book opening when the game enters one
    int16_t sound_on = 1;           // the speaker sounds
    int16_t show_thinking = 1;      // the thinking display during the computer's search
    int16_t alarm_on = 0;           // an alarm after the computer's move
    int16_t think_ahead = 0;        // search on the human's time
    bool operator==(const user_options_data&) const = default;
};
extern user_options_data user_options;

// Sets the per-game values of this state for a new game: the game not over, the human not
// leaving, White the human's and Black the computer's, no opening announced. Names and options stay.
void reset_game_sides();
