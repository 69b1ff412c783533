// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// Endings against a lone king, where piece-by-piece scoring has nothing to say: king and pawns
// (each pawn races the lone king), king, bishop and knight (drive the king to a corner of the
// bishop's colour), and king and heavier material (drive the king to the edge, bring the kings
// together). A single minor piece and bare kings are drawn.

// clang-format off
// Subtracted for the lone king's square: large in the centre. Rank 1 first.
inline constexpr std::array<int16_t, 64> centre_weight = {
     0,  8, 16, 24, 24, 16,  8,  0,
     8, 32, 40, 48, 48, 40, 32,  8,
    16, 40, 56, 64, 64, 56, 40, 16,
    24, 48, 64, 72, 72, 64, 48, 24,
    24, 48, 64, 72, 72, 64, 48, 24,
    16, 40, 56, 64, 64, 56, 40, 16,
     8, 32, 40, 48, 48, 40, 32,  8,
     0,  8, 16, 24, 24, 16,  8,  0,
};
// Added for the lone king's square against bishop and knight: large in the a1 and h8 corners.
// Rank 1 first.
inline constexpr std::array<int16_t, 64> kbnk_corner = {
    99, 90, 80, 70, 60, 50, 40, 40,
    90, 80, 60, 50, 40, 30, 20, 40,
    80, 60, 40, 30, 20, 10, 30, 50,
    70, 50, 30, 10,  0, 20, 40, 60,
    60, 40, 20,  0, 10, 30, 50, 70,
    50, 30, 10, 20, 30, 40, 60, 80,
    40, 20, 30, 40, 50, 60, 80, 90,
    40, 40, 50, 60, 70, 80, 90, 99,
};
// clang-format on

// Scores a position in which one side has only its king and the other no pawns or no pieces;
// stores the score for side in score.
void lone_king_score(int side, int16_t& score);

// The winner's pawn on p racing the lone king: a pawn outside the king's square is as good as a
// new queen. side is the side to move, wk and lk the winner's and the lone king's squares.
int pawn_race_score(int side, int winner, int loser, int wk, int lk, int p);

// King, bishop and knight against king, for the winner: the lone king driven to a corner of the
// bishop's colour, the winner's men close to it.
int kbnk_score(int winner, int wk, int lk);
