#pragma once

#include <string>

// Sets up the position of a FEN for the tool's commands: the game state reset as a new game does
// (no screen, no book), the board, the touch counts from the start squares and the castling field,
// the en passant square, and the side to move as the computer's side. A FEN the engine cannot hold
// (not one king a side, more than 16 men a side, a pawn on rank 1 or 8, a malformed field) is
// refused: the function returns false with a one-line reason in error and the game state reset.
// On success side is the side to move.
bool setup_position_from_fen(const char* fen, int& side, std::string& error);

// The piece kind of a FEN letter in either case ('p' .. 'k'), or NO_PIECE for any other character.
int kind_of_letter(char letter);
