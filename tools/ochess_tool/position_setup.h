// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

// Sets up the position of a FEN for the tool's commands: the game state reset as a new game does
// (no screen, no book), the board, the touch counts from the start squares and the castling field,
// the en passant square, and the side to move as the computer's side. A FEN the engine cannot hold
// (not one king a side, more than 16 men a side, a pawn on rank 1 or 8, a malformed field) is
// refused: the function returns false with a one-line reason in error and the game state reset.
// On success side is the side to move.
bool setup_position_from_fen(const char* fen, int& side, std::string& error);

// Plays moves in coordinate notation (e2e4, e7e8q for a promotion) from the position on the board,
// the first for side and then alternating, as the game plays a move: through apply_move, so that
// the record holds it for the repetition and fifty-move tests, with irreversible_at moved as the
// computer's turn moves it. A very long game keeps only the recent part of the record. On success
// side is the side to move after the last move. A malformed or illegal move is refused with a
// one-line reason in error ("move 3 'e2e5': illegal move"); the moves before it stay played.
bool play_coordinate_moves(int& side, std::span<const std::string> moves, std::string& error);
