// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/make_unmake.h"

#include "position/game_record.h"
#include "position/make_unmake_inline.h"
#include "position/move_generation.h"
#include "position/scores.h"

// Moves are made and taken back on the one global position, using the bodies shared with the
// inlined loops. A move_trial saves what taking back leaves changed and restores it at the end of
// its scope, so both steps must fall within its lifetime. En passant captures and a new game
// recount the derived fields from the board.
int16_t last_from = -1;
int16_t last_to = -1;
int16_t move_gain = 0;
piece_count_data piece_counts;

void apply_move(int side, const move_node& node) {
    apply_move_inline(side, node);
}

void retract_move(int side, const move_node& node) {
    retract_move_inline(side, node);
}

// The whole board is copied because each square record holds its man's slot, which must agree with
// piece_squares.
move_trial::move_trial()
    : piece_squares_(position.piece_squares),
      board_(position.board),
      last_slot_(position.last_slot),
      last_from_(last_from),
      last_to_(last_to),
      move_gain_(move_gain),
      entry_(game_record[last_played + 1]) {}

move_trial::~move_trial() {
    position.piece_squares = piece_squares_;
    position.board = board_;
    position.last_slot = last_slot_;
    last_from = last_from_;
    last_to = last_to_;
    move_gain = move_gain_;
    // This is the entry the constructor saved only if each move made meanwhile was taken back,
    // since apply_move advances last_played.
    game_record[last_played + 1] = entry_;
}

bool is_legal(int side, move_code code, int ply) {
    if (code == NO_MOVE) return false;
    // ply_first[ply] must already hold the list's start: unlike legal_moves, nothing here sets it
    // at ply 1.
    list_moves(side, ply);
    for (int i = ply_first[ply]; i < ply_first[ply + 1]; i++) {
        const move_node node = move_buffer[i];
        // The promotions of one pawn move are all legal or all not: the first one decides.
        if (make_move_code(node.from, node.to) == code) return try_move(side, node);
    }
    return false;
}

void refresh_position_data() {
    position_data& p = position;
    // 1. Everything below is counted again from the board, so it starts from nothing.
    p.ep_target = -1;
    p.file_pawns = {};
    p.pawn_sum = {};
    p.material = {};
    p.last_slot = {};
    p.side_squares = {};
    p.kind_squares = {};
    // 2. Slots follow square order, a1 first, each king in slot 0.
    for (int s = 0; s < SQUARE_COUNT; s++) {
        const int kind = p.board[s].kind;
        if (kind == NO_PIECE) continue;
        const int c = p.board[s].side;
        p.side_squares[c] |= square_bit(s);
        p.kind_squares[kind] |= square_bit(s);
        p.material[c] = static_cast<int16_t>(p.material[c] + piece_value[kind]);
        if (kind == PAWN) {
            p.pawn_sum[c] = static_cast<int16_t>(p.pawn_sum[c] + 100);
            p.file_pawns[c][file_of(s)]++;
        }
        if (kind == KING) {
            p.board[s].slot = 0;
        } else {
            // Counting up before use keeps slot 0 for the king: with men on a1 to f1 and the king
            // on e1, d1 gets slot 4 and f1 slot 5.
            p.last_slot[c]++;
            p.board[s].slot = p.last_slot[c];
        }
        p.piece_squares[c][p.board[s].slot] = static_cast<int16_t>(s);
    }
}

void update_piece_squares(int side, int square, int op) {
    if (op == SLOT_REMOVE) {
        make_unmake_detail::remove_from_piece_list(side, square);
    } else {
        make_unmake_detail::append_to_piece_list(side, square);
    }
}

void ep_capture(int captured_side, int from, int to, int op) {
    // The pawn stands one rank behind the to-square as the mover sees it: 36 to 43 takes on 35, 28
    // to 21 takes on 29.
    const int taken = to > from ? to - 8 : to + 8;
    if (op == EP_REMOVE) {
        position.board[taken].kind = NO_PIECE;
        position.board[taken].side = NEUTRAL;
    } else {
        position.board[taken].kind = PAWN;
        position.board[taken].side = static_cast<int16_t>(captured_side);
    }
    // The capturing pawn must already stand where it belongs, because the recount reads the board
    // as it is now.
    refresh_position_data();
}

void reset_position() {
    for (move_node& node : move_buffer) {
        node.from = 0;
        node.to = 0;
    }
    reset_game_record();
    position.castled_flag = {};
    position.set_men(start_kind, start_side);
    position.touch_count = {};
    refresh_position_data();
}
