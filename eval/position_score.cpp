// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/position_score.h"

#include <algorithm>
#include <bit>

#include "eval/lone_king.h"
#include "eval/slider_scan.h"
#include "eval/stage.h"
#include "position/attacks.h"
#include "position/make_unmake.h"
#include "position/scores.h"
#include "position/square_sets.h"

namespace {

constexpr int16_t NO_ITERATION = 0;  // the depth read before a search has pointed iteration_depth

}  // namespace

score_data eval_score;
const int16_t* iteration_depth = &NO_ITERATION;

namespace {

// Below this much non-pawn material a side without pawns cannot win: a lone minor piece.
constexpr int WINNING_MATERIAL = 550;
// More than a minor piece against a bare king: the ending is won, so it is worth pressing.
constexpr int MATING_MATERIAL = 355;
constexpr int MATING_BONUS = 200;

// The lazy path ends in a lone-king ending or a plain estimate; the full path in position_score.
// Below the iteration's depth always (the root too), at it never, on its first two plies beyond
// within the lazy window, further on within LAZY_MARGIN (inclusive, so strictly within one more):
// beyond the depth without a branch on the plies, which no predictor foresees there.
bool wants_full_score(int ply, int lazy, int alpha, int beta) {
    const int depth = *iteration_depth;
    if (eval_score.lone_king) return false;
    if (ply == 1 || ply < depth) return true;
    const int window = ply - depth <= 2 ? eval_score.lazy_window : LAZY_MARGIN + 1;
    return (ply != depth) & (alpha - window < lazy) & (lazy < beta + window);
}

// The files, a .. h as bits 0 .. 7, that hold a pawn of the set.
inline int pawn_files(square_set pawns) {
    pawns |= pawns >> 32;
    pawns |= pawns >> 16;
    pawns |= pawns >> 8;
    return static_cast<int>(pawns & 0xFF);
}

// Each side's last rank, where only the board editor leaves a pawn.
inline constexpr std::array<square_set, 2> LAST_RANK_SQUARES = {0xFF00000000000000ULL, 0x00000000000000FFULL};

// The files beside each file, as bits.
inline constexpr std::array<uint8_t, 8> neighbour_files = {0x02, 0x05, 0x0A, 0x14, 0x28, 0x50, 0xA0, 0x40};

// x when the condition holds, else 0, without a branch: the terms of a full scoring hang on the
// board square by square, which no branch predictor foresees.
inline int when(bool condition, int x) {
    return -static_cast<int>(condition) & x;
}

// What the pawn scorer reads of each colour's pawns as a whole.
struct pawn_file_sets {
    std::array<int, 2> files{};           // pawn_files of each side's pawns, WHITE first
    std::array<square_set, 2> attacks{};  // the squares each side's pawns attack
};

// The pawn of colour C on sq. Half the pieces of a full scoring are pawns, so the common terms are
// added without a branch each.
// LAST: the pawn stands on its side's last rank, as the board editor may leave one, and has no
// square in front of it: nothing blocks it there and nothing defends that square.
template <int C, bool LAST>
inline int pawn_score(int sq, int side, int a1, int a2, const pawn_file_sets& pawns) {
    constexpr int e = 1 - C;
    constexpr int forward = C == WHITE ? 8 : -8;
    const stage_data& g = eval_stage;
    const attack_words& ours = eval_tables.attack_map[C];
    const int own_files = pawns.files[C];
    const int enemy_files = pawns.files[e];
    const int front = sq + forward;
    const int f = file_of(sq);
    const bool front_occupied = !LAST && position.board[front].kind != NO_PIECE;
    const bool enemy_file_open = ((enemy_files >> f) & 1) == 0;
    // 1. The prepared square value.
    int v = eval_tables.pawn_table[C][sq];
    // 2. A centre pawn on its home square with its way blocked holds back the bishops.
    const bool centre_home = C == WHITE ? (sq == 11 || sq == 12) : (sq == 51 || sq == 52);
    v += centre_home && front_occupied ? g.w_blocked_centre_pawn : 0;
    // 3. Isolated, else doubled.
    const bool isolated = (own_files & neighbour_files[f]) == 0;
    v += isolated ? isolated_penalty[f] : (position.file_pawns[C][f] > 1 ? g.w_doubled : 0);
    // 4. Backward: no own pawn defends it now, nor the square it would advance to.
    const bool backward = a1 < PAWN_ATTACK && (LAST || ours[front] < PAWN_ATTACK);
    const int backward_terms =
        backward_penalty[std::min(a2 & COUNT_MASK, static_cast<int>(backward_penalty.size()) - 1)] +
        when(enemy_file_open, g.w_backward_open) + when(front_occupied, g.w_backward_blocked);
    v += backward ? backward_terms : 0;
    // 5. Passed: no enemy pawn on its file.
    if (enemy_file_open) {
        const int rank = rank_of(sq);
        const int ek = eval_tables.king_square[e];
        const int ek_rank = rank_of(ek);
        // 5.1 With the enemy to move its king is a tempo nearer.
        int er = rank;
        if (side == e) er = C == WHITE ? rank - 1 : rank + 1;
        // 5.2 The enemy king inside the pawn's square.
        const bool inside = C == WHITE ? ek_rank >= er && king_distance[sq][ek] < 8 - er
                                       : ek_rank <= er && king_distance[sq][ek] < er + 1;
        // 5.3 The path to the last rank.
        const int path = passed_pawn_path(sq, C, side, pawns.attacks[e]);
        // 5.4 The bonus by relative rank, growing with the stage unless nothing can stop it.
        const int r = C == WHITE ? rank : 7 - rank;
        if (path == 2) {
            v += passed_covered[r] * g.stage / 10;
        } else if (inside || path == 1) {
            v += passed_stopped[r] * g.stage / 10;
        } else if (g.nonpawn_material[e] > 0) {
            v += passed_free[r] * g.stage / 10;
        } else {
            v += passed_runner[r];
        }
    }
    return v;
}

int rook_score(int sq, int c, int e) {
    const stage_data& g = eval_stage;
    const int f = file_of(sq);
    int v = g.w_rook_base;
    int count = 0;
    scan_lines<ROOK>(sq, v, count);
    v += rook_mobility[count];
    if (position.file_pawns[c][f] == 0) v += g.w_rook_half_open;
    if (position.file_pawns[e][f] == 0) v += g.w_rook_open;
    if (rank_of(sq) == seventh_rank[c] && position.pawn_sum[e] > 100) v += 10;
    if (g.stage > 2) v += 14 - manhattan_distance[sq][eval_tables.king_square[e]];
    return v;
}

int king_score(int sq, int c, int e) {
    const stage_data& g = eval_stage;
    // 1. The prepared square value.
    int v = eval_tables.king_table[c][sq];
    // 2. Safety matters while the enemy has pieces out to attack with.
    if (g.w_king_safety > 0 && (g.developed[e] || g.stage > 0)) king_safety(sq, v);
    // 3. Castled, or moved and lost the right.
    if (position.castled_flag[c]) {
        v += g.w_castled;
    } else if (position.touch_count[king_home[c]] != 0) {
        v += g.w_king_moved;
    }
    // 4. Open files on and beside the king.
    const int f = file_of(sq);
    const auto weigh_file = [&](int file) {
        if (position.file_pawns[c][file] == 0) v += g.w_king_file_own;
        if (position.file_pawns[e][file] == 0) v += g.w_king_file_enemy;
    };
    weigh_file(f);
    if (f == 1 || f == 2 || f == 3 || f == 7) weigh_file(f - 1);
    if (f == 0 || f == 4 || f == 5 || f == 6) weigh_file(f + 1);
    if (f == 2) weigh_file(0);
    if (f == 5) weigh_file(7);
    return v;
}

// The score of the piece of KIND and colour C on sq, before the attacked and hung terms.
template <int KIND, int C, bool LAST>
inline int base_score(int sq, int side, int a1, int a2, const pawn_file_sets& pawns) {
    constexpr int e = 1 - C;
    const stage_data& g = eval_stage;
    const int ek = eval_tables.king_square[e];
    int v = 0;
    if constexpr (KIND == PAWN) {
        v = pawn_score<C, LAST>(sq, side, a1, a2, pawns);
    } else if constexpr (KIND == KNIGHT) {
        v = eval_tables.knight_table[C][sq];
    } else if constexpr (KIND == BISHOP) {
        v = eval_tables.bishop_table[C][sq];
        int count = 0;
        scan_lines<BISHOP>(sq, v, count);
        v += bishop_mobility[count];
    } else if constexpr (KIND == ROOK) {
        v = rook_score(sq, C, e);
    } else if constexpr (KIND == QUEEN) {
        if (g.stage > 2) v += 14 - manhattan_distance[sq][ek];
        if (king_distance[sq][ek] < 3) v += 12;
    } else if constexpr (KIND == KING) {
        v = king_score(sq, C, e);
    }
    return v;
}

// piece_score for the piece of KIND and colour C on sq: both constants, so that the loop of
// position_score, which goes colour by colour and kind by kind, has no branch on them.
// LAST as for pawn_score, pawns only.
template <int KIND, int C, bool LAST = false>
inline int score_piece(int sq, int side, const pawn_file_sets& pawns) {
    constexpr int e = 1 - C;
    const stage_data& g = eval_stage;
    const int a1 = eval_tables.attack_map[C][sq] & CLASS_MASK;
    const int a2 = eval_tables.attack_map[e][sq] & CLASS_MASK;
    int v = base_score<KIND, C, LAST>(sq, side, a1, a2, pawns);
    // Attacked: hung when undefended or attacked by a cheaper class or by more of its own class;
    // otherwise held, and a lesser penalty unless it is a pawn attacked no more than defended.
    constexpr int ctl = attack_bits[KIND] & CLASS_MASK;
    const bool hung = a2 > 0 && (a1 == 0 || ctl + 1 < a2);
    const bool held_under_attack =
        a2 > 0 && !hung && !(KIND == PAWN && a2 <= a1) && (a2 >= ctl || a1 < PAWN_ATTACK);
    v += hung ? g.w_hung : (held_under_attack ? g.w_attacked : 0);
    if (hung) {
        eval_score.hung_count[C]++;
        if constexpr (KIND != KING) {
            if (trapped_as<KIND>(sq)) eval_score.hung_count[C]++;
        }
    }
    return v;
}

// Scores the lowest piece of men, of KIND and colour C, keeps its score on its square, and takes
// it out of men; returns the score.
template <int KIND, int C, bool LAST = false>
inline int score_lowest(square_set& men, int side, const pawn_file_sets& pawns) {
    const int sq = std::countr_zero(men);
    const int v = score_piece<KIND, C, LAST>(sq, side, pawns);
    position.board[sq].value = static_cast<int16_t>(v);
    men &= men - 1;
    return v;
}

// Scores every piece of KIND and colour C, keeps each score on its square and returns their sum.
// A side has its pieces in pairs (its queen alone) far more often than not, so the first ones are
// taken one test each, each test mostly going the same way from node to node, where one loop's
// test would go both ways at every node.
template <int KIND, int C>
inline int score_kind(int side, const pawn_file_sets& pawns) {
    if constexpr (KIND == KING) {
        // One king a side, in slot 0 of its list.
        const int sq = position.piece_squares[C][0];
        const int v = score_piece<KING, C>(sq, side, pawns);
        position.board[sq].value = static_cast<int16_t>(v);
        return v;
    }
    square_set men = position.kind_squares[KIND] & position.side_squares[C];
    int sum = 0;
    if constexpr (KIND != PAWN) {
        if (men == 0) return sum;
        sum += score_lowest<KIND, C>(men, side, pawns);
        if constexpr (KIND != QUEEN) {
            if (men == 0) return sum;
            sum += score_lowest<KIND, C>(men, side, pawns);
        }
    }
    if constexpr (KIND == PAWN) {
        square_set last = men & (C == WHITE ? LAST_RANK_SQUARES[WHITE] : LAST_RANK_SQUARES[BLACK]);
        if (last != 0) {
            men ^= last;
            while (last != 0) sum += score_lowest<PAWN, C, true>(last, side, pawns);
        }
    }
    while (men != 0) sum += score_lowest<KIND, C>(men, side, pawns);
    return sum;
}

template <int C>
inline int score_colour(int side, const pawn_file_sets& pawns) {
    return score_kind<KING, C>(side, pawns) + score_kind<PAWN, C>(side, pawns) +
           score_kind<KNIGHT, C>(side, pawns) + score_kind<BISHOP, C>(side, pawns) +
           score_kind<ROOK, C>(side, pawns) + score_kind<QUEEN, C>(side, pawns);
}

// piece_score for a piece of colour C, by its kind.
template <int C>
int colour_piece_score(int sq, int side, const pawn_file_sets& pawns) {
    switch (position.board[sq].kind) {
        case PAWN:
            if (rank_of(sq) == (C == WHITE ? 7 : 0)) return score_piece<PAWN, C, true>(sq, side, pawns);
            return score_piece<PAWN, C>(sq, side, pawns);
        case KNIGHT:
            return score_piece<KNIGHT, C>(sq, side, pawns);
        case BISHOP:
            return score_piece<BISHOP, C>(sq, side, pawns);
        case ROOK:
            return score_piece<ROOK, C>(sq, side, pawns);
        case QUEEN:
            return score_piece<QUEEN, C>(sq, side, pawns);
        case KING:
            return score_piece<KING, C>(sq, side, pawns);
        default:
            return 0;
    }
}

// The pawn files of both colours as the board stands.
inline pawn_file_sets find_pawn_files() {
    pawn_file_sets pawns;
    for (int c = WHITE; c <= BLACK; c++)
        pawns.files[c] = pawn_files(position.kind_squares[PAWN] & position.side_squares[c]);
    const square_set white = position.kind_squares[PAWN] & position.side_squares[WHITE];
    const square_set black = position.kind_squares[PAWN] & position.side_squares[BLACK];
    pawns.attacks[WHITE] = ((white & ~FILE_A_SQUARES) << 7) | ((white & ~FILE_H_SQUARES) << 9);
    pawns.attacks[BLACK] = ((black & ~FILE_A_SQUARES) >> 9) | ((black & ~FILE_H_SQUARES) >> 7);
    return pawns;
}

// The king tests of the estimate: by is_attacked, or from what the last move changed when its
// facts are known.
struct king_tests {
    bool known = false;               // the last move is an ordinary move or promotion
    bool mover_was_in_check = false;  // with known: the enemy king was attacked before the move
    bool enemy_king_moved = false;    // with known: the last move was the enemy king's
    bool captured = false;            // with known: the last move took a piece
};

// static_score with the king tests of tests; known is only set by static_score_after_move.
int score_node(int side, int opponent, int ply, int alpha, int beta, king_tests tests) {
    score_data& s = eval_score;
    const auto& material = position.material;
    // 1. The estimate: the parent's positional part, seen from this side, changed by the last move.
    const int lazy = -s.positional_at[ply - 1] + material[side] - material[opponent] - move_gain;
    // 2. Only a full scoring finds hung pieces.
    s.hung_count = {};
    // 3. A bare king against no pawns or no pieces; the non-pawn material is the last one computed.
    const auto& nonpawn = eval_stage.nonpawn_material;
    s.lone_king = static_cast<int16_t>(
        (material[WHITE] == piece_value[KING] && (position.pawn_sum[BLACK] == 0 || nonpawn[BLACK] == 0)) ||
        (material[BLACK] == piece_value[KING] && (position.pawn_sum[WHITE] == 0 || nonpawn[WHITE] == 0)));
    const int own_king = position.piece_squares[side][0];
    const int enemy_king = position.piece_squares[opponent][0];
    int16_t score = 0;
    if (wants_full_score(ply, lazy, alpha, beta)) {
        // 4. Full scoring; the attack maps double as the test for an illegal last move and check.
        s.eval_count++;
        attack_words& ours = eval_tables.attack_map[side];
        attack_words& theirs = eval_tables.attack_map[opponent];
        build_attacks(side, ours);
        if (ours[enemy_king] != 0) return KING_TAKEN - ply;
        build_attacks(opponent, theirs);
        s.side_in_check = static_cast<int16_t>(theirs[own_king] != 0);
        position_score(side, score);
    } else {
        // 5. The estimate, or the lone-king ending's own score. Before an ordinary move the side
        //    to move was not attacked, so only the mover and the line it left can attack it now.
        //    The same holds for the enemy king unless it moved or was in check; in check, a move
        //    that neither takes nor lands in line with the king cannot have stopped the check.
        if (tests.known) {
            if (tests.enemy_king_moved) {
                if (is_attacked(enemy_king, side)) return KING_TAKEN - ply;
            } else if (!tests.mover_was_in_check) {
                if (line_attacks(last_from, enemy_king, side)) return KING_TAKEN - ply;
            } else if (!tests.captured && !is_in_line(last_to, enemy_king)) {
                return KING_TAKEN - ply;
            } else if (is_attacked(enemy_king, side)) {
                return KING_TAKEN - ply;
            }
            s.side_in_check = static_cast<int16_t>(man_attacks(last_to, own_king, opponent) ||
                                                   line_attacks(last_from, own_king, opponent));
        } else {
            if (is_attacked(enemy_king, side)) return KING_TAKEN - ply;
            s.side_in_check = static_cast<int16_t>(is_attacked(own_king, opponent));
        }
        score = static_cast<int16_t>(lazy);
        if (s.lone_king) lone_king_score(side, score);
    }
    // 6. What the children's estimates start from, and the checking piece for the extensions.
    s.positional_at[ply] = static_cast<int16_t>(score - material[side] + material[opponent]);
    // Before the search's first move there is no last move: its piece counts as the king (slot 0).
    s.check_piece_at[ply] =
        s.side_in_check && last_to >= 0 ? position.board[last_to].slot : static_cast<int16_t>(0);
    return score;
}

}  // namespace

int static_score(int side, int opponent, int ply, int alpha, int beta) {
    return score_node(side, opponent, ply, alpha, beta, king_tests{});
}

int static_score_after_move(int side, int opponent, int ply, int alpha, int beta, int move_flags,
                            bool mover_was_in_check) {
    king_tests tests;
    // Without a last move on the board (a node searched on its own) only the full tests serve.
    const bool has_last_move = last_to >= 0 && last_from >= 0;
    tests.known = has_last_move && (move_flags & (CASTLING | EN_PASSANT)) == 0;
    tests.mover_was_in_check = mover_was_in_check;
    tests.enemy_king_moved = has_last_move && position.board[last_to].kind == KING;
    tests.captured = (move_flags & CAPTURING) != 0;
    return score_node(side, opponent, ply, alpha, beta, tests);
}

void position_score(int side, int16_t& score) {
    const stage_data& g = eval_stage;
    const int opponent = opponent_of[side];
    // 1. The kings where they stand now, and the stage of the material on the board.
    for (int c = WHITE; c <= BLACK; c++) eval_tables.king_square[c] = position.piece_squares[c][0];
    update_stage();
    // 2. Every piece; each score is kept on its square for apply_move. A piece's score depends on
    //    the board and the attack maps alone, never on the pieces scored before it, so they go
    //    kind by kind.
    const pawn_file_sets pawns = find_pawn_files();
    std::array<int, 2> sum = {score_colour<WHITE>(side, pawns), score_colour<BLACK>(side, pawns)};
    // 3. Two loose pieces at once rarely both survive.
    if (eval_score.hung_count[side] > 1) sum[side] += g.w_two_hung;
    if (eval_score.hung_count[opponent] > 1) sum[opponent] += g.w_two_hung;
    // 4. The balance for the side to move, with the tempo.
    const auto& material = position.material;
    int s = sum[side] - sum[opponent] + material[side] - material[opponent] + TEMPO_BONUS;
    // 5. Without pawns a lone minor piece cannot win and a small edge is hard to convert.
    const auto& nonpawn = g.nonpawn_material;
    if (s > 0 && position.pawn_sum[side] == 0) {
        if (nonpawn[side] < WINNING_MATERIAL) {
            s = 0;
        } else if (s < WINNING_MATERIAL) {
            s = s / 2;
        }
    }
    if (s < 0 && position.pawn_sum[opponent] == 0) {
        if (nonpawn[opponent] < WINNING_MATERIAL) {
            s = 0;
        } else if (-s < WINNING_MATERIAL) {
            s = s / 2;
        }
    }
    // 6. Against a bare king, enough material to mate is worth going for.
    if (material[opponent] == piece_value[KING] && nonpawn[side] > MATING_MATERIAL) s += MATING_BONUS;
    if (material[side] == piece_value[KING] && nonpawn[opponent] > MATING_MATERIAL) s -= MATING_BONUS;
    score = static_cast<int16_t>(s);
}

int passed_pawn_path(int sq, int c, int side, square_set enemy_pawn_attacks) {
    const int e = opponent_of[c];
    const square_set file = FILE_A_SQUARES << file_of(sq);
    const square_set ahead = c == WHITE ? file & ~((square_bit(sq) << 1) - 1) : file & (square_bit(sq) - 1);
    const attack_sets& enemy = eval_tables.attack_squares[e];
    const square_set watched = enemy.any | position.side_squares[WHITE] | position.side_squares[BLACK];
    if ((ahead & enemy_pawn_attacks) != 0) return 2;
    const bool attacked_with_enemy_to_move = side == e && (enemy.any & square_bit(sq)) != 0;
    return attacked_with_enemy_to_move || (ahead & watched) != 0 ? 1 : 0;
}

int piece_score(int sq, int side) {
    const pawn_file_sets pawns = find_pawn_files();
    return position.board[sq].side == WHITE ? colour_piece_score<WHITE>(sq, side, pawns)
                                            : colour_piece_score<BLACK>(sq, side, pawns);
}

void reset_evaluation() {
    eval_stage.stage = -1;
    eval_stage.late_stage = -1;
    eval_stage.opposite_wings = 0;
    eval_stage.stage_material = {};
    eval_stage.developed = {};
    eval_score.lazy_window = START_WINDOW;
    // Ply 0 stands for the move before the root, whose score nothing gave.
    eval_score.positional_at[0] = NO_PREVIOUS_SCORE;
}
