// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "position/board_model.h"

// Forsyth-Edwards Notation, the one way the program reads and writes a position as text: the
// placement from rank 8 down, the side to move, the castling rights, the en passant square and two
// counters.

inline constexpr const char* INITIAL_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A board of plain squares.
struct plain_board {
    square_table kind{};  // NO_PIECE .. KING
    square_table side{};  // WHITE, BLACK or NEUTRAL
    side_pair castled{};  // per side, 1 once it has castled
    bool operator==(const plain_board&) const = default;
};

// What keeps the men of a board from a position the engine can hold.
inline constexpr int MEN_FIT = 0;            // one king a side, at most 16 men a side, no pawn on a last rank
inline constexpr int PAWN_ON_LAST_RANK = 1;  // a pawn on rank 1 or 8
inline constexpr int KING_COUNT = 2;         // a side without exactly one king
inline constexpr int TOO_MANY_MEN = 3;       // a side with more than PIECE_SLOTS men
struct men_fault {
    int kind = MEN_FIT;  // MEN_FIT .. TOO_MANY_MEN
    int where = -1;      // the pawn's square, or the side at fault; -1 when the men fit
};

// The first fault of board's men: a pawn on a last rank in square order, then White's kings and
// men, then Black's.
men_fault find_men_fault(const plain_board& board);

// The piece kind of a FEN letter in either case ('p' .. 'k'), or NO_PIECE for any other character.
int kind_of_letter(char letter);

// Sets up the current position from fen: the board, the touch counts (a man on its start square
// counts as unmoved; the castling field marks the rooks of the castlings no longer allowed), no
// side castled, the en passant square, and an empty game record. A FEN the engine cannot hold (not
// one king a side, more than 16 men a side, a pawn on rank 1 or 8, the side not to move in check,
// a malformed field) is refused: false with a one-line reason in error and the position as it was.
// On success side is the side to move; the counters are checked for form and otherwise ignored.
bool read_fen(const char* fen, int& side, std::string& error);

// The FEN of board with side to move and the en passant square ep_square (-1 for none). A side may
// still castle with its king and a rook on their start squares when it has not castled; the
// counters are written as 0 1.
std::string fen_of(const plain_board& board, int side, int ep_square);

// The FEN of the current position with side to move, as fen_of writes it.
std::string position_fen(int side);
