// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "position/board_model.h"

// The text of a saved game file and the game it stands for: a plain copy of everything a file holds
// (saved_game), made from the game on the board (capture) and put back into it (install), written
// as the file's text (format) and read from it with a check of its form (parse). Whether the moves
// replay is game_check's question.

inline constexpr int DESCRIPTION_SIZE = 45;    // characters of a game description
inline constexpr int SAVED_NAME_SIZE = 20;     // characters of the player's name in a file
inline constexpr int MAX_SAVED_ENTRIES = 500;  // game entries a file may hold (the game record)

// Results of reading a saved game's text.
inline constexpr int SAVED_GAME_OK = 0;
inline constexpr int SAVED_GAME_DAMAGED = 1;  // not a playable game: wrong numbers, pieces or length

using description_text = std::array<char, DESCRIPTION_SIZE + 1>;  // blank-padded, zero-terminated
using saved_name_text = std::array<char, SAVED_NAME_SIZE + 1>;    // blank-padded, zero-terminated
using saved_square_table = std::array<int16_t, 64>;               // indexed by square, a1 = 0 .. h8 = 63

struct saved_entry {
    move_code move = 0;         // 0 when the entry holds no move
    int16_t score = 0;          // the computer's score for its move; 0 for the human's
    int16_t depth = 0;          // search depth reached; 0 for the human's moves
    int32_t nodes = 0;          // nodes searched for the move
    int16_t seconds = 0;        // thinking time in seconds
    int16_t marks = 0;          // GM_* marks and the promoted kind in bits 8 to 10
    int16_t captured_kind = 0;  // NO_PIECE .. KING
    int16_t captured_side = 2;  // WHITE, BLACK, or NEUTRAL when nothing was taken
    bool operator==(const saved_entry&) const = default;
};
using saved_record_table = std::array<saved_entry, MAX_SAVED_ENTRIES>;

// Everything a saved game file holds, as plain values: a restore reads into one of these, checks it,
// and only then copies it into the game.
struct saved_game {
    description_text description{};         // the file's first line, 45 characters
    saved_name_text player_name{};          // the human's name, 20 characters
    int16_t computer_side = 1;              // WHITE or BLACK
    int16_t human_side = 0;                 // the other side
    int16_t irreversible_at = 0;            // index of the last capture, pawn move or castling
    std::array<int16_t, 2> castled_flag{};  // per side, 1 once it has castled
    int16_t game_over = 0;                  // 1 when the game has ended
    int16_t tournament_mode = 1;            // 1 moves in minutes, 0 seconds per move
    int16_t control_minutes = 120;          // minutes per period
    int32_t seconds_per_move = 0;           // seconds per move in fixed mode; 0 in tournament play
    int16_t operator_seconds = 0;           // seconds charged to the computer on top of each move
    std::array<int32_t, 2> seconds_left{};  // per side, seconds left in the period
    std::array<int16_t, 2> moves_to_go{};   // per side, moves left in the period
    saved_square_table square_kind{};       // NO_PIECE .. KING
    saved_square_table square_side{};       // WHITE, BLACK, or NEUTRAL on an empty square
    saved_square_table touch_count{};       // times a piece has moved from or to the square
    saved_record_table record{};            // entries 0 .. last_played
    int16_t last_played = -1;               // index of the last entry; -1 for an empty record
    bool operator==(const saved_game&) const = default;
};

// Copies the current game (names, sides, clocks, board, record) into game, with description.
void capture_saved_game(saved_game& game, const char* description);

// Copies what a saved game keeps of the game's state but its sides, whether it is over, its
// description and its record: the player's name, irreversible_at, the castled flags, the clocks and
// the board. capture_saved_game is this plus the rest; an import that builds the rest itself calls it.
void capture_saved_state(saved_game& game);

// The text of a saved game file, every line ended by CR LF.
std::string format_saved_game(const saved_game& game);

// Reads the text of a saved game file into game and checks its form: kinds, sides, squares, one
// king and at most 16 pieces a side, at most 500 entries, numbers in range. An irreversible_at beyond
// the last entry, as older builds wrote after a take back, is set to the record's last capture, pawn
// move or castling. Whether the moves replay is check_saved_game's test (game_check.h), which restore
// makes next. Returns SAVED_GAME_OK or SAVED_GAME_DAMAGED; game is meaningful only after SAVED_GAME_OK.
// reason gets a one-line account of the first fault of a damaged text.
int parse_saved_game(const char* text, size_t size, saved_game& game, std::string& reason);
// The same without the reason.
int parse_saved_game(const char* text, size_t size, saved_game& game);

// Replaces the current game with game (already checked): the state, the board, the record and the
// derived position data. Draws nothing.
void install_saved_game(const saved_game& game);
