// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "position/board_model.h"
#include "position/game_record.h"
#include "position/make_unmake.h"
#include "position/move_generation.h"

// The bodies of apply_move and retract_move, for the two loops that make a move at every node (the
// search and perft): inlined there, a move costs no call and the rare paths cost nothing to pass.
// Everyone else calls apply_move and retract_move, which are these.

namespace make_unmake_detail {

// Pawn structure penalty of a pawn capture, in the mover's favour when positive.
inline constexpr int PAWN_FILE_GAIN = 15;

// The count of side's pieces of kind, which a promotion changes.
inline int16_t& promoted_kind_count(int side, int kind) {
    switch (kind) {
        case QUEEN:
            return piece_counts.queen_count[side];
        case ROOK:
            return piece_counts.rook_count[side];
        case BISHOP:
            return piece_counts.bishop_count[side];
        default:
            return piece_counts.knight_count[side];
    }
}

// By the mover's kind and the move's square difference (to - from + 64): 0 for a pawn's double
// step, whose mid-square is the en passant square after it, and -1 (no square) for every other
// move, so that the square after any move is (from + to) / 2 OR the mask.
inline constexpr int EP_MASK_ROW = 2 * SQUARE_COUNT;
inline constexpr std::array<int8_t, KIND_COUNT* EP_MASK_ROW> ep_mask = [] {
    std::array<int8_t, KIND_COUNT * EP_MASK_ROW> mask{};
    mask.fill(-1);
    mask[PAWN * EP_MASK_ROW + SQUARE_COUNT + 16] = 0;
    mask[PAWN * EP_MASK_ROW + SQUARE_COUNT - 16] = 0;
    return mask;
}();

// The 8 bytes of a square record as one number, and back (memcpy, which the compiler turns into a
// plain move; the web build's library has no std::bit_cast).
inline uint64_t record_bits(const square_record& record) {
    uint64_t bits = 0;
    std::memcpy(&bits, &record, sizeof bits);
    return bits;
}
inline square_record record_of_bits(uint64_t bits) {
    square_record record;
    std::memcpy(static_cast<void*>(&record), &bits, sizeof bits);
    return record;
}

// record with value in place of its own, composed in a register so that it goes to the board in
// one 8-byte store. Writing the record and then its value as two stores would make the next read
// of the whole record (the next move of the same man, most often) wait until both have reached
// the cache, since the processor cannot forward two stores to one load.
inline square_record with_value(const square_record& record, int16_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        static_assert(offsetof(square_record, value) == 4 && sizeof(square_record) == 8);
        constexpr uint64_t VALUE_BITS = uint64_t{0xFFFF} << 32;
        return record_of_bits((record_bits(record) & ~VALUE_BITS) | uint64_t{static_cast<uint16_t>(value)}
                                                                        << 32);
    } else {
        square_record result = record;
        result.value = value;
        return result;
    }
}

// update_piece_squares, here so that the loops that inline make and unmake inline these too.
inline void remove_from_piece_list(int side, int square) {
    position_data& p = position;
    auto& squares = p.piece_squares[side];
    // The pieces after the removed one keep their order and move down one slot.
    p.last_slot[side]--;
    for (int i = p.board[square].slot; i <= p.last_slot[side]; i++) {
        squares[i] = squares[i + 1];
        p.board[squares[i]].slot = static_cast<int16_t>(i);
    }
}
inline void append_to_piece_list(int side, int square) {
    position_data& p = position;
    p.last_slot[side]++;
    p.piece_squares[side][p.last_slot[side]] = static_cast<int16_t>(square);
    p.board[square].slot = p.last_slot[side];
}

}  // namespace make_unmake_detail

inline void apply_move_inline(int side, const move_node& node) {
    using namespace make_unmake_detail;
    position_data& p = position;
    const int f = node.from;
    const int t = node.to;
    const int opponent = opponent_of[side];
    // 1. The en passant square before the move, for taking it back.
    const int16_t ep_before = p.ep_target;
    last_from = static_cast<int16_t>(f);
    last_to = static_cast<int16_t>(t);
    // The positional change of the move, kept in a register and stored once.
    int gain = 0;
    // 2. The record always holds the line from the start of the game to this node.
    last_played++;
    game_entry& entry = game_record[last_played];
    entry.move = make_move_code(f, t);
    entry.ep_before = ep_before;
    // 3. Castling moves king and rook; take back reads the castling side from the entry.
    if ((node.flags & CASTLING) != 0) {
        entry.captured_kind = NO_PIECE;
        entry.captured_side = static_cast<int16_t>(side);
        p.ep_target = -1;
        move_gain = 0;
        castling(side, f, t, CASTLE_DO);
        return;
    }
    // 4. What retract_move needs to put back, kept in the entry with the captured man.
    square_record& from_square = p.board[f];
    square_record& to_square = p.board[t];
    const int16_t captured_side = to_square.side;
    const int16_t captured_kind = to_square.kind;
    const int16_t from_score = from_square.value;
    const int16_t to_score = to_square.value;
    entry.captured_kind = captured_kind;
    entry.captured_side = captured_side;
    entry.from_score = from_score;
    entry.to_before = to_square;
    const int mover_kind = from_square.kind;
    // 5. A capture takes the piece out of its side's list and counts.
    if (captured_side != NEUTRAL) {
        remove_from_piece_list(captured_side, t);
        p.side_squares[captured_side] ^= square_bit(t);
        p.kind_squares[captured_kind] ^= square_bit(t);
        if (captured_kind == PAWN) p.file_pawns[captured_side][file_of(t)]--;
        if (mover_kind == PAWN) {
            // The capturing pawn changes file: doubling it costs, undoubling gains, and joining a
            // file with no pawn of the side beyond it leaves it isolated on that wing.
            const int cf = file_of(f);
            const int ct = file_of(t);
            auto& files = p.file_pawns[side];
            files[cf]--;
            files[ct]++;
            const int on_to = files[ct];
            const int on_from = files[cf] + 1;
            if (on_to > on_from) {
                gain -= PAWN_FILE_GAIN;
            } else if (on_to < on_from) {
                gain += PAWN_FILE_GAIN;
            } else if (ct == 0 || ct == 7 || files[2 * ct - cf] == 0) {
                gain -= PAWN_FILE_GAIN;
            }
        }
        p.material[opponent] = static_cast<int16_t>(p.material[opponent] - piece_value[captured_kind]);
        if (captured_kind == PAWN) p.pawn_sum[opponent] = static_cast<int16_t>(p.pawn_sum[opponent] - 100);
        gain += to_score;
        p.touch_count[t]++;
    }
    // 6. The piece moves with its slot and its positional score.
    const square_set path = square_bit(f) | square_bit(t);
    p.side_squares[side] ^= path;
    p.kind_squares[mover_kind] ^= path;
    to_square = from_square;
    p.piece_squares[side][to_square.slot] = static_cast<int16_t>(t);
    from_square.kind = NO_PIECE;
    from_square.side = NEUTRAL;
    // 7. A double step opens the square passed over to an en passant capture, and any earlier
    //    chance ends with this move (taking it back brings it back). Whether a pawn moved, and
    //    whether two ranks, follow no pattern a predictor could learn, so the square is chosen
    //    without a branch: the mid-square of the move, or -1 through the mask.
    p.ep_target =
        static_cast<int16_t>(((f + t) >> 1) | ep_mask[mover_kind * EP_MASK_ROW + (t - f + SQUARE_COUNT)]);
    // Only a pawn's move promotes or takes en passant.
    if ((node.flags & (PROMOTION | EN_PASSANT)) != 0) {
        // 8. Promotion: the pawn's positional score no longer counts for the new piece.
        if ((node.flags & PROMOTION) != 0) {
            const int kind = node.flags & PROMO_KIND;
            to_square.kind = static_cast<int16_t>(kind);
            p.kind_squares[PAWN] ^= square_bit(t);
            p.kind_squares[kind] ^= square_bit(t);
            promoted_kind_count(side, kind)++;
            p.file_pawns[side][file_of(t)]--;
            p.material[side] = static_cast<int16_t>(p.material[side] + piece_value[kind] - 100);
            p.pawn_sum[side] = static_cast<int16_t>(p.pawn_sum[side] - 100);
            gain -= from_score;
        }
        // 9. The pawn taken en passant stands beside the to-square.
        if ((node.flags & EN_PASSANT) != 0) ep_capture(opponent, f, t, EP_REMOVE);
    }
    move_gain = static_cast<int16_t>(gain);
    // 10. The from-square counts one more move: castling needs a king and a rook that never moved.
    p.touch_count[f]++;
}

inline void retract_move_inline(int side, const move_node& node) {
    using namespace make_unmake_detail;
    position_data& p = position;
    const int f = node.from;
    const int t = node.to;
    const int opponent = opponent_of[side];
    // 1. The entry apply_move wrote holds what goes back, the en passant square first.
    const game_entry& entry = game_record[last_played];
    p.ep_target = entry.ep_before;
    last_played--;
    // 2. Castling is taken back as a whole, king and rook together.
    if ((node.flags & CASTLING) != 0) {
        castling(side, f, t, CASTLE_UNDO);
        return;
    }
    const int16_t captured_kind = entry.captured_kind;
    const int16_t captured_side = entry.captured_side;
    // 3. The piece goes back with its slot; the to-square gets what stood there.
    const square_set path = square_bit(f) | square_bit(t);
    p.side_squares[side] ^= path;
    square_record& from_square = p.board[f];
    square_record& to_square = p.board[t];
    p.kind_squares[to_square.kind] ^= path;
    from_square = with_value(to_square, entry.from_score);
    p.piece_squares[side][from_square.slot] = static_cast<int16_t>(f);
    to_square = entry.to_before;
    // 4. A promoted piece goes back as the pawn it was, with the counts of both.
    if ((node.flags & PROMOTION) != 0) {
        const int kind = node.flags & PROMO_KIND;
        from_square.kind = PAWN;
        // The piece went back to f as the promoted kind: it is a pawn there again.
        p.kind_squares[kind] ^= square_bit(f);
        p.kind_squares[PAWN] ^= square_bit(f);
        promoted_kind_count(side, kind)--;
        p.file_pawns[side][file_of(t)]++;
        p.material[side] = static_cast<int16_t>(p.material[side] + 100 - piece_value[kind]);
        p.pawn_sum[side] = static_cast<int16_t>(p.pawn_sum[side] + 100);
    }
    // 5. The captured piece comes back at the end of its side's list.
    if (captured_side != NEUTRAL) {
        append_to_piece_list(captured_side, t);
        p.side_squares[captured_side] ^= square_bit(t);
        p.kind_squares[captured_kind] ^= square_bit(t);
        if (captured_kind == PAWN) p.file_pawns[captured_side][file_of(t)]++;
        if (from_square.kind == PAWN) {
            p.file_pawns[side][file_of(t)]--;
            p.file_pawns[side][file_of(f)]++;
        }
        p.material[opponent] = static_cast<int16_t>(p.material[opponent] + piece_value[captured_kind]);
        if (captured_kind == PAWN) p.pawn_sum[opponent] = static_cast<int16_t>(p.pawn_sum[opponent] + 100);
        p.touch_count[t]--;
    } else if ((node.flags & EN_PASSANT) != 0) {
        // 6. The pawn taken en passant (the to-square was empty) comes back beside the to-square;
        //    the rebuild that follows clears the en passant square, which goes back once more.
        ep_capture(opponent, f, t, EP_RESTORE);
        p.ep_target = entry.ep_before;
    }
    // 7. The from-square's count of moves goes back to what it was.
    p.touch_count[f]--;
}
