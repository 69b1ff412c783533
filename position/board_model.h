// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The codes of sides, piece kinds and squares, the one current position, the constant tables that
// describe chess, and the distance and ray tables built once at start-up. The ray tables replace
// every board-edge test: the generators and the attack test only follow their links.

// Sides. NEUTRAL is the side of an empty square.
inline constexpr int WHITE = 0;
inline constexpr int BLACK = 1;
inline constexpr int NEUTRAL = 2;

// Piece kinds.
inline constexpr int NO_PIECE = 0;
inline constexpr int PAWN = 1;
inline constexpr int KNIGHT = 2;
inline constexpr int BISHOP = 3;
inline constexpr int ROOK = 4;
inline constexpr int QUEEN = 5;
inline constexpr int KING = 6;

inline constexpr int SQUARE_COUNT = 64;  // a1 = 0, b1 = 1, .. h1 = 7, a2 = 8, .. h8 = 63
inline constexpr int PIECE_SLOTS = 16;   // pieces a side: slot 0 the king, 1 .. 15 the others
inline constexpr int KIND_COUNT = 7;     // NO_PIECE .. KING
inline constexpr int RAY_TYPES = 8;      // 0 no moves, 1 white pawn, 2 .. 6 the kinds, 7 black pawn
inline constexpr int BLACK_PAWN_RAYS = 7;

// Plies of one search line: 29 iterations plus the 11 plies of extensions and captures the search
// goes beyond the iteration depth, with a margin. Every per-ply table is sized by it.
inline constexpr int MAX_PLY = 48;

// A move in 16 bits: from-square << 8 | to-square; 0 is no move (a1a1 is never a real move).
using move_code = uint16_t;
inline constexpr move_code NO_MOVE = 0;

inline constexpr move_code make_move_code(int from, int to) {
    return static_cast<move_code>(from << 8 | to);
}
inline constexpr int code_from(move_code code) {
    return code >> 8;
}
inline constexpr int code_to(move_code code) {
    return code & 0xFF;
}
inline constexpr int file_of(int square) {
    return square & 7;
}
inline constexpr int rank_of(int square) {
    return square >> 3;
}
inline constexpr int square_at(int rank, int file) {
    return rank * 8 + file;
}

// A set of squares in 64 bits: bit s stands for square s.
using square_set = uint64_t;
inline constexpr square_set square_bit(int square) {
    return square_set{1} << square;
}

inline constexpr std::array<int16_t, 3> opponent_of = {BLACK, WHITE, NEUTRAL};
inline constexpr std::array<int16_t, KIND_COUNT> piece_value = {0, 100, 350, 355, 550, 1100, 1200};
inline constexpr std::array<int16_t, KIND_COUNT> is_slider = {0, 0, 0, 1, 1, 1, 0};
// The rank index from which a side's pawns promote with their next step.
inline constexpr std::array<int16_t, 2> seventh_rank = {6, 1};
// The kings' start squares, e1 and e8.
inline constexpr std::array<int16_t, 2> king_home = {4, 60};
// The ray type of a piece by side and kind: only the pawns differ between the sides.
inline constexpr std::array<std::array<int16_t, 8>, 2> ray_type = {{
    {0, 1, 2, 3, 4, 5, 6, 0},
    {0, BLACK_PAWN_RAYS, 2, 3, 4, 5, 6, 0},
}};

using square_table = std::array<int16_t, SQUARE_COUNT>;  // indexed by square, a1 = 0 .. h8 = 63

// The initial position; rank 1 first.
// clang-format off
inline constexpr square_table start_kind = {
    ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK,
    PAWN, PAWN,   PAWN,   PAWN,  PAWN, PAWN,   PAWN,   PAWN,
    0,    0,      0,      0,     0,    0,      0,      0,
    0,    0,      0,      0,     0,    0,      0,      0,
    0,    0,      0,      0,     0,    0,      0,      0,
    0,    0,      0,      0,     0,    0,      0,      0,
    PAWN, PAWN,   PAWN,   PAWN,  PAWN, PAWN,   PAWN,   PAWN,
    ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK,
};
inline constexpr square_table start_side = {
    WHITE,   WHITE,   WHITE,   WHITE,   WHITE,   WHITE,   WHITE,   WHITE,
    WHITE,   WHITE,   WHITE,   WHITE,   WHITE,   WHITE,   WHITE,   WHITE,
    NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL,
    NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL,
    NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL,
    NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL, NEUTRAL,
    BLACK,   BLACK,   BLACK,   BLACK,   BLACK,   BLACK,   BLACK,   BLACK,
    BLACK,   BLACK,   BLACK,   BLACK,   BLACK,   BLACK,   BLACK,   BLACK,
};
// clang-format on

// The two-character name of each square, "a1" .. "h8", in square order.
extern const std::array<std::array<char, 3>, SQUARE_COUNT> square_names;

// What stands on one square, in one 8-byte record, so that a move copies the mover's record and
// taking it back writes the old records again. value and slot mean nothing on an empty square.
struct square_record {
    int16_t kind = 0;   // NO_PIECE .. KING
    int16_t side = 0;   // WHITE, BLACK, or NEUTRAL on an empty square
    int16_t value = 0;  // positional score of the piece on the square; moves carry it
    int16_t slot = 0;   // slot of the square's piece in its side's piece_squares
    bool operator==(const square_record&) const = default;
};

// The board, indexed by square a1 = 0 .. h8 = 63; "no square" (-1) must be tested for before a
// lookup.
struct board_table {
    std::array<square_record, SQUARE_COUNT> records{};
    square_record& operator[](int square) { return records[square]; }
    const square_record& operator[](int square) const { return records[square]; }
    bool operator==(const board_table&) const = default;
};

using piece_list = std::array<int16_t, PIECE_SLOTS>;  // squares of one side's pieces, king in slot 0
using side_pair = std::array<int16_t, 2>;             // one value per side, WHITE first
using file_counts = std::array<int16_t, 8>;           // one value per file, a first

// The one current position. It never holds the side to move: every operation is told the side.
// Invariants between operations: for every occupied square s,
// piece_squares[board[s].side][board[s].slot] == s; each king is in slot 0; material, pawn_sum and
// file_pawns agree with the board; side_squares and kind_squares hold exactly the occupied squares.
struct position_data {
    board_table board{};         // kind, side, positional score and list slot of every square
    square_table touch_count{};  // moves not taken back that left or captured on the square; 0 untouched
    std::array<piece_list, 2> piece_squares{};  // per side, the squares of its pieces; slot 0 the king
    side_pair last_slot{};  // per side, the highest slot in use (pieces other than the king)
    side_pair material{};   // per side, piece_value summed over its pieces, king included
    side_pair pawn_sum{};   // per side, 100 per pawn
    std::array<file_counts, 2> file_pawns{};  // per side and file, its pawns on the file
    int16_t ep_target = -1;                   // square a pawn just passed over with a double step; -1 if none
    side_pair castled_flag{};  // per side, 1 once it has castled (0 again if that is taken back)
    std::array<square_set, 2> side_squares{};           // per side, the squares of its men
    std::array<square_set, KIND_COUNT> kind_squares{};  // per kind, the squares of its men of both sides;
                                                        // NO_PIECE's is empty
    bool operator==(const position_data&) const = default;

    // The kinds and the sides of the 64 squares as tables, for the callers that copy or compare a
    // whole board; set_men writes them back, leaving the values and slots alone.
    square_table kinds() const;
    square_table sides() const;
    void set_men(const square_table& kind, const square_table& side);
    void clear_men();  // every square empty: NO_PIECE of side NEUTRAL
};
extern position_data position;  // the one current position

// Distances between two squares, indexed [from][to].
using distance_table = std::array<std::array<int16_t, SQUARE_COUNT>, SQUARE_COUNT>;
extern distance_table king_distance;       // king moves between the squares: max(file, rank difference)
extern distance_table manhattan_distance;  // file difference plus rank difference

// Ray links, indexed [ray type][origin][current square], each a square number. From origin o the
// walk starts at [t][o][o]; ray_continue gives the next square after an empty one, ray_break the
// first square of the next ray after an occupied one; both end by returning o.
using ray_table = std::array<std::array<std::array<uint8_t, SQUARE_COUNT>, SQUARE_COUNT>, RAY_TYPES>;
extern ray_table ray_continue;
extern ray_table ray_break;

// Fills king_distance and manhattan_distance. Called once at start-up, before the ray tables.
void init_distances();

// Fills both ray tables from the mailbox board; calling it again refills the same tables.
void build_ray_tables();

// Builds the ray tables at start-up, before the first new game. The start-up notice that covers
// the wait ("Initializing ...") is its caller's to show.
void init_ray_tables();
