// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/move_generation.h"

#include <array>
#include <bit>
#include <utility>

#include "position/attacks.h"
#include "position/move_ordering.h"
#include "position/square_sets.h"

move_buffer_table move_buffer;
ply_index_table ply_first;

namespace {

// castling's CASTLE_TEST. king_attacked is whether the king's square is attacked, -1 until known:
// list_moves tests both wings of one position and needs it only once.
int castle_allowed(int side, int king_from, int king_to, int& king_attacked) {
    const position_data& p = position;
    const int rook_from = king_to > king_from ? king_from + 3 : king_from - 4;
    const int rook_to = king_to > king_from ? king_to - 1 : king_to + 1;
    const int opponent = opponent_of[side];
    // The rook must be the castling side's own: a board set up by hand may put an enemy rook on an
    // untouched rook square.
    if (king_from != king_home[side]) return 0;
    if (p.board[king_from].kind != KING) return 0;
    if (p.board[rook_from].kind != ROOK || p.board[rook_from].side != side) return 0;
    if (p.touch_count[king_from] != 0 || p.touch_count[rook_from] != 0) return 0;
    // On the queen's side king_to - 1 is the b-file square; on the king's side it is rook_to.
    if (p.board[king_to].kind != NO_PIECE || p.board[rook_to].kind != NO_PIECE ||
        p.board[king_to - 1].kind != NO_PIECE) {
        return 0;
    }
    if (king_attacked < 0) king_attacked = is_attacked(king_from, opponent);
    if (king_attacked != 0 || is_attacked(king_to, opponent) || is_attacked(rook_to, opponent)) return 0;
    return 1;
}

// Writes one list_captures entry at slot, with its pick key, and returns the next free slot.
inline int append_capture(int slot, int from, int to, int score, uint16_t flags) {
    move_buffer[slot] = {static_cast<int16_t>(from), static_cast<int16_t>(to), static_cast<int16_t>(score), 0,
                         flags};
    pick_keys[slot] = pick_key(static_cast<int16_t>(score), slot);
    return slot + 1;
}

// Appends the moves of the piece on square (castling excluded) in ray-walk order from slot on and
// returns the next free slot; the slot stays in a register for the whole list. bonus_from is
// bonus_from_squares() of the list's ordering context. Unless SCORED the entries are not scored.
template <bool SCORED>
inline int append_piece_moves(int slot, int square, int side, int opponent, square_set bonus_from) {
    const position_data& p = position;
    const int kind = p.board[square].kind;
    const int type = ray_type[side][kind];
    const auto& next = ray_continue[type][square];
    const auto& jump = ray_break[type][square];
    // Whether a move of the man may earn the suggested move's or a killer's bonus at all.
    const bool bonus = SCORED && ((bonus_from >> square) & 1) != 0;
    if (kind == PAWN) {
        // Forward: the double step only when the single one is free too. Where there is no double
        // step the table returns the pawn's own square, which is never empty.
        int u = next[square];
        if (p.board[u].kind == NO_PIECE) {
            slot = append_move<SCORED>(slot, square, u, 0, opponent, bonus);
            u = next[u];
            if (p.board[u].kind == NO_PIECE) slot = append_move<SCORED>(slot, square, u, 0, opponent, bonus);
        }
        // Exactly the two capture squares, the first one first; the second is the origin on an
        // edge file, which holds the pawn itself and is never ep_target.
        const int c1 = jump[square];
        if (c1 == square) return slot;
        if (p.board[c1].side == opponent || c1 == p.ep_target)
            slot = append_move<SCORED>(slot, square, c1, CAPTURING, opponent, bonus);
        const int c2 = jump[c1];
        if (c2 != square && (p.board[c2].side == opponent || c2 == p.ep_target)) {
            slot = append_move<SCORED>(slot, square, c2, CAPTURING, opponent, bonus);
        }
        return slot;
    }
    const uint8_t* history_row = &ordering.history[side][square * SQUARE_COUNT];
    // Both links are read before the square is tested, so that choosing between them needs no
    // branch: the walk branches only on own pieces, which it skips, and at its end.
    int u = next[square];
    while (u != square) {
        const int victim = p.board[u].kind;
        const int after_empty = next[u];
        const int after_piece = jump[u];
        if (p.board[u].side != side)
            slot = append_piece_move<SCORED>(slot, square, u, kind, victim, history_row, bonus);
        u = victim == NO_PIECE ? after_empty : after_piece;
    }
    return slot;
}

}  // namespace

void list_moves(int side, int ply) {
    load_ordering_context(ply);
    list_moves_from(side, ply, position.piece_squares[side], position.last_slot[side]);
}

namespace {

template <bool SCORED>
void list_moves_of(int side, int ply, const piece_list& squares, int last) {
    const int opponent = opponent_of[side];
    // The other pieces from the highest slot down, the king last.
    int slot = ply_first[ply];
    const square_set bonus_from = SCORED ? bonus_from_squares() : 0;
    for (int i = last; i >= 0; i--)
        slot = append_piece_moves<SCORED>(slot, squares[i], side, opponent, bonus_from);
    // Castling last, the king's side first. The full test runs only for a king on his square that
    // never moved, and only for a wing whose squares between king and rook are empty: most often
    // one of these fails, and it takes a lookup or two to see.
    const int king = squares[0];
    const position_data& p = position;
    if (p.castled_flag[side] == 0 && king == king_home[side] && p.touch_count[king] == 0) {
        const square_set occupied = p.side_squares[WHITE] | p.side_squares[BLACK];
        int king_attacked = -1;
        if ((occupied & (square_bit(king + 1) | square_bit(king + 2))) == 0 &&
            castle_allowed(side, king, king + 2, king_attacked))
            slot = append_move<SCORED>(slot, king, king + 2, CASTLING, opponent);
        if ((occupied & (square_bit(king - 1) | square_bit(king - 2) | square_bit(king - 3))) == 0 &&
            castle_allowed(side, king, king - 2, king_attacked))
            slot = append_move<SCORED>(slot, king, king - 2, CASTLING, opponent);
    }
    ply_first[ply + 1] = static_cast<int16_t>(slot);
}

}  // namespace

void list_moves_from(int side, int ply, const piece_list& squares, int last) {
    list_moves_of<true>(side, ply, squares, last);
}

void list_unscored_moves(int side, int ply) {
    list_moves_of<false>(side, ply, position.piece_squares[side], position.last_slot[side]);
}

bool best_listed_capture(int side, move_node& best) {
    const position_data& p = position;
    const int opponent = opponent_of[side];
    const auto& kinds = p.kind_squares;
    const square_set own = p.side_squares[side];
    const square_set enemy = p.side_squares[opponent];
    const square_set occupied = own | enemy;
    const uint8_t* history = ordering.history[side].data();
    // The men go kind by kind, not in list order; a key brings the list order back for equal
    // scores: list_moves goes from the highest slot down, and through each man's captures in the
    // order of his directions (seq).
    int64_t best_key = -1;
    const square_set bonus_from = bonus_from_squares();
    const auto consider = [&](int from, int to, int kind, int seq) {
        int score = history[from * SQUARE_COUNT + to];
        if (((bonus_from >> from) & 1) != 0) score += ordering_bonus(make_move_code(from, to));
        if (to == last_to) score += RECAPTURE_BONUS;
        score += piece_value[p.board[to].kind] - kind;
        int flags = CAPTURING;
        if (kind == PAWN) {
            // As append_move scores a pawn's move; of a promotion's entries the queen's is best.
            const int rank = rank_of(to);
            if (rank == 0 || rank == 7) {
                score += PROMOTION_BONUS;
                flags |= PROMOTION | QUEEN;
            } else if (rank == 1 || rank == 6) {
                score += SEVENTH_BONUS;
                flags |= TO_SEVENTH;
            }
        }
        const int64_t key = int64_t{score} << 16 | p.board[from].slot << 8 | (255 - seq);
        if (key > best_key) {
            best_key = key;
            best = {static_cast<int16_t>(from), static_cast<int16_t>(to),
                    static_cast<int16_t>(score - ORDER_OFFSET), 0, static_cast<uint16_t>(flags)};
        }
    };
    // Pawns take their first capture square (towards the a-file for White, the h-file for Black)
    // before the second.
    const square_set pawns = kinds[PAWN] & own;
    const int first_step = side == WHITE ? 7 : -7;
    const int second_step = side == WHITE ? 9 : -9;
    const square_set first_targets =
        enemy & (side == WHITE ? (pawns & ~FILE_A_SQUARES) << 7 : (pawns & ~FILE_H_SQUARES) >> 7);
    const square_set second_targets =
        enemy & (side == WHITE ? (pawns & ~FILE_H_SQUARES) << 9 : (pawns & ~FILE_A_SQUARES) >> 9);
    for (square_set t = first_targets; t != 0; t &= t - 1) {
        const int to = std::countr_zero(t);
        consider(to - first_step, to, PAWN, 0);
    }
    for (square_set t = second_targets; t != 0; t &= t - 1) {
        const int to = std::countr_zero(t);
        consider(to - second_step, to, PAWN, 1);
    }
    // Knights and the king: the order of their ray_break links.
    for (square_set men = kinds[KNIGHT] & own; men != 0; men &= men - 1) {
        const int from = std::countr_zero(men);
        for (square_set t = square_sets.knight[from] & enemy; t != 0; t &= t - 1) {
            const int to = std::countr_zero(t);
            consider(from, to, KNIGHT, square_sets.step_order[KNIGHT][to - from + STEP_ORDER_CENTRE]);
        }
    }
    for (square_set men = kinds[KING] & own; men != 0; men &= men - 1) {
        const int from = std::countr_zero(men);
        for (square_set t = square_sets.king[from] & enemy; t != 0; t &= t - 1) {
            const int to = std::countr_zero(t);
            consider(from, to, KING, square_sets.step_order[KING][to - from + STEP_ORDER_CENTRE]);
        }
    }
    // Sliders: the first man of each line, lines in the order of the ray tables, which is the order
    // of the directions' numbers.
    for (square_set men = kinds[BISHOP] & own; men != 0; men &= men - 1) {
        const int from = std::countr_zero(men);
        for (square_set t = bishop_attacks(from, occupied) & enemy; t != 0; t &= t - 1) {
            const int to = std::countr_zero(t);
            consider(from, to, BISHOP, square_sets.direction[from][to]);
        }
    }
    for (square_set men = kinds[ROOK] & own; men != 0; men &= men - 1) {
        const int from = std::countr_zero(men);
        for (square_set t = rook_attacks(from, occupied) & enemy; t != 0; t &= t - 1) {
            const int to = std::countr_zero(t);
            consider(from, to, ROOK, square_sets.direction[from][to]);
        }
    }
    for (square_set men = kinds[QUEEN] & own; men != 0; men &= men - 1) {
        const int from = std::countr_zero(men);
        const square_set reached = rook_attacks(from, occupied) | bishop_attacks(from, occupied);
        for (square_set t = reached & enemy; t != 0; t &= t - 1) {
            const int to = std::countr_zero(t);
            consider(from, to, QUEEN, square_sets.direction[from][to]);
        }
    }
    return best_key >= 0;
}

void list_piece_moves(int ply, int square, int side, int opponent) {
    ply_first[ply + 1] = static_cast<int16_t>(
        append_piece_moves<true>(ply_first[ply + 1], square, side, opponent, bonus_from_squares()));
}

void list_captures(int side, int opponent, int ply) {
    const position_data& p = position;
    const auto& kinds = p.kind_squares;
    const square_set own = p.side_squares[side];
    const square_set enemy = p.side_squares[opponent];
    const square_set occupied = own | enemy;
    // 1. The men that capture at all, found kind by kind from the square sets, each with the enemy
    //    men he reaches, by slot; pawns about to promote have their push as well. Most men capture
    //    nothing.
    std::array<square_set, PIECE_SLOTS> targets;
    uint32_t slots = 0;
    const auto note = [&](int square, square_set reached) {
        const int slot = p.board[square].slot;
        targets[slot] = reached;
        slots |= 1u << slot;
    };
    const square_set pawns = kinds[PAWN] & own;
    for (square_set m = pawns & (pawn_attackers(side, enemy) | square_sets.seventh_rank_squares[side]);
         m != 0; m &= m - 1) {
        const int s = std::countr_zero(m);
        note(s, square_sets.pawn_capture[side][s] & enemy);
    }
    for (square_set m = kinds[KNIGHT] & own & knight_targets(enemy); m != 0; m &= m - 1) {
        const int s = std::countr_zero(m);
        note(s, square_sets.knight[s] & enemy);
    }
    const square_set king = kinds[KING] & own;
    if (king != 0) {
        const int s = std::countr_zero(king);
        if ((square_sets.king[s] & enemy) != 0) note(s, square_sets.king[s] & enemy);
    }
    const auto sliders = [&](square_set men, bool lines, bool diagonals) {
        for (; men != 0; men &= men - 1) {
            const int s = std::countr_zero(men);
            const square_set reached =
                ((lines ? rook_attacks(s, occupied) : 0) | (diagonals ? bishop_attacks(s, occupied) : 0)) &
                enemy;
            if (reached != 0) note(s, reached);
        }
    };
    sliders(kinds[BISHOP] & own, false, true);
    sliders(kinds[ROOK] & own, true, false);
    sliders(kinds[QUEEN] & own, true, true);
    // 2. The list goes king first, then the slots upwards, each man's captures in the order of
    //    the ray tables.
    int slot = ply_first[ply];
    const int promoting_rank = seventh_rank[side];
    for (; slots != 0; slots &= slots - 1) {
        const int index = std::countr_zero(slots);
        const int s = p.piece_squares[side][index];
        const square_set reached = targets[index];
        const int kind = p.board[s].kind;
        // Most men that capture at all capture one man: his entry needs no walk for its order.
        // (A pawn about to promote, the only man noted who may capture nothing, has his push as
        // well, and is left to the walks below.)
        if ((reached & (reached - 1)) == 0 && (kind != PAWN || rank_of(s) != promoting_rank)) {
            const int u = std::countr_zero(reached);
            slot = append_capture(slot, s, u, capture_score(s, u), CAPTURING);
            continue;
        }
        if (is_slider[kind]) {
            // One capture at most on each line: its first man.
            const int first = kind == BISHOP ? FIRST_DIAGONAL : EAST;
            const int end = kind == ROOK ? FIRST_DIAGONAL : DIRECTION_COUNT;
            for (int d = first; d < end; d++) {
                const square_set target = reached & square_sets.ray[d][s];
                if (target != 0) {
                    const int u = std::countr_zero(target);
                    slot = append_capture(slot, s, u, capture_score(s, u), CAPTURING);
                }
            }
            continue;
        }
        const int type = ray_type[side][kind];
        const auto& jump = ray_break[type][s];
        if (kind == PAWN && rank_of(s) == promoting_rank) {
            // Queen promotions only, captures first.
            const int c1 = jump[s];
            if (c1 != s) {
                if ((reached & square_bit(c1)) != 0) {
                    slot = append_capture(slot, s, c1, QUIET_PROMOTION_SCORE, CAPTURING | PROMOTION | QUEEN);
                }
                const int c2 = jump[c1];
                if (c2 != s && (reached & square_bit(c2)) != 0) {
                    slot = append_capture(slot, s, c2, QUIET_PROMOTION_SCORE, CAPTURING | PROMOTION | QUEEN);
                }
            }
            const int u = ray_continue[type][s][s];
            if (p.board[u].kind == NO_PIECE)
                slot = append_capture(slot, s, u, QUIET_PROMOTION_SCORE, PROMOTION | QUEEN);
            continue;
        }
        // Knights, the king and other pawns: every ray_break link is the next target square (for a
        // pawn its capture squares only; en passant is left to the full-width lists).
        for (int c = jump[s]; c != s; c = jump[c]) {
            if ((reached & square_bit(c)) != 0)
                slot = append_capture(slot, s, c, capture_score(s, c), CAPTURING);
        }
    }
    ply_first[ply + 1] = static_cast<int16_t>(slot);
}

int castling(int side, int king_from, int king_to, int op) {
    position_data& p = position;
    int rook_from = 0;
    int rook_to = 0;
    if (king_to > king_from) {
        rook_from = king_from + 3;
        rook_to = king_to - 1;
    } else {
        rook_from = king_from - 4;
        rook_to = king_to + 1;
    }
    if (op == CASTLE_TEST) {
        int king_attacked = -1;
        return castle_allowed(side, king_from, king_to, king_attacked);
    }
    // 1. The flag and the touch counts; taking back swaps the squares so the moves run backwards.
    if (op == CASTLE_DO) {
        p.castled_flag[side] = 1;
        p.touch_count[king_from]++;
        p.touch_count[rook_from]++;
    } else {
        p.castled_flag[side] = 0;
        p.touch_count[king_from]--;
        p.touch_count[rook_from]--;
        std::swap(king_from, king_to);
        std::swap(rook_from, rook_to);
    }
    // 2. The king.
    const square_set king_path = square_bit(king_from) | square_bit(king_to);
    const square_set rook_path = square_bit(rook_from) | square_bit(rook_to);
    p.side_squares[side] ^= king_path | rook_path;
    p.kind_squares[KING] ^= king_path;
    p.kind_squares[ROOK] ^= rook_path;
    p.board[king_to].kind = KING;
    p.board[king_to].side = static_cast<int16_t>(side);
    p.board[king_to].slot = 0;
    p.board[king_from].kind = NO_PIECE;
    p.board[king_from].side = NEUTRAL;
    // 3. The rook keeps its slot.
    p.board[rook_to].kind = ROOK;
    p.board[rook_to].side = static_cast<int16_t>(side);
    p.board[rook_to].slot = p.board[rook_from].slot;
    p.board[rook_from].kind = NO_PIECE;
    p.board[rook_from].side = NEUTRAL;
    // 4. The piece lists follow: the king in slot 0, the rook in its own slot.
    p.piece_squares[side][0] = static_cast<int16_t>(king_to);
    p.piece_squares[side][p.board[rook_to].slot] = static_cast<int16_t>(rook_to);
    return 1;
}
