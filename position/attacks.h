// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "position/board_model.h"
#include "position/square_sets.h"

// 1 when a piece of side attacks square in the current position, else 0. Pins and en passant are
// ignored: a piece attacks every square it could capture on. On a square of side itself it tells
// whether another piece of side defends it. Reads the position only.
int is_attacked(int square, int side);

// The tables of man_attacks, inline below: the search tests a king with them at nearly every node.
namespace attack_tables {

// man_attacks tests a man's reach with one table lookup: squares are compared on a 16-file board,
// where the difference of two squares fixes the direction and the distance between them without
// wrapping round the edge: index = to16 - from16 + 119. The lines themselves come from the square
// sets, where the first man along a line is one bit scan away.
inline constexpr int VECTOR_COUNT = 239;
inline constexpr int VECTOR_CENTRE = 119;

// The bits of the men that may attack along one vector on an empty board.
inline constexpr uint8_t WHITE_PAWN_BIT = 0x01;
inline constexpr uint8_t BLACK_PAWN_BIT = 0x02;
inline constexpr uint8_t KNIGHT_BIT = 0x04;
inline constexpr uint8_t BISHOP_BIT = 0x08;
inline constexpr uint8_t ROOK_BIT = 0x10;
inline constexpr uint8_t QUEEN_BIT = 0x20;
inline constexpr uint8_t KING_BIT = 0x40;

// The man's bit by side and kind.
inline constexpr std::array<std::array<uint8_t, KIND_COUNT>, 2> man_bit = {{
    {0, WHITE_PAWN_BIT, KNIGHT_BIT, BISHOP_BIT, ROOK_BIT, QUEEN_BIT, KING_BIT},
    {0, BLACK_PAWN_BIT, KNIGHT_BIT, BISHOP_BIT, ROOK_BIT, QUEEN_BIT, KING_BIT},
}};

inline constexpr int square16(int square) {
    return square + (square & 0x38);
}

struct attack_vectors {
    std::array<uint8_t, VECTOR_COUNT> men{};  // the bits of the men that may attack along the vector
};

inline constexpr attack_vectors make_attack_vectors() {
    attack_vectors v{};
    // One step on the 16-file board in the eight line and diagonal directions.
    constexpr std::array<int, 8> line16 = {1, -1, 16, -16, 15, 17, -15, -17};
    for (int d = 0; d < 8; d++) {
        const uint8_t slider = d < 4 ? ROOK_BIT : BISHOP_BIT;
        for (int n = 1; n < 8; n++) {
            const int index = VECTOR_CENTRE + n * line16[d];
            v.men[index] = static_cast<uint8_t>(v.men[index] | slider | QUEEN_BIT | (n == 1 ? KING_BIT : 0));
        }
    }
    // A pawn attacks one step diagonally forward: the target minus the pawn's square.
    v.men[VECTOR_CENTRE + 15] |= WHITE_PAWN_BIT;
    v.men[VECTOR_CENTRE + 17] |= WHITE_PAWN_BIT;
    v.men[VECTOR_CENTRE - 15] |= BLACK_PAWN_BIT;
    v.men[VECTOR_CENTRE - 17] |= BLACK_PAWN_BIT;
    constexpr std::array<int, 8> knight16 = {14, 18, 31, 33, -14, -18, -31, -33};
    for (const int k : knight16) v.men[VECTOR_CENTRE + k] |= KNIGHT_BIT;
    return v;
}
inline constexpr attack_vectors vectors = make_attack_vectors();

// vectors.men by from-square and target: one lookup tells whether a man could reach the target.
using reach_table = std::array<std::array<uint8_t, SQUARE_COUNT>, SQUARE_COUNT>;
inline constexpr reach_table make_reach() {
    reach_table reach{};
    for (int from = 0; from < SQUARE_COUNT; from++) {
        for (int to = 0; to < SQUARE_COUNT; to++)
            reach[from][to] = vectors.men[square16(to) - square16(from) + VECTOR_CENTRE];
    }
    return reach;
}
inline constexpr reach_table reach_bits = make_reach();

}  // namespace attack_tables

// 1 when the man of side on from attacks square, by the rules of is_attacked. Reads the position only.
inline int man_attacks(int from, int square, int side) {
    const int kind = position.board[from].kind;
    if ((attack_tables::reach_bits[from][square] & attack_tables::man_bit[side][kind]) == 0) return 0;
    if (!is_slider[kind]) return 1;
    // In line: it attacks when square is the first occupied square from it that way.
    const int d = square_sets.direction[from][square];
    const square_set blockers = square_sets.ray[d][from] & (occupied_squares() | square_bit(square));
    return nearest_square(d, blockers) == square ? 1 : 0;
}

// 1 when the first man on the line or diagonal from square through the square gap is a bishop,
// rook or queen of side that attacks square along it, else 0 (also when gap is not in line with
// square). After a move from gap, this and man_attacks on the to-square find every attack the move
// can have added: a pawn's or king's reach does not pass through a square.
inline int line_attacks(int gap, int square, int side) {
    const int d = square_sets.direction[square][gap];
    if (d == NO_DIRECTION) return 0;
    const square_set blockers = square_sets.ray[d][square] & occupied_squares();
    if (blockers == 0) return 0;
    const auto& kinds = position.kind_squares;
    const square_set sliders =
        (d < FIRST_DIAGONAL ? kinds[ROOK] | kinds[QUEEN] : kinds[BISHOP] | kinds[QUEEN]) &
        position.side_squares[side];
    return (sliders & square_bit(nearest_square(d, blockers))) != 0 ? 1 : 0;
}

// 1 when the squares a and b, not the same, share a rank, a file or a diagonal, else 0.
inline int is_in_line(int a, int b) {
    return square_sets.direction[a][b] != NO_DIRECTION ? 1 : 0;
}
