#pragma once

#include "position/board_model.h"

// 1 when a piece of side attacks square in the current position, else 0. Pins and en passant are
// ignored: a piece attacks every square it could capture on. On a square of side itself it tells
// whether another piece of side defends it. Reads the position only.
int is_attacked(int square, int side);
