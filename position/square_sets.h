// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "position/board_model.h"
#include "position/slider_attacks.h"

// Constant tables of square sets (bit s for square s) that let the generators, the attack test
// and the evaluation find the first man along a line with one bit scan of the occupied squares
// instead of a walk from square to square, and test a knight's, king's or pawn's reach with one
// AND. The position keeps the sets of each side's and each kind's squares (board_model.h).

// The directions of the lines and diagonals, in the order in which the ray tables walk a queen:
// the first four are a rook's, the last four a bishop's.
inline constexpr int EAST = 0;
inline constexpr int NORTH = 1;
inline constexpr int WEST = 2;
inline constexpr int SOUTH = 3;
inline constexpr int NORTH_WEST = 4;
inline constexpr int NORTH_EAST = 5;
inline constexpr int SOUTH_EAST = 6;
inline constexpr int SOUTH_WEST = 7;
inline constexpr int DIRECTION_COUNT = 8;
inline constexpr int FIRST_DIAGONAL = NORTH_WEST;
inline constexpr int NO_DIRECTION = -1;

// One step in each direction, in files and in ranks.
inline constexpr std::array<int, DIRECTION_COUNT> direction_file_step = {1, 0, -1, 0, -1, 1, 1, -1};
inline constexpr std::array<int, DIRECTION_COUNT> direction_rank_step = {0, 1, 0, -1, 1, 1, -1, -1};

// True when the square numbers grow along the direction, so that the nearest square of a set
// along it is its lowest bit; otherwise it is the highest.
inline constexpr bool is_rising(int direction) {
    return direction == EAST || direction == NORTH || direction == NORTH_WEST || direction == NORTH_EAST;
}

// The largest square difference of a knight's or king's step: 2 ranks and a file.
inline constexpr int STEP_ORDER_CENTRE = 17;

struct square_set_tables {
    // [direction][square]: the squares from square to the board's edge, square itself excluded.
    std::array<std::array<square_set, SQUARE_COUNT>, DIRECTION_COUNT> ray{};
    // [direction][square]: how many squares that is.
    std::array<std::array<uint8_t, SQUARE_COUNT>, DIRECTION_COUNT> ray_length{};
    // [from][to]: the direction that leads from one square to the other, NO_DIRECTION if none.
    std::array<std::array<int8_t, SQUARE_COUNT>, SQUARE_COUNT> direction{};
    // [square]: the squares a knight, a king on it reaches.
    std::array<square_set, SQUARE_COUNT> knight{};
    std::array<square_set, SQUARE_COUNT> king{};
    // [side][square]: the squares a pawn of side on square attacks. A pawn of the other side
    // standing on those squares is what attacks square.
    std::array<std::array<square_set, SQUARE_COUNT>, 2> pawn_capture{};
    // [square]: the squares of the four lines, of the four diagonals.
    std::array<square_set, SQUARE_COUNT> lines{};
    std::array<square_set, SQUARE_COUNT> diagonals{};
    // [side]: the rank from which the side's pawns promote with their next step.
    std::array<square_set, 2> seventh_rank_squares{};
    // [KNIGHT or KING][to - from + STEP_ORDER_CENTRE]: the place of the step among the man's
    // directions in the ray tables (0 first).
    std::array<std::array<uint8_t, 2 * STEP_ORDER_CENTRE + 1>, KIND_COUNT> step_order{};
};

constexpr square_set_tables make_square_set_tables() {
    square_set_tables t{};
    const auto on_board = [](int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; };
    for (int s = 0; s < SQUARE_COUNT; s++) {
        const int file = file_of(s);
        const int rank = rank_of(s);
        for (int to = 0; to < SQUARE_COUNT; to++) t.direction[s][to] = NO_DIRECTION;
        for (int d = 0; d < DIRECTION_COUNT; d++) {
            int f = file + direction_file_step[d];
            int r = rank + direction_rank_step[d];
            int count = 0;
            while (on_board(f, r)) {
                const int u = square_at(r, f);
                t.ray[d][s] |= square_bit(u);
                count++;
                t.direction[s][u] = static_cast<int8_t>(d);
                f += direction_file_step[d];
                r += direction_rank_step[d];
            }
            t.ray_length[d][s] = static_cast<uint8_t>(count);
            if (d < FIRST_DIAGONAL) {
                t.lines[s] |= t.ray[d][s];
            } else {
                t.diagonals[s] |= t.ray[d][s];
            }
            if (on_board(file + direction_file_step[d], rank + direction_rank_step[d]))
                t.king[s] |=
                    square_bit(square_at(rank + direction_rank_step[d], file + direction_file_step[d]));
        }
        constexpr std::array<int, 8> knight_files = {-2, 2, 2, -2, -1, 1, 1, -1};
        constexpr std::array<int, 8> knight_ranks = {1, 1, -1, -1, 2, 2, -2, -2};
        for (int k = 0; k < 8; k++) {
            if (on_board(file + knight_files[k], rank + knight_ranks[k]))
                t.knight[s] |= square_bit(square_at(rank + knight_ranks[k], file + knight_files[k]));
        }
        for (int side = WHITE; side <= BLACK; side++) {
            const int r = rank + (side == WHITE ? 1 : -1);
            for (const int f : {file - 1, file + 1}) {
                if (on_board(f, r)) t.pawn_capture[side][s] |= square_bit(square_at(r, f));
            }
        }
    }
    for (int s = 0; s < SQUARE_COUNT; s++) {
        if (rank_of(s) == seventh_rank[WHITE]) t.seventh_rank_squares[WHITE] |= square_bit(s);
        if (rank_of(s) == seventh_rank[BLACK]) t.seventh_rank_squares[BLACK] |= square_bit(s);
    }
    // The mailbox steps of the ray tables, in their order, as square differences.
    constexpr std::array<int, 8> knight_steps = {6, -6, 10, -10, 15, -15, 17, -17};
    constexpr std::array<int, 8> king_steps = {1, 8, -1, -8, 7, 9, -7, -9};
    for (int k = 0; k < 8; k++) {
        t.step_order[KNIGHT][knight_steps[k] + STEP_ORDER_CENTRE] = static_cast<uint8_t>(k);
        t.step_order[KING][king_steps[k] + STEP_ORDER_CENTRE] = static_cast<uint8_t>(k);
    }
    return t;
}
inline constexpr square_set_tables square_sets = make_square_set_tables();

// The nearest square of blockers (not empty) along direction from the squares the set was taken
// from: its lowest or its highest square.
inline int nearest_square(int direction, square_set blockers) {
    return is_rising(direction) ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
}

// The squares a slider on square attacks along direction: the ray up to and including its first
// occupied square. Without a branch: a sentinel bit at the far corner of the board stands in for
// a missing blocker, and no ray goes on from there.
inline square_set ray_attacks(int direction, int square, square_set occupied) {
    const square_set ray = square_sets.ray[direction][square];
    const square_set blockers = ray & occupied;
    const int first = is_rising(direction) ? std::countr_zero(blockers | square_bit(63))
                                           : 63 - std::countl_zero(blockers | square_bit(0));
    return ray ^ square_sets.ray[direction][first];
}

// The squares a bishop, a rook on square attacks, walked ray by ray: what the lookup tables of
// slider_attacks.h are filled from and proved against.
inline square_set walked_bishop_attacks(int square, square_set occupied) {
    return ray_attacks(NORTH_WEST, square, occupied) | ray_attacks(NORTH_EAST, square, occupied) |
           ray_attacks(SOUTH_EAST, square, occupied) | ray_attacks(SOUTH_WEST, square, occupied);
}
inline square_set walked_rook_attacks(int square, square_set occupied) {
    return ray_attacks(EAST, square, occupied) | ray_attacks(NORTH, square, occupied) |
           ray_attacks(WEST, square, occupied) | ray_attacks(SOUTH, square, occupied);
}

// The squares a bishop, a rook on square attacks: each ray up to and including its first occupied
// square. One table lookup a kind (slider_attacks.h); a queen's are both.
inline square_set bishop_attacks(int square, square_set occupied) {
    const slider_tables::kind_keys& keys = slider_tables::slider_keys.bishop;
    return keys.attacks[square][slider_tables::key_index(keys, square, occupied)];
}
inline square_set rook_attacks(int square, square_set occupied) {
    const slider_tables::kind_keys& keys = slider_tables::slider_keys.rook;
    return keys.attacks[square][slider_tables::key_index(keys, square, occupied)];
}

// The squares of the a-, b-, g- and h-files.
inline constexpr square_set FILE_A_SQUARES = 0x0101010101010101ULL;
inline constexpr square_set FILE_B_SQUARES = FILE_A_SQUARES << 1;
inline constexpr square_set FILE_G_SQUARES = FILE_A_SQUARES << 6;
inline constexpr square_set FILE_H_SQUARES = FILE_A_SQUARES << 7;

// The squares from which a pawn of side attacks a square of targets: where a pawn of the other
// side on those squares would capture.
inline square_set pawn_attackers(int side, square_set targets) {
    const square_set not_h = targets & ~FILE_H_SQUARES;
    const square_set not_a = targets & ~FILE_A_SQUARES;
    return side == WHITE ? (not_h >> 7) | (not_a >> 9) : (not_h << 9) | (not_a << 7);
}

// The squares a knight on any square of from reaches; a knight reaches back from there.
inline square_set knight_targets(square_set from) {
    const square_set not_a = ~FILE_A_SQUARES;
    const square_set not_h = ~FILE_H_SQUARES;
    const square_set not_ab = ~(FILE_A_SQUARES | FILE_B_SQUARES);
    const square_set not_gh = ~(FILE_G_SQUARES | FILE_H_SQUARES);
    return ((from << 17) & not_a) | ((from << 15) & not_h) | ((from << 10) & not_ab) |
           ((from << 6) & not_gh) | ((from >> 17) & not_h) | ((from >> 15) & not_a) |
           ((from >> 10) & not_gh) | ((from >> 6) & not_ab);
}

// The squares of both sides' men.
inline square_set occupied_squares() {
    return position.side_squares[WHITE] | position.side_squares[BLACK];
}
