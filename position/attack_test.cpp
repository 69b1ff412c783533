#include "position/attack_test.h"

#include <array>
#include <cstdint>

namespace {

// The attack test looks at side's pieces rather than at the squares around the target: a side has
// at most 16 men, and one table lookup tells whether a man could reach the target at all, which
// is rarely so. Only a slider that lines up gets its path walked.
//
// Squares are compared on a 16-file board, where the difference of two squares fixes the direction
// and the distance between them without wrapping round the edge: index = to16 - from16 + 119.
constexpr int VECTOR_COUNT = 239;
constexpr int VECTOR_CENTRE = 119;

// The bits of the men that may attack along one vector on an empty board.
constexpr uint8_t WHITE_PAWN_BIT = 0x01;
constexpr uint8_t BLACK_PAWN_BIT = 0x02;
constexpr uint8_t KNIGHT_BIT = 0x04;
constexpr uint8_t BISHOP_BIT = 0x08;
constexpr uint8_t ROOK_BIT = 0x10;
constexpr uint8_t QUEEN_BIT = 0x20;
constexpr uint8_t KING_BIT = 0x40;

// The man's bit by side and kind.
constexpr std::array<std::array<uint8_t, KIND_COUNT>, 2> man_bit = {{
    {0, WHITE_PAWN_BIT, KNIGHT_BIT, BISHOP_BIT, ROOK_BIT, QUEEN_BIT, KING_BIT},
    {0, BLACK_PAWN_BIT, KNIGHT_BIT, BISHOP_BIT, ROOK_BIT, QUEEN_BIT, KING_BIT},
}};

constexpr int square16(int square) {
    return square + (square & 0x38);
}

struct attack_vectors {
    std::array<uint8_t, VECTOR_COUNT> men{};  // the bits of the men that may attack along the vector
    std::array<int8_t, VECTOR_COUNT>
        step{};  // for a line or diagonal, one step along it as a square difference
    std::array<int8_t, VECTOR_COUNT> step16{};  // the same step on the 16-file board
};

constexpr attack_vectors make_attack_vectors() {
    attack_vectors v{};
    // One step on the 16-file board and on the real board, in the eight line and diagonal directions.
    constexpr std::array<int, 8> line16 = {1, -1, 16, -16, 15, 17, -15, -17};
    constexpr std::array<int, 8> line8 = {1, -1, 8, -8, 7, 9, -7, -9};
    for (int d = 0; d < 8; d++) {
        const uint8_t slider = d < 4 ? ROOK_BIT : BISHOP_BIT;
        for (int n = 1; n < 8; n++) {
            const int index = VECTOR_CENTRE + n * line16[d];
            v.men[index] = static_cast<uint8_t>(v.men[index] | slider | QUEEN_BIT | (n == 1 ? KING_BIT : 0));
            v.step[index] = static_cast<int8_t>(line8[d]);
            v.step16[index] = static_cast<int8_t>(line16[d]);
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
constexpr attack_vectors vectors = make_attack_vectors();

// vectors.men by from-square and target, so that the loop over the men reads one byte per man.
using reach_table = std::array<std::array<uint8_t, SQUARE_COUNT>, SQUARE_COUNT>;
constexpr reach_table make_reach() {
    reach_table reach{};
    for (int from = 0; from < SQUARE_COUNT; from++) {
        for (int to = 0; to < SQUARE_COUNT; to++)
            reach[from][to] = vectors.men[square16(to) - square16(from) + VECTOR_CENTRE];
    }
    return reach;
}
constexpr reach_table reach_bits = make_reach();

}  // namespace

int is_attacked(int square, int side) {
    const position_data& p = position;
    const auto& squares = p.piece_squares[side];
    const auto& bits = man_bit[side];
    for (int slot = p.last_slot[side]; slot >= 0; slot--) {
        const int from = squares[slot];
        const int kind = p.square_kind[from];
        if ((reach_bits[from][square] & bits[kind]) == 0) continue;
        if (!is_slider[kind]) return 1;
        // A slider in line: it attacks when every square between is empty.
        const int step = vectors.step[square16(square) - square16(from) + VECTOR_CENTRE];
        int u = from + step;
        while (u != square && p.square_kind[u] == NO_PIECE) u += step;
        if (u == square) return 1;
    }
    return 0;
}

int man_attacks(int from, int square, int side) {
    const position_data& p = position;
    const int kind = p.square_kind[from];
    if ((reach_bits[from][square] & man_bit[side][kind]) == 0) return 0;
    if (!is_slider[kind]) return 1;
    const int step = vectors.step[square16(square) - square16(from) + VECTOR_CENTRE];
    int u = from + step;
    while (u != square && p.square_kind[u] == NO_PIECE) u += step;
    return u == square ? 1 : 0;
}

int line_attacks(int gap, int square, int side) {
    const position_data& p = position;
    const int index = square16(gap) - square16(square) + VECTOR_CENTRE;
    if ((vectors.men[index] & QUEEN_BIT) == 0) return 0;
    // Off the 16-file board a square has a bit of 0x88 set, so the walk stops at the edge.
    const int step16 = vectors.step16[index];
    for (int u16 = square16(square) + step16; (u16 & 0x88) == 0; u16 += step16) {
        const int u = (u16 & 7) | ((u16 >> 1) & 0x38);
        const int kind = p.square_kind[u];
        if (kind == NO_PIECE) continue;
        return p.square_side[u] == side && (reach_bits[u][square] & man_bit[side][kind]) != 0 &&
                       is_slider[kind]
                   ? 1
                   : 0;
    }
    return 0;
}

int is_in_line(int a, int b) {
    return (reach_bits[a][b] & QUEEN_BIT) != 0 ? 1 : 0;
}
