#pragma once

#include "position/board_model.h"

// 1 when a piece of side attacks square in the current position, else 0. Pins and en passant are
// ignored: a piece attacks every square it could capture on. On a square of side itself it tells
// whether another piece of side defends it. Reads the position only.
int is_attacked(int square, int side);

// 1 when the man of side on from attacks square, by the rules of is_attacked. Reads the position only.
int man_attacks(int from, int square, int side);

// 1 when the first man on the line or diagonal from square through the square gap is a bishop,
// rook or queen of side that attacks square along it, else 0 (also when gap is not in line with
// square). After a move from gap, this and man_attacks on the to-square find every attack the move
// can have added: a pawn's or king's reach does not pass through a square.
int line_attacks(int gap, int square, int side);

// 1 when the squares a and b, not the same, share a rank, a file or a diagonal, else 0.
int is_in_line(int a, int b);
