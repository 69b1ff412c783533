// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "position/attacks.h"
#include "position/move_generation.h"

// The questions about the current position that every part of the program asks the same way:
// which moves of a side are legal, and whether a side's king stands attacked.

// True when side's king is attacked by the other side in the current position. Inline: the search
// asks it after every move it makes.
inline bool is_in_check(int side) {
    return is_attacked(position.piece_squares[side][0], opponent_of[side]) != 0;
}

// The legal moves of side in the current position, listed at ply of the move buffer (at ply 1 the
// list starts at entry 0) in the generator's order; the position is left as it was.
std::vector<move_node> legal_moves(int side, int ply);
