#include "position/attack_test.h"

#include <array>
#include <cstdint>

#include "position/square_sets.h"

namespace {

// man_attacks tests a man's reach with one table lookup: squares are compared on a 16-file board,
// where the difference of two squares fixes the direction and the distance between them without
// wrapping round the edge: index = to16 - from16 + 119. The lines themselves come from the square
// sets, where the first man along a line is one bit scan away.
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
};

constexpr attack_vectors make_attack_vectors() {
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
    const square_set own = p.side_squares[side];
    const auto& kinds = p.kind_squares;
    // The men that reach square in one step: a pawn of side attacks square from where a pawn of the
    // other side on square would capture.
    const square_set steppers = (square_sets.pawn_capture[opponent_of[side]][square] & kinds[PAWN]) |
                                (square_sets.knight[square] & kinds[KNIGHT]) |
                                (square_sets.king[square] & kinds[KING]);
    if ((steppers & own) != 0) return 1;
    // A slider attacks when it is the first man on its line or diagonal from square.
    const square_set occupied = occupied_squares();
    const square_set straight = (kinds[ROOK] | kinds[QUEEN]) & own;
    if ((square_sets.lines[square] & straight) != 0) {
        for (int d = 0; d < FIRST_DIAGONAL; d++) {
            const square_set blockers = square_sets.ray[d][square] & occupied;
            if (blockers != 0 && (straight & square_bit(nearest_square(d, blockers))) != 0) return 1;
        }
    }
    const square_set diagonal = (kinds[BISHOP] | kinds[QUEEN]) & own;
    if ((square_sets.diagonals[square] & diagonal) != 0) {
        for (int d = FIRST_DIAGONAL; d < DIRECTION_COUNT; d++) {
            const square_set blockers = square_sets.ray[d][square] & occupied;
            if (blockers != 0 && (diagonal & square_bit(nearest_square(d, blockers))) != 0) return 1;
        }
    }
    return 0;
}

int man_attacks(int from, int square, int side) {
    const int kind = position.square_kind[from];
    if ((reach_bits[from][square] & man_bit[side][kind]) == 0) return 0;
    if (!is_slider[kind]) return 1;
    // In line: it attacks when square is the first occupied square from it that way.
    const int d = square_sets.direction[from][square];
    const square_set blockers = square_sets.ray[d][from] & (occupied_squares() | square_bit(square));
    return nearest_square(d, blockers) == square ? 1 : 0;
}

int line_attacks(int gap, int square, int side) {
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

int is_in_line(int a, int b) {
    return square_sets.direction[a][b] != NO_DIRECTION ? 1 : 0;
}
