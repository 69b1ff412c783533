// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "position/move_generation.h"

// Standard algebraic notation, the move text of PGN files and opening lists: the piece letter, as
// many letters of the from-square as tell the move from its fellows, x for a capture, the
// to-square, =Q for a promotion, O-O and O-O-O for castling, + for check and # for mate.

// The SAN of node, a legal move of side in the current position (Nbd7, exd6, O-O-O, e8=Q), with +
// for check and # for mate. Lists moves at plies 1 and 2 of the move buffer and leaves the position
// as it was.
std::string format_san(int side, const move_node& node);

// How many legal moves of side in the current position the SAN text san names; found is the last
// of them. Marks after the move (+, #, !, ?) are ignored. Lists moves at ply 1 of the move buffer
// and leaves the position as it was.
int read_san(int side, const std::string& san, move_node& found);
