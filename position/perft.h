// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Counting the leaf positions of the move tree: the check on move generation and make/unmake that
// published counts make possible, and their speed benchmark.

// The number of positions depth plies below the current one with side to move, counting a move only
// when the mover's king is not attacked after apply_move. Lists the moves of each level at ply,
// ply + 1, ...; ply + depth must stay within MAX_PLY. Leaves the position as it found it but for
// the order of the piece lists, which taking back a capture changes.
int64_t perft(int side, int depth, int ply);
