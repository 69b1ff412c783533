// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/slider_scan.h"

#include <bit>

#include "eval/position_score.h"
#include "eval/stage.h"
#include "position/board_model.h"
#include "position/make_unmake.h"
#include "position/square_sets.h"

namespace {

// The number of squares in set, by adding bits in parallel: the processors the program is built for
// need not have an instruction for it, and the library's call costs more than this.
inline int square_count(square_set set) {
    set = set - ((set >> 1) & 0x5555555555555555ULL);
    set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((set * 0x0101010101010101ULL) >> 56);
}

// The squares a bishop (KIND BISHOP) or rook on sq reaches over the board occupied.
template <int KIND>
inline square_set slider_reach(int sq, square_set occupied) {
    if constexpr (KIND == BISHOP) {
        return bishop_attacks(sq, occupied);
    } else {
        return rook_attacks(sq, occupied);
    }
}

}  // namespace

void slider_scan(int sq, int& v, int& count) {
    if (position.board[sq].kind == BISHOP) {
        scan_lines<BISHOP>(sq, v, count);
    } else {
        scan_lines<ROOK>(sq, v, count);
    }
}

template <int KIND>
void scan_lines(int sq, int& v, int& count) {
    // Each line of the slider: the empty squares up to the first man; through him, unless he is a
    // pawn or a king, the empty squares up to a second man, who may be the target of a pin or of
    // a discovered attack. All lines at once: the first men are the occupied squares the slider
    // reaches, and with the men it looks through lifted off the board it reaches the second ones.
    const int c = position.board[sq].side;
    const int e = opponent_of[c];
    const square_set occupied = position.side_squares[WHITE] | position.side_squares[BLACK];
    const square_set near = slider_reach<KIND>(sq, occupied);
    const square_set through = near & occupied & ~(position.kind_squares[PAWN] | position.kind_squares[KING]);
    const square_set seen = slider_reach<KIND>(sq, occupied & ~through);
    // The empty squares reached, also behind a first man.
    count = square_count(seen & ~occupied);
    // A worthwhile or loose enemy target behind the first man makes a pin (an enemy first man) or
    // a discovered attack in waiting (an own one).
    const turn_tables& tables = eval_tables;
    for (square_set targets = seen & ~near & position.side_squares[e]; targets != 0; targets &= targets - 1) {
        const int second = std::countr_zero(targets);
        if (position.board[second].kind <= KIND && tables.attack_map[e][second] != 0) continue;
        // The first man stands where the lines of the slider and of the target cross.
        const int first = std::countr_zero(slider_reach<KIND>(second, occupied) & through);
        if (position.board[first].side == e) {
            v += eval_stage.w_pin;
            if (tables.attack_map[e][first] == 0 ||
                attack_bits[position.board[first].kind] + 1 < tables.attack_map[c][first])
                eval_score.hung_count[e]++;
        } else {
            v += eval_stage.w_discovery;
        }
    }
    // Every square looked at near the enemy king counts, also behind a first man.
    for (square_set zone = seen & tables.king_zone_squares[c]; zone != 0; zone &= zone - 1)
        v += tables.king_zone[c][std::countr_zero(zone)];
}

template void scan_lines<BISHOP>(int sq, int& v, int& count);
template void scan_lines<ROOK>(int sq, int& v, int& count);

void king_safety(int sq, int& v) {
    const int c = position.board[sq].side;
    const int e = opponent_of[c];
    const turn_tables& tables = eval_tables;
    const int safety = eval_stage.w_king_safety;
    // 1. Weak squares on the lines and knight squares the enemy's pieces can use against the king:
    //    the squares on the king's diagonals and lines up to the first man, and his knight squares,
    //    that a man of the class attacks (a bishop or queen on the diagonals, a rook or queen on the
    //    lines, a knight) and no enemy man stands on. Weak when the king's side does not defend it
    //    or the enemy attacks it more than once; held against a single attacker, it costs 3. The
    //    three sets of squares do not meet, and a class the enemy lacks attacks nothing.
    const attack_sets& defence = tables.attack_squares[c];
    const attack_sets& attack = tables.attack_squares[e];
    const square_set occupied = position.side_squares[WHITE] | position.side_squares[BLACK];
    const square_set used = ((bishop_attacks(sq, occupied) & (attack.bishops | attack.queens)) |
                             (rook_attacks(sq, occupied) & (attack.rooks | attack.queens)) |
                             (square_sets.knight[sq] & attack.knights)) &
                            ~position.side_squares[e];
    const square_set weak_squares = used & (~defence.any | attack.several);
    const int weak = square_count(weak_squares);
    v -= 3 * square_count(used & ~weak_squares);
    // 2. The danger grows with the weak squares, less so as the pieces come off.
    v += king_danger[weak] * safety / 16;
    // 3. The squares next to the king: controlled by the enemy, or by an enemy queen with support.
    int lost = 0;
    const square_set ring = square_sets.king[sq];
    const bool shield = (ring & position.kind_squares[PAWN]) != 0;
    for (square_set next = ring; next != 0; next &= next - 1) {
        const int u = std::countr_zero(next);
        const int theirs = tables.attack_map[e][u];
        const int ours = tables.attack_map[c][u];
        if (theirs > ours) {
            lost++;
            if ((theirs & QUEEN_ATTACK) != 0 && theirs > (QUEEN_ATTACK | 1) && ours < QUEEN_ATTACK)
                v -= 4 * safety;
        }
    }
    // 4. No pawn beside the king, or more than one square lost around it.
    if (!shield) v -= safety;
    if (lost > 1) v -= safety;
}

namespace {

// The squares a man of KIND (not a pawn) on sq reaches over the board occupied.
template <int KIND>
inline square_set man_reach(int sq, square_set occupied) {
    if constexpr (KIND == KNIGHT) {
        return square_sets.knight[sq];
    } else if constexpr (KIND == BISHOP || KIND == ROOK) {
        return slider_reach<KIND>(sq, occupied);
    } else if constexpr (KIND == QUEEN) {
        return bishop_attacks(sq, occupied) | rook_attacks(sq, occupied);
    } else {
        return square_sets.king[sq];
    }
}

int trapped_pawn(int sq) {
    const int c = position.board[sq].side;
    const int e = opponent_of[c];
    const attack_words& ours = eval_tables.attack_map[c];
    const attack_words& theirs = eval_tables.attack_map[e];
    const int t = ray_type[c][PAWN];
    const int p1 = ray_continue[t][sq][sq];
    const bool p1_empty = position.board[p1].kind == NO_PIECE;
    // A push to a square held at least as well as the enemy holds it.
    if (p1_empty && ours[p1] >= theirs[p1]) return 0;
    // The double step, when no enemy pawn watches the square it passes.
    const int p2 = ray_continue[t][sq][p1];
    if (p1_empty && theirs[p1] < PAWN_ATTACK && p2 != sq && position.board[p2].kind == NO_PIECE &&
        ours[p2] >= theirs[p2])
        return 0;
    // A capture.
    const int c1 = ray_break[t][sq][sq];
    if (c1 != sq) {
        if (position.board[c1].side == e) return 0;
        const int c2 = ray_break[t][sq][c1];
        if (c2 != sq && position.board[c2].side == e) return 0;
    }
    return 1;
}

}  // namespace

template <int KIND>
int trapped_as(int sq) {
    if constexpr (KIND == PAWN) {
        return trapped_pawn(sq);
    } else {
        // Any square the enemy does not attack, or a capture of a man at least as valuable.
        const int c = position.board[sq].side;
        const int e = opponent_of[c];
        const square_set occupied = position.side_squares[WHITE] | position.side_squares[BLACK];
        square_set worthy = 0;
        for (int k = KIND; k <= KING; k++) worthy |= position.kind_squares[k];
        const square_set escapes = man_reach<KIND>(sq, occupied) & ~position.side_squares[c] &
                                   (~eval_tables.attack_squares[e].any | (worthy & position.side_squares[e]));
        return escapes == 0 ? 1 : 0;
    }
}

template int trapped_as<PAWN>(int sq);
template int trapped_as<KNIGHT>(int sq);
template int trapped_as<BISHOP>(int sq);
template int trapped_as<ROOK>(int sq);
template int trapped_as<QUEEN>(int sq);

int trapped(int sq, int kind) {
    switch (kind) {
        case PAWN:
            return trapped_as<PAWN>(sq);
        case KNIGHT:
            return trapped_as<KNIGHT>(sq);
        case BISHOP:
            return trapped_as<BISHOP>(sq);
        case ROOK:
            return trapped_as<ROOK>(sq);
        default:
            return trapped_as<QUEEN>(sq);
    }
}
