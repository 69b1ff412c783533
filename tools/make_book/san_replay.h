// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "position/board_model.h"

// Playing opening lines on the engine's own board: SAN moves from the source, and the book's move
// codes read back, each checked for legality with the engine's move generator and attack test.

// Builds the tables the move generator walks. Called once before any replay.
void init_replay();

// Plays san from the initial position. Gives each move as the book writes it ("g1f3", castling as
// "o-o" or "o-o-o") and the side mated by the last move (-1 when none). Returns false with error
// set when a move is not exactly one legal move of the position.
bool replay_san_line(const std::vector<std::string>& san, std::vector<std::string>& coordinates,
                     int& mated_side, std::string& error);

// Plays book move codes (castling as the king's move) from the initial position. Returns false
// with error set at the first code that is not a legal move.
bool replay_book_line(const std::vector<move_code>& moves, std::string& error);
