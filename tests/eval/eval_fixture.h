// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Board set-up for the evaluation tests: a FEN's placement, side to move and castling field put
// on the one position with the touch counts a set-up board gets (0 on squares holding their
// starting kind, 10 elsewhere and on rook squares without castling rights), the derived fields
// rebuilt, and the evaluation's state as after a new game.

// Sets the position up from fen and returns the side to move. Builds the distance and ray tables
// the first time.
int set_up(const std::string& fen);

// The same, leaving the evaluation's state alone: a later position of the same game.
int set_up_board(const std::string& fen);

// The colour-mirrored twin of fen: ranks flipped, colours swapped, the other side to move, the
// castling rights swapped between the sides and the en passant square flipped.
std::string mirror_fen(const std::string& fen);

// prepare_evaluation and position_score for side, as the eval command does.
int prepared_score(int side);
