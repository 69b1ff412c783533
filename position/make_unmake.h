// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "position/attacks.h"
#include "position/game_record.h"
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

// Plays node (from, to and flags are read) for side and appends it to the game record. The entry
// keeps, beside the captured man, all that retract_move needs to take the move back.
void apply_move(int side, const move_node& node);

// Takes back node, the move that the last apply_move not yet taken back made for side, from what
// its record entry kept. Every field of the position is as before the move, the en passant square
// included, except the order of the piece lists: a captured man comes back at the end of its
// side's list, and after an en passant capture both lists are renumbered in square order. Calls
// nest: a move is taken back only after every move made after it.
void retract_move(int side, const move_node& node);

// For the lifetime of a trial, what retract_move leaves otherwise than it was: the order of the
// piece lists, the last move and its gain, and the record entry past the game.
class move_trial {
  public:
    move_trial();
    ~move_trial();
    move_trial(const move_trial&) = delete;
    move_trial& operator=(const move_trial&) = delete;

  private:
    std::array<piece_list, 2> piece_squares_;
    board_table board_;
    side_pair last_slot_;
    int16_t last_from_;
    int16_t last_to_;
    int16_t move_gain_;
    game_entry entry_;
};

// Makes node for side, answers ask() on the position after it, and takes the move back exactly,
// piece-list order included: a trial that is none of the game's own steps leaves no trace on the
// next search.
template <typename question>
auto try_move(int side, const move_node& node, question&& ask) {
    const move_trial trial;
    apply_move(side, node);
    const auto answer = ask();
    retract_move(side, node);
    return answer;
}

// Makes node for side, tests the king and takes the move back exactly: true when the move does
// not leave side's king attacked.
inline bool try_move(int side, const move_node& node) {
    return try_move(side, node,
                    [side] { return is_attacked(position.piece_squares[side][0], opponent_of[side]) == 0; });
}

// True when code (from << 8 | to) names a legal move of side on the board now: the side's moves
// are listed at ply (that list is rewritten) and the first entry with that code is tried.
bool is_legal(int side, move_code code, int ply);

// The rook's from- and to-square of a castling king's move from king_from to king_to (two files
// towards the king's side or the queen's side).
struct rook_move {
    int from;
    int to;
};
constexpr rook_move castling_rook(int king_from, int king_to) {
    return king_to > king_from ? rook_move{king_from + 3, king_to - 1}
                               : rook_move{king_from - 4, king_to + 1};
}

// Rebuilds piece_squares, the squares' slots, last_slot, material, pawn_sum and file_pawns from
// the board (slots in square order, each king in slot 0) and sets ep_target to -1. Touch counts,
// castled flags and square values are left alone.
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
