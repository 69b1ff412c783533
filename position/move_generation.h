// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "position/board_model.h"

// The two move generators, which list one side's moves into the shared move buffer as the list of
// one ply, and castling, which tests a castling move for the generator and makes or takes back the
// king's and rook's moves for make and unmake. Moves that leave the mover's king attacked are not
// filtered here: the search sees them at the next node, move entry tests them after making them.

// One entry of the move buffer.
struct move_node {
    int16_t from = 0;     // from-square; for castling the king's
    int16_t to = 0;       // to-square; for castling the king's
    int16_t score = 0;    // ordering score when generated; the searched score once searched
    move_code reply = 0;  // the best reply found below this move; 0 when generated
    uint16_t flags = 0;   // the move flags below
    bool operator==(const move_node&) const = default;
};

// Move flags.
inline constexpr uint16_t PROMO_KIND = 0x0007;  // with PROMOTION: the kind promoted to
inline constexpr uint16_t PROMOTION = 0x0008;   // a pawn reaches the last rank
inline constexpr uint16_t CASTLING = 0x0010;    // the king's move of a castling
inline constexpr uint16_t EN_PASSANT = 0x0020;  // a pawn captures onto ep_target
inline constexpr uint16_t DECIDED = 0x0040;     // the search's score of the entry is final
inline constexpr uint16_t TO_SEVENTH = 0x0080;  // a pawn move onto rank index 1 or 6 that does not promote
inline constexpr uint16_t CAPTURING = 0x0200;   // a capture, or any pawn diagonal move
inline constexpr uint16_t DRAWN = 0x0400;       // the search's score of the entry is a draw

// The ops of castling.
inline constexpr int CASTLE_TEST = 0;
inline constexpr int CASTLE_DO = 1;
inline constexpr int CASTLE_UNDO = 2;

// Entries one ply's list can hold. A side has at most 16 men, the king with 8 steps and 2
// castlings and 15 others with at most 27 targets each (a queen in the centre; a pawn has at most
// 3 targets, 12 entries with the promotion kinds): 10 + 15 x 27 = 415.
inline constexpr int MAX_PLY_MOVES = 420;
// Room for the lists of every ply of the deepest line at once.
inline constexpr int MOVE_BUFFER_SIZE = MAX_PLY * MAX_PLY_MOVES;

using move_buffer_table = std::array<move_node, MOVE_BUFFER_SIZE>;
// Index of the first entry of each ply's list: the list of ply p is ply_first[p] .. ply_first[p + 1] - 1.
using ply_index_table = std::array<int16_t, MAX_PLY + 2>;

extern move_buffer_table move_buffer;  // the lists of all plies, a stack by ply
extern ply_index_table ply_first;      // start of each ply's list; ply_first[1] is 0 for the root

// Lists every pseudo-legal move of side as the list of ply (castling included, tested in full),
// each scored by add_move with the ordering context of the ply. Pieces go from the highest slot
// down to the king, castling last, king's side first.
void list_moves(int side, int ply);

// list_moves with the ordering context already loaded and the pieces taken from squares, slots 0 ..
// last, instead of the position's lists: the search completes a list begun with its best capture
// as list_moves would have written it when the list was begun.
void list_moves_from(int side, int ply, const piece_list& squares, int last);

// list_moves without the ordering: the same entries in the same order with the same flags, but
// scores that mean nothing, for walks of the move tree that try every move anyway (perft). Reads
// no ordering context.
void list_unscored_moves(int side, int ply);

// The entry of the list that list_moves(side, ply) would write that has the greatest score among
// the captures of a man (the earliest on equal scores; for a promotion its queen's entry), with the
// ordering context already loaded. False when side captures nothing.
bool best_listed_capture(int side, move_node& best);

// Lists the captures of side (en passant excepted) and, for pawns on their seventh rank, the
// queen promotions, as the list of ply, scored by expected gain for the quiescence phase. Sets the
// entries' pick keys too (move_ordering.h), as load_pick_keys would.
void list_captures(int side, int opponent, int ply);

// Adds the moves of the piece on square (castling excluded) to the list of ply in ray-walk order.
void list_piece_moves(int ply, int square, int side, int opponent);

// CASTLE_TEST: 1 when side may castle with its king from king_from to king_to (two files either
// way), else 0; changes nothing. CASTLE_DO makes the king's and the rook's moves and CASTLE_UNDO
// takes them back (same king_from and king_to); both return 1.
int castling(int side, int king_from, int king_to, int op);
