#pragma once

#include <array>
#include <cstdint>

#include "position/board_model.h"

// The state of the game as a whole: who plays which side, whether the game is over, the players'
// names, the user options, and the game record, the list of every ply played. apply_move appends to
// the record, so during a search it goes on past the last played move with the line being searched.

// One entry of the game record, one per ply.
struct game_entry {
    move_code move = 0;         // from << 8 | to
    int16_t marks = 0;          // GM_* bits and the promoted kind << 8
    int16_t score = 0;          // the computer's score for its move; 0 for the human's
    int16_t depth = 0;          // search depth reached; 0 for the human's moves
    int16_t seconds = 0;        // thinking time of the move, low 16 bits of elapsed
    int16_t captured_kind = 0;  // kind taken on the to-square; NO_PIECE if none (also castling, en passant)
    int16_t captured_side = 0;  // side of that piece, NEUTRAL if none; for castling the side that castled
    int32_t nodes = 0;          // nodes searched for the move; 0 for the human's moves
    bool operator==(const game_entry&) const = default;
};

// Marks of a game entry.
inline constexpr int16_t GM_CHECK = 0x0001;       // the move gave check
inline constexpr int16_t GM_FINAL = 0x0002;       // the game ended with this move
inline constexpr int16_t GM_RESIGNED = 0x0004;    // a side resigned at this entry
inline constexpr int16_t GM_EN_PASSANT = 0x0008;  // the move was an en passant capture
inline constexpr int16_t GM_DRAW = 0x0010;        // the game was declared drawn at this move
inline constexpr int16_t GM_PROMOTED = 0x0700;    // the kind promoted to, shifted left by 8
inline constexpr int GM_PROMOTED_SHIFT = 8;

// A game ends after this many plies; the record holds the deepest search line on top of them.
inline constexpr int MAX_GAME_PLIES = 500;
inline constexpr int GAME_RECORD_SIZE = MAX_GAME_PLIES + MAX_PLY;
inline constexpr int NAME_SIZE = 20;          // characters of a name, blank-padded
inline constexpr int OPENING_NAME_SIZE = 49;  // characters of the opening name shown last

// The game record with room for entry -1: reading the entry before the first move (last_played -1)
// gives a blank entry, move 0, instead of running off the front. The guard entry is never written.
struct game_record_table {
    std::array<game_entry, GAME_RECORD_SIZE + 1> entries{};  // entries[0] is entry -1, entries[i + 1] entry i
    game_entry& operator[](int index) { return entries[index + 1]; }
    const game_entry& operator[](int index) const { return entries[index + 1]; }
    bool operator==(const game_record_table&) const = default;
};

using name_text = std::array<char, NAME_SIZE + 1>;             // blank-padded, zero-terminated
using opening_text = std::array<char, OPENING_NAME_SIZE + 1>;  // blank-padded, zero-terminated

extern game_record_table game_record;  // entries 0 .. last_played are the game
extern int16_t last_played;            // index of the game's last entry; -1 before the first move
extern int16_t irreversible_at;        // last entry that was a capture, a pawn move or castling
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

// Starts a new game: resets every subsystem's per-game state, sets up the initial position, writes
// the two names in the title lines, restarts the clock and reads the opening book the first time.
// The caller redraws the board.
void new_game();

// All of new_game but the screen writes and the opening book, for a headless set-up of a position:
// the initial position with every per-game value reset and the clock restarted.
void reset_game_state();
