// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "position/board_model.h"
#include "position/scores.h"

// The score of a position for the side to move: static_score is what the search calls at every
// node (illegal-move detection, check, full scoring or a cheap estimate near the horizon), and
// position_score adds up piece_score over every piece, a tempo bonus and the drawish-material
// rules. Scores are in hundredths of a pawn.

inline constexpr int TEMPO_BONUS = 10;  // the side to move is worth a tenth of a pawn
inline constexpr int LAZY_MARGIN = 25;  // estimate window beyond the first two quiescence plies

using ply_values = std::array<int16_t, MAX_PLY>;  // indexed by ply, 1 = root

struct score_data {
    ply_values positional_at{};  // that ply's score less material; [0] NO_PREVIOUS_SCORE after a new game
    ply_values
        check_piece_at{};  // list slot of the last move's piece when the side to move is in check, else 0
    int16_t side_in_check = 0;  // 1 when the side to move at the last static_score call is in check
    int16_t lone_king = 0;      // 1 when one side has only its king and the other no pawns or no pieces
    side_pair hung_count{};     // by side: pieces found hung or trapped by the last full scoring
    int32_t eval_count = 0;     // full scorings since the fresh search began
    int16_t lazy_window = 90;   // estimate window of the first two quiescence plies
    bool operator==(const score_data&) const = default;
};
extern score_data eval_score;  // the one scoring state

// The iteration depth of the search in progress, which the lazy scoring measures its plies
// against. The search points it at its own iteration count; until then it reads 0.
extern const int16_t* iteration_depth;

// clang-format off
// Passed-pawn bonuses by relative rank (0 = the side's first rank).
inline constexpr std::array<int16_t, 8> passed_runner  = {0, 60, 80, 120, 200, 360, 600, 800};
inline constexpr std::array<int16_t, 8> passed_free    = {0, 30, 40,  60, 100, 180, 300, 800};
inline constexpr std::array<int16_t, 8> passed_stopped = {0, 15, 25,  35,  50,  90, 140, 800};
inline constexpr std::array<int16_t, 8> passed_covered = {0,  5, 10,  15,  20,  30, 140, 800};
// By file, a .. h.
inline constexpr std::array<int16_t, 8> isolated_penalty = {-12, -16, -20, -24, -24, -20, -16, -12};
// By the number of enemy attackers of the pawn's square.
inline constexpr std::array<int16_t, 16> backward_penalty = {
    -6, -10, -15, -21, -28, -28, -28, -28, -28, -28, -28, -28, -28, -28, -28, -28};
// By the number of empty squares the piece reaches.
inline constexpr std::array<int16_t, 14> bishop_mobility = {-2, 0, 2, 4, 6, 8, 10, 12, 13, 14, 15, 16, 16, 16};
inline constexpr std::array<int16_t, 15> rook_mobility = {0, 2, 4, 6, 8, 10, 11, 12, 13, 14, 14, 14, 14, 14, 14};
// clang-format on

// Scores the node at ply for side (opponent the other side) with the window alpha..beta: returns
// KING_TAKEN - ply when side can take the enemy king; otherwise scores fully or estimates
// from the parent's positional part, and leaves side_in_check, lone_king, hung_count,
// positional_at[ply] and check_piece_at[ply] for the search.
int static_score(int side, int opponent, int ply, int alpha, int beta);

// static_score for a node the search reached by the move apply_move made last, with its move_flags,
// from a parent whose side to move (the opponent here) was in check when mover_was_in_check: the
// same result, but the estimate's king tests look only at what the move changed.
int static_score_after_move(int side, int opponent, int ply, int alpha, int beta, int move_flags,
                            bool mover_was_in_check);

// Scores the current position fully for side to move; needs both attack maps built for it. Writes
// each piece's score into its square's record and counts hung pieces into hung_count.
void position_score(int side, int16_t& score);

// The score of the piece on sq for its own colour, in the position with side to move; needs both
// attack maps. May add to hung_count.
int piece_score(int sq, int side);

// The path to the last rank of the pawn of colour c on sq, in the position with side to move and
// both attack maps built: 2 when an enemy pawn attacks a square of it, else 1 when an enemy man
// attacks one or one is occupied, or when the enemy is to move and attacks the pawn, else 0.
// enemy_pawn_attacks: the squares the enemy's pawns attack.
int passed_pawn_path(int sq, int c, int side, square_set enemy_pawn_attacks);

// Starts the evaluation of a new game: the stage and its sticky flags are recomputed at the next
// preparation, the lazy window is the standard one, and no earlier score is known.
void reset_evaluation();
