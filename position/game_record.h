// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

#include "position/board_model.h"

// The game record, the list of every ply played. apply_move appends to the record, so during a
// search it goes on past the last played move with the line being searched.

// One entry of the game record, one per ply.
struct game_entry {
    move_code move = 0;         // from << 8 | to
    int16_t marks = 0;          // GM_* bits and the promoted kind << 8
    int16_t score = 0;          // the computer's score for its move; 0 for the human's
    int16_t depth = 0;          // search depth reached; 0 for the human's moves
    int16_t seconds = 0;        // thinking time of the move, low 16 bits of elapsed
    int16_t captured_kind = 0;  // kind taken on the to-square; NO_PIECE if none (also castling, en passant)
    int16_t captured_side = 0;  // side of that piece, NEUTRAL if none; for castling the side that castled
    // What retract_move puts back, written by apply_move beside the captured man: the positional
    // score of the from-square, the whole record of the to-square and the en passant square before
    // the move. They belong to the making of the move, not to the game, and an entry read from a
    // file has them blank.
    int16_t from_score = 0;
    int16_t ep_before = -1;
    square_record to_before{};
    int32_t nodes = 0;  // nodes searched for the move; 0 for the human's moves
    // Two entries record the same ply when the game's fields agree; the making's are left out.
    bool operator==(const game_entry& other) const {
        return move == other.move && marks == other.marks && score == other.score && depth == other.depth &&
               seconds == other.seconds && captured_kind == other.captured_kind &&
               captured_side == other.captured_side && nodes == other.nodes;
    }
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

// The game record with room for entry -1: reading the entry before the first move (last_played -1)
// gives a blank entry, move 0, instead of running off the front. The guard entry is never written.
struct game_record_table {
    std::array<game_entry, GAME_RECORD_SIZE + 1> entries{};  // entries[0] is entry -1, entries[i + 1] entry i
    // The offset goes on the pointer, where it folds into the address, rather than on the index,
    // which the compiler would add and widen at every lookup.
    game_entry& operator[](int index) { return (entries.data() + 1)[index]; }
    const game_entry& operator[](int index) const { return (entries.data() + 1)[index]; }
    bool operator==(const game_record_table&) const = default;
};

extern game_record_table game_record;  // entries 0 .. last_played are the game
extern int16_t last_played;            // index of the game's last entry; -1 before the first move
extern int16_t irreversible_at;        // last entry that was a capture, a pawn move or castling

// Clears the record for a new game: no move played, and only the marks of every entry, since the
// other fields of an entry are rewritten whenever it is played.
void reset_game_record();

// The index of the last of the entries 0 .. last of record that the game counts as irreversible
// when it plays the move: a castling, a capture (en passant included), or a move after which a pawn
// stands on the to-square, so that a promotion without a capture does not count. It is found by
// walking back from board kind, the kinds of the squares after entry last; 0 when there is none.
// The walk takes back only the moves it passes, which are plain moves of one piece or promotions
// without a capture, so it is safe on any squares a1 .. h8 and needs no piece lists. Serves
// game_entry and saved_entry records.
template <typename entry_table>
int16_t last_irreversible_entry(square_table kind, const entry_table& record, int last) {
    for (int i = last; i >= 0; i--) {
        const auto& entry = record[i];
        const move_code move = entry.move;
        const int from = code_from(move) & 63;
        const int to = code_to(move) & 63;
        const int piece = kind[to];
        // A king that moved two files castled.
        const bool castles = piece == KING && std::abs(file_of(from) - file_of(to)) == 2;
        if (piece == PAWN || castles || entry.captured_kind != NO_PIECE ||
            (entry.marks & GM_EN_PASSANT) != 0) {
            return static_cast<int16_t>(i);
        }
        if (from != to) {
            // A promoted piece was a pawn before its move.
            kind[from] = (entry.marks & GM_PROMOTED) != 0 ? static_cast<int16_t>(PAWN) : kind[to];
            kind[to] = NO_PIECE;
        }
    }
    return 0;
}
