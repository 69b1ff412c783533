// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "position/board_model.h"

// The game stage and everything the scoring prepares from it: the attack maps of both sides, the
// stage (0 opening .. 10 bare endgame) with its table of weights, and the per-square tables that
// each computer turn builds once from its root position. Every position of a turn's search is
// scored with the root's tables; the weights change only when material crosses a stage.

inline constexpr int MAX_STAGE = 10;  // the bare endgame

// An attack word counts a side's attackers of a square in its low 8 bits and marks their classes
// above. Masked with CLASS_MASK, a pawn attacker outweighs any minor piece, a minor a rook, a rook
// a queen and a queen a king, so comparing two masked words compares the cheapest class first.
inline constexpr int PAWN_ATTACK = 0x4000;   // a word at least this has a pawn among its attackers
inline constexpr int MINOR_ATTACK = 0x0800;  // common to knight and bishop
inline constexpr int KNIGHT_CLASS = 0x2000;  // knight only
inline constexpr int BISHOP_CLASS = 0x1000;  // bishop only
inline constexpr int ROOK_ATTACK = 0x0400;
inline constexpr int QUEEN_ATTACK = 0x0200;
inline constexpr int KING_ATTACK = 0x0100;
inline constexpr int CLASS_MASK = 0x4FFF;  // the pawn and minor bits and the count
inline constexpr int COUNT_MASK = 0x00FF;  // the number of attackers
// Indexed by kind, NO_PIECE .. KING.
inline constexpr std::array<uint16_t, 7> attack_bits = {0, 0x4000, 0x2800, 0x1800, 0x0400, 0x0200, 0x0100};

using attack_words = std::array<uint16_t, SQUARE_COUNT>;  // one side's words, by square
using side_attack_words = std::array<attack_words, 2>;    // indexed by side, then square
using side_square_tables = std::array<square_table, 2>;   // indexed by side, then square

// The stage, its cache and its weights; kept across turns and refreshed when material changes
// stage. A new game sets stage and late_stage to -1 so that the next update recomputes them.
struct stage_data {
    side_pair stage_material{};         // the material pair seen by the last update_stage
    side_pair nonpawn_material{};       // material minus pawns minus the king, by side
    int16_t stage = -1;                 // 0 (opening) .. 10; -1 until computed
    int16_t late_stage = -1;            // 0 .. 10, the pull of the kings to the pawns; -1 until computed
    side_pair developed{};              // sticky: 1 once the side's knights and bishops have left home
    int16_t opposite_wings = 0;         // sticky: 1 once the kings stood on opposite wings before stage 5
    int16_t bishop_corner = 0;          // 0: the last bishop found stands on a1's colour; 7: on h1's
    int16_t w_blocked_centre_pawn = 0;  // d2/e2 pawn (d7/e7) with its front square occupied
    int16_t w_backward_blocked = 0;     // backward pawn with its front square occupied
    int16_t w_doubled = 0;              // pawn on a file with more than one own pawn
    int16_t w_backward_open = 0;        // backward pawn on a file without enemy pawns
    int16_t w_pawn_shelter = 0;         // pawn table: shelter in front of the king
    int16_t w_advance = 0;              // pawn table scale, tenths
    int16_t w_advance_isolated = 0;     // pawn table scale on an isolated file, tenths
    int16_t w_pawn_base = 0;            // added to every pawn table entry
    int16_t w_knight_near_enemy = 0;    // knight table, per enemy piece within king distance 2
    int16_t w_knight_safe_file = 0;     // knight table, square no enemy pawn can ever attack
    int16_t w_bishop_safe_file = 0;     // bishop table, square no enemy pawn can ever attack
    int16_t w_bishop_base = 0;          // added to every bishop table entry
    int16_t w_rook_half_open = 0;       // rook on a file without own pawns
    int16_t w_rook_open = 0;            // rook on a file without enemy pawns
    int16_t w_rook_base = 0;            // every rook
    int16_t w_discovery = 0;            // slider behind an own piece in front of a target
    int16_t w_pin = 0;                  // slider pinning an enemy piece
    int16_t w_king_file_own = 0;        // king on or beside a file without own pawns
    int16_t w_king_file_enemy = 0;      // king on or beside a file without enemy pawns
    int16_t w_castled = 0;              // king of a side that has castled
    int16_t w_king_moved = 0;           // king that has moved without castling
    int16_t w_king_zone = 0;            // king-zone tables, per square next to the enemy king
    int16_t w_king_safety = 0;          // king safety scale, sixteenths
    int16_t w_attacked = 0;             // piece attacked but held
    int16_t w_hung = 0;                 // piece attacked and not held
    int16_t w_two_hung = 0;             // side with more than one hung piece
    bool operator==(const stage_data&) const = default;
};
extern stage_data eval_stage;  // the one stage state

// The squares behind one side's attack words, as build_attacks found them: which squares each class
// attacks, which any man attacks and which two or more attack. They answer questions about many
// squares at once (the squares around a king) with a few ANDs.
struct attack_sets {
    square_set any = 0;      // attacked by at least one man
    square_set several = 0;  // attacked by two men or more
    square_set knights = 0;  // attacked by a knight
    square_set bishops = 0;  // attacked by a bishop
    square_set rooks = 0;    // attacked by a rook
    square_set queens = 0;   // attacked by a queen
    bool operator==(const attack_sets&) const = default;
};

// The tables and counts that prepare_evaluation builds from the root position of a computer turn.
// The attack maps are also rebuilt by every full scoring. The piece counts it makes are
// position/make_unmake.h's piece_counts, which apply_move keeps right through promotions.
struct turn_tables {
    side_attack_words attack_map{};               // attack words of each side, by square
    std::array<attack_sets, 2> attack_squares{};  // the sets behind each side's words, by side
    side_square_tables pawn_table{};              // base score of a pawn of the side on the square
    side_square_tables knight_table{};            // base score of a knight of the side on the square
    side_square_tables bishop_table{};            // base score of a bishop of the side on the square
    side_square_tables king_table{};              // base score of the king of the side on the square
    side_square_tables king_zone{};  // bonus of the side's sliders per square next to the enemy king
    std::array<square_set, 2> king_zone_squares{};  // per side, the squares where its king_zone is not 0
    side_pair king_square{};                        // each king's square
    bool operator==(const turn_tables&) const = default;
};
extern turn_tables eval_tables;  // the one set of per-turn tables

// Constant tables from White's point of view, rank 1 first; Black reads them by square 63 - sq
// where a Black table is derived from them.
// clang-format off
inline constexpr square_table pawn_advance = {
     0,  0,  0,  0,  0,  0,  0,  0,
     4,  4,  4,  0,  0,  4,  4,  4,
     6,  8,  2, 10, 10,  2,  8,  6,
     6,  8, 12, 16, 16, 12,  8,  6,
     8, 12, 16, 24, 24, 16, 12,  8,
    12, 16, 24, 32, 32, 24, 16, 12,
    12, 16, 24, 32, 32, 24, 16, 12,
     0,  0,  0,  0,  0,  0,  0,  0,
};
// Symmetric between the ranks, so it serves both sides unchanged; rank 1 first.
inline constexpr square_table king_opening = {
      0,   0,  -4, -10, -10,  -4,   0,   0,
     -4,  -4,  -8, -12, -12,  -8,  -4,  -4,
    -12, -16, -20, -20, -20, -20, -16, -12,
    -16, -20, -24, -24, -24, -24, -20, -16,
    -16, -20, -24, -24, -24, -24, -20, -16,
    -12, -16, -20, -20, -20, -20, -16, -12,
     -4,  -4,  -8, -12, -12,  -8,  -4,  -4,
      0,   0,  -4, -10, -10,  -4,   0,   0,
};
// Rank 1 first.
inline constexpr square_table king_endgame = {
     0,  6, 12, 18, 18, 12,  6,  0,
     6, 12, 18, 24, 24, 18, 12,  6,
    12, 18, 24, 30, 30, 24, 18, 12,
    18, 24, 30, 36, 36, 30, 24, 18,
    18, 24, 30, 36, 36, 30, 24, 18,
    12, 18, 24, 30, 30, 24, 18, 12,
     6, 12, 18, 24, 24, 18, 12,  6,
     0,  6, 12, 18, 18, 12,  6,  0,
};
// Rank 1 first.
inline constexpr square_table knight_base = {
     0,  4,  8, 10, 10,  8,  4,  0,
     4,  8, 16, 20, 20, 16,  8,  4,
     8, 16, 24, 28, 28, 24, 16,  8,
    10, 20, 28, 32, 32, 28, 20, 10,
    10, 20, 28, 32, 32, 28, 20, 10,
     8, 16, 24, 28, 28, 24, 16,  8,
     4,  8, 16, 20, 20, 16,  8,  4,
     0,  4,  8, 10, 10,  8,  4,  0,
};
// Rank 1 first.
inline constexpr square_table bishop_base = {
    14, 14, 14, 14, 14, 14, 14, 14,
    14, 22, 18, 18, 18, 18, 22, 14,
    14, 18, 22, 22, 22, 22, 18, 14,
    14, 18, 22, 22, 22, 22, 18, 14,
    14, 18, 22, 22, 22, 22, 18, 14,
    14, 18, 22, 22, 22, 22, 18, 14,
    14, 22, 18, 18, 18, 18, 22, 14,
    14, 14, 14, 14, 14, 14, 14, 14,
};
// clang-format on

// Fills map with side's attack words from the current board: every piece adds one attacker and
// its class bits to each square it attacks, sliders up to and including the first occupied square.
// Leaves the sets behind the words in eval_tables.attack_squares[side].
void build_attacks(int side, attack_words& map);

// Brings nonpawn_material, stage, late_stage and the weights up to date with the material on the
// board. Cheap when the material is what the last call saw; the weights and late_stage change only
// when the stage does.
void update_stage();

// Builds the per-turn tables, counts and sticky flags from the current position; called at the
// start of every computer turn before the root is scored. Leaves both attack maps of the root.
void prepare_evaluation();

// Forgets the stage and the sticky flags, as a new game does, so that the next update_stage
// recomputes everything.
void reset_stage();
