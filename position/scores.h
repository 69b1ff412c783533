// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The scores with a meaning of their own, shared by the search, the evaluation, the screen and the
// tools. Each has one name here; every other number a search returns is a balance in hundredths of
// a pawn, well inside MATE_BOUND.

// Static score, less the node's ply, of a node whose side to move can take the enemy king: the last
// move was illegal.
inline constexpr int KING_TAKEN = 30001;
// A mate given at ply p scores MATE_SCORE - p, so a nearer mate scores higher: every reply of the
// mated side at ply p + 1 lets its king be taken at ply p + 2.
inline constexpr int MATE_SCORE = KING_TAKEN - 2;
// The score of a root move that mates at once: the mate lands at ply 1.
inline constexpr int MATES_AT_ONCE = MATE_SCORE - 1;
// The root score when the side to move has no legal move at all: checkmated or stalemated.
inline constexpr int MATED = -MATE_SCORE;
// Scores beyond this in absolute value are mates; a best score above it also makes its move the
// ply's mate killer.
inline constexpr int MATE_BOUND = 29000;
// A mate with the mover's M-th move scores MATE_MOVES_BASE - 2M, one given after the opponent's
// M-th move -(MATE_MOVES_BASE - 2M) + 1: (MATE_MOVES_BASE - |score|) / 2 counts the moves either way.
inline constexpr int MATE_MOVES_BASE = MATE_SCORE + 1;
// The starting best score of a full-width node, below any score a move can get; a root score below
// it is no score at all, and the computer's turn counts it a draw.
inline constexpr int NO_SCORE = -32000;
// What a new game stores as the scores of ply 0, the ply before the first root: no search has
// scored it yet.
inline constexpr int NO_PREVIOUS_SCORE = 32000;
// Half-width of the search's aspiration windows and of the lazy scoring's window at the start of a
// game (a window, not a score, kept here beside the scores it brackets).
inline constexpr int16_t START_WINDOW = 90;
