// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "position/move_generation.h"

// Making and taking back one move with every derived field of the position kept up to date: the
// piece lists, material, pawn counts, en passant square, touch counts, positional scores carried
// with the pieces, the piece counts of the evaluation, and the game record, which apply_move
// appends to so that it always holds the line from the start of the game to the current node.

// The count of each side's pieces by kind, which the evaluation reads. prepare_evaluation counts
// them from the board at the start of a computer turn; apply_move and retract_move keep them
// right through promotions.
struct piece_count_data {
    side_pair pawn_count{};    // pawns of each side
    side_pair knight_count{};  // knights of each side
    side_pair bishop_count{};  // bishops of each side
    side_pair rook_count{};    // rooks of each side
    side_pair queen_count{};   // queens of each side
    bool operator==(const piece_count_data&) const = default;
};
extern piece_count_data piece_counts;  // the one set of counts

extern int16_t last_from;  // from-square of the last move made by apply_move; -1 before the search
extern int16_t last_to;    // to-square of the last move made by apply_move; -1 before the search
extern int16_t move_gain;  // positional change of the last apply_move, for the mover

// Plays node (from, to and flags are read) for side and appends it to the game record. The four
// outputs are what retract_move needs back; they are not written for castling.
void apply_move(int side, const move_node& node, int16_t& captured_kind, int16_t& captured_side,
                int16_t& from_score, int16_t& to_score);

// Takes back the move that the last unmatched apply_move with the same node made, given the four
// values it handed out (ignored for castling). Leaves ep_target at -1.
void retract_move(int side, const move_node& node, int16_t captured_kind, int16_t captured_side,
                  int16_t from_score, int16_t to_score);

// Makes node for side, tests whether it leaves side's king attacked, and takes it back exactly:
// the piece lists in their order, the en passant square, the last move and its gain, and the
// record entry past the game are all as before. True when the king is not attacked.
bool try_move(int side, const move_node& node);

// Rebuilds piece_squares, list_slot, last_slot, material, pawn_sum and file_pawns from the board
// (slots in square order, each king in slot 0) and sets ep_target to -1. Touch counts, castled
// flags and square values are left alone.
void refresh_position_data();

inline constexpr int SLOT_REMOVE = 1;
inline constexpr int SLOT_ADD = 2;

// SLOT_REMOVE takes the piece on square out of side's list (the later ones move down a slot);
// SLOT_ADD appends square at the end of it.
void update_piece_squares(int side, int square, int op);

inline constexpr int EP_REMOVE = 1;
inline constexpr int EP_RESTORE = 2;

// Removes (EP_REMOVE) or puts back (EP_RESTORE) the pawn of captured_side taken en passant by the
// move from -> to, then rebuilds the derived fields.
void ep_capture(int captured_side, int from, int to, int op);

// Sets up the initial position of a new game: no man moved, no side castled, no move played and no
// listed move left over, with every derived field rebuilt.
void reset_position();
